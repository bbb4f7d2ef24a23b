// The stopwatch and the breakable sleep with a step. No test asserts a duration: fields are
// compared with each other and with lower bounds.
#include "LoggedTest.h"
#include "CaptureAppender.h"

#include "vek/FormatHelpers.h"
#include "vek/LogLevel.h"
#include "vek/VekTime.h"
#include "vek/XAtomic.h"
#include "vek/XStopwatch.h"
#include "vek/inline/Logger_inline.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <thread>

// Tests that check log lines.
class StopwatchLogged : public vektest::LoggedTest {};

namespace {

// Lines of the capture whose text starts with "XStopwatch".
QStringList stopwatchLines(vektest::CaptureLogger& log) {
    // Capture order is kept, so a caller can compare the result with a whole expected sequence and
    // notice an extra, missing or misplaced line.
    QStringList out;
    for (const vektest::CapturedLine& line : log->lines())
        if (line.text.startsWith(QLatin1String("XStopwatch"))) out << line.text;
    return out;
}

// Waits until the clock has moved on, so that two readings differ.
void tick() { vek::xSleep(3); }

}  // namespace

// A watch that was never started answers 0 or the reset text to each query here. What differs is
// the logging: some queries warn and others stay silent, so the calls and the expected list must
// be kept in step.
TEST_F(StopwatchLogged, NewWatchReadsZeroAndWarnsWhereItShould) {
    vek::XStopwatch w;
    EXPECT_TRUE(w.isReset());
    EXPECT_FALSE(w.isStarted());
    EXPECT_FALSE(w.isStopped());
    EXPECT_EQ(w.toString(false), QLatin1String("XStopwatch-RESET"));
    EXPECT_EQ(w.toStringMicroseconds(false), QLatin1String("XStopwatch-RESET"));

    // In this order: the silent ones between warning ones, so that a stray warning shows up
    // in the sequence.
    EXPECT_EQ(w.elapsed_time_microSeconds(), 0u);
    // This getter warns on an unstopped watch, while its microsecond twin above does not. For the
    // totals it is the other way round: the microsecond total warns and the millisecond total is
    // silent.
    EXPECT_EQ(w.elapsed_time_milliSeconds(), 0u);
    EXPECT_EQ(w.elapsed_time_milliSeconds_total(), 0u);
    EXPECT_EQ(w.elapsed_time_microSeconds_total(), 0u);
    EXPECT_EQ(w.asStringDeltaSecond(), QLatin1String("0,000.000"));
    EXPECT_EQ(w.delta_now_microSeconds(), 0u);
    EXPECT_EQ(w.delta_now_milliSeconds(), 0u);
    // Stopping without a start only logs a warning. The watch stays in the reset state, so a later
    // start still begins a first lap.
    w.stop();
    EXPECT_TRUE(w.isReset());

    // The stop warning is the last line logged, so once it has arrived the earlier warnings can be
    // read from the capture too.
    ASSERT_TRUE(log->waitFor(QStringLiteral("XStopwatch::stop - not started before")));
    EXPECT_EQ(stopwatchLines(log),
              (QStringList{"XStopwatch::elapsed_time_milliSeconds - not stopped",
                           "XStopwatch::elapsed_time_microSeconds_total - not stopped",
                           "XStopwatch::delta_now_microSeconds - not started",
                           "XStopwatch::delta_now_milliSeconds - not started",
                           "XStopwatch::stop - not started before"}));
    for (const vektest::CapturedLine& line : log->lines())
        if (line.text.startsWith(QLatin1String("XStopwatch"))) {
            EXPECT_EQ(line.level, vek::LOG_WARN);
        }
}

