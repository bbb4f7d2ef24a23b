// Pool tasks with GUI notification, the pool, dedicated threads and the worker threads.
#include "TableRows.h"
#include "EventLoop.h"
#include "CaptureAppender.h"
#include "ChildProcess.h"
#include "RunTailHold.h"
#include "vek/BaseThread.h"
#include "vek/Platform.h"
#include "vek/XFunctionWorker.h"
#include "vek/XLightweightThread.h"
#include "vek/XThread.h"
#include "vek/XThreadPool.h"
#include "vek/XThreadWorker.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

namespace {

class CountingTask : public vek::XLightweightThread {
public:
    explicit CountingTask(std::atomic<int>* runs) : _runs(runs) {}

protected:
    void runCustom() override { ++*_runs; }

private:
    std::atomic<int>* _runs;
};

// Counts the firings of a task's lists and whether each came in the GUI thread.
struct Firings {
    int started = 0;
    int finished = 0;
    bool allInGui = true;

    void attach(vek::XLightweightThread& task) {
        task.listenerStarted += [this] { note(started); };
        task.listenerFinished += [this] { note(finished); };
    }
    void note(int& counter) {
        ++counter;
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) allInGui = false;
    }
};

}  // namespace

TEST(LightweightThread, StateTextsAcrossRunAndReuse) {
    std::atomic<int> runs{0};
    CountingTask task(&runs);
    EXPECT_EQ(task.toString(), "{INITIALIZED}");

    vek::XThreadPool::start_global(&task, false);
    ASSERT_TRUE(vek::XThreadPool::wait_for_all(10000));
    EXPECT_EQ(runs.load(), 1);
    EXPECT_EQ(task.toString(), "{INITIALIZED | FINISHED}");

    task.reuse();
    EXPECT_EQ(task.toString(), "{INITIALIZED}");

    // A reused task runs again on the pool.
    vek::XThreadPool::start_global(&task, false);
    ASSERT_TRUE(vek::XThreadPool::wait_for_all(10000));
    EXPECT_EQ(runs.load(), 2);
    EXPECT_TRUE(task.isFinished());
}

TEST(LightweightThread, StartedAndFinishedFireOnceInGuiThread) {
    std::atomic<int> runs{0};
    CountingTask task(&runs);
    Firings firings;
    firings.attach(task);
    task.prepareListener(true);
    task.enableListener(true);

    vek::XThreadPool::start_global(&task, false);
    ASSERT_TRUE(vektest::processUntil([&] { return firings.finished == 1; }));
    ASSERT_TRUE(vek::XThreadPool::wait_for_all(10000));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(firings.started, 1);
    EXPECT_EQ(firings.finished, 1);
    EXPECT_TRUE(firings.allInGui);

    // After reuse the callbacks stay registered and fire once more each.
    task.reuse();
    vek::XThreadPool::start_global(&task, false);
    ASSERT_TRUE(vektest::processUntil([&] { return firings.finished == 2; }));
    ASSERT_TRUE(vek::XThreadPool::wait_for_all(10000));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(firings.started, 2);
    EXPECT_EQ(firings.finished, 2);
    EXPECT_TRUE(firings.allInGui);
}

TEST(LightweightThread, ListenersStaySilentUnlessEnabledAndPrepared) {
    struct Case {
        bool prepare;
        bool enable;
    };
    for (const Case c : {Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "prepare " << c.prepare << ", enable " << c.enable);
        std::atomic<int> runs{0};
        CountingTask task(&runs);
        Firings firings;
        firings.attach(task);
        task.prepareListener(c.prepare);
        task.enableListener(c.enable);
        vek::XThreadPool::start_global(&task, false);
        ASSERT_TRUE(vek::XThreadPool::wait_for_all(10000));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(runs.load(), 1);
        EXPECT_EQ(firings.started, 0);
        EXPECT_EQ(firings.finished, 0);
    }
}

