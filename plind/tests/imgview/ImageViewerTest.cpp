// The image viewer: its control column and info bar driven by real clicks on their painted
// places, orientation and placement checked in grabs, the mouse label, fitting, and images
// handed over from a worker thread.
#include "ImageFixtures.h"
#include "QtPrint.h"
#include "Screens.h"
#include "vek/plind/XGrid.h"
#include "vek/plind/XImageViewer.h"
#include "vek/plind/lwComponents/Label.h"

#include <QCoreApplication>
#include <QCursor>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using namespace imgtest;
using vek::XImageViewer;

namespace {

// A shown 500 x 400 viewer holding a 200 x 100 quadrant image at 1:1.
struct ShownViewer {
    XImageViewer viewer;
    explicit ShownViewer(QSize imageSize = QSize(200, 100)) {
        showAt(&viewer, 500, 400);
        viewer.setImageSink(quadrants(imageSize.width(), imageSize.height()));
        viewer.update_image_info();
        viewer.on_reset();
    }
    QPoint button(const char* text) {
        vek::LW::Button* b = findButton(viewer.panel_control(), QString::fromUtf8(text));
        EXPECT_NE(b, nullptr) << text;
        return b != nullptr ? centreInHost(viewer.panel_control(), b) : QPoint();
    }
    void click(const char* text) { clickAt(&viewer, button(text)); }
    QImage grab(const char* name) {
        return vektest::grabScreen(&viewer, QString::fromLatin1(name));
    }
};

// A pixel inside a label of the info bar, near its top-left corner, away from the text.
QPoint infoBarPixel(const XImageViewer& viewer, const vek::LW::Label* label) {
    return viewer.panel_info()->offset + label->rect.topLeft() + QPoint(2, 2);
}

// Where a quadrant's middle shows at 1:1 for a 200 x 100 image in the 500 x 400 view, by
// rotation: the colour seen 50 pixels left and 25 above the centre (upright: top-left).
TEST(XImageViewer, QuarterTurnsAndOneToOneShowTheImageUprightAgain) {
    ShownViewer s;
    const QPoint c(250, 200);
    const struct {
        const char* step;
        int rotation;
        QPoint probe;  // offset from the view centre
        QColor expected;
    } cases[] = {
        {nullptr, 0, QPoint(-50, -25), kTopLeft},
        {"\u21b7", 90, QPoint(25, -50), kTopLeft},   // a clockwise quarter: top-left goes right
        {"\u21b7", 180, QPoint(50, 25), kTopLeft},   // upside down
        {"1:1", 0, QPoint(-50, -25), kTopLeft},      // upright again
        {"\u21b6", -90, QPoint(-25, 50), kTopLeft},  // counter-clockwise: top-left goes down
        {"1:1", 0, QPoint(50, 25), kBottomRight},
    };
    for (const auto& step : cases) {
        if (step.step != nullptr) s.click(step.step);
        EXPECT_EQ(s.viewer.get_rotation(), step.rotation) << (step.step ? step.step : "start");
        const QImage image = s.grab("image_viewer_turns");
        const QPoint p = c + step.probe;
        EXPECT_TRUE(vektest::colourNear(image, p.x(), p.y(), step.expected))
            << step.rotation << " at " << p.x() << "," << p.y();
        EXPECT_TRUE(vektest::colourNear(image, c.x(), c.y(), kCentre));
    }
    // Turns are not wrapped: four quarters make 360, which still shows the image upright.
    for (int i = 0; i < 4; ++i) s.click("\u21b7");
    EXPECT_EQ(s.viewer.get_rotation(), 360);
    const QImage image = s.grab("image_viewer_turns");
    EXPECT_TRUE(vektest::colourNear(image, 200, 175, kTopLeft));
}

TEST(XImageViewer, FitUsesTheUnrotatedSize) {
    const struct {
        int rotationClicks;
        QSize image;
        double zoom;
    } cases[] = {
        {0, QSize(200, 100), 2.5},  // the width decides
        {1, QSize(200, 100), 2.5},  // turned, still the unturned width
        {1, QSize(100, 200), 2.0},  // the height decides
        {0, QSize(1000, 200), 0.5},
    };
    for (const auto& c : cases) {
        ShownViewer s(c.image);
        for (int i = 0; i < c.rotationClicks; ++i) s.click("\u21b7");
        s.click("fit");
        EXPECT_NEAR(s.viewer.get_zoom(), c.zoom, 1e-9)
            << c.image.width() << "x" << c.image.height();
        EXPECT_EQ(s.viewer.get_rotation(), 90 * c.rotationClicks);
        EXPECT_EQ(s.viewer.get_translation(), QVector2D(250, 200));
    }
    // Without an image fitting leaves the view at 1:1.
    XImageViewer empty;
    showAt(&empty, 300, 200);
    empty.on_fit();
    EXPECT_EQ(empty.get_zoom(), 1.0);
    EXPECT_FALSE(empty.get_image_size().isValid());
}

TEST(XImageViewer, GridAndInfoToggleWithTheirButtons) {
    ShownViewer s;
    ASSERT_EQ(s.viewer.get_grid(), nullptr);
    s.click("grid");
    ASSERT_NE(s.viewer.get_grid(), nullptr);
    QImage image = s.grab("image_viewer_grid");
    // The thick y axis runs through the view centre, below the image.
    EXPECT_TRUE(vektest::colourNear(image, 250, 380, Qt::black, 40));
    s.click("grid");
    EXPECT_EQ(s.viewer.get_grid(), nullptr);
    image = s.grab("image_viewer_grid");
    EXPECT_TRUE(vektest::colourNear(image, 250, 380, Qt::white));

    EXPECT_FALSE(s.viewer.panel_info()->is_visible());
    s.click("info");
    EXPECT_TRUE(s.viewer.panel_info()->is_visible());
    image = s.grab("image_viewer_info");
    // The bar along the bottom edge: the labels' grey over white, from the left margin to the
    // right one.
    const QPoint first = infoBarPixel(s.viewer, s.viewer.label_info());
    const QPoint last = infoBarPixel(s.viewer, s.viewer.label_mouse());
    EXPECT_TRUE(vektest::colourNear(image, 12, first.y(), QColor(239, 239, 239), 6));
    EXPECT_TRUE(vektest::colourNear(image, 487, last.y(), QColor(239, 239, 239), 6));
    EXPECT_EQ(s.viewer.panel_info()->offset.y() + s.viewer.panel_info()->rect.height(), 400);
    EXPECT_EQ(s.viewer.panel_info()->rect.width(), 500);
    EXPECT_EQ(s.viewer.label_info()->text(), QStringLiteral("200x100"));
    s.click("info");
    EXPECT_FALSE(s.viewer.panel_info()->is_visible());
    image = s.grab("image_viewer_info");
    EXPECT_TRUE(vektest::colourNear(image, 12, first.y(), Qt::white));
}

TEST(XImageViewer, PlusAndMinusZoomAboutTheCentre) {
    ShownViewer s;
    const QPointF centreWorld = s.viewer.point_from_cartesian(QPointF(250, 200));
    s.click("+");
    EXPECT_NEAR(s.viewer.get_zoom(), 1.1, 1e-6);
    s.click("+");
    EXPECT_NEAR(s.viewer.get_zoom(), 1.21, 1e-6);
    const QPointF after = s.viewer.point_from_cartesian(QPointF(250, 200));
    EXPECT_NEAR(after.x(), centreWorld.x(), 1e-3);
    EXPECT_NEAR(after.y(), centreWorld.y(), 1e-3);
    s.click("-");
    s.click("-");
    EXPECT_NEAR(s.viewer.get_zoom(), 1.0, 1e-6);
    // A click on a button pans nothing.
    EXPECT_NEAR(s.viewer.get_translation().x(), 250, 1e-3);
    EXPECT_NEAR(s.viewer.get_translation().y(), 200, 1e-3);
}

TEST(XImageViewer, TheMouseLabelShowsTheImagePixelUnderTheCursor) {
    ShownViewer s;
    EXPECT_EQ(s.viewer.label_mouse()->text(), QStringLiteral("Mouse"));
    const struct {
        bool fitted;
        QPoint at;
        QString expected;
    } cases[] = {
        {false, QPoint(170, 180), QStringLiteral("20,30")},  // 1:1, image at (150, 150)
        {false, QPoint(150, 150), QStringLiteral("0,0")},
        {true, QPoint(250, 200), QStringLiteral("100,50")},  // fitted at 2.5, centre
        {true, QPoint(0, 75), QStringLiteral("0,0")},        // the fitted image's corner
    };
    for (const auto& c : cases) {
        if (c.fitted) {
            s.viewer.on_fit();
        } else {
            s.viewer.on_reset();
        }
        QCursor::setPos(s.viewer.mapToGlobal(c.at));
        QTest::mouseMove(&s.viewer, c.at);
        QCoreApplication::processEvents();
        EXPECT_EQ(s.viewer.label_mouse()->text(), c.expected) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(s.viewer.current_image_point(), QPoint(c.expected.section(',', 0, 0).toInt(),
                                                         c.expected.section(',', 1, 1).toInt()));
    }
}

TEST(XImageViewer, ImagesFromAWorkerThreadArePaintedInTheGuiThread) {
    XImageViewer viewer;
    showAt(&viewer, 300, 200);
    QThread* paintedIn = nullptr;
    bool sawImage = false;
    viewer.listenerRefresh += [&]() {
        if (viewer.get_image_size() == QSize(60, 40)) {
            sawImage = true;
            paintedIn = QThread::currentThread();
        }
    };
    std::thread producer([&viewer]() {
        viewer.setImageSink(quadrants(60, 40));
        viewer.updateProcessingImage();
    });
    producer.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sawImage; }, 5000));
    EXPECT_EQ(paintedIn, QCoreApplication::instance()->thread());
    const QImage image = vektest::grabScreen(&viewer, "image_viewer_from_thread");
    EXPECT_TRUE(vektest::colourNear(image, 150, 100, kCentre));
}

