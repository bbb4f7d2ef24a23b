// The calendar scheduler and the timers.
#include "EventLoop.h"
#include "CaptureAppender.h"
#include "vek/VekTime.h"
#include "vek/XCalendarUTC.h"
#include "vek/XScheduler.h"
#include "vek/XTimer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMutex>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The period is kept as a plain int, so it compares directly with the numbers the tests expect.
struct Call {
    int period;
    int second;
    int minute;
};

// Records each call with the calendar it was given.
class RecordingAction : public vek::XSchedulerAction {
public:
    // The scheduler calls this while the test polls calls(), so both take the mutex. The fields
    // are copied out of the calendar and no reference to it is kept.
    void schedule(vek::SCHEDULE period, const vek::XCalendarUTC& now) override {
        QMutexLocker lock(&_mutex);
        _calls.append(Call{int(period), now.sec(), now.minute()});
    }
    // Returns a copy taken under the lock, so a caller can index it while further calls are being
    // recorded.
    QList<Call> calls() const {
        QMutexLocker lock(&_mutex);
        return _calls;
    }

private:
    mutable QMutex _mutex;
    QList<Call> _calls;
};

}  // namespace

TEST(Scheduler, PeriodNamesCaseMatters) {
    vektest::CaptureLogger logger;
    ASSERT_TRUE(logger.ok());
    // Period 0 is the answer for a name that is not known; matching is exact, so "Day" and "days"
    // both fail.
    const struct {
        const char* text;
        int period;
    } cases[] = {{"second", 6}, {"minute", 5}, {"hour", 4}, {"day", 3}, {"month", 2},
                 {"year", 1},   {"Day", 0},    {"", 0},     {"days", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(int(vek::XScheduler::fromString(QString::fromUtf8(c.text))), c.period) << c.text;

    // 'days' is the last row, so waiting for its message lets the lines of the earlier rows arrive
    // before they are counted.
    ASSERT_TRUE(logger->waitFor("don't know 'days'"));
    const QList<vektest::CapturedLine> lines = logger->lines();
    int unknown = 0;
    for (const vektest::CapturedLine& line : lines) {
        if (!line.text.startsWith("XScheduler::from_String_old")) continue;
        ++unknown;
        EXPECT_EQ(line.level, 0x20u) << line.text.toStdString();
    }
    // One line for each of the three rows that expect 0, the empty name included; a known name
    // that logged one would raise the count.
    EXPECT_EQ(unknown, 3);
    EXPECT_TRUE(logger->contains("XScheduler::from_String_old, don't know 'Day'"));
}

TEST(Scheduler, SecondPeriodCallsOnlyAfterAChangeOfSecond) {
    // Declared before the scheduler and so destroyed after it: if an ASSERT leaves the test early,
    // the action outlives the running scheduler.
    RecordingAction action;
    vek::XCalendarUTC before;
    // Read before start(). Should the second turn from 10 to 11 in between, the first call comes
    // at 12 and still differs from this reading.
    before.fromNow();
    vek::XScheduler scheduler;
    EXPECT_EQ(int(scheduler.schedule), 6);
    scheduler.setSchedAction(&action);
    scheduler.start();
    // Two calls are the least that give the loop below a pair to compare; the ASSERT also guards
    // calls[0].
    ASSERT_TRUE(vektest::waitUntil([&] { return action.calls().size() >= 2; }));
    scheduler.stopJoin();
    EXPECT_TRUE(scheduler.isFinished());

    const QList<Call> calls = action.calls();
    // Never at the start: the first call comes with a second other than the starting one.
    EXPECT_FALSE(calls[0].second == before.sec() && calls[0].minute == before.minute());
    for (int i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].period, 6);
        if (i > 0) {
            // Second and minute are compared together: 7:12 followed by 8:12 passes, 7:12 twice
            // fails.
            EXPECT_FALSE(calls[i].second == calls[i - 1].second &&
                         calls[i].minute == calls[i - 1].minute)
                << "two calls within one second";
        }
    }
}

