/*
 * Pins down how an error value packs two numbers into one word, which texts are derived from it,
 * and how a process ends after a fatal condition. Value checks run inside the test process. Code
 * that ends the process, or whose log output is examined, runs in a child declared with
 * VEK_TEST_CHILD, which a test starts by name through runChild and judges by exit code and
 * captured output. The error map is static state, so the child that adds an entry cannot disturb
 * the test that expects exactly eight.
 */
#include "TableRows.h"
#include "vek/ExitHandling.h"
#include "vek/XError.h"
#include "vek/XErrorMap.h"
#include "vek/Logger.h"
#include "vek/XLibBase.h"

#include "CaptureAppender.h"
#include "ChildProcess.h"

#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

using vek::XError;

// The upper 16 bits hold the library code and the lower 16 the errno part, where 0x8000 marks a
// library error. Code 160 is 0xA0, so the word becomes 0x00A00000 | 0x8000 = 0x00A08000.
TEST(XError, WordLayout) {
    XError fresh;
    EXPECT_TRUE(fresh.isOK());
    EXPECT_FALSE(fresh.isError());
    EXPECT_EQ(fresh.errAsString(), QStringLiteral("NO-ERROR,errno==0"));

    XError eof;
    eof.setVekError(vek::VEK_ERROR_EOF);
    EXPECT_EQ(eof.bitFlags().flags(), 0x00A08000u);  // code 160 high, 0x8000 low
    EXPECT_TRUE(eof.isVekEOF());
    EXPECT_TRUE(eof.isVekError());
    EXPECT_TRUE(eof.isVekError(160));
    EXPECT_FALSE(eof.isVekTimeout());
    EXPECT_TRUE(eof.isError());
    EXPECT_EQ(eof.getErrno(), 0x8000);
    EXPECT_EQ(eof.getVekError(), 160);

    XError os;
    os.setErrno(ENOENT);
    EXPECT_EQ(os.bitFlags().flags(), unsigned(ENOENT));
    EXPECT_FALSE(os.isVekError());
    EXPECT_TRUE(os.isError());
    // The cut-off 1 of 0x12345 must not spill into the upper half, where it would read as library
    // code 1.
    os.setErrno(0x12345);
    EXPECT_EQ(os.getErrno(), 0x2345);  // low 16 bits only
    EXPECT_EQ(os.getVekError(), 0);

    // Each setter has to replace the code before it. If codes were merged bit by bit, 150 followed
    // by 110 would leave 254 and the timeout would go unrecognised.
    XError flagged;
    flagged.setVekTruncate();
    EXPECT_TRUE(flagged.isVekTruncate());
    flagged.setVekErrorTimeout();
    EXPECT_TRUE(flagged.isVekTimeout());
    flagged.setVekEOF();
    EXPECT_TRUE(flagged.isVekEOF());
    flagged.clearError();
    EXPECT_TRUE(flagged.isOK());

    XError baseOnly;
    // The marker without a code is not a library error, yet the text still takes the library form
    // and prints the code as 0.
    baseOnly.bitFlags() = 0x8000u;
    EXPECT_FALSE(baseOnly.isVekError());
    EXPECT_EQ(baseOnly.errAsString(), QStringLiteral("VEK-ERROR-0"));
}

