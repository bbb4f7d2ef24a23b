/*
 * Appends each message as one line to a file, up to an optional size limit. The two static
 * functions create the object and return null on failure, so an appender obtained from them has an
 * open file. append() then checks the limit, builds the line and writes it.
 */
#include "vek/AppenderFile.h"

#include "vek/FileTools.h"
#include "vek/LogMessage.h"
#include "vek/Logger.h"
#include "vek/VekTime.h"
#include "vek/XStringStream.h"

#include <QDebug>

#include <cstdio>

namespace vek {

AppenderFile::AppenderFile(const QString& path, unsigned long long maxLen)
    : Appender(QStringLiteral("file")), _file(path), _maxLen(maxLen) {}

AppenderFile::~AppenderFile() { close(); }

// A missing directory is created first; if that fails, the reason goes to standard output and the
// result is null.
AppenderFile* AppenderFile::createAppenderFile(const QString& directory, const QString& fileName,
                                               unsigned long long maxLen) {
    if (!dirExists(directory) && !mkDirPath(directory, true)) {
        Logger::printToCout(xprintF(
            "AppenderFile::createAppenderFile, dir '$', file: '$', maxLen:$ - PROBLEM creating "
            "directory",
            directory, fileName, maxLen));
        return nullptr;
    }
    return openAppenderFile(directory + QLatin1Char('/') + fileName, maxLen, "");
}

AppenderFile* AppenderFile::openAppenderFile(const QString& path, unsigned long long maxLen,
                                             const char* who) {
    auto* appender = new AppenderFile(path, maxLen);
    // Appending keeps the last run's log; the size limit counts what is already there.
    if (!appender->_file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        qDebug().noquote() << QString::fromLatin1(who) + QStringLiteral("cannot log to file:")
                           << path;
        delete appender;
        return nullptr;
    }
    return appender;
}

void AppenderFile::close() { _file.close(); }

void AppenderFile::append(LogMessage* message) {
    if (_full) {
        qDebug("AppenderFile::append, file is full");
        return;
    }
    // The size is tested before writing, so the last line may go past the limit. With a limit of
    // 1000 and 990 bytes in the file, a line of 50 bytes is still written, and the next message
    // finds 1040 and is dropped.
    if (_maxLen != 0 && static_cast<unsigned long long>(_file.size()) >= _maxLen) {
        setFull(true);
        return;
    }
    char number[16];
    std::snprintf(number, sizeof number, "%06u", message->getSequenceNumber());
    const QString line = QLatin1Char('[') + QLatin1String(number) + QStringLiteral("] [") +
                         logLevelToString(message->getLogLevel()) + QStringLiteral("] [") +
                         message->getTimeStamp().getTimeString(0x170) + QStringLiteral("] [") +
                         QString::number(message->getThreadID()) + QStringLiteral("] ") +
                         message->toString() + QLatin1Char('\n');
    _file.write(line.toUtf8());
    // Hands every line to the system at once, so a crash of the process does not lose lines
    // already written.
    _file.flush();
}

}  // namespace vek
