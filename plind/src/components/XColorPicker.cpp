/*
 * Colour picker with a wheel for hue and saturation and a bar beside it for the value. A resize
 * draws both into canvas and records their areas in regionWheel and regionSlider. A press tests
 * these areas and marks one part as selected, colorForPoint turns the point into a colour, and
 * setColor stores it, repaints and tells the listeners. paintEvent lays the markers over the
 * canvas, so their positions must be the inverse of what colorForPoint computes.
 */
#include "vek/plind/XColorPicker.h"

#include "vek/inline/Logger_inline.h"
#include "vek/QtConversions.h"
#include "vek/plind/XTools.h"
#include "vek/plind/event/XMouseEvent.h"
#include "vek/plind/event/XResizeEvent.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace vek {

namespace {
// The wheel's red sits at 105 degrees (counter-clockwise from the x axis).
constexpr double kWheelOffset = 1.8325957145940461;
constexpr double kPi = 3.14159265358979323846;
}  // namespace

XColorPicker::XColorPicker() {
    setMinimumSize(150, 80);
    setMaximumSize(2000, 2000);
    setCursor(Qt::CrossCursor);
    listenerResize += [this](const XResizeEvent& e) {
        // A new QImage has undefined pixels; drawWheel clears them before it draws.
        canvas = QImage(e.getSize(), QImage::Format_ARGB32_Premultiplied);
        drawWheel();
        drawSlider();
        update();
    };
    listenerMousePress += [this](const XMouseEvent& e) {
        pressPoint = e.pos();
        if (e.isControl() || e.isShift()) {
            logTestF("XColorPicker::XColorPicker, mouse press special !");
            return;
        }
        if (regionWheel.contains(pressPoint)) {
            // The flags must be set before colorForPoint, which reads them to choose between wheel
            // and bar. They last until release, so a drag stays with the part it began on.
            wheelSelected = true;
            sliderSelected = false;
        } else if (regionSlider.contains(pressPoint)) {
            sliderSelected = true;
            wheelSelected = false;
        } else {
            return;
        }
        setColor(colorForPoint(pressPoint));
    };
    listenerMouseRelease += [this](const XMouseEvent&) {
        wheelSelected = false;
        sliderSelected = false;
    };
    listenerMouseDrag += [this](const XMouseEvent& e) {
        // With Control or Shift held, a drag takes the colour from the screen under the pointer,
        // and the press before it changes nothing.
        if (e.isControl() || e.isShift()) {
            logTestF("XColorPicker::XColorPicker, mouse drag special !");
            const QColor screen = XTools::grabScreenColor(e.posGlobal());
            logTestF("colScreen:$", XTools::colorAsString(screen));
            setColor(screen);
            return;
        }
        pressPoint = e.pos();
        if ((wheelSelected && regionWheel.contains(pressPoint)) ||
            checkIfSaturationForPointIsGood(pressPoint)) {
            setColor(colorForPoint(pressPoint));
        }
    };
}

XColorPicker::~XColorPicker() = default;

// A widget of 300 by 200 gives a wheel of 180.
int XColorPicker::wheelSize() const { return std::min(width(), height()) - 20; }

int XColorPicker::sliderWidth() const {
    // Integer arithmetic, rounded down. The bar grows with the wheel and depends on the maximum
    // width set in the constructor: a larger maximum makes it narrower.
    return sliderBaseWidth * (sliderBaseWidth + wheelSize()) / maximumWidth();
}

double XColorPicker::valueForPoint(const QPoint& point) const {
    // The divisor is the height of the bar, wheelSize() - 2 * margin. Its top edge, y == margin,
    // gives 1 and its bottom edge 0; points above or below fall outside 0 to 1.
    return 1.0 - double(point.y() - margin) / double(std::min(width(), height()) - 2 * margin - 20);
}

void XColorPicker::setColor(const QColor& color) {
    colour = color;
    // The wheel comes first because drawWheel clears the whole canvas, which would wipe out the
    // bar.
    drawWheel();
    drawSlider();
    update();
    listenerColor.fire(colour);
}

QColor XColorPicker::colorForPoint(const QPoint& point) {
    if (!canvas.valid(point)) {
        logWarningF("XColorPicker::colorForPoint, img ! point:$, img-size:$", point, canvas.size());
        return QColor();
    }
    if (wheelSelected) {
        const double d = wheelSize();
        // Maps the wheel's square to -1 to 1 with y pointing up. For a wheel of 180, the point
        // (180, 90) gives x = 1, y = 0: saturation 1, angle 0. Less 105 degrees and plus a full
        // turn that is 255 degrees, a hue of about 0.708.
        const double x = 2.0 * point.x() / d - 1.0;
        const double y = 2.0 * (1.0 - point.y() / d) - 1.0;
        const double saturation = std::min(std::hypot(x, y), 1.0);
        double theta = std::atan2(y, x) - kWheelOffset;
        // atan2 gives at least -pi, so after the offset one added turn is enough to make the angle
        // positive.
        if (theta < 0) theta += 2 * kPi;
        const double hue = theta * 180.0 / kPi / 360.0;
        return QColor::fromHsvF(hue, saturation, colour.valueF(), 1.0);
    }
    if (sliderSelected) {
        const double v = valueForPoint(point);
        if (v >= 0 && v <= 1) return QColor::fromHsvF(colour.hueF(), colour.saturationF(), v, 1.0);
    }
    return QColor();
}

