/*
 * Exercises a listener list whose callbacks may change it while it fires, an atomic flag word that
 * reports its changes through such lists, and the hand-over of work to the GUI thread. A change to
 * the word can reach change listeners in the changing thread, GUI listeners in the GUI thread and
 * one info callback; which of them run depends on the operation and on the word's emit switch.
 * Work posted by a worker runs only when the test pumps the event loop, so these tests join the
 * worker first and then wait with processUntil. They rely on running in the GUI thread with a
 * QCoreApplication in place.
 */
#include "EventLoop.h"
#include "vek/AtomicBits.h"
#include "vek/AtomicBitsWatcher.h"
#include "vek/GuiThread.h"
#include "vek/KernelEvents.h"
#include "vek/VekTime.h"
#include "vek/XAtomic.h"
#include "vek/XEventListener.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using vek::AtomicBits;
using vek::BitFlags;
using IntListener = vek::XEventListener<std::function<void(int)>>;

TEST(XEventListener, IdsRemovalAndSet) {
    IntListener list;
    std::vector<int> calls;
    EXPECT_EQ(list.addListener([&](int v) { calls.push_back(v); }), 1u);
    EXPECT_EQ(
        list += [&](int v) { calls.push_back(10 * v); }, 2u);
    // Id 7 was not given out, so the removal reports false and the count stays at 2.
    EXPECT_FALSE(list.removeListener(7));
    EXPECT_EQ(list.count(), 2u);

    // set() replaces the whole list with one callback but carries on the id sequence, so the new
    // id is 3. Firing 2 then gives only 100 * 2 = 200, without the 2 and 20 of the replaced
    // callbacks.
    EXPECT_EQ(list.set([&](int v) { calls.push_back(100 * v); }), 3u);
    EXPECT_EQ(list.count(), 1u);
    list.fire(2);
    EXPECT_EQ(calls, std::vector<int>({200}));

    EXPECT_TRUE(list.removeListener(3));
    EXPECT_TRUE(list.isEmpty());
    // Ids never go back, not even after the list was emptied.
    EXPECT_EQ(list.addListener([](int) {}), 4u);
}

TEST(XEventListener, FiresInIdOrderOnlyWhenEnabled) {
    IntListener list;
    std::vector<int> order;
    for (int i = 1; i <= 4; ++i) list += [&order, i](int) { order.push_back(i); };
    // Leaves a gap in the ids; the firing steps over it and keeps the ascending order 1, 3, 4.
    list.removeListener(2);
    list.fire(0);
    EXPECT_EQ(order, std::vector<int>({1, 3, 4}));

    // A firing while the list is disabled is dropped, not saved up: the size stays at 3 and
    // reaches 6, not 9, after the next enabled firing.
    list.enable(false);
    list.fire(0);
    EXPECT_EQ(order.size(), 3u);
    list.enable(true);
    list.fire(0);
    EXPECT_EQ(order.size(), 6u);
}

TEST(XEventListener, EachCallUsesAFreshCopyOfTheCallback) {
    IntListener list;
    std::vector<int> seen;
    // The counter lives inside the closure. Each firing runs a copy, so the stored count stays 0
    // and both firings push 1. State that must last from one firing to the next has to be captured
    // by reference, as seen is.
    list += [&seen, count = 0](int) mutable { seen.push_back(++count); };
    list.fire(0);
    list.fire(0);
    EXPECT_EQ(seen, std::vector<int>({1, 1}));
}

