// The kernel under the test main's application object: its statics, its event hook and the
// hand-over of functions and memory blocks in the GUI thread.
#include "LoggedTest.h"
#include "TestKernel.h"
#include "CaptureAppender.h"

#include "vek/ArgsEnv.h"
#include "vek/GuiThread.h"
#include "vek/Kernel.h"
#include "vek/KernelEvents.h"
#include "vek/StartTestParameter.h"
#include "vek/XMem.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Args = vektest::ProgramArgs;

// Tests that check log lines.
class KernelLogged : public vektest::LoggedTest {};

// Gives the tests a public way to call filterVekEvents directly, without an event loop. The count
// is taken by reference and the arguments by pointer, so the tests declare their Args before the
// kernel and destroy them after it.
class HookKernel : public vektest::TestKernel {
public:
    HookKernel(int& count, char** vector) : vektest::TestKernel(count, vector) {}
    bool hook(QEvent* event) { return filterVekEvents(nullptr, event); }
};

}  // namespace

// The hook returns true for every event tried here, null included, so its result does not tell
// whether a function ran; the counter does. The event remembers that it has run, which keeps the
// second pass from calling the lambda again.
TEST(Kernel, HookRunsKernelEventsOnceAndPassesOthers) {
    Args args({"prog"});
    HookKernel kernel(args.argc, args.pointers.data());

    int runs = 0;
    vek::XLambda_GUI_Event event([&] { ++runs; });
    EXPECT_TRUE(kernel.hook(&event));
    EXPECT_TRUE(kernel.hook(&event));  // the receiver that delivers it later runs nothing
    EXPECT_EQ(runs, 1);

    // The kernel events' types on events that are not kernel events, and other events.
    QEvent lambdaType(static_cast<QEvent::Type>(vek::KernelEvents::EV_TYPE_LAMBDA));
    // These are plain QEvent objects that only carry the kernel events' type numbers. The hook
    // must cope with them, as they have no function to run, and is_kernel_event() still says true
    // for such an object, so its answer does not prove the class.
    QEvent genericType(static_cast<QEvent::Type>(vek::KernelEvents::EV_TYPE_GENERIC));
    QEvent other(QEvent::User);
    EXPECT_TRUE(kernel.hook(&lambdaType));
    EXPECT_TRUE(kernel.hook(&genericType));
    EXPECT_TRUE(kernel.hook(&other));
    EXPECT_TRUE(kernel.hook(nullptr));
    EXPECT_TRUE(vek::KernelEvents::is_kernel_event(&lambdaType));
    EXPECT_FALSE(vek::KernelEvents::is_kernel_event(&other));
}

// Calling an empty std::function throws std::bad_function_call. Each of the three entry points
// tests for it first and writes a log line instead.
TEST_F(KernelLogged, EmptyFunctionsAreLoggedNotCalled) {
    vek::Kernel::runInGui(std::function<void()>(), 0);
    vek::XLambda_GUI_Event event{std::function<void()>()};
    event.runMethod();
    vek::XMem mem(8, 1);
    vek::Kernel::move_mem_to_main_thread(std::move(mem), std::function<void(vek::XMem &&)>());
    EXPECT_TRUE(log->waitFor("Kernel::runInGui, fn == nullptr"));
    EXPECT_TRUE(log->waitFor("XLamdaGUIEvent::runMethod functionGUI == null"));
    EXPECT_TRUE(log->waitFor("Kernel::move_mem_to_main_thread, fn == nullptr"));
}

TEST_F(KernelLogged, MemoryBlockInTheGuiThreadIsHandedOverAtOnce) {
    vek::XMem mem(16, 7);
    std::uint64_t received = 0;
    // The lambda writes to a local by reference, which is sound because the call runs it before
    // returning when made in the GUI thread.
    vek::Kernel::move_mem_to_main_thread(std::move(mem),
                                         [&](vek::XMem&& got) { received = got.size(); });
    EXPECT_EQ(received, 16u);  // before returning
    // The awaited text starts with the one counted next, so its line is among the three. Waiting
    // first also gives the absence check below some meaning, since lines of this call have arrived
    // by then.
    ASSERT_TRUE(log->waitFor("Kernel::move_mem_to_main_thread**************+**"));
    EXPECT_EQ(log->count("Kernel::move_mem_to_main_thread**************+"), 3);
    EXPECT_FALSE(log->contains("GUI thread"));  // only with the debug switch

    vek::Kernel::set_debug_kernel_events(true);
    vek::XMem second(4, 1);
    vek::Kernel::move_mem_to_main_thread(std::move(second), [](vek::XMem&&) {});
    // The switch is static and outlives the test, so it must be turned off again or later tests
    // would see the extra lines.
    vek::Kernel::set_debug_kernel_events(false);
    EXPECT_TRUE(log->waitFor("Kernel::move_mem_to_main_thread - GUI thread"));
}

