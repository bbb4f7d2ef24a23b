/*
 * Draws an analogue clock for a given time into an image of the set size, with an optional sine
 * wave behind it. The picture is built in layers that cover one another: white ground, background
 * image, wave, ticks, hands, then the milliseconds bar and the time text if switched on. The
 * wave's phase lasts from one picture to the next; painting leaves it still, increment moves it
 * on.
 */
#include "vek/plind/ClockMaker.h"

#include "vek/GMath.h"
#include "vek/inline/Logger_inline.h"
#include "vek/VekTime.h"
#include "vek/plind/helper/XPainter.h"

#include <QPen>

#include <cmath>

namespace vek {

namespace {
constexpr double kDegToRad = 0.017453292519943;

// y grows downwards: angle 0 points down, -180 up.
QPointF polar(double cx, double cy, double degrees, double distance) {
    // Sine gives x and cosine y, so falling angles run clockwise: -180 is straight up, -270 is
    // right and -360 is down again.
    const double a = degrees * kDegToRad;
    return QPointF(cx + distance * std::sin(a), cy + distance * std::cos(a));
}

// Half a turn on, wrapped once: opposite(45, 30) is 15. An hour of 20 with half 6 gives 14, not 2,
// which draws the same because the hand's angle repeats every 12 hours.
int opposite(int value, int half) { return value + half >= 2 * half ? value - half : value + half; }
}  // namespace

ConfigClockMaker::ConfigClockMaker() { logDebugF("ConfigClockMaker::ConfigClockMaker"); }

ConfigClockMaker::~ConfigClockMaker() { logDebugF("ConfigClockMaker::~ConfigClockMaker"); }

SinWave::SinWave() : period(GMath::TWO_PI) {}

void SinWave::increment(float step) {
    float phase = atomicPhase.get() + step;
    if (phase > period) phase = 0.0f;
    atomicPhase = phase;
}

void SinWave::paintWave(XPainter& painter, QRectF area) {
    painter.setAntiAlias(true);
    area.setWidth(area.width() - 1);
    area.setHeight(area.height() - 1);
    if (colorBackground.alpha() != 0) painter.fillRect(area, colorBackground);
    const int w = int(area.width());
    const int h = int(area.height());
    painter.drawLine(10, h / 2, w - 20, h / 2);
    painter.drawLine(10, 10, 10, h - 20);
    painter.drawLine(w - 20, 10, w - 20, h - 20);
    // Read once, so all dots of one picture share a phase even if it is advanced meanwhile.
    const float p = atomicPhase.get();
    const float step = period / 100.0f;
    const double dx = (w - 20) / 100.0;
    double x = 10;
    for (float b = p; b <= period + p; b += step, x += dx) {
        const QPointF centre(x, h / 2.0 + std::sin(b) * (h / 2.0 - 10));
        // Dots turn red where the angle reaches the period, so the red part at the right grows
        // with the phase.
        painter.fillCircle(centre, 5, Qt::black, 1, b < period ? QColor(Qt::yellow) : Qt::red);
    }
}

ClockMaker::ClockMaker(ConfigClockMaker& configArg, int w, int h)
    : width(w), height(h), config(configArg) {}

ClockMaker::ClockMaker(ConfigClockMaker& configArg, const QSize& s)
    : ClockMaker(configArg, s.width(), s.height()) {}

ClockMaker::~ClockMaker() = default;

void ClockMaker::setSize(const QSize& s) {
    width = s.width();
    height = s.height();
}

QImage ClockMaker::nextImage() { return imageAt(VekTime(true)); }

QImage ClockMaker::imageAt(const VekTime& time) {
    QImage img(width, height, QImage::Format_ARGB32);
    img.fill(Qt::white);
    XPainter painter(&img);
    painter.setAntiAlias(true);
    if (atomicShowBackground && !imgBackground.isNull()) painter.drawImage(0, 0, imgBackground);
    if (atomicShowSinWave && pSinWave != nullptr) {
        pSinWave->paintWave(painter, QRectF(0, 0, width - 1, height - 1));
    }
    const int cx = width / 2;
    const int cy = height / 2;
    // The dial scales with the height alone: height 400 and divisor 4 give a radius of 100. The
    // divisor must not be zero.
    const double r = height / double(config.atomicRadiusDivisor.get());
    painter.setPen(QPen());
    for (int i = 0; i < 60; ++i) {
        const double a = -(i + 30) * 6.0;
        painter.drawLine(polar(cx, cy, a, i % 5 == 0 ? r - 20 : r - 10), polar(cx, cy, a, r));
    }
    const int hour = time.tm_hour();
    const int minute = time.tm_min();
    const int second = time.tm_sec();
    const int millis = time.getRelativeMilliseconds();

    painter.setPen(QPen(Qt::darkBlue, 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const double h2 = opposite(hour, 6);
    // At 3:30 the tip lies at -(0.5 + 3 + 6) * 30 = -285 degrees, halfway between 3 and 4. The
    // short tail uses 9 as the hour and so ends on the other side of the centre.
    painter.drawLine(polar(cx, cy, -(minute / 60.0 + h2 + 6) * 30, 0.05 * r),
                     polar(cx, cy, -(minute / 60.0 + hour + 6) * 30, 0.5 * r));
    painter.setPen(QPen(Qt::darkBlue, 2));
    painter.drawLine(polar(cx, cy, -(opposite(minute, 30) + 30) * 6.0, 0.09 * r),
                     polar(cx, cy, -(minute + 30) * 6.0, 0.8 * r));
    painter.setPen(QPen(Qt::darkBlue, 1));
    painter.drawXLine(polar(cx, cy, -(opposite(second, 30) + 30) * 6.0, 0.09 * r),
                      polar(cx, cy, -(second + 30) * 6.0, 0.9 * r), 1, Qt::black, Qt::SolidLine);

    if (config.atomicShowMillis) {
        painter.setAntiAlias(false);
        const double n = 0.03 * r;
        // A full second is as wide as the dial: with radius 100, 250 ms fill 50 of 200 pixels.
        painter.fillRect(QRectF((width - 2 * r) * 0.5, cy + r + 3 * n, millis / 1000.0 * 2 * r, n),
                         QColor(7, 64, 137, 100));
    }
    if (config.atomicShowTime) {
        painter.setPen(Qt::yellow);
        painter.setBrush(QColor(0, 0, 0, 188));
        painter.drawRect(10, 10, 240, 30);
        painter.drawString(20, 30,
                           time.getTheTimeString("%Y/%m/%d - %H:%M:%S", VekTime::MILLISECONDS));
        // With the dark brush still set, the frame below would cover the whole picture.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(Qt::blue);
        painter.drawRect(0, 0, width, height);
    }
    painter.end();
    return img;
}

}  // namespace vek
