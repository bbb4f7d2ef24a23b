// The console runner's parts that need no process of their own: level names, appender list,
// help detection and the logger start of a run.
#include "TableRows.h"
#include "TestKernel.h"
#include "CaptureAppender.h"

#include "vek/Abstract_VEK_Program.h"
#include "vek/AppenderConsole.h"
#include "vek/AppenderFile.h"
#include "vek/Kernel.h"
#include "vek/Logger.h"
#include "vek/TestContextAdder.h"
#include "vek/VekTestFramework.h"
#include "vek/inline/Logger_inline.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Args = vektest::ProgramArgs;
using RunKernel = vektest::TestKernel;

}  // namespace

TEST(VekTestFramework, LevelNamesAreExactAndCaseSensitive) {
    // Names must match to the letter. Anything else, including an upper-case spelling, a trailing
    // blank or an empty string, falls back to 0x1FFE, which contains all the bits of "debug" and
    // more. A mistyped level therefore gives no error but a wider mask.
    const std::vector<std::pair<const char*, unsigned int>> cases = {
        {"debug", 0x13FE},  {"test", 0x3DE}, {"info", 0x39E},    {"warn", 0x38E},
        {"warning", 0x38E}, {"err", 0x386},  {"error", 0x386},   {"Debug", 0x1FFE},
        {"INFO", 0x1FFE},   {"", 0x1FFE},    {"debug ", 0x1FFE}, {"fatal", 0x1FFE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        EXPECT_EQ(vek::VekTestFramework::stringToLogLevel(c.first), c.second) << c.first;
    }
}

TEST(VekTestFramework, SecondConsoleAppenderIsRefused) {
    // Declared before the kernel so that the argument storage outlives the object that was given
    // its pointers.
    Args args({"prog"});
    RunKernel kernel(args.argc, args.pointers.data());
    vek::VekTestFramework framework(kernel);
    // The test keeps ownership of the appenders through the smart pointers; no logger is started
    // here that would take them over.
    auto first = std::make_unique<vek::AppenderConsole>(true);
    auto second = std::make_unique<vek::AppenderConsole>(false);
    // Declared before the file appender, so the appender is destroyed first and the folder removed
    // after it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::unique_ptr<vek::AppenderFile> file(
        vek::AppenderFile::createAppenderFile(dir.path(), "run.log", 0));
    ASSERT_NE(file, nullptr);

    framework.addLogAppender(first.get());
    framework.addLogAppender(second.get());  // stays the caller's
    framework.addLogAppender(file.get());
    // The refusal does not stop later additions: the file appender follows the first console
    // appender in the order of the calls.
    EXPECT_EQ(framework.appenders(),
              QList<vek::Appender*>({first.get(), static_cast<vek::Appender*>(file.get())}));

    // A copy shares the list and the kernel.
    vek::VekTestFramework copy(framework);
    EXPECT_EQ(copy.appenders(), framework.appenders());
}

TEST(VekTestFramework, HelpArgumentAnywhereInAnyCase) {
    struct Case {
        std::vector<std::string> args;
        bool help;
    };
    const std::vector<Case> cases = {
        {{"--help"}, true},  // argv[0] counts too
        {{"prog", "run", "--HeLp"}, true},
        {{"prog", "--HELP", "x"}, true},
        {{"prog", "help"}, false},
        {{"prog", "-help"}, false},
        {{"prog", "--helpme"}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        Args args(c.args);
        // The whole argument has to match, whatever its case. The message tests for the empty row
        // first, since back() on an empty vector is undefined.
        EXPECT_EQ(vek::Abstract_VEK_Program::checkHelp(args.argc, args.pointers.data()), c.help)
            << (c.args.empty() ? std::string() : c.args.back());
    }
}

TEST(VekTestFramework, SimpleLevelStartsTheLoggerWithItsMask) {
    Args args({"prog", "ctx"});
    RunKernel kernel(args.argc, args.pointers.data());
    vek::VekTestFramework framework(kernel);
    auto* capture = new vektest::CaptureAppender;  // the logger keeps it
    // Added before iniSimple, so the logger has the capture from its start.
    framework.addLogAppender(capture);
    ASSERT_TRUE(framework.iniSimple(1));
    EXPECT_EQ(vek::Logger::getLogLevel(), vek::mapToLogLevelFlags(1));
    vek::logInfoF("an info line");
    vek::logErrorF("an error line");
    // The error line was logged after the info line, so once it has arrived, the absence of the
    // info line shows filtering and not delay.
    EXPECT_TRUE(capture->waitFor("an error line"));
    EXPECT_FALSE(capture->contains("an info line"));
    vek::Logger::quit();
}

TEST(VekTestFramework, ExecTestRunsTheContextOfTheCommand) {
    // The contexts live in a static list shared by the process, so the test clears it before and
    // after itself.
    vek::TestContextAdder::deleteAll();
    // The temporary object registers the lambda and is gone at once; the entry stays in the list.
    vek::TestContextAdder([](vek::Kernel& k) { return k.getInt("n", 0); }, "ctx", "", true);
    Args args({"prog", "ctx", "--n", "17"});
    RunKernel kernel(args.argc, args.pointers.data());
    vek::VekTestFramework framework(kernel);
    EXPECT_TRUE(vek::VekTestFramework::hasTest("ctx"));
    // The context's return value comes back unchanged, here the 17 from the command line. An
    // unknown command gives -1, which a context could also return, so hasTest is the clearer
    // question.
    EXPECT_EQ(framework.execTest(), 17);
    kernel.setCommand("missing");
    EXPECT_EQ(framework.execTest(), -1);
    vek::TestContextAdder::deleteAll();
}
