// The scroll panes: a painted child scrolled by two bars in its own units, the paced scroll
// area, the vertical scroll panel with its one-shot requests and visible widgets, and the
// scroll area whose inner panel keeps the size of its contents.
#include "vek/LogLevel.h"
#include "vek/plind/BasicScrollChild.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XScrollArea.h"
#include "vek/plind/XScrollPane.h"
#include "vek/plind/XScrollPanelVertical.h"
#include "vek/plind/XTools.h"
#include "vek/plind/XVScrollPanel.h"

#include "CaptureAppender.h"
#include "Screens.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Exercises scrolling widgets, mostly in windows that are really shown. A RowsChild tells its pane
// how many rows and columns it has, the pane turns them into bar ranges, and the child reads the
// position back through the pane when it paints. AreaFixture and PanelFixture instead count the
// reports of a scroll area and a scroll panel, at once or paced by a timer. Layout, timers and
// repaints depend on the event loop, so tests wait for exposure and run events before they look at
// pixels, ranges or delayed reports.
constexpr int kRowHeight = 20;

// Steps the hue by 47 degrees so that neighbouring rows are easy to tell apart: rows 40, 41 and 42
// get the hues 80, 127 and 174. The screenshot test calculates its expected colours with the same
// function.
QColor rowColour(int row) { return QColor::fromHsv((row * 47) % 360, 90, 250); }

// Rows of 20 pixels, each in a colour of its own and labelled, painted from the pane's
// vertical position: the first row shown is the scroll position.
class RowsChild : public vek::BasicScrollChild {
public:
    int getRows() const override { return rows; }
    int getColumns() const override { return columns; }
    unsigned int getLinesPerClientRect() const override { return lines; }

    // Plain fields behind the overrides, so a test can change the extents after the pane was
    // built. The pane notices that only in updateScrollDimension.
    int rows = 11;
    int columns = 11;
    unsigned int lines = 1;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        // Tests set this to 0 and wait for it to grow, which shows that a scroll led to a repaint.
        ++paints;
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        // With no rows the bar's range ends at -1, so the position can be negative; painting then
        // starts at row 0.
        const int first = std::max(getPosV(), 0);
        // The row at the scroll position is drawn at y 0, so one unit of the bar is one whole row.
        // At position 40, a child 200 pixels high paints rows 40 to 49. Past the last row the
        // white background stays.
        for (int row = first, y = 0; row < rows && y < height(); ++row, y += kRowHeight) {
            painter.fillRect(QRect(0, y, width(), kRowHeight), rowColour(row));
            painter.setPen(Qt::black);
            // The horizontal position shifts only the text, one pixel per unit; the coloured bands
            // keep the full width.
            painter.drawText(QRect(6 - getPosH(), y, width(), kRowHeight), Qt::AlignVCenter,
                             QStringLiteral("Line %1").arg(row));
        }
    }
};

// Searches all descendants, since the bars sit in inner panels and not directly in the pane. Gives
// null when no bar has that orientation.
QScrollBar* barOf(vek::XScrollPane& pane, Qt::Orientation orientation) {
    for (QScrollBar* bar : pane.findChildren<QScrollBar*>()) {
        if (bar->orientation() == orientation) return bar;
    }
    return nullptr;
}

struct PaneFixture {
    PaneFixture(int rows, int columns, unsigned int lines) : child(new RowsChild()) {
        // The extents are set before the pane is built because it takes its ranges at that moment:
        // 50 rows give a vertical bar from 0 to 49.
        child->rows = rows;
        child->columns = columns;
        child->lines = lines;
        pane = std::make_unique<vek::XScrollPane>(child);
        barV = barOf(*pane, Qt::Vertical);
        barH = barOf(*pane, Qt::Horizontal);
    }
    // The pane owns the child, so this pointer is dead once pane has been reset.
    RowsChild* child;
    std::unique_ptr<vek::XScrollPane> pane;
    QScrollBar* barV = nullptr;
    QScrollBar* barH = nullptr;
};

