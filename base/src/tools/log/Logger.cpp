#include "vek/Logger.h"

#include "vek/AtomicBits.h"
#include "vek/ExitHandling.h"
#include "vek/LogMessage.h"
#include "vek/Platform.h"

#include "CNumericLocale.h"

#include <QMutex>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace vek {

namespace {
std::atomic<Logger*> theLogger{nullptr};
std::atomic<unsigned int> threadIDMain{0};
std::atomic<bool> running{false};
std::atomic<unsigned long long> sequenceCounter{0};

QMutex& outputMutex() {
    static QMutex mutex;
    return mutex;
}

QMutex& creationMutex() {
    static QMutex mutex;
    return mutex;
}
}  // namespace

class Logger::Private {
public:
    explicit Private(unsigned int mask) : mask(mask) {}
    AtomicBits mask;
};

Logger::Logger(unsigned int mask) : d_(new Private(mask)) { setThreadIDMain(); }

Logger::~Logger() { delete d_; }

Logger* Logger::getLogger() {
    Logger* logger = theLogger.load();
    if (logger != nullptr) return logger;
    QMutexLocker lock(&creationMutex());
    logger = theLogger.load();
    if (logger == nullptr) {
        logger = new Logger(LOG_ALL);
        theLogger.store(logger);
    }
    return logger;
}

void Logger::standardIni() { getLogger(); }

void Logger::log(LogMessage* message, unsigned int level, unsigned int indent) {
    if (message == nullptr) nullPointerHandling(__FILE__, __LINE__, QStringLiteral("msg == NULL"));
    message->setLogLevel(level);
    message->setSpace(indent);
    getLogger()->logMessage(message);
}

void Logger::logString(const QString& text, unsigned int level, unsigned int indent) {
    log(new LogMessageString(text), level, indent);
}

void Logger::logPreparedMessage(LogMessage* message) {
    if (message == nullptr) nullPointerHandling(__FILE__, __LINE__, QStringLiteral("msg == NULL"));
    getLogger()->logMessage(message);
}

void Logger::logMessage(LogMessage* message) {
    if (message == nullptr) {
        nullPointerHandling("tools/log/Logger", __LINE__, QStringLiteral("msg == NULL"));
    }
    // Without a message loop and appenders a passing message is written to standard output
    // at once: "[seq] [TAG##] [time] [thread] " plus one blank per indentation step.
    if (message->isQuitMessage() || d_->mask.isFlag(message->getLogLevel() & 0xFFFF)) {
        const unsigned int seq = static_cast<unsigned int>(sequenceCounter.fetch_add(1));
        message->setSequenceNumber(seq);
        char head[96];
        std::snprintf(head, sizeof(head), "[%06u] [%s] [%s] [%u] ", seq,
                      logLevelToString(message->getLogLevel()).toLatin1().constData(),
                      message->getTimeStamp().getTimeString(0x80).toLatin1().constData(),
                      message->getThreadID());
        const QByteArray text =
            QByteArray(head) + QByteArray(int(message->getSpace()), ' ') +
            message->toString().toUtf8() + '\n';
        QMutexLocker lock(&outputMutex());
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        std::fflush(stdout);
    }
    delete message;
}

unsigned int Logger::getLogLevel() { return getLogger()->d_->mask.flags(); }

void Logger::setLogLevel(unsigned int mask) { getLogger()->d_->mask = mask; }

bool Logger::isRunning() { return running.load(); }

unsigned int Logger::getThreadIDMain() { return threadIDMain.load(); }

bool Logger::isMainThread(unsigned int threadId) { return threadId == threadIDMain.load(); }

void Logger::setThreadIDMain() { threadIDMain.store(getCurrentThreadID()); }

void Logger::quit() {
    QMutexLocker lock(&outputMutex());
    std::fflush(stdout);
}

namespace {
// printf into a 4096-byte text behind indent blanks (the blanks count toward the 4096), in the
// C locale; a cut drops a character the buffer could not hold whole.
QString debugText(unsigned int indent, const char* format, va_list args) {
    if (format == nullptr) return QString();
    char buffer[4096];
    const std::size_t blanks = indent < sizeof buffer - 1 ? indent : sizeof buffer - 1;
    std::memset(buffer, ' ', blanks);
    int written = 0;
    {
        const platform::CNumericLocale cLocale;
        written = std::vsnprintf(buffer + blanks, sizeof buffer - blanks, format, args);
    }
    if (written < 0) return QString();
    std::size_t length = blanks + static_cast<std::size_t>(written);
    if (length >= sizeof buffer) {
        length = sizeof buffer - 1;
        std::size_t lead = length;
        while (lead > 0 && (static_cast<unsigned char>(buffer[lead - 1]) & 0xC0) == 0x80) --lead;
        if (lead > 0 && static_cast<unsigned char>(buffer[lead - 1]) >= 0xC0) {
            const unsigned char c = static_cast<unsigned char>(buffer[lead - 1]);
            const std::size_t needed = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            if (length - (lead - 1) < needed) length = lead - 1;
        }
    }
    return QString::fromUtf8(buffer, static_cast<int>(length));
}
}  // namespace

void Logger::debug(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const QString text = debugText(0, format, args);
    va_end(args);
    logString(text, LOG_DEBUG, 0);
}

void Logger::debug(unsigned int indent, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const QString text = debugText(indent, format, args);
    va_end(args);
    logString(text, LOG_DEBUG, 0);
}

void Logger::printToCout(const QString& text) {
    const QByteArray bytes = text.toUtf8() + '\n';
    QMutexLocker lock(&outputMutex());
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void Logger::printToCout(const char* text) {
    QMutexLocker lock(&outputMutex());
    std::fputs(text != nullptr ? text : "ppCout(nullptr)", stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void loggerQuit() { Logger::quit(); }

}  // namespace vek
