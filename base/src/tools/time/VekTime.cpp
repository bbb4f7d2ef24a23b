/*
 * Keeps a point in time as a signed count of 100 ns ticks since 1970 in a heap cell and converts
 * it to other units, local calendar fields, text and a data stream. Calendar and text output split
 * the count into whole seconds, rounded down, and a remainder that is never negative, so both
 * parts fit together before 1970 too. Also here are plain and interruptible sleeps, a timeout test
 * and a bit printer.
 */
#include "vek/VekTime.h"

#include "PlatformPrivate.h"
#include "vek/ExitHandling.h"
#include "vek/XAtomic.h"

#include <QDataStream>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <thread>

namespace vek {

namespace {

constexpr std::int64_t kTicksPerSecond = 10000000;

std::int64_t nowTicks() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
}

std::int64_t secondsOf(std::int64_t ticks) {
    // Floor division, so stamps before 1970 still land in the right second.
    std::int64_t s = ticks / kTicksPerSecond;
    // Division truncates towards zero: -1 tick gives quotient 0 and remainder -1, so the second
    // becomes -1.
    if (ticks % kTicksPerSecond < 0) --s;
    return s;
}

// Lies in 0 to 9999999 for negative ticks as well: -1 gives -1 + 10000000 = 9999999.
std::int64_t fractionTicks(std::int64_t ticks) {
    return ticks - secondsOf(ticks) * kTicksPerSecond;
}

// Writes the lowest bit first, with '_' between half bytes and three spaces between bytes. The
// 8-bit value 5 gives 1010_0000, or ( 1010_0000 ) = 5 with the value.
template <typename T>
QString bitsText(T value, int bits, bool withValue) {
    QString text;
    text.reserve(bits * 2);
    for (int i = 0; i < bits; ++i) {
        if (i > 0) {
            if (i % 8 == 0) {
                text += QLatin1String("   ");
            } else if (i % 4 == 0) {
                text += QLatin1Char('_');
            }
        }
        text += ((static_cast<std::uint64_t>(value) >> i) & 1u) != 0 ? QLatin1Char('1')
                                                                     : QLatin1Char('0');
    }
    if (!withValue) return text;
    return QStringLiteral("( %1 ) = %2").arg(text).arg(static_cast<std::uint64_t>(value));
}

}  // namespace

VekTime::VekTime(bool now) : impl_(new std::int64_t(0)) {
    if (now) *impl_ = nowTicks();
}

VekTime::VekTime(std::uint64_t microseconds) : impl_(new std::int64_t(0)) {
    *impl_ = static_cast<std::int64_t>(microseconds * 10);
}

VekTime::VekTime(const VekTime& other) : impl_(new std::int64_t(*other.impl_)) {}

VekTime& VekTime::operator=(const VekTime& other) {
    if (&other != this) {
        // Allocated before the delete, so a throwing new leaves the old time intact.
        auto* cell = new std::int64_t(*other.impl_);
        delete impl_;
        impl_ = cell;
    }
    return *this;
}

VekTime::~VekTime() { delete impl_; }

void VekTime::fromNow() { *impl_ = nowTicks(); }

void VekTime::fromMircoSeconds(std::uint64_t microseconds) {
    if (impl_ == nullptr) VEK_NULL_FATAL(QStringLiteral("impl == NULL"));
    *impl_ = static_cast<std::int64_t>(microseconds * 10);
}

std::uint64_t VekTime::getMicroseconds() const {
    // Cuts off below a microsecond: 25 ticks are 2500 ns and give 2.
    return static_cast<std::uint64_t>(*impl_) * 100 / 1000;
}
std::uint64_t VekTime::getMilliseconds() const {
    return static_cast<std::uint64_t>(*impl_) * 100 / 1000000;
}
std::uint64_t VekTime::getNanoseconds() const { return static_cast<std::uint64_t>(*impl_) * 100; }
std::int64_t VekTime::getTicks() const { return *impl_; }

int VekTime::getRelativeMilliseconds() const { return int(fractionTicks(*impl_) / 10000); }

// Fills nine ints in the order of std::tm: second, minute, hour, day, month, year since 1900,
// weekday, day of the year, daylight saving. Callers must supply room for all nine.
void VekTime::localRecord(int* record) const {
    const long long seconds = secondsOf(*impl_);
    std::memset(record, 0, 9 * sizeof(int));
    platform::toLocalRecord(&seconds, record);
}

int VekTime::tm_year() const {
    int r[9];
    localRecord(r);
    return r[5] + 1900;
}
// Counts from 0, so January is 0, unlike XCalendarUTC::month.
int VekTime::tm_month() const {
    int r[9];
    localRecord(r);
    return r[4];
}
int VekTime::tm_day() const {
    int r[9];
    localRecord(r);
    return r[3];
}
int VekTime::tm_hour() const {
    int r[9];
    localRecord(r);
    return r[2];
}
int VekTime::tm_min() const {
    int r[9];
    localRecord(r);
    return r[1];
}
int VekTime::tm_sec() const {
    int r[9];
    localRecord(r);
    return r[0];
}
int VekTime::tm_yearDay() const {
    int r[9];
    localRecord(r);
    return r[7];
}