TEST(ScrollPane, AdoptsTheChildAndTakesItsRanges) {
    PaneFixture f(50, 74, 1);
    ASSERT_NE(f.barV, nullptr);
    ASSERT_NE(f.barH, nullptr);
    EXPECT_EQ(f.barV->objectName(), QStringLiteral("scrollBarV_of_pan1"));
    EXPECT_EQ(f.child->getScrollPane(), f.pane.get());
    EXPECT_EQ(f.child->parentWidget()->objectName(), QStringLiteral("pan1_of_XScrollPane"));
    EXPECT_EQ(f.barV->parentWidget(), f.child->parentWidget());
    // This name is also used to find things: BarsShowAndHide reaches the corner label through it.
    EXPECT_EQ(f.barH->parentWidget()->objectName(), QStringLiteral("pan2_of_XScrollPane"));
    EXPECT_EQ(f.pane->toString(), QStringLiteral("XScrollPane"));
    EXPECT_EQ(f.barV->minimum(), 0);
    EXPECT_EQ(f.barV->maximum(), 49);
    EXPECT_EQ(f.barH->minimum(), 0);
    EXPECT_EQ(f.barH->maximum(), 73);
    EXPECT_EQ(f.pane->getPosV(), 0);

    // Extents change only through updateScrollDimension; a negative maximum reaches the bar.
    f.child->rows = 0;
    f.child->columns = 5;
    EXPECT_EQ(f.barV->maximum(), 49);
    f.pane->updateScrollDimension();
    EXPECT_EQ(f.barV->maximum(), -1);
    // No rows give a maximum of -1, and QAbstractSlider::setMaximum pulls a larger minimum down
    // with it. The next update therefore has to raise the minimum to 0 again, which the 30 rows
    // below check.
    EXPECT_EQ(f.barV->minimum(), -1);
    EXPECT_EQ(f.barH->maximum(), 4);
    f.child->rows = 30;
    f.pane->updateScrollDimension();
    EXPECT_EQ(f.barV->minimum(), 0);
    EXPECT_EQ(f.barV->maximum(), 29);

    // The child belongs to the pane.
    QPointer<QWidget> child(f.child);
    f.pane.reset();
    // A QPointer becomes null when its object is destroyed, so the deletion can be seen without
    // touching the dead child.
    EXPECT_TRUE(child.isNull());
}

TEST(ScrollPane, ScrollToPosSetsBothOrNothing) {
    const struct {
        int h;
        int v;
        int expectH;
        int expectV;
    } cases[] = {
        {3, 7, 3, 7}, {3, 11, 1, 1},    {11, 3, 1, 1}, {-1, 5, 1, 1},
        {0, 0, 0, 0}, {10, 10, 10, 10}, {5, -1, 1, 1},
    };
    for (const auto& c : cases) {
        PaneFixture f(11, 11, 1);
        // Starting at 1, 1 separates a refused call from one that falls back to 0. For 3, 11 the
        // column is valid but the row is beyond 10, so neither bar moves.
        f.pane->scrollToPos(1, 1);
        f.pane->scrollToPos(c.h, c.v);
        EXPECT_EQ(f.pane->getPosH(), c.expectH) << c.h << "," << c.v;
        EXPECT_EQ(f.pane->getPosV(), c.expectV) << c.h << "," << c.v;
        EXPECT_EQ(f.child->getPosH(), c.expectH);
        EXPECT_EQ(f.child->getPosV(), c.expectV);
    }
}