TEST(XEventListener, MovedListStaysSilentUntilEnabled) {
    IntListener source;
    int calls = 0;
    source += [&](int) { ++calls; };
    // Move construction takes the callbacks and the id sequence but leaves the new list disabled,
    // so the owner decides when it may fire. The emptied source starts over at id 1, while the
    // moved list goes on with id 2.
    IntListener moved(std::move(source));
    EXPECT_TRUE(source.isEmpty());
    EXPECT_EQ(source.addListener([](int) {}), 1u);  // source starts again at id 1
    moved.fire(1);
    EXPECT_EQ(calls, 0);
    moved.enable(true);
    moved.fire(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(moved.addListener([](int) {}), 2u);
}

TEST(XEventListener, CallbacksChangeTheirOwnListWhileFiring) {
    IntListener list;
    std::vector<int> order;
    // Declared before the callback that reads it: the lambda holds a reference and looks at the
    // value only when it runs, after += has stored the id.
    unsigned int selfId = 0;
    list += [&](int) { order.push_back(1); };
    selfId = list += [&](int) {
        order.push_back(2);
        EXPECT_TRUE(list.removeListener(selfId));  // removes itself
        list += [&](int) { order.push_back(9); };  // first called next time
    };
    // The argument stops the recursion: the outer firing passes 0 and fires once more with 1, and
    // the inner one goes no deeper.
    list += [&](int v) {
        order.push_back(3);
        if (v == 0) list.fire(1);  // fires again on the same thread
    };
    list.fire(0);
    // Outer firing: 1, 2 (removes itself, adds 9), 3, which fires again: 1, 3, 9. The outer
    // firing then goes on to the end of the list and calls 9 as well.
    EXPECT_EQ(order, std::vector<int>({1, 2, 3, 1, 3, 9, 9}));
    order.clear();
    // The second callback is gone, so no further 9 is added and the list left by the first firing
    // gives just 1, 3, 9.
    list.fire(1);
    EXPECT_EQ(order, std::vector<int>({1, 3, 9}));
}

TEST(XEventListener, IdSequenceAcrossRemoveAndSet) {
    IntListener list;
    std::vector<int> calls;
    for (int i = 1; i <= 3; ++i) {
        const unsigned int id = list += [&calls, i](int) { calls.push_back(i); };
        EXPECT_EQ(id, unsigned(i));
    }
    EXPECT_TRUE(list.removeListener(2));
    // An id can be removed once; the second try finds nothing and returns false.
    EXPECT_FALSE(list.removeListener(2));
    list.fire(0);
    EXPECT_EQ(calls, std::vector<int>({1, 3}));
    EXPECT_EQ(list.addListener([](int) {}), 4u);  // 2 is not given out again

    IntListener three;
    for (int i = 0; i < 3; ++i) three += [](int) {};
    calls.clear();
    // Assigning a callback works like set() and yields the new id instead of a reference to the
    // list, so the two assignments can be chained. Three ids were used before, hence 4.
    const unsigned int setId = three = [&calls](int) { calls.push_back(7); };
    EXPECT_EQ(setId, 4u);
    three.fire(0);
    EXPECT_EQ(calls, std::vector<int>({7}));
    IntListener fresh;
    EXPECT_EQ(fresh.set([](int) {}), 1u);
}

TEST(XEventListener, CallbackAddedWhileFiringRunsAtTheEndOfTheSameFiring) {
    IntListener list;
    std::vector<int> order;
    unsigned int addedId = 0;
    list += [&](int v) {
        order.push_back(1);
        // Adds only when fired with 0. The new callback gets id 3, behind the two existing ones,
        // and the running firing still reaches it because it goes on until no higher id is left.
        if (v == 0) addedId = list += [&](int) { order.push_back(3); };
    };
    list += [&](int) { order.push_back(2); };
    list.fire(0);
    EXPECT_EQ(addedId, 3u);
    EXPECT_EQ(order, std::vector<int>({1, 2, 3}));
}

TEST(XEventListener, RecordListReturnsTheCallersRecord) {
    struct Record : vek::XFiredRecord {
        // Callbacks receive the record as const, so a field through which they answer the caller
        // must be mutable.
        mutable bool consumed = false;
        int value = 0;
    };
    vek::XEventListener<std::function<void(const Record&)>> list;
    std::vector<bool> seenByLater;
    list += [](const Record& r) { r.consumed = true; };
    list += [&](const Record& r) { seenByLater.push_back(r.consumed); };
    Record record;
    // fire() returns the caller's own record, not a copy, which is how an answer set by a callback
    // gets back to the caller.
    const Record& back = list.fire(record);
    EXPECT_EQ(&back, &record);
    EXPECT_TRUE(record.consumed);
    EXPECT_EQ(seenByLater, std::vector<bool>({true}));  // every callback ran
    // The temporary record lives until the end of the full expression, so the returned reference
    // may be read here but must not be kept.
    EXPECT_TRUE(list.fire(Record()).consumed);          // read in the same expression

    // A disabled list still returns the record, so callers can read the result without asking
    // whether the list is enabled; consumed keeps its initial false.
    list.enable(false);
    Record silent;
    EXPECT_FALSE(list.fire(silent).consumed);
    EXPECT_EQ(&list.fire(silent), &silent);
}

TEST(XEventListener, EmptyCallbackIsSkipped) {
    IntListener list;
    int calls = 0;
    // An empty std::function can be added. The firing passes over it and still reaches the
    // callback behind it.
    list += std::function<void(int)>();
    list += [&](int) { ++calls; };
    list.fire(1);  // would throw bad_function_call if called
    EXPECT_EQ(calls, 1);
}

TEST(XEventListener, MoveAssignmentKeepsTheIdSequence) {
    IntListener source;
    int calls = 0;
    source += [&](int) { ++calls; };
    source += [&](int) { ++calls; };
    IntListener target;
    target += [](int) {};
    // Unlike move construction, move assignment leaves the target enabled. The two lists trade
    // contents and id sequences: the target holds two callbacks and continues with id 3, the
    // source holds one and continues with id 2.
    target = std::move(source);
    EXPECT_TRUE(target.isEnabled());
    EXPECT_EQ(target.lastId(), 2u);
    target.fire(0);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(target.addListener([](int) {}), 3u);
    // The source got the target's old callbacks and stays a working list.
    EXPECT_EQ(source.count(), 1u);
    EXPECT_EQ(source.addListener([](int) {}), 2u);
}

TEST(XEventListener, WorkerAndMainThreadShareOneList) {
    // Run under the sanitizer build: adds, removals and firings from two threads at once.
    IntListener list;
    // Atomic because the callbacks add to it from both threads.
    std::atomic<int> sum{0};
    std::atomic<bool> stop{false};
    auto churn = [&](int seed) {
        for (int i = 0; i < 2000; ++i) {
            const unsigned int id = list += [&sum, seed](int v) { sum += v + seed; };
            list.fire(1);
            list.removeListener(id);
            // Twenty times per thread, set() throws out whatever the list holds, including a
            // callback the other thread has just added. The result of removeListener is therefore
            // not checked, and the sum is only compared with zero, since its value depends on the
            // interleaving.
            if (i % 100 == 0) list.set([&sum](int v) { sum += v; });
        }
    };
    std::thread worker([&] {
        churn(1);
        stop = true;
    });
    churn(2);
    worker.join();
    EXPECT_TRUE(stop.load());
    EXPECT_GT(sum.load(), 0);
}

TEST(AtomicBits, OperationsOnTheWord) {
    AtomicBits bits(0x2);
    // isFlag is true when at least one bit is shared: 0x2 & 0x6 is 0x2. The operators == and !=
    // with a plain word follow the same test, not equality, so 0x2 == 0x6 holds and only a word
    // without a common bit, such as 0x8, counts as different.
    EXPECT_TRUE(bits.isFlag(0x6));
    EXPECT_TRUE(bits == 0x6u);
    EXPECT_FALSE(bits != 0x6u);
    EXPECT_TRUE(bits != 0x8u);

    AtomicBits t(0x1);
    // The mask is toggled as a unit, not bit by bit: one set bit is enough to clear the whole
    // mask. The return value tells whether the mask is set afterwards.
    EXPECT_FALSE(t.toggleFlag(0x3));  // 0x1 was set: both cleared
    EXPECT_EQ(t.flags(), 0u);
    EXPECT_TRUE(t.toggleFlag(0x3));
    EXPECT_EQ(t.flags(), 0x3u);

    AtomicBits b(0x1);
    // Bit numbers count from 0, so bit 5 is 0x20 and 0x1 becomes 0x21. The last argument asks for
    // notification.
    EXPECT_EQ(b.setBitNumber(5, true, false), 0x21u);
    EXPECT_EQ(b.setBitNumber(0, false, false), 0x20u);

    AtomicBits halves(0xABCD0001);
    EXPECT_EQ(halves.lowPart(), 0x1);
    EXPECT_EQ(halves.highPart(), 0xABCD);
    halves.setLowPart(0x12);
    EXPECT_EQ(halves.flags(), 0x12u);  // the high half is cleared
    // Setting the high part keeps the low one: 0x8000 with 0x1 shifted up by 16 bits gives
    // 0x18000. The top bit of the low half is set here, so a signed low part would spread into the
    // high half and show.
    AtomicBits base(0x8000);
    base.setHighPart(0x1);
    EXPECT_EQ(base.flags(), 0x18000u);

    AtomicBits ops;
    ops += 0x5;
    ops -= 0x1;
    EXPECT_EQ(ops.flags(), 0x4u);
    ops.delFlag(0x4);
    EXPECT_TRUE(ops.isZeroFlags());
    ops = 0x30u;
    ops.resetFlags();
    EXPECT_TRUE(ops.isZeroFlags());

    // Only the end of the text is checked, so what comes before the two halves may change freely.
    EXPECT_TRUE(AtomicBits(0x00010002).toString().endsWith("(low:2,high:1)"))
        << AtomicBits(0x00010002).toString().toStdString();
}

TEST(AtomicBits, CopyAndMove) {
    AtomicBits source(0x7);
    source.setEmitChanges(true);
    int calls = 0;
    source.listenerChanged +=
        [&](const BitFlags<unsigned int>&, const BitFlags<unsigned int>&) { ++calls; };
    source.setInfoCallBack([&](unsigned int, unsigned int) { ++calls; });

    // Copy construction takes the bits alone: notification is off and no listeners come along, so
    // the copy cannot call into objects that watch the source.
    AtomicBits copy(source);
    EXPECT_EQ(copy.flags(), 0x7u);
    EXPECT_FALSE(copy.isEmitChanges());
    EXPECT_TRUE(copy.listenerChanged.isEmpty());

    // The move takes bits, emit switch and change listeners, and leaves the source at zero,
    // switched off and without listeners.
    AtomicBits moved(std::move(source));
    EXPECT_EQ(moved.flags(), 0x7u);
    EXPECT_TRUE(moved.isEmitChanges());
    EXPECT_EQ(source.flags(), 0u);
    EXPECT_FALSE(source.isEmitChanges());
    EXPECT_TRUE(source.listenerChanged.isEmpty());
    EXPECT_FALSE(moved.infoCallBack());  // the info callback stays behind
    // Both callbacks count into the same variable, so 1 shows that only the change listener ran.
    // Unlike a bare moved list, this one fires without being enabled first.
    moved.setFlag(0x8, true);
    EXPECT_EQ(calls, 1);  // the taken-over change listener

    AtomicBits assigned;
    // Copy assignment differs from copy construction: it takes over the emit switch as well as the
    // bits 0x7 | 0x8 = 0xF, but still no listeners.
    assigned = moved;
    EXPECT_EQ(assigned.flags(), 0xFu);
    EXPECT_TRUE(assigned.isEmitChanges());
    EXPECT_TRUE(assigned.listenerChanged.isEmpty());
}

TEST(AtomicBits, ChangeNotificationTable) {
    struct Counts {
        int changed = 0, gui = 0, info = 0;
        unsigned int before = 0, after = 0;
    };
    // The callbacks keep references to c, so c must live for as long as the word can still fire.
    auto wire = [](AtomicBits& bits, Counts& c) {
        bits.listenerChanged +=
            [&c](const BitFlags<unsigned int>& b, const BitFlags<unsigned int>& a) {
                ++c.changed;
                c.before = b;
                c.after = a;
            };
        bits.listenerChangedGui += [&c](AtomicBits&) { ++c.gui; };
        bits.setInfoCallBack([&c](unsigned int, unsigned int) { ++c.info; });
    };
    // In the GUI thread the GUI firing runs at once, so all three counts are visible here.
    struct Row {
        const char* name;
        bool emitOn;
        std::function<void(AtomicBits&)> op;
        int changed, gui, info;
    };
    // setFlag, += and resetFlags obey the emit switch, while a notify argument overrides it for
    // the change and GUI listeners. The info callback has its own pattern: set_flags ties it to
    // the notify argument, setBitNumber to the emit switch, and set_flag leaves it out. The
    // only-if-changed argument holds back just the GUI firing; change listeners run even for an
    // unchanged word. The part setters reach only the info callback, and assigning a word reaches
    // nobody.
    const Row rows[] = {
        {"setFlag, emit off", false, [](AtomicBits& b) { b.setFlag(0x1, true); }, 0, 0, 0},
        {"setFlag, emit on", true, [](AtomicBits& b) { b.setFlag(0x1, true); }, 1, 1, 1},
        {"operator+=", true, [](AtomicBits& b) { b += 0x2; }, 1, 1, 1},
        {"set_flag notify, emit off", false,
         [](AtomicBits& b) { b.set_flag(0x1, true, true, false); }, 1, 1, 0},
        {"set_flag no notify", true, [](AtomicBits& b) { b.set_flag(0x1, true, false, false); }, 0,
         0, 0},
        {"set_flag only-if-changed, unchanged", false,
         [](AtomicBits& b) { b.set_flag(0x100, true, true, true); }, 1, 0, 0},
        {"set_flag only-if-changed, changed", false,
         [](AtomicBits& b) { b.set_flag(0x1, true, true, true); }, 1, 1, 0},
        {"toggle_flag notify", false, [](AtomicBits& b) { b.toggle_flag(0x1, true); }, 1, 1, 0},
        {"setBitNumber notify, emit off", false,
         [](AtomicBits& b) { b.setBitNumber(3, true, true); }, 1, 1, 0},
        {"setBitNumber silent, emit on", true,
         [](AtomicBits& b) { b.setBitNumber(3, true, false); }, 0, 0, 1},
        {"set_flags notify", false, [](AtomicBits& b) { b.set_flags(0x42, true); }, 1, 1, 1},
        {"set_flags silent", true, [](AtomicBits& b) { b.set_flags(0x42, false); }, 0, 0, 0},
        {"resetFlags, emit on", true, [](AtomicBits& b) { b.resetFlags(); }, 1, 1, 1},
        {"reset_flags notify", false, [](AtomicBits& b) { b.reset_flags(true); }, 1, 1, 0},
        {"setLowPart, emit on", true, [](AtomicBits& b) { b.setLowPart(5); }, 0, 0, 1},
        {"setHighPart, emit on", true, [](AtomicBits& b) { b.setHighPart(5); }, 0, 0, 1},
        {"assign word", true, [](AtomicBits& b) { b = 0x99u; }, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from a fresh 0x100, which makes set_flag(0x100) the unchanged case and
        // 0x1 a real change.
        AtomicBits bits(0x100);
        Counts c;
        wire(bits, c);
        bits.setEmitChanges(row.emitOn);
        row.op(bits);
        EXPECT_EQ(c.changed, row.changed);
        EXPECT_EQ(c.gui, row.gui);
        EXPECT_EQ(c.info, row.info);
    }

    AtomicBits bits(0x1);
    Counts c;
    wire(bits, c);
    bits.setEmitChanges(true);
    // Listeners receive the word before and after the change: 0x1, then 0x1 | 0x6 = 0x7.
    bits.setFlag(0x6, true);
    EXPECT_EQ(c.before, 0x1u);
    EXPECT_EQ(c.after, 0x7u);
}

TEST(AtomicBits, TransactionCallsTheInfoCallbackOnce) {
    AtomicBits bits(0x1);
    bits.setEmitChanges(true);
    std::vector<std::pair<unsigned int, unsigned int>> infos;
    int changed = 0;
    bits.setInfoCallBack([&](unsigned int b, unsigned int a) { infos.emplace_back(b, a); });
    bits.listenerChanged +=
        [&](const BitFlags<unsigned int>&, const BitFlags<unsigned int>&) { ++changed; };
    {
        // The guard switches emission off for its scope. When it ends, it restores the switch and
        // reports start and end to the info callback if they differ. The word goes 0x1, 0x3, 0x2,
        // so the single report is (0x1, 0x2) and the step over 0x3 stays unseen. Change listeners
        // hear nothing, not even at the end.
        vek::TransactionAtomicBits guard(bits);
        EXPECT_FALSE(bits.isEmitChanges());
        bits.setFlag(0x2, true);
        bits.setFlag(0x1, false);
    }
    EXPECT_TRUE(bits.isEmitChanges());
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].first, 0x1u);
    EXPECT_EQ(infos[0].second, 0x2u);
    EXPECT_EQ(changed, 0);

    {  // nothing changed: no call
        vek::TransactionAtomicBits guard(bits);
        bits.setFlag(0x2, true);
    }
    EXPECT_EQ(infos.size(), 1u);
}