TEST(LightweightThread, DetachedListenerStopsFiring) {
    std::atomic<int> runs{0};
    CountingTask task(&runs);
    Firings firings;
    firings.attach(task);
    task.prepareListener(true);
    task.enableListener(true);
    task.prepareListener(false);
    vek::XThreadPool::start_global(&task, false);
    ASSERT_TRUE(vek::XThreadPool::wait_for_all(10000));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(firings.started + firings.finished, 0);
}

TEST(LightweightThread, AutoDeleteTaskGoneBeforeItsFiringsRun) {
    std::atomic<int> runs{0};
    Firings firings;
    auto* task = new CountingTask(&runs);
    firings.attach(*task);
    task->prepareListener(true);
    task->enableListener(true);
    // No event loop runs until the pool has deleted the task; its posted firings then find
    // it gone and do nothing.
    vek::XThreadPool::start_global(task, true);
    ASSERT_TRUE(vek::XThreadPool::wait_for_all(10000));
    EXPECT_EQ(runs.load(), 1);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(firings.started, 0);
    EXPECT_EQ(firings.finished, 0);
}

TEST(LightweightThread, MovedTaskKeepsTheCallbacks) {
    std::atomic<int> runs{0};
    CountingTask source(&runs);
    int called = 0;
    source.listenerFinished += [&] { ++called; };
    vek::XLightweightThread moved(std::move(source));
    moved.listenerFinished.fire();
    source.listenerFinished.fire();
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(moved.autoDelete());
    EXPECT_EQ(moved.toString(), "{}");
}

// FINISHED is set inside the run: a task freed as soon as it shows would be freed under the
// pool thread. Only wait_left tells when the run has left it.
TEST(LightweightThread, LeftOnlyAfterTheRunsTailAndForEveryStart) {
    std::atomic<int> runs{0};
    CountingTask task(&runs);
    EXPECT_TRUE(task.wait_left(0));  // never started
    vektest::RunTailHold hold;
    hold.attach(task);
    vek::XThreadPool::start_global(&task, false);
    ASSERT_TRUE(hold.waitHeld());
    EXPECT_TRUE(task.isFinished());
    EXPECT_FALSE(task.is_left());
    EXPECT_FALSE(task.wait_left(20));
    hold.release();
    EXPECT_TRUE(task.wait_left(-1));
    EXPECT_EQ(runs.load(), 1);

    // Queued behind another task on an own pool of one thread: in the task from the start.
    vek::XThreadPool pool;
    pool.setMaxThreadCount(1);
    QSemaphore gate;
    pool.start([&gate] { gate.acquire(); });
    task.reuse();
    pool.start_lwThread(&task, false);
    EXPECT_FALSE(task.is_left());
    gate.release();
    EXPECT_TRUE(task.wait_left(-1));
    EXPECT_EQ(runs.load(), 2);

    // A run called directly, as a function handed to the pool does, counts nothing.
    static_cast<QRunnable&>(task).run();
    EXPECT_TRUE(task.is_left());
    EXPECT_EQ(runs.load(), 3);
}

VEK_TEST_CHILD(startGlobalNull) {
    vek::XThreadPool::start_global(nullptr, false);
    return 0;
}

TEST(ThreadPool, StartGlobalWithoutTaskEndsTheProcess) {
    const vektest::ChildResult r = vektest::runChild("startGlobalNull");
    EXPECT_EQ(r.exitCode, 1) << r.all().toStdString();
    EXPECT_TRUE(r.all().contains("lwThread == NULL")) << r.all().toStdString();
}

TEST(ThreadPool, FunctionsRunOnOwnAndGlobalPool) {
    std::atomic<int> sum{0};
    QSet<QThread*> threads;
    QMutex mutex;
    auto add = [&](int n) {
        return [&, n] {
            sum += n;
            QMutexLocker lock(&mutex);
            threads.insert(QThread::currentThread());
        };
    };
    {
        vek::XThreadPool pool;
        for (int i = 1; i <= 10; ++i) pool.start(add(i));
        // The pool's destructor waits for its tasks.
    }
    EXPECT_EQ(sum.load(), 55);
    vek::XThreadPool::start_function_global(add(100));
    ASSERT_TRUE(vek::BaseThread::wait_for_all(10000));
    EXPECT_EQ(sum.load(), 155);
    EXPECT_FALSE(threads.contains(QThread::currentThread()));
}

