#pragma once
// Rotation of the log file: at each new period a new file appender with the period's stamp
// in its name takes over from the current one.
#include "vek/BaseExport.h"
#include "vek/XScheduler.h"

#include <QString>

namespace vek {

class AppenderFile;
class Logger;

class VEK_BASE_EXPORT SchedulerFileSystemAction : public XSchedulerAction {
public:
    SchedulerFileSystemAction(Logger* logger, AppenderFile* appender, const QString& directory,
                              const QString& fileName, unsigned long long maxLen);
    virtual ~SchedulerFileSystemAction();

    // The appender of directory/fileName_<stamp of now>.txt, or null.
    static AppenderFile* createAppenderFile(SCHEDULE period, const QString& directory,
                                            const QString& fileName, unsigned long long maxLen);

    void schedule(SCHEDULE period, const XCalendarUTC& now) override;

private:
    Logger* _logger;
    AppenderFile* _appender;
    QString _directory;
    QString _fileName;
    unsigned long long _maxLen;
};

}  // namespace vek
