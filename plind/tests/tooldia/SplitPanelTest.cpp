// The two-widget split panel: dragging the divider within its limits, flipping and swapping,
// splitting a widget in place and undoing it.
#include "CaptureAppender.h"
#include "Screens.h"
#include "vek/plind/SplitLayout.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XPanelOldSplit.h"
#include "vek/plind/inline/XPanel_inline.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QMenu>

#include <gtest/gtest.h>

#include <vector>

using vek::XPanelOldSplit;
using vek::XSplitPanelEvent;

namespace {

// Shows a panel with two plain widgets at 50 percent and records its split events. The divider is
// 8 pixels wide, so a width of 408 leaves 400 to share and one percent is 4 pixels.
struct SplitFixture {
    // With vert true the widgets stand side by side and the divider moves horizontally. With false
    // they are stacked.
    SplitFixture(int width, int height, bool vert = true) : panel(vert) {
        first = new QWidget();
        second = new QWidget();
        panel.setWidgets(first, second, 50.0f);
        panel.resize(width, height);
        panel.show();
        QApplication::processEvents();
        // Attached after the panel is shown, so the list starts empty when a test begins. The
        // lambda holds this, so the fixture must stay where it was built.
        panel.listenerSplit += [this](XSplitPanelEvent e) { events.push_back(e); };
    }

    // Asks the panel on every call instead of keeping the pointer, because the panel can drop its
    // divider and then returns null.
    QWidget* bar() { return panel.getSplitter(); }

    // Events as the toolkit delivers them to the divider, positioned on the screen.
    void send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint global) {
        // Worked out anew for each event: the divider moves during a drag, so the same screen
        // point has a different local position afterwards.
        const QPoint local = bar()->mapFromGlobal(global);
        QMouseEvent event(type, local, global, button, held, Qt::NoModifier);
        QApplication::sendEvent(bar(), &event);
    }
    void press(QPoint global) {
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, global);
    }
    // A move is caused by no button. The left one is given as held, which is what makes it a drag.
    void drag(QPoint global) { send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, global); }
    // At the release the button is the cause but no longer among those held.
    void release(QPoint global) {
        send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, global);
    }
    // In screen coordinates and valid for the divider's present place. A new gesture after a move
    // has to ask again.
    QPoint barCentre() { return bar()->mapToGlobal(bar()->rect().center()); }

    XPanelOldSplit panel;
    QWidget* first;
    QWidget* second;
    std::vector<XSplitPanelEvent> events;
};

TEST(SplitPanel, DividerStartsAtThePercentageOfTheFreeWidth) {
    SplitFixture f(408, 100);
    // The divider counts as a component: two widgets and the bar make 3.
    EXPECT_EQ(f.panel.countComponents(), 3);
    // (408 - 8) * 50 / 100 = 200, so the second widget starts at 200 + 8 = 208.
    EXPECT_EQ(f.bar()->geometry().x(), 200);
    EXPECT_EQ(f.bar()->width(), 8);
    EXPECT_EQ(f.first->width(), 200);
    EXPECT_EQ(f.second->geometry().x(), 208);
    EXPECT_EQ(f.panel.getWidget1(), f.first);
    EXPECT_EQ(f.panel.getWidget2(), f.second);
    EXPECT_EQ(f.panel.getWidgetOpposite(f.first), f.second);
    EXPECT_EQ(f.panel.getWidgetOpposite(f.second), f.first);
    EXPECT_TRUE(f.panel.isWidget1(f.first));
    EXPECT_FALSE(f.panel.isWidget1(f.second));
    EXPECT_TRUE(f.panel.isWidget2(f.second));
    // A null pointer must match neither side.
    EXPECT_FALSE(f.panel.isWidget2(nullptr));
}

