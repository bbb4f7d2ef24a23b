#pragma once
// The process-wide logger: takes messages from any thread, numbers them and delivers them in
// order, on a pool thread of its own, to its appenders.
#include "vek/AtomicBits.h"
#include "vek/BaseExport.h"
#include "vek/LogHeaderInfos.h"
#include "vek/XAtomic.h"
#include "vek/XScheduler.h"

#include <QList>
#include <QString>

#include <atomic>
#include <cstdint>

class QByteArray;

namespace vek {

class Appender;
class AppenderLimitMemory;
class CommandLine;
class LogMessage;
class SchedulerFileSystemAction;
class XMemFile;

// Simple levels 1 (errors and traffic) to 4 (all but DEBUG); anything else: everything.
enum SIMPLE_LOG_LEVEL : int {
    SIMPLE_LOG_ERROR = 1,
    SIMPLE_LOG_WARN = 2,
    SIMPLE_LOG_INFO = 3,
    SIMPLE_LOG_TEST = 4,
    SIMPLE_LOG_ALL = 5
};
VEK_BASE_EXPORT unsigned int mapToLogLevelFlags(int simpleLevel);

class VEK_BASE_EXPORT Logger {
public:
    virtual ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    // The singleton, created with all levels when there is none.
    static Logger* getLogger();
    static void standardIni();
    // Sets the logger up from the log* keys and starts it. Without an appender list a console
    // appender is made when logConsole allows. False only for a bad logRotate value.
    static bool ini(const CommandLine& commandLine, const QList<Appender*>* appenders = nullptr,
                    unsigned int mask = 0x1FFE);
    void startLogger();
    // Ends the loop and the rotation; later messages are deleted at hand-over.
    static void quit();

    // The entry (with the logging functions in "vek/inline/Logger_inline.h"): stamps level
    // and library id, sets the indentation and hands the message over. Takes ownership.
    static void log(LogMessage* message, unsigned int level, unsigned int indentation);
    // Builds a text message of the calling thread and hands it to the entry.
    static void logString(const QString& text, unsigned int level, unsigned int indentation);

    // Appenders are not owned by the logger.
    void addAppender(Appender* appender);
    // After it returns, no delivery to the appender is in progress.
    bool removeAppender(Appender* appender);
    // Removes old (closed and deleted on the loop thread after its last delivery) and adds
    // fresh (when not null) in one step.
    void replaceAppender(Appender* old, Appender* fresh);
    bool hasAppenderConsole();
    bool hasAppenderFile();
    bool hasAppenderGUI();
    Appender* getAppenderGUI();
    // Waits (at most 2000 ms, only while the loop runs unpaused) until every queued message
    // is delivered, then returns the first memory appender.
    AppenderLimitMemory* getAppenderLimitMemory();
    void enableConsoleAppender(bool on);
    bool IsConsoleAppenderEnabled();
    static bool isIncludeTraillerConsole();
    static void setIncludeTraillerConsole(bool on);

    static unsigned int getLogLevel();
    unsigned int getLogLevelMask() const { return _mask.flags(); }
    static void setLogLevel(unsigned int mask);
    void setLogLevelMask(unsigned int mask) { _mask = mask; }
    static void setLogLevelSimple(int simpleLevel);
    static void saveLogLevel();
    static void restoreLogLevel();
    bool isLogLevelMatching(unsigned int bits) const { return (_mask.flags() & bits) != 0; }
    static void showLogLevel();

    static bool isRunning();
    static bool isReady();
    static bool isInitialized();
    static unsigned int getThreadIDMain();
    static bool isMainThread(unsigned int threadId);
    static void setThreadIDMain();

    // Direct output to standard output, not queued and not filtered, behind the simple
    // trailer.
    static void printToCout(const QString& text);
    static void printToCout(const char* text);
    // One ready line (the line end is added), serialised with the direct output.
    static void printLineToCout(const QByteArray& line);
    // One line on standard error, as it is: what ends the process must be seen whether the
    // logger runs or not.
    static void printToCerr(const QString& text);

    // printf-style text of at most 4096 bytes, logged at DEBUG level with indentation 0; the
    // second form puts indent blanks in front of it. Numbers are written in the C locale. The
    // format is never outside text.
    static void debug(const char* format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(1, 2);
    static void debug(unsigned int indent, const char* format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(2, 3);

    // A text message with a memory block: copied, or its content taken over.
    static void logMem(XMemFile& memory, bool copy, unsigned int level, const QString& text);
    static void logMemCommand(XMemFile& memory, bool copy, const QString& text);
    static void logMemDebug(XMemFile& memory, bool copy, const QString& text);
    static void logMemError(XMemFile& memory, bool copy, const QString& text);
    static void logMemInfo(XMemFile& memory, bool copy, const QString& text);
    static void logMemRequest(XMemFile& memory, bool copy, const QString& text);
    static void logMemResponse(XMemFile& memory, bool copy, const QString& text);
    static void logMemState(XMemFile& memory, bool copy, const QString& text);
    static void logMemTest(XMemFile& memory, bool copy, const QString& text);
    static void logMemWarning(XMemFile& memory, bool copy, const QString& text);

    static void addHeaderString(const QString& text);
    static void prepareForRegressionTests(bool on);
    static void resetLogMessageCounter();

    static std::atomic<bool> atomicInitialized;
    static std::atomic<bool> atomicPause;
    static std::atomic<bool> atomicFlagDeleteMessage;

protected:
    explicit Logger(unsigned int mask);

    void logMessage(LogMessage* message);
    static void logPreparedMessage(LogMessage* message);
    bool iniFileAppender(const CommandLine& commandLine);
    void _logHeaderMessages();
    void messageLoop();

private:
    void push(LogMessage* message);
    void deliver(LogMessage* message);
    void deleteRetired();
    Appender* firstAppender(bool (*test)(Appender*));

    AtomicBits _mask;
    LogHeaderInfos _header;
    XScheduler _scheduler;
    SchedulerFileSystemAction* _rotation = nullptr;
    std::atomic<bool> _headerWritten{false};
};

// Stops the logger (the broken-invariant handlers use it).
VEK_BASE_EXPORT void loggerQuit();

// Scope guard: all levels pass while it lives; logs its text on entry and exit.
class VEK_BASE_EXPORT RESOURCE_LOGGER_DEBUG {
public:
    explicit RESOURCE_LOGGER_DEBUG(const QString& text = QString());
    ~RESOURCE_LOGGER_DEBUG();
    RESOURCE_LOGGER_DEBUG(const RESOURCE_LOGGER_DEBUG&) = delete;
    RESOURCE_LOGGER_DEBUG& operator=(const RESOURCE_LOGGER_DEBUG&) = delete;

private:
    unsigned int _savedMask;
    QString _text;
};

}  // namespace vek
