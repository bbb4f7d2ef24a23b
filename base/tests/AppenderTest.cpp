// Console, file and memory appenders, and the rotation of log files.
#include "TableRows.h"
#include "CaptureAppender.h"
#include "ChildProcess.h"
#include "vek/AppenderConsole.h"
#include "vek/AppenderFile.h"
#include "vek/AppenderLimitMemory.h"
#include "vek/CommandLine.h"
#include "vek/LogAttachment.h"
#include "vek/LogMessage.h"
#include "vek/Logger.h"
#include "vek/Platform.h"
#include "vek/SchedulerFileSystemAction.h"
#include "vek/XMemFile.h"
#include "vek/inline/Logger_inline.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QMutex>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

// The returned pointer owns the message. Many calls pass message(...).get() straight to append, so
// the message is gone once that statement ends, and an appender that keeps entries must hold its
// own copies. The sequence number is given by hand so that tests can create gaps and repeats.
std::unique_ptr<vek::LogMessageString> message(const QString& text, unsigned int number,
                                               unsigned int level, unsigned int space = 0) {
    auto m = std::make_unique<vek::LogMessageString>(text);
    m->setSequenceNumber(number);
    m->setLogLevel(level);
    m->setSpace(space);
    return m;
}

// Returns an empty list both for a file that cannot be opened and for one without lines.
// SkipEmptyParts drops the empty piece after the final newline, so the list size is the number of
// written lines.
QStringList fileLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

// Collects the toolkit's debug output.
QMutex debugMutex;
// Nothing clears this list, so counts run over the whole process. A test has to search for text
// that other tests do not produce.
QStringList debugLines;
// Qt may call the handler from any thread that logs, so the list is changed under the mutex.
void collectDebug(QtMsgType, const QMessageLogContext&, const QString& text) {
    QMutexLocker lock(&debugMutex);
    debugLines.append(text);
}
// Counts the lines that contain the text anywhere, not the occurrences within a line.
int debugCount(const QString& text) {
    QMutexLocker lock(&debugMutex);
    return debugLines.filter(text).size();
}

}  // namespace

TEST(AppenderConsole, TrailerOfMainThreadMessage) {
    // For a message of the registered main thread the thread column reads 000000 instead of a real
    // ID, which is what the pattern below expects.
    vek::Logger::setThreadIDMain();
    auto m = message("some text", 42, 0x20, 2);
    ASSERT_TRUE(m->isMainThread());
    // From 0 to 3, an odd format adds a third two-digit group in front, and formats 2 and 3 give
    // six decimals instead of three. Format 7 leaves the brackets empty.
    const struct {
        unsigned int format;
        const char* time;
    } formats[] = {
        {0, R"(\d\d:\d\d,\d{3})"},
        {1, R"(\d\d:\d\d:\d\d,\d{3})"},
        {2, R"(\d\d:\d\d,\d{6})"},
        {3, R"(\d\d:\d\d:\d\d,\d{6})"},
        {7, ""},
    };
    for (const auto& f : formats) {
        SCOPED_TRACE(vektest::rowLabel(formats, f));
        vek::AppenderConsole::atomicTimeFormat = f.format;
        const QString line = vek::AppenderConsole::lineFromLogMessage(m.get(), true);
        // Of the three blanks before the text, one ends the trailer and two are the indentation
        // from space = 2. The number 42 is padded to 000042, and level 0x20 prints as DEBUG.
        const QRegularExpression expected(
            QStringLiteral(R"(^\[000042\] \[DEBUG\] \[%1\] \[000000\]   some text$)")
                .arg(QString::fromLatin1(f.time)));
        EXPECT_TRUE(expected.match(line).hasMatch()) << f.format << ": " << line.toStdString();
    }
    // The format is static and thus shared by all console appenders in the process. Left at 7, it
    // would take the time out of lines made by later tests.
    vek::AppenderConsole::atomicTimeFormat = 1;

    // Trailer off: the indentation and the text only.
    EXPECT_EQ(vek::AppenderConsole::lineFromLogMessage(m.get(), false), "  some text");
    vek::AppenderConsole console(false);
    EXPECT_FALSE(console.isIncludeTrailler());
    console.setIncludeTrailler(true);
    EXPECT_TRUE(console.isIncludeTrailler());
    EXPECT_TRUE(console.isAppenderConsole());
    EXPECT_EQ(console.name(), "console");
}

