// Time statistics: slots, handles, the collector's limit, clearing, sorting and the report.
#include "TableRows.h"
#include "LoggedTest.h"
#include "CaptureAppender.h"
#include "ChildProcess.h"

#include "vek/FormatHelpers.h"
#include "vek/LogLevel.h"
#include "vek/Platform.h"
#include "vek/VekTime.h"
#include "vek/XThreadPool.h"
#include "vek/XTimeStats.h"
#include "vek/inline/Logger_inline.h"

#include <gtest/gtest.h>

#include <thread>

using vek::XTimeSlot;
using vek::XTimeSlot_Impl;
using vek::XTimeStats;
using SLOT = vek::XTimeSlot_Impl::SLOT;
using SORT = vek::XTimeStats::SORT;

// Tests that check log lines.
class TimeStatsLogged : public vektest::LoggedTest {};

namespace {

// Splitting at comma plus space keeps a decimal comma together: "25,000 %" stays one field. A
// message that itself holds ", " would shift the fields after it, so the tests use messages
// without one.
QStringList parts(const QString& line) { return line.split(QStringLiteral(", ")); }

}  // namespace

TEST(TimeStats, NumbersThreadsAndTheLimit) {
    vektest::CaptureLogger log;  // records the main thread
    ASSERT_TRUE(log.ok());
    XTimeStats stats(2);
    XTimeSlot a = stats.startSlot(QStringLiteral("a"));
    XTimeSlot b;
    // The join before the next start fixes the order of creation: a is 0, b is 1, and c meets the
    // limit of two. It also makes reading b from the main thread free of a race.
    std::thread other([&] { b = stats.startSlot(QStringLiteral("b")); });
    other.join();
    XTimeSlot c = stats.startSlot(QStringLiteral("c"));  // over the limit

    EXPECT_EQ(a->getNumber(), 0u);
    EXPECT_EQ(a->getThreadID(), 0);  // the main thread
    EXPECT_EQ(b->getNumber(), 1u);
    EXPECT_NE(b->getThreadID(), 0);
    // A refused start still returns a usable handle. It leads to a stand-by record, so callers
    // need no check, and the collector's count stays at 2.
    EXPECT_EQ(c->messageBegin(), QLatin1String("DUMMY-LOOP"));
    EXPECT_EQ(stats.toString(), QLatin1String("2 timeSlots"));
    EXPECT_TRUE(parts(a->toString(0))[1] == QLatin1String("000000"));
    EXPECT_EQ(parts(b->toString(0))[1], vek::formatFillZero(6, b->getThreadID()));

    XTimeSlot d = stats.startSlot(QStringLiteral("d"));  // refused again
    // Flushed first so that both refusals, c and d, have reached the captured log before the lines
    // are counted.
    log.flush();
    EXPECT_EQ(
        log->count(QStringLiteral("XTimeStats::createSlotImpl - maximum Slots size_range is:2")),
        2);

    // Clearing also restarts the numbering, so e gets number 0 although a and b are still held as
    // handles.
    stats.clear();
    EXPECT_FALSE(stats.hasTimeSlots());
    XTimeSlot e = stats.startSlot(QStringLiteral("e"));
    EXPECT_EQ(e->getNumber(), 0u);
    EXPECT_EQ(stats.toString(), QLatin1String("1 timeSlots"));

    stats.setMaxSlots(3);
    // The handle returned here is a temporary that goes at the end of the statement. That ends the
    // slot but leaves its record in the collector, which is why the slots still count towards the
    // limit.
    for (const char* m : {"f", "g", "h"}) stats.startSlot(QLatin1String(m));
    EXPECT_EQ(stats.toString(), QLatin1String("3 timeSlots"));
    log.flush();
    EXPECT_TRUE(log->contains(QStringLiteral("XTimeStats::clear, maxCountSlots:2")));
    EXPECT_TRUE(log->contains(QStringLiteral("XTimeStats::setMaxSlots, maxSlots:3")));
}

TEST(TimeStats, CollectionSwitchedOffGivesTheStandByRecord) {
    // The flag is static and shared with the other tests, so it must be set back to true below.
    // The checks in between are EXPECTs, which don't leave the test early and skip that step.
    XTimeStats::atomicFlagEnabled = false;
    XTimeSlot s = XTimeStats::start_slot(QStringLiteral("x"));
    EXPECT_TRUE(s.isReadyToUse());
    EXPECT_EQ(s->messageBegin(), QLatin1String("DUMMY-LOOP"));
    // Holds if the shared collector was empty when the test began; the stand-by record is not
    // counted as a slot.
    EXPECT_FALSE(XTimeStats::getInstance()->hasTimeSlots());
    XTimeStats::atomicFlagEnabled = true;
    XTimeSlot t = XTimeStats::start_slot(QStringLiteral("y"));
    EXPECT_EQ(t->messageBegin(), QLatin1String("y"));
    EXPECT_TRUE(XTimeStats::getInstance()->hasTimeSlots());
}

