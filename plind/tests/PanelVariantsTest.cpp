// The panel variants: the window's content panel, the one-widget grid, the stacked panel with
// its overlay placement, and the glass panel.
#include "CaptureAppender.h"
#include "ChildProcess.h"
#include "QtPrint.h"
#include "Screens.h"
#include "vek/LogLevel.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XPanelGrid.h"
#include "vek/plind/XPanelStacked.h"
#include "vek/plind/XTools.h"

#include <QGridLayout>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using vek::XMainPanel;
using vek::XPanel;
using vek::XPanelGrid;
using vek::XPanelStacked;

namespace {

// A widget with a fixed size hint and policy.
class Box : public QWidget {
public:
    // One policy serves both axes: Fixed holds the box at its hint, and Expanding lets it fill the
    // room it is given. The expected rectangles below are worked out from these two cases.
    Box(int w, int h, QSizePolicy::Policy policy) : hint(w, h) { setSizePolicy(policy, policy); }
    QSize sizeHint() const override { return hint; }

private:
    QSize hint;
};

// Three nested panels, main around sub around subSub, for tests that must know which panel lies
// under a point. The raw pointers are not deleted here.
struct Window {
    XMainPanel main{true};
    XPanel* sub;
    XPanel* subSub;
    Window() {
        // The margin leaves a 20-pixel strip that belongs to main alone, which is why points such
        // as (2, 2) and (3, 3) hit no inner panel.
        main.setMargins(20, 20, 20, 20);
        sub = main.createPanelVertical(false);
        sub->setMinimumSize(150, 80);
        subSub = sub->createPanelVertical(false);
        subSub->setMinimumSize(60, 40);
        main.resize(300, 250);
        main.show();
    }
};

TEST(XMainPanel, FindsTheInnermostPanelUnderAPoint) {
    Window w;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.main));
    EXPECT_EQ(w.main.name(), "XMainPanel");
    EXPECT_EQ(w.main.toString(), "XMainPanel");
    // The type string stays that of the base panel, while name() and toString() give the class
    // itself.
    EXPECT_EQ(w.main.type_as_string(), "XPanel");
    EXPECT_EQ(w.main.getPanelByZOrder(w.main.mapToGlobal(QPoint(2, 2))), &w.main);
    // This point lies in all three panels at once, so the lookup has to go on past main and sub to
    // the deepest one.
    EXPECT_EQ(w.main.getPanelByZOrder(w.subSub->mapToGlobal(w.subSub->rect().center())), w.subSub);
    const QPoint inSubOnly = w.sub->mapToGlobal(QPoint(w.sub->width() - 3, 3));
    // Guards the next check: if subSub reached into this corner, finding sub there would no longer
    // be the right answer.
    ASSERT_FALSE(w.subSub->containsPointGlobal(inSubOnly));
    EXPECT_EQ(w.main.getPanelByZOrder(inSubOnly), w.sub);
}

TEST(XMainPanel, CtrlAltPressFlickersTheSubPanelInDebugMode) {
    // Debug mode is on just while the window is built, and the flicker is still expected
    // afterwards, so the panels take up the setting at construction. It is switched off before the
    // first assertion, so an early return cannot leave it on for the tests that follow.
    vek::XTools::setDebug(true);
    Window w;
    vek::XTools::setDebug(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.main));
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;

    // The main panel itself does not flicker, even with both modifiers held.
    QTest::mousePress(&w.main, Qt::LeftButton, ctrlAlt, QPoint(3, 3));
    QTest::mouseRelease(&w.main, Qt::LeftButton, ctrlAlt, QPoint(3, 3));
    EXPECT_TRUE(w.main.styleSheet().isEmpty());

    // Control without Alt is not enough.
    QTest::mousePress(w.sub, Qt::LeftButton, Qt::ControlModifier, QPoint(3, 3));
    QTest::mouseRelease(w.sub, Qt::LeftButton, Qt::ControlModifier, QPoint(3, 3));
    EXPECT_TRUE(w.sub->styleSheet().isEmpty());

    // Started before the press, so the measured time covers the whole flicker.
    QElapsedTimer clock;
    clock.start();
    // The top right corner is covered by sub but not by subSub, so sub is the innermost panel
    // under the press.
    QTest::mousePress(w.sub, Qt::LeftButton, ctrlAlt, QPoint(w.sub->width() - 3, 3));
    QTest::mouseRelease(w.sub, Qt::LeftButton, ctrlAlt, QPoint(w.sub->width() - 3, 3));
    EXPECT_TRUE(w.sub->styleSheet().contains("#ff0000"));
    EXPECT_TRUE(w.main.styleSheet().isEmpty());
    // The second colour comes later from the event loop. With the check below, the change has to
    // take at least 900 ms and has to arrive within the 3000 ms wait.
    QTRY_VERIFY_WITH_TIMEOUT(w.sub->styleSheet().contains("#efefef"), 3000);
    EXPECT_GE(clock.elapsed(), 900);
}

