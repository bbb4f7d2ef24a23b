// The tool-window base, the split tool and the property store.
#include "WindowEnv.h"

#include "EventLoop.h"
#include "vek/QtConversions.h"

#include "vek/plind/XButton.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XProperties.h"
#include "vek/plind/XSplitTool.h"
#include "vek/plind/XSplitter.h"
#include "vek/plind/XToolWindow.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QThread>

#include <thread>

using vektest::WindowEnv;

namespace {

TEST(XToolWindow, ClosingOneFiresItsClosedListenersAndLeavesTheOthersOpen) {
    WindowEnv env;
    vek::XToolWindow first;
    vek::XToolWindow second;
    vek::XMainWindow normal;
    EXPECT_TRUE(first.isToolWindow());
    EXPECT_FALSE(normal.isToolWindow());
    EXPECT_EQ(first.vekType(), QStringLiteral("XToolWindow"));
    vek::XNode* node = env.app->createNode("Tool", "");
    // Bounds are stored in this node, so it has to be attached before the close that the last
    // check relies on.
    first.setNodeWin(node);
    int closed = 0;
    // Added to the list with +=, so the window base's own closed listener stays in place beside
    // this one.
    first.listenerClosed += [&closed]() { ++closed; };
    first.show();
    second.show();
    normal.show();
    first.setBounds(30, 40, 300, 200);
    first.close();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(first.isVisible());
    EXPECT_TRUE(second.isVisible());
    EXPECT_TRUE(normal.isVisible());
    EXPECT_FALSE(first.isGoingToBeDeleted());  // no closing mark
    // The window base's own closed listener still records the bounds.
    EXPECT_EQ(node->getString("bounds", ""), vek::qt::toString(first.getBounds()));
}

// A panel with two labels at indexes 0 and 1, and a split tool whose creator returns numbered
// labels and counts its calls in created. The creator captures this, so the fixture must not be
// copied or moved: the lambda would go on using the original object.
struct SplitFixture {
    SplitFixture() {
        panel.resize(400, 300);
        first = panel.create<vek::XLabel>("first");
        second = panel.create<vek::XLabel>("second");
        tool.setWidgetCreator([this](vek::XSplitTool&) {
            ++created;
            return new vek::XLabel(QStringLiteral("new %1").arg(created));
        });
    }
    // Declared first, so the environment exists before the widgets are built and is destroyed
    // after them.
    WindowEnv env;
    vek::XPanel panel{true};
    vek::XLabel* first = nullptr;
    vek::XLabel* second = nullptr;
    vek::XSplitTool tool;
    int created = 0;
};

// Goes through a split and its undoing. The panel starts as {first, second}, becomes {first,
// splitter{second, made}}, returns to {first, second}, and ends as {second}.
TEST(XSplitTool, SplitAndRemoveInsideAPanel) {
    SplitFixture f;
    // The flag true gives a horizontal splitter, with the old widget first and the new one second.
    QWidget* made = f.tool.splitWidget(f.second, true);
    ASSERT_NE(made, nullptr);
    auto* splitter = qobject_cast<vek::XSplitter*>(f.second->parentWidget());
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(f.panel.indexOfWidget(splitter), 1);  // in the widget's place
    EXPECT_EQ(splitter->widget_first(), f.second);
    EXPECT_EQ(splitter->widget_second(), made);
    EXPECT_EQ(splitter->orientation(), Qt::Horizontal);
    EXPECT_EQ(splitter->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);

    // Removing the created widget puts the split widget back and deletes the rest.
    QPointer<QWidget> madeGuard = made;
    // A QPointer turns null when its object is destroyed, so both guards can be read after the
    // removal, when the raw pointers would dangle. The test runs no event loop before the checks,
    // so a deletion that waits for one would fail them.
    QPointer<vek::XSplitter> splitterGuard = splitter;
    f.tool.removeWidget(made);
    EXPECT_TRUE(madeGuard.isNull());
    EXPECT_TRUE(splitterGuard.isNull());
    EXPECT_EQ(f.second->parentWidget(), &f.panel);
    EXPECT_EQ(f.panel.indexOfWidget(f.second), 1);
    EXPECT_EQ(f.panel.countChildren(), 2);

    // A widget directly in a panel is deleted.
    QPointer<QWidget> firstGuard = f.first;
    // With its splitter gone, the panel has nothing to dissolve here: the label itself goes and
    // the count falls from 2 to 1.
    f.tool.removeWidget(f.first);
    EXPECT_TRUE(firstGuard.isNull());
    EXPECT_EQ(f.panel.countChildren(), 1);
}

// The widget to split already sits in a splitter, so the new splitter has to take over its slot
// there and not a place in the panel. The result is outer{a, inner{b, made}}.
TEST(XSplitTool, SplittingTheSecondChildOfASplitter) {
    SplitFixture f;
    auto* outer = new vek::XSplitter(false);
    f.panel.add(outer, true);
    auto* a = new vek::XLabel(QStringLiteral("a"));
    auto* b = new vek::XLabel(QStringLiteral("b"));
    outer->add_widget(a);
    outer->add_widget(b);
    // The flag false gives the vertical orientation, independent of the outer splitter.
    QWidget* made = f.tool.splitWidget(b, false);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(outer->widget_first(), a);  // untouched
    auto* inner = qobject_cast<vek::XSplitter*>(outer->widget_second());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->widget_first(), b);
    EXPECT_EQ(inner->widget_second(), made);
    EXPECT_EQ(inner->orientation(), Qt::Vertical);

