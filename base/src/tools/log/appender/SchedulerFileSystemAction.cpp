/*
 * Opens a log file whose name carries the current time and puts it in the logger's place of the
 * previous one. schedule() is the recurring step: it creates the file, swaps the appenders and
 * remembers the new one, because the next swap must name it as the one to replace.
 */
#include "vek/SchedulerFileSystemAction.h"

#include "vek/AppenderFile.h"
#include "vek/FileTools.h"
#include "vek/Logger.h"
#include "vek/XCalendarUTC.h"
#include "vek/inline/Logger_inline.h"

#include <QDebug>

namespace vek {

SchedulerFileSystemAction::SchedulerFileSystemAction(Logger* logger, AppenderFile* appender,
                                                     const QString& directory,
                                                     const QString& fileName,
                                                     unsigned long long maxLen)
    : _logger(logger),
      _appender(appender),
      _directory(directory),
      _fileName(fileName),
      _maxLen(maxLen) {}

SchedulerFileSystemAction::~SchedulerFileSystemAction() = default;

AppenderFile* SchedulerFileSystemAction::createAppenderFile(SCHEDULE period,
                                                            const QString& directory,
                                                            const QString& fileName,
                                                            unsigned long long maxLen) {
    // The caller gets null, and no file is opened, when the directory cannot be made.
    if (!mkDirPath(directory, true)) {
        qDebug("SchedulerFileSystemAction::createAppenderFile, mkdir failed, NIX");
        return nullptr;
    }
    // The name comes from the clock at this moment; the time handed to schedule() is only logged.
    XCalendarUTC cal;
    cal.fromNow();
    // Directory "logs" and name "app" give "logs/app_", then the time text for the period, then
    // ".txt".
    const QString path = directory + QLatin1Char('/') + fileName + QLatin1Char('_') +
                         cal.asString(period) + QStringLiteral(".txt");
    return AppenderFile::openAppenderFile(path, maxLen,
                                          "SchedulerFileSystemAction::createAppenderFile, ");
}

void SchedulerFileSystemAction::schedule(SCHEDULE period, const XCalendarUTC& now) {
    logDebugF("SchedulerFileSystemAction::schedule, *** schedule:$", int(period));
    logDebugF("SchedulerFileSystemAction::schedule, *** cal:$", now.toString());
    AppenderFile* fresh = createAppenderFile(period, _directory, _fileName, _maxLen);
    // One step, so each message goes to exactly one of the two files; the loop closes and
    // deletes the old appender after its last delivery.
    _logger->replaceAppender(_appender, fresh);
    // The old pointer must not be used from here on, since the loop deletes that appender.
    _appender = fresh;
}

}  // namespace vek