TEST(AppenderConsole, ThreadColumnOfOtherThreads) {
    vek::Logger::setThreadIDMain();
    std::unique_ptr<vek::LogMessageString> m;
    unsigned int id = 0;
    // The message is built inside the worker because it belongs to the thread that creates it.
    // Formatting it later on the main thread must still show the worker's ID.
    QThread* thread = QThread::create([&] {
        m = message("from a worker", 7, 0x4);
        id = vek::getCurrentThreadID();
    });
    thread->start();
    // Both m and id are written by the worker, so they may be read only after wait() returns.
    // QThread::create leaves the thread object to the caller, hence the delete.
    thread->wait();
    delete thread;
    ASSERT_FALSE(m->isMainThread());
    const QString trailer = vek::AppenderConsole::trailerFromLogMessage(m.get());
    EXPECT_TRUE(trailer.startsWith("[000007] [ERROR] ["));
    // The ID is decimal and padded with zeros to at least six digits: 1234 becomes 001234, while a
    // longer ID is not cut.
    EXPECT_TRUE(trailer.endsWith(QStringLiteral("] [%1] ").arg(id, 6, 10, QLatin1Char('0'))))
        << trailer.toStdString();
}

// Runs in a process of its own so that the parent can compare everything the console appender
// wrote to standard output. A nonzero return value reports a failure found inside the child.
VEK_TEST_CHILD(consoleAppend) {
    vek::Logger::setThreadIDMain();
    vek::AppenderConsole console(false);
    auto plain = message(QStringLiteral("Привет, мир"), 1, 0x10, 1);
    console.append(plain.get());
    // The attachment is taken from the message and shown as {mem:1} / {mem:0}.
    auto withMem = message("block", 2, 0x10);
    withMem->attach(new vek::LogAttachment(vek::XMemFile(8, 'a')));
    console.append(withMem.get());
    if (withMem->hasAttachment()) return 2;
    auto empty = message("empty", 3, 0x10);
    // An attachment without bytes still gets a mark. The number tells whether there is content and
    // not its size: the block made with 8 above prints 1, this one prints 0.
    empty->attach(new vek::LogAttachment(vek::XMemFile(0, -1)));
    console.append(empty.get());
    console.setIncludeTrailler(true);
    console.append(message("with trailer", 4, 0x8).get());
    return 0;
}

TEST(AppenderConsole, WritesUtf8LinesWithAttachmentsMarked) {
    const vektest::ChildResult r = vektest::runChild("consoleAppend");
    ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
    const QStringList lines = QString::fromUtf8(r.out).split('\n', Qt::SkipEmptyParts);
    // An exact count also proves that nothing else was written to standard output. The single
    // leading blank of the first line comes from space = 1, and the {mem:..} mark stands directly
    // before the text.
    ASSERT_EQ(lines.size(), 4) << r.all().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral(" Привет, мир"));
    EXPECT_EQ(lines[1], "{mem:1}block");
    EXPECT_EQ(lines[2], "{mem:0}empty");
    EXPECT_TRUE(lines[3].startsWith("[000004] [WARN#] [")) << lines[3].toStdString();
    EXPECT_TRUE(lines[3].endsWith("] with trailer"));
}

TEST(AppenderFile, LimitStopsWritingAndReportsEachLostMessage) {
    qInstallMessageHandler(collectDebug);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Neither "new" nor "folder" exists yet, so createAppenderFile has to make the whole path.
    const QString logDir = dir.path() + "/new/folder";
    std::unique_ptr<vek::AppenderFile> file(
        vek::AppenderFile::createAppenderFile(logDir, "limit.txt", 1000));
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->isAppenderFile());
    EXPECT_EQ(file->getMaxLen(), 1000u);
    const QString path = logDir + "/limit.txt";

    int written = 0;
    for (int i = 0; i < 40; ++i) {
        // A new QFileInfo is made for each query because one object may cache its size. Seeing
        // growth right after append also requires that the line has reached the file by then and
        // does not wait in a buffer.
        const qint64 before = QFileInfo(path).size();
        file->append(message(QStringLiteral("line %1 ").arg(i) + QString(40, 'x'), i, 0x10).get());
        if (QFileInfo(path).size() > before) ++written;
        // The limit is compared with the size before a write. A line that starts below 1000 bytes
        // is written in full, and once 1000 is reached the size must stay as it is.
        if (before >= 1000) {
            EXPECT_EQ(QFileInfo(path).size(), before);
        }
    }
    EXPECT_TRUE(file->isFull());
    const qint64 size = QFileInfo(path).size();
    EXPECT_GE(size, 1000);
    // The overshoot is at most the one line that crossed the limit. A line here has 40 filler
    // characters, a short label and the columns in front, which stays under 100 bytes.
    EXPECT_LT(size, 1000 + 100);
    const QStringList lines = fileLines(path);
    EXPECT_EQ(lines.size(), written);
    // The message that found the file full set the flag silently; each later one is reported.
    EXPECT_EQ(debugCount("AppenderFile::append, file is full"), 40 - written - 1);
    // A null handler brings back Qt's own output, so later tests do not add to debugLines.
    qInstallMessageHandler(nullptr);
}