TEST(ScrollPane, ScrollToPosKinds) {
    // The expected rows fit maximum - lines / 2 for the half page and maximum - lines + 2 for the
    // page, held between 0 and the maximum. With 101 rows and 30 lines that is 100 - 15 = 85 and
    // 100 - 30 + 2 = 72. With 1 line the page target is 101 and becomes 100.
    const struct {
        int rows;  // the maximum is rows - 1
        // Unsigned, so it can exceed the range of int. With 4000000000 lines, a target calculated
        // in 32 bits would wrap to a large positive number and end at 100; the table expects 0.
        unsigned int lines;
        // Kept as an int and cast at the call, so that the table can also hold a value outside the
        // named kinds.
        int kind;
        int expected;
    } cases[] = {
        {101, 30, vek::SCROLL_LAST_HALF_PAGE, 85},
        {101, 30, vek::SCROLL_LAST_PAGE, 72},
        {11, 30, vek::SCROLL_LAST_HALF_PAGE, 0},  // negative target
        {11, 30, vek::SCROLL_LAST_PAGE, 0},
        {101, 30, vek::SCROLL_TOP, 0},
        {101, 30, vek::SCROLL_BOTTOM, 100},
        {101, 1, vek::SCROLL_LAST_PAGE, 100},  // beyond the maximum: the maximum
        {101, 2, vek::SCROLL_LAST_PAGE, 100},
        {101, 1, vek::SCROLL_LAST_HALF_PAGE, 100},
        {101, 30, 7, 100},  // any other kind: the maximum
        {101, 4000000000u, vek::SCROLL_LAST_PAGE, 0},
    };
    for (const auto& c : cases) {
        PaneFixture f(c.rows, 11, c.lines);
        // Starts inside the range and away from the expected result, at 50 for 101 rows and at 6
        // for 11, so a call that does nothing is noticed.
        f.pane->scrollToPosV(50 % c.rows);
        f.pane->scrollToPos(static_cast<vek::SCROLL_POS>(c.kind));
        EXPECT_EQ(f.pane->getPosV(), c.expected)
            << "rows " << c.rows << ", lines " << c.lines << ", kind " << c.kind;
    }
}

TEST(ScrollPane, SingleAxisAndRelativeScrolling) {
    // The maxima are 20 and 30. A single-axis call outside its range is ignored, while
    // scrollRelative stops at the nearer end. Adding INT_MAX to position 20 would overflow an int,
    // yet the result has to be 20.
    PaneFixture f(21, 31, 5);
    const struct {
        const char* what;
        std::function<void(vek::XScrollPane&)> act;
        int h;
        int v;
    } steps[] = {
        {"v in range", [](vek::XScrollPane& p) { p.scrollToPosV(20); }, 0, 20},
        {"v above", [](vek::XScrollPane& p) { p.scrollToPosV(21); }, 0, 20},
        {"v below", [](vek::XScrollPane& p) { p.scrollToPosV(-1); }, 0, 20},
        {"h in range", [](vek::XScrollPane& p) { p.scrollToPosH(30); }, 30, 20},
        {"h above", [](vek::XScrollPane& p) { p.scrollToPosH(31); }, 30, 20},
        {"back 5", [](vek::XScrollPane& p) { p.scrollRelative(-5); }, 30, 15},
        {"past the top", [](vek::XScrollPane& p) { p.scrollRelative(-1000); }, 30, 0},
        {"past the end", [](vek::XScrollPane& p) { p.scrollRelative(1000); }, 30, 20},
        {"no overflow", [](vek::XScrollPane& p) { p.scrollRelative(INT_MAX); }, 30, 20},
    };
    // The steps share one pane and each starts where the one before ended, so their order matters:
    // "back 5" gives 15 only because the position was 20.
    for (const auto& s : steps) {
        s.act(*f.pane);
        EXPECT_EQ(f.pane->getPosH(), s.h) << s.what;
        EXPECT_EQ(f.pane->getPosV(), s.v) << s.what;
    }
    f.pane->set_scroll_page_step_v(7);
    // A page step that has been set wins over the value passed in, so 7 comes back and not 123.
    EXPECT_EQ(f.pane->scroll_page_step_v(123), 7);
}

TEST(ScrollPane, OutOfRangeLinesOnlyWithTheDebugSwitch) {
    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());
    PaneFixture f(11, 11, 1);
    // The calls made with the switch off use 12, the later ones 13 and -2, so the number in a log
    // line tells which call wrote it.
    f.pane->scrollToPosH(12);
    f.pane->scrollToPosV(12);
    vek::XTools::setDebug(true);
    f.pane->scrollToPosH(13);
    f.pane->scrollToPosV(-2);
    vek::XTools::setDebug(false);
    log.flush();
    EXPECT_FALSE(log->contains(QStringLiteral("index: [12]")));
    // The two axes report at different levels: a warning for the horizontal one, a debug line for
    // the vertical one.
    vektest::expectLinesInOrder(
        log,
        {{vek::LOG_WARN,
          QStringLiteral("XScrollPane::scrollToPosH - index: [13] out of bounds [0 - 10]")},
         {vek::LOG_DEBUG,
          QStringLiteral("XScrollPane::scrollToPosV - index: [-2] out of bounds [0 - 10]")}},
        false);
}