TEST(XImageViewer, SetImageFileTakesReadableImagesOnly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString good = dir.filePath(QStringLiteral("good.png"));
    save(quadrants(30, 20), good);
    const QString bad = dir.filePath(QStringLiteral("bad.png"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not an image at all");
    f.close();

    XImageViewer viewer;
    EXPECT_FALSE(viewer.get_image_size().isValid());
    EXPECT_EQ(viewer.label_info()->text(), QStringLiteral("Info"));
    EXPECT_TRUE(viewer.set_image_file(QFileInfo(good)));
    EXPECT_EQ(viewer.get_image_size(), QSize(30, 20));
    EXPECT_EQ(viewer.label_info()->text(), QStringLiteral("30x20"));
    for (const QString& path : {bad, dir.filePath(QStringLiteral("missing.png")), dir.path()}) {
        EXPECT_FALSE(viewer.set_image_file(path)) << path.toStdString();
        EXPECT_EQ(viewer.get_image_size(), QSize(30, 20));
        EXPECT_EQ(viewer.label_info()->text(), QStringLiteral("30x20"));
    }
}

TEST(XImageViewer, Screenshot) {
    ShownViewer s(QSize(240, 160));
    s.click("info");
    const QImage image = s.grab("image_viewer");
    ASSERT_EQ(image.size(), QSize(500, 400));
    EXPECT_FALSE(vektest::isBlank(image));
    // The control column in the top-right corner: a button's grey over the column's light
    // fill.
    vek::LW::ContentPanel* control = s.viewer.panel_control();
    EXPECT_EQ(control->offset.x() + control->rect.width(), 500);
    EXPECT_EQ(control->offset.y(), 0);
    const QPoint plus = s.button("+") - QPoint(0, 8);
    EXPECT_TRUE(vektest::colourNear(image, plus.x(), plus.y(), QColor(238, 238, 238), 6));
    // Its border: translucent black on the left and bottom edges, darker than the fill
    // just inside and the view just outside.
    const int left = control->offset.x();
    const int bottom = control->rect.height() - 1;
    const int middle = control->rect.height() / 2;
    const auto grey = [&image](int x, int y) { return qGray(image.pixel(x, y)); };
    EXPECT_LT(grey(left, middle), grey(left + 4, middle) - 30);
    EXPECT_TRUE(vektest::colourNear(image, left - 2, middle, Qt::white));
    EXPECT_LT(grey(left + 4, bottom), grey(left + 4, bottom - 3) - 30);
    EXPECT_TRUE(vektest::colourNear(image, 250, 200, kCentre));
    EXPECT_TRUE(vektest::colourNear(image, 250 - 60, 200 - 40, kTopLeft));
    EXPECT_EQ(s.viewer.label_info()->text(), QStringLiteral("240x160"));
    const QPoint bar = infoBarPixel(s.viewer, s.viewer.label_info());
    EXPECT_TRUE(vektest::colourNear(image, bar.x(), bar.y(), QColor(239, 239, 239), 6));
}

}  // namespace
