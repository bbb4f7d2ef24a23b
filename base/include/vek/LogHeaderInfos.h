#pragma once
// The lines the logger writes before its first message: process id, processor threads,
// toolkit and framework versions, and the lines other libraries add.
#include "vek/BaseExport.h"

#include <QList>
#include <QString>

namespace vek {

class LogMessageString;

// Lines other libraries add from their static initialisers, before the logger is built.
class VEK_BASE_EXPORT XAdditionalLibInfos {
public:
    // Appends an INFO line; the flag has no effect.
    static bool addLibInfo(const QString& text, bool flag = false);
    static const QList<LogMessageString*>& libLogInfos();
};

class VEK_BASE_EXPORT LogHeaderInfos {
public:
    // Makes the calling thread the logger's main thread and fills the standard lines.
    LogHeaderInfos();
    ~LogHeaderInfos();
    LogHeaderInfos(const LogHeaderInfos&) = delete;
    LogHeaderInfos& operator=(const LogHeaderInfos&) = delete;

    void addString(const QString& text);
    // Takes the message over.
    void addLogMessage(LogMessageString* message);

    int size() const { return _lines.size(); }
    QList<LogMessageString*>::const_iterator begin() const { return _lines.cbegin(); }
    QList<LogMessageString*>::const_iterator end() const { return _lines.cend(); }

private:
    QList<LogMessageString*> _lines;
    // The lines of XAdditionalLibInfos are shared, not owned.
    QList<LogMessageString*> _owned;
};

}  // namespace vek
