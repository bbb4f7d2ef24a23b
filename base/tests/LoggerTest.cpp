// The process-wide logger: header, numbering, level mask, hand-over from many threads, quit,
// direct output. Each test sets up its own logger (each test case runs in its own process).
#include "TableRows.h"
#include "CaptureAppender.h"
#include "ChildProcess.h"
#include "vek/AppenderConsole.h"
#include "vek/AppenderFile.h"
#include "vek/AppenderLimitMemory.h"
#include "vek/CommandLine.h"
#include "vek/LogAttachment.h"
#include "vek/LogHeaderInfos.h"
#include "vek/LogLevel.h"
#include "vek/LogMessage.h"
#include "vek/Logger.h"
#include "vek/XMemFile.h"
#include "vek/inline/Logger_inline.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

namespace {

// A text message that notes when it is destroyed.
QMutex destroyedMutex;
// Ids are only added here, so a test must use an id once and then ask for it. The mutex is needed
// because a message may be destroyed on a different thread from the one that asks.
QSet<int> destroyed;

class TrackedMessage : public vek::LogMessageString {
public:
    // The id is also part of the text, so a test that sees a captured line "tracked 17" can work
    // back to id 17 and ask whether that object is gone.
    explicit TrackedMessage(int id)
        : vek::LogMessageString(QStringLiteral("tracked %1").arg(id)), _id(id) {}
    ~TrackedMessage() override {
        QMutexLocker lock(&destroyedMutex);
        destroyed.insert(_id);
    }

private:
    int _id;
};

bool isDestroyed(int id) {
    QMutexLocker lock(&destroyedMutex);
    return destroyed.contains(id);
}

// Builds the parsed options from one string, the way they would be typed, so a test can pass them
// straight to Logger::ini.
vek::CommandLine commandLine(const QString& text) {
    vek::CommandLine cmd;
    cmd.fromString(text);
    return cmd;
}

// Header lines are the lines before the first line a test logged itself.
int headerCount(const QList<vektest::CapturedLine>& lines, const QString& firstOwn) {
    // The index of the first own line equals the number of lines before it. The result is -1 when
    // the line is missing, so callers assert on it before they use it as an index into the list.
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].text == firstOwn) return i;
    return -1;
}

}  // namespace

TEST(Logger, HeaderLinesComeFirstNumberedFromZero) {
    // Registered before the logger starts, so that the header can carry it. The checks below
    // expect it as the last header line.
    vek::XAdditionalLibInfos::addLibInfo(QStringLiteral("lib:LoggerTest 0.1"));
    vektest::CaptureLogger logger;
    ASSERT_TRUE(logger.ok());
    EXPECT_TRUE(vek::Logger::isRunning());
    EXPECT_TRUE(vek::Logger::isReady());
    vek::logInfoF("first own line");
    ASSERT_TRUE(logger->waitFor("first own line"));
    EXPECT_TRUE(vek::Logger::isInitialized());

    const QList<vektest::CapturedLine> lines = logger->lines();
    const int header = headerCount(lines, "first own line");
    // The five are the PID, CPU, Qt and Vek lines and the library line registered above. The
    // assertion also stops the test when the own line was not found and the index is -1.
    ASSERT_GE(header, 5);
    // The loop includes the first own line, which must carry on the header's count: after five
    // header lines, numbered 0 to 4, it has number 5. Level and space are checked for header lines
    // only.
    for (int i = 0; i <= header; ++i) {
        EXPECT_EQ(lines[i].number, unsigned(i)) << lines[i].text.toStdString();
        if (i < header) {
            EXPECT_EQ(lines[i].level, 0x10u) << lines[i].text.toStdString();
            EXPECT_EQ(lines[i].space, 0u);
        }
    }
    QStringList texts;
    for (int i = 0; i < header; ++i) texts.append(lines[i].text);
    EXPECT_EQ(texts[0], QStringLiteral("PID:%1").arg(QCoreApplication::applicationPid()));
    const int cpu = texts.indexOf(QRegularExpression("^CPU, threads:[1-9][0-9]*$"));
    const int qt = texts.indexOf(QStringLiteral("lib:Qt ") + QString::fromLatin1(qVersion()));
    // The day part accepts a leading blank, because a build date in the style of __DATE__ pads
    // days below 10 with a blank instead of a zero.
    const int vekLine = texts.indexOf(QRegularExpression(
        R"(^lib:Vek 1\.40\.16 - build at [A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4} / [0-9]{2}:[0-9]{2}:[0-9]{2}$)"));
    const int lib = texts.indexOf("lib:LoggerTest 0.1");
    // indexOf gives -1 for a missing line, so the chain checks presence as well as order: a
    // missing CPU line fails at 0 < cpu, and a later missing one fails against its predecessor.
    EXPECT_TRUE(0 < cpu && cpu < qt && qt < vekLine && vekLine < lib)
        << texts.join('\n').toStdString();
    EXPECT_EQ(lib, header - 1);
    EXPECT_EQ(texts.filter("VM:").size(), 0);  // VEKVM is not set
}

