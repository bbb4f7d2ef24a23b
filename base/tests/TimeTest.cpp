/*
 * Checks the time class, the UTC calendar and the free time helpers against fixed instants and
 * against the running clock. Texts and fields are compared with values worked out by hand, which
 * holds because the tests run in UTC. A call that ends the process or prints to the console sits
 * in a child function, and a paired test starts that function by name and checks its exit code and
 * output. The tests share no state, so their order does not matter.
 */
#include "vek/VekTime.h"
#include "vek/XCalendarUTC.h"

#include "ChildProcess.h"

#include <QBuffer>
#include <QDataStream>

#include <gtest/gtest.h>

#include <cstdint>

// Tests run with TZ=UTC, so local-time fields equal UTC fields.

TEST(VekTime, TickConversions) {
    // The argument false leaves the time at the 1970 epoch, while the default constructor used
    // further down takes the current time. Months count from 0 but days from 1.
    const vek::VekTime zero(false);
    EXPECT_EQ(zero.getMicroseconds(), 0u);
    EXPECT_EQ(zero.tm_year(), 1970);
    EXPECT_EQ(zero.tm_month(), 0);
    EXPECT_EQ(zero.tm_day(), 1);

    const vek::VekTime t(1500000);  // 1.5 s after 1970
    // A tick is a tenth of a microsecond, so 1,500,000 microseconds are 15,000,000 ticks.
    EXPECT_EQ(t.getTicks(), 15000000);
    EXPECT_EQ(t.getMilliseconds(), 1500u);
    EXPECT_EQ(t.getMicroseconds(), 1500000u);
    // Only the part within the current second counts: 1500 ms leaves 500.
    EXPECT_EQ(t.getRelativeMilliseconds(), 500);

    vek::VekTime set(false);
    set.fromMircoSeconds(1234567);
    EXPECT_EQ(set.getMicroseconds(), 1234567u);

    const vek::VekTime now;
    EXPECT_GT(now.getMicroseconds(), std::uint64_t(1600000000) * 1000000);  // after Sep 2020
}

TEST(VekTime, TextsOfAFixedInstant) {
    // 2022-10-01 08:05:03.250125 UTC
    const std::uint64_t us = 1664611503ULL * 1000000 + 250125;
    const vek::VekTime t(us);
    // Bit 0x100 adds six fraction digits and 0x80 adds three, while 0x70 alone adds none.
    // Milliseconds are cut from the fraction, so 250125 microseconds print as 250.
    const struct {
        QString got;
        const char* want;
    } cases[] = {
        {t.getTimeString(0x170), "08:05:03,250125"},
        {t.getTimeString(0x80), "08:05:03,250"},
        {t.getTimeString(0x180), "08:05:03,250125"},  // microseconds win
        {t.getTimeString(0x70), "08:05:03"},
        {t.getTheTimeString("%H", vek::VekTime::NONE), "08"},
        {t.getTheTimeString("%H", vek::VekTime::FORMAT_SECOND(3)), "08"},
        {t.getTheTimeString("%Y/%m/%d - %H:%M:%S", vek::VekTime::MILLISECONDS),
         "2022/10/01 - 08:05:03,250"},
        {t.getFullTimeStamp("%M:%S", vek::VekTime::MICROSECONDS), "05:03,250125"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, QLatin1String(c.want));

    EXPECT_EQ(t.tm_year(), 2022);
    EXPECT_EQ(t.tm_month(), 9);
    EXPECT_EQ(t.tm_day(), 1);
    EXPECT_EQ(t.tm_hour(), 8);
    EXPECT_EQ(t.tm_min(), 5);
    EXPECT_EQ(t.tm_sec(), 3);
    // The day of the year counts from 0: January to September 2022 have 273 days, so 1 October has
    // index 273.
    EXPECT_EQ(t.tm_yearDay(), 273);
}

TEST(VekTime, DataStreamKeepsMicroseconds) {
    vek::VekTime source(false);
    source.fromNow();
    QByteArray bytes;
    {
        // The inner block ends the writing stream before its bytes are measured and read back.
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << source;
    }
    EXPECT_EQ(bytes.size(), 8);
    vek::VekTime back(false);
    QDataStream in(bytes);
    in >> back;
    EXPECT_EQ(back.getMicroseconds(), source.getMicroseconds());
    EXPECT_EQ(back.getTicks(), source.getTicks() / 10 * 10);  // tenth-microsecond digit lost

    vek::VekTime copy(back);
    // Assignment copies the full tick count, including the digit that the stream form drops.
    copy = source;
    EXPECT_EQ(copy.getTicks(), source.getTicks());
}

VEK_TEST_CHILD(nullTimeFormat) {
    // The call must end the process with code 1; the 0 below is reached only if it returns, and
    // then the paired test fails.
    vek::VekTime(false).getFullTimeStamp(nullptr, vek::VekTime::NONE);
    return 0;
}

TEST(VekTime, NullFormatIsABrokenInvariant) {
    const vektest::ChildResult r = vektest::runChild("nullTimeFormat");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.all().contains("nullptr:pDateTimeFormat == NULL")) << r.all().toStdString();
}

