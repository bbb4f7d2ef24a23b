// The 2-D view base: cursor positions relative to the centre, panning with a dragged mouse,
// zooming about the mouse, resets on resize, the background grid in a grab, repaints asked
// from a worker thread, and dropped files reaching the widget's lists.
#include "vek/plind/XGrid.h"
#include "vek/plind/XMatrix.h"
#include "vek/plind/XView2D.h"
#include "vek/plind/XWidget2D.h"
#include "vek/plind/helper/XPainter.h"

#include "Screens.h"

#include <QApplication>
#include <QCursor>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

namespace {

// A red square from the world origin to (50, 50): it shows where the world sits and that
// y points up.
class ProbeView : public vek::XView2D {
public:
    // The rectangle is in world units, so in a 400 by 300 view at zoom one it covers the pixels
    // from (200, 100) to (250, 150). The grab test relies on this to tell an upright world from a
    // flipped one.
    void draw_contents(vek::XPainter& painter) override {
        ++paints;
        paintThread = QThread::currentThread();
        painter.fillRect(QRectF(0, 0, 50, 50), Qt::red);
    }
    // Assigns the inherited matrix and does nothing else: no repaint is asked and no list fires.
    // Tests can thus start from an exact zoom and offset instead of reaching it through mouse
    // events and their rounding.
    void setMatrix(const vek::XMatrix& m) { matrix = m; }
    const vek::XMatrix& getMatrix() const { return matrix; }