TEST(Logger, RegressionFlagRestartsNumberingAfterHeader) {
    // Set before the logger is created, because it changes how the lines after the header are
    // numbered. The header is still written, but the first own line gets number 0 again instead of
    // the header's length.
    vek::Logger::prepareForRegressionTests(true);
    vektest::CaptureLogger logger;
    ASSERT_TRUE(logger.ok());
    vek::logInfoF("one");
    vek::logInfoF("two");
    ASSERT_TRUE(logger->waitFor("two"));
    const QList<vektest::CapturedLine> lines = logger->lines();
    const int header = headerCount(lines, "one");
    ASSERT_GT(header, 0);
    EXPECT_EQ(lines[header].number, 0u);
    EXPECT_EQ(lines[header + 1].number, 1u);
}

TEST(Logger, MaskDropsMessagesWithoutNumbers) {
    vektest::CaptureLogger logger;
    ASSERT_TRUE(logger.ok());
    // Simple level 3 gives 0x1F9E. That mask holds the bits 0x4 for errors and 0x10 for
    // information, but not 0x20 for debug, so only the first of the three messages below is
    // dropped.
    vek::Logger::setLogLevelSimple(3);
    EXPECT_EQ(vek::Logger::getLogLevel(), 0x1F9Eu);
    vek::logDebugF("debug is filtered");
    vek::logErrorF("error passes");
    // The leading 4 is an indentation. It arrives in the line's space field and is not added to
    // the text as blanks, so waiting for the bare text works.
    vek::logInfoF(4, "info passes");
    ASSERT_TRUE(logger->waitFor("info passes"));
    const QList<vektest::CapturedLine> lines = logger->lines();
    const int header = headerCount(lines, "error passes");
    ASSERT_GT(header, 0);
    // This absence is conclusive because the debug message was logged before the line the test has
    // already waited for.
    EXPECT_FALSE(logger->contains("debug is filtered"));
    // The filtered message took no number.
    EXPECT_EQ(lines[header].number, unsigned(header));
    EXPECT_EQ(lines[header].level, 0x4u);
    EXPECT_EQ(lines[header + 1].number, unsigned(header + 1));
    EXPECT_EQ(lines[header + 1].space, 4u);
}

TEST(Logger, LevelMaskOperations) {
    // The masks grow with the simple level: 2 adds 0x8 to level 1, 3 adds 0x410, 4 adds 0x40 and 5
    // adds 0x20, the debug bit. The values 0 and -1 are not errors but give the same full mask as
    // 5.
    const struct {
        int simple;
        unsigned int mask;
    } table[] = {{1, 0x1B86}, {2, 0x1B8E}, {3, 0x1F9E}, {4, 0x1FDE},
                 {5, 0x1FFE}, {0, 0x1FFE}, {-1, 0x1FFE}};
    for (const auto& row : table) {
        SCOPED_TRACE(vektest::rowLabel(table, row));
        EXPECT_EQ(vek::mapToLogLevelFlags(row.simple), row.mask) << row.simple;
        vek::Logger::setLogLevelSimple(row.simple);
        EXPECT_EQ(vek::Logger::getLogLevel(), row.mask) << row.simple;
    }
    vek::Logger::setLogLevel(0x1B86);
    vek::Logger::saveLogLevel();
    vek::Logger::setLogLevel(0x20);
    // The high bits 0x640000, which messages with a memory block carry, do not prevent a match:
    // 0x20 is in the mask, and that is enough. The next value, 0x4, shares no bit with 0x20.
    EXPECT_TRUE(vek::Logger::getLogger()->isLogLevelMatching(0x640020));
    EXPECT_FALSE(vek::Logger::getLogger()->isLogLevelMatching(0x4));
    // Brings back 0x1B86, the mask at the time of saveLogLevel, and not the 0x20 that was set
    // after it.
    vek::Logger::restoreLogLevel();
    EXPECT_EQ(vek::Logger::getLogger()->getLogLevelMask(), 0x1B86u);
}

