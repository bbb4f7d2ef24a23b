// The colour picker driven by the mouse, and the animation widget's frame and rate overlay.
#include "CaptureAppender.h"
#include "Screens.h"
#include "vek/LogLevel.h"
#include "vek/plind/XAnimWidget.h"
#include "vek/plind/XColorPicker.h"

#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using vek::XColorPicker;

namespace {

// The helpers turn clicks and drags into synthetic mouse events that are delivered at once, so a
// test can check the picker right after each call. Picker shows a colour picker at a fixed size
// and collects the colours it announces, and the tests compare that list and the current colour
// with positions worked out by hand. The second half shows an animation widget, grabs its pixels
// from the screen and checks what its paint flags add to the picture. Coordinates are widget
// pixels and hold only for the sizes set in the two fixtures.
void sendMouse(QWidget* w, QEvent::Type type, const QPoint& at, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, at, w->mapToGlobal(at), button, buttons, mods);
    QCoreApplication::sendEvent(w, &e);
}
void press(QWidget* w, const QPoint& at, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    sendMouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, mods);
}
void drag(QWidget* w, const QPoint& at, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // A move changes no button, so Qt expects NoButton as its cause and the held left button in
    // the button mask.
    sendMouse(w, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, mods);
}
void release(QWidget* w, const QPoint& at) {
    // In a release event the mask holds what is still pressed, so the left button is named as the
    // cause and is absent from the mask.
    sendMouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

struct Picker {
    XColorPicker picker;
    std::vector<QColor> fired;
    // The size of 300 x 300 is what the pixel positions in the tests are based on. The listener
    // captures this, so a Picker has to stay where it was built.
    Picker() {
        picker.resize(300, 300);
        picker.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&picker));
        picker.listenerColor += [this](QColor c) { fired.push_back(c); };
    }
};