TEST_F(TimeStatsLogged, EndingSlots) {
    XTimeStats stats;
    XTimeSlot_Impl* record = nullptr;
    {
        XTimeSlot s = stats.startSlot(QStringLiteral("scoped"));
        // The raw pointer outlives the handles because the record's storage belongs to stats. It
        // allows a look at the slot after the scope has closed.
        record = s.operator->();
        EXPECT_TRUE(record->isStartedButNotStopped());
        XTimeSlot copy(s);  // copies share the slot; the first to go stops it
    }
    EXPECT_TRUE(record->isValid());
    // Both calls come too late and just log. The single "already stopped!" line below is from this
    // stop; the second handle to go in the scope above found the slot ended and stayed quiet.
    record->stop();
    record->start();
    log.flush();
    EXPECT_EQ(log->count(QStringLiteral("XTimeSlot_Impl::stop, already stopped!")), 1);
    EXPECT_EQ(
        log->count(QStringLiteral("XTimeSlot_Impl::start_global, already started!, msg 'scoped'")),
        1);

    XTimeSlot s = stats.startSlot(QStringLiteral("running"));
    // Setting the end message also stops a running slot, hence the valid record right after it.
    // The kind setter returns the record, which allows the chaining.
    s->setType_READ().setMessageEnd(QStringLiteral("done"));
    EXPECT_TRUE(s->isValid());
    const std::uint64_t stop = s->getStopwatch().getTimeStop();
    // The pause makes a second stop visible: if the next call took the time again, the stop time
    // would differ from the saved one.
    vek::xSleep(2);
    s->setMessageEnd(QStringLiteral("again"));  // only the message changes
    EXPECT_EQ(s->getStopwatch().getTimeStop(), stop);
    EXPECT_EQ(s->messageEnd(), QLatin1String("again"));
    EXPECT_EQ(s->getSlotType(), SLOT::READ);
    log.flush();
    // Still 1 from the first half of the test: changing the message of an ended slot gives no
    // warning.
    EXPECT_EQ(log->count(QStringLiteral("XTimeSlot_Impl::stop, already stopped!")), 1);
}

TEST(TimeStats, ChainTakesMessageAndKindOver) {
    XTimeSlot first = XTimeStats::start_slot(QStringLiteral("b1"));
    first->setType_PARSE();
    first->setMessageEnd(QStringLiteral("e1"));
    // A running slot without an end message.
    XTimeSlot second = XTimeStats::start_slot(QStringLiteral("b2"));
    second->setType_WRITE();

    // An empty message asks the chain to take the text from the previous slot: its end message if
    // there is one, here "e1", otherwise its begin message, as with "b2" below. The kind is
    // carried over in both cases.
    XTimeSlot fromEnd = XTimeStats::chain_slot(first, QString());
    EXPECT_EQ(fromEnd->messageBegin(), QLatin1String("e1"));
    EXPECT_EQ(fromEnd->getSlotType(), SLOT::PARSE);
    EXPECT_TRUE(fromEnd->isStartedButNotStopped());

    XTimeSlot fromBegin = XTimeStats::chain_slot(second, QString());
    EXPECT_EQ(fromBegin->messageBegin(), QLatin1String("b2"));
    EXPECT_EQ(fromBegin->getSlotType(), SLOT::WRITE);
    EXPECT_TRUE(second->isValid());  // the previous slot is stopped

    // A message passed in wins over the previous slot's texts, and the previous slot is stopped
    // just the same.
    XTimeSlot given = XTimeStats::chain_slot(fromBegin, QStringLiteral("m"));
    EXPECT_EQ(given->messageBegin(), QLatin1String("m"));
    EXPECT_TRUE(fromBegin->isValid());
}