QString VekTime::getTheTimeString(const char* format, FORMAT_SECOND fraction) const {
    int r[9];
    localRecord(r);
    std::tm t{};
    t.tm_sec = r[0];
    t.tm_min = r[1];
    t.tm_hour = r[2];
    t.tm_mday = r[3];
    t.tm_mon = r[4];
    t.tm_year = r[5];
    t.tm_wday = r[6];
    t.tm_yday = r[7];
    t.tm_isdst = r[8];
    // Zeroed, so a null format leaves the date part empty and just the fraction is returned.
    char buffer[256] = {};
    // A result over 255 bytes gives an empty date part (strftime reports 0).
    if (format != nullptr && std::strftime(buffer, 255, format, &t) == 0) buffer[0] = 0;
    QString text = QString::fromLatin1(buffer);
    const std::int64_t rest = fractionTicks(*impl_);
    char part[16] = {};
    if (fraction == MILLISECONDS) {
        // 12345678 ticks have the remainder 2345678, which gives ,234 here and ,234567 in the
        // branch below.
        std::snprintf(part, sizeof(part), ",%03d", int(rest / 10000));
    } else if (fraction == MICROSECONDS) {
        std::snprintf(part, sizeof(part), ",%06d", int(rest / 10));
    }
    return text + QLatin1String(part);
}

QString VekTime::getFullTimeStamp(const char* format, FORMAT_SECOND fraction) const {
    if (format == nullptr) {
        VEK_NULL_FATAL(QStringLiteral("pDateTimeFormat == NULL"));
    }
    return getTheTimeString(format, fraction);
}

QString VekTime::getTimeString(unsigned int flags) const {
    int r[9];
    localRecord(r);
    char buffer[32] = {};
    std::snprintf(buffer, sizeof(buffer), "%02d:%02d:%02d", r[2], r[1], r[0]);
    const std::int64_t rest = fractionTicks(*impl_);
    char part[16] = {};
    // 0x100 wins over 0x80 when both are set; with neither the text ends at the seconds.
    if ((flags & 0x100) != 0) {
        std::snprintf(part, sizeof(part), ",%06d", int(rest / 10));
    } else if ((flags & 0x80) != 0) {
        std::snprintf(part, sizeof(part), ",%03d", int(rest / 10000));
    }
    return QString::fromLatin1(buffer) + QLatin1String(part);
}

// Stored as whole microseconds, so the last tick digit is lost: 25 ticks are written as 2 and read
// back as 20.
QDataStream& operator<<(QDataStream& stream, const VekTime& time) {
    if (time.impl_ == nullptr) VEK_NULL_FATAL(QStringLiteral("impl == NULL"));
    stream << static_cast<qint64>(*time.impl_ * 100 / 1000);
    return stream;
}

QDataStream& operator>>(QDataStream& stream, VekTime& time) {
    if (time.impl_ == nullptr) VEK_NULL_FATAL(QStringLiteral("impl == NULL"));
    qint64 microseconds = 0;
    stream >> microseconds;
    *time.impl_ = microseconds * 10;
    return stream;
}

std::uint64_t getMicroseconds() { return static_cast<std::uint64_t>(nowTicks()) / 10; }
std::uint64_t getMilliseconds() { return static_cast<std::uint64_t>(nowTicks()) / 10000; }

int getMillisecondsWithinSecond() { return VekTime(true).getRelativeMilliseconds(); }

// 0x170 contains 0x100, so the text has six fraction digits.
QString getTimeString() { return VekTime(true).getTimeString(0x170); }

void xSleep(std::uint64_t milliseconds) {
    const auto ms = static_cast<std::int64_t>(milliseconds);
    if (ms <= 0) return;
    using namespace std::chrono;
    const std::int64_t maxNs = std::numeric_limits<std::int64_t>::max();
    const std::int64_t nowNs =
        duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
    std::int64_t target = maxNs;
    // Waits that would overflow the nanosecond count end at the largest representable time
    // instead.
    if (ms <= (maxNs - nowNs) / 1000000) target = nowNs + ms * 1000000;
    // The steady clock keeps changes of the system time from altering the sleep, and the loop
    // below sleeps again after an early wake-up.
    const steady_clock::time_point until{
        duration_cast<steady_clock::duration>(nanoseconds(target))};
    while (steady_clock::now() < until) std::this_thread::sleep_until(until);
}

// Looks at the flag between naps of 10 ms, so a stop is noticed once the current nap is over.
void xSleep_breakable(unsigned long long ms, const XAtomic<bool>& stop) {
    const std::uint64_t start = getMilliseconds();
    while (!stop.get()) {
        if (getMilliseconds() - start >= ms) return;
        xSleep(10);
    }
}

void xSleep_breakable(std::uint64_t milliseconds, std::uint64_t step,
                      const XAtomic<bool>& breakFlag) {
    const std::uint64_t start = getMilliseconds();
    // A step of 0 would spin without sleeping.
    if (step == 0) step = 1;
    while (!breakFlag.get()) {
        if (getMilliseconds() - start >= milliseconds) return;
        xSleep(step);
    }
}

// A start of 0 means not started and never times out. With start 100 and timeout 50, now = 150 is
// still in time and 151 is not.
bool isTimeout(std::uint64_t start, std::uint64_t timeout, std::uint64_t now) {
    return start != 0 && now - start > timeout;
}

QString bitsToString(std::uint8_t value, bool withValue) { return bitsText(value, 8, withValue); }
QString bitsToString(std::uint16_t value, bool withValue) { return bitsText(value, 16, withValue); }
QString bitsToString(std::uint32_t value, bool withValue) { return bitsText(value, 32, withValue); }

}  // namespace vek
