// The zoomable image scroller: zoom steps and their limits, fitting, the scroll extent at a
// zoom factor, Control with the wheel and the context menu.
#include "CaptureAppender.h"
#include "Screens.h"
#include "vek/plind/XScrollImage.h"
#include "vek/plind/XScrollPane.h"

#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

using vek::XScrollImage;

namespace {

// A new QImage has undefined pixels until it is filled. RGB32 has no transparency, so the colour
// is drawn as given.
QImage filled(int w, int h, const QColor& colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Puts the image widget into a shown pane of 500 by 500 and lets pending events run, so that sizes
// and scroll bars are settled before a test reads them.
struct Fixture {
    Fixture() : child(new XScrollImage()), pane(child) {
        pane.resize(500, 500);
        pane.show();
        QApplication::processEvents();
    }
    // Returns null when the pane has no bar of that orientation, so callers check before use.
    QScrollBar* bar(Qt::Orientation orientation) {
        for (QScrollBar* b : pane.findChildren<QScrollBar*>())
            if (b->orientation() == orientation) return b;
        return nullptr;
    }
    // Sends the wheel event straight to the child. sendEvent() returns after delivery, so a test
    // can read the zoom at once, and the event may live on the stack.
    void wheel(int angle, Qt::KeyboardModifiers modifiers) {
        const QPointF at(10, 10);
        QWheelEvent event(at, child->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, angle),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(child, &event);
    }

    // Must stay declared before the pane: members are initialised in the order of declaration, and
    // the pane is built from this pointer.
    XScrollImage* child;
    vek::XScrollPane pane;
};

TEST(ScrollImage, ZoomStepsStopAtTheLimits) {
    Fixture f;
    float factor = 1.0f;
    // Each step multiplies by 1.2, and 1.2 to the power of 16 is about 18.488. A 17th step would
    // give about 22.19, so it stops at 20, and the next one stays there.
    for (int step = 1; step <= 16; ++step) factor = f.child->zoom(true);
    EXPECT_NEAR(factor, 18.4884f, 0.001f);
    EXPECT_FLOAT_EQ(f.child->zoom(true), 20.0f);
    EXPECT_FLOAT_EQ(f.child->zoom(true), 20.0f);

    struct Case {
        float from;
        bool in;
        float to;
    };
    // Stepping out divides by 1.2: 0.06 gives exactly the lower limit 0.05, while 0.05 would give
    // about 0.042 and is held. Stepping in from 19 would give 22.8 and is held at 20.
    const Case cases[] = {
        {0.06f, false, 0.05f}, {0.05f, false, 0.05f}, {1.0f, false, 1.0f / 1.2f},
        {19.0f, true, 20.0f},  {1.0f, true, 1.2f},
    };
    for (const Case& c : cases) {
        f.child->setZoom(c.from);
        EXPECT_FLOAT_EQ(f.child->zoom(c.in), c.to) << c.from << (c.in ? " in" : " out");
    }
}

TEST(ScrollImage, FitsTheImageIntoTheView) {
    struct Case {
        QSize image;
        QSize view;
        float factor;
    };
    // The smaller of the two ratios wins. For 1000x500 in 400x400 they are 0.4 and 0.8, so the
    // factor is 0.4. In the last case they are 4 and 3, which shows that small images are enlarged
    // as well.
    const Case cases[] = {
        {{1000, 500}, {400, 400}, 0.4f},
        {{100, 400}, {400, 200}, 0.5f},
        {{100, 100}, {400, 300}, 3.0f},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.child->setImage(filled(c.image.width(), c.image.height(), Qt::red));
        f.child->resize(c.view);  // every resize fits again
        EXPECT_FLOAT_EQ(f.child->zoom(), c.factor) << c.image.width() << "x" << c.image.height();
        // Fitted: nothing left to scroll.
        EXPECT_LE(f.child->getColumns(), 0);
        // The extent is the scaled size minus the view, so spare room makes it negative: 500 * 0.4
        // - 400 = -200 rows in the first case.
        EXPECT_LE(f.child->getRows(), 0);
    }

    // Without an image the factor stays.
    Fixture empty;
    empty.child->setZoom(3.0f);
    empty.child->onFitInFrame();
    EXPECT_FLOAT_EQ(empty.child->zoom(), 3.0f);
}

TEST(ScrollImage, ExtentFollowsTheZoom) {
    Fixture f;
    f.child->setImage(filled(300, 100, Qt::blue));
    f.child->resize(400, 300);
    // The zoom comes after the resize, since a resize fits the image again and would overwrite it.
    f.child->setZoom(2.0f);
    // 300 pixels at factor 2 are 600, less the 400 of the view.
    EXPECT_EQ(f.child->getColumns(), 200);
    EXPECT_EQ(f.child->getRows(), 200 - f.child->height());
    f.child->updateScrollDimension();
    QScrollBar* h = f.bar(Qt::Horizontal);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->minimum(), 0);
    // The bar's last position is one less than the extent: 200 columns give 0 to 199.
    EXPECT_EQ(h->maximum(), 199);

    // The reset goes back to 1:1 and to the start.
    f.child->setImage(filled(900, 100, Qt::blue));
    f.child->updateScrollDimension();
    h->setValue(150);
    // Makes sure that the bar really moved, otherwise the zero after the reset would prove
    // nothing.
    ASSERT_EQ(f.pane.getPosH(), 150);
    f.child->resetView();
    EXPECT_FLOAT_EQ(f.child->zoom(), 1.0f);
    // At 1:1 the 900 pixels exceed the view by 500, which gives 499 as the last position.
    EXPECT_EQ(h->maximum(), 499);
    EXPECT_EQ(f.pane.getPosH(), 0);
}

TEST(ScrollImage, ControlWheelZooms) {
    Fixture f;
    f.child->setImage(filled(50, 50, Qt::green));
    // Sets a known start, as fitting may have enlarged the small image before.
    f.child->setZoom(1.0f);
    f.wheel(120, Qt::NoModifier);
    EXPECT_FLOAT_EQ(f.child->zoom(), 1.0f);
    f.wheel(120, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(f.child->zoom(), 1.2f);
    f.wheel(-120, Qt::ControlModifier);
    // One step in and one step out cancel: 1.2 / 1.2 is 1 again, within the float tolerance.
    EXPECT_FLOAT_EQ(f.child->zoom(), 1.0f);
    f.wheel(-120, Qt::ShiftModifier);
    EXPECT_FLOAT_EQ(f.child->zoom(), 1.0f);
}

TEST(ScrollImage, ContextMenuResetsOrFits) {
    struct Case {
        const char* text;
        float factor;
    };
    const Case cases[] = {{"reset view", 1.0f}, {"fit in view", 0.25f}};
    for (const Case& c : cases) {
        Fixture f;
        f.child->setImage(filled(1600, 400, Qt::yellow));
        f.child->resize(400, 400);
        // 7 differs from both expected results, so an entry that did nothing would fail either
        // case. Fitting gives the smaller of 400/1600 and 400/400, which is 0.25.
        f.child->setZoom(7.0f);
        QStringList texts;
        // Armed before the press, because the press does not return while the menu is open. The
        // callback reads the entries, triggers one and closes the menu so that the test can go on.
        QTimer::singleShot(100, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // Without a menu the list of texts stays empty and the comparison below fails.
            if (menu == nullptr) return;
            for (QAction* a : menu->actions()) texts << a->text();
            for (QAction* a : menu->actions())
                if (a->text() == QLatin1String(c.text)) a->trigger();
            // trigger() runs the action but does not close the menu.
            menu->close();
        });
        const QPoint at(20, 20);
        QMouseEvent press(QEvent::MouseButtonPress, at, f.child->mapToGlobal(at), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(f.child, &press);
        QApplication::processEvents();
        EXPECT_EQ(texts, (QStringList{"reset view", "fit in view"}));
        EXPECT_FLOAT_EQ(f.child->zoom(), c.factor) << c.text;
    }
}

TEST(ScrollImage, ZoomLogsTheFactor) {
    vektest::CaptureLogger log;
    Fixture f;
    f.child->setZoom(1.0f);
    f.child->zoom(true);
    // Flushed first, so that messages still on their way have arrived before the check.
    log.flush();
    EXPECT_TRUE(log->contains("XScrollImage::XScrollImage, zoom:1.2"));
}

TEST(ScrollImage, Screenshot) {
    auto* child = new XScrollImage();
    vek::XScrollPane pane(child);
    QImage image(300, 150, QImage::Format_RGB32);
    image.fill(QColor("#3c78d8"));
    // White lines stand at every 20th column, starting at 0. They tell a scaled image from a plain
    // blue area and show where its left edge lies.
    for (int x = 0; x < 300; x += 20)
        for (int y = 0; y < 150; ++y) image.setPixelColor(x, y, Qt::white);
    child->setImage(image);
    pane.resize(400, 400);
    const QImage shot = vektest::grabScreen(&pane, "scroll_image");
    ASSERT_FALSE(shot.isNull());
    // Fitted to the width: the whole image from the top left, black below it.
    const float factor = child->zoom();
    // The width is asked of the child, as the pane may keep some of its 400 pixels for itself. At
    // a width near 400 the factor is about 1.33, well under the height ratio, so the width
    // decides.
    EXPECT_FLOAT_EQ(factor, float(child->width()) / 300.0f);
    const int bottom = int(150 * factor);
    EXPECT_TRUE(vektest::colourNear(shot, 5, 5, QColor("#3c78d8")));
    // Stays 3 pixels away from the lower edge, here and in the black check below, so that
    // smoothing or rounding at the edge does not matter.
    EXPECT_TRUE(vektest::colourNear(shot, 5, bottom - 3, QColor("#3c78d8")));
    EXPECT_TRUE(vektest::colourNear(shot, 0, 5, Qt::white));
    EXPECT_TRUE(vektest::colourNear(shot, 50, bottom + 3, Qt::black));
    EXPECT_TRUE(vektest::colourNear(shot, 50, child->height() - 5, Qt::black));
}

}  // namespace
