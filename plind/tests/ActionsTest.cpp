// Actions: what a trigger runs (direct callback, doAction, listeners), the delayed job in the
// GUI thread, listener ids, hot keys by text and key code, text from other threads, icons and
// XTools::addHotKey with real key presses.
#include "CaptureAppender.h"
#include "vek/LogLevel.h"
#include "vek/plind/XAction.h"
#include "vek/plind/XTools.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Records doAction and every listener in one trace.
class TracingAction : public vek::XAction {
public:
    // The trace is held by reference and must outlive the action. Without fn the direct callback
    // is empty, and a trigger takes the doAction() way.
    TracingAction(std::vector<QString>& trace, std::function<void()> fn = {})
        : vek::XAction(nullptr, QString(), std::move(fn)), _trace(trace) {}

protected:
    void doAction() override { _trace.push_back("doAction"); }

private:
    std::vector<QString>& _trace;
};

// One row of the trigger table: how the action is set up and which trace entries must follow, in
// order.
struct TriggerCase {
    const char* name;
    bool direct;
    bool listenersEnabled;
    unsigned delayMs;
    std::vector<QString> expected;
};

TEST(XAction, TriggerRunsDirectCallbackOrDoActionThenListeners) {
    // The rows show which way wins. A direct callback keeps doAction() and the listeners from
    // running. Without one, a zero delay runs doAction() and then the enabled listeners, while a
    // delay runs the listeners alone.
    const std::vector<TriggerCase> cases = {
        {"direct, no delay", true, true, 0, {"direct"}},
        {"direct, delay", true, true, 50, {"direct"}},
        {"doAction then listeners", false, true, 0, {"doAction", "one", "two"}},
        {"disabled list, no delay", false, false, 0, {"doAction"}},
        {"delay runs only listeners", false, true, 50, {"one", "two"}},
        {"delay ignores the disabled flag", false, false, 50, {"one", "two"}},
    };
    for (const TriggerCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QString> trace;
        std::function<void()> direct;
        // Left empty in the other cases, which is how the action is told that it has no direct
        // callback.
        if (c.direct) direct = [&trace]() { trace.push_back("direct"); };
        TracingAction action(trace, direct);
        action += [&trace]() { trace.push_back("one"); };
        action += [&trace]() { trace.push_back("two"); };
        action.listener.enable(c.listenersEnabled);
        action.setWaitAsync_Milliseconds(c.delayMs);
        action.trigger();
        if (c.delayMs > 0) {
            // No event loop has run since trigger(), so a delayed job cannot have arrived yet. An
            // entry here would mean that the delay was ignored.
            EXPECT_TRUE(trace.empty()) << "delayed work ran at once";
            QTRY_COMPARE_WITH_TIMEOUT(trace.size(), c.expected.size(), 5000);
            QTest::qWait(100);  // nothing more arrives
        }
        EXPECT_EQ(trace, c.expected);
    }
}

// A disabled entry does nothing, however it is triggered (the toolkit's trigger() still
// emits for a disabled action).
TEST(XAction, DisabledActionRunsNothing) {
    // Both ways are covered: at once and through the delayed job.
    for (const unsigned delay : {0u, 30u}) {
        SCOPED_TRACE(delay);
        std::vector<QString> trace;
        TracingAction action(trace);
        action += [&trace]() { trace.push_back("one"); };
        action.setWaitAsync_Milliseconds(delay);
        action.setEnabled(false);
        action.trigger();
        // Longer than the 30 ms delay, so a job queued in spite of the disabled state would show
        // up in the trace.
        QTest::qWait(80);
        EXPECT_TRUE(trace.empty());
        // The counter-check: the same action runs once it is enabled, so the silence before came
        // from the disabled state and not from a broken setup.
        action.setEnabled(true);
        action.trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!trace.empty(), 5000);
    }
    // The direct callback takes another way than the listeners and is therefore checked
    // separately.
    int direct = 0;
    vek::XAction withCallback(nullptr, QStringLiteral("entry"), [&direct]() { ++direct; });
    withCallback.setEnabled(false);
    withCallback.trigger();
    EXPECT_EQ(direct, 0);
}