TEST(ScrollPane, ChildWithoutPaneAnswersZeroWithAWarning) {
    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());
    // Without a pane there are no bars to ask, so both positions fall back to 0. The warnings are
    // expected although this test does not turn the debug switch on.
    RowsChild loose;
    EXPECT_EQ(loose.getScrollPane(), nullptr);
    EXPECT_EQ(loose.getPosH(), 0);
    EXPECT_EQ(loose.getPosV(), 0);
    // The qualified name skips the override in RowsChild and asks the base class for its default.
    EXPECT_EQ(loose.vek::BasicScrollChild::getLinesPerClientRect(), 1u);
    log.flush();
    vektest::expectLinesInOrder(
        log,
        {{vek::LOG_WARN, QStringLiteral("BasicScrollChild::getPosH(), scroll == nullptr")},
         {vek::LOG_WARN, QStringLiteral("BasicScrollChild::getPosV(), scroll == nullptr")}},
        false);
}

TEST(ScrollPane, MovingABarRepaintsTheChild) {
    PaneFixture f(200, 11, 1);
    f.pane->resize(300, 200);
    f.pane->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.pane.get()));
    // Gives the paints caused by showing the window time to pass before the moves are counted.
    QTest::qWait(20);
    const struct {
        const char* what;
        std::function<void()> act;
    } moves[] = {
        {"bar value", [&] { f.barV->setValue(40); }},
        {"horizontal bar", [&] { f.barH->setValue(3); }},
        {"scrollToPos", [&] { f.pane->scrollToPos(vek::SCROLL_BOTTOM); }},
        {"same position again", [&] { f.pane->scrollToPos(vek::SCROLL_BOTTOM); }},
        {"relative", [&] { f.pane->scrollRelative(-3); }},
    };
    for (const auto& m : moves) {
        // Runs what the previous move left in the queue before the count is cleared, so an old
        // repaint cannot pass for a new one.
        QCoreApplication::processEvents();
        f.child->paints = 0;
        // Going to the bottom a second time leaves the bar's value as it is, and Qt then sends no
        // valueChanged. The repaint expected there cannot depend on that signal.
        m.act();
        QTRY_VERIFY2(f.child->paints > 0, m.what);
    }
}

TEST(ScrollPane, BarsShowAndHide) {
    PaneFixture f(20, 20, 1);
    f.pane->resize(200, 150);
    f.pane->show();
    // isVisible is true only if all ancestors are shown too, so the pane has to be on screen
    // before the corner and the bars are checked.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.pane.get()));
    auto* corner = f.pane->findChild<QWidget*>(QStringLiteral("pan2_of_XScrollPane"))
                       ->findChild<vek::XLabel*>();
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->width(), 15);
    EXPECT_TRUE(f.pane->isScrollBarVerticalVisible());
    EXPECT_TRUE(f.pane->isScrollBarHorizontalVisible());
    f.pane->showScrollBarHorizontal(false);
    EXPECT_FALSE(f.pane->isScrollBarHorizontalVisible());
    EXPECT_FALSE(corner->isVisible()) << "the corner goes with the horizontal bar";
    EXPECT_TRUE(f.pane->isScrollBarVerticalVisible());
    f.pane->showScrollBarVertical(false);
    EXPECT_FALSE(f.pane->isScrollBarVerticalVisible());
    EXPECT_FALSE(f.barV->isVisible());
    f.pane->showScrollBarHorizontal(true);
    f.pane->showScrollBarVertical(true);
    EXPECT_TRUE(corner->isVisible());
    EXPECT_TRUE(f.barV->isVisible());
    // The check is off until it is asked for. Only the stored flag is tested here, not an effect
    // on the bars.
    EXPECT_FALSE(f.pane->isCheckScrollBarVisibilty());
    f.pane->setCheckScrollBarVisibilty(true);
    EXPECT_TRUE(f.pane->isCheckScrollBarVisibilty());
}