TEST(TimeStats, SortedCopiesAndSums) {
    XTimeStats stats;
    XTimeSlot shortSlot = stats.startSlot(QStringLiteral("short"));
    XTimeSlot longSlot = stats.startSlot(QStringLiteral("long"));
    XTimeSlot running = stats.startSlot(QStringLiteral("running"));
    shortSlot->setType_GUI();
    longSlot->setType_CALC();
    running->setType_SLEEP();
    // The two pauses set the order of the deltas: short lasts about 2 ms and long about 22 ms, as
    // both started together. The third slot is never stopped and so has delta 0.
    vek::xSleep(2);
    shortSlot->stop();
    vek::xSleep(20);
    longSlot->stop();

    // The second argument is the direction: false sorts downwards, true upwards.
    const auto byDelta = stats.getSortedSlotsCopy(SORT::DELTA_TIME, false);
    ASSERT_EQ(byDelta.size(), 3u);
    EXPECT_EQ(byDelta[0].messageBegin(), QLatin1String("long"));
    EXPECT_EQ(byDelta[1].messageBegin(), QLatin1String("short"));
    EXPECT_EQ(byDelta[2].messageBegin(), QLatin1String("running"));  // delta 0 comes last
    EXPECT_EQ(byDelta[2].delta(), 0u);
    EXPECT_GT(byDelta[0].delta(), byDelta[1].delta());

    // Kinds sort by their numeric value, not by name: CALC is 3, GUI 7 and SLEEP 10.
    const auto byType = stats.getSortedSlotsCopy(SORT::TYPE_SLOT, true);
    EXPECT_EQ(byType[0].getSlotType(), SLOT::CALC);
    EXPECT_EQ(byType[1].getSlotType(), SLOT::GUI);
    EXPECT_EQ(byType[2].getSlotType(), SLOT::SLEEP);
    const auto byNumberDown = stats.getSortedSlotsCopy(SORT::NUMBER, false);
    EXPECT_EQ(byNumberDown[0].getNumber(), 2u);
    // A key outside the known ones leaves the order alone, so even with a downward sort slot 0
    // comes first.
    const auto unknownKey = stats.getSortedSlotsCopy(SORT::SORT_TYPE(7), false);
    EXPECT_EQ(unknownKey[0].getNumber(), 0u);  // creation order

    // The running slot adds 0. With deltas of 2000 and 22000 the sum would be 24000.
    const std::uint64_t sum = XTimeStats::getSumOfDeltas(byDelta);
    EXPECT_EQ(sum, shortSlot->delta() + longSlot->delta());
    std::uint64_t reported = 0;
    // The first argument is an output: it receives the sum of the deltas, and the percentages in
    // the lines are taken against that same sum.
    const std::vector<QString> lines = stats.getSortedStringArray(reported, SORT::NUMBER);
    EXPECT_EQ(reported, sum);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], shortSlot->toString(sum));
    EXPECT_TRUE(lines[0].endsWith(QLatin1String("short, ~")));
}

TEST(TimeStats, ReportLines) {
    XTimeStats stats;
    XTimeSlot running = stats.startSlot(QStringLiteral("begin"));
    const QStringList r = parts(running->toString(0));
    // A running slot has seven fields, as it has no percentage yet. Once stopped it has eight, and
    // the end message moves from index 6 to 7.
    ASSERT_EQ(r.size(), 7);
    EXPECT_EQ(r[0], QLatin1String("000"));
    EXPECT_EQ(r[2], QLatin1String("STANDARD"));
    EXPECT_EQ(r[3], vek::VekTime(running->getStopwatch().getTimeStart()).getTimeString(0x170));
    EXPECT_EQ(r[4], QStringLiteral("RUNNING") + QString(22, QLatin1Char(' ')));
    EXPECT_EQ(r[5], QLatin1String("begin"));
    EXPECT_EQ(r[6], QLatin1String("~"));

    running->setMessageEnd(QStringLiteral("end"));
    const QStringList v = parts(running->toString(0));
    ASSERT_EQ(v.size(), 8);
    EXPECT_EQ(v[4], "delta:" + vek::formatMicrosecond_as_Sec(running->delta()) + " sec");
    EXPECT_EQ(v[5], QLatin1String("??,000 %"));  // no sum
    EXPECT_EQ(parts(running->toString(running->delta()))[5], QLatin1String("100,000 %"));
    // The argument is the total that counts as 100 percent: a delta of 300 against 1200 gives
    // 25,000 %. A total of 0 gives question marks instead of a division.
    EXPECT_EQ(parts(running->toString(running->delta() * 4))[5], QLatin1String("25,000 %"));
    EXPECT_EQ(v[7], QLatin1String("end"));

    const XTimeSlot_Impl never;
    const QStringList n = parts(never.toString(0));
    // A record that was never started has six fields: one wide text stands in place of start time
    // and duration, and "*" and "~" mark the empty begin and end messages.
    EXPECT_EQ(n, (QStringList{"000", "000000", "STANDARD",
                              QStringLiteral("SLOT-NOT-VALID") + QString(32, QLatin1Char(' ')), "*",
                              "~"}));
}