TEST(XAction, DelayedJobRunsOncePerTriggerAfterTheDelayAndOutlivesTheAction) {
    std::vector<qint64> runs;
    QElapsedTimer clock;
    clock.start();
    // On the heap, because the test deletes the action while its jobs are still waiting.
    auto* action = new vek::XAction();
    *action += [&]() { runs.push_back(clock.elapsed()); };
    action->setWaitAsync_Milliseconds(200);
    action->trigger();
    action->trigger();
    // Work added after the trigger does not join the pending jobs.
    *action += [&]() { runs.push_back(-1); };
    // Both jobs are pending here. They must carry their own listeners, because the action no
    // longer exists when they run.
    delete action;
    // Stays below the 200 ms delay, so neither job may have run yet.
    QTest::qWait(120);
    EXPECT_TRUE(runs.empty());
    QTRY_COMPARE_WITH_TIMEOUT(runs.size(), size_t(2), 5000);
    // Leaves time for a third run or for the late listener's -1 to appear before the final count.
    QTest::qWait(300);
    ASSERT_EQ(runs.size(), size_t(2));
    // The clock started before the triggers, so a job that waits its full delay cannot record less
    // than 200.
    EXPECT_GE(runs[0], 200);
    EXPECT_GE(runs[1], 200);
}

TEST(XAction, ListenerIdsCountUpAndAreNotReused) {
    vek::XAction action;
    EXPECT_EQ(
        action += [] {}, 1u);
    EXPECT_EQ(
        action += [] {}, 2u);
    // Removal reports whether the id was present: 1 is there once, is gone the second time, and 7
    // was never given out.
    EXPECT_TRUE(action -= 1);
    EXPECT_FALSE(action -= 1);
    EXPECT_FALSE(action -= 7);
    // Id 1 is free again, yet the next one is 3. An old id can therefore not remove a newer
    // listener by mistake.
    EXPECT_EQ(
        action += [] {}, 3u);
    // Ids 2 and 3 are left. The action's own ID() is a separate number that starts at -1.
    EXPECT_EQ(action.listener.count(), 2u);
    EXPECT_EQ(action.ID(), -1);
    action.setID(12);
    EXPECT_EQ(action.ID(), 12);
}