// After the stop, start and stop times no longer move. The elapsed values and texts can therefore
// be compared exactly with one lap length, although the length itself differs from run to run.
TEST(Stopwatch, OneLapFieldsAgree) {
    vek::XStopwatch w;
    // Read before the start, so it is a lower bound for the start time whatever the clock shows.
    const std::uint64_t before = vek::getMicroseconds();
    w.start();
    EXPECT_TRUE(w.isStarted());
    EXPECT_FALSE(w.isStopped());
    EXPECT_TRUE(
        w.toString(false).startsWith(QLatin1String("XStopwatch-started, not stopped, delta now:")));
    EXPECT_TRUE(w.toString(false).endsWith(QLatin1String(" ms")));
    EXPECT_TRUE(w.toStringMicroseconds(true).startsWith(
        QLatin1String("XStopwatch-started, not stopped, delta now:")));
    EXPECT_EQ(w.elapsed_time_microSeconds(), 0u);  // not stopped yet
    vek::xSleep(20);
    EXPECT_GE(w.delta_now_microSeconds(), 20000u);
    // The bound is one below the 20 ms slept, so a millisecond lost to rounding does not fail the
    // test.
    EXPECT_GE(w.delta_now_milliSeconds(), 19u);
    w.stop();

    EXPECT_GE(w.getTimeStart(), before);
    // In the first lap the first start and the latest start are the same moment; they part only
    // when the watch is started again.
    EXPECT_EQ(w.getTimeFirst(), w.getTimeStart());
    EXPECT_GE(w.getTimeStop(), w.getTimeStart() + 20000);
    const std::uint64_t lap = w.getTimeStop() - w.getTimeStart();
    EXPECT_EQ(w.elapsed_time_microSeconds(), lap);
    // Milliseconds are whole and cut down, not rounded: a lap of 20,753 microseconds reads as 20.
    EXPECT_EQ(w.elapsed_time_milliSeconds(), lap / 1000);
    EXPECT_EQ(w.elapsed_time_microSeconds_total(), lap);
    EXPECT_EQ(w.elapsed_time_milliSeconds_total(), lap / 1000);
    EXPECT_EQ(w.asStringDeltaSecond(), vek::formatMicrosecond_as_Sec(lap));
    // With true the text holds the last lap only; with false the total follows it. After a single
    // lap both numbers are equal.
    EXPECT_EQ(w.toString(true), "delta:" + vek::format1000(qint64(lap / 1000)) + " ms");
    EXPECT_EQ(w.toString(false), "elapsed:" + vek::format1000(qint64(lap / 1000)) +
                                     " ms, total elapsed:" + vek::format1000(qint64(lap / 1000)) +
                                     " ms");
    EXPECT_EQ(w.toStringMicroseconds(true), "delta:" + vek::formatMicrosecond_as_Sec(lap) + " sec");
    EXPECT_EQ(w.toStringMicroseconds(false),
              "elapsed:" + vek::formatMicrosecond_as_Sec(lap) +
                  " sec, total elapsed:" + vek::formatMicrosecond_as_Sec(lap) + " sec");
}

// Start and stop times belong to the latest lap, while the first start and the total live on
// across laps. A restart must leave the total alone until the next stop adds to it.
TEST(Stopwatch, TwoLapsAddUpAndARestartReadsZeroUntilItsStop) {
    vek::XStopwatch w;
    w.start();
    tick();
    w.stop();
    // Saved now because the next start overwrites the start time; later checks compare the first
    // start with this value.
    const std::uint64_t first = w.getTimeStart();
    const std::uint64_t lap1 = w.elapsed_time_microSeconds();
    ASSERT_GT(lap1, 0u);
    // Without this pause the restart could read the same microsecond as the stop, and the strict
    // comparison below would fail.
    tick();

    w.start();
    EXPECT_GT(w.getTimeStart(), w.getTimeStop());  // the stop of lap 1 precedes the new start
    EXPECT_EQ(w.getTimeFirst(), first);
    // Between the restart and its stop: still "stopped", and every lap value is 0, not a
    // wrapped difference.
    EXPECT_TRUE(w.isStopped());
    EXPECT_EQ(w.elapsed_time_microSeconds(), 0u);
    EXPECT_EQ(w.elapsed_time_milliSeconds(), 0u);
    EXPECT_EQ(w.asStringDeltaSecond(), QLatin1String("0,000.000"));
    EXPECT_EQ(w.toString(true), QLatin1String("delta:0 ms"));
    EXPECT_EQ(w.toStringMicroseconds(true), QLatin1String("delta:0,000.000 sec"));
    // The total holds finished laps only, so the lap now running adds nothing to it yet.
    EXPECT_EQ(w.elapsed_time_microSeconds_total(), lap1);

    tick();
    w.stop();
    const std::uint64_t lap2 = w.elapsed_time_microSeconds();
    ASSERT_GT(lap2, 0u);
    EXPECT_EQ(w.getTimeFirst(), first);
    EXPECT_GT(w.getTimeStart(), first);
    EXPECT_EQ(w.elapsed_time_microSeconds_total(), lap1 + lap2);
    // The sum is divided, not each lap by itself. Laps of 3,600 and 3,700 microseconds total 7 ms,
    // where adding the cut values 3 and 3 would give 6.
    EXPECT_EQ(w.elapsed_time_milliSeconds_total(), (lap1 + lap2) / 1000);

    // A second stop adds the lap again, measured to the later stop.
    tick();
    // The start time does not move, so the new lap value spans both waits. With a first lap of
    // 3,100, a second of 3,000 and a later stop at 6,200 microseconds, the total becomes 12,300.
    w.stop();
    const std::uint64_t lap2Again = w.elapsed_time_microSeconds();
    EXPECT_GT(lap2Again, lap2);
    EXPECT_EQ(w.elapsed_time_microSeconds_total(), lap1 + lap2 + lap2Again);
}