TEST(TimeStats, KindAndSortTexts) {
    const struct {
        unsigned int value;
        const char* plain;
        const char* padded;
    } cases[] = {
        {0, "STANDARD", "STANDARD"}, {1, "READ", "____READ"},
        {2, "WRITE", "___WRITE"},    {3, "CALC", "____CALC"},
        {4, "CREATE", "__CREATE"},   {5, "PARSE", "___PARSE"},
        {6, "CONVERT", "_CONVERT"},  {7, "GUI", "_____GUI"},
        {8, "OPENGL", "__OPENGL"},   {9, "TESTING", "_TESTING"},
        {10, "SLEEP", "___SLEEP"},   {11, "SLOT:11 ?", "UNKNOWN-SLOT:11"},
    };
    // The padded form fills up with underscores on the left to eight characters, so READ gets
    // four. Value 11 lies one past the last kind and gives a text with the number in both forms.
    for (const auto& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        EXPECT_EQ(XTimeSlot_Impl::slot_type_to_string(c.value), QLatin1String(c.plain));
        EXPECT_EQ(XTimeSlot_Impl::slotTypeToString(c.value), QLatin1String(c.padded));
    }
    // The fifth entry is for index 4, one past the last sort key.
    const char* sorts[] = {"NUMBER", "THREAD", "DELTA_TIME", "TYPE_SLOT", "SORT-UNKNOWN:4"};
    for (unsigned int i = 0; i < 5; ++i)
        EXPECT_EQ(XTimeStats::sortTypeToString(i), QLatin1String(sorts[i]));

    // Every setter sets its own kind.
    XTimeSlot_Impl r;
    // STANDARD comes last on purpose of the check: a new record already has that kind, so a setter
    // without effect would pass if it came first.
    EXPECT_EQ(r.setType_CONVERT().getSlotType(), SLOT::CONVERT);
    EXPECT_EQ(r.setType_OPENGL().getSlotType(), SLOT::OPENGL);
    EXPECT_EQ(r.setType_CREATE().getSlotType(), SLOT::CREATE);
    EXPECT_EQ(r.setType_TESTING().getSlotType(), SLOT::TESTING);
    EXPECT_EQ(r.setType_STANDARD().getSlotType(), SLOT::STANDARD);
}

TEST(TimeStats, HandlesHeldAcrossClearAreInert) {
    XTimeStats stats(4);
    XTimeSlot_Impl* firstRecord = nullptr;
    {
        XTimeSlot old = stats.startSlot(QStringLiteral("before clear"));
        XTimeSlot oldSecond = stats.startSlot(QStringLiteral("second before clear"));
        firstRecord = old.operator->();
        // Clearing keeps the storage but cuts off the handles given out before. The raw pointer
        // therefore stays usable, while old and oldSecond no longer reach their records.
        stats.clear();
        EXPECT_FALSE(old.isReadyToUse());
        XTimeSlot fresh = stats.startSlot(QStringLiteral("after clear"));
        EXPECT_EQ(fresh.operator->(), firstRecord);  // the same storage, renewed in place
        EXPECT_EQ(fresh->getNumber(), 0u);
        // The stale handle reaches the stand-by record, not the renewed one.
        EXPECT_NE(old.operator->(), firstRecord);
        // Had this reached the renewed record, it would have set its end message and stopped it;
        // the next two lines check for both.
        old->setMessageEnd(QStringLiteral("stale"));
        EXPECT_EQ(fresh->messageEnd(), QString());
        EXPECT_TRUE(fresh->isStartedButNotStopped());

        // Changing the limit invalidates handles as clearing does, and the next slot again takes
        // the first record.
        stats.setMaxSlots(2);
        EXPECT_FALSE(fresh.isReadyToUse());
        XTimeSlot newest = stats.startSlot(QStringLiteral("after limit"));
        EXPECT_EQ(newest.operator->(), firstRecord);
        // old, oldSecond and fresh go here: none may stop the running record.
        fresh = XTimeSlot();
        // The stale handle was dropped by the assignment while newest runs, so a stop through it
        // would show here.
        EXPECT_TRUE(newest->isStartedButNotStopped());
        XTimeSlot keep(newest);
        (void)keep;
    }
    // newest and keep went at the end of the scope: the record is stopped now.
    EXPECT_TRUE(firstRecord->isValid());
    EXPECT_EQ(firstRecord->messageBegin(), QLatin1String("after limit"));
}

