#pragma once
// A source of changing test pictures: an analogue clock of the current time, optionally over a
// background, with a running sine wave, a millisecond bar and a date-and-time box.
#include "vek/XAtomic.h"
#include "vek/plind/PlindExport.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>

#include <cstdint>

namespace vek {

class VekTime;
class XPainter;

// Switches shared by the clock makers that use it; any thread may change them.
class VEK_PLIND_EXPORT ConfigClockMaker {
public:
    ConfigClockMaker();
    ~ConfigClockMaker();

    XAtomic<bool> atomicShowTime{true};
    XAtomic<bool> atomicShowMillis{false};
    XAtomic<bool> atomicReserved{false};
    // Clock radius = picture height / this value.
    XAtomic<float> atomicRadiusDivisor{3.0f};
};

// A row of dots along one sine period; the caller advances the phase.
class VEK_PLIND_EXPORT SinWave {
public:
    SinWave();

    // Past the period the phase starts again at 0.
    void increment(float step);
    void paintWave(XPainter& painter, QRectF area);

    float period;
    XAtomic<float> atomicPhase{0.0f};
    QColor colorBackground = Qt::white;
};

class VEK_PLIND_EXPORT ClockMaker {
public:
    // The config is not owned and must outlive the maker.
    ClockMaker(ConfigClockMaker& config, int width, int height);
    ClockMaker(ConfigClockMaker& config, const QSize& size);
    ClockMaker(const ClockMaker& other) = default;
    virtual ~ClockMaker();

    QSize size() const { return QSize(width, height); }
    void setSize(const QSize& size);
    QImage getImgBackground() const { return imgBackground; }
    void setImgBackground(const QImage& image) { imgBackground = image; }
    SinWave* sinWave() const { return pSinWave; }
    void setSinWave(SinWave* wave) { pSinWave = wave; }

    // A new picture of the current time.
    QImage nextImage();
    // The picture of the given time.
    QImage imageAt(const VekTime& time);

    XAtomic<bool> atomicShowSinWave{false};
    XAtomic<bool> atomicShowBackground{false};

private:
    std::int32_t width;
    std::int32_t height;
    ConfigClockMaker& config;
    SinWave* pSinWave = nullptr;
    QImage imgBackground;
};

}  // namespace vek