TEST(Logger, DebugScopeOpensAllLevelsAndRestores) {
    // Starts with 0x1B86, which lacks the debug bit 0x20. The line "inside" can therefore only get
    // through because of the scope object.
    vektest::CaptureLogger logger(vek::mapToLogLevelFlags(1));
    ASSERT_TRUE(logger.ok());
    {
        // The constructor opens the mask and writes the opening context line. Leaving the block
        // writes the closing line with "~" and puts the old mask back, so the object must be a
        // named local that lives as long as the debug output is wanted.
        vek::RESOURCE_LOGGER_DEBUG scope(QStringLiteral("parser"));
        EXPECT_EQ(vek::Logger::getLogLevel(), 0x1FFEu);
        vek::logDebugF("inside");
    }
    EXPECT_EQ(vek::Logger::getLogLevel(), 0x1B86u);
    vek::logDebugF("outside");
    // An error passes the restored mask. As the last message it also marks the point where
    // everything before it has been delivered, so the missing "outside" below is not just late.
    vek::logErrorF("end");
    ASSERT_TRUE(logger->waitFor("end"));
    const QStringList texts = logger->texts();
    const int open = texts.indexOf("DEBUG-CONTEXT: <<< parser >>>");
    EXPECT_GE(open, 0);
    EXPECT_EQ(texts.indexOf("inside"), open + 1);
    EXPECT_EQ(texts.indexOf("DEBUG-CONTEXT: <<< ~parser >>>"), open + 2);
    EXPECT_FALSE(texts.contains("outside"));
}

TEST(Logger, ManyThreadsNumberedInHandOverOrder) {
    vektest::CaptureLogger logger;
    ASSERT_TRUE(logger.ok());
    constexpr int threads = 4, each = 300;
    QList<QThread*> workers;
    for (int t = 0; t < threads; ++t) {
        // t is captured by value because the loop variable changes while the threads run. The two
        // constexpr values need no capture.
        workers.append(QThread::create([t] {
            for (int i = 0; i < each; ++i) vek::logInfoF("thread $ line $", t, i);
        }));
        workers.last()->start();
    }
    for (QThread* w : workers) {
        // A QThread must have finished before it is deleted. Waiting for all of them also makes
        // "all done" the last message, so once it arrives, all 1200 lines of the threads are in
        // the capture.
        w->wait();
        delete w;
    }
    vek::logInfoF("all done");
    ASSERT_TRUE(logger->waitFor("all done"));

    const QList<vektest::CapturedLine> lines = logger->lines();
    QVector<int> next(threads, 0);
    for (int i = 0; i < lines.size(); ++i) {
        // Delivery order is numbering order, without gaps.
        ASSERT_EQ(lines[i].number, unsigned(i));
        const QRegularExpressionMatch m =
            QRegularExpression("^thread (\\d) line (\\d+)$").match(lines[i].text);
        // Header lines and "all done" do not match the pattern. They are skipped only here, after
        // their number has been checked, because they take part in the gapless numbering.
        if (!m.hasMatch()) continue;
        const int t = m.captured(1).toInt();
        // Each thread's lines arrive in the order it wrote them.
        EXPECT_EQ(m.captured(2).toInt(), next[t]);
        ++next[t];
    }
    // The order check above would not notice lines missing from a thread's end. This one does:
    // each counter must have reached 300.
    for (int t = 0; t < threads; ++t) EXPECT_EQ(next[t], each);
}

