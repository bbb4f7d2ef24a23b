// The regression runner's list and results inside the test process (the whole run from a
// program's main is tested through the demo program in cli/).
#include "CaptureAppender.h"

#include "vek/Appender.h"
#include "vek/Kernel.h"
#include "vek/LogMessage.h"
#include "vek/Logger.h"
#include "vek/RegressionTests.h"
#include "vek/TestContextAdder.h"
#include "vek/inline/Logger_inline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ListKernel : public vek::Kernel {
public:
    ListKernel(int& count, char** vector) : vek::Kernel(count, vector, nullptr, false) {}
    using vek::Kernel::toString;
    // An override hides every base overload of the same name, so the using line above keeps the
    // other toString forms callable on a ListKernel.
    QString toString() const override { return QStringLiteral("ListKernel"); }
};

// Keeps the library id of every line by its text.
class LibraryAppender : public vek::Appender {
public:
    void append(vek::LogMessage* message) override {
        // The test thread reads the map through idOf while lines may still be arriving, so both
        // sides take the same mutex.
        QMutexLocker lock(&mutex);
        ids[message->toString()] = vek::getLibraryID(message->getLogLevel());
    }
    // Matches by prefix because the result lines go on after the test name with text the tests
    // don't fix. Returns the id of the first match in key order, or 0 when no line matches, so a
    // line that was never logged also fails a comparison with 100 or 1000.
    unsigned int idOf(const QString& prefix) {
        QMutexLocker lock(&mutex);
        for (auto it = ids.cbegin(); it != ids.cend(); ++it)
            if (it.key().startsWith(prefix)) return it.value();
        return 0;
    }
    QMutex mutex;
    QMap<QString, unsigned int> ids;
};

// The registered contexts are shared by the whole process, so they are cleared before and after
// each test. The two adders are temporaries: what they register stays until deleteAll. "code"
// returns the number given by --code, or 0 without it, so a list line picks its own result; "zero"
// takes no kernel and succeeds.
class RegressionList : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        vek::TestContextAdder::deleteAll();
        vek::TestContextAdder([](vek::Kernel& k) { return k.getInt("code", 0); }, "code", "", true);
        vek::TestContextAdder([] { return 0; }, "zero", "", true);
    }
    void TearDown() override { vek::TestContextAdder::deleteAll(); }

    // Each call truncates the same list.txt, so a second list replaces the first. The file is
    // closed when it goes out of scope, which flushes the text before the caller reads the path.
    QString write(const QByteArray& text) {
        const QString path = dir.filePath("list.txt");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(RegressionList, FileLinesCommentsConfigAndExit) {
    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());
    vek::RegressionTests tests;
    ASSERT_TRUE(
        tests.fromFile(write("# header\n"
                             "RegTestConfig --resetLogLineNumber false --logLevel 2\n"
                             "code --code 4\n"
                             "nosuch --code 1\n"
                             "zero  # a comment anywhere skips the line\n"
                             "zero\n"
                             "exitNow\n"
                             "code --code 5\n")));
    // Of the five lines that name a test, two are kept: nosuch is logged and dropped without
    // failing the read, the commented zero is skipped, and nothing after exitNow is added.
    ASSERT_EQ(tests.size(), 2u);
    EXPECT_EQ(tests.getTests()[0].line, "code --code 4");
    EXPECT_EQ(tests.getTests()[1].line, "zero");
    EXPECT_FALSE(tests.config().resetLogLineNumber);
    EXPECT_EQ(tests.config().logLevel, 2u);
    EXPECT_TRUE(log->waitFor("RegressionTests::addTest, test <nosuch> not found"));

    // A later config line replaces both settings.
    vek::RegressionTests other;
    ASSERT_TRUE(other.fromFile(
        write("RegTestConfig --logLevel 4\nRegTestConfig --resetLogLineNumber true\n")));
    EXPECT_TRUE(other.config().resetLogLineNumber);
    // The second line names no level, so the 4 from the first is not carried over and the level is
    // 3.
    EXPECT_EQ(other.config().logLevel, 3u);
    EXPECT_EQ(other.size(), 0u);
    // An empty list counts as passed.
    EXPECT_TRUE(other.allOK());
}

TEST_F(RegressionList, MissingFileIsAFailure) {
    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());
    vek::RegressionTests tests;
    const QString path = dir.filePath("none.txt");
    EXPECT_FALSE(tests.fromFile(path));
    EXPECT_TRUE(log->waitFor("RegressionTests::fromFile, problems with '" + path + "'"));
}

TEST_F(RegressionList, RunKeepsResultsAndTheKernelReadsEachLine) {
    std::string a0 = "prog";
    char* argv[] = {a0.data(), nullptr};
    int argc = 1;
    ListKernel kernel(argc, argv);

    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());
    auto* ids = new LibraryAppender;  // the logger keeps it
    vek::Logger::getLogger()->addAppender(ids);
    vek::RegressionTests tests;
    ASSERT_TRUE(tests.addTest("code --code 7"));
    ASSERT_TRUE(tests.addTest("zero"));
    EXPECT_FALSE(tests.addTest("missing"));
    EXPECT_EQ(tests.getTests()[0].toString(), "code, NOT_RUN_YET");

    EXPECT_EQ(tests.runTests(kernel), 0);  // failures are in the results
    // The kernel was built from "prog" alone, so the 7 can only come from the test's own line.
    EXPECT_EQ(tests.getTests()[0].result, 7);
    EXPECT_EQ(tests.getTests()[1].result, 0);
    EXPECT_EQ(tests.getTests()[0].toString(), "code, result:7");
    EXPECT_FALSE(tests.allOK());
    EXPECT_TRUE(log->waitFor("TEST [001] 'code' Error:7 => 'xml problem', in "));
    EXPECT_TRUE(log->waitFor("TEST [002] 'zero', in "));

    // The result lines are the program's: library id 1000 instead of base's 100. The marker
    // reaches the capture after every earlier line reached both appenders.
    vek::logInfoF("marker");
    ASSERT_TRUE(log->waitFor("marker"));
    EXPECT_EQ(ids->idOf("TEST [002]"), 1000u);
    EXPECT_EQ(ids->idOf("TEST [001]"), 1000u);
    // This unnumbered line is a separate one from "TEST [002] 'zero'" and keeps base's id.
    EXPECT_EQ(ids->idOf("TEST 'zero'"), 100u);
}

TEST(RegTest, WithoutContext) {
    vek::RegTest test;
    EXPECT_EQ(test.toString(), "RegTest, testContext == nullptr");
    std::string a0 = "prog";
    char* argv[] = {a0.data(), nullptr};
    int argc = 1;
    ListKernel kernel(argc, argv);
    EXPECT_EQ(test.exec(1, kernel), -1);
    // The -1 is only returned; the stored result still says the test has not run.
    EXPECT_EQ(test.result, vek::RegTest::NOT_RUN_YET);
}