// A try runs the function where a global thread is free, and neither runs nor queues it when
// every thread is busy.
TEST(ThreadPool, TryStartRunsOnAFreeThreadAndRefusesWhenAllAreBusy) {
    QThreadPool* global = QThreadPool::globalInstance();
    const int before = global->maxThreadCount();
    global->setMaxThreadCount(1);
    std::atomic<int> runs{0};
    std::atomic<bool> release{false};
    ASSERT_TRUE(vek::XThreadPool::try_start_function_global([&] {
        ++runs;
        while (!release.load()) QThread::msleep(1);
    }));
    EXPECT_FALSE(vek::XThreadPool::try_start_function_global([&] { runs += 100; }));
    release = true;
    ASSERT_TRUE(vek::BaseThread::wait_for_all(10000));
    EXPECT_EQ(runs.load(), 1);
    global->setMaxThreadCount(before);
}

TEST(ThreadPool, OwnPoolRunsTaskWithoutAutoDelete) {
    std::atomic<int> runs{0};
    CountingTask task(&runs);
    vek::XThreadPool pool;
    EXPECT_EQ(pool.start_lwThread(&task, false), &task);
    ASSERT_TRUE(pool.waitForDone(10000));
    EXPECT_EQ(runs.load(), 1);
    EXPECT_EQ(task.toString(), "{INITIALIZED | FINISHED}");
}