TEST(Logger, FirstMessagesStayAliveLaterOnesAreDeleted) {
    vektest::CaptureLogger logger;
    ASSERT_TRUE(logger.ok());
    EXPECT_FALSE(vek::Logger::atomicFlagDeleteMessage);
    // Chosen above 500 so that messages on both sides of the limit exist whatever the header's
    // length. With five header lines, id 495 has number 500 and stays, while id 496 has number 501
    // and is deleted.
    constexpr int count = 520;
    for (int id = 0; id < count; ++id) vek::Logger::log(new TrackedMessage(id), 0x10, 0);
    ASSERT_TRUE(logger->waitFor(QStringLiteral("tracked %1").arg(count - 1)));
    vek::Logger::getLogger()->getAppenderLimitMemory();  // waits until all are delivered

    // Header lines count as delivered messages: sequence numbers 0 to 500 stay alive.
    for (const vektest::CapturedLine& line : logger->lines()) {
        if (!line.text.startsWith("tracked ")) continue;
        // Skips the eight characters of "tracked ", which leaves the id. The id differs from the
        // line's number by the header's length, so the limit is checked against the number.
        const int id = line.text.mid(8).toInt();
        EXPECT_EQ(isDestroyed(id), line.number > 500) << "number " << line.number;
    }
    EXPECT_TRUE(vek::Logger::atomicFlagDeleteMessage);
}

TEST(Logger, MessagesBeforeStartAndAfterQuitAreDeletedAtOnce) {
    // Logging hands the message over, and the test does not delete it. With no logger to take it,
    // it must be gone when log returns, which is why the next line checks without waiting.
    vek::Logger::log(new TrackedMessage(1), 0x10, 0);
    EXPECT_TRUE(isDestroyed(1));
    EXPECT_FALSE(vek::Logger::isRunning());
    {
        vektest::CaptureLogger logger;
        ASSERT_TRUE(logger.ok());
        vek::logInfoF("running");
        ASSERT_TRUE(logger->waitFor("running"));
    }
    // After quit the flag stays set, but nobody would take the message.
    EXPECT_TRUE(vek::Logger::isRunning());
    // Level 0x4 is an error. Errors logged before the start are kept for later, but after quit
    // there is no later start to wait for, so even this one is destroyed at once.
    vek::Logger::log(new TrackedMessage(2), 0x4, 0);
    EXPECT_TRUE(isDestroyed(2));
}

// The configuration is loaded before the logger starts: its errors and warnings wait for it.
TEST(Logger, ErrorsAndWarningsBeforeStartAreWrittenOnceItRuns) {
    vek::logErrorF("early error $", 1);
    vek::logWarningF("early warning");
    vek::logInfoF("early info");
    // Information is not kept before the start: the object is destroyed inside the call. Only
    // errors and warnings are held back.
    vek::Logger::log(new TrackedMessage(3), 0x10, 0);
    EXPECT_TRUE(isDestroyed(3));
    vektest::CaptureLogger logger;
    ASSERT_TRUE(logger.ok());
    vek::logInfoF("running");
    ASSERT_TRUE(logger->waitFor("running"));
    // The test does not rely on the kept messages coming before "running", so it flushes before
    // counting. A count of exactly 1 then means neither lost nor written twice.
    logger.flush();
    EXPECT_EQ(logger->count("early error 1"), 1);
    EXPECT_EQ(logger->count("early warning"), 1);
    EXPECT_EQ(logger->count("early info"), 0);
    for (const vektest::CapturedLine& line : logger->lines()) {
        if (line.text.contains("early error")) {
            EXPECT_EQ(line.level, unsigned(vek::LOG_ERROR));
        }
        if (line.text.contains("early warning")) {
            EXPECT_EQ(line.level, unsigned(vek::LOG_WARN));
        }
    }
}

TEST(Logger, QuitMessagePassesMaskZero) {
    // Declared outside the block because it is read after the CaptureLogger has ended and the
    // logger has quit. By then nothing more is delivered, so no waiting is needed.
    vektest::CaptureAppender* capture = nullptr;
    {
        vektest::CaptureLogger logger(0);
        ASSERT_TRUE(logger.ok());
        capture = &logger.capture();
        vek::logErrorF("masked");
    }
    // The quit message passed: the header was written before it, the masked line was not.
    EXPECT_TRUE(capture->contains("PID:"));
    EXPECT_FALSE(capture->contains("masked"));
    EXPECT_FALSE(capture->contains("QUIT"));
}

TEST(Logger, QuitWithoutRunningLoggerReturns) {
    // No logger was ever started in this process. The call must come back instead of waiting for a
    // thread that does not exist, and it must not set any of the state flags.
    vek::Logger::quit();
    EXPECT_FALSE(vek::Logger::isRunning());
    EXPECT_FALSE(vek::Logger::isInitialized());
}