TEST(XColorPicker, GeometryAndLimits) {
    Picker p;
    // A wheel 280 pixels across has its centre at (140, 140) and a radius of 140, the numbers
    // behind the positions in the tests below.
    EXPECT_EQ(p.picker.wheelSize(), 280);
    EXPECT_EQ(p.picker.minimumSize(), QSize(150, 80));
    EXPECT_EQ(p.picker.maximumSize(), QSize(2000, 2000));
    EXPECT_EQ(p.picker.cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(p.picker.color(), QColor(Qt::white));
}

TEST(XColorPicker, PressesOnWheelAndOutside) {
    // Saturation is the distance from the centre divided by the radius: (240, 140) lies 100 pixels
    // to the right, which gives 100 / 140, about 0.714. A hue of -1 means not checked, because at
    // the centre the saturation is 0 and the hue has no meaning.
    const struct {
        QPoint at;
        bool fires;
        double saturation;
        double hueDegrees;
    } cases[] = {
        {{140, 140}, true, 0.0, -1},
        {{240, 140}, true, 100.0 / 140.0, 255.0},
        // Left of the centre: the hue half a turn on, 75 degrees.
        {{40, 140}, true, 100.0 / 140.0, 75.0},
        // Below the wheel, left of the slider.
        {{140, 292}, false, 0, 0},
    };
    for (const auto& c : cases) {
        // A new picker for each case, so the colour starts white and the list starts empty.
        Picker p;
        press(&p.picker, c.at);
        release(&p.picker, c.at);
        if (!c.fires) {
            EXPECT_TRUE(p.fired.empty()) << c.at.x();
            EXPECT_EQ(p.picker.color(), QColor(Qt::white));
            continue;
        }
        // Exactly one notification for press and release together: the release must not announce
        // the colour again.
        ASSERT_EQ(p.fired.size(), 1u) << c.at.x();
        const QColor col = p.picker.color();
        EXPECT_NEAR(col.hsvSaturationF(), c.saturation, 0.001) << c.at.x();
        if (c.hueDegrees >= 0) {
            EXPECT_NEAR(col.hsvHueF() * 360.0, c.hueDegrees, 0.02) << c.at.x();
        }
        EXPECT_DOUBLE_EQ(col.valueF(), 1.0);
        EXPECT_EQ(col.alpha(), 255);
    }
}

TEST(XColorPicker, SliderDragMovesTheValueWithinItsEnds) {
    Picker p;
    p.picker.setColor(QColor::fromHsvF(0.5, 1.0, 0.3));
    // setColor notifies too, so its entry is dropped before the slider's own are counted.
    p.fired.clear();
    // The slider's top edge at y = 5 stands for value 1.
    press(&p.picker, QPoint(288, 5));
    ASSERT_EQ(p.fired.size(), 1u);
    EXPECT_NEAR(p.picker.color().valueF(), 1.0, 0.001);
    EXPECT_NEAR(p.picker.color().hsvHueF(), 0.5, 0.001);
    // v = 1 - (y - 5) / (300 - 10 - 20).
    drag(&p.picker, QPoint(288, 140));
    // (140 - 5) / 270 is 0.5, the middle of the slider; y = 275 below gives 270 / 270 and so value
    // 0, its lower end.
    EXPECT_NEAR(p.picker.color().valueF(), 0.5, 0.001);
    drag(&p.picker, QPoint(288, 275));
    EXPECT_NEAR(p.picker.color().valueF(), 0.0, 0.001);
    const size_t before = p.fired.size();
    // Beyond both ends nothing changes.
    drag(&p.picker, QPoint(288, 290));
    drag(&p.picker, QPoint(288, 0));
    EXPECT_EQ(p.fired.size(), before);
    // The last move went past the top, where the formula gives about 1.02. The value is still 0
    // from y = 275, so positions beyond an end are ignored and not clamped to that end.
    EXPECT_NEAR(p.picker.color().valueF(), 0.0, 0.001);
    release(&p.picker, QPoint(288, 0));
    // After the release a drag selects nothing.
    drag(&p.picker, QPoint(288, 135));
    EXPECT_EQ(p.fired.size(), before);
}

TEST(XColorPicker, WheelDragStaysInsideTheWheel) {
    Picker p;
    press(&p.picker, QPoint(140, 140));
    drag(&p.picker, QPoint(240, 140));
    EXPECT_NEAR(p.picker.color().hsvSaturationF(), 100.0 / 140.0, 0.001);
    // (5, 5) is 135 pixels from the centre in both directions, about 191 in all and so outside the
    // radius of 140.
    const size_t before = p.fired.size();
    // A corner outside the wheel is ignored.
    drag(&p.picker, QPoint(5, 5));
    EXPECT_EQ(p.fired.size(), before);
}

TEST(XColorPicker, ShiftPressOnlyLogs) {
    vektest::CaptureLogger log;
    Picker p;
    press(&p.picker, QPoint(240, 140), Qt::ShiftModifier);
    // Flushed before the captured lines are read, so that the press is already among them.
    log.flush();
    EXPECT_TRUE(p.fired.empty());
    EXPECT_EQ(p.picker.color(), QColor(Qt::white));
    bool found = false;
    for (const auto& line : log->lines()) {
        if (line.text == "XColorPicker::XColorPicker, mouse press special !") {
            found = true;
            EXPECT_EQ(line.level, unsigned(vek::LOG_TEST));
        }
    }
    EXPECT_TRUE(found);
    // The press selected nothing: a plain drag over the wheel changes nothing.
    drag(&p.picker, QPoint(200, 140));
    EXPECT_TRUE(p.fired.empty());
}

TEST(XColorPicker, ShiftDragTakesTheScreenColour) {
    vektest::CaptureLogger log;
    Picker p;
    // The picker covers x = 0 to 299 and the green window starts at x = 400, so neither hides the
    // other when the screen is read.
    p.picker.move(0, 0);
    QWidget green;
    green.setAutoFillBackground(true);
    QPalette pal = green.palette();
    pal.setColor(QPalette::Window, Qt::green);
    green.setPalette(pal);
    green.setGeometry(400, 50, 100, 100);
    green.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&green));
    // The middle of the green window in the picker's own coordinates, a point outside the picker.
    // sendMouse maps it back to global coordinates, so the event carries the screen position over
    // the green area.
    const QPoint overGreen = p.picker.mapFromGlobal(green.mapToGlobal(QPoint(50, 50)));
    press(&p.picker, QPoint(150, 150), Qt::ShiftModifier);
    drag(&p.picker, overGreen, Qt::ShiftModifier);
    log.flush();
    // One entry only: the Shift press adds none and the Shift drag adds one.
    ASSERT_EQ(p.fired.size(), 1u);
    EXPECT_EQ(p.picker.color().rgb(), QColor(Qt::green).rgb());
    EXPECT_TRUE(log->contains("XColorPicker::XColorPicker, mouse drag special !"));
    bool colScreen = false;
    for (const auto& line : log->lines()) colScreen |= line.text.startsWith("colScreen:");
    EXPECT_TRUE(colScreen);
}

