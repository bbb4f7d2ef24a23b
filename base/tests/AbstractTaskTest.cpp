// The task base: error texts, cancel, state, the result holder's waits, the time-out and the
// progress listeners that run in the GUI thread, also when the task is gone first.
#include "TableRows.h"
#include "EventLoop.h"
#include "CaptureAppender.h"
#include "vek/AbstractTask.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>

using vek::AbstractTask;

namespace {

class Task : public AbstractTask {
public:
    using AbstractTask::setResult;
};

// Lets every event posted so far run: a marker posted from another thread comes after them.
void drainPostedEvents() {
    std::atomic<bool> marker{false};
    Task probe;
    probe.listenerProgress += [&](std::uint32_t) { marker = true; };
    std::thread poster([&] { probe.fireProgress(0); });
    poster.join();
    ASSERT_TRUE(vektest::processUntil([&] { return marker.load(); }));
}

}  // namespace

TEST(AbstractTask, ErrorTexts) {
    struct Case {
        std::int32_t code;
        const char* text;
    };
    const Case cases[] = {
        {0, "UNKNOWN-TASK-ERROR:0"},
        {1, "TIMEOUT"},
        {4, "FILE_NOT_FOUND"},
        {6, "READ_RESOURCE"},
        {7, "READ_EOF"},
        {10, "CANCEL"},
        {11, "UNKNOWN-TASK-ERROR:11"},
        {-2, "UNKNOWN-TASK-ERROR:-2"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, k));
        EXPECT_EQ(AbstractTask::errorToString(k.code), QString::fromLatin1(k.text)) << k.code;
    }
}

TEST(AbstractTask, CancelSetsTheErrorNotTheState) {
    Task task;
    EXPECT_FALSE(task.isError());
    task.setTaskState(AbstractTask::BUSY);
    task.setCancel();
    EXPECT_TRUE(task.isCancelled());
    EXPECT_TRUE(task.isError());
    EXPECT_EQ(task.error(), 10u);
    EXPECT_EQ(task.errorAsString(), QStringLiteral("CANCEL"));
    EXPECT_TRUE(task.isBusy());
}

TEST(AbstractTask, TextForms) {
    Task task;
    EXPECT_TRUE(task.isInitialized());
    EXPECT_EQ(task.toString(), QStringLiteral("TASK is initialized"));

    // Left INITIALIZED without a result holder: not ready.
    task.setTaskState(AbstractTask::BUSY);
    EXPECT_EQ(task.toString(), QStringLiteral("TASK is ready:false"));

    std::promise<void> promise;
    task.setResult(promise.get_future().share());
    EXPECT_EQ(task.toString(), QStringLiteral("TASK is ready:false"));
    promise.set_value();
    EXPECT_EQ(task.toString(), QStringLiteral("TASK is ready:true"));

    task.setError(4);
    EXPECT_EQ(task.toString(),
              QStringLiteral("TASK is ready:true, error code:4, error: 'FILE_NOT_FOUND'"));
    // A negative code is an error, shown in the short form.
    task.setError(-3);
    EXPECT_TRUE(task.isError());
    EXPECT_EQ(task.toString(), QStringLiteral("TASK is ready:true"));
}

TEST(AbstractTask, IsOkNeedsAStoppedStopwatchAndAReadyResult) {
    vektest::CaptureLogger log;
    Task task;
    std::promise<void> promise;
    task.setResult(promise.get_future().share());
    promise.set_value();

    task.stopwatch().start();
    task.setTaskState(AbstractTask::BUSY);
    EXPECT_FALSE(task.isOK());  // still running, whatever the error code
    EXPECT_TRUE(log->waitFor(QStringLiteral("AbstractTask::isOK(), !stopwatch.isStopped()")));

    task.finish();
    EXPECT_TRUE(task.isFinished());
    EXPECT_TRUE(task.isOK());
    task.setError(AbstractTask::WRITE);
    EXPECT_FALSE(task.isOK());

    // No result holder: never OK.
    Task bare;
    bare.stopwatch().start();
    bare.finish();
    EXPECT_FALSE(bare.isOK());
}

TEST(AbstractTask, TimeIsUp) {
    Task task;
    EXPECT_TRUE(task.timeIsUP());  // never started: 0 ms elapsed, time-out 0
    task.setTimeout(3600 * 1000);
    EXPECT_EQ(task.timeout(), 3600u * 1000u);
    EXPECT_FALSE(task.timeIsUP());
    task.stopwatch().start();
    EXPECT_FALSE(task.timeIsUP());
    task.setTimeout(0);
    EXPECT_TRUE(task.timeIsUP());
    EXPECT_EQ(task.elapsedTime(), 0u);  // not stopped
}

TEST(AbstractTask, WaitsOnTheResult) {
    Task task;
    EXPECT_FALSE(task.wait_for_microseconds(10));  // nothing attached

    std::promise<void> promise;
    task.setResult(promise.get_future().share());
    EXPECT_FALSE(task.wait_for_milliseconds(1));
    std::thread worker([&] { promise.set_value(); });
    EXPECT_TRUE(task.wait_for_milliseconds(60000));
    worker.join();

    // A deferred result never becomes ready by waiting.
    Task deferred;
    deferred.setResult(std::async(std::launch::deferred, [] {}).share());
    EXPECT_FALSE(deferred.wait_for_milliseconds(1));
}

TEST(AbstractTask, ProgressRunsInTheGuiThread) {
    Task task;
    std::vector<std::uint32_t> values;
    QStringList texts;
    std::atomic<bool> allInGui{true};
    QThread* gui = QCoreApplication::instance()->thread();
    task.listenerProgress += [&](std::uint32_t v) {
        if (QThread::currentThread() != gui) allInGui = false;
        values.push_back(v);
    };
    task.listenerProgressString += [&](const QString& t) {
        if (QThread::currentThread() != gui) allInGui = false;
        texts.append(t);
    };

    // In the GUI thread the call is direct.
    task.fireProgress(1);
    EXPECT_EQ(values, std::vector<std::uint32_t>({1}));

    std::thread worker([&] {
        task.fireProgress(50);
        task.fireProgressString(QStringLiteral("half"));
    });
    worker.join();
    EXPECT_EQ(values.size(), 1u);  // waits for the event loop
    ASSERT_TRUE(vektest::processUntil([&] { return texts.size() == 1; }));
    EXPECT_EQ(values, std::vector<std::uint32_t>({1, 50}));
    EXPECT_EQ(texts, QStringList({"half"}));
    EXPECT_TRUE(allInGui.load());

    // A disabled list is not called.
    task.listenerProgress.enable(false);
    task.fireProgress(2);
    EXPECT_EQ(values.size(), 2u);
}

TEST(AbstractTask, ProgressPostedToATaskGoneBeforeTheEventLoop) {
    // The sanitizer build reports a use after free if the late call touches the task.
    std::atomic<int> calls{0};
    auto task = std::make_unique<Task>();
    task->listenerProgress += [&](std::uint32_t) { ++calls; };
    task->listenerProgressString += [&](const QString&) { ++calls; };
    std::thread worker([&] {
        task->fireProgress(7);
        task->fireProgressString(QStringLiteral("late"));
    });
    worker.join();
    task.reset();
    drainPostedEvents();
    EXPECT_EQ(calls.load(), 0);
}