TEST(Logger, MemoryAppenderAfterAllDeliveredAndAfterQuit) {
    auto* memory = new vek::AppenderLimitMemory(10, 1000);
    auto* capture = new vektest::CaptureAppender;
    const QList<vek::Appender*> appenders{memory, capture};
    ASSERT_TRUE(vek::Logger::ini(commandLine("test"), &appenders, 0x1FFE));
    vek::Logger* logger = vek::Logger::getLogger();
    for (int i = 0; i < 300; ++i) vek::logInfoF("line $", i);
    EXPECT_EQ(logger->getAppenderLimitMemory(), memory);
    ASSERT_FALSE(memory->getLogMessages().isEmpty());
    EXPECT_EQ(memory->getLogMessages().last()->toString(), "line 299");

    // Paused: no waiting for a queue that does not move.
    vek::Logger::atomicPause = true;
    vek::logInfoF("held back");
    // "held back" is still queued here. Waiting for it would never end, because the pause is
    // lifted further down by this same thread.
    EXPECT_EQ(logger->getAppenderLimitMemory(), memory);
    // Gives the logger time to deliver the line if it ignored the pause. Without the delay the
    // check below could pass merely because it came too early.
    QThread::msleep(30);
    EXPECT_FALSE(capture->contains("held back"));
    vek::Logger::atomicPause = false;
    EXPECT_TRUE(capture->waitFor("held back"));

    vek::Logger::quit();
    vek::logInfoF("after quit");
    // After quit the appender is still in the list and can be read, and the call must not wait for
    // a queue that nobody empties.
    EXPECT_EQ(logger->getAppenderLimitMemory(), memory);
    EXPECT_FALSE(capture->contains("after quit"));
}

TEST(Logger, AppenderListOperations) {
    auto* console = new vek::AppenderConsole(true);
    auto* capture = new vektest::CaptureAppender;
    const QList<vek::Appender*> appenders{capture};
    ASSERT_TRUE(vek::Logger::ini(commandLine("test"), &appenders, 0x1FFE));
    vek::Logger* logger = vek::Logger::getLogger();
    EXPECT_FALSE(logger->hasAppenderConsole());
    EXPECT_FALSE(logger->IsConsoleAppenderEnabled());
    EXPECT_FALSE(vek::Logger::isIncludeTraillerConsole());
    EXPECT_FALSE(logger->hasAppenderFile());
    EXPECT_FALSE(logger->hasAppenderGUI());
    EXPECT_EQ(logger->getAppenderGUI(), nullptr);
    EXPECT_EQ(logger->getAppenderLimitMemory(), nullptr);

    console->setEnabled(false);  // keeps the test's output clean
    logger->addAppender(console);
    EXPECT_TRUE(logger->hasAppenderConsole());
    // Being in the list and being enabled are separate states: the console appender is found, yet
    // it counts as disabled until enableConsoleAppender switches it on.
    EXPECT_FALSE(logger->IsConsoleAppenderEnabled());
    logger->enableConsoleAppender(true);
    EXPECT_TRUE(logger->IsConsoleAppenderEnabled());
    logger->enableConsoleAppender(false);
    EXPECT_FALSE(console->isEnabled());
    vek::Logger::setIncludeTraillerConsole(false);
    EXPECT_FALSE(console->isIncludeTrailler());
    EXPECT_FALSE(vek::Logger::isIncludeTraillerConsole());

    vek::logInfoF("before removal");
    ASSERT_TRUE(capture->waitFor("before removal"));
    // Taking an appender out also gives it back to the caller, who deletes it below. The second
    // call returns false because the appender is no longer in the list.
    EXPECT_TRUE(logger->removeAppender(capture));
    EXPECT_FALSE(logger->removeAppender(capture));
    vek::logInfoF("after removal");
    // Waits until "after removal" has been handled. Only then does its absence prove something,
    // and only then is it certain that the capture is not in use when it is deleted.
    logger->getAppenderLimitMemory();
    EXPECT_FALSE(capture->contains("after removal"));
    // Removed: no delivery uses it any more, so it may go.
    delete capture;
    vek::Logger::quit();
}

