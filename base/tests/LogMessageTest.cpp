/*
 * Covers log messages from their level bits to the printed line: tags and level names, sizes,
 * copying, ownership of attachments, and the text the logging functions write. A level word
 * carries the level bits in its low half and a library id in its high half, so 0x640000 stands for
 * library 100. Cases that print or end the process run in a child process, and the test then reads
 * its output and exit code. The logger and the library name lookup are shared by the whole
 * process, so a test that changes them must put them back or work in a child.
 */
#include "TableRows.h"
#include "vek/LogAttachment.h"
#include "vek/LogMessage.h"
#include "vek/Logger.h"
#include "vek/VekVersion.h"
#include "vek/inline/Logger_inline.h"

#include "CaptureAppender.h"
#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <thread>

using namespace vek;

TEST(LogLevels, TagsOfSingleBits) {
    const struct {
        unsigned int bit;
        const char* tag;
    } cases[] = {{0x2, "FATAL"},   {0x4, "ERROR"},   {0x8, "WARN#"},   {0x10, "INFO#"},
                 {0x20, "DEBUG"},  {0x40, "TEST#"},  {0x80, "CMD##"},  {0x100, ">>SND"},
                 {0x200, "<<REC"}, {0x400, "EVENT"}, {0x800, "STATE"}, {0x1000, "~DEST"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        // The library id is mixed in to show that the high half has no influence on the tag.
        EXPECT_EQ(logLevelToString(c.bit | 0x640000), QLatin1String(c.tag)) << c.bit;
    }
}

TEST(LogLevels, TextsOfWords) {
    const struct {
        unsigned int flags;
        const char* single;
        const char* all;
    } cases[] = {
        {0, "", "ZERO"},
        {0x1, "", "LEVEL???"},
        {0x640000, "", "LEVEL???"},
        {0x640024, "DEBUG", " | XERROR | DEBUG"},  // ERROR and DEBUG: DEBUG is chosen
        {0x44, "TEST#", " | XERROR | TEST"},
        {0xC, "ERROR", " | XERROR | WARNING"},
        {0x1FFE, "TEST#",  // default mask
         " | FATAL | XERROR | WARNING | INFO | DEBUG | TEST | COMMAND | XSEND | XRECEIVE"
         " | XEVENT | XSTATE | DESTRUCT"},
        {0x13FE, "TEST#",  // "debug"
         " | FATAL | XERROR | WARNING | INFO | DEBUG | TEST | COMMAND | XSEND | XRECEIVE"
         " | DESTRUCT"},
        {0x3DE, "TEST#", " | FATAL | XERROR | WARNING | INFO | TEST | COMMAND | XSEND | XRECEIVE"},
        {0x39E, "FATAL", " | FATAL | XERROR | WARNING | INFO | COMMAND | XSEND | XRECEIVE"},
        {0x38E, "FATAL", " | FATAL | XERROR | WARNING | COMMAND | XSEND | XRECEIVE"},
        {0x386, "FATAL", " | FATAL | XERROR | COMMAND | XSEND | XRECEIVE"},
        {0x1B86, "FATAL", " | FATAL | XERROR | COMMAND | XSEND | XRECEIVE | XSTATE | DESTRUCT"},
        {0x18, "INFO#", " | WARNING | INFO"},
        {0x888, "WARN#", " | WARNING | COMMAND | XSTATE"},
        {0xA00, "STATE", " | XRECEIVE | XSTATE"},
        {0x1300, ">>SND", " | XSEND | XRECEIVE | DESTRUCT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(logLevelToString(c.flags), QLatin1String(c.single));
        EXPECT_EQ(logLevelToStringAllBits(c.flags), QLatin1String(c.all));
    }
}

TEST(LogLevels, LibraryIdInTheHighHalf) {
    // The id is the word shifted right by 16 bits: 0x640024 gives 0x64, which is 100.
    EXPECT_EQ(getLibraryID(0x640024), 100u);
    EXPECT_EQ(getLibraryID(0x20), 0u);

    // The lookup is global, so the old value is kept and restored at the end. The checks between
    // are EXPECT, which do not leave the function on failure, so the restore still runs.
    const auto saved = VekVersion::getVekLibName;
    VekVersion::getVekLibName = nullptr;
    EXPECT_EQ(getLibraryName(0x640020), QStringLiteral("UN-KN:100"));  // registry not bound
    VekVersion::getVekLibName = [](unsigned int id) { return id == 100 ? "BASE*" : nullptr; };
    EXPECT_EQ(getLibraryName(0x640020), QStringLiteral("BASE*"));
    VekVersion::getVekLibName = saved;
}

TEST(LogMessage, LevelTestsAndStamp) {
    LogMessageString m(QStringLiteral("text"));
    // A new message is at debug level and carries no library id yet.
    EXPECT_EQ(m.getLogLevel(), 0x20u);
    EXPECT_EQ(m.getSequenceNumber(), 0u);
    EXPECT_EQ(m.getSpace(), 0u);
    EXPECT_FALSE(m.hasAttachment());
    m.setLogLevel(LOG_ERROR | LOG_STATE);
    // The LOG_ constants bring the library id along: 0x4 | 0x800 with 0x640000 gives 0x640804.
    EXPECT_EQ(m.getLogLevel(), 0x640804u);
    EXPECT_TRUE(m.isError());
    EXPECT_TRUE(m.isState());
    EXPECT_FALSE(m.isDebug());
    EXPECT_FALSE(m.isWarning());

    using Probe = bool (LogMessage::*)() const;
    const struct {
        unsigned int bit;
        Probe test;
    } tests[] = {{0x2, &LogMessage::isFatal},      {0x4, &LogMessage::isError},
                 {0x8, &LogMessage::isWarning},    {0x10, &LogMessage::isInfo},
                 {0x20, &LogMessage::isDebug},     {0x40, &LogMessage::isTest},
                 {0x80, &LogMessage::isCommand},   {0x100, &LogMessage::isRequest},
                 {0x200, &LogMessage::isResponse}, {0x400, &LogMessage::isEvent},
                 {0x800, &LogMessage::isState},    {0x1000, &LogMessage::isDestruct}};
    for (const auto& t : tests) {
        SCOPED_TRACE(vektest::rowLabel(tests, t));
        LogMessageString one;
        one.setLogLevel(t.bit);
        int set = 0;
        // Runs every level test against each single bit; a sum of 1 shows that no other test
        // answers to it.
        for (const auto& u : tests) set += (one.*(u.test))() ? 1 : 0;
        EXPECT_TRUE((one.*(t.test))()) << t.bit;
        EXPECT_EQ(set, 1) << t.bit;
    }
}

TEST(LogMessage, SizesTextsAndFormats) {
    LogMessageString ten(QStringLiteral("0123456789"));
    // A fixed 32, two bytes for each of the 10 characters and 10 more for the text: 32 + 20 + 10 =
    // 62.
    EXPECT_EQ(ten.getSize(), 62u);
    // Each argument fills one placeholder from the left; a placeholder without an argument stays
    // in the text.
    EXPECT_EQ(LogMessageString("a $ b $", 1).toString(), QStringLiteral("a 1 b $"));
    EXPECT_EQ(LogMessageString("100% $").toString(), QStringLiteral("100% $"));  // ready text
    // A null format gives an empty text, even with an argument to fill in.
    EXPECT_EQ(LogMessageString(static_cast<const char*>(nullptr), 3).toString(), QString());
    EXPECT_EQ(LogMessageString().toString(), QString());

    LogMessageQuit quit;
    EXPECT_TRUE(quit.isQuitMessage());
    EXPECT_FALSE(ten.isQuitMessage());
    EXPECT_EQ(quit.toString(), QStringLiteral("QUIT"));
    // Only the fixed part counts; the text QUIT is not added.
    EXPECT_EQ(quit.getSize(), 32u);
}

TEST(LogMessage, CopyTakesTheAttachmentOver) {
    LogMessageString source(QStringLiteral("with data"));
    source.setLogLevel(LOG_WARN);
    source.setSpace(6);
    source.setSequenceNumber(17);
    source.attach(new LogAttachment(XMemFile(100, 'x')));
    // The attachment adds its own 100 bytes: 32 + 100 + 18 + 10 = 160.
    EXPECT_EQ(source.getSize(), 32u + 100u + 2 * 9 + 10);

    // createCopy() hands the attachment over instead of duplicating it, so the source loses it.
    // Time stamp, thread id and sequence number are carried over rather than taken anew. The
    // caller owns the copy and must delete it.
    LogMessage* copy = source.createCopy();
    EXPECT_TRUE(copy->hasAttachment());
    EXPECT_FALSE(source.hasAttachment());
    EXPECT_EQ(copy->getAttachment()->getSize(), 100u);
    EXPECT_EQ(copy->toString(), QStringLiteral("with data"));
    EXPECT_EQ(copy->getLogLevel(), source.getLogLevel());
    EXPECT_EQ(copy->getSpace(), 6u);
    EXPECT_EQ(copy->getSequenceNumber(), 17u);
    EXPECT_EQ(copy->getTimeStamp().getTicks(), source.getTimeStamp().getTicks());
    EXPECT_EQ(copy->getThreadID(), source.getThreadID());

    // Ownership passes to the caller, who deletes the attachment; the message shrinks by its 100
    // bytes.
    LogAttachment* detached = copy->detach();
    EXPECT_FALSE(copy->hasAttachment());
    EXPECT_EQ(copy->getSize(), 32u + 2 * 9 + 10);
    delete detached;
    delete copy;

    LogMessageQuit quit;
    quit.attach(new LogAttachment);
    // The copy keeps its kind, so a copied quit message is still recognised as one.
    LogMessage* quitCopy = quit.createCopy();
    EXPECT_TRUE(quitCopy->isQuitMessage());
    EXPECT_TRUE(quitCopy->hasAttachment());
    delete quitCopy;
}

TEST(LogMessage, MainThreadFlag) {
    Logger::standardIni();  // the first thread to build the logger is the main thread
    LogMessageString here;
    EXPECT_TRUE(here.isMainThread());
    // Starts as true, so the false below must have been written by the worker.
    bool workerFlag = true;
    unsigned int workerId = 0;
    std::thread worker([&] {
        // The message must be built inside the worker, since it records the thread that creates
        // it.
        LogMessageString there;
        workerFlag = there.isMainThread();
        workerId = there.getThreadID();
    });
    worker.join();
    EXPECT_FALSE(workerFlag);
    EXPECT_NE(workerId, here.getThreadID());
}

// The logging functions write through the entry; the console appender prints the passing
// messages to standard output.
VEK_TEST_CHILD(logLines) {
    vektest::startConsoleLogger();
    logInfoF("--- start ---");
    logErrorF("error $", 1);
    // A number before the format is the indentation; numbers after it fill the placeholders.
    logWarningF(2, "warn $ $", "two", 2.5);
    logInfoF("info");
    // A ready QString is printed as it stands, so its $ stays.
    logDebugF(QStringLiteral("ready $ text"));
    logTestF(4u, QStringLiteral("indented ready"));
    logMessageF(LOG_STATE, 3, "state $", true);
    logMessageF(LOG_CMD, "command $", -7);
    logEmptyLine();
    // From here only error messages pass, so the debug line must be missing from the output and
    // the error line present.
    Logger::setLogLevel(LOG_ERROR);
    logDebugF("filtered out");
    logErrorF(0, "passes the mask");
    Logger::quit();
    return 0;
}

TEST(LogFunctions, LevelsIndentationAndText) {
    const vektest::ChildResult r = vektest::runChild("logLines");
    ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
    // The loop drops lines up to and including the start marker, however many header lines there
    // are. If the marker is missing, the list runs empty and the size check fails.
    QStringList lines = QString::fromUtf8(r.out).split('\n', Qt::SkipEmptyParts);
    // The logger's header lines come first.
    while (!lines.isEmpty() && !lines.takeFirst().endsWith(QLatin1String("] --- start ---"))) {
    }
    // One space follows the bracket and the indentation comes after it: an indentation of 2 gives
    // three spaces before warn, 4 gives five before indented. The double prints with six decimals
    // and the bool as a word. The empty line is an info line with nothing behind the bracket's
    // space.
    const struct {
        const char* tag;
        const char* tail;
    } want[] = {
        {"[ERROR]", "] error 1"},
        {"[WARN#]", "]   warn two 2.500000"},
        {"[INFO#]", "] info"},
        {"[DEBUG]", "] ready $ text"},
        {"[TEST#]", "]     indented ready"},
        {"[STATE]", "]    state true"},
        {"[CMD##]", "] command -7"},
        {"[INFO#]", "] "},
        {"[ERROR]", "] passes the mask"},
    };
    // The exact count also proves that the filtered line did not get through.
    ASSERT_EQ(lines.size(), int(std::size(want))) << r.all().toStdString();
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].contains(QLatin1String(want[i].tag))) << lines[i].toStdString();
        EXPECT_TRUE(lines[i].endsWith(QLatin1String(want[i].tail))) << lines[i].toStdString();
    }
}