TEST(AtomicBits, GuiFiringFromAWorkerReachesTheMainThread) {
    AtomicBits bits;
    bits.setEmitChanges(true);
    QThread* main = QThread::currentThread();
    std::atomic<int> guiCalls{0};
    std::atomic<bool> inMain{false};
    std::atomic<unsigned int> changedThreadHits{0};
    bits.listenerChangedGui += [&](AtomicBits& b) {
        inMain = QThread::currentThread() == main;
        EXPECT_EQ(&b, &bits);
        ++guiCalls;
    };
    bits.listenerChanged += [&](const BitFlags<unsigned int>&, const BitFlags<unsigned int>&) {
        if (QThread::currentThread() != main) ++changedThreadHits;
    };
    std::thread worker([&] { bits.setFlag(0x4, true); });
    worker.join();
    EXPECT_EQ(changedThreadHits.load(), 1u);  // change listeners ran in the worker
    // No race here: the posted firing can only run in this thread, which has not entered its event
    // loop yet.
    EXPECT_EQ(guiCalls.load(), 0);            // the GUI firing waits for the event loop
    ASSERT_TRUE(vektest::processUntil([&] { return guiCalls.load() == 1; }));
    EXPECT_TRUE(inMain.load());
}

TEST(AtomicBits, WordDestroyedBeforeItsPostedFiringRan) {
    // The sanitizer build reports a use after free if the late firing touches the word.
    std::atomic<int> guiCalls{0};
    // Held by pointer so that the word can be destroyed while its firing still waits in the queue.
    // The counter is declared earlier and outlives it.
    auto bits = std::make_unique<AtomicBits>();
    bits->setEmitChanges(true);
    bits->listenerChangedGui += [&](AtomicBits&) { ++guiCalls; };
    std::thread worker([&] { bits->setFlag(0x1, true); });
    worker.join();
    bits.reset();

    // A marker posted after the firing shows the event loop got past it.
    std::atomic<bool> marker{false};
    // Posted from a second thread because a call from the GUI thread without delay would run at
    // once and overtake the queue.
    std::thread poster([&] { vek::qt::run_in_Gui_Thread([&] { marker = true; }, 0); });
    poster.join();
    ASSERT_TRUE(vektest::processUntil([&] { return marker.load(); }));
    EXPECT_EQ(guiCalls.load(), 0);
}

