/*
 * Holds a UTC date and time as nine ints laid out like std::tm, filled from the system clock or by
 * the setters. The accessors translate between the stored form and the usual numbers, and asString
 * turns the record into a text whose length follows the schedule period.
 */
#include "vek/XCalendarUTC.h"

#include "vek/Platform.h"
#include "vek/XStringStream.h"

#include <chrono>
#include <cstdio>
#include <cstring>

namespace vek {

namespace {
enum Field { SEC = 0, MIN = 1, HOUR = 2, MDAY = 3, MON = 4, YEAR_ = 5 };
}

// The zeroed record reads as year 1900, month 1, day 0 until it is filled.
XCalendarUTC::XCalendarUTC() : record_(new int[9]()) {}

XCalendarUTC::XCalendarUTC(const XCalendarUTC& other) : record_(new int[9]) {
    std::memcpy(record_, other.record_, 9 * sizeof(int));
}

XCalendarUTC& XCalendarUTC::operator=(const XCalendarUTC& other) {
    // Both objects own nine ints already, so the values are copied and no memory changes hands.
    if (&other != this) std::memcpy(record_, other.record_, 9 * sizeof(int));
    return *this;
}

XCalendarUTC::~XCalendarUTC() { delete[] record_; }

void XCalendarUTC::fromNow() {
    using namespace std::chrono;
    const long long seconds =
        duration_cast<std::chrono::seconds>(system_clock::now().time_since_epoch()).count();
    std::memset(record_, 0, 9 * sizeof(int));
    toUtcRecord(&seconds, record_);
}

int XCalendarUTC::year() const { return record_[YEAR_] + 1900; }
// Stored from 0: a record value of 2 is March and returns 3.
int XCalendarUTC::month() const { return record_[MON] + 1; }
int XCalendarUTC::day() const { return record_[MDAY]; }
int XCalendarUTC::hour() const { return record_[HOUR]; }
int XCalendarUTC::minute() const { return record_[MIN]; }
int XCalendarUTC::sec() const { return record_[SEC]; }

// The setters store without range checks or carry, and leave weekday and day of the year as they
// were, so month 13 stays 13.
void XCalendarUTC::setYear(int year) { record_[YEAR_] = year - 1900; }
void XCalendarUTC::setMonth(int month) { record_[MON] = month - 1; }
void XCalendarUTC::setDay(int day) { record_[MDAY] = day; }
void XCalendarUTC::setHour(int hour) { record_[HOUR] = hour; }
void XCalendarUTC::setMinute(int minute) { record_[MIN] = minute; }
void XCalendarUTC::setSeconds(int seconds) { record_[SEC] = seconds; }

QString XCalendarUTC::toString() const {
    return xprintF("$/$/$, $:$,$", year(), month(), day(), hour(), minute(), sec());
}

// Each period keeps the fields down to its own: 7:08 on 5 March 2024 gives 2024_03 for
// SCHEDULE_MONTH and 2024_03_05___07 for SCHEDULE_HOUR.
QString XCalendarUTC::asString(SCHEDULE period) const {
    char buffer[128] = {};
    switch (period) {
    case SCHEDULE_YEAR: std::snprintf(buffer, sizeof(buffer), "%d", year()); break;
    case SCHEDULE_MONTH: std::snprintf(buffer, sizeof(buffer), "%d_%02d", year(), month()); break;
    case SCHEDULE_DAY:
        std::snprintf(buffer, sizeof(buffer), "%d_%02d_%02d", year(), month(), day());
        break;
    case SCHEDULE_HOUR:
        std::snprintf(buffer, sizeof(buffer), "%d_%02d_%02d___%02d", year(), month(), day(),
                      hour());
        break;
    case SCHEDULE_MINUTE:
        std::snprintf(buffer, sizeof(buffer), "%d_%02d_%02d___%02d_%02d", year(), month(), day(),
                      hour(), minute());
        break;
    case SCHEDULE_SECOND:
        std::snprintf(buffer, sizeof(buffer), "%d_%02d_%02d___%02d_%02d_%02d", year(), month(),
                      day(), hour(), minute(), sec());
        break;
    case SCHEDULE_NONE:
        std::fputs("XScheduler::run - wrong place here !\n", stdout);
        std::fflush(stdout);
        return QString();
    default: return QString();
    }
    return QString::fromLatin1(buffer);
}

}  // namespace vek