TEST(XColorPicker, EverySetColorFiresAndBadPointsWarn) {
    vektest::CaptureLogger log;
    Picker p;
    p.picker.setColor(Qt::red);
    p.picker.setColor(Qt::red);
    // Setting the colour it already has still notifies, so listeners get the same colour twice.
    EXPECT_EQ(p.fired, std::vector<QColor>({QColor(Qt::red), QColor(Qt::red)}));
    // Columns run from 0 to 299, so x = 300 is the first one outside the image.
    const QColor outside = p.picker.colorForPoint(QPoint(300, 10));
    EXPECT_FALSE(outside.isValid());
    log.flush();
    EXPECT_TRUE(log->contains("XColorPicker::colorForPoint, img ! point:300,10, img-size:300,300"));
    // Inside but with nothing selected: invalid without a line.
    EXPECT_FALSE(p.picker.colorForPoint(QPoint(10, 10)).isValid());
    // This point is on the slider, 148 pixels right of the wheel's centre and so beyond its
    // radius.
    EXPECT_FALSE(p.picker.checkIfSaturationForPointIsGood(QPoint(288, 100)));
}

TEST(XColorPicker, ScreenshotWithRedSet) {
    Picker p;
    p.picker.setColor(Qt::red);
    const QImage shot = vektest::grabScreen(&p.picker, "color_picker_red");
    ASSERT_EQ(shot.size(), QSize(300, 300));
    // The swatch, the outline, the wheel's white centre and the slider's ends.
    EXPECT_TRUE(vektest::colourNear(shot, 20, 275, Qt::red));
    EXPECT_LT(qGray(shot.pixel(0, 150)), 160);
    // The wheel as the picker reads it: right of the centre blue-violet (hue 255), near the
    // centre almost white.
    const QColor right = shot.pixelColor(240, 140);
    EXPECT_GT(right.blue(), right.red());
    EXPECT_GT(right.red(), right.green());
    // (142, 142) is under 3 pixels from the centre, a saturation of about 0.02, hence almost
    // white.
    EXPECT_GT(qGray(shot.pixel(142, 142)), 230);
    EXPECT_GT(vektest::colourCount(shot), 100);
    // At y = 270 the slider's value is 1 - 265 / 270, about 0.02, so the pixel is close to black
    // but need not match it exactly.
    EXPECT_TRUE(vektest::colourNear(shot, 288, 270, Qt::black, 30));
}

// ---- animation widget ----

struct Anim {
    vek::XAnimWidget w;
    Anim() {
        w.resize(300, 120);
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
    QImage grab(const char* name) { return vektest::grabScreen(&w, name); }
};

// Searches the whole image and stops at the first pixel near yellow, so a false result means that
// the overlay's colour appears nowhere.
bool hasYellow(const QImage& img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (vektest::colourNear(img, x, y, Qt::yellow, 40)) return true;
    return false;
}

TEST(XAnimWidget, FlagsChooseWhatIsPainted) {
    {
        Anim a;
        a.w.flagPaintAnim = true;
        const QImage img = a.grab("anim_frame");
        EXPECT_TRUE(vektest::colourNear(img, 150, 60, Qt::white, 0));
        EXPECT_TRUE(vektest::colourNear(img, 55, 45, Qt::white, 0));
        EXPECT_FALSE(hasYellow(img));
    }
    {
        Anim a;
        a.w.flagPaintFPS = true;
        // The rate flag alone paints no yellow; the overlay appears only together with
        // flagPaintAnim, as the next test shows.
        EXPECT_FALSE(hasYellow(a.grab("anim_fps_only")));
    }
}

TEST(XAnimWidget, OverlayShowsOutlineAndDarkensInside) {
    Anim a;
    a.w.flagPaintAnim = true;
    a.w.flagPaintFPS = true;
    const QImage img = a.grab("anim_overlay");
    EXPECT_TRUE(vektest::colourNear(img, 50, 30, Qt::yellow, 40));
    EXPECT_TRUE(vektest::colourNear(img, 260, 45, Qt::yellow, 40));
    EXPECT_TRUE(vektest::colourNear(img, 150, 60, Qt::yellow, 40));
    // Black at half alpha over white.
    EXPECT_TRUE(vektest::colourNear(img, 200, 40, QColor(127, 127, 127), 4));
    // Outside the box the frame stays white.
    EXPECT_TRUE(vektest::colourNear(img, 20, 80, Qt::white, 0));
}

TEST(XAnimWidget, RepaintsFeedTheCounter) {
    Anim a;
    a.w.flagPaintAnim = true;
    a.w.flagPaintFPS = true;
    a.w.flagFPSValue = true;
    // A start value no frame rate can have, so the check after the loop fails if the listener was
    // never called.
    float reported = -1;
    a.w.fps.listenerFPS += [&reported](float f) { reported = f; };
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 1300) {
        // repaint paints at once, while several update calls could be merged into one paint and
        // feed the counter fewer frames.
        a.w.repaint();
        // Waits with the event loop running and limits the loop to about 65 rounds in its 1300 ms.
        QTest::qWait(20);
    }
    EXPECT_GT(reported, 1.0f);
    EXPECT_GT(a.w.fps.getFPS(), 1.0f);
}

}  // namespace