TEST(AtomicBits, NothingIsPostedWithoutGuiListeners) {
    AtomicBits bits;
    bits.setEmitChanges(true);
    std::thread worker([&] {
        // With emission on, each of these toggles would post an event if the word did not first
        // look for GUI listeners.
        for (int i = 0; i < 100; ++i) bits.toggleFlag(0x1);
    });
    worker.join();
    // No event waits for the receiver of kernel events.
    std::atomic<int> lambdas{0};
    struct Counter : QObject {
        std::atomic<int>* n;
        bool eventFilter(QObject*, QEvent* e) override {
            if (vek::KernelEvents::is_event_lambda(e)) ++*n;
            return false;
        }
    } counter;
    counter.n = &lambdas;
    // A filter on the application object sees the events delivered to objects in the main thread.
    // Installing it after the worker has ended is early enough, since posted events wait for
    // processEvents.
    QCoreApplication::instance()->installEventFilter(&counter);
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(&counter);
    EXPECT_EQ(lambdas.load(), 0);
}

TEST(GuiThread, HandOverRules) {
    EXPECT_TRUE(vek::qt::is_Gui_Thread());
    bool direct = false;
    vek::qt::run_in_Gui_Thread([&] { direct = true; }, 0);
    EXPECT_TRUE(direct);  // GUI thread, no delay: at once

    std::atomic<bool> delayed{false};
    // A delay sends the call through the event loop even from the GUI thread, so the flag is still
    // false right after the call.
    vek::qt::run_in_Gui_Thread([&] { delayed = true; }, 50);
    EXPECT_FALSE(delayed.load());
    ASSERT_TRUE(vektest::processUntil([&] { return delayed.load(); }));

    // Starts as true so that the false checked below must come from the worker.
    std::atomic<bool> workerSawGui{true};
    // Needs no lock: the posted calls append in the GUI thread, and the wait below reads it there
    // too.
    std::vector<int> order;
    std::thread worker([&] {
        workerSawGui = vek::qt::is_Gui_Thread();
        for (int i = 0; i < 5; ++i)
            vek::qt::run_in_Gui_Thread([&order, i] { order.push_back(i); }, 500);
    });
    worker.join();
    EXPECT_FALSE(workerSawGui.load());
    ASSERT_TRUE(vektest::processUntil([&] { return order.size() == 5; }));
    EXPECT_EQ(order, std::vector<int>({0, 1, 2, 3, 4}));  // posting order kept
}