TEST(XCalendarUTC, FieldsAndTexts) {
    // A calendar that was never set holds day 0, so it is not a real date until the setters or
    // fromNow() have run.
    const vek::XCalendarUTC fresh;
    EXPECT_EQ(fresh.year(), 1900);
    EXPECT_EQ(fresh.month(), 1);
    EXPECT_EQ(fresh.day(), 0);
    EXPECT_EQ(fresh.toString(), QStringLiteral("1900/1/0, 0:0,0"));

    vek::XCalendarUTC c;
    c.setYear(2022);
    c.setMonth(10);
    c.setDay(1);
    c.setHour(8);
    c.setMinute(5);
    c.setSeconds(3);
    EXPECT_EQ(c.toString(), QStringLiteral("2022/10/1, 8:5,3"));
    // asString() pads each field to two digits and stops at the chosen period, unlike toString(),
    // which prints 1 and not 01. A value outside the listed periods gives an empty text.
    const struct {
        vek::SCHEDULE period;
        const char* want;
    } cases[] = {
        {vek::SCHEDULE_YEAR, "2022"},
        {vek::SCHEDULE_MONTH, "2022_10"},
        {vek::SCHEDULE_DAY, "2022_10_01"},
        {vek::SCHEDULE_HOUR, "2022_10_01___08"},
        {vek::SCHEDULE_MINUTE, "2022_10_01___08_05"},
        {vek::SCHEDULE_SECOND, "2022_10_01___08_05_03"},
        {vek::SCHEDULE(9), ""},
    };
    for (const auto& k : cases) EXPECT_EQ(c.asString(k.period), QLatin1String(k.want));

    vek::XCalendarUTC copy(c);
    copy.setMonth(1);
    EXPECT_EQ(c.month(), 10);
    {
        vek::XCalendarUTC temporary(c);
        copy = temporary;
    }
    EXPECT_EQ(copy.toString(), QStringLiteral("2022/10/1, 8:5,3"));  // outlives its source
}

TEST(XCalendarUTC, FromNowMatchesTheClock) {
    vek::XCalendarUTC c;
    c.fromNow();
    const vek::VekTime now;
    EXPECT_EQ(c.year(), now.tm_year());
    // The calendar counts months from 1 and VekTime from 0, hence the added 1.
    EXPECT_EQ(c.month(), now.tm_month() + 1);
}

VEK_TEST_CHILD(scheduleNone) {
    const QString text = vek::XCalendarUTC().asString(vek::SCHEDULE_NONE);
    // Code 3 tells a wrong, non-empty text apart from the code 1 of a broken invariant.
    return text.isEmpty() ? 0 : 3;
}

TEST(XCalendarUTC, PeriodNonePrintsAWarning) {
    const vektest::ChildResult r = vektest::runChild("scheduleNone");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains("XScheduler::run - wrong place here !")) << r.all().toStdString();
}

TEST(TimeHelpers, TimeoutAndBits) {
    // A start of 0 never times out here, although 1000 is far beyond the period of 5. Otherwise
    // the elapsed time must exceed the period: 105 - 100 is not enough, 106 - 100 is.
    EXPECT_FALSE(vek::isTimeout(0, 5, 1000));
    EXPECT_FALSE(vek::isTimeout(100, 5, 105));
    EXPECT_TRUE(vek::isTimeout(100, 5, 106));
    EXPECT_TRUE(vek::isTimeout(100, 5, 50));  // a clock gone back wraps around

    // Bits print lowest first, so 5, with bits 0 and 2 set, begins with 1010.
    EXPECT_EQ(vek::bitsToString(std::uint8_t(5), false), QStringLiteral("1010_0000"));
    EXPECT_EQ(vek::bitsToString(std::uint8_t(5), true), QStringLiteral("( 1010_0000 ) = 5"));
    EXPECT_EQ(vek::bitsToString(std::uint8_t(1), false), QStringLiteral("1000_0000"));
    EXPECT_EQ(vek::bitsToString(std::uint16_t(1), false), QStringLiteral("1000_0000   0000_0000"));
    EXPECT_EQ(vek::bitsToString(std::uint32_t(0), true),
              QStringLiteral("( 0000_0000   0000_0000   0000_0000   0000_0000 ) = 0"));
    // Bits 0 and 31 are set and appear as the first and the last digit.
    EXPECT_EQ(vek::bitsToString(std::uint32_t(0x80000001u), true),
              QStringLiteral("( 1000_0000   0000_0000   0000_0000   0000_0001 ) = 2147483649"));
}

TEST(TimeHelpers, SleepAndClocks) {
    const std::uint64_t start = vek::getMilliseconds();
    vek::xSleep(0);
    vek::xSleep(std::uint64_t(1) << 63);  // top bit set: returns at once
    vek::xSleep(30);
    EXPECT_GE(vek::getMilliseconds(), start);
    const std::uint64_t us = vek::getMicroseconds();
    EXPECT_GE(us / 1000, start);
    const int within = vek::getMillisecondsWithinSecond();
    EXPECT_GE(within, 0);
    EXPECT_LT(within, 1000);
    EXPECT_EQ(vek::getTimeString().size(), 15);  // HH:MM:SS,uuuuuu
}