TEST(SplitPanel, DragsReportPercentagesAndStopAtTheLimits) {
    struct Case {
        const char* name;
        int dx;
        float percent;
        XSplitPanelEvent::LIMITS limits;
        int dividerX;
    };
    // 40 pixels are 10 of the 400 shared, so 50 becomes 60 percent and the divider goes to 240.
    // 200 right would be 100 percent: the event reports the limit 95, but the divider stays at
    // 200. The same holds for 5 on the left.
    const Case cases[] = {
        {"40 right", 40, 60.0f, XSplitPanelEvent::AREA_NEUTRAL, 240},
        {"200 right", 200, 95.0f, XSplitPanelEvent::MAX_REACHED, 200},
        {"200 left", -200, 5.0f, XSplitPanelEvent::MIN_REACHED, 200},
        {"80 left", -80, 30.0f, XSplitPanelEvent::AREA_NEUTRAL, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplitFixture f(408, 100);
        const QPoint start = f.barCentre();
        f.press(start);
        f.drag(start);  // the first drag only records where it starts
        // An ASSERT, since the next lines index the list and must not run when it is empty.
        ASSERT_EQ(f.events.size(), 1u);
        EXPECT_FLOAT_EQ(f.events[0].percent(), 50.0f);
        EXPECT_EQ(f.events[0].limits(), XSplitPanelEvent::AREA_NEUTRAL);
        // The 7 pixels downwards must have no effect on a divider that moves sideways.
        f.drag(start + QPoint(c.dx, 7));
        ASSERT_EQ(f.events.size(), 2u);
        EXPECT_FLOAT_EQ(f.events[1].percent(), c.percent);
        EXPECT_EQ(f.events[1].limits(), c.limits);
        // Lets the layout place the widgets before the divider's position is read.
        QApplication::processEvents();
        // The layout truncates the float share.
        EXPECT_NEAR(f.bar()->geometry().x(), c.dividerX, 1);
        f.release(start + QPoint(c.dx, 7));
    }
}

// The height of 208 leaves 200 to share, so one percent is 2 pixels. 50 up takes 25 percent off,
// and the 150 to the right do not count.
TEST(SplitPanel, StackedDragUsesTheVerticalDisplacement) {
    SplitFixture f(100, 208, false);
    EXPECT_EQ(f.bar()->geometry().y(), 100);
    const QPoint start = f.barCentre();
    f.press(start);
    f.drag(start);
    f.drag(start + QPoint(150, -50));
    ASSERT_EQ(f.events.size(), 2u);
    EXPECT_FLOAT_EQ(f.events[1].percent(), 25.0f);
    EXPECT_EQ(f.bar()->geometry().y(), 50);
}

// Checks that a finished drag leaves no displacement behind that would be added to the next one.
TEST(SplitPanel, SecondDragStartsFromTheNewPlace) {
    SplitFixture f(408, 100);
    QPoint start = f.barCentre();
    f.press(start);
    f.drag(start);
    f.drag(start + QPoint(40, 0));
    f.release(start + QPoint(40, 0));
    // The divider is now 40 pixels further right, so its centre is asked again. The old point
    // would miss it.
    start = f.barCentre();
    f.press(start);
    f.drag(start);
    f.drag(start + QPoint(-20, 0));
    ASSERT_EQ(f.events.size(), 4u);
    // The first drag of the second gesture reports the present 60 percent. The next one goes back
    // by 20 of 400 pixels, which is 5 percent, to 55.
    EXPECT_FLOAT_EQ(f.events[2].percent(), 60.0f);
    EXPECT_FLOAT_EQ(f.events[3].percent(), 55.0f);
}

TEST(SplitPanel, DoubleClickFlipsTheArrangement) {
    // Both sizes are a round number plus the 8 of the divider, so the half is exact either way:
    // 200 across and 100 down.
    SplitFixture f(408, 208);
    f.send(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, f.barCentre());
    EXPECT_FALSE(f.panel.isFlagVert());
    QApplication::processEvents();
    EXPECT_EQ(f.bar()->geometry().y(), 100);
    EXPECT_EQ(f.bar()->width(), 408);
    // The centre is worked out again, as the flipped divider lies elsewhere.
    f.send(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, f.barCentre());
    EXPECT_TRUE(f.panel.isFlagVert());
    QApplication::processEvents();
    EXPECT_EQ(f.bar()->geometry().x(), 200);
}

TEST(SplitPanel, ContextMenuOffersSwapAndOrientation) {
    SplitFixture f(408, 100);
    QStringList names;
    QStringList texts;
    // The press below does not return while the menu is open, so the answer has to be armed
    // beforehand. With no popup the lists stay empty and the comparisons fail.
    QTimer::singleShot(100, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        for (QAction* a : menu->actions()) {
            names << a->objectName();
            texts << a->text();
        }
        // A second loop, so that all names and texts are noted before an entry changes the panel.
        for (QAction* a : menu->actions()) {
            if (a->objectName() == QLatin1String("vek.swap")) {
                menu->setActiveAction(a);
                a->trigger();
            }
        }
        menu->close();
    });
    f.send(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, f.barCentre());
    // The empty entry in the middle is the separator, which has neither name nor text.
    EXPECT_EQ(names, (QStringList{"vek.swap", "", "vek.split.orientation"}));
    EXPECT_EQ(texts, (QStringList{"swap views", "", "swap vert/horz"}));
    EXPECT_EQ(f.panel.getWidget1(), f.second);
    EXPECT_EQ(f.panel.getWidget2(), f.first);
    QApplication::processEvents();
    // The widgets change places while the share stays at 50 percent, so the old second one is at 0
    // and the old first one behind the divider.
    EXPECT_EQ(f.second->geometry().x(), 0);
    EXPECT_EQ(f.first->geometry().x(), 208);
}