TEST(Logger, FileKeysMakeFileAppenderAndHeaderLine) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Neither of the two folders exists yet, so ini has to create the whole path before it can
    // open the file.
    const QString logDir = dir.path() + "/logs/deeper";
    auto* capture = new vektest::CaptureAppender;
    const QList<vek::Appender*> appenders{capture};
    ASSERT_TRUE(vek::Logger::ini(commandLine("test --logFile run.txt --logDir " + logDir),
                                 &appenders, 0x1FFE));
    vek::Logger* logger = vek::Logger::getLogger();
    EXPECT_TRUE(logger->hasAppenderFile());
    vek::logWarningF("to the file");
    ASSERT_TRUE(capture->waitFor("to the file"));
    // waitFor only shows that the capture appender has the line. This call waits for delivery to
    // be complete, so that the file, read while the logger is still running, contains it too.
    logger->getAppenderLimitMemory();
    EXPECT_TRUE(capture->contains("Logger::iniFileAppender => '" + logDir + "/run.txt'"));

    QFile file(logDir + "/run.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(content.contains("] [WARN#] [")) << content.toStdString();
    EXPECT_TRUE(content.contains("to the file"));
    EXPECT_TRUE(content.contains("Logger::iniFileAppender => "));
    vek::Logger::quit();
}

TEST(Logger, FileWithoutDirectoryGivesNoFileAppender) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto* capture = new vektest::CaptureAppender;
    const QList<vek::Appender*> appenders{capture};
    // The file name is a full path, but without --logDir no file appender is made. That is not an
    // error: ini succeeds, the other appender works and the folder stays empty.
    ASSERT_TRUE(vek::Logger::ini(commandLine("test --logFile " + dir.path() + "/x.txt"), &appenders,
                                 0x1FFE));
    EXPECT_FALSE(vek::Logger::getLogger()->hasAppenderFile());
    vek::logInfoF("no file");
    ASSERT_TRUE(capture->waitFor("no file"));
    EXPECT_FALSE(capture->contains("Logger::iniFileAppender"));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    vek::Logger::quit();
}

TEST(Logger, FileThatCannotBeMadeDoesNotFailIni) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile blocker(dir.path() + "/plain");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto* capture = new vektest::CaptureAppender;
    const QList<vek::Appender*> appenders{capture};
    // The folder would have to be made below a regular file.
    ASSERT_TRUE(
        vek::Logger::ini(commandLine("test --logFile x.txt --logDir " + dir.path() + "/plain/sub"),
                         &appenders, 0x1FFE));
    // A log file that cannot be created costs only the file appender. An unknown --logRotate value
    // is treated differently and makes ini fail, as loggerBadRotate shows.
    EXPECT_TRUE(vek::Logger::isReady());
    EXPECT_FALSE(vek::Logger::getLogger()->hasAppenderFile());
    vek::logInfoF("still logging");
    EXPECT_TRUE(capture->waitFor("still logging"));
    vek::Logger::quit();
}

TEST(Logger, DebugFormatsPrintfStyle) {
    vektest::CaptureLogger logger;
    ASSERT_TRUE(logger.ok());
    vek::Logger::debug("%d-%s-%.2f", 5, "x", 1.5);
    // Here the leading number becomes real blanks in the text, unlike in logInfoF, where it
    // travels in a separate field. The expected text therefore starts with three blanks.
    vek::Logger::debug(3, "%s", "indented");
    // Longer than the limit on purpose. With 10 blanks in front, 4085 of the 5000 letters fit,
    // which makes 4095 characters plus the terminating zero.
    const std::string longText(5000, 'a');
    vek::Logger::debug(10, "%s", longText.c_str());
    vek::Logger::debug("100%% literal");
    ASSERT_TRUE(logger->waitFor("100% literal"));
    const QList<vektest::CapturedLine> lines = logger->lines();
    QStringList texts;
    // Level 0x20 picks out the four debug lines and leaves out the header, whose lines have level
    // 0x10.
    for (const vektest::CapturedLine& line : lines)
        if (line.level == 0x20) texts.append(line.text);
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[0], "5-x-1.50");
    EXPECT_EQ(texts[1], "   indented");
    // At most 4096 bytes with the terminating zero; the blanks count.
    EXPECT_EQ(texts[2].size(), 4095);
    EXPECT_TRUE(texts[2].startsWith(QString(10, ' ') + "aaa"));
}

