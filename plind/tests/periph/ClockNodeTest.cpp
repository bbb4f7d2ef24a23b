// The clock pictures and the sine wave; colours and vectors on configuration nodes.
#include "CaptureAppender.h"
#include "ChildProcess.h"
#include "Locale.h"
#include "Screens.h"
#include "vek/LogLevel.h"
#include "vek/Vector2.h"
#include "vek/Vector3.h"
#include "vek/VekTime.h"
#include "vek/XNode.h"
#include "vek/plind/ClockMaker.h"
#include "vek/plind/Color4.h"
#include "vek/plind/ExtNode.h"
#include "vek/plind/helper/XPainter.h"

#include <QDateTime>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using vek::ClockMaker;
using vek::ConfigClockMaker;
using vek::ExtNode;

namespace {

// True only when all three channels are below the limit, so white paper fails, and so does a hand
// or frame with a strong blue channel. The time box is probed with the stricter limit of 80.
bool dark(const QImage& img, int x, int y, int limit = 120) {
    const QColor c = img.pixelColor(x, y);
    return c.red() < limit && c.green() < limit && c.blue() < limit;
}

// Yellow dots with black outlines overlap: any mix of the two.
bool yellowish(const QColor& c) {
    // Mixing yellow (255, 255, 0) with black scales red and green alike and leaves blue at 0: half
    // of each gives (128, 128, 0), which passes. White fails on blue, pure black on the red
    // minimum.
    return c.blue() < 40 && std::abs(c.red() - c.green()) < 10 && c.red() > 100;
}

// Local time is UTC in the tests.
vek::VekTime at(int h, int m, int s) {
    // The date is arbitrary but the spec is UTC, so the hour passed in is the hour drawn. VekTime
    // takes microseconds, hence the factor of 1000 on Qt's milliseconds.
    const QDateTime t(QDate(2026, 5, 4), QTime(h, m, s), Qt::UTC);
    return vek::VekTime(std::uint64_t(t.toMSecsSinceEpoch()) * 1000u);
}

// The picture shows the current time, so the hands may point anywhere; the probes therefore sit on
// parts that do not move with the time.
TEST(ClockMaker, DefaultPictureOfNow) {
    ConfigClockMaker config;
    ClockMaker maker(config, 300, 300);
    EXPECT_EQ(maker.size(), QSize(300, 300));
    const QImage img = maker.nextImage();
    ASSERT_EQ(img.size(), QSize(300, 300));
    // The twelve o'clock tick reaches from 80 to 100 above the centre.
    EXPECT_LT(qGray(img.pixel(150, 60)), 200);
    // With the centre at y = 150, rows 60 and 55 are 90 and 95 above it, inside the tick; row 45
    // is 105 above it and must still be white.
    EXPECT_LT(qGray(img.pixel(150, 55)), 200);
    EXPECT_EQ(img.pixelColor(150, 45), QColor(Qt::white));
    // The time box away from its text; the blue frame at x = 0.
    EXPECT_TRUE(dark(img, 240, 14, 80));
    const QColor frame = img.pixelColor(0, 150);
    // Only the lead of blue over red is checked, which leaves room for the exact shade of the
    // frame.
    EXPECT_GT(frame.blue(), frame.red() + 60);
    // No millisecond bar.
    const QColor bar = QColor::fromRgb(qRgb(
        255 - (255 - 7) * 100 / 255, 255 - (255 - 64) * 100 / 255, 255 - (255 - 137) * 100 / 255));
    // The expected colour is (7, 64, 137) at alpha 100 blended over white; integer division makes
    // it (158, 181, 209). The whole picture is searched, and a hit ends the outer loop after the
    // current row.
    bool barFound = false;
    for (int y = 0; y < img.height() && !barFound; ++y)
        for (int x = 0; x < img.width(); ++x)
            if (vektest::colourNear(img, x, y, bar, 3)) barFound = true;
    EXPECT_FALSE(barFound);
    QLabel shown;
    shown.setPixmap(QPixmap::fromImage(img));
    const QImage shot = vektest::grabScreen(&shown, "clock_maker");
    EXPECT_TRUE(dark(shot, 240, 14, 80));
}

// Passing fixed times to imageAt puts the hands in known places. The centre is (150, 150), so
// (180, 150) lies 30 to the right, where an hour hand at three must pass and nothing may be at
// noon.
TEST(ClockMaker, HandsAtFixedTimes) {
    ConfigClockMaker config;
    ClockMaker maker(config, 300, 300);
    const QImage noon = maker.imageAt(at(12, 0, 0));
    // Hour, minute and second hand straight up; nothing to the right.
    EXPECT_TRUE(dark(noon, 150, 120));
    EXPECT_FALSE(dark(noon, 180, 150));
    const QImage three = maker.imageAt(at(3, 0, 0));
    const QColor c = three.pixelColor(180, 150);
    // The hour hand is a dark blue, so red and green must be low while blue stays clearly above
    // red; a black or grey pixel here would fail.
    EXPECT_LT(c.red(), 80);
    EXPECT_LT(c.green(), 80);
    EXPECT_GT(c.blue(), c.red() + 40);
    // The minute hand stays up at three.
    EXPECT_TRUE(dark(three, 150, 100));
    EXPECT_FALSE(dark(three, 120, 150));
}

// The maker reads the config while drawing, not when constructed: the millisecond switch is set on
// the config long after the maker was built and still takes effect. The config must therefore
// outlive the maker.
TEST(ClockMaker, SwitchesAndBackground) {
    ConfigClockMaker config;
    config.atomicShowTime = false;
    ClockMaker maker(config, QSize(300, 300));
    QImage img = maker.nextImage();
    EXPECT_EQ(img.pixelColor(100, 25), QColor(Qt::white));
    // The blue frame at x = 0 goes away together with the time box, as both hang on
    // atomicShowTime.
    EXPECT_EQ(img.pixelColor(0, 150), QColor(Qt::white));
    QImage red(300, 300, QImage::Format_ARGB32);
    red.fill(Qt::red);
    maker.setImgBackground(red);
    // Setting a background picture does not show it; the maker's own flag does. The corner (280,
    // 280) is about 184 from the centre, well outside the dial, so nothing else covers it.
    EXPECT_EQ(maker.nextImage().pixelColor(280, 280), QColor(Qt::white));
    maker.atomicShowBackground = true;
    EXPECT_EQ(maker.nextImage().pixelColor(280, 280), QColor(Qt::red));
    // Millisecond bar: half a second gives a bar from x = 50 half of 2r long.
    config.atomicShowMillis = true;
    maker.atomicShowBackground = false;
    // 500000 microseconds are half a second. With r = 100 the full bar would run from x = 50 to
    // 250, so half of it ends at 150: x = 60 is inside and x = 160 outside.
    const vek::VekTime half(at(12, 0, 0).getMicroseconds() + 500000u);
    img = maker.imageAt(half);
    const QColor bar = img.pixelColor(60, 260);
    EXPECT_LT(bar.red(), 200);
    EXPECT_EQ(img.pixelColor(160, 260), QColor(Qt::white));
    // Copies share config and wave.
    vek::SinWave wave;
    // The maker keeps the address and does not take a copy, which is why the copied maker below
    // must return the very same pointer.
    maker.setSinWave(&wave);
    ClockMaker copy(maker);
    EXPECT_EQ(copy.sinWave(), &wave);
    EXPECT_EQ(copy.size(), maker.size());
    EXPECT_FALSE(copy.atomicShowBackground.get());
}

TEST(ClockMaker, ConfigLogsAndSinWavePaints) {
    // The capture starts before the config exists and the inner block ends before the flush, so
    // that both the constructor's and the destructor's lines are caught.
    vektest::CaptureLogger log;
    {
        ConfigClockMaker config;
        ClockMaker maker(config, 300, 200);
        vek::SinWave wave;
        // A transparent wave background leaves the clock's white paper visible, which the last
        // probe relies on. The time box is switched off below for the same reason, since that
        // probe is near the top edge.
        wave.colorBackground = Qt::transparent;
        maker.setSinWave(&wave);
        maker.atomicShowSinWave = true;
        config.atomicShowTime = false;
        const QImage img = maker.nextImage();
        // Phase 0: the first dot sits yellow on the middle line at x = 10; a quarter period
        // on the wave is at its lowest, 89 below the middle line.
        EXPECT_TRUE(yellowish(img.pixelColor(10, 99)));
        // 25 * 278 / 100 is 69 in integers, so x is 79. Image rows grow downwards, so the lowest
        // point is 99 + 89 = 188.
        EXPECT_TRUE(yellowish(img.pixelColor(10 + 25 * 278 / 100, 188)));
        EXPECT_EQ(img.pixelColor(10 + 25 * 278 / 100, 20), QColor(Qt::white));
    }
    log.flush();
    vektest::expectLinesInOrder(log,
                                {{vek::LOG_DEBUG, "ConfigClockMaker::ConfigClockMaker"},
                                 {vek::LOG_DEBUG, "ConfigClockMaker::~ConfigClockMaker"}},
                                false);
}

// Passing the period sets the phase to zero instead of carrying the rest: 6.0 + 0.5 = 6.5 exceeds
// 6.283, and the result is 0, not 0.217.
TEST(SinWave, IncrementJumpsBackPastThePeriod) {
    vek::SinWave wave;
    const float twoPi = wave.period;
    EXPECT_NEAR(twoPi, 6.2831853f, 1e-5);
    wave.increment(3.0f);
    wave.increment(3.0f);
    EXPECT_FLOAT_EQ(wave.atomicPhase.get(), 6.0f);
    wave.increment(0.5f);
    EXPECT_FLOAT_EQ(wave.atomicPhase.get(), 0.0f);
}

TEST(ClockMaker, NextImageOnAPoolThread) {
    ConfigClockMaker config;
    ClockMaker maker(config, 320, 240);
    QImage img;
    QThread* worker = nullptr;
    // The pool is declared after everything the task refers to, so it is destroyed first. Its
    // destructor waits for the running task, which keeps those references valid even if the wait
    // below times out.
    QThreadPool pool;
    pool.start([&]() {
        worker = QThread::currentThread();
        img = maker.nextImage();
    });
    // The image and the thread pointer are written by the worker without a lock; they may be read
    // only once this wait has succeeded.
    ASSERT_TRUE(pool.waitForDone(30000));
    EXPECT_NE(worker, QThread::currentThread());
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(320, 240));
    EXPECT_TRUE(dark(img, 240, 14, 80));
}