TEST(Stopwatch, ResetAndCopies) {
    vek::XStopwatch w;
    w.start();
    tick();
    w.stop();
    // Copy construction and assignment are separate operations, so both are exercised and then
    // checked by the same loop, the total included.
    const vek::XStopwatch copy(w);
    vek::XStopwatch assigned;
    assigned = w;
    for (const vek::XStopwatch* c :
         std::initializer_list<const vek::XStopwatch*>{&copy, &assigned}) {
        EXPECT_EQ(c->getTimeFirst(), w.getTimeFirst());
        EXPECT_EQ(c->getTimeStart(), w.getTimeStart());
        EXPECT_EQ(c->getTimeStop(), w.getTimeStop());
        EXPECT_EQ(c->elapsed_time_microSeconds_total(), w.elapsed_time_microSeconds_total());
    }

    // Kept aside because the reset discards it and the check after the new start needs it.
    const std::uint64_t oldFirst = w.getTimeFirst();
    w.reset();
    EXPECT_TRUE(w.isReset());
    EXPECT_EQ(w.toString(false), QLatin1String("XStopwatch-RESET"));
    EXPECT_FALSE(copy.isReset());  // copies are independent
    // Makes sure the new first start is strictly later than the old one, even on a coarse clock.
    tick();
    w.start();
    // After a reset the next start counts as a first start again, unlike a plain restart, which
    // keeps the old first time.
    EXPECT_GT(w.getTimeFirst(), oldFirst);
    EXPECT_EQ(w.getTimeFirst(), w.getTimeStart());
}

TEST_F(StopwatchLogged, ShowLogsTheTextsAtDebug) {
    vek::XStopwatch w;
    w.show(4);
    w.showMicroseconds(6, true);
    // An end marker: when it has arrived, the two lines logged before it are in the capture as
    // well.
    vek::logInfoF("end of show");
    ASSERT_TRUE(log->waitFor(QStringLiteral("end of show")));
    QList<unsigned> spaces;
    for (const vektest::CapturedLine& line : log->lines()) {
        // Only exact matches are kept, which drops the marker and unrelated lines. A reset watch
        // gives the same text in both units, so one comparison covers both calls.
        if (line.text != QLatin1String("XStopwatch-RESET")) continue;
        EXPECT_EQ(line.level, vek::LOG_DEBUG);
        spaces << line.space;
    }
    // The number handed to each show call arrives as the line's indentation, in call order.
    EXPECT_EQ(spaces, (QList<unsigned>{4u, 6u}));
}

TEST(SleepBreakable, EndsWhenAnotherThreadRaisesTheFlag) {
    vek::XAtomic<bool> flag(false);
    std::thread raiser([&flag] {
        // The delay gives the main thread time to enter its sleep, so the flag normally goes up in
        // the middle of it rather than before.
        vek::xSleep(100);
        flag = true;
    });
    // An hour without the flag: a sleep that misses it fails by the test's time limit.
    vek::xSleep_breakable(std::uint64_t(3600000), std::uint64_t(50), flag);
    // The thread holds a reference to the local flag, so it must end before the flag goes out of
    // scope. Destroying a joinable std::thread would also terminate the program.
    raiser.join();
    EXPECT_TRUE(flag.get());
}

TEST(SleepBreakable, RaisedFlagReturnsAtOnceAndTimeEnds) {
    const vek::XAtomic<bool> raised(true);
    vek::xSleep_breakable(std::uint64_t(3600000), std::uint64_t(50), raised);
    vek::xSleep_breakable(std::uint64_t(3600000), std::uint64_t(0), raised);  // step 0 too

    const vek::XAtomic<bool> lowered(false);
    const std::uint64_t before = vek::getMilliseconds();
    // The time is no multiple of the step: eight steps of 7 ms make 56, so the remaining 4 ms must
    // be slept as well to reach the bound of 60.
    vek::xSleep_breakable(std::uint64_t(60), std::uint64_t(7), lowered);
    EXPECT_GE(vek::getMilliseconds() - before, 60u);  // a lower bound, the full time
    // With no time to sleep the call must return although the flag is never raised.
    vek::xSleep_breakable(std::uint64_t(0), std::uint64_t(50), lowered);
}