TEST(ThreadState, BitFlagTexts) {
    const struct {
        unsigned int word;
        const char* text;
    } cases[] = {
        {0x0, ""},
        {0x24, "RUNNING | FINISHED"},
        {0x2, "INITIALIZED"},
        {0x3E, "INITIALIZED | RUNNING | FINISHED | ERROR | CANCELLED"},
        {0x18, "ERROR | CANCELLED"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        vek::AtomicBits bits(c.word);
        EXPECT_EQ(vek::BaseThreadState::bit_flags_as_string(bits), c.text) << c.word;
    }
    vek::BaseThread state;
    state.set_initialized(true);
    state.set_error(true);
    EXPECT_EQ(state.toString(), "INITIALIZED | ERROR");
    state.reset_flags();
    EXPECT_EQ(state.toString(), "");
}

TEST(ThreadState, BreakableSleepsEndWhenRunningIsClear) {
    // Not running: both return at once instead of sleeping for ever.
    vek::BaseThread state;
    state.sleep_breakable(~0u);
    vek::XThread thread;
    thread.break_sleep(~0u);

    // Running: cleared from another thread, the sleep ends.
    state.set_running(true);
    QThread* clearer = QThread::create([&] {
        QThread::msleep(50);
        state.set_running(false);
    });
    clearer->start();
    state.sleep_breakable(~0u);
    clearer->wait();
    delete clearer;
    EXPECT_FALSE(state.is_running());
}

namespace {

// Counts its runs; loops while RUNNING unless told to return at once.
class LoopThread : public vek::XThread {
public:
    explicit LoopThread(bool loop) : _loop(loop) {}
    ~LoopThread() override { stopJoin(); }

    std::atomic<int> runs{0};
    std::atomic<int> afterRuns{0};
    std::atomic<unsigned int> seenId{0};
    std::atomic<QThread*> seenThread{nullptr};

protected:
    void run() override {
        seenId = vek::getCurrentThreadID();
        seenThread = QThread::currentThread();
        ++runs;
        while (_loop && isRunning()) QThread::msleep(2);
    }
    void afterRun() override { ++afterRuns; }

private:
    bool _loop;
};

}  // namespace

TEST(XThread, JoinAndStartOnRunningThreadDoNothing) {
    LoopThread thread(true);
    thread.start();
    EXPECT_TRUE(thread.isRunning());
    ASSERT_TRUE(vektest::waitUntil([&] { return thread.seenThread != nullptr; }));
    QThread* const first = thread.seenThread;

    thread.join();  // returns at once
    EXPECT_FALSE(thread.isJoined());
    EXPECT_TRUE(thread.isRunning());

    thread.start();  // already running
    EXPECT_EQ(thread.runs.load(), 1);
    EXPECT_EQ(thread.seenThread.load(), first);

    thread.stopJoin();
    EXPECT_TRUE(thread.isJoined());
    EXPECT_TRUE(thread.isFinished());
    EXPECT_FALSE(thread.isRunning());
    EXPECT_EQ(thread.afterRuns.load(), 1);
    EXPECT_EQ(thread.toString(), QStringLiteral("XTHREAD [%1]").arg(thread.seenId.load()));
    EXPECT_EQ(thread.threadID(), thread.seenId.load());
}

TEST(XThread, FinishedThreadRunsAgainOnlyAfterJoin) {
    LoopThread thread(false);
    thread.start();
    ASSERT_TRUE(vektest::waitUntil([&] { return thread.afterRuns == 1; }));
    EXPECT_EQ(thread.toString().left(9), "XTHREAD [");

    thread.start();  // finished but not joined: nothing
    QThread::msleep(20);
    EXPECT_EQ(thread.runs.load(), 1);
    EXPECT_FALSE(thread.isJoined());

    thread.stopJoin();
    EXPECT_TRUE(thread.isJoined());
    thread.start();  // a fresh toolkit thread
    ASSERT_TRUE(vektest::waitUntil([&] { return thread.afterRuns == 2; }));
    EXPECT_EQ(thread.runs.load(), 2);
    thread.join();
    EXPECT_TRUE(thread.isJoined());
}

TEST(XThread, StopRightAfterStartIsNotLost) {
    for (int i = 0; i < 20; ++i) {
        LoopThread thread(true);
        thread.start();
        thread.stopJoin();
        EXPECT_TRUE(thread.isJoined());
        EXPECT_EQ(thread.runs.load(), 1);
    }
}

TEST(XThread, WorkMayStopAndJoinItsOwnThread) {
    // A fatal path or a work loop that ends itself calls these from the thread's own work.
    struct SelfStopping : vek::XThread {
        std::atomic<bool> done{false};
        ~SelfStopping() override { stopJoin(); }
        void run() override {
            stopJoin();
            join();
            stop();
            done = !isRunning();
        }
    };
    SelfStopping thread;
    thread.start();
    ASSERT_TRUE(vektest::waitUntil([&] { return thread.isFinished(); }));
    EXPECT_TRUE(thread.done.load());
    thread.join();
    EXPECT_TRUE(thread.isJoined());
}

TEST(XThread, RunningThreadDestroyedIsJoined) {
    vektest::CaptureLogger logger;
    ASSERT_TRUE(logger.ok());
    // The default work loops while RUNNING; the destructor stops it and waits for its end
    // (a work loop outliving the object would read freed memory).
    auto* thread = new vek::XThread;
    thread->start();
    EXPECT_TRUE(thread->isRunning());
    delete thread;
    EXPECT_TRUE(logger->waitFor("XThread::~run - overwrite me"));
    EXPECT_EQ(logger->count("XThread::run - overwrite me"), 1);
}

namespace {

class CountingWorker : public vek::XWorker {
public:
    std::atomic<int> calls{0};
    int work() override {
        ++calls;
        return 0;
    }
};

// Blocks in work() until released.
class BlockingWorker : public vek::XWorker {
public:
    QSemaphore entered, release;
    int work() override {
        entered.release();
        release.acquire();
        return 0;
    }
};

}  // namespace

TEST(ThreadWorker, SpinsWhileWorkerSetAndSleepsWithout) {
    CountingWorker worker;
    vek::XThreadWorker thread;
    thread.startThreadInitial();
    EXPECT_FALSE(thread.isWorking());  // no worker yet: the loop waits

    thread.setWorker(&worker);
    EXPECT_TRUE(thread.isWorking());
    EXPECT_EQ(thread.worker(), &worker);
    // work() returns at once, so it is called again and again.
    ASSERT_TRUE(vektest::waitUntil([&] { return worker.calls > 100; }));

    thread.setWorker(nullptr);
    EXPECT_FALSE(thread.isWorking());
    EXPECT_EQ(thread.worker(), nullptr);

    // A waiting loop wakes up for the stop and ends.
    thread.stopThread(10000);
    EXPECT_TRUE(thread.isFinished());
}

TEST(ThreadWorker, StopWithAndWithoutWait) {
    vektest::CaptureLogger logger;
    ASSERT_TRUE(logger.ok());
    BlockingWorker worker;
    vek::XThreadWorker thread;
    thread.setWorker(&worker);
    thread.startThreadInitial();
    ASSERT_TRUE(worker.entered.tryAcquire(1, 10000));

    // No wait: returns at once and logs nothing.
    thread.stopThread(0);
    // A wait that runs out while work() blocks: the warning.
    thread.stopThread(20);
    ASSERT_TRUE(logger->waitFor("XThreadWorker::stopThread, thread not really finished"));
    EXPECT_EQ(logger->count("thread not really finished"), 1);

    worker.release.release();
    EXPECT_TRUE(thread.wait(10000));
}

TEST(ThreadWorker, RunningWorkerThreadDestroyedIsStopped) {
    CountingWorker worker;
    {
        vek::XThreadWorker thread;
        thread.setWorker(&worker);
        thread.startThreadInitial();
        ASSERT_TRUE(vektest::waitUntil([&] { return worker.calls > 0; }));
    }
    // Destroying a running toolkit thread would abort the process; reaching here is the check.
    EXPECT_GT(worker.calls.load(), 0);
}

TEST(ThreadWorker, MovedObjectLivesInTheWorkerThread) {
    vek::XThreadWorker thread;
    QObject object;
    thread.moveQObject_to_this(&object);
    EXPECT_EQ(object.thread(), &thread);
}

TEST(FunctionWorker, RunsFunctionUntilReplacedOrStopped) {
    std::atomic<int> a{0}, b{0};
    vek::XFunctionWorker thread;
    EXPECT_FALSE(thread.isWorking());
    thread.startThreadInitial();
    EXPECT_FALSE(thread.isWorking());

    thread.setWorker([&] { return ++a; });
    EXPECT_TRUE(thread.isWorking());
    ASSERT_TRUE(vektest::waitUntil([&] { return a > 100; }));

    // A function may replace itself: it is called outside the worker's mutex.
    thread.setWorker([&] {
        ++b;
        thread.setWorker(std::function<int()>());
        return 0;
    });
    ASSERT_TRUE(vektest::waitUntil([&] { return !thread.isWorking(); }));
    QThread::msleep(20);
    EXPECT_EQ(b.load(), 1);
    EXPECT_FALSE(bool(thread.worker()));

    thread.stopThread();
    EXPECT_TRUE(thread.wait(10000));
}

TEST(FunctionWorker, TraceLinesFollowTheLoop) {
    vektest::CaptureLogger logger;
    ASSERT_TRUE(logger.ok());
    std::atomic<int> calls{0};
    {
        vek::XFunctionWorker thread;
        thread.setTrace(true);
        thread.startThreadInitial();
        thread.setWorker([&] { return ++calls; });
        ASSERT_TRUE(vektest::waitUntil([&] { return calls >= 3; }));
        thread.stopThread();
        ASSERT_TRUE(thread.wait(10000));
    }
    ASSERT_TRUE(logger->waitFor("XFunctionWorker::~run"));
    const QStringList texts = logger->texts().filter("XFunctionWorker::");
    ASSERT_GE(texts.size(), 3);
    EXPECT_EQ(texts.first(), "XFunctionWorker::run");
    EXPECT_TRUE(texts.contains("XFunctionWorker::run, after 'work'"));
    EXPECT_EQ(texts.last(), "XFunctionWorker::~run");
}
