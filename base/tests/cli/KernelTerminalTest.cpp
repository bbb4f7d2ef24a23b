// The console kernel as the application object: each test builds its own (this suite's main
// builds none).
#include "TestKernel.h"
#include "ChildProcess.h"

#include "vek/ArgsEnv.h"
#include "vek/GuiThread.h"
#include "vek/KernelEvents.h"
#include "vek/KernelTerminal.h"
#include "vek/VekResource.h"
#include "vek/XMem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Args = vektest::ProgramArgs;

// Runs the kernel's event loop until it quits; a timer ends a loop that would hang.
int runLoop(vek::KernelTerminal& kernel) {
    // Needs the kernel to exist already, since it is the application object that delivers the
    // timer. The code 99 differs from the 0 that the callers expect, so a hang after 20 seconds
    // shows up as a failed comparison.
    QTimer::singleShot(20000, [] { QCoreApplication::exit(99); });
    return kernel.execute();
}

}  // namespace

TEST(KernelTerminal, PlaceHolderReachesApplicationAndKernelAlike) {
    // Declared before the kernel so that it is destroyed after it: QCoreApplication keeps
    // references to the count and the vector for its whole life.
    Args args({"prog", "a", "b"});
    // A writable array, because the environment is passed as char** and a string literal is const.
    char env0[] = "ONE=1";
    char* envp[] = {env0, nullptr};
    // The last argument asks for the extra entry at index 1, so the three arguments become four
    // and "a" moves from index 1 to 2. The count is passed by reference and changes in the caller.
    vek::KernelTerminal kernel(args.argc, args.pointers.data(), envp, true);

    EXPECT_EQ(args.argc, 4);  // the caller's count was raised
    EXPECT_EQ(vek::Kernel::argc, 4);
    ASSERT_NE(vek::Kernel::argv, nullptr);
    EXPECT_STREQ(vek::Kernel::argv[1], "PlaceHolder");
    EXPECT_STREQ(vek::Kernel::argv[3], "b");
    // The vector still ends with a null pointer at index argc, as the one given to main does.
    EXPECT_EQ(vek::Kernel::argv[4], nullptr);
    // The application object reads the same count and vector: nothing past the end.
    EXPECT_EQ(QCoreApplication::arguments(), QStringList({"prog", "PlaceHolder", "a", "b"}));
    // The command is the argument at index 1, which is now the inserted entry.
    EXPECT_EQ(kernel.getCommand(), "PlaceHolder");
    EXPECT_EQ(vek::Kernel::kernel(), &kernel);
    EXPECT_EQ(kernel.toString(), "KernelTerminal");
    EXPECT_EQ(QCoreApplication::organizationName(), vek::Kernel::companyName());

    // A restart starts the program as it was started.
    const vek::ArgsEnv& saved = vek::Kernel::getArgsEnv();
    // The saved copy has 3 entries against the 4 in use: it holds the arguments without the
    // inserted one, so a restart does not add a second.
    ASSERT_EQ(saved.getArgc(), 3);
    EXPECT_STREQ(saved.getArgv()[0], "prog");
    EXPECT_STREQ(saved.getArgv()[1], "a");
    EXPECT_STREQ(saved.getArgv()[2], "b");
    ASSERT_NE(saved.getEnvp(), nullptr);
    EXPECT_STREQ(saved.getEnvp()[0], "ONE=1");
    EXPECT_EQ(saved.getEnvp()[1], nullptr);
}

TEST(KernelTerminal, WithoutPlaceHolderTheArgumentsStay) {
    Args args({"prog", "run", "--key", "v"});
    {
        // The inner block destroys the kernel before the test ends, so that the static pointer can
        // be checked afterwards. A null environment is accepted here.
        vek::KernelTerminal kernel(args.argc, args.pointers.data(), nullptr, false);
        EXPECT_EQ(args.argc, 4);
        EXPECT_EQ(kernel.getCommand(), "run");
        EXPECT_EQ(kernel.getString("key", ""), "v");
        EXPECT_EQ(QCoreApplication::arguments().size(), 4);
    }
    EXPECT_EQ(vek::Kernel::kernel(), nullptr);  // a destroyed kernel is not reachable
}