    // Dissolving the inner splitter: b back in the outer one, the rest gone.
    QPointer<QWidget> innerGuard = inner;
    QPointer<QWidget> madeGuard = made;
    f.tool.removeWidget(made);
    EXPECT_TRUE(innerGuard.isNull());
    EXPECT_TRUE(madeGuard.isNull());
    EXPECT_EQ(outer->widget_second(), b);
    // Still two children: b took the slot of the inner splitter and was not added as a third.
    EXPECT_EQ(outer->count(), 2);
}

TEST(XSplitTool, WidgetsWithoutAPlaceLeaveEverythingAsItWas) {
    SplitFixture f;
    f.env.log.flush();
    // Top level: logged, the creator never asked.
    vek::XLabel alone(QStringLiteral("alone"));
    EXPECT_EQ(f.tool.splitWidget(&alone, true), nullptr);
    EXPECT_EQ(f.created, 0);
    // Parent of another kind: the new widget is made and deleted again.
    QWidget plain;
    auto* child = new vek::XLabel(QStringLiteral("child"));
    child->setParent(&plain);
    QPointer<QWidget> made;
    // This creator replaces the counting one of the fixture. It leaves its widget in the guard, so
    // the test can tell after the call whether that widget still exists.
    f.tool.setWidgetCreator([&made](vek::XSplitTool&) {
        made = new vek::XLabel(QStringLiteral("made"));
        return made.data();
    });
    EXPECT_EQ(f.tool.splitWidget(child, true), nullptr);
    EXPECT_TRUE(made.isNull());
    EXPECT_EQ(child->parentWidget(), &plain);
    // A splitter of three: nothing removed.
    auto* three = new vek::XSplitter(true);
    f.panel.add(three, true);
    QPointer<QWidget> x = new QWidget;
    three->add_widget(x);
    three->add_widget(new QWidget);
    three->add_widget(new QWidget);
    // Undoing a split puts the one remaining widget in the splitter's place. With three children
    // two would remain, so the tool logs the count and leaves all of them alone.
    f.tool.removeWidget(x);
    EXPECT_FALSE(x.isNull());
    EXPECT_EQ(three->count(), 3);
    f.env.log.flush();
    // Exactly one such line: the top-level label logs it, while the child of the plain widget does
    // have a parent.
    EXPECT_EQ(f.env.log->count("parent == nullptr"), 1);
    EXPECT_EQ(f.env.log->count("strange, size_range widgets in splitter:3"), 1);
}