TEST(AppenderFile, LineFormatUtf8AndAppending) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + "/run.txt";
    {
        // A limit of 0 does not mean a full file: lines are written, even to a file that already
        // has content.
        std::unique_ptr<vek::AppenderFile> file(
            vek::AppenderFile::createAppenderFile(dir.path(), "run.txt", 0));
        ASSERT_TRUE(file);
        auto m = message(QStringLiteral("Привет, мир"), 7, 0x10, 3);
        m->attach(new vek::LogAttachment(vek::XMemFile(4, 'a')));
        file->append(m.get());
        EXPECT_TRUE(m->hasAttachment());  // the file line ignores attachments
    }
    const QStringList first = fileLines(path);
    ASSERT_EQ(first.size(), 1);
    // Unlike the console trailer, the file line has the thread ID without padding, always shows
    // hours and six decimals, and leaves out the indentation, although the message has space = 3.
    const QRegularExpression format(
        QStringLiteral(R"(^\[000007\] \[INFO#\] \[\d\d:\d\d:\d\d,\d{6}\] \[%1\] Привет, мир$)")
            .arg(vek::getCurrentThreadID()));
    EXPECT_TRUE(format.match(first[0]).hasMatch()) << first[0].toStdString();

    // A second appender on the same file keeps the earlier lines.
    {
        std::unique_ptr<vek::AppenderFile> again(
            vek::AppenderFile::createAppenderFile(dir.path(), "run.txt", 0));
        ASSERT_TRUE(again);
        again->append(message("second run", 0, 0x8).get());
    }
    const QStringList both = fileLines(path);
    ASSERT_EQ(both.size(), 2);
    EXPECT_EQ(both[0], first[0]);
    EXPECT_TRUE(both[1].endsWith("] second run"));

    // The limit counts the bytes already there.
    std::unique_ptr<vek::AppenderFile> limited(
        vek::AppenderFile::createAppenderFile(dir.path(), "run.txt", QFileInfo(path).size()));
    ASSERT_TRUE(limited);
    limited->append(message("lost", 1, 0x8).get());
    EXPECT_TRUE(limited->isFull());
    EXPECT_EQ(fileLines(path).size(), 2);
}

TEST(AppenderFile, FailuresGiveNoAppender) {
    qInstallMessageHandler(collectDebug);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A plain file in the middle of the path makes the folder creation fail for every user, which
    // missing write permission would not do for root.
    QFile blocker(dir.path() + "/plain");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The folder cannot be made below a file.
    EXPECT_EQ(vek::AppenderFile::createAppenderFile(dir.path() + "/plain/sub", "a.txt", 0),
              nullptr);
    // The "file" is a folder.
    QDir(dir.path()).mkdir("folder");
    EXPECT_EQ(vek::AppenderFile::createAppenderFile(dir.path(), "folder", 0), nullptr);
    // Of the two failures so far exactly one gives this text. The folder failure of the
    // scheduler's variant has its own message, checked below.
    EXPECT_EQ(debugCount("cannot log to file:"), 1);
    EXPECT_EQ(vek::SchedulerFileSystemAction::createAppenderFile(vek::SCHEDULE_DAY,
                                                                 dir.path() + "/plain/sub", "a", 0),
              nullptr);
    EXPECT_EQ(debugCount("SchedulerFileSystemAction::createAppenderFile, mkdir failed, NIX"), 1);
    qInstallMessageHandler(nullptr);
}

