/*
 * Takes log messages, queues them and has one pool task hand them to the appenders. log() sets
 * level and indentation, logMessage() filters, numbers and queues, messageLoop() takes messages
 * out and deliver() calls the enabled appenders. Queue and appender list live in one LoggerState
 * outside the Logger object, so appenders stay registered when ini() replaces a logger that was
 * never started. Messages pass only after startLogger(), which ini() calls; until then log() holds
 * errors and warnings back. quit() sends a last message through the same queue, and that message
 * ends the loop.
 */
#include "vek/Logger.h"

#include "vek/AppenderConsole.h"
#include "vek/AppenderFile.h"
#include "vek/AppenderLimitMemory.h"
#include "vek/CommandLine.h"
#include "vek/ExitHandling.h"
#include "vek/LogAttachment.h"
#include "vek/LogMessage.h"
#include "vek/Platform.h"
#include "vek/SchedulerFileSystemAction.h"
#include "vek/VekTime.h"
#include "vek/XMemFile.h"
#include "vek/XThreadPool.h"
#include "vek/inline/Logger_inline.h"

#include "../misc/TextCut.h"
#include "tools/thread/SanitizerOrder.h"

#include <QDir>
#include <QMutex>

#include <algorithm>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>

namespace vek {

namespace {

// Process-wide state of the logger. Allocated once and never destroyed: the loop thread and
// late loggers may still use it while the process ends.
struct LoggerState {
    // Guards creation and replacement of the logger; getLogger() takes it only when it finds no
    // logger.
    QMutex createMutex;
    std::atomic<Logger*> logger{nullptr};
    std::atomic<unsigned int> mainThreadId{0};
    std::atomic<bool> running{false};
    // Set at the end of ini(), later than running, when the appenders and the trailer option are
    // in place.
    std::atomic<bool> ready{false};
    // The quit message was handed over: nobody takes later messages.
    std::atomic<bool> quitting{false};
    // Tells getAppenderLimitMemory() whether a loop is there to bring pending down; without one,
    // waiting would be pointless.
    std::atomic<bool> loopActive{false};
    // Lets removeAppender() notice that it is called from within a delivery.
    std::atomic<unsigned int> loopThreadId{0};
    std::atomic<std::uint64_t> sequence{0};
    std::atomic<bool> regression{false};
    // A single slot: a second saveLogLevel() overwrites the first, so saves do not nest.
    std::atomic<unsigned int> logLevelMaskOld{LOG_ALL};
    int kept = 0;  // the loop's only

    // Lock order: appender mutex, then queue mutex. The delivery mutex is held by the loop
    // while it delivers; the appender mutex may be taken inside it, never the other way.
    QMutex appenderMutex;
    QList<Appender*> appenders;
    QList<Appender*> retired;  // removed by rotation; deleted by the loop
    QMutex deliveryMutex;

    std::mutex queueMutex;
    std::condition_variable queueChanged;
    std::deque<LogMessage*> queue;
    int pending = 0;  // queued or being delivered

    // Shared by standard output and standard error, so lines for the two streams do not interleave
    // either when both go to one terminal.
    QMutex outputMutex;
    XThreadPool* pool = nullptr;