TEST(KernelTerminal, WorkerHandOversRunInTheGuiThreadInPostingOrderWithoutDelay) {
    Args args({"prog"});
    vek::KernelTerminal kernel(args.argc, args.pointers.data(), nullptr, false);

    // Needs no lock: both calls append in the GUI thread, and the vector is read there after the
    // loop has ended.
    std::vector<int> order;
    std::atomic<bool> allInGui{true};
    std::thread worker([&] {
        // The delay is not applied off the GUI thread: the first runs before the second.
        vek::Kernel::runInGui(
            [&] {
                // Combined with the earlier value, so one call in a wrong thread leaves it false
                // for good.
                allInGui = allInGui && vek::qt::is_Gui_Thread();
                order.push_back(1);
            },
            5000);
        // Posted through the other entry point, to show that both keep one common order. If the
        // 5000 ms above were applied, this call would come first and the order would be 2, 1.
        vek::qt::run_in_Gui_Thread(
            [&] {
                allInGui = allInGui && vek::qt::is_Gui_Thread();
                order.push_back(2);
            },
            0);
        kernel.quit();
    });
    EXPECT_EQ(runLoop(kernel), 0);
    worker.join();
    EXPECT_EQ(order, std::vector<int>({1, 2}));
    EXPECT_TRUE(allInGui.load());
}

TEST(KernelTerminal, GuiThreadCallsAtOnceOrAfterTheDelay) {
    Args args({"prog"});
    vek::KernelTerminal kernel(args.argc, args.pointers.data(), nullptr, false);

    bool direct = false;
    // With delay 0 in the GUI thread the call is made before runInGui returns; no event loop is
    // running yet.
    vek::Kernel::runInGui([&] { direct = true; }, 0);
    EXPECT_TRUE(direct);

    bool delayed = false;
    vek::Kernel::runInGui(
        [&] {
            delayed = true;
            // The delayed call ends the loop itself, so a result of 0 instead of 99 already shows
            // that it ran.
            QCoreApplication::exit(0);
        },
        200);
    EXPECT_FALSE(delayed);  // returned before the timer
    EXPECT_EQ(runLoop(kernel), 0);
    EXPECT_TRUE(delayed);
}

TEST(KernelTerminal, EventPostedToTheApplicationRunsThroughNotifyOnce) {
    Args args({"prog"});
    vek::KernelTerminal kernel(args.argc, args.pointers.data(), nullptr, false);

    int runs = 0;
    // postEvent takes ownership, so the events must be on the heap and must not be deleted here.
    QCoreApplication::postEvent(&kernel, new vek::XLambda_GUI_Event([&] { ++runs; }));
    // A foreign event with the kernel events' type passes without harm.
    QCoreApplication::postEvent(&kernel,
                                new QEvent(QEvent::Type(vek::KernelEvents::EV_TYPE_LAMBDA)));
    // A plain QEvent carrying a kernel type number is not an object of the matching event class,
    // so the type number alone does not justify a cast.
    QCoreApplication::postEvent(&kernel,
                                new QEvent(QEvent::Type(vek::KernelEvents::EV_TYPE_GENERIC)));
    QCoreApplication::processEvents();
    // The second pass would run the call again if the first had left it in the queue; the count
    // has to stay 1.
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
}

TEST(KernelTerminal, CallOnADeletedGuardedTargetRunsNothing) {
    Args args({"prog"});
    vek::KernelTerminal kernel(args.argc, args.pointers.data(), nullptr, false);

    auto* target = new QObject;
    target->setObjectName("before");
    // A QPointer becomes null when its object is destroyed, which a raw pointer captured by the
    // call would not show.
    QPointer<QObject> guard(target);
    std::atomic<int> ran{0};
    std::thread worker([&] {
        vek::Kernel::runInGui(
            [guard, &ran] {
                ++ran;
                if (guard) guard->setObjectName("after");
            },
            0);
    });
    // Joining first makes sure that the call is already posted while the target still lives; the
    // delete then falls between the posting and the call.
    worker.join();
    // Gone before the GUI thread gets to the call.
    delete target;
    // The zero timer makes the quit come from inside the running loop, and the posted call has to
    // have run by the time the loop ends.
    QTimer::singleShot(0, [&kernel] { kernel.quit(); });
    EXPECT_EQ(runLoop(kernel), 0);
    // The call is not dropped with its target: it runs once, and the test of the guard inside it
    // skips the access. Calls that use an object need such a guard of their own.
    EXPECT_EQ(ran.load(), 1);
    EXPECT_TRUE(guard.isNull());
}