// Repeats the Ctrl+Alt press on a window built with debug mode off. It relies on the test above
// having reset the switch, which is shared by the process.
TEST(XMainPanel, WithoutDebugModeAPressFlickersNothing) {
    Window w;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.main));
    QTest::mousePress(w.sub, Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, QPoint(3, 3));
    EXPECT_TRUE(w.sub->styleSheet().isEmpty());
}

TEST(XMainPanel, RefreshGuiRepaintsTheHierarchy) {
    vektest::CaptureLogger log;
    Window w;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.main));
    int painted = 0;
    // Counts paint events through a reference to the test's own variable, so the test can reset
    // the count between steps. Returning false lets the panel still paint itself.
    class Counter : public QObject {
    public:
        explicit Counter(int& n) : count(n) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++count;
            return false;
        }
        int& count;
    } counter(painted);
    // The filter sits on the innermost panel, two levels below the one that is refreshed, so a
    // count there shows that the refresh went down the hierarchy.
    w.subSub->installEventFilter(&counter);
    // Paints still pending from the showing are handled first and then wiped from the count;
    // otherwise they could pass for the refresh.
    QCoreApplication::processEvents();
    painted = 0;
    w.main.refreshGUI();
    QTRY_VERIFY_WITH_TIMEOUT(painted > 0, 3000);
    log.flush();
    // One line for the whole refresh, although three panels are involved.
    EXPECT_EQ(log->count("XContenPanel::refreshGUI"), 1);
}

// Run in a process of its own, because the second addWidget() on a one-widget grid ends the
// process. The return of 0 would show that the check did not fire, since the parent expects 1.
VEK_TEST_CHILD(gridSecondWidget) {
    XPanelGrid grid(true);
    grid.addWidget(new QLabel("a"), 0, 0, false);
    grid.addWidget(new QLabel("b"), 0, 1, false);
    return 0;
}

TEST(XPanelGrid, HoldsOneWidgetThatCanBeSwapped) {
    vektest::CaptureLogger log;
    XPanelGrid grid;
    EXPECT_TRUE(grid.isEmpty());
    EXPECT_EQ(grid.toString(), "XPanelGrid");
    auto* a = new QLabel("a");
    auto* b = new QLabel("b");
    int fired = 0;
    grid.listenerChanged += [&fired] { ++fired; };
    EXPECT_EQ(grid.addWidget(a, 0, 0, false), a);
    auto* layout = static_cast<QGridLayout*>(grid.layout());
    // A widget that is added sits centred in its cell. The replacement further down gets no
    // alignment and an expanding policy instead, so it fills the cell.
    EXPECT_EQ(layout->itemAtPosition(0, 0)->alignment(), Qt::AlignCenter);
    EXPECT_TRUE(grid.hasOneWidget());
    EXPECT_EQ(grid.replaceWidgetOne(b), a);
    EXPECT_EQ(grid.widgetOne(), b);
    // The replaced widget leaves the layout but stays a child of the grid, so Qt still deletes it
    // with the grid. The same holds for the removed one below; a caller who wants to keep such a
    // widget has to give it another parent.
    EXPECT_EQ(a->parentWidget(), &grid);
    EXPECT_EQ(b->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(layout->itemAtPosition(0, 0)->alignment(), Qt::Alignment());
    EXPECT_EQ(grid.removeWidgetOne(), b);
    EXPECT_TRUE(grid.isEmpty());
    EXPECT_EQ(b->parentWidget(), &grid);
    // Adding, replacing and removing all leave this list silent.
    EXPECT_EQ(fired, 0);

    XPanelGrid many(false);
    many.addWidget(new QLabel("1"), 0, 0, true);
    many.addWidget(new QLabel("2"), 1, 0, true);
    EXPECT_FALSE(many.hasOneWidget());
    EXPECT_FALSE(many.isEmpty());
    log.flush();
    // The test asks hasOneWidget() once on this grid but expects two lines, so the count also
    // depends on what the panel calls inside.
    EXPECT_EQ(log->count("XPanelGrid::hasOneWidget, countChildren:2"), 2);

    const vektest::ChildResult r = vektest::runChild("gridSecondWidget");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.all().contains("bool expression failure:")) << r.all().toStdString();
    EXPECT_TRUE(r.all().contains("plind/src/panel/XPanelGrid")) << r.all().toStdString();
}