bool XColorPicker::checkIfSaturationForPointIsGood(const QPoint& point) const {
    // Only the height is tested, so a drag on the bar may stray sideways within the widget.
    if (!sliderSelected) return false;
    const double v = valueForPoint(point);
    return v >= 0 && v <= 1;
}

void XColorPicker::drawWheel() {
    if (canvas.isNull()) return;
    canvas.fill(Qt::transparent);
    const int d = wheelSize();
    const int r = d / 2;
    QConicalGradient conical(0, 0, 0);
    conical.setColorAt(0.0, Qt::red);
    conical.setColorAt(1.0 / 6, Qt::yellow);
    conical.setColorAt(0.375, Qt::green);
    conical.setColorAt(0.5, Qt::cyan);
    conical.setColorAt(2.0 / 3, Qt::blue);
    conical.setColorAt(0.875, Qt::magenta);
    conical.setColorAt(1.0, Qt::red);
    QRadialGradient radial(0, 0, r);
    radial.setColorAt(0.0, Qt::white);
    radial.setColorAt(1.0, Qt::transparent);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Move first, then rotate, so the turn is about the wheel's centre. Negative angles turn
    // counter-clockwise on the screen.
    p.translate(r, r);
    p.rotate(-105);
    p.setPen(Qt::NoPen);
    p.setBrush(conical);
    p.drawEllipse(QPointF(0, 0), r - margin, r - margin);
    // White fading outwards over the hues shows the saturation: none in the centre, strongest at
    // the rim.
    p.setBrush(radial);
    p.drawEllipse(QPointF(0, 0), r - margin, r - margin);
    // The same circle as the one drawn, as the area for mouse hits.
    regionWheel = QRegion(r - (d - 2 * margin) / 2, r - (d - 2 * margin) / 2, d - 2 * margin,
                          d - 2 * margin, QRegion::Ellipse);
}

void XColorPicker::drawSlider() {
    if (canvas.isNull()) return;
    const int d = wheelSize();
    const int sw = sliderWidth();
    const int h = d - 2 * margin;
    QLinearGradient gradient(0, 0, sw, h);
    gradient.setColorAt(0.0, Qt::white);
    gradient.setColorAt(1.0, Qt::black);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.translate(d, margin);
    p.fillRect(QRect(0, 0, sw, h), gradient);
    // Given in widget coordinates, since the painter's translation does not apply to a QRegion.
    regionSlider = QRegion(d, margin, sw, h);
}

void XColorPicker::drawWheelDot(QPainter& painter) {
    const int r = wheelSize() / 2;
    painter.save();
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(Qt::black);
    painter.translate(r, r);
    // Undoes the angle from colorForPoint: hue 255 degrees turns by 105, then back by 105, and the
    // dot lies on the right. Grey has hue -1 but saturation 0, so its dot sits in the centre.
    painter.rotate(360.0 - colour.hsvHueF() * 360.0);
    painter.rotate(-105);
    painter.drawEllipse(QPointF(colour.hsvSaturationF() * r, 0), 4, 4);
    painter.restore();
}

void XColorPicker::drawSliderBar(QPainter& painter) {
    const int d = wheelSize();
    painter.save();
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(Qt::black);
    // Inverse of valueForPoint: value 1 puts the marker at margin, value 0 at d - margin.
    painter.translate(d, (d - 2 * margin) * (1.0 - colour.valueF()) + margin);
    painter.drawRect(QRect(0, 0, sliderWidth(), 4));
    painter.restore();
}

void XColorPicker::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.drawImage(0, 0, canvas);
    drawWheelDot(p);
    drawSliderBar(p);
    p.setBrush(Qt::NoBrush);
    p.setPen(Qt::black);
    p.drawRect(0, 0, width() - 1, height() - 1);
    // The sample of the current colour is 12 percent of the wheel, with a fifth of that as its gap
    // to the lower left corner: 21.6 and 4.32 for a wheel of 180.
    const float a = 0.12f * float(wheelSize());
    const float b = a / 5;
    p.setBrush(colour);
    p.drawRect(QRectF(b, height() - a - b, a, a));
}

}  // namespace vek