// The copy runs the same lambda as the original, so the fixture's counter rises from 0 to 1
// although f.tool itself is not called.
TEST(XSplitTool, CreateWidgetUsesTheCreatorAndCopiesKeepIt) {
    SplitFixture f;
    vek::XSplitTool copy(f.tool);
    // The creator makes the label without a parent, so the test has to delete it.
    std::unique_ptr<QWidget> made(copy.createWidget());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(f.created, 1);
}

using Props = vek::XProperties<QString>;

TEST(XProperties, SetInTheGuiThreadStoresAndNotifies) {
    WindowEnv env;
    Props props;
    EXPECT_TRUE(props.isNotify());
    QStringList seen;
    props.listeners +=
        [&seen](vek::XVekProperty<QString> p) { seen << p.key + "=" + p.value.toString(); };
    props.set("b", {"b", 2});
    props.set("a", {"a", "x"});
    props.set("b", {"b", 3});
    // Listeners hear each call in call order, a repeated key included, whereas the map below holds
    // one entry per key, sorted, with the last value: b, a, b becomes a, b with b at 3.
    EXPECT_EQ(seen, (QStringList{"b=2", "a=x", "b=3"}));
    const auto map = props.getProperties();
    EXPECT_EQ(map.keys(), (QStringList{"a", "b"}));
    EXPECT_EQ(map.value("b").value.toInt(), 3);

    // Switching the notification off silences the listeners only; the value is still stored.
    props.setNotify(false);
    props.set("c", {"c", 1});
    EXPECT_EQ(seen.size(), 3);
    EXPECT_EQ(props.getProperties().value("c").value.toInt(), 1);
}

TEST(XProperties, SetFromAWorkerReturnsBeforeTheListenersRunInTheGuiThread) {
    WindowEnv env;
    Props props;
    // The test body runs in the GUI thread, so its own thread is the one the listener must be
    // called in.
    QThread* gui = QThread::currentThread();
    int calls = 0;
    bool inGui = false;
    QString value;
    props.listeners += [&](vek::XVekProperty<QString> p) {
        ++calls;
        inGui = QThread::currentThread() == gui;
        value = p.value.toString();
    };
    std::thread worker([&props]() {
        vek::XVekProperty<QString> p{"level", "event-on"};
        props.set("level", p);
        p.value = "changed after the call";  // the store keeps what was passed
    });
    worker.join();
    // Deterministic, not a race: this thread was blocked in join() and has processed no events
    // since, so neither the store nor the listener has had its turn.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(props.getProperties().isEmpty());
    // Running the event loop delivers the waiting call, which stores the value and notifies once.
    ASSERT_TRUE(vektest::processUntil([&calls] { return calls == 1; }));
    EXPECT_TRUE(inGui);
    EXPECT_EQ(value, QStringLiteral("event-on"));
    EXPECT_EQ(props.getProperties().value("level").value.toString(), "event-on");
}

TEST(XProperties, AFloodOfCallsIsSlowedDownWithAWarning) {
    WindowEnv env;
    Props props;
    // Bursts of calls until the guard speaks (a burst may straddle a millisecond): the time
    // is never measured, only the line.
    const QString text = "more than 10 Properties/Millisecond";
    // Each burst makes 20 calls, twice the limit named in the text, and the log is looked at only
    // between bursts. After 2000 bursts the loop gives up, and the check for warnings below fails.
    for (int burst = 0; burst < 2000 && !env.log->contains(text); ++burst)
        for (int i = 0; i < 20; ++i) props.set("k", {"k", burst * 20 + i});
    const QStringList warnings = env.warnings();
    ASSERT_FALSE(warnings.isEmpty());
    // Only the first warning is compared, because the burst that caused it still runs to its end
    // and could add another.
    EXPECT_EQ(warnings.first(),
              "XProperties<KEY>::setProperty, more than 10 Properties/Millisecond ! -  sleep "
              "for 100 ms now");
    // The value of the call that paid the pause is stored all the same.
    EXPECT_TRUE(props.getProperties().contains("k"));
}

}  // namespace