TEST(Logger, MemoryBlocksAreCopiedOrTakenOver) {
    auto* memory = new vek::AppenderLimitMemory(10, 100);
    const QList<vek::Appender*> appenders{memory};
    ASSERT_TRUE(vek::Logger::ini(commandLine("test"), &appenders, 0x1FFE));
    const struct {
        void (*fn)(vek::XMemFile&, bool, const QString&);
        unsigned int level;
    } wrappers[] = {
        {vek::Logger::logMemCommand, 0x80},  {vek::Logger::logMemDebug, 0x20},
        {vek::Logger::logMemError, 0x4},     {vek::Logger::logMemInfo, 0x10},
        {vek::Logger::logMemRequest, 0x100}, {vek::Logger::logMemResponse, 0x200},
        {vek::Logger::logMemState, 0x800},   {vek::Logger::logMemTest, 0x40},
        {vek::Logger::logMemWarning, 0x8},
    };
    for (const auto& w : wrappers) {
        SCOPED_TRACE(vektest::rowLabel(wrappers, w));
        vek::XMemFile block(16, 'z');
        // With true the block is copied and keeps its 16 bytes. With false its content moves into
        // the message and the block is left empty, so the copy has to come first.
        w.fn(block, true, QStringLiteral("copy %1").arg(w.level));
        EXPECT_EQ(block.size(), 16u);
        w.fn(block, false, QStringLiteral("moved %1").arg(w.level));
        EXPECT_EQ(block.size(), 0u);
    }
    vek::Logger* logger = vek::Logger::getLogger();
    logger->getAppenderLimitMemory();
    int seen = 0;
    for (vek::LogMessage* message : memory->getLogMessages()) {
        if (!message->toString().startsWith("copy ") && !message->toString().startsWith("moved "))
            continue;
        ++seen;
        // The expected level was written into the text, so each message can be checked alone:
        // "copy 128" gives 128, which is 0x80, and the message must then report 0x640080.
        const unsigned int level = message->toString().section(' ', 1).toUInt();
        EXPECT_EQ(message->getLogLevel(), 0x640000u | level);
        ASSERT_TRUE(message->hasAttachment()) << message->toString().toStdString();
        EXPECT_EQ(message->getAttachment()->getSize(), 16u);
    }
    // Nine wrappers with two messages each. The count also catches a message that never arrived,
    // which the loop alone would pass over.
    EXPECT_EQ(seen, 18);
    vek::Logger::quit();
}

// ---- paths that print to standard output run in a child -----------------------------------

VEK_TEST_CHILD(loggerIniTwice) {
    auto* first = new vektest::CaptureAppender;
    auto* second = new vektest::CaptureAppender;
    const QList<vek::Appender*> one{first}, two{second};
    vek::CommandLine cmd;
    cmd.fromString("test");
    if (!vek::Logger::ini(cmd, &one, 0x1FFE)) return 2;
    // The second call reports success although it changes nothing: the running logger keeps its
    // first appender list, and the second capture must stay empty. Each failed step has its own
    // exit code, so the parent can tell where the child stopped.
    if (!vek::Logger::ini(cmd, &two, 0x1FFE)) return 3;
    vek::Logger::getLogger()->startLogger();
    vek::logInfoF("hello");
    if (!first->waitFor("hello")) return 4;
    // Waits until all is delivered, so that an empty second capture means it was not used and not
    // that the line is still on its way.
    vek::Logger::getLogger()->getAppenderLimitMemory();
    if (!second->lines().isEmpty()) return 5;
    vek::Logger::quit();
    return 0;
}

TEST(LoggerOutput, SecondIniOnlyReports) {
    const vektest::ChildResult r = vektest::runChild("loggerIniTwice");
    EXPECT_EQ(r.exitCode, 0) << r.all().toStdString();
    const QString out = QString::fromUtf8(r.out);
    EXPECT_TRUE(out.contains(QRegularExpression(
        R"(<\d{6}> <\d\d:\d\d:\d\d,\d{3}> <\d{6,}> Logger::ini, already called\n)")))
        << out.toStdString();
    EXPECT_TRUE(out.contains("Logger::startLogger, already running !"));
}