    // Atomic so that the count stays well defined even if a paint were to run in another thread
    // than the one reading it, which is what the worker thread test looks into.
    std::atomic<int> paints{0};
    QThread* paintThread = nullptr;
};

// A failed ASSERT leaves only this helper, not the calling test, which goes on with the failure
// recorded.
void showAt(QWidget& w, int width, int height) {
    w.resize(width, height);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Lets events still queued from showing run now, so that they do not arrive in the middle of
    // the caller's own steps.
    QCoreApplication::processEvents();
}

void sendMouse(QWidget& w, QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    // The real cursor moves along with the event, because the widget's position getters follow
    // QCursor, as the centre test shows. With the event alone, the two positions could disagree.
    QCursor::setPos(w.mapToGlobal(pos));
    // For a move, Qt wants NoButton as the changed button, while the held ones go into the second
    // set. That set is what separates a drag from a plain move in the tests below.
    QMouseEvent event(type, QPointF(pos), QPointF(w.mapToGlobal(pos)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

void sendWheel(QWidget& w, const QPoint& pos, bool forward) {
    QCursor::setPos(w.mapToGlobal(pos));
    // Qt counts wheel turns in eighths of a degree, so 120 is one usual notch of 15 degrees. The
    // zoom tests expect a factor of 1.1 from each such notch.
    QWheelEvent event(QPointF(pos), QPointF(w.mapToGlobal(pos)), QPoint(),
                      QPoint(0, forward ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&w, &event);
}

void expectNear(const QPointF& actual, const QPointF& expected, double tolerance,
                const char* what) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance) << what;
    EXPECT_NEAR(actual.y(), expected.y(), tolerance) << what;
}

TEST(Widget2D, MousePositionCountsFromTheCentreWithYUp) {
    vek::XWidget2D w;
    showAt(w, 200, 100);
    // In a widget of 200 by 100 the centre is (100, 50). The pixel (150, 10) gives 150 - 100 = 50
    // and, with y turned up, 50 - 10 = 40. The last pixel (199, 99) stops at (99, -49), since
    // pixel indices end one short of the size.
    const struct {
        QPoint inWidget;
        QPoint fromCentre;
    } cases[] = {
        {{0, 0}, {-100, 50}},
        {{100, 50}, {0, 0}},
        {{199, 99}, {99, -49}},
        {{150, 10}, {50, 40}},
    };
    for (const auto& c : cases) {
        QCursor::setPos(w.mapToGlobal(c.inWidget));
        EXPECT_EQ(w.getCurrentMousePos(), c.inWidget);
        EXPECT_EQ(w.current_mouse_pos_from_center(), c.fromCentre)
            << c.inWidget.x() << "," << c.inWidget.y();
    }
    EXPECT_EQ(w.toString(), QStringLiteral("XWidget2D"));
}

TEST(Widget2D, ResizeReachesOnResizeWithTheNewSize) {
    class Sized : public vek::XWidget2D {
    public:
        void on_resize(const QSizeF& size) override { sizes.push_back(size); }
        std::vector<QSizeF> sizes;
    } w;
    // Qt holds back the resize event of a hidden widget until it is shown, so the first size
    // recorded is already 120 by 80 and no default size comes before it.
    showAt(w, 120, 80);
    w.resize(300, 40);
    QCoreApplication::processEvents();
    // Guards front() and back(), which are undefined on an empty vector.
    ASSERT_FALSE(w.sizes.empty());
    EXPECT_EQ(w.sizes.front(), QSizeF(120, 80));
    EXPECT_EQ(w.sizes.back(), QSizeF(300, 40));
}

TEST(Widget2D, DroppedLocalFilesReachTheLists) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("dropped.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();

    vek::XWidget2D w;
    showAt(w, 100, 100);
    QStringList seen;
    w.listenerFile += [&seen](const QString& p) { seen << p; };
    QMimeData mime;
    // One local file and one web address travel in the same drop. Only the file may reach the
    // list, as its plain path rather than as a URL.
    mime.setUrls({QUrl::fromLocalFile(path), QUrl(QStringLiteral("https://example.org/x"))});
    // Qt offers a drop only to a widget that accepted the drag when it entered, so acceptance is
    // checked here as well as on the drop itself.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(seen, QStringList{path});
}

TEST(View2D, StartsCentredWithYUpAndOneUnitAPixel) {
    ProbeView v;
    showAt(v, 400, 300);
    EXPECT_DOUBLE_EQ(v.get_zoom(), 1.0);
    EXPECT_EQ(v.get_translation(), QVector2D(200, 150));
    EXPECT_EQ(v.mid_point_of_view(), QPoint(200, 150));
    // Each pixel maps by world = (x - 200, 150 - y) at zoom one. For (300, 50) that is (100, 100),
    // and for (200, 250), below the centre, it is (0, -100).
    const struct {
        QPointF pixel;
        QPointF world;
    } cases[] = {
        {{200, 150}, {0, 0}},
        {{0, 0}, {-200, 150}},
        {{300, 50}, {100, 100}},
        {{200, 250}, {0, -100}},
    };
    for (const auto& c : cases) {
        expectNear(v.point_from_cartesian(c.pixel), c.world, 1e-9, "pixel to world");
        // QVector2D stores floats while QPointF stores doubles, hence the wider tolerance for the
        // vector variants.
        const QVector2D asVector = v.vector_from_cartesian(c.pixel);
        expectNear(asVector.toPointF(), c.world, 1e-4, "as vector");
    }
    QCursor::setPos(v.mapToGlobal(QPoint(300, 50)));
    expectNear(v.current_point_from_cartesian(), QPointF(100, 100), 1e-9, "under the cursor");
    expectNear(v.current_vector_from_cartesian().toPointF(), QPointF(100, 100), 1e-4,
               "under the cursor as vector");
}

TEST(View2D, DragAtZoomTwoMovesTheWorldHalfThePixels) {
    ProbeView v;
    showAt(v, 400, 300);
    // With this matrix a pixel is (2x + 200, -2y + 150), so the world origin still sits at the
    // centre and ten pixels of drag are worth five units.
    v.setMatrix(vek::XMatrix(2, 0, 0, -2, 200, 150));
    const QPoint centre(200, 150);
    int refreshes = 0;
    // A paint reports a refresh too, as the worker thread test checks. The events here are sent
    // directly, without a turn of the event loop between them, so queued paints cannot add to this
    // count.
    v.listenerRefresh += [&refreshes] { ++refreshes; };

    sendMouse(v, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    // The first move after the press only records where the drag starts.
    sendMouse(v, QEvent::MouseMove, QPoint(203, 150), Qt::NoButton, Qt::LeftButton);
    expectNear(v.point_from_cartesian(centre), QPointF(0, 0), 1e-9, "first drag event");
    // Ten pixels to the right, in two steps.
    sendMouse(v, QEvent::MouseMove, QPoint(207, 150), Qt::NoButton, Qt::LeftButton);
    // Counted from the recorded start at x = 203, the steps are 4 and 6 pixels. Had the press
    // position been the start, the sum would be 13 pixels and the centre would show -6.5.
    sendMouse(v, QEvent::MouseMove, QPoint(213, 150), Qt::NoButton, Qt::LeftButton);
    // The world moved 5 units right: the centre now shows x = -5.
    expectNear(v.point_from_cartesian(centre), QPointF(-5, 0), 1e-6, "right");
    EXPECT_NEAR(v.get_translation().x(), 210.0, 1e-4);
    // Ten pixels down: the world moves down, the centre shows y = +5.
    sendMouse(v, QEvent::MouseMove, QPoint(213, 160), Qt::NoButton, Qt::LeftButton);
    // The y translation is now 160, and -2y + 160 = 150 gives y = 5. The sign differs from the
    // drag to the right because the y axis is turned.
    expectNear(v.point_from_cartesian(centre), QPointF(-5, 5), 1e-6, "down");
    EXPECT_NEAR(v.get_translation().y(), 160.0, 1e-4);
    EXPECT_DOUBLE_EQ(v.get_zoom(), 2.0);
    sendMouse(v, QEvent::MouseButtonRelease, QPoint(213, 160), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(refreshes, 0) << "a drag is no plain move";

    // A new drag starts afresh: its first event does not jump by the old offset.
    sendMouse(v, QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton, Qt::LeftButton);
    // If the last position of the first drag, (213, 160), were still in force, this event would
    // shift the world by 153 pixels to the left.
    sendMouse(v, QEvent::MouseMove, QPoint(60, 50), Qt::NoButton, Qt::LeftButton);
    expectNear(v.point_from_cartesian(centre), QPointF(-5, 5), 1e-6, "fresh drag");
    // From 60 to 58 is two pixels to the left, one unit at zoom two, so the centre goes from -5 to
    // -4.
    sendMouse(v, QEvent::MouseMove, QPoint(58, 50), Qt::NoButton, Qt::LeftButton);
    expectNear(v.point_from_cartesian(centre), QPointF(-4, 5), 1e-6, "fresh drag, 2 left");
    sendMouse(v, QEvent::MouseButtonRelease, QPoint(58, 50), Qt::LeftButton, Qt::NoButton);

    // A move without a button pans nothing and reports a refresh.
    sendMouse(v, QEvent::MouseMove, QPoint(10, 10), Qt::NoButton, Qt::NoButton);
    expectNear(v.point_from_cartesian(centre), QPointF(-4, 5), 1e-6, "plain move");
    // Exactly one refresh for one move: the two drags before it have added none.
    EXPECT_EQ(refreshes, 1);
}

TEST(View2D, TenZoomsInAndOutAboutTheMouseReturnToTheStart) {
    ProbeView v;
    showAt(v, 400, 300);
    const struct {
        QPoint mouse;
        QPointF pan;  // world offset dragged in before zooming
    } cases[] = {
        {{300, 80}, {0, 0}},
        {{0, 0}, {0, 0}},
        {{399, 299}, {37, -12}},
        {{200, 150}, {-250, 400}},
    };
    for (const auto& c : cases) {
        // All cases share one view, so each has to begin from the reset matrix and not from the
        // rounding left by the case before.
        v.on_reset();
        // The offset is applied in world units before the flip of y. For (37, -12) the translation
        // goes from (200, 150) to (237, 162).
        v.setMatrix(vek::XMatrix(v.getMatrix()).translate(c.pan));
        const vek::XMatrix start = v.getMatrix();
        // The world point under the mouse is the one that has to stay put. It is taken once,
        // before any zooming, so that drift over many steps shows up as well as an error in a
        // single one.
        const QPointF fixed = v.point_from_cartesian(QPointF(c.mouse));
        for (int i = 1; i <= 10; ++i) {
            sendWheel(v, c.mouse, true);
            EXPECT_NEAR(v.get_zoom(), std::pow(1.1, i), 1e-9);
            expectNear(v.point_from_cartesian(QPointF(c.mouse)), fixed, 1e-3, "zooming in");
        }
        // The count starts at 9 because the first step back already leaves 1.1 to the power of 9.
        // The last one ends at power 0, a zoom of one.
        for (int i = 9; i >= 0; --i) {
            sendWheel(v, c.mouse, false);
            EXPECT_NEAR(v.get_zoom(), std::pow(1.1, i), 1e-9);
            expectNear(v.point_from_cartesian(QPointF(c.mouse)), fixed, 1e-3, "zooming out");
        }
        // Twenty steps add up their rounding, so the translation gets a wider tolerance than a
        // single mapping would need.
        EXPECT_NEAR(v.get_translation().x(), start.dx(), 1e-2);
        EXPECT_NEAR(v.get_translation().y(), start.dy(), 1e-2);
        // The y scale has to come back as -1, not 1: zooming changes the size but must keep y
        // pointing up.
        EXPECT_NEAR(v.getMatrix().m22(), -1.0, 1e-9);
    }
}

TEST(View2D, ZoomNotAtTheMouseKeepsTheCentre) {
    ProbeView v;
    // With an odd size the exact middle lies at half pixels, while mid_point_of_view() gives whole
    // ones. The checks therefore use the view's own point and not a computed centre.
    showAt(v, 401, 301);
    v.setMatrix(vek::XMatrix(v.getMatrix()).translate(70, -30));
    // The cursor is parked far from the centre on purpose. A single step about it would shift the
    // world at the centre by about 195 * (1 - 1/1.1), nearly 18 units, far above the tolerance.
    QCursor::setPos(v.mapToGlobal(QPoint(5, 5)));
    const QPointF centreWorld = v.point_from_cartesian(QPointF(v.mid_point_of_view()));
    for (int i = 0; i < 5; ++i) v.on_zoom(true, false);
    expectNear(v.point_from_cartesian(QPointF(v.mid_point_of_view())), centreWorld, 1e-3,
               "centre in");
    v.on_zoom(false, false);
    expectNear(v.point_from_cartesian(QPointF(v.mid_point_of_view())), centreWorld, 1e-3,
               "centre out");
    // Five steps in and one out leave four, a zoom of 1.4641.
    EXPECT_NEAR(v.get_zoom(), std::pow(1.1, 4), 1e-9);
}

TEST(View2D, ResizeAndResetReturnToZoomOneAtTheNewCentre) {
    ProbeView v;
    showAt(v, 400, 300);
    for (int i = 0; i < 3; ++i) sendWheel(v, QPoint(30, 40), true);
    sendMouse(v, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton, Qt::LeftButton);
    // Moves nowhere on purpose: the first event of a drag only records its start, so the next one
    // pans the full 40 pixels right and 10 up.
    sendMouse(v, QEvent::MouseMove, QPoint(100, 100), Qt::NoButton, Qt::LeftButton);
    sendMouse(v, QEvent::MouseMove, QPoint(140, 90), Qt::NoButton, Qt::LeftButton);
    sendMouse(v, QEvent::MouseButtonRelease, QPoint(140, 90), Qt::LeftButton, Qt::NoButton);
    // Three notches give 1.331. Without this check the resize could pass by having nothing to
    // reset.
    ASSERT_GT(v.get_zoom(), 1.3);

    v.resize(300, 200);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(v.get_zoom(), 1.0);
    EXPECT_EQ(v.get_translation(), QVector2D(150, 100));
    expectNear(v.point_from_cartesian(QPointF(150, 100)), QPointF(0, 0), 1e-9, "resized");
    expectNear(v.point_from_cartesian(QPointF(250, 0)), QPointF(100, 100), 1e-9, "y up");

    v.on_zoom(true, false);
    v.setMatrix(vek::XMatrix(v.getMatrix()).translate(13, 17));
    v.on_reset();
    // Compared exactly, so the reset has to set the matrix afresh. Dividing the zoom back out
    // could leave rounding behind.
    EXPECT_EQ(v.getMatrix(), vek::XMatrix(1, 0, 0, -1, 150, 100));
}

TEST(View2D, GridLinesAndThickAxesInAGrab) {
    ProbeView v;
    v.set_standard_grid(100, 3000);
    showAt(v, 400, 300);
    const QImage shot = vektest::grabScreen(&v, QStringLiteral("view2d_grid"));
    // Pixel positions below count on one image pixel per widget pixel, so a scaled grab has to
    // stop the test here.
    ASSERT_EQ(shot.size(), QSize(400, 300));
    ASSERT_FALSE(vektest::isBlank(shot));
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // Thick axes through the centre: three pixels wide, the middle ones fully black.
    EXPECT_TRUE(vektest::colourNear(shot, 200, 20, black)) << "vertical axis";
    // A line three pixels wide about x = 200 covers 198.5 to 201.5. Columns 199 and 200 are filled
    // whole, while 198 and 201 are covered only by half and so are not probed.
    EXPECT_TRUE(vektest::colourNear(shot, 199, 20, black));
    EXPECT_TRUE(vektest::colourNear(shot, 60, 150, black)) << "horizontal axis";
    EXPECT_TRUE(vektest::colourNear(shot, 60, 149, black));
    // Thin lines at world x = -200, -100 and 100: antialiased over two pixel columns, dark,
    // yet not black across like an axis.
    for (const int x : {0, 100, 300}) {
        // A line one pixel wide on the border x covers half of column x - 1 and half of column x.
        // At x = 0 the left half falls outside the image, so both reads take column 0.
        const int left = shot.pixelColor(std::max(x - 1, 0), 20).red();
        const int right = shot.pixelColor(x, 20).red();
        // Half black over white is a grey near 128, which is below 160 and above 20. An axis would
        // fail the second bound with both columns black.
        EXPECT_LT(std::min(left, right), 160) << "line at pixel " << x;
        EXPECT_GT(std::max(left, right), 20) << "thin line at pixel " << x;
    }
    EXPECT_LT(std::min(shot.pixelColor(20, 49).red(), shot.pixelColor(20, 50).red()), 160)
        << "line at world y = 100";
    // Between the lines: the white background; the contents' red square sits up and right.
    EXPECT_TRUE(vektest::colourNear(shot, 250, 200, white));
    EXPECT_TRUE(vektest::colourNear(shot, 350, 80, white));
    // The pixel (225, 125) is world (25, 25), inside the square. Its mirror image below the axis,
    // (225, 175), must stay white, which would fail if y pointed down.
    EXPECT_TRUE(vektest::colourNear(shot, 225, 125, QColor(Qt::red)));
    EXPECT_TRUE(vektest::colourNear(shot, 225, 175, white)) << "nothing below the x axis";
    // The last row is background as well (the last column holds half the line at x = 200).
    EXPECT_TRUE(vektest::colourNear(shot, 350, 299, white));
}

TEST(View2D, GridVariants) {
    // Every row is judged at two places: on the vertical axis at pixel (200, 170), below the red
    // square, and at world x = 100. Spacing 50 has a line there too, while an extent of 50 ends
    // short of it.
    const struct {
        const char* name;
        std::function<void(ProbeView&)> setUp;
        bool axes;
        bool lines;
    } cases[] = {
        {"standard", [](ProbeView& v) { v.set_standard_grid(100, 3000); }, true, true},
        {"none", [](ProbeView&) {}, false, false},
        {"removed",
         [](ProbeView& v) {
             v.set_standard_grid(100, 3000);
             v.set_grid(nullptr);
         },
         false, false},
        {"disabled",
         [](ProbeView& v) {
             // The view takes the grid over, so nothing is deleted here. It is switched off
             // through get_grid(), which leaves it installed but undrawn.
             v.set_grid(new vek::XBasicGrid());
             v.get_grid()->set_enabled(false);
         },
         false, false},
        {"spacing 0", [](ProbeView& v) { v.set_standard_grid(0, 3000); }, true, false},
        {"negative spacing", [](ProbeView& v) { v.set_standard_grid(-100, 3000); }, true, false},
        {"short extent", [](ProbeView& v) { v.set_standard_grid(100, 50); }, true, false},
        {"spacing 50", [](ProbeView& v) { v.set_standard_grid(50, 3000); }, true, true},
    };
    for (const auto& c : cases) {
        ProbeView v;
        // Set up before the view is shown, so that the very first paint already has the variant in
        // place.
        c.setUp(v);
        showAt(v, 400, 300);
        const QImage shot = v.grab().toImage();
        EXPECT_EQ(vektest::colourNear(shot, 200, 170, Qt::black), c.axes) << c.name;
        // The line at world x = 100 lies on the border between columns 299 and 300. Taking the
        // darker of the two keeps the check independent of how the antialiasing splits it.
        const int line = std::min(shot.pixelColor(299, 20).red(), shot.pixelColor(300, 20).red());
        EXPECT_EQ(line < 160, c.lines) << c.name;
        // Grids with lines are left out, since with spacing 100 or 50 the line at world x = 200
        // half covers column 399.
        if (!c.axes) {
            // The background reaches the last column and row.
            for (const QPoint p : {QPoint(399, 80), QPoint(350, 299), QPoint(399, 299)})
                EXPECT_TRUE(vektest::colourNear(shot, p.x(), p.y(), Qt::white)) << c.name;
        }
    }
}

TEST(View2D, SetGridTakesOwnership) {
    // Static because a local class cannot use the automatic variables of the function around it.
    static int alive = 0;
    class CountedGrid : public vek::XGrid {
    public:
        CountedGrid() { ++alive; }
        ~CountedGrid() override { --alive; }
        void draw(vek::XPainter&) override { ++drawn; }
        int drawn = 0;
    };
    {
        ProbeView v;
        auto* first = new CountedGrid();
        v.set_grid(first);
        // Replacing a grid deletes the old one, so handing in the same pointer must be recognised
        // first. Otherwise the view would keep a pointer to a deleted grid.
        v.set_grid(first);  // the same grid again stays
        EXPECT_EQ(alive, 1);
        EXPECT_EQ(v.get_grid(), first);
        showAt(v, 100, 100);
        // repaint() paints before it returns, so the count can be read without waiting.
        v.repaint();
        EXPECT_GT(first->drawn, 0);
        v.set_grid(new CountedGrid());
        EXPECT_EQ(alive, 1);
        // The standard grid is not a CountedGrid, so the counter falls to zero when it takes over.
        v.set_standard_grid(10, 20);
        EXPECT_EQ(alive, 0);
        v.set_grid(new CountedGrid());
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0) << "the view deletes its grid";
}

TEST(View2D, RepaintAskedFromAWorkerThreadRunsInTheGuiThread) {
    ProbeView v;
    showAt(v, 200, 200);
    // Gives paints left over from showing the time to finish before the counter is cleared, or
    // they would pass for the worker's.
    QTest::qWait(50);
    v.paints = 0;
    int refreshed = 0;
    v.listenerRefresh += [&refreshed] { ++refreshed; };
    std::thread worker([&v] { v.updateWidget2D(); });
    // The GUI thread is blocked in join(), so updateWidget2D() must only leave its request and
    // return. Waiting for the paint would lock both threads for good.
    worker.join();
    EXPECT_EQ(v.paints.load(), 0) << "nothing painted before the GUI thread runs";
    // QTRY_VERIFY turns the event loop while it waits, and that is what lets the queued request
    // run.
    QTRY_VERIFY(v.paints.load() > 0);
    EXPECT_EQ(v.paintThread, QApplication::instance()->thread());
    EXPECT_GT(refreshed, 0) << "a paint reports a refresh";

    // In the GUI thread the repaint is asked at once.
    v.paints = 0;
    v.updateWidget2D();
    QTRY_VERIFY(v.paints.load() > 0);

    // A view gone before the repaint runs is left alone.
    auto gone = std::make_unique<ProbeView>();
    showAt(*gone, 50, 50);
    std::thread late([view = gone.get()] { view->updateWidget2D(); });
    // Joined before the view is deleted, so the call itself runs on a living object and only its
    // request outlives the view.
    late.join();
    gone.reset();
    // Runs what the worker left queued. There is nothing to compare: a request that still touched
    // the deleted view would show up as a crash.
    QCoreApplication::processEvents();
    QTest::qWait(20);
}

TEST(Matrix, CoefficientsOrderAndChaining) {
    // The call chained last acts on the point first. Translate then scale gives 1 * 2 + 10 = 12,
    // scale then translate gives (1 + 10) * 2 = 22. With six coefficients, x is 1 * 1 + 3 * 1 + 5
    // = 9 and y is 2 + 4 + 6 = 12.
    const struct {
        const char* name;
        vek::XMatrix m;
        QPointF in;
        QPointF out;
    } cases[] = {
        {"identity", vek::XMatrix(), {3, -4}, {3, -4}},
        {"six coefficients", vek::XMatrix(1, 2, 3, 4, 5, 6), {1, 1}, {9, 12}},
        {"translate then scale", vek::XMatrix().translate(10, 0).scale(2), {1, 0}, {12, 0}},
        {"scale then translate", vek::XMatrix().scale(2).translate(10, 0), {1, 0}, {22, 0}},
        {"two scales", vek::XMatrix().scale(2, 3), {1, 1}, {2, 3}},
        {"point translation", vek::XMatrix().translate(QPointF(1, 2)), {0, 0}, {1, 2}},
        {"vector translation", vek::XMatrix().translate(QVector2D(-1, 5)), {0, 0}, {-1, 5}},
        {"rotate 90", vek::XMatrix().rotate(90), {1, 0}, {0, 1}},
    };
    for (const auto& c : cases) expectNear(c.m.map(c.in), c.out, 1e-9, c.name);

    // Both offsets have an exact float form, so the QVector2D can be compared without a tolerance.
    vek::XMatrix m(2, 0, 0, -3, 7.25, -8.5);
    EXPECT_DOUBLE_EQ(m.get_scale_x(), 2);
    EXPECT_DOUBLE_EQ(m.get_scale_y(), -3);
    EXPECT_EQ(m.get_translation(), QVector2D(7.25f, -8.5f));
    vek::XMatrix copy(m);
    vek::XMatrix assigned;
    assigned = m;
    EXPECT_EQ(copy, m);
    EXPECT_EQ(assigned, m);
    vek::XMatrix moved(std::move(copy));
    EXPECT_EQ(moved, m);
    bool invertible = false;
    expectNear(m.inverted(&invertible).map(m.map(QPointF(5, 6))), QPointF(5, 6), 1e-9, "inverse");
    EXPECT_TRUE(invertible);
    // The determinant is zero here. The flag still holds true from the inverse before, so
    // inverted() has to write false and not merely leave it alone.
    vek::XMatrix(0, 0, 0, 0, 1, 1).inverted(&invertible);
    EXPECT_FALSE(invertible);
}

}  // namespace