TEST(KernelTerminal, MemoryBlockFromAWorkerArrivesWhole) {
    Args args({"prog"});
    vek::KernelTerminal kernel(args.argc, args.pointers.data(), nullptr, false);

    constexpr std::uint64_t size = 100000;
    // Starts at 1 so that the 0 expected later must come from the worker, which reads the size
    // after handing the block over.
    std::uint64_t sourceAfter = 1;
    std::uint64_t received = 0;
    bool contentOk = false;
    bool inGui = false;
    std::thread worker([&] {
        vek::XMem mem(size, 0x5A);
        // The callback captures locals of the test by reference; they stay valid because the test
        // waits in the loop and then joins the worker.
        vek::Kernel::move_mem_to_main_thread(std::move(mem), [&](vek::XMem&& got) {
            inGui = vek::qt::is_Gui_Thread();
            received = got.size();
            // The null test comes first and protects the two reads; the first and the last byte
            // stand for the whole block.
            contentOk = got.mem() != nullptr && got.mem()[0] == 0x5A && got.mem()[size - 1] == 0x5A;
            QCoreApplication::exit(0);
        });
        sourceAfter = mem.size();
    });
    EXPECT_EQ(runLoop(kernel), 0);
    worker.join();
    EXPECT_EQ(sourceAfter, 0u);
    EXPECT_EQ(received, size);
    EXPECT_TRUE(contentOk);
    EXPECT_TRUE(inGui);
}

TEST(GuiThread, WithoutApplicationEveryThreadCallsAtOnce) {
    // Holds if every kernel built by an earlier test is gone, since this suite's main creates no
    // application object.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_TRUE(vek::qt::is_Gui_Thread());
    std::atomic<bool> workerIsGui{false};
    std::atomic<bool> ranInWorker{false};
    std::thread worker([&] {
        workerIsGui = vek::qt::is_Gui_Thread();
        const std::thread::id self = std::this_thread::get_id();
        // The id is captured by value and compared inside the call, which shows that the worker
        // made the call itself instead of passing it on.
        vek::Kernel::runInGui([&, self] { ranInWorker = std::this_thread::get_id() == self; }, 0);
    });
    worker.join();
    EXPECT_TRUE(workerIsGui.load());
    EXPECT_TRUE(ranInWorker.load());
}

// ---- source folder of development tools ----------------------------------------------------

// Prints what the resource lookup finds from where this executable lies.
VEK_TEST_CHILD_NOAPP(vek_resource) {
    // Each result gets a label and a line of its own, so the parent can match a whole line. The
    // temporary byte array lives until the end of the statement, long enough for printf to read
    // it.
    std::printf("source:%s\n", vek::VekResource::getVekSourcePath().toUtf8().constData());
    std::printf("data:%s\n", vek::VekResource::getVekSourceDataPath().toUtf8().constData());
    std::printf("load:%s\n", vek::VekResource::load("data/note.txt").toUtf8().constData());
    std::printf("loadData:%s\n", vek::VekResource::loadVekData("note.txt").toUtf8().constData());
    std::printf("missing:[%s]\n", vek::VekResource::loadVekData("none.txt").toUtf8().constData());
    return 0;
}

TEST(VekResource, FindsTheNearestVekFolderAboveTheExecutable) {
    Args args({"prog"});
    // The parent needs an application object for applicationFilePath below.
    vek::KernelTerminal kernel(args.argc, args.pointers.data(), nullptr, false);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Made canonical because the temporary folder may be reached through a symbolic link, and the
    // path is compared as text with the one the child prints.
    const QString root = QFileInfo(dir.path()).canonicalFilePath() + "/work/vek";
    // The program goes two levels below "vek", so the lookup has to climb past "deep" and "bin".
    ASSERT_TRUE(QDir().mkpath(root + "/bin/deep"));
    ASSERT_TRUE(QDir().mkpath(root + "/data"));
    QFile note(root + "/data/note.txt");
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    // Writes 5 + 1 + 10 = 16 bytes with a zero byte after "hello"; the text the child prints ends
    // before it.
    note.write(QByteArray("hello", 5) + '\0' + "after zero");
    note.close();
    const QString program = root + "/bin/deep/kernel_terminal_tests";
    // The lookup starts from where the executable lies, so a copy of this test program is placed
    // in the prepared tree and run as the child.
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), program));

    const vektest::ChildResult r = vektest::runProcess(program, {"--vek-child=vek_resource"});
    EXPECT_EQ(r.exitCode, 0) << r.all().toStdString();
    const QString out = QString::fromUtf8(r.out);
    EXPECT_TRUE(out.contains("source:" + root + "\n")) << out.toStdString();
    EXPECT_TRUE(out.contains("data:" + root + "/data\n"));
    EXPECT_TRUE(out.contains("load:hello\n"));
    EXPECT_TRUE(out.contains("loadData:hello\n"));
    EXPECT_TRUE(out.contains("missing:[]\n"));

    // Without a "vek" folder above it: nothing.
    const vektest::ChildResult here = vektest::runChild("vek_resource");
    // The line break right after the colon means an empty path; without it the check would match a
    // found folder as well.
    EXPECT_TRUE(QString::fromUtf8(here.out).contains("source:\n")) << here.all().toStdString();
}