TEST(XError, TextsOfCodes) {
    // The library is initialised before any text is looked up; a zero count and null arguments are
    // accepted.
    vek::XLibBase::iniLibrary(0, nullptr, nullptr);
    const struct {
        unsigned short code;
        const char* text;
    } cases[] = {{100, "vek,cannot read resource"},
                 {110, "vek,timeout"},
                 {120, "vek,buffer empty"},
                 {130, "vek,object not initialized"},
                 {140, "vek,index out of range"},
                 {150, "vek,truncate"},
                 {160, "vek,eof"},
                 {170, "vek,number too big"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        XError e;
        e.setVekError(c.code);
        EXPECT_EQ(e.errAsString(), QLatin1String(c.text));
        EXPECT_EQ(vek::XErrorMap::getError(c.code), QLatin1String(c.text));
    }
    // The exact size catches a code that gains a text without gaining a row above.
    EXPECT_EQ(vek::XErrorMap::size(), 8u);
    XError unknown;
    // A code without a text is stored all the same and yields a placeholder naming it. Asking for
    // that text must not add the code to the map, which the last check confirms.
    unknown.setVekError(999);
    EXPECT_EQ(unknown.errAsString(), QStringLiteral("VEK_ERROR_* {999} NOT DEFINED"));
    EXPECT_FALSE(vek::XErrorMap::containsError(999));
}

TEST(XError, OsTextDescribesTheStoredNumber) {
    XError e;
    e.setErrno(ENOENT);
    errno = EACCES;  // whatever errno holds now does not matter
    // The message comes from strerror because it depends on the locale; the number is written out,
    // ENOENT being 2 on Linux.
    const QString want =
        QString::fromLocal8Bit(std::strerror(ENOENT)) + QStringLiteral(", errno:2");
    EXPECT_EQ(e.errAsString(), want);
}

TEST(XError, CopyAndInfoCallback) {
    XError source;
    source.bitFlags().setEmitChanges(true);
    std::vector<std::pair<unsigned, unsigned>> seen;
    source.bitFlags().setInfoCallBack([&](unsigned b, unsigned a) { seen.emplace_back(b, a); });
    // Stays 0 to the end: changes made through XError reach the info callback but not the
    // listeners, even with emitting switched on.
    int listenerCalls = 0;
    source.bitFlags().listenerChanged +=
        [&](const vek::BitFlags<unsigned>&, const vek::BitFlags<unsigned>&) { ++listenerCalls; };
    // Setting a library code takes two writes, so an observer briefly sees the marker without a
    // code: 0 to 0x8000, then 0x8000 to 0x00828000, since 130 is 0x82. setErrno needs just one,
    // which brings the count to three.
    source.setVekError(130);
    ASSERT_EQ(seen.size(), 2u);  // base word, then code added
    EXPECT_EQ(seen[0], std::make_pair(0u, 0x8000u));
    EXPECT_EQ(seen[1], std::make_pair(0x8000u, 0x00828000u));
    source.setErrno(5);
    EXPECT_EQ(seen.size(), 3u);
    source.clearError();
    EXPECT_EQ(seen.size(), 3u);  // clearError notifies nobody
    EXPECT_EQ(listenerCalls, 0);

    source.setErrno(7);
    // A copy takes the word and the emit switch but not the callback. The lambda here holds a
    // reference to a local vector, so a copied callback could outlive what it refers to.
    XError copy(source);
    EXPECT_EQ(copy.getErrno(), 7);
    EXPECT_TRUE(copy.bitFlags().isEmitChanges());
    EXPECT_FALSE(copy.bitFlags().infoCallBack());
    XError assigned;
    assigned = source;
    EXPECT_EQ(assigned.getErrno(), 7);
}

TEST(XError, SetFromAnotherThread) {
    XError shared;
    std::thread worker([&] { shared.setVekError(vek::VEK_ERROR_TIMEOUT); });
    // The join puts the write before the read. What is shown is handing an error over between
    // threads, not using it from both at once.
    worker.join();
    EXPECT_TRUE(shared.isVekTimeout());
}

TEST(ExitCodes, Texts) {
    // The last two rows cover a gap between known codes and a negative number; both fall back to
    // the same text.
    const struct {
        int code;
        const char* text;
    } cases[] = {{0, "everything OK"},
                 {1, "general failure"},
                 {2, "configuration problem"},
                 {3, "mathematical problem"},
                 {4, "file not found"},
                 {5, "io problem"},
                 {6, "argument problem (missing, range, ... ?)"},
                 {7, "xml problem"},
                 {8, "quit gui directly (debug mode)"},
                 {9, "parsing problem"},
                 {10, "checksum problem"},
                 {30, "main helper problem"},
                 {20, "unknown errorcode"},
                 {-1, "unknown errorcode"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        EXPECT_EQ(vek::exitVekErrorCodeToString(c.code), QLatin1String(c.text)) << c.code;
    }
}

// Returns 0 when the first text for 100 survived and the map holds the eight library codes plus
// 4711, otherwise 3, which differs from the 1 that the fatal handlers exit with.
VEK_TEST_CHILD(registerTwice) {
    vektest::startConsoleLogger();
    vek::XLibBase::iniLibrary(argc, argv, nullptr);
    vek::XLibBase::iniLibrary(argc, argv, nullptr);  // second call does nothing
    vek::XErrorMap::addError(100, QStringLiteral("other text"));
    vek::XErrorMap::addError(4711, QStringLiteral("program code"));
    vek::XErrorMap::showErrorMap(2);
    const bool kept = vek::XErrorMap::getError(100) == QLatin1String("vek,cannot read resource");
    vek::Logger::quit();
    return kept && vek::XErrorMap::size() == 9 ? 0 : 3;
}

TEST(XErrorMap, FirstTextWinsAndShowListsInOrder) {
    const vektest::ChildResult r = vektest::runChild("registerTwice");
    EXPECT_EQ(r.exitCode, 0) << r.all().toStdString();
    const QString out = QString::fromUtf8(r.out);
    // Exactly one complaint is expected, for the repeated 100. Had the second iniLibrary
    // registered its codes again, there would be more.
    EXPECT_EQ(out.count(QStringLiteral("XErrorMap::addError, key already present, key:")), 1);
    EXPECT_TRUE(out.contains(QStringLiteral("key already present, key:100")));
    EXPECT_TRUE(out.contains(QStringLiteral("XErrorMap - size():9")));
    const int a = out.indexOf(QStringLiteral("100: 'vek,cannot read resource'"));
    const int b = out.indexOf(QStringLiteral("170: 'vek,number too big'"));
    const int c = out.indexOf(QStringLiteral("4711: 'program code'"));
    // A missing entry gives -1, so the chain also proves that all three are present.
    EXPECT_TRUE(a >= 0 && a < b && b < c) << out.toStdString();
}

VEK_TEST_CHILD(nullPointerInWorker) {
    // Ends from a worker thread while the main thread keeps running.
    std::thread worker(
        [] { nullPointerHandling("tools/demo/Place.cpp", 42, QStringLiteral("pObj == NULL")); });
    // Never leaves by itself, so the return is not reached and exit code 1 has to come from the
    // handler on the worker.
    for (;;) QThread::msleep(50);
    return 0;
}

VEK_TEST_CHILD(boolExpression) { boolExpressionHandling("tools/demo/Check.cpp", 7); }

VEK_TEST_CHILD(exitAppNow) {
    // The second argument of exitApp is the countdown in seconds; 0 here means leaving at once.
    vektest::startConsoleLogger();
    vek::exitApp(QStringLiteral("giving up"), 0);
}

VEK_TEST_CHILD(exitAppCountdown) {
    vektest::startConsoleLogger();
    vek::exitApp(QStringLiteral("counting"), 2);
}

// An exit code of 1 without a crash means the handler ended the process in an orderly way, and its
// message must have reached standard output before that.
TEST(FatalPath, BrokenInvariantsEndWithCodeOne) {
    const vektest::ChildResult np = vektest::runChild("nullPointerInWorker");
    EXPECT_EQ(np.exitCode, 1);
    EXPECT_FALSE(np.crashed);
    EXPECT_TRUE(
        np.out.contains("nullptr:pObj == NULL\ntools/demo/Place.cpp\nLINE:42\n"
                        "program will exit in 5 sec\n"))
        << np.all().toStdString();

    const vektest::ChildResult be = vektest::runChild("boolExpression");
    EXPECT_EQ(be.exitCode, 1);
    EXPECT_TRUE(
        be.out.contains("bool expression failure:\ntools/demo/Check.cpp\nLINE:7\n"
                        "program will exit in 5 sec\nprogram exit !\n"))
        << be.all().toStdString();
}

TEST(FatalPath, ExitAppCountsDown) {
    const vektest::ChildResult now = vektest::runChild("exitAppNow");
    EXPECT_EQ(now.exitCode, 1);
    EXPECT_TRUE(now.out.contains("giving up"));
    EXPECT_FALSE(now.out.contains("program end"));

    const vektest::ChildResult later = vektest::runChild("exitAppCountdown");
    EXPECT_EQ(later.exitCode, 1);
    const QString out = QString::fromUtf8(later.out);
    // With 2 seconds the lines count 2, then 1, after the message; zero is not announced.
    EXPECT_TRUE(out.indexOf("program end 2 sec") > out.indexOf("counting"));
    EXPECT_TRUE(out.indexOf("program end 1 sec") > out.indexOf("program end 2 sec"));
    EXPECT_FALSE(out.contains("program end 0 sec"));
}