TEST(XPanelStacked, OverlayPlacesByAlignmentAndOffset) {
    struct Row {
        const char* name;
        QSizePolicy::Policy policy;
        Qt::Alignment alignment;
        QPoint offset;
        QRect expected;
    };
    // All rows use a 300x200 panel. Right and bottom with (-5, -5): x = 300 - 100 - 5 = 195 and y
    // = 200 - 20 - 5 = 175. An expanding box moved by 10 gives up that much width, 300 - 10 = 290.
    // Centred: (300 - 100) / 2 = 100 and (200 - 20) / 2 = 90. Without alignment the offset counts
    // from the top left corner.
    const Row rows[] = {
        {"fixed right|bottom (-5, -5)",
         QSizePolicy::Fixed,
         Qt::AlignRight | Qt::AlignBottom,
         {-5, -5},
         {195, 175, 100, 20}},
        {"expanding (10, 0)",
         QSizePolicy::Expanding,
         Qt::AlignLeft | Qt::AlignTop,
         {10, 0},
         {10, 0, 290, 200}},
        {"centred", QSizePolicy::Fixed, Qt::AlignCenter, {0, 0}, {100, 90, 100, 20}},
        {"no alignment (3, 4)", QSizePolicy::Fixed, Qt::Alignment(), {3, 4}, {3, 4, 100, 20}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        XPanelStacked overlay(true);
        overlay.resize(300, 200);
        overlay.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&overlay));
        auto* box = new Box(100, 20, row.policy);
        overlay.addWidget(box, row.alignment, row.offset);
        QTRY_COMPARE_WITH_TIMEOUT(box->geometry(), row.expected, 2000);
        EXPECT_TRUE(box->isVisible());
        // Box does not set this attribute itself; the overlay does when it takes the widget in.
        EXPECT_TRUE(box->testAttribute(Qt::WA_AlwaysStackOnTop));
    }
}

TEST(XPanelStacked, AlignmentAndOffsetChangesPlaceAgain) {
    XPanelStacked overlay(true);
    overlay.resize(300, 200);
    overlay.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&overlay));
    auto* back = new Box(50, 50, QSizePolicy::Expanding);
    auto* box = new Box(100, 20, QSizePolicy::Fixed);
    overlay.addWidget(back, Qt::Alignment(), QPoint());
    overlay.addWidget(box, Qt::AlignRight | Qt::AlignTop, QPoint());
    QCoreApplication::processEvents();  // widgets added to a shown panel show from the loop
    QTRY_COMPARE_WITH_TIMEOUT(box->geometry(), QRect(200, 0, 100, 20), 2000);
    overlay.set_alignment(box, Qt::AlignLeft | Qt::AlignBottom);
    QTRY_COMPARE_WITH_TIMEOUT(box->geometry(), QRect(0, 180, 100, 20), 2000);
    // The new offset is added to the alignment set before: x = 0 + 7, y = 200 - 20 - 3 = 177.
    // After the resize the same rule gives y = 300 - 20 - 3 = 277, so both settings outlast a
    // change of size.
    overlay.set_offset(box, QPoint(7, -3));
    QTRY_COMPARE_WITH_TIMEOUT(box->geometry(), QRect(7, 177, 100, 20), 2000);
    overlay.resize(400, 300);
    QTRY_COMPARE_WITH_TIMEOUT(box->geometry(), QRect(7, 277, 100, 20), 2000);
    EXPECT_EQ(back->geometry(), QRect(0, 0, 400, 300));
    // Both stay visible whichever is current.
    overlay.setCurrentIndex(0);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(back->isVisible());
}