VEK_TEST_CHILD(logNullMessage) {
    Logger::log(nullptr, LOG_INFO, 0);
    // Reached only if the null message did not end the process; the parent expects 1, not 0.
    return 0;
}

TEST(LogFunctions, NullMessageEndsTheProcess) {
    const vektest::ChildResult r = vektest::runChild("logNullMessage");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains("nullptr:msg == NULL")) << r.all().toStdString();
}

TEST(LogAttachment, CopiesAndMovesItsBlock) {
    // The fill value is cut to its low byte: 0x141 becomes 0x41, the letter A.
    XMemFile block(4, 0x141);  // four bytes 0x41
    block.setVekError(VEK_ERROR_TRUNCATE);
    const unsigned int number = block.getCounterMemBlock();

    // Copying a memory file duplicates its bytes, block number and error state, and leaves the
    // source as it was.
    LogAttachment copied(block);
    EXPECT_EQ(copied.getSize(), 4u);
    EXPECT_EQ(QByteArray(copied.memory().mem(), 4), QByteArray("AAAA"));
    EXPECT_EQ(copied.memory().getCounterMemBlock(), number);  // a memory file copy keeps it
    EXPECT_TRUE(copied.memory().isVekTruncate());
    EXPECT_EQ(block.size(), 4u);

    // The move takes bytes and error state. The source ends up with size 0, a null pointer and no
    // error.
    LogAttachment moved(std::move(block));
    EXPECT_EQ(moved.getSize(), 4u);
    EXPECT_TRUE(moved.memory().isVekTruncate());
    EXPECT_EQ(block.size(), 0u);
    EXPECT_EQ(block.mem(), nullptr);
    EXPECT_TRUE(block.isOK());

    // With a fill of -1 the bytes read as zero, not 0xFF. Copying a plain XMem gives the copy a
    // block number of its own, unlike the memory file above.
    XMem plain(3, -1);
    XMem plainCopy(plain);
    EXPECT_NE(plainCopy.getCounterMemBlock(), plain.getCounterMemBlock());
    EXPECT_EQ(QByteArray(plainCopy.mem(), 3), QByteArray(3, '\0'));
    XMem empty;
    EXPECT_EQ(empty.mem(), nullptr);
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(LogAttachment().getSize(), 0u);
}