TEST(XAction, HotKeysByTextAndKeyCode) {
    struct Case {
        const char* name;
        std::function<void(vek::XAction&)> set;
        QKeySequence expected;
    };
    const std::vector<Case> cases = {
        {"text", [](vek::XAction& a) { a.setHotKey("Ctrl+W"); }, QKeySequence("Ctrl+W")},
        {"key code", [](vek::XAction& a) { a.setHotKey(int(Qt::CTRL | Qt::SHIFT | Qt::Key_F)); },
         QKeySequence("Ctrl+Shift+F")},
        {"empty text removes", [](vek::XAction& a) { a.setHotKey(QString()); }, QKeySequence()},
        {"unparsable removes", [](vek::XAction& a) { a.setHotKey("Ctrl+Nonsense"); },
         QKeySequence()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vek::XAction action;
        // Starts with a key already set. Otherwise the two removal cases would pass even if
        // setHotKey() did nothing.
        action.setShortcut(QKeySequence("F5"));
        c.set(action);
        EXPECT_EQ(action.shortcut(), c.expected);
    }
    vek::XAction action;
    // Both overloads return the action itself, so calls can be chained.
    EXPECT_EQ(action.setHotKey("F2"), &action);
    EXPECT_EQ(action.setHotKey(int(Qt::Key_F3)), &action);
}

TEST(XAction, TextForms) {
    vek::XAction action;
    // The long form is the name, a space and the key in braces. Empty parts keep their place,
    // which is why a blank action gives a space and empty braces.
    EXPECT_EQ(action.toString(true), " {}");
    EXPECT_EQ(action.toString(false), "");
    action.setObjectName("vek.win.close2");
    action.setHotKey("Ctrl+W");
    EXPECT_EQ(action.toString(true), "vek.win.close2 {Ctrl+W}");
    EXPECT_EQ(action.toString(false), "vek.win.close2");

    vek::XAction byKey(int(Qt::ALT | Qt::Key_A), {});
    EXPECT_EQ(byKey.parent(), nullptr);
    EXPECT_EQ(byKey.toString(true), " {Alt+A}");
}

TEST(XAction, OwnerWidgetOnlyForWidgetParents) {
    QWidget widget;
    QObject object;
    // The two actions belong to the widget and the object on the stack and are deleted with them,
    // so the test does not delete them.
    auto* onWidget = new vek::XAction(&widget, "on widget");
    auto* onObject = new vek::XAction(&object, "on object");
    EXPECT_EQ(onWidget->getActionWidgetOwner(), &widget);
    EXPECT_EQ(onWidget->text(), "on widget");
    // A parent that is a plain QObject is no widget, so the answer is nullptr, just as for an
    // action without a parent.
    EXPECT_EQ(onObject->getActionWidgetOwner(), nullptr);
    EXPECT_EQ(vek::XAction().getActionWidgetOwner(), nullptr);
}

TEST(XAction, SetStringFromAnotherThreadLandsInTheGuiThreadAndSkipsAGoneAction) {
    auto* action = new vek::XAction(nullptr, "before");
    std::unique_ptr<QThread> writer(QThread::create([action]() { action->setString("after"); }));
    writer->start();
    // Waiting for the thread runs no events here. The worker has finished, but its posted text is
    // still in the queue, which the next check relies on.
    ASSERT_TRUE(writer->wait(5000));
    EXPECT_EQ(action->text(), "before");  // posted, not set from the worker
    QTRY_COMPARE_WITH_TIMEOUT(action->text(), QString("after"), 5000);

    // From the GUI thread the text is set at once, without a turn of the event loop.
    action->setString("in the GUI thread");
    EXPECT_EQ(action->text(), "in the GUI thread");

    // The job of a destroyed action finds it gone and does nothing.
    writer.reset(QThread::create([action]() { action->setString("late"); }));
    writer->start();
    ASSERT_TRUE(writer->wait(5000));
    // Deleted before the event loop can deliver the posted job. The lines after it give that job
    // its chance to run; the test passes if nothing crashes.
    delete action;
    QTest::qWait(50);
    QCoreApplication::processEvents();
}

TEST(XAction, IconFromFileOnlyWhenItLoads) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath("icon.png");
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    // The file must really exist and be readable, or the later success case would prove nothing.
    ASSERT_TRUE(image.save(png));

    vek::XAction action;
    action.set_icon_file(dir.filePath("missing.png"));
    EXPECT_TRUE(action.icon().isNull());
    action.set_icon_file(QFileInfo(png));
    ASSERT_FALSE(action.icon().isNull());
    // The cache key identifies the icon's content. An equal key after the failed load shows that
    // the old icon was kept and not cleared.
    const qint64 before = action.icon().cacheKey();
    action.set_icon_file(dir.filePath("missing.png"));
    EXPECT_EQ(action.icon().cacheKey(), before);
}

TEST(XTools, AddHotKeyReplacesTheActionOfTheSameKeyAndRunsOnAKeyPress) {
    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());
    QWidget widget;
    widget.resize(200, 100);
    widget.show();
    widget.activateWindow();
    // Shortcuts react only in the active window, so the key press below would have no effect
    // without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));

    int first = 0;
    int second = 0;
    vek::XAction* a1 = vek::XTools::addHotKey(&widget, Qt::Key_F5, [&first]() { ++first; });
    ASSERT_NE(a1, nullptr);
    EXPECT_EQ(a1->objectName(), "vek.hotkey");
    EXPECT_EQ(a1->parent(), &widget);
    // The same key again, which must replace the first action. From here on a1 is only compared
    // and no longer dereferenced.
    vek::XAction* a2 = vek::XTools::addHotKey(&widget, Qt::Key_F5, [&second]() { ++second; });
    ASSERT_NE(a2, a1);

    int withKey = 0;
    for (QAction* a : widget.actions())
        if (a->shortcut() == QKeySequence(Qt::Key_F5)) ++withKey;
    // Two actions with one key would make the shortcut ambiguous, and the toolkit would then run
    // neither of them normally.
    EXPECT_EQ(withKey, 1);
    EXPECT_TRUE(widget.actions().contains(a2));

    QTest::keyClick(&widget, Qt::Key_F5);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // Flushed before counting, so that lines still on their way are included.
    log.flush();
    EXPECT_EQ(log->count("XTools::addHotKey, old action 'vek.hotkey' bound to hotkey 'F5' removed"),
              1);
    int warns = 0;
    for (const auto& line : log->lines())
        if (line.level == vek::LOG_WARN) ++warns;
    // Counts warnings of any text, so an additional one from either addHotKey() call would fail
    // the test as well.
    EXPECT_EQ(warns, 1);
}

}  // namespace