TEST_F(TimeStatsLogged, ShowWritesTheReport) {
    XTimeStats stats;
    XTimeSlot a = stats.startSlot(QStringLiteral("alpha"));
    a->setMessageEnd(QStringLiteral("omega"));
    stats.show(2, SORT::THREAD);
    log.flush();
    const QList<vektest::CapturedLine> lines = log->lines();
    int head = -1;
    // There is no break, so the last matching header is taken. The ASSERTs after the loop guard
    // the indexing of the header and the two lines below it.
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].text == QLatin1String("XTimeSlots:1, sorted by THREAD")) head = i;
    ASSERT_GE(head, 0);
    ASSERT_LT(head + 2, lines.size());
    EXPECT_EQ(lines[head].space, 2u);
    EXPECT_EQ(lines[head].level, vek::LOG_DEBUG);
    // With a single slot its own delta is the total, so the line is expected at 100 percent.
    // Entries are indented four deeper than the header: 6 for the 2 passed to show.
    EXPECT_EQ(lines[head + 1].text, a->toString(a->delta()));
    EXPECT_EQ(lines[head + 1].space, 6u);
    EXPECT_EQ(lines[head + 2].text,
              "XTimeSlots, deltas total:" + vek::formatMicrosecond_as_Sec(a->delta()));
}

TEST(TimeStats, SlotsFromManyThreads) {
    // The limit lies above the 4 x 100 slots started, so none is refused and the count below is
    // exact.
    XTimeStats stats(1000);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&stats] {
            for (int i = 0; i < 100; ++i) {
                // The handle goes at the end of each pass and stops its slot, which is why all
                // records are valid after the joins.
                XTimeSlot s = stats.startSlot(QStringLiteral("work"));
                s->setType_CALC();
            }
        });
    for (std::thread& t : threads) t.join();
    const auto all = stats.getSortedSlotsCopy(SORT::NUMBER, true);
    ASSERT_EQ(all.size(), 400u);
    for (unsigned int i = 0; i < all.size(); ++i) {
        // In ascending order, number i at index i proves that the numbers 0 to 399 were given out
        // without a gap or a duplicate, though four threads asked at once.
        EXPECT_EQ(all[i].getNumber(), i);
        EXPECT_TRUE(all[i].isValid());
    }
}

// Runs in a child process because using an empty handle ends the process. The argument "chain"
// picks the chaining call; without it the arrow operator is tried. Exit code 0 would mean that
// neither check fired.
VEK_TEST_CHILD(timeStatsEmptyHandle) {
    XTimeSlot empty;
    if (argc > 1 && QByteArray(argv[1]) == "chain")
        XTimeStats::chain_slot(empty, QStringLiteral("x"));
    empty->stop();
    return 0;
}

TEST(TimeStats, EmptyHandleIsABrokenInvariant) {
    const vektest::ChildResult arrow = vektest::runChild("timeStatsEmptyHandle");
    EXPECT_EQ(arrow.exitCode, 1);
    EXPECT_TRUE(arrow.all().contains(QLatin1String("slot == NULL"))) << arrow.all().toStdString();
}

TEST(TimeStats, ChainFromAnEmptyHandleIsABrokenInvariant) {
    const vektest::ChildResult chain = vektest::runChild("timeStatsEmptyHandle", {"chain"});
    EXPECT_EQ(chain.exitCode, 1);
    EXPECT_TRUE(chain.all().contains(QLatin1String("slot == NULL"))) << chain.all().toStdString();
}

TEST_F(TimeStatsLogged, DemonstrationOnAPoolThread) {
    vek::someStupidThreadTest();
    // The demonstration runs on the global pool, so its records are complete only after this wait.
    ASSERT_TRUE(vek::XThreadPool::wait_for_all(30000));
    const auto records = XTimeStats::getInstance()->getSortedSlotsCopy(SORT::NUMBER, true);
    // The exact count needs a shared collector that held no slots before the demonstration.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].messageBegin(), QLatin1String("READ DB test"));
    EXPECT_EQ(records[0].messageEnd(), QLatin1String("finish of all stupid tests"));
    for (const XTimeSlot_Impl& s : records) {
        EXPECT_EQ(s.getSlotType(), SLOT::TESTING);
        EXPECT_TRUE(s.isValid());
        EXPECT_NE(s.getThreadID(), 0);  // a pool thread
    }
    log.flush();
    EXPECT_EQ(log->count(QStringLiteral("XTimeSlot_Impl::stop, already stopped!")), 1);
    EXPECT_TRUE(log->contains(QStringLiteral("~someStupidThreadTest")));
}