TEST(ScrollPane, ScreenshotShowsTheRowsFromThePosition) {
    PaneFixture f(100, 40, 9);
    f.pane->resize(320, 220);
    f.pane->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.pane.get()));
    // The horizontal position comes first, so this is column 0 and row 40. The events run next let
    // the child repaint before the grab.
    f.pane->scrollToPos(0, 40);
    QCoreApplication::processEvents();
    const QImage shot = vektest::grabScreen(f.pane.get(), QStringLiteral("scroll_pane"));
    ASSERT_FALSE(vektest::isBlank(shot));
    // The first row shown is row 40, then 41, 42 below it.
    const int x = f.child->width() - 10;
    for (int i = 0; i < 3; ++i) {
        // Samples the middle of each band, at y 10, 30 and 50, close to the right edge where the
        // label text does not reach. Child coordinates are used directly in the grab of the pane,
        // which relies on the child starting at the pane's top left corner.
        const int y = i * kRowHeight + kRowHeight / 2;
        EXPECT_TRUE(vektest::colourNear(shot, x, y, rowColour(40 + i), 4)) << "row " << 40 + i;
    }
    // The vertical bar sits right of the child and the corner below it.
    const QPoint barCentre = f.barV->mapTo(f.pane.get(), f.barV->rect().center());
    EXPECT_GT(barCentre.x(), f.child->width());
    EXPECT_FALSE(vektest::colourNear(shot, barCentre.x(), barCentre.y(), rowColour(40), 4));
}

// Keeps the event loop running while it waits, so timers can fire; a plain sleep would hold them
// back.
void waitMs(int ms) { QTest::qWait(ms); }

struct AreaFixture {
    AreaFixture() {
        auto* tall = new QWidget();
        tall->setMinimumSize(150, 5000);
        // The area takes ownership of the widget, so the fixture never deletes it.
        area.setWidget(tall);
        area.resize(200, 200);
        area.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&area));
        // Subscribed last, so that scrolling during setup is not counted.
        area.listenerScrolled += [this] { ++reports; };
    }
    // A step reports only if the value really changes, and a bar at its maximum stays silent.
    // Content 5000 pixels high in a 200 pixel area leaves room for hundreds of steps of 10.
    void step() {
        QScrollBar* bar = area.verticalScrollBar();
        bar->setValue(bar->value() + 10);
    }
    vek::XScrollArea area;
    int reports = 0;
};

TEST(ScrollArea, WithoutIntervalEveryStepReports) {
    AreaFixture f;
    EXPECT_EQ(f.area.betweenEvents(), 0u);
    for (int i = 0; i < 10; ++i) f.step();
    // No events run between the steps and this check, so each report has to be made from within
    // setValue.
    EXPECT_EQ(f.reports, 10);
}

TEST(ScrollArea, AnIntervalTurnsABurstIntoOneReport) {
    AreaFixture f;
    f.area.setBetweenEvents(500);
    EXPECT_EQ(f.area.betweenEvents(), 500u);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 10; ++i) {
        f.step();
        // Runs the event loop between steps, so a pacing timer could fire during the burst. Ten
        // waits of 20 ms normally stay well below the interval of 500.
        waitMs(20);
    }
    const qint64 burst = clock.elapsed();
    // A slow machine can stretch the burst into the first tick. The exact counts are therefore
    // checked only if it ended at least 50 ms before the interval.
    if (burst < 450) {
        EXPECT_EQ(f.reports, 0) << "nothing before the tick";
    }
    // The tick after the burst reports once; the next tick has nothing to report.
    QTRY_COMPARE_WITH_TIMEOUT(f.reports, 1, 2000);
    // Long enough for two more ticks of 500 ms, so a report that was not marked as done would show
    // up again.
    waitMs(1100);
    if (burst < 450) {
        EXPECT_EQ(f.reports, 1);
    }
    EXPECT_LE(f.reports, 2);

    // Back to 0: every step reports at once again.
    f.area.setBetweenEvents(0);
    // Counts from here on, as a slow burst may have left 2 reports and not 1.
    const int before = f.reports;
    for (int i = 0; i < 3; ++i) f.step();
    EXPECT_EQ(f.reports, before + 3);
}