VEK_TEST_CHILD(loggerBadRotate) {
    vek::CommandLine cmd;
    // "weekly" is not one of the accepted units. The folder comes from the parent test, which
    // looks into it afterwards.
    cmd.fromString(QStringLiteral("test --logConsole false --logFile x --logDir ") + argv[1] +
                   " --logRotate weekly");
    const bool ok = vek::Logger::ini(cmd, nullptr, 0x1FFE);
    if (vek::Logger::isRunning()) return 4;
    // 3 is the result the parent expects: ini refused the options and, as checked above, left no
    // logger running. 2 would mean that the value was accepted.
    return ok ? 2 : 3;
}

TEST(LoggerOutput, UnknownRotationFailsIniAndSaysWhy) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const vektest::ChildResult r = vektest::runChild("loggerBadRotate", {dir.path()});
    EXPECT_EQ(r.exitCode, 3) << r.all().toStdString();
    EXPECT_TRUE(r.all().contains("logRotate can be: second, minute, hour, day, month or year"))
        << r.all().toStdString();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

VEK_TEST_CHILD(loggerDirectOutput) {
    // 0x6 is 0x2 and 0x4 together, the two levels that showLogLevel later prints as "| FATAL |
    // XERROR".
    vek::Logger::setLogLevel(0x6);
    vek::Logger::printToCout(QStringLiteral("Grüße"));
    // The cast selects the const char* overload. A null pointer prints the fixed text
    // "ppCout(nullptr)" and still counts as a line of its own.
    vek::Logger::printToCout(static_cast<const char*>(nullptr));
    vek::Logger::printToCout("plain");
    vek::Logger::showLogLevel();
    return 0;
}

// Another thread writes its own lines on standard output meanwhile, as a program's own
// printf does next to the logger's console output.
VEK_TEST_CHILD(loggerLinesBesideOtherOutput) {
    std::thread other([] {
        for (int i = 0; i < 4000; ++i) {
            std::printf("OTHER %d\n", i);
            // Flushing after every line sends each one out separately, so the two threads' lines
            // really mix instead of leaving in large blocks.
            std::fflush(stdout);
        }
    });
    for (int i = 0; i < 4000; ++i) vek::Logger::printLineToCout("LOGGED " + QByteArray::number(i));
    // Needed before returning: destroying a std::thread that has not been joined ends the process,
    // and lines of the other thread could be missing.
    other.join();
    return 0;
}

TEST(LoggerOutput, LinesStayWholeBesideOtherOutput) {
    const vektest::ChildResult r = vektest::runChild("loggerLinesBesideOtherOutput");
    ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
    int logged = 0;
    int other = 0;
    for (const QByteArray& line : r.out.split('\n')) {
        if (line.isEmpty()) continue;
        const QList<QByteArray> words = line.split(' ');
        // A line broken into by the other writer shows up here or in the word check below. "LOGGED
        // 12OTHER 7", for example, splits into three words.
        ASSERT_EQ(words.size(), 2) << line.toStdString();
        if (words[0] == "LOGGED")
            ++logged;
        else if (words[0] == "OTHER")
            ++other;
        else
            ADD_FAILURE() << line.toStdString();
    }
    EXPECT_EQ(logged, 4000);
    EXPECT_EQ(other, 4000);
}

TEST(LoggerOutput, DirectOutputHasSimpleTrailerAndUtf8) {
    const vektest::ChildResult r = vektest::runChild("loggerDirectOutput");
    ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
    const QStringList lines = QString::fromUtf8(r.out).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << r.all().toStdString();
    const QRegularExpression trailer(R"(^<(\d{6})> <\d\d:\d\d:\d\d,\d{3}> <\d{6,}> (.*)$)");
    // In the order of the child's calls. The position in this table is also the number expected in
    // the first field, so the null pointer call must be counted as number 1.
    const char* texts[] = {"Grüße", "ppCout(nullptr)", "plain",
                           "Logger::llogLevel: | FATAL | XERROR"};
    for (int i = 0; i < 4; ++i) {
        const QRegularExpressionMatch m = trailer.match(lines[i]);
        ASSERT_TRUE(m.hasMatch()) << lines[i].toStdString();
        EXPECT_EQ(m.captured(1).toInt(), i);  // the simple trailer counts its calls
        EXPECT_EQ(m.captured(2), QString::fromUtf8(texts[i]));
    }
}