// ---- node attributes ----

TEST(ExtNode, ColoursWriteLocaleFreeAndReadBack) {
    // In a decimal-comma locale 0.5 would print as "0,5", and the comma also separates the
    // components, so a locale-dependent writer would break the list. Both the C and the Qt locale
    // are switched, and both are process-wide, so they are put back at the end.
    const bool german = vektest::setDecimalCommaLocale();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    vek::XNode node;
    ExtNode::setQColor(&node, "q", Qt::red);
    // The node model's real form: six decimals, a point whatever the locale.
    EXPECT_EQ(node.getString("q", ""), "1.000000,0.000000,0.000000,1.000000");
    EXPECT_EQ(ExtNode::getQColor(&node, "q", Qt::blue), QColor(Qt::red));
    ExtNode::setColor4(&node, "c", vek::Color4(0.5f, 0.25f, 1.0f, 1.0f));
    EXPECT_EQ(node.getString("c", ""), "0.500000,0.250000,1.000000,1.000000");
    const vek::Color4 c = ExtNode::getColor4(&node, "c", vek::Color4());
    EXPECT_FLOAT_EQ(c.getRed(), 0.5f);
    EXPECT_FLOAT_EQ(c.getGreen(), 0.25f);
    ExtNode::setVector2(&node, "v2", vek::Vector2(1.5f, -2.0f));
    EXPECT_EQ(node.getString("v2", ""), "1.500000,-2.000000");
    EXPECT_EQ(ExtNode::getVector2(&node, "v2", vek::Vector2()), vek::Vector2(1.5f, -2.0f));
    ExtNode::setVector3(&node, "v3", vek::Vector3(1, 2, 3));
    EXPECT_EQ(ExtNode::getVector3(&node, "v3", vek::Vector3()), vek::Vector3(1, 2, 3));
    QLocale::setDefault(QLocale::c());
    if (german) vektest::resetLocale();
}