// Tiles of 40 pixels in the inner panel of a scroll panel 200 x 150.
struct PanelFixture {
    PanelFixture() {
        panel.resize(200, 150);
        panel.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&panel));
        // The panel creates its scroll area itself, so the fixture finds it by type.
        area = panel.findChild<vek::XScrollArea*>();
        bar = area->verticalScrollBar();
        // A delayed report from showing the panel can still arrive after this, so a test that
        // needs an exact count waits and then sets changes to 0.
        panel.listenerViewChanged += [this] { ++changes; };
    }
    void addTiles(int n) {
        for (int i = 0; i < n; ++i) {
            // Numbered by the tiles so far, so a second call carries on: after 20 tiles the next
            // one is tile20.
            auto* tile = new vek::XLabel(QStringLiteral("tile %1").arg(tiles.size()), QString());
            tile->setObjectName(QStringLiteral("tile%1").arg(tiles.size()));
            // The fixed height makes the need to scroll certain: 20 tiles take at least 800 pixels
            // in a panel 150 high.
            tile->setFixedHeight(40);
            panel.panelChildren()->add(tile, false);
            tiles.push_back(tile);
        }
        // Handling a layout request can post further events; the second round gives these their
        // turn before the bar is read.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    vek::XVScrollPanel panel;
    vek::XScrollArea* area = nullptr;
    QScrollBar* bar = nullptr;
    std::vector<QWidget*> tiles;
    int changes = 0;
};

TEST(VScrollPanel, LastElementVisibleScrollsOnce) {
    PanelFixture f;
    ASSERT_NE(f.area, nullptr);
    // Asked for while the panel is still empty. The request waits for the range change that the
    // first tiles bring and is then used up.
    f.panel.setLastElementVisible();
    f.addTiles(20);
    ASSERT_GT(f.bar->maximum(), 0);
    EXPECT_EQ(f.bar->value(), f.bar->maximum());
    const int firstEnd = f.bar->maximum();
    f.addTiles(10);
    EXPECT_GT(f.bar->maximum(), firstEnd);
    EXPECT_EQ(f.bar->value(), firstEnd) << "a later range change does not scroll again";
}

TEST(VScrollPanel, FirstElementVisibleReturnsToTheTopOnce) {
    PanelFixture f;
    f.addTiles(20);
    f.bar->setValue(f.bar->maximum());
    // Nothing moves yet: the five tiles added next change the range and so trigger the jump to the
    // top. The second batch finds no request left and leaves the bar at 100.
    f.panel.setFirstElementVisible();
    f.addTiles(5);
    EXPECT_EQ(f.bar->value(), 0);
    f.bar->setValue(100);
    f.addTiles(5);
    EXPECT_EQ(f.bar->value(), 100);
}

bool holds(const std::vector<QWidget*>& widgets, const QWidget* w) {
    return std::find(widgets.begin(), widgets.end(), w) != widgets.end();
}

TEST(VScrollPanel, VisibleComponentsAreTheTilesInView) {
    PanelFixture f;
    f.addTiles(20);
    f.bar->setValue(0);
    QCoreApplication::processEvents();
    const std::vector<QWidget*> top = f.panel.get_visible_components();
    EXPECT_TRUE(holds(top, f.tiles[0]));
    EXPECT_TRUE(holds(top, f.tiles[1]));
    // A height of 150 holds at most the tiles 0 to 3, so tiles from 5 on are surely out of view.
    // Tiles 2 to 4 are not checked, since margins and spacing decide about them.
    for (int i = 5; i < 20; ++i) EXPECT_FALSE(holds(top, f.tiles[i])) << "tile " << i;
    // The viewport lies under the inner panel; the bar is the area's own visible part.
    EXPECT_TRUE(holds(top, f.bar));
    EXPECT_TRUE(holds(top, f.panel.panelChildren()));
    EXPECT_FALSE(holds(top, f.area->horizontalScrollBar())) << "hidden: nothing to scroll";

    f.bar->setValue(f.bar->maximum());
    QCoreApplication::processEvents();
    const std::vector<QWidget*> bottom = f.panel.get_visible_components();
    EXPECT_TRUE(holds(bottom, f.tiles[19]));
    EXPECT_FALSE(holds(bottom, f.tiles[0]));
}