TEST(AtomicBitsWatcher, WaitsAndStops) {
    vek::AtomicBitsWatcher watcher(0x4);
    // One common bit is enough: the word 0x4 shares a bit with 0x6.
    watcher.wait_until_bit_is_set(0x6);  // already set: returns at once
    EXPECT_TRUE(watcher.is_running());

    std::thread setter([&] {
        vek::xSleep(20);
        watcher.set_flag(0x10, true);
    });
    watcher.wait_until_bit_is_set(0x10);
    setter.join();
    EXPECT_TRUE(watcher.is_flag(0x10));

    std::thread changer([&] {
        // The pause gives the main thread time to enter wait_stateChange, which waits for a change
        // rather than for a given bit.
        vek::xSleep(20);
        watcher.set_bit_number(0, true);
    });
    watcher.wait_stateChange();
    changer.join();
    // 0x4 from the start, 0x10 from the setter and bit 0 from the changer add up to 0x15.
    EXPECT_EQ(watcher.get_flags(), 0x15u);

    std::thread stopper([&] {
        vek::xSleep(20);
        watcher.stop();
    });
    // Nobody sets 0x100; stop() ends the wait, so a caller must ask is_running() to learn why it
    // returned.
    watcher.wait_until_bit_is_set(0x100);
    stopper.join();
    EXPECT_FALSE(watcher.is_running());
    // After a stop the watcher can be used again; reset() also clears the word.
    watcher.reset();
    EXPECT_TRUE(watcher.is_running());
    EXPECT_EQ(watcher.get_flags(), 0u);
}

TEST(XAtomic, SleepBreakableSeesTheStopFlag) {
    vek::XAtomic<bool> stop(false);
    std::thread stopper([&] {
        vek::xSleep(30);
        stop = true;
    });
    vek::xSleep_breakable(600000, stop);  // would last ten minutes without the stop
    stopper.join();
    EXPECT_TRUE(stop.get());
    // A zero duration returns at once although the stop flag is false.
    vek::xSleep_breakable(0, vek::XAtomic<bool>(false));
}