TEST(AppenderLimitMemory, KeepsFirstEntriesAndMarksGaps) {
    vek::AppenderLimitMemory memory;
    EXPECT_EQ(memory.name(), "limitMemory");
    // Messages 0, 50 and 100 are errors and 77 is fatal; the others are informational. Message 50
    // falls into the range that is dropped later, which tells the error list apart from the
    // general one.
    for (unsigned int n = 0; n < 150; ++n)
        memory.append(
            message(QStringLiteral("m%1").arg(n), n, n % 50 == 0 ? 0x4 : (n == 77 ? 0x2 : 0x10))
                .get());
    const QList<vek::LogMessage*>& kept = memory.getLogMessages();
    // The default limits keep 100 entries: the first 10 for good and the latest 90. After 150
    // messages these are 0 to 9 and 60 to 149.
    ASSERT_EQ(kept.size(), 100);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(kept[i]->getSequenceNumber(), unsigned(i));
    // Every message after the hundredth dropped the eleventh-oldest entry.
    for (int i = 10; i < 100; ++i) EXPECT_EQ(kept[i]->getSequenceNumber(), unsigned(i + 50));

    QStringList texts;
    memory.getLogMessagesAsStrings(texts);
    // The strings are the 100 entries plus one ".." where the sequence jumps from 9 to 60. The
    // marker takes index 10 and moves m60 to index 11.
    ASSERT_EQ(texts.size(), 101);
    EXPECT_EQ(texts[10], "..");
    EXPECT_TRUE(texts[0].endsWith("] m0"));
    EXPECT_TRUE(texts[11].endsWith("] m60"));
    EXPECT_EQ(texts.filter("..").size(), 1);

    // Errors and fatal messages are all kept, without ".." lines.
    QStringList errors;
    memory.getLogErrorMessagesAsStrings(errors);
    // The four are m0, m50, m77 and m100. m50 is no longer among the general entries, so errors
    // are stored separately and outlive the dropping. The jumps between their numbers give no
    // marker.
    ASSERT_EQ(errors.size(), 4);
    EXPECT_TRUE(errors[0].contains("[ERROR]") && errors[0].endsWith("] m0"));
    EXPECT_TRUE(errors[2].contains("[FATAL]") && errors[2].endsWith("] m77"));
    EXPECT_EQ(memory.getLogErrorMessages().size(), 4);
}