TEST(ExtNode, ShortOrBadListsReadAsZerosWithOneWarn) {
    vektest::CaptureLogger log;
    vek::XNode node;
    node.setString("v", "1, 2");
    // The default (7, 7, 7) is for a missing attribute only; here the attribute exists, so the
    // absent third component reads as 0.
    EXPECT_EQ(ExtNode::getVector3(&node, "v", vek::Vector3(7, 7, 7)), vek::Vector3(1, 2, 0));
    node.setString("q", "abc,1,0,1");
    const QColor q = ExtNode::getQColor(&node, "q", Qt::blue);
    EXPECT_EQ(q, QColor::fromRgbF(0, 1, 0, 1));
    log.flush();
    int warns = 0;
    for (const auto& line : log->lines()) warns += line.level == vek::LOG_WARN ? 1 : 0;
    // The two reads above are counted together and may log a single warning between them.
    EXPECT_EQ(warns, 1);
}

TEST(ExtNode, MissingAttributeGivesDefaultAndGetSetAddsIt) {
    vektest::CaptureLogger log;
    vek::XNode node;
    const vek::Color4 def(0.0f, 1.0f, 0.0f, 1.0f);
    const vek::Color4 got = ExtNode::getColor4(&node, "c", def);
    EXPECT_FLOAT_EQ(got.getGreen(), 1.0f);
    // A plain get leaves the node untouched, which is why the same missing name can serve for a
    // colour, a vector and a QColor in turn.
    EXPECT_FALSE(node.hasAttribute("c"));
    EXPECT_EQ(ExtNode::getVector2(&node, "c", vek::Vector2(3, 4)), vek::Vector2(3, 4));
    EXPECT_EQ(ExtNode::getQColor(&node, "c", Qt::cyan), QColor(Qt::cyan));
    EXPECT_FALSE(node.hasAttribute("c"));

    const vek::Color4 set = ExtNode::getSetColor4(&node, "c", def);
    EXPECT_FLOAT_EQ(set.getGreen(), 1.0f);
    EXPECT_EQ(node.getString("c", ""), "0.000000,1.000000,0.000000,1.000000");
    const QColor q = ExtNode::getSetQColor(&node, "q", Qt::white);
    EXPECT_EQ(q, QColor(Qt::white));
    EXPECT_EQ(node.getString("q", ""), "1.000000,1.000000,1.000000,1.000000");
    // A present attribute is read, not replaced.
    node.setString("q", "0,0,1,1");
    // The stored text keeps its short form "0,0,1,1"; a rewrite would have turned it into six
    // decimals.
    EXPECT_EQ(ExtNode::getSetQColor(&node, "q", Qt::white), QColor(Qt::blue));
    EXPECT_EQ(node.getString("q", ""), "0,0,1,1");
    log.flush();
    // The second line names getSetColor4 although getSetQColor was called: the QColor form goes
    // through the Color4 form, and the log shows that.
    vektest::expectLinesInOrder(log,
                                {{vek::LOG_TEST, "ExtNode::getSetColor4, no attribute 'c'"},
                                 {vek::LOG_TEST, "ExtNode::getSetColor4, no attribute 'q'"}},
                                false);
}

// Runs in a process of its own, because the null node ends the process and would take the other
// tests with it. The return of 0 is reached only if the call comes back, and the parent test
// expects 1.
VEK_TEST_CHILD(extNodeNull) {
    ExtNode::setQColor(nullptr, "c", Qt::red);
    return 0;
}

TEST(ExtNode, NullNodeEndsTheProcess) {
    const vektest::ChildResult r = vektest::runChild("extNodeNull");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.all().contains("node == NULL")) << r.all().toStdString();
}

}  // namespace
