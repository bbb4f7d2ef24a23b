/*
 * Turns a message into one line of text and writes it to standard output through the logger's
 * direct output. append() calls lineFromLogMessage(), which puts an optional prefix ahead of
 * indentation and text. AppenderLimitMemory uses the same prefix for its lines, and the logger's
 * direct prints use the simpler one from trailerSimple().
 */
#include "vek/AppenderConsole.h"

#include "vek/FormatHelpers.h"
#include "vek/LogAttachment.h"
#include "vek/LogMessage.h"
#include "vek/Logger.h"
#include "vek/Platform.h"
#include "vek/VekTime.h"
#include "vek/XStringStream.h"

#include <cstdio>

namespace vek {

// Values 0 and 2 leave out the hour; 2 and 3 ask for a different format of the seconds than 0 and
// 1. Another value leaves the time empty, so the prefix then shows "[] ".
std::atomic<unsigned int> AppenderConsole::atomicTimeFormat{1};

AppenderConsole::AppenderConsole(bool includeTrailer)
    : Appender(QStringLiteral("console")), _trailer(includeTrailer) {}

namespace {
// Six is the least width, not a limit: 42 becomes 000042, while 1234567 keeps its seven digits.
QString sixDigits(unsigned int number) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06u", number);
    return QString::fromLatin1(buf);
}

QString timeOf(const VekTime& time) {
    switch (AppenderConsole::atomicTimeFormat.load()) {
    case 0: return time.getTheTimeString("%M:%S", VekTime::FORMAT_SECOND(1));
    case 1: return time.getTheTimeString("%H:%M:%S", VekTime::FORMAT_SECOND(1));
    case 2: return time.getTheTimeString("%M:%S", VekTime::FORMAT_SECOND(2));
    case 3: return time.getTheTimeString("%H:%M:%S", VekTime::FORMAT_SECOND(2));
    default: return QString();
    }
}
}  // namespace

QString AppenderConsole::trailerFromLogMessage(const LogMessage* message) {
    QString text;
    text += QLatin1Char('[') + sixDigits(message->getSequenceNumber()) + QStringLiteral("] ");
    text += QLatin1Char('[') + logLevelToString(message->getLogLevel()) + QStringLiteral("] ");
    text += QLatin1Char('[') + timeOf(message->getTimeStamp()) + QStringLiteral("] ");
    text += QLatin1Char('[') +
            (message->isMainThread() ? QStringLiteral("000000")
                                     : formatFillZero(6, message->getThreadID())) +
            QStringLiteral("] ");
    return text;
}

QString AppenderConsole::trailerSimple() {
    // Counts direct prints separately, so these numbers say nothing about the order relative to
    // log messages.
    static std::atomic<unsigned int> counter{0};
    const VekTime now;
    return QLatin1Char('<') + sixDigits(counter++) + QStringLiteral("> <") +
           now.getTheTimeString("%H:%M:%S", VekTime::FORMAT_SECOND(1)) + QStringLiteral("> <") +
           formatFillZero(6, getCurrentThreadID()) + QStringLiteral("> ");
}

QString AppenderConsole::lineFromLogMessage(LogMessage* message, bool withTrailer) {
    QString line;
    if (withTrailer) line += trailerFromLogMessage(message);
    line += xspace(int(message->getSpace()));
    if (message->hasAttachment()) {
        // Later appenders no longer see the attachment.
        LogAttachment* attachment = message->detach();
        // An empty block is shown as {mem:0}, just like one that is not OK.
        const bool good = attachment->getSize() > 0 && attachment->memory().isOK();
        line += xprintF("{mem:$}", good ? 1 : 0);
        delete attachment;
    }
    line += message->toString();
    return line;
}

void AppenderConsole::append(LogMessage* message) {
    Logger::printLineToCout(lineFromLogMessage(message, _trailer).toUtf8());
}

}  // namespace vek
