#pragma once
// Wall-clock time stamps in 100-nanosecond ticks since 1970 (UTC), the current time in micro-
// and milliseconds, sleeping, time-out tests and the bit-pattern text of flag words.
#include "vek/BaseExport.h"

#include <QString>

#include <cstdint>
#include <type_traits>

class QDataStream;

namespace vek {

template <typename T>
class XAtomic;

class VEK_BASE_EXPORT VekTime {
public:
    enum FORMAT_SECOND : int { NONE = 0, MILLISECONDS = 1, MICROSECONDS = 2 };

    explicit VekTime(bool now = true);
    explicit VekTime(std::uint64_t microseconds);
    // Any other integer counts microseconds too (VekTime(1500000) is 1.5 s).
    template <typename I,
              std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
    explicit VekTime(I microseconds) : VekTime(static_cast<std::uint64_t>(microseconds)) {}
    VekTime(const VekTime& other);
    VekTime& operator=(const VekTime& other);
    virtual ~VekTime();

    void fromNow();
    void fromMircoSeconds(std::uint64_t microseconds);

    std::uint64_t getMicroseconds() const;
    std::uint64_t getMilliseconds() const;
    // Milliseconds within the current second, 0 to 999.
    int getRelativeMilliseconds() const;
    std::int64_t getTicks() const;

    // Fields of the local time of the stamp's second.
    int tm_year() const;   // full year
    int tm_month() const;  // 0 to 11
    int tm_day() const;
    int tm_hour() const;
    int tm_min() const;
    int tm_sec() const;
    int tm_yearDay() const;

    // strftime of the local time, then ",mmm" (1) or ",uuuuuu" (2).
    QString getTheTimeString(const char* format, FORMAT_SECOND fraction) const;
    QString getFullTimeStamp(const char* format, FORMAT_SECOND fraction) const;
    // "HH:MM:SS", with 0x100 ",uuuuuu", else with 0x80 ",mmm".
    QString getTimeString(unsigned int flags) const;

    friend VEK_BASE_EXPORT QDataStream& operator<<(QDataStream& stream, const VekTime& time);
    friend VEK_BASE_EXPORT QDataStream& operator>>(QDataStream& stream, VekTime& time);

protected:
    std::uint64_t getNanoseconds() const;

private:
    void localRecord(int* record) const;
    std::int64_t* impl_;
};

// The calendar period of a schedule.
enum SCHEDULE : int {
    SCHEDULE_NONE = 0,
    SCHEDULE_YEAR = 1,
    SCHEDULE_MONTH = 2,
    SCHEDULE_DAY = 3,
    SCHEDULE_HOUR = 4,
    SCHEDULE_MINUTE = 5,
    SCHEDULE_SECOND = 6
};

VEK_BASE_EXPORT std::uint64_t getMicroseconds();
VEK_BASE_EXPORT std::uint64_t getMilliseconds();
VEK_BASE_EXPORT int getMillisecondsWithinSecond();
// The local time of day now, "HH:MM:SS,uuuuuu".
VEK_BASE_EXPORT QString getTimeString();
// Blocks the calling thread on the steady clock; 0 returns at once.
VEK_BASE_EXPORT void xSleep(std::uint64_t milliseconds);
// Returns after ms milliseconds or as soon as stop is true (seen within about 10 ms).
VEK_BASE_EXPORT void xSleep_breakable(unsigned long long ms, const XAtomic<bool>& stop);
// The same with a sleep of step milliseconds between the checks of the flag (a step of 0
// counts as 1); a raised flag is seen at most one step late.
VEK_BASE_EXPORT void xSleep_breakable(std::uint64_t milliseconds, std::uint64_t step,
                                      const XAtomic<bool>& breakFlag);
// True when start is not 0 and now - start > timeout.
VEK_BASE_EXPORT bool isTimeout(std::uint64_t start, std::uint64_t timeout, std::uint64_t now);

// The bits from the least significant one, "_" every 4 and "   " every 8 bits; withValue
// gives "( bits ) = value".
VEK_BASE_EXPORT QString bitsToString(std::uint8_t value, bool withValue);
VEK_BASE_EXPORT QString bitsToString(std::uint16_t value, bool withValue);
VEK_BASE_EXPORT QString bitsToString(std::uint32_t value, bool withValue);

}  // namespace vek