TEST(Scheduler, WithoutActionLogsEachChangeAndStopEndsTheLoop) {
    vektest::CaptureLogger logger;
    ASSERT_TRUE(logger.ok());
    vek::XScheduler scheduler;
    scheduler.start();
    ASSERT_TRUE(logger->waitFor("XScheduler::run, schedAction == nullptr"));
    // stop() comes without join() first, so the end of run() in the log shows that the request
    // alone ends the loop.
    scheduler.stop();
    ASSERT_TRUE(logger->waitFor("XScheduler::~run"));
    scheduler.join();
    EXPECT_TRUE(scheduler.isJoined());

    const QStringList texts = logger->texts().filter("XScheduler::");
    EXPECT_EQ(texts.first(), "XScheduler::run");
    EXPECT_EQ(texts.last(), "XScheduler::~run");
}

TEST(Scheduler, PeriodZeroNeverFires) {
    vektest::CaptureLogger logger;
    ASSERT_TRUE(logger.ok());
    RecordingAction action;
    vek::XScheduler scheduler;
    // Zero is also what fromString() returns for an unknown name.
    scheduler.schedule = vek::SCHEDULE(0);
    scheduler.setSchedAction(&action);
    scheduler.start();
    // Six checks of 200 ms span a change of second.
    ASSERT_TRUE(vektest::waitUntil([&] { return logger->count("wrong place here,2 !") >= 6; }));
    scheduler.stopJoin();
    EXPECT_TRUE(action.calls().isEmpty());
    // The repeated message has ",2" before its "!", so its six or more lines do not match this
    // text.
    EXPECT_EQ(logger->count("XScheduler::run - wrong place here !"), 1);
}

TEST(Scheduler, RunningSchedulerDestroyedIsStoppedAndJoined) {
    vektest::CaptureLogger logger;
    ASSERT_TRUE(logger.ok());
    RecordingAction action;
    auto* scheduler = new vek::XScheduler;
    scheduler->setSchedAction(&action);
    scheduler->start();
    // Without this wait the delete could come before run() has begun, and the test would not cover
    // a running loop.
    ASSERT_TRUE(logger->waitFor("XScheduler::run"));
    delete scheduler;
    EXPECT_TRUE(logger->waitFor("XScheduler::~run"));
}

TEST(Timer, DisabledListCallsNothing) {
    vek::XTimer timer;
    int calls = 0;
    int ticks = 0;
    timer.listenerTimeout += [&] { ++calls; };
    // Connected past the listener list, this counter shows that the timer keeps ticking while the
    // list is disabled.
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.listenerTimeout.enable(false);
    timer.setInterval(1);
    timer.start();
    ASSERT_TRUE(vektest::processUntil([&] { return ticks >= 3; }));
    EXPECT_EQ(calls, 0);

    timer.listenerTimeout.enable(true);
    // No events are processed between enabling and this reading, so calls and ticks count from the
    // same point: from 3 to 6 ticks makes 3 calls.
    const int from = ticks;
    ASSERT_TRUE(vektest::processUntil([&] { return ticks >= from + 3; }));
    EXPECT_EQ(calls, ticks - from);
    timer.stop();
}

TEST(Timer, OneTimeShotFiresOnceWhenStarted) {
    vektest::CaptureLogger logger;
    ASSERT_TRUE(logger.ok());
    int fired = 0;
    {
        vek::XTimerOneTimeShot shot(1, [&] { ++fired; });
        EXPECT_FALSE(shot.timer().isActive());
        EXPECT_TRUE(shot.timer().isSingleShot());
        EXPECT_EQ(shot.timer().interval(), 1);

        // Not started: a tick of another timer passes without a call.
        int other = 0;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] { ++other; });
        // Two ticks of 5 ms far exceed the shot's interval of 1 ms, so a shot that had started by
        // itself would have fired by then.
        probe.start(5);
        ASSERT_TRUE(vektest::processUntil([&] { return other >= 2; }));
        EXPECT_EQ(fired, 0);

        shot.timer().start();
        ASSERT_TRUE(vektest::processUntil([&] { return fired == 1; }));
        const int from = other;
        // Three more probe ticks leave time for a second firing to show.
        ASSERT_TRUE(vektest::processUntil([&] { return other >= from + 3; }));
        EXPECT_EQ(fired, 1);
    }
    ASSERT_TRUE(logger->waitFor("XTimerOneTimeShot::~XTimerOneTimeShot()"));
    for (const vektest::CapturedLine& line : logger->lines())
        if (line.text.startsWith("XTimerOneTimeShot")) {
            EXPECT_EQ(line.level, 0x40u);
        }
}