// Triggers the actions directly, without the menu. The swap runs after the flip and so is also
// shown to work in the stacked arrangement.
TEST(SplitPanel, ActionsSwapAndFlip) {
    SplitFixture f(408, 208);
    vek::ActionOrientation orientation(&f.panel);
    orientation.trigger();
    EXPECT_FALSE(f.panel.isFlagVert());
    vek::ActionSwap swap(&f.panel);
    swap.trigger();
    EXPECT_EQ(f.panel.getWidget1(), f.second);

    // With one widget there is nothing to swap.
    XPanelOldSplit single;
    auto* only = new QWidget();
    single.setWidget1(only);
    vek::ActionSwap swapSingle(&single);
    swapSingle.trigger();
    EXPECT_EQ(single.countComponents(), 1);
    EXPECT_EQ(single.getWidget1(), only);
    EXPECT_EQ(single.getWidget2(), nullptr);
}

TEST(SplitPanel, PercentSetterKeepsTheLimits) {
    struct Case {
        float in;
        float out;
    };
    // Values outside 5 to 95 are pulled to the nearer limit. 5 itself is allowed, and 42.5 passes
    // unrounded.
    const Case cases[] = {{2.0f, 5.0f}, {99.0f, 95.0f}, {5.0f, 5.0f}, {42.5f, 42.5f}};
    SplitFixture f(408, 100);
    for (const Case& c : cases) {
        f.panel.setPercentDevider(c.in);
        EXPECT_FLOAT_EQ(f.panel.getPercentDevider(), c.out) << c.in;
    }
    f.panel.setPercentMin(20.0f);
    f.panel.setPercentMax(70.0f);
    // The new limits apply to the next value set: 10 is raised to 20, and 80 further down is
    // lowered to 70.
    f.panel.setPercentDevider(10.0f);
    EXPECT_FLOAT_EQ(f.panel.getPercentDevider(), 20.0f);
    f.panel.setPercentDevider(80.0f);
    EXPECT_FLOAT_EQ(f.panel.getPercentDevider(), 70.0f);

    // Without a divider the default limits still hold.
    XPanelOldSplit empty;
    empty.setPercentDevider(99.0f);
    EXPECT_FLOAT_EQ(empty.getPercentDevider(), 95.0f);
}

