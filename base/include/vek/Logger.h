#pragma once
// The process-wide logger. Messages enter through log(message, level, indentation) from any
// thread; the logger owns them from then on.
#include "vek/BaseExport.h"

#include <QString>

namespace vek {

class LogMessage;

class VEK_BASE_EXPORT Logger {
public:
    virtual ~Logger();

    // The singleton, created on first use with the mask 0x1FFE; the creating thread becomes
    // the main thread.
    static Logger* getLogger();
    static void standardIni();

    // The entry: stamps level | 0x640000 and the indentation and takes the message over.
    static void log(LogMessage* message, unsigned int level, unsigned int indent);
    // Builds a text message of the calling thread and hands it to the entry.
    static void logString(const QString& text, unsigned int level, unsigned int indent);

    static unsigned int getLogLevel();
    static void setLogLevel(unsigned int mask);

    static bool isRunning();
    static unsigned int getThreadIDMain();
    static bool isMainThread(unsigned int threadId);
    static void setThreadIDMain();

    // Ends the logger's work; delivered messages are out.
    static void quit();

    // printf-style text of at most 4096 bytes, logged at DEBUG level with indentation 0; the
    // second form puts indent blanks in front of it. Numbers are written in the C locale.
    static void debug(const char* format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(1, 2);
    static void debug(unsigned int indent, const char* format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(2, 3);

    // Direct output to standard output, not queued and not filtered.
    static void printToCout(const QString& text);
    static void printToCout(const char* text);

protected:
    explicit Logger(unsigned int mask);
    // Hands over a message whose flag word and indentation are already set.
    static void logPreparedMessage(LogMessage* message);
    void logMessage(LogMessage* message);

private:
    class Private;
    Private* d_;
};

// Stops the logger; the broken-invariant handlers call it before they end the process.
VEK_BASE_EXPORT void loggerQuit();

}  // namespace vek