TEST(VScrollPanel, ViewChangedAfterScrollingAndLateAfterAResize) {
    PanelFixture f;
    f.addTiles(20);
    // Longer than the 50 ms delay, so reports still due from showing and filling the panel arrive
    // before the count is cleared.
    waitMs(120);
    f.changes = 0;
    f.bar->setValue(40);
    EXPECT_EQ(f.changes, 1) << "unpaced: at once";

    // The report's delay is measured from the resize itself: a busy machine may hold the
    // test between the two for longer than the delay, but a timer never fires early.
    QElapsedTimer clock;
    clock.start();
    // -1 means not seen yet. The listeners store only their first time, so a later resize or
    // report cannot change the measured distance.
    qint64 resizedAt = -1;
    qint64 reportedAt = -1;
    f.panel.listenerResize += [&](const vek::XResizeEvent&) {
        if (resizedAt < 0) resizedAt = clock.elapsed();
    };
    f.panel.listenerViewChanged += [&] {
        if (reportedAt < 0) reportedAt = clock.elapsed();
    };
    f.changes = 0;
    f.panel.resize(220, 160);
    QTRY_VERIFY(f.changes > 0);
    ASSERT_GE(resizedAt, 0);
    // The 5 ms of slack allow for both times being cut to whole milliseconds.
    EXPECT_GE(reportedAt - resizedAt, 45) << "a resize reports 50 ms later";

    // A panel gone before its report is due is left alone.
    auto gone = std::make_unique<vek::XVScrollPanel>();
    gone->resize(100, 100);
    gone->show();
    QCoreApplication::processEvents();
    // The panel is destroyed while the report of its resize may still be due. The wait runs past
    // that moment, when a call into the dead panel would do its damage.
    gone.reset();
    waitMs(120);
}

TEST(VScrollPanel, PacedPanelAndSetters) {
    // Not deleted here: it becomes the widget of the scroll area, and a QScrollArea deletes its
    // widget.
    auto* inner = new vek::XPanel(Qt::Vertical);
    vek::XVScrollPanel panel(inner);
    EXPECT_EQ(panel.panelChildren(), inner);
    EXPECT_EQ(panel.findChild<vek::XScrollArea*>()->widget(), inner);
    EXPECT_TRUE(panel.findChild<vek::XScrollArea*>()->widgetResizable());
    EXPECT_EQ(panel.toString(), QStringLiteral("XVScrollPanel"));
    panel.setBetweenEvents(500);
    EXPECT_EQ(panel.betweenEvents(), 500u);
    EXPECT_EQ(panel.set_args(vek::NOT_GROWABLE), &panel);
    // Checked before GROWABLE is passed, so the Expanding policy seen afterwards must come from
    // that second call.
    EXPECT_NE(panel.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(panel.set_args(vek::GROWABLE), &panel);
    EXPECT_EQ(panel.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(panel.sizePolicy().verticalPolicy(), QSizePolicy::MinimumExpanding);
    panel.set_no_frame_scroll_area();
    EXPECT_EQ(panel.findChild<vek::XScrollArea*>()->frameShape(), QFrame::NoFrame);
}

TEST(ScrollPanelVertical, InnerPanelKeepsTheSizeOfItsContents) {
    vek::XScrollPanelVertical area;
    EXPECT_EQ(area.toString(), QStringLiteral("XScrollPanelVertical"));
    vek::XPanel* panel = area.getPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(area.widget(), panel);
    area.resize(200, 150);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));

    area.ensureLastWidgetIsVisible();  // no children: nothing
    EXPECT_EQ(area.verticalScrollBar()->value(), 0);

    for (int i = 0; i < 15; ++i) {
        auto* label = new vek::XLabel(QStringLiteral("row %1").arg(i), QString());
        label->setFixedHeight(30);
        panel->add(label, false);
        const QSize contents = panel->sizeOfVerticalContents();
        // No events run after add, so the panel has to set its size inside that call. With minimum
        // and maximum equal, the area can neither stretch nor squeeze it, and what does not fit
        // becomes scroll range.
        EXPECT_EQ(panel->minimumSize(), contents) << i;
        EXPECT_EQ(panel->maximumSize(), contents) << i;
    }
    // The bar gets its range when the area is laid out. 15 labels of 30 pixels need at least 450
    // against a height of 150, so there is something to scroll.
    QCoreApplication::processEvents();
    ASSERT_GT(area.verticalScrollBar()->maximum(), 0);
    area.ensureLastWidgetIsVisible();
    EXPECT_EQ(area.verticalScrollBar()->value(), area.verticalScrollBar()->maximum());
}

}  // namespace