TEST(SplitPanel, WrongUsesChangeNothing) {
    vektest::CaptureLogger log;
    XPanelOldSplit panel;
    // A second widget needs a first one, so this call is refused and the count stays 0.
    panel.setWidget2(new QLabel("orphan"));
    EXPECT_EQ(panel.countComponents(), 0);
    // The panel cannot hold itself, in either position. The whole call is refused, so the valid
    // label beside it is not added either.
    panel.setWidgets(&panel, new QLabel("a"), 50.0f);
    panel.setWidgets(new QLabel("b"), &panel, 50.0f);
    EXPECT_EQ(panel.countComponents(), 0);
    auto* one = new QWidget();
    panel.setWidget1(one);
    // A second first widget is refused too. It is created as a child of the panel and so is
    // deleted with it, but being a child does not make it a component.
    panel.setWidget1(new QWidget(&panel));
    EXPECT_EQ(panel.countComponents(), 1);
    EXPECT_EQ(panel.getWidget1(), one);
    log.flush();
    // The messages name the class XPanelSplit, not XPanelOldSplit, so a search in the log has to
    // use that spelling.
    EXPECT_TRUE(log->contains("XPanelSplit::setWidgets, qw1 == this"));
    EXPECT_TRUE(log->contains("XPanelSplit::setWidgets, qw2 == this"));
    EXPECT_TRUE(log->contains("XPanelSplit::setWidget2 - 0 widgets!"));
    EXPECT_TRUE(log->contains("XPanelSplit::setWidget1 - more than 0 widgets"));
}

TEST(SplitPanel, SplitInPlaceAndUndo) {
    vek::XPanel host(true);
    auto* a = host.add(new QLabel("a"), false);
    auto* b = host.add(new QLabel("b"), false);
    auto* c = host.add(new QLabel("c"), false);
    host.resize(300, 300);
    host.show();
    auto* added = new QLabel("new");
    // The split panel takes over the slot of c, here index 2, and c and the new label become its
    // two sides. The neighbours at 0 and 1 must not shift.
    XPanelOldSplit* split = XPanelOldSplit::split(c, added, true);
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(host.widgetAt(2), split);
    EXPECT_EQ(host.widgetAt(0), a);
    EXPECT_EQ(host.widgetAt(1), b);
    EXPECT_EQ(split->getWidget1(), c);
    EXPECT_EQ(split->getWidget2(), added);
    EXPECT_FLOAT_EQ(split->getPercentDevider(), 50.0f);
    QApplication::processEvents();
    // Qt hides a widget when its parent changes, so both sides have to be shown again after the
    // move.
    EXPECT_TRUE(c->isVisible());
    EXPECT_TRUE(added->isVisible());

    // A QPointer turns null when its object is deleted, which makes the deletions below visible
    // without touching freed memory.
    QPointer<XPanelOldSplit> guard(split);
    QPointer<QLabel> gone(c);
    // With true the removed component is deleted. The split panel has then one side left, so it
    // goes as well, and that side returns to the old slot in the host.
    QWidget* back = XPanelOldSplit::removeComponent(c, true);
    EXPECT_EQ(back, added);
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(host.widgetAt(2), added);
    EXPECT_EQ(added->parentWidget(), &host);
}

TEST(SplitPanel, RemoveKeepsTheDetachedComponent) {
    vek::XPanel host(true);
    auto* a = new QLabel("a");
    host.add(a, false);
    auto* added = new QLabel("b");
    XPanelOldSplit* split = XPanelOldSplit::split(a, added, false);
    ASSERT_NE(split, nullptr);
    QWidget* back = XPanelOldSplit::removeComponent(added, false);
    EXPECT_EQ(back, a);
    // With false the component is handed back without a parent. It belongs to the caller, who has
    // to delete it.
    EXPECT_EQ(added->parentWidget(), nullptr);
    EXPECT_EQ(host.widgetAt(0), a);
    delete added;

    // From a plain panel the component is only taken out.
    auto* plain = host.add(new QLabel("plain"), false);
    // Null, because a plain panel has no opposite side that could take the place.
    EXPECT_EQ(XPanelOldSplit::removeComponent(plain, false), nullptr);
    EXPECT_EQ(plain->parentWidget(), nullptr);
    EXPECT_FALSE(host.containsWidget(plain));
    delete plain;
}