    // Errors and warnings handed over before the logger runs (the configuration is loaded
    // before it starts): written once it does. Bounded; later ones are dropped.
    std::mutex earlyMutex;
    std::deque<LogMessage*> early;
};

constexpr std::size_t kEarlyMax = 200;

LoggerState& S() {
    // A local static is initialised once even if several threads arrive together, and the pool is
    // created with it, so callers never meet a state without a pool.
    static LoggerState* const state = [] {
        auto* s = new LoggerState;
        s->pool = new XThreadPool;
        return s;
    }();
    return *state;
}

void writeLine(const QByteArray& bytes, std::FILE* stream) {
    // One write per line: the stream's lock is held per call, and a line split in two
    // calls lets another thread's output land between the text and its end of line.
    QByteArray line;
    line.reserve(bytes.size() + 1);
    line.append(bytes).append('\n');
    QMutexLocker lock(&S().outputMutex);
    std::fwrite(line.constData(), 1, size_t(line.size()), stream);
    std::fflush(stream);
}

void writeStdout(const QByteArray& bytes) { writeLine(bytes, stdout); }

}  // namespace

std::atomic<bool> Logger::atomicInitialized{false};
// While this is set, the loop holds on to the message it has just taken out; later messages pile
// up in the queue.
std::atomic<bool> Logger::atomicPause{false};
std::atomic<bool> Logger::atomicFlagDeleteMessage{false};

namespace {
// What every simple level lets through: failures and the traffic and state records.
constexpr unsigned int simpleLevelBase =
    LOG_FATAL | LOG_ERROR | LOG_CMD | LOG_SEND | LOG_RECEIVE | LOG_STATE | LOG_DESTRUCT;
// A message's level word carries library bits above these.
constexpr unsigned int levelBits = 0xFFFF;
}  // namespace

// Levels 1 to 4 each include what the level below lets through. A number outside that range, 0 or
// 5 for example, opens everything instead of closing it.
unsigned int mapToLogLevelFlags(int simpleLevel) {
    switch (simpleLevel) {
    case 1: return simpleLevelBase;
    case 2: return simpleLevelBase | LOG_WARN;
    case 3: return simpleLevelBase | LOG_WARN | LOG_INFO | LOG_EVENT;
    case 4: return simpleLevelBase | LOG_WARN | LOG_INFO | LOG_EVENT | LOG_TEST;
    default: return LOG_ALL;
    }
}

// ---- creation and set-up ------------------------------------------------------------------

Logger::Logger(unsigned int mask) : _mask(mask) {}

Logger::~Logger() {
    // The scheduler was given a pointer to _rotation, so it has to stop before the action is
    // deleted.
    _scheduler.stopJoin();
    delete _rotation;
}

Logger* Logger::getLogger() {
    LoggerState& s = S();
    Logger* logger = s.logger.load();
    if (logger != nullptr) return logger;
    // Two threads may both have found no logger above; the second test under the lock keeps the
    // later one from creating another.
    QMutexLocker lock(&s.createMutex);
    if (s.logger.load() == nullptr) s.logger = new Logger(LOG_ALL);
    return s.logger.load();
}

void Logger::standardIni() { getLogger(); }

// Sets up appenders, starts the loop and waits until the logger runs. A given appender list takes
// the place of the logConsole option. If the logger already runs, the arguments are ignored and
// the result is true. False comes only from an unknown logRotate period, and then the logger is
// not started.
bool Logger::ini(const CommandLine& commandLine, const QList<Appender*>* appenders,
                 unsigned int mask) {
    LoggerState& s = S();
    Logger* logger = nullptr;
    {
        QMutexLocker lock(&s.createMutex);
        Logger* old = s.logger.load();
        if (old != nullptr && s.running) {
            lock.unlock();
            printToCout("Logger::ini, already called");
            return true;
        }
        // A logger that getLogger() made on demand but nobody started is dropped here, together
        // with its mask and header lines.
        delete old;
        logger = new Logger(mask);
        s.logger = logger;
    }

    if (appenders != nullptr) {
        for (Appender* appender : *appenders) logger->addAppender(appender);
    } else if (commandLine.getBool(QStringLiteral("logConsole"), true)) {
        logger->addAppender(new AppenderConsole(true));
    }

    if (commandLine.hasKey(QStringLiteral("logFile")) &&
        commandLine.hasKey(QStringLiteral("logDir")) && !logger->iniFileAppender(commandLine))
        return false;

    // Comes after the appenders are added, because startLogger() releases the messages held back
    // so far and they should find their appenders.
    logger->startLogger();
    while (!s.running) xSleep(20);

    // Reaches the first console appender in the list; without one the option has no effect.
    setIncludeTraillerConsole(commandLine.getBool(QStringLiteral("logTrailler"), true));
    s.ready = true;
    return true;
}

// With logRotate the scheduler gets an action that is tied to the appender, otherwise one file is
// used throughout. An appender that cannot be created still gives true, so the program runs on
// without a log file.
bool Logger::iniFileAppender(const CommandLine& commandLine) {
    const QString file = commandLine.getString(QStringLiteral("logFile"), QString());
    const QString dir = commandLine.getString(QStringLiteral("logDir"), QString());
    // The default 0 means no limit: AppenderFile::append() tests the size only for other values.
    const unsigned long long maxLen = commandLine.getULong(QStringLiteral("logFileLen"), 0);
    const QString display = QDir::toNativeSeparators(dir + QLatin1Char('/') + file);

    if (commandLine.hasKey(QStringLiteral("logRotate"))) {
        const SCHEDULE period =
            XScheduler::fromString(commandLine.getString(QStringLiteral("logRotate"), QString()));
        if (period == SCHEDULE_NONE) {
            const char* text = "logRotate can be: second, minute, hour, day, month or year";
            logDebugF(text);
            // The logger does not run yet: nobody would see the line otherwise.
            printToCout(text);
            return false;
        }
        AppenderFile* appender =
            SchedulerFileSystemAction::createAppenderFile(period, dir, file, maxLen);
        if (appender != nullptr) {
            addAppender(appender);
            // Period and action are set before start(), so the scheduler finds both from its first
            // moment.
            _scheduler.schedule = period;
            _rotation = new SchedulerFileSystemAction(this, appender, dir, file, maxLen);
            _scheduler.setSchedAction(_rotation);
            _scheduler.start();
        }
        return true;
    }

    AppenderFile* appender = AppenderFile::createAppenderFile(dir, file, maxLen);
    if (appender == nullptr) return true;
    addAppender(appender);
    // The logger does not run yet, so the line goes into the header, which is written ahead of the
    // first message.
    _header.addString(xprintF("Logger::iniFileAppender => '$'", display));
    return true;
}

void Logger::startLogger() {
    LoggerState& s = S();
    // Test and set happen in one step, so two callers cannot both start a loop.
    if (s.running.exchange(true)) {
        printToCout("Logger::startLogger, already running !");
        return;
    }
    // Counts as running from here, so waiting for the queue works before the task starts.
    s.loopActive = true;
    // The task uses this object until the loop ends. That holds because ini() deletes a logger
    // only while running is false.
    s.pool->start([this] { messageLoop(); });
    std::deque<LogMessage*> early;
    {
        // running is already true here and log() tests it under this same mutex, so nothing can
        // join the list after the swap and be forgotten.
        std::lock_guard<std::mutex> lock(s.earlyMutex);
        early.swap(s.early);
    }
    // Runs without earlyMutex, as logMessage() takes locks of its own. The messages are filtered
    // and numbered now, not when they were handed over.
    for (LogMessage* message : early) logMessage(message);
}

// Ends logging for good: quitting is never reset, so messages that arrive after the quit message
// are deleted. Messages queued before it are still delivered, as far as the waiting time below
// allows.
void Logger::quit() {
    LoggerState& s = S();
    if (!s.running) {
        // The process ends before the logger ran (a start that failed): the errors and
        // warnings held for it say why, so they go to standard error instead of nowhere.
        std::deque<LogMessage*> early;
        {
            std::lock_guard<std::mutex> lock(s.earlyMutex);
            early.swap(s.early);
        }
        for (LogMessage* message : early) {
            writeLine(QStringLiteral("[%1] %2")
                          .arg(logLevelToString(message->getLogLevel()), message->toString())
                          .toUtf8(),
                      stderr);
            delete message;
        }
    }
    Logger* logger = s.logger.load();
    // No file is rotated any more once quitting starts.
    if (logger != nullptr) logger->_scheduler.stopJoin();
    auto* message = new LogMessageQuit;
    // On a second call quitting is already set, so no second quit message is queued and the new
    // one is deleted here.
    if (logger != nullptr && s.running && !s.quitting) {
        message->setLogLevel(LOG_DEBUG);
        message->setSpace(0);
        logger->logMessage(message);
    } else {
        delete message;
    }
    // Gives the loop a fixed 600 ms to work off the queue before the pool is asked, with 600 as
    // its limit. The pause is taken even when the logger never ran.
    xSleep(600);
    if (s.pool->waitForDone(600)) sanitizer::taken(sanitizer::poolRunsEnded());
}

void loggerQuit() { Logger::quit(); }

// ---- hand-over and loop -------------------------------------------------------------------

void Logger::log(LogMessage* message, unsigned int level, unsigned int indentation) {
    if (message == nullptr)
        nullPointerHandling("tools/log/Logger", 36, QStringLiteral("msg == NULL"));
    message->setLogLevel(level);
    message->setSpace(indentation);
    // Before the start, errors and warnings are held back and other messages are deleted.
    if (!isRunning()) {
        LoggerState& s = S();
        if ((level & (LOG_ERROR | LOG_WARN)) != 0) {
            std::lock_guard<std::mutex> lock(s.earlyMutex);
            // running is tested again under the lock, since the logger may have started meanwhile;
            // the message then goes on to logMessage() below. With 200 messages held, the 201st is
            // not stored and is deleted further down.
            if (s.early.size() < kEarlyMax && !s.running) {
                s.early.push_back(message);
                return;
            }
        }
        if (!s.running) {
            delete message;
            return;
        }
    }
    getLogger()->logMessage(message);
}

void Logger::logString(const QString& text, unsigned int level, unsigned int indentation) {
    log(new LogMessageString(text), level, indentation);
}

// For messages whose level and indentation are already set. It does not use the list of held
// messages, so before the start even an error is deleted.
void Logger::logPreparedMessage(LogMessage* message) {
    if (message == nullptr)
        nullPointerHandling("tools/log/Logger", 48, QStringLiteral("msg == NULL"));
    getLogger()->logMessage(message);
}

// Takes ownership in every case: the message is either deleted here or queued. appenderMutex stays
// locked from the test to the push, so messages enter the queue in the order in which they got
// their numbers.
void Logger::logMessage(LogMessage* message) {
    if (message == nullptr)
        nullPointerHandling("tools/log/Logger", 54, QStringLiteral("msg == NULL"));
    LoggerState& s = S();
    QMutexLocker lock(&s.appenderMutex);
    // Quit messages pass any mask; the mask is tested against the level bits only.
    const bool passes = s.running && (message->isQuitMessage() ||
                                      isLogLevelMatching(message->getLogLevel() & levelBits));
    // Only the low 16 bits were compared with the mask: of a level word 0x640010, just 0x0010
    // counts, and the bits above cannot let a message through.
    if (!passes || s.quitting) {
        delete message;
        return;
    }
    // Reached only by a message that passes, so a filtered one does not bring out the header. The
    // exchange makes sure that the header is queued once per logger.
    if (!_headerWritten.exchange(true)) _logHeaderMessages();
    message->setSequenceNumber(static_cast<unsigned int>(s.sequence++));
    // Set while appenderMutex is still held, so no other message can get into the queue behind the
    // quit message.
    if (message->isQuitMessage()) s.quitting = true;
    push(message);
}

// Called with appenderMutex held, just before the first message is numbered. The lines go straight
// to push() and so are not tested against the mask.
void Logger::_logHeaderMessages() {
    LoggerState& s = S();
    atomicInitialized = true;
    // Copies: the loop may delete what it delivered, while the header keeps its lines.
    for (LogMessageString* line : _header) {
        LogMessage* copy = line->createCopy();
        copy->setSequenceNumber(static_cast<unsigned int>(s.sequence++));
        push(copy);
    }
    // The number of header lines depends on the machine, as the VM and OS lines are optional.
    // After seven header lines, numbered 0 to 6, the first message gets 0 here instead of 7, so
    // regression output stays comparable.
    if (s.regression) s.sequence = 0;
}

void Logger::push(LogMessage* message) {
    LoggerState& s = S();
    {
        std::lock_guard<std::mutex> lock(s.queueMutex);
        s.queue.push_back(message);
        // Raised under the same lock as the insertion, so the count never lags behind the queue.
        ++s.pending;
    }
    s.queueChanged.notify_all();
}

// Runs as the pool task until it meets the quit message. Messages are delivered one at a time, so
// appenders see them in queue order.
void Logger::messageLoop() {
    LoggerState& s = S();
    s.loopThreadId = getCurrentThreadID();
    for (;;) {
        LogMessage* message = nullptr;
        {
            std::unique_lock<std::mutex> lock(s.queueMutex);
            // The condition covers both a wake-up without a message and a message that was queued
            // before the wait began.
            s.queueChanged.wait(lock, [&s] { return !s.queue.empty(); });
            message = s.queue.front();
            s.queue.pop_front();
        }
        if (message == nullptr) {
            printToCout("Logger::run - msg == nullptr - uh!");
            xSleep(3000);
            break;
        }
        if (message->isQuitMessage()) {
            delete message;
            break;
        }
        while (atomicPause) xSleep(10);
        deliver(message);
        // The 501st delivery raises kept to 501 and sets the flag, so the 502nd message is the
        // first to be deleted. An appender that needs a message for longer must store a copy, as
        // AppenderLimitMemory does.
        if (atomicFlagDeleteMessage) {
            delete message;
        } else if (++s.kept > 500) {
            // The first 501 stay alive: appenders may keep pointers to them.
            atomicFlagDeleteMessage = true;
        }
        {
            // Lowered only after the delivery, so 0 means that the appenders have received
            // everything queued, not merely that the queue is empty.
            std::lock_guard<std::mutex> lock(s.queueMutex);
            --s.pending;
        }
        // Done between deliveries: the list copied in deliver() is gone by now, so the loop no
        // longer uses a retired appender.
        deleteRetired();
    }
    deleteRetired();
    {
        std::lock_guard<std::mutex> lock(s.queueMutex);
        // The quit message left the loop without being subtracted. If it was the last one, pending
        // is still 1 with an empty queue, and the recount brings it to 0.
        s.pending = int(s.queue.size());
    }
    s.loopActive = false;
}

// Works on a copy of the list so that appenderMutex is free during append(). An appender that logs
// something itself enters logMessage(), which locks that mutex, and would otherwise block forever.
void Logger::deliver(LogMessage* message) {
    LoggerState& s = S();
    QMutexLocker delivering(&s.deliveryMutex);
    QList<Appender*> snapshot;
    {
        QMutexLocker lock(&s.appenderMutex);
        snapshot = s.appenders;
    }
    for (Appender* appender : snapshot)
        if (appender->isEnabled()) appender->append(message);
}

void Logger::deleteRetired() {
    LoggerState& s = S();
    QList<Appender*> gone;
    {
        QMutexLocker lock(&s.appenderMutex);
        // Taken out under the lock, but closed and deleted outside it, so slow file work does not
        // hold up threads that log.
        gone.swap(s.retired);
    }
    for (Appender* appender : gone) {
        if (appender->isAppenderFile()) static_cast<AppenderFile*>(appender)->close();
        delete appender;
    }
}

// ---- appenders ----------------------------------------------------------------------------

void Logger::addAppender(Appender* appender) {
    if (appender == nullptr) return;
    LoggerState& s = S();
    QMutexLocker lock(&s.appenderMutex);
    // The order of adding is the order of delivery, which matters for attachments, as the console
    // appender detaches them. Duplicates are not filtered: an appender added twice receives each
    // message twice.
    s.appenders.append(appender);
}

// Takes the appender out without deleting it; the caller decides what becomes of it. The result is
// false if it was not in the list.
bool Logger::removeAppender(Appender* appender) {
    LoggerState& s = S();
    {
        QMutexLocker lock(&s.appenderMutex);
        if (!s.appenders.removeOne(appender)) return false;
    }
    // Waits for a delivery that may still use it, unless called from within one.
    if (getCurrentThreadID() != s.loopThreadId) {
        // Locking is the whole wait: the loop holds this mutex while it delivers. The loop thread
        // itself would block forever here, so it skips the wait, and its current delivery may
        // still call the removed appender.
        s.deliveryMutex.lock();
        s.deliveryMutex.unlock();
    }
    return true;
}

// Both changes happen under one lock, so a delivery sees either the old or the new appender, not
// both and not neither. An old one that is no longer in the list is not retired, which keeps it
// from being deleted twice.
void Logger::replaceAppender(Appender* old, Appender* fresh) {
    LoggerState& s = S();
    QMutexLocker lock(&s.appenderMutex);
    if (old != nullptr && s.appenders.removeOne(old)) s.retired.append(old);
    if (fresh != nullptr) s.appenders.append(fresh);
}

// The test runs with appenderMutex held, so it must not call a method that locks this mutex.
Appender* Logger::firstAppender(bool (*test)(Appender*)) {
    LoggerState& s = S();
    QMutexLocker lock(&s.appenderMutex);
    for (Appender* appender : s.appenders)
        if (test(appender)) return appender;
    return nullptr;
}

bool Logger::hasAppenderConsole() {
    return firstAppender([](Appender* a) { return a->isAppenderConsole(); }) != nullptr;
}

bool Logger::hasAppenderFile() {
    return firstAppender([](Appender* a) { return a->isAppenderFile(); }) != nullptr;
}

bool Logger::hasAppenderGUI() { return getAppenderGUI() != nullptr; }

Appender* Logger::getAppenderGUI() {
    return firstAppender([](Appender* a) { return a->isAppenderGUI(); });
}

// Waits until the messages logged so far have been delivered, so the caller finds them in the
// appender. It gives up after two seconds, during a pause, or when no loop is active. Called from
// within a delivery it would use up the full time, as that message still counts as pending. The
// result is null if there is no such appender.
AppenderLimitMemory* Logger::getAppenderLimitMemory() {
    LoggerState& s = S();
    const std::uint64_t start = getMilliseconds();
    for (;;) {
        if (!s.loopActive || atomicPause || getMilliseconds() - start >= 2000) break;
        {
            std::lock_guard<std::mutex> lock(s.queueMutex);
            if (s.pending == 0) break;
        }
        xSleep(10);
    }
    return static_cast<AppenderLimitMemory*>(firstAppender(
        [](Appender* a) { return dynamic_cast<AppenderLimitMemory*>(a) != nullptr; }));
}

void Logger::enableConsoleAppender(bool on) {
    Appender* console = firstAppender([](Appender* a) { return a->isAppenderConsole(); });
    if (console == nullptr) return;
    console->setEnabled(on);
    if (!on) hideWindowsConsole();
}

bool Logger::IsConsoleAppenderEnabled() {
    Appender* console = firstAppender([](Appender* a) { return a->isAppenderConsole(); });
    return console != nullptr && console->isEnabled();
}

bool Logger::isIncludeTraillerConsole() {
    Appender* console =
        getLogger()->firstAppender([](Appender* a) { return a->isAppenderConsole(); });
    return console != nullptr && static_cast<AppenderConsole*>(console)->isIncludeTrailler();
}

void Logger::setIncludeTraillerConsole(bool on) {
    Appender* console =
        getLogger()->firstAppender([](Appender* a) { return a->isAppenderConsole(); });
    // The cast relies on isAppenderConsole() being true for AppenderConsole objects only.
    if (console != nullptr) static_cast<AppenderConsole*>(console)->setIncludeTrailler(on);
}

// ---- levels -------------------------------------------------------------------------------

unsigned int Logger::getLogLevel() { return getLogger()->getLogLevelMask(); }

void Logger::setLogLevel(unsigned int mask) { getLogger()->setLogLevelMask(mask); }

void Logger::setLogLevelSimple(int simpleLevel) { setLogLevel(mapToLogLevelFlags(simpleLevel)); }

void Logger::saveLogLevel() { S().logLevelMaskOld = getLogLevel(); }

void Logger::restoreLogLevel() { setLogLevel(S().logLevelMaskOld); }

void Logger::showLogLevel() {
    printToCout(xprintF("Logger::llogLevel:$", logLevelToStringAllBits(getLogLevel())));
}

// ---- state --------------------------------------------------------------------------------

bool Logger::isRunning() { return S().running; }
bool Logger::isReady() { return S().ready; }
bool Logger::isInitialized() { return atomicInitialized; }
unsigned int Logger::getThreadIDMain() { return S().mainThreadId; }
bool Logger::isMainThread(unsigned int threadId) { return threadId == S().mainThreadId; }
void Logger::setThreadIDMain() { S().mainThreadId = getCurrentThreadID(); }

// ---- direct output ------------------------------------------------------------------------

void Logger::printToCout(const QString& text) {
    // Goes straight to the stream, past mask, queue and appenders, so it also works before the
    // start and after quitting.
    writeStdout(AppenderConsole::trailerSimple().toUtf8() + text.toUtf8());
}

void Logger::printToCout(const char* text) {
    writeStdout(AppenderConsole::trailerSimple().toUtf8() +
                QByteArray(text != nullptr ? text : "ppCout(nullptr)"));
}

// Adds no prefix, because AppenderConsole has already built its own into the line.
void Logger::printLineToCout(const QByteArray& line) { writeStdout(line); }

void Logger::printToCerr(const QString& text) { writeLine(text.toUtf8(), stderr); }

void Logger::debug(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The text is formatted before the level is tested, so a line that is filtered out costs this
    // work too.
    const QString text = textcut::cLocaleFormat(0, format, args);
    va_end(args);
    logString(text, LOG_DEBUG, 0);
}

void Logger::debug(unsigned int indent, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const QString text = textcut::cLocaleFormat(indent, format, args);
    va_end(args);
    // The indentation was already handed to cLocaleFormat(), so the message's own stays 0.
    logString(text, LOG_DEBUG, 0);
}

// ---- memory blocks ------------------------------------------------------------------------

void Logger::logMem(XMemFile& memory, bool copy, unsigned int level, const QString& text) {
    auto* message = new LogMessageString(text);
    // Without copy the block is passed on as movable, so the caller should not count on its
    // content afterwards.
    message->attach(copy ? new LogAttachment(memory) : new LogAttachment(std::move(memory)));
    log(message, level, 0);
}

void Logger::logMemCommand(XMemFile& m, bool c, const QString& t) { logMem(m, c, LOG_CMD, t); }
void Logger::logMemDebug(XMemFile& m, bool c, const QString& t) { logMem(m, c, LOG_DEBUG, t); }
void Logger::logMemError(XMemFile& m, bool c, const QString& t) { logMem(m, c, LOG_ERROR, t); }
void Logger::logMemInfo(XMemFile& m, bool c, const QString& t) { logMem(m, c, LOG_INFO, t); }
void Logger::logMemRequest(XMemFile& m, bool c, const QString& t) { logMem(m, c, LOG_SEND, t); }
void Logger::logMemResponse(XMemFile& m, bool c, const QString& t) { logMem(m, c, LOG_RECEIVE, t); }
void Logger::logMemState(XMemFile& m, bool c, const QString& t) { logMem(m, c, LOG_STATE, t); }
void Logger::logMemTest(XMemFile& m, bool c, const QString& t) { logMem(m, c, LOG_TEST, t); }
void Logger::logMemWarning(XMemFile& m, bool c, const QString& t) { logMem(m, c, LOG_WARN, t); }

// ---- header and counters ------------------------------------------------------------------

void Logger::addHeaderString(const QString& text) { getLogger()->_header.addString(text); }

// Read only when the header is written, so it has to be set before the first message passes.
void Logger::prepareForRegressionTests(bool on) { S().regression = on; }

void Logger::resetLogMessageCounter() { S().sequence = 0; }

// ---- debug scope --------------------------------------------------------------------------

RESOURCE_LOGGER_DEBUG::RESOURCE_LOGGER_DEBUG(const QString& text)
    : _savedMask(Logger::getLogLevel()), _text(text) {
    // The old mask was saved in the initialiser list, before this line opens it. The mask belongs
    // to the logger, so other threads log everything as well while the object lives.
    Logger::setLogLevel(LOG_ALL);
    if (!_text.isEmpty()) logDebugF("DEBUG-CONTEXT: <<< $ >>>", _text);
}

RESOURCE_LOGGER_DEBUG::~RESOURCE_LOGGER_DEBUG() {
    // Comes before the mask is restored, since the saved mask might filter the closing line out.
    if (!_text.isEmpty()) logDebugF("DEBUG-CONTEXT: <<< ~$ >>>", _text);
    Logger::setLogLevel(_savedMask);
}

}  // namespace vek