TEST(AppenderLimitMemory, GapMarkerAtTheStart) {
    // Numbering may begin at 0 or 1 without anything missing. A first number of 2 or more means
    // that earlier messages were not kept, so the text starts with "..".
    const struct {
        unsigned int first;
        bool marker;
    } cases[] = {{0, false}, {1, false}, {2, true}, {500, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        vek::AppenderLimitMemory memory(2, 5);
        memory.append(message("a", c.first, 0x10).get());
        memory.append(message("b", c.first, 0x10).get());  // same number: no gap
        memory.append(message("c", c.first + 1, 0x10).get());
        QStringList texts;
        memory.getLogMessagesAsStrings(texts);
        // All three messages fit into the limits, so a fourth line can only be the marker at the
        // start. Neither the repeated number nor the step by one adds another.
        ASSERT_EQ(texts.size(), c.marker ? 4 : 3) << c.first;
        EXPECT_EQ(texts[0] == "..", c.marker) << c.first;
        EXPECT_TRUE(texts.last().endsWith("] c"));
    }
}

TEST(AppenderLimitMemory, CopyTakesTheAttachment) {
    vek::AppenderLimitMemory memory;
    // Level 0x4 puts the message into both the general and the error list, but the block has one
    // owner. It moves from the message to the general copy, and the error copy goes without.
    auto m = message("with block", 3, 0x4);
    m->attach(new vek::LogAttachment(vek::XMemFile(5, 'q')));
    memory.append(m.get());
    EXPECT_FALSE(m->hasAttachment());
    ASSERT_EQ(memory.getLogMessages().size(), 1);
    EXPECT_TRUE(memory.getLogMessages()[0]->hasAttachment());
    EXPECT_FALSE(memory.getLogErrorMessages()[0]->hasAttachment());
}

TEST(Rotation, FileNamesCarryThePeriodStamp) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Each shorter period adds one more two-digit group to the stamp. Date and time are set apart
    // by three underscores instead of one.
    const struct {
        vek::SCHEDULE period;
        const char* pattern;
    } cases[] = {
        {vek::SCHEDULE_YEAR, R"(^app_\d{4}\.txt$)"},
        {vek::SCHEDULE_MONTH, R"(^app_\d{4}_\d\d\.txt$)"},
        {vek::SCHEDULE_DAY, R"(^app_\d{4}_\d\d_\d\d\.txt$)"},
        {vek::SCHEDULE_HOUR, R"(^app_\d{4}_\d\d_\d\d___\d\d\.txt$)"},
        {vek::SCHEDULE_MINUTE, R"(^app_\d{4}_\d\d_\d\d___\d\d_\d\d\.txt$)"},
        {vek::SCHEDULE_SECOND, R"(^app_\d{4}_\d\d_\d\d___\d\d_\d\d_\d\d\.txt$)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        // A folder for each period keeps the results apart, so exactly one file name is expected
        // in each.
        const QString sub = dir.path() + QStringLiteral("/p%1").arg(int(c.period));
        std::unique_ptr<vek::AppenderFile> file(
            vek::SchedulerFileSystemAction::createAppenderFile(c.period, sub, "app", 0));
        ASSERT_TRUE(file) << int(c.period);
        // No message has been appended, so the file must already exist once the appender is
        // created.
        const QStringList names = QDir(sub).entryList(QDir::Files);
        ASSERT_EQ(names.size(), 1);
        EXPECT_TRUE(QRegularExpression(c.pattern).match(names[0]).hasMatch())
            << names[0].toStdString();
        EXPECT_EQ(QFileInfo(file->fileName()).fileName(), names[0]);
    }
}

TEST(Rotation, EachMessageInExactlyOneFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString logDir = dir.path() + "/rot";
    auto* capture = new vektest::CaptureAppender;
    const QList<vek::Appender*> appenders{capture};
    vek::CommandLine cmd;
    cmd.fromString("test --logFile app --logRotate second --logDir " + logDir);
    ASSERT_TRUE(vek::Logger::ini(cmd, &appenders, 0x1FFE));
    vek::Logger* logger = vek::Logger::getLogger();
    ASSERT_TRUE(logger->hasAppenderFile());

    // Both values are shared between the writer and the test thread, so they are atomic.
    std::atomic<bool> stop{false};
    std::atomic<int> count{0};
    // Only this thread changes count, and it does so after logging. The numbers therefore run from
    // 0 to count - 1 without gaps. The pause of 5 ms keeps messages coming while files are being
    // changed.
    QThread* writer = QThread::create([&] {
        while (!stop) {
            vek::logInfoF("msg $", count.load());
            ++count;
            QThread::msleep(5);
        }
    });
    writer->start();
    // Two rotations.
    const bool rotated = [&] {
        for (int i = 0; i < 1000; ++i) {
            if (capture->count("SchedulerFileSystemAction::schedule, *** schedule:6") >= 2)
                return true;
            QThread::msleep(10);
        }
        return false;
    }();
    stop = true;
    writer->wait();
    delete writer;
    ASSERT_TRUE(rotated);
    // Waits until the last number has come through the logger. Going on earlier could count
    // messages that are still under way as lost.
    ASSERT_TRUE(capture->waitFor(QStringLiteral("msg %1").arg(count - 1)));
    EXPECT_TRUE(capture->contains("SchedulerFileSystemAction::schedule, *** cal:"));
    vek::Logger::quit();
    EXPECT_TRUE(logger->hasAppenderFile());

    const QStringList names = QDir(logDir).entryList(QDir::Files, QDir::Name);
    // The file opened at the start plus one for each of the two rotations.
    EXPECT_GE(names.size(), 3) << names.join(' ').toStdString();
    QMap<int, int> seen;
    // Anchoring at the line end and after the bracket leaves out the logger's own lines, which
    // share these files.
    const QRegularExpression msg(R"(\] msg (\d+)$)");
    for (const QString& name : names) {
        EXPECT_TRUE(QRegularExpression(R"(^app_\d{4}_\d\d_\d\d___\d\d_\d\d_\d\d\.txt$)")
                        .match(name)
                        .hasMatch())
            << name.toStdString();
        for (const QString& line : fileLines(logDir + "/" + name)) {
            const QRegularExpressionMatch m = msg.match(line);
            if (m.hasMatch()) ++seen[m.captured(1).toInt()];
        }
    }
    // Equal sizes mean that no number is missing: with count = 400 the keys must be 0 to 399. The
    // loop then rules out a message written to both the old and the new file.
    ASSERT_EQ(seen.size(), count.load());
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << "msg " << it.key();
}