// The refused calls must leave their widgets alone. These live on the stack, so nothing may take
// ownership of them.
TEST(SplitPanel, SplitRefusals) {
    vektest::CaptureLogger log;
    QWidget orphan;
    QWidget added;
    QWidget noLayout;
    auto* child = new QWidget(&noLayout);
    EXPECT_EQ(XPanelOldSplit::split(nullptr, &added, true), nullptr);
    EXPECT_EQ(XPanelOldSplit::split(&orphan, nullptr, true), nullptr);
    EXPECT_EQ(XPanelOldSplit::split(&orphan, &added, true), nullptr);
    // This one has a parent, but the parent has no layout in which a slot could be replaced.
    EXPECT_EQ(XPanelOldSplit::split(child, &added, true), nullptr);
    EXPECT_EQ(child->parentWidget(), &noLayout);
    EXPECT_EQ(XPanelOldSplit::removeComponent(&orphan, false), nullptr);
    log.flush();
    EXPECT_TRUE(log->contains("XPanelSplit::split, componentCurrent == nullptr !"));
    EXPECT_TRUE(log->contains("XPanelSplit::split, componentNew == nullptr !"));
    EXPECT_TRUE(log->contains("XPanelSplit::split, componentCurrent has no parent !"));
    EXPECT_TRUE(log->contains("XPanelSplit::removeComponent - parent == nullptr"));
}

TEST(SplitPanel, CheckLogicKeepsTheRemainingWidget) {
    SplitFixture f(408, 100);
    QWidget* second = f.second;
    // Takes the widget out behind the panel's back, which leaves the first widget and a divider
    // with nothing to divide, hence the count of 2.
    f.panel.getSplitLayout()->removeWidget(second);
    delete second;
    ASSERT_EQ(f.panel.countComponents(), 2);
    // Clears up that state by dropping the divider, after which getSplitter() gives null and the
    // remaining widget fills all 408 pixels.
    f.panel.checkSplitterLogic();
    EXPECT_EQ(f.panel.countComponents(), 1);
    EXPECT_EQ(f.panel.getSplitter(), nullptr);
    EXPECT_EQ(f.panel.getWidget1(), f.first);
    QApplication::processEvents();
    EXPECT_EQ(f.first->width(), 408);

    f.panel.removeAll();
    EXPECT_EQ(f.panel.countComponents(), 0);
}

TEST(SplitPanel, EventText) {
    const XSplitPanelEvent a(nullptr, 60.0f, XSplitPanelEvent::AREA_NEUTRAL);
    XSplitPanelEvent b(nullptr, 95.0f, XSplitPanelEvent::MAX_REACHED);
    EXPECT_EQ(a.toString(), "[60 %, type:AREA_ NEUTRAL]");
    EXPECT_EQ(b.toString(), "[95 %, type:MAX_REACHED]");
    // The assignment has to carry over both the percentage and the kind of limit.
    b = a;
    EXPECT_EQ(b.limits(), XSplitPanelEvent::AREA_NEUTRAL);
    EXPECT_FLOAT_EQ(b.percent(), 60.0f);
}

TEST(SplitPanel, Screenshot) {
    XPanelOldSplit panel(true);
    auto* left = new vek::XLabel("Left side");
    auto* right = new vek::XLabel("Right side");
    left->setAlignment(Qt::AlignCenter);
    right->setAlignment(Qt::AlignCenter);
    panel.setWidgets(left, right, 50.0f);
    panel.resize(408, 200);
    const QImage image = vektest::grabScreen(&panel, "split_panel");
    ASSERT_FALSE(image.isNull());
    // The divider covers the columns 200 to 207, so 204 lies inside it. 100 is the middle of the
    // left side and must look different.
    EXPECT_TRUE(vektest::colourNear(image, 204, 100, QColor("#d3d1cf")));
    EXPECT_FALSE(vektest::colourNear(image, 100, 100, QColor("#d3d1cf")));
}

}  // namespace