TEST(XPanelStacked, CurrentWidgetAndListeners) {
    vektest::CaptureLogger log;
    XPanelStacked stack;
    EXPECT_EQ(stack.toString(), "XPanelStacked");
    EXPECT_EQ(stack.layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    std::vector<int> current;
    std::vector<int> removed;
    stack.listenerCurrentChanged += [&current](int i) { current.push_back(i); };
    stack.listenerWidgetRemoved += [&removed](int i) { removed.push_back(i); };
    auto* a = stack.add(new QLabel("a"), false);
    auto* b = stack.add(new QLabel("b"), false);
    EXPECT_EQ(stack.currentWidget(), a);
    EXPECT_TRUE(stack.isCurrentWidget(a));
    stack.setCurrentIndex(1);
    EXPECT_TRUE(stack.isCurrentWidget(b));
    stack.setCurrentWidget(a);
    stack.remove(b, true);
    // The first widget added becomes current (0), the second add reports nothing, then come index
    // 1 and the return to a (0). Removing b, which is not current, adds no entry here.
    EXPECT_EQ(current, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(removed, (std::vector<int>{1}));
    EXPECT_FALSE(stack.isCurrentWidget(nullptr));

    XPanelStacked empty;
    EXPECT_EQ(empty.currentWidget(), nullptr);

    XPanelStacked other;
    // Takes the stacked layout away. From here the calls that need it write a log line and change
    // nothing, and currentWidget() answers null.
    other.set_vertical_layout();
    other.setCurrentIndex(1);
    other.setCurrentWidget(a);
    EXPECT_EQ(other.currentWidget(), nullptr);
    log.flush();
    EXPECT_EQ(log->count("XPanelStacked::setCurrentIndex, NO QStackedLayout, index:1"), 1);
    EXPECT_EQ(log->count("XPanelStacked::setCurrentWidget, NO QStackedLayout"), 1);
    EXPECT_EQ(log->count("XPanelStacked::currentWidget, NO QStackedLayout"), 1);
    // Comes from the empty stack, which has its stacked layout but no widget in it; the line above
    // it comes from the stack without that layout.
    EXPECT_EQ(log->count("XPanelStacked::currentWidget, no widget ???"), 1);
    EXPECT_EQ(log->count("XPanelStacked::isCurrentWidget, widget == nullptr"), 1);
}

// Adding with alignment and offset is allowed on overlay stacks alone, so this child is expected
// to end before its return.
VEK_TEST_CHILD(stackedAddToPlain) {
    XPanelStacked stack(false);
    stack.addWidget(new QLabel("x"), Qt::AlignLeft, QPoint());
    return 0;
}

TEST(XPanelStacked, OverlayAddOnAPlainStackEndsTheProcess) {
    const vektest::ChildResult r = vektest::runChild("stackedAddToPlain");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.all().contains("overlay == NULL")) << r.all().toStdString();
    EXPECT_TRUE(r.all().contains("plind/src/panel/XPanelStacked")) << r.all().toStdString();
}

TEST(XPanelStackedGlas, GlassLabelCoversThePanelAfterTheNextResize) {
    vek::XPanelStackedGlas glass;
    auto* under = new Box(80, 30, QSizePolicy::Fixed);
    glass.addWidget(under, Qt::AlignCenter, QPoint());
    glass.resize(400, 300);
    glass.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&glass));
    QCoreApplication::processEvents();
    vek::XLabel* label = glass.create_glass_label();
    EXPECT_EQ(label->pos(), QPoint(0, 0));
    // The new label starts at its own hint in the corner and does not cover the panel yet.
    EXPECT_EQ(label->size(), label->sizeHint());
    QCoreApplication::processEvents();
    // Qt sends no resize event when the size stays the same, so the panel goes to 401 and back to
    // get a real one that ends at 400x300.
    glass.resize(401, 300);
    glass.resize(400, 300);
    QTRY_COMPARE_WITH_TIMEOUT(label->geometry(), QRect(0, 0, 400, 300), 2000);
    // Raised: it is the topmost child at the centre.
    EXPECT_EQ(glass.childAt(200, 150), label);
    // Raising a widget in Qt moves it to the end of its parent's child list.
    EXPECT_EQ(glass.children().last(), label);
}

TEST(XPanelStacked, OverlayScreenshot) {
    XPanelStacked overlay(true);
    auto* content = new vek::XLabel(
        "Overlay panel: the text lies under\nthe corner button, which keeps its\nplace at the "
        "bottom right.",
        "");
    content->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    content->setMinimumSize(300, 160);
    content->setMargin(8);
    overlay.addWidget(content, Qt::Alignment(), QPoint());
    // This alignment places the label within the overlay, while the label's own setAlignment()
    // above places the text within the label.
    overlay.set_alignment(content, Qt::AlignLeft | Qt::AlignTop);
    auto* corner = new vek::XButton("Corner", "");
    overlay.addWidget(corner, Qt::AlignRight | Qt::AlignBottom, QPoint(-25, -25));
    const QImage image = vektest::grabScreen(&overlay, "overlay");
    ASSERT_FALSE(vektest::isBlank(image));
    const QSize size = overlay.size();
    const QSize hint = corner->sizeHint();
    // The size is read back because the test does not fix it. With an overlay of 300x160 and a
    // hint of 80x24, the button would sit at (300 - 80 - 25, 160 - 24 - 25) = (195, 111).
    EXPECT_EQ(corner->geometry(),
              QRect(size.width() - hint.width() - 25, size.height() - hint.height() - 25,
                    hint.width(), hint.height()));
    EXPECT_EQ(overlay.childAt(corner->geometry().center()), corner);
}

}  // namespace
