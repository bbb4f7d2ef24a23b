/*
 * Builds the lines that the logger writes ahead of its first message: process ID, CPU threads,
 * operating system and library versions. Lines made by an object are also listed in _owned, while
 * lines registered by other libraries live in a process-wide list and are only borrowed. The
 * constructor takes over the pointers registered so far, so a library line added later is missing
 * from that object.
 */
#include "vek/LogHeaderInfos.h"

#include "vek/Environment.h"
#include "vek/LogMessage.h"
#include "vek/Logger.h"
#include "vek/Platform.h"
#include "vek/VekVersion.h"

#include <QThread>

namespace vek {

namespace {
// An INFO line of base (flag word 0x640010), indentation 0.
LogMessageString* headerLine(const QString& text) {
    auto* message = new LogMessageString(text);
    message->setLogLevel(LOG_INFO);
    message->setSpace(0);
    return message;
}

QList<LogMessageString*>& arLogMessages() {
    // Filled from other libraries' static initialisers; never destroyed, so the lines stay
    // valid for loggers built late in the process.
    static auto* lines = new QList<LogMessageString*>;
    return *lines;
}
}  // namespace

bool XAdditionalLibInfos::addLibInfo(const QString& text, bool) {
    arLogMessages().append(headerLine(text));
    return true;
}

const QList<LogMessageString*>& XAdditionalLibInfos::libLogInfos() { return arLogMessages(); }

LogHeaderInfos::LogHeaderInfos() {
    // Building a header also marks the calling thread as the main one, so a later object built on
    // another thread moves that mark.
    Logger::setThreadIDMain();
    addString(xprintF("PID:$", getCurrentProcessID()));
    if (is_running_inside_VM()) addString(QStringLiteral("VM:true"));
    addString(xprintF("CPU, threads:$", QThread::idealThreadCount()));
    const QString os = getOSVersion();
    if (!os.isEmpty()) addString(QStringLiteral("OS :") + os);
    addString(xprintF("lib:Qt $", qVersion()));
    addString(xprintF("lib:Vek $ - build at $ / $", VekVersion::getVersion(),
                      VekVersion::getTimestamp_Date(), VekVersion::getTimestamp_Time()));
    for (LogMessageString* line : arLogMessages()) _lines.append(line);
}

// Deletes _owned and not _lines, since _lines also holds the shared library lines.
LogHeaderInfos::~LogHeaderInfos() { qDeleteAll(_owned); }

void LogHeaderInfos::addString(const QString& text) { addLogMessage(headerLine(text)); }

void LogHeaderInfos::addLogMessage(LogMessageString* message) {
    _lines.append(message);
    _owned.append(message);
}

}  // namespace vek
