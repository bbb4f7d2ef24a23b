// GUI contexts on the two kinds of kernel, their registration, the GUI test object, the
// runtime object and its log-message painter hook.
#include "CaptureAppender.h"
#include "QtPrint.h"
#include "TestKernel.h"

#include "vek/KernelTerminal.h"
#include "vek/LogLevel.h"
#include "vek/LogMessage.h"
#include "vek/TestContextAdder.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/TestGuiContext.h"
#include "vek/plind/XRuntime.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Tells a refused run from one that happened. It is never set back, so the 0 and 1 expected below
// hold for one pass of the test per process.
int guiRuns = 0;

// Built during static initialisation, before any test body runs, so the name can be looked up
// without a registering call.
vek::TestGuiContextAdder registered(
    [](vek::KernelGUI& kernel) {
        ++guiRuns;
        // Both numbers differ from the 3 and -1 that exec gives when no function runs, so the
        // result alone shows which path was taken.
        return kernel.toString() == QLatin1String("KernelGUI") ? 42 : -7;
    },
    QStringLiteral("gui.context.test"), QStringLiteral("registered at load"));

}  // namespace

TEST(TestGuiContextTest, RunsOnlyOnAGuiKernel) {
    ASSERT_TRUE(vek::TestContextAdder::hasTest(QStringLiteral("gui.context.test")));
    vek::TestContext& context = vek::TestContextAdder::getTestContext(QStringLiteral("gui.context.test"));
    EXPECT_TRUE(context.isBasicTest());
    EXPECT_EQ(context.description(), QStringLiteral("registered at load"));
    {
        // The block ends the console kernel's life before the GUI kernel below is built.
        vektest::ProgramArgs args({"plind_runtime_tests", "gui.context.test"});
        vek::KernelTerminal console(args.argc, args.pointers.data(), nullptr, false);
        // A GUI entry on a console kernel answers 3, and the count still at 0 proves the function
        // was not entered.
        EXPECT_EQ(context.exec(console), 3);
        EXPECT_EQ(guiRuns, 0);
    }
    vektest::ProgramArgs args({"plind_runtime_tests", "gui.context.test"});
    vek::KernelGUI gui(args.argc, args.pointers.data(), nullptr, false);
    EXPECT_EQ(context.exec(gui), 42);
    EXPECT_EQ(guiRuns, 1);
}

TEST(TestGuiContextTest, OtherEntriesRunAsInTheBase) {
    vektest::ProgramArgs args({"plind_runtime_tests", "x"});
    vek::KernelTerminal console(args.argc, args.pointers.data(), nullptr, false);
    vek::TestGuiContext kernelEntry(vek::TestContext::FunctionKernel([](vek::Kernel&) { return 5; }),
                                    QStringLiteral("k"), QString(), false);
    EXPECT_EQ(kernelEntry.exec(console), 5);
    vek::TestGuiContext plain(vek::TestContext::Function([] { return 6; }), QStringLiteral("p"),
                              QString(), false);
    EXPECT_EQ(plain.exec(console), 6);
    // Holds no function at all, which exec reports as -1 instead of calling anything.
    vek::TestGuiContext empty;
    EXPECT_EQ(empty.exec(console), -1);
}

TEST(PlindTestTest, LogsAndRunsOnTheGuiKernel) {
    vektest::ProgramArgs args({"plind_runtime_tests", "x"});
    vek::KernelGUI gui(args.argc, args.pointers.data(), nullptr, false);
    vektest::CaptureLogger log;
    vek::PlindTest test([](vek::KernelGUI&) { return 9; });
    // Running the copy, not the original, shows that the function is carried over.
    vek::PlindTest copy(test);
    EXPECT_EQ(copy.exec(gui), 9);
    // Flushed before lines() is read, so that a line still on its way is not missed.
    log.flush();
    bool seen = false;
    for (const vektest::CapturedLine& l : log->lines())
        seen = seen || (l.level == vek::LOG_TEST && l.text == QLatin1String("aha - XTest"));
    EXPECT_TRUE(seen);
    EXPECT_EQ(vek::PlindTest(nullptr).exec(gui), -1);
}

TEST(XRuntimeTest, OneRuntimeKeepsTheFirstOrganisation) {
    // The first call in the process fixes the name, so no earlier test here may ask with another
    // one.
    vek::XRuntime& first = vek::XRuntime::getInstance("vekron");
    vek::XRuntime& second = vek::XRuntime::getInstance("other");
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(vek::Kernel::companyName(), QStringLiteral("vekron"));
}

TEST(XRuntimeTest, LogMessagePainterHook) {
    EXPECT_FALSE(vek::XRuntime::has_extra_Message_Visualisation());
    EXPECT_FALSE(vek::XRuntime::get_log_Message_Visualisation());
    QColor seenForeground;
    // The hook is process-wide and holds a reference to a local, so it must be taken out again
    // before this test returns.
    vek::XRuntime::set_log_Message_Visualisation(
        [&seenForeground](const vek::LogMessage* m, QColor fg, QColor) {
            seenForeground = fg;
            return m != nullptr;
        });
    EXPECT_TRUE(vek::XRuntime::has_extra_Message_Visualisation());
    const auto painter = vek::XRuntime::get_log_Message_Visualisation();
    vek::LogMessageString message(QStringLiteral("x"));
    // Two different colours, so that swapped arguments would be noticed.
    EXPECT_TRUE(painter(&message, Qt::red, Qt::white));
    EXPECT_EQ(seenForeground, QColor(Qt::red));
    vek::XRuntime::set_log_Message_Visualisation(nullptr);
    EXPECT_FALSE(vek::XRuntime::has_extra_Message_Visualisation());
}