TEST_F(KernelLogged, KernelEventDebugLinesFollowTheSwitch) {
    vek::Kernel::set_debug_kernel_events(true);
    EXPECT_TRUE(vek::Kernel::is_debug_kernel_events());
    {
        // The inner block destroys this event while the switch is still on; without it the
        // destructor would run after the switch is off, at the end of the test, and its line would
        // be missing.
        vek::VekKernelEvent<vek::XMem> event(vek::XMem(4, 1), [](vek::XMem&&) {});
        event.runMethod();
    }
    vek::VekKernelEvent<vek::XMem> empty{vek::XMem(), std::function<void(vek::XMem &&)>()};
    empty.runMethod();
    vek::Kernel::set_debug_kernel_events(false);
    EXPECT_TRUE(log->waitFor("VekKernelEvent::~runMethod"));
    EXPECT_TRUE(log->waitFor("VekKernelEvent::~VekKernelEvent"));
    EXPECT_TRUE(log->waitFor("VekKernelEvent::runMethod, fuData == nullptr"));
}

TEST(Kernel, StaticsOfTheRun) {
    // The default name must be checked before the setter below; the value is static, so this also
    // needs a process in which nothing has changed it yet.
    EXPECT_EQ(vek::Kernel::companyName(), "vekron");
    // Set before the kernel is built, so that the organization name checked after construction
    // shows the new value.
    vek::Kernel::setCompanyName("acme");
    Args args({"/usr/bin/prog", "demo", "--level", "3", "--flag"});
    HookKernel kernel(args.argc, args.pointers.data());
    EXPECT_EQ(QCoreApplication::organizationName(), "acme");
    EXPECT_EQ(vek::Kernel::kernel(), &kernel);
    EXPECT_EQ(vek::Kernel::theTestName(), "demo");
    EXPECT_EQ(kernel.testName(), "demo");
    EXPECT_NE(vek::Kernel::getMainThreadID(), 0u);
    EXPECT_EQ(vek::Kernel::getArgsEnv().getArgc(), 5);
    ASSERT_NE(vek::Kernel::getArgsEnv().getEnvp(), nullptr);  // a null envp: empty block
    EXPECT_EQ(vek::Kernel::getArgsEnv().getEnvp()[0], nullptr);

    EXPECT_FALSE(vek::Kernel::isRebootProgram());
    vek::Kernel::setRebootProgram(true);
    EXPECT_TRUE(vek::Kernel::isRebootProgram());
    vek::Kernel::setRebootProgram(false);

    // Program and command are kept apart from the items. "--level 3" forms one item with a value
    // and "--flag" one with an empty value, so three words give two items.
    const vek::StartTestParameter start = kernel.getStartTestParameter();
    EXPECT_EQ(start.program, "/usr/bin/prog");
    EXPECT_EQ(start.command, "demo");
    ASSERT_EQ(start.items.size(), 2u);

    // Capturing starts only here, so lines logged while the kernel was built are not in the list.
    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());
    start.show(2);
    kernel.showArgcArgv(1);
    // This is the line of the last argument, so the lines before it can be expected once it is
    // there.
    ASSERT_TRUE(log->waitFor("argv[4] = '--flag'"));
    QStringList lines;
    for (const vektest::CapturedLine& line : log->lines()) {
        // Indentation and text are joined into one string to be checked together. Nested lines are
        // indented by 4 more than the number passed in: show(2) gives 2 and 6, showArgcArgv(1)
        // gives 1 and 5.
        if (line.level == vek::LOG_DEBUG) lines << QString::number(line.space) + "|" + line.text;
    }
    EXPECT_TRUE(lines.contains("2|program: '/usr/bin/prog'")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("2|command: 'demo'"));
    EXPECT_TRUE(lines.contains("6|flag: ''"));
    EXPECT_TRUE(lines.contains("6|level: '3'"));
    EXPECT_TRUE(lines.contains("1|argc:5"));
    EXPECT_TRUE(lines.contains("5|argv[0] = '/usr/bin/prog'"));
}
