#pragma once
// A broken-down UTC calendar value (the nine fields of the C library's struct tm).
#include "vek/BaseExport.h"
#include "vek/VekTime.h"

#include <QString>

namespace vek {

class VEK_BASE_EXPORT XCalendarUTC {
public:
    XCalendarUTC();  // all fields 0: year 1900, month 1, day 0
    XCalendarUTC(const XCalendarUTC& other);
    XCalendarUTC& operator=(const XCalendarUTC& other);
    virtual ~XCalendarUTC();

    void fromNow();

    int year() const;
    int month() const;  // 1 to 12
    int day() const;
    int hour() const;
    int minute() const;
    int sec() const;

    void setYear(int year);
    void setMonth(int month);  // 1 to 12
    void setDay(int day);
    void setHour(int hour);
    void setMinute(int minute);
    void setSeconds(int seconds);

    // "year/month/day, hour:minute,second" without leading zeros.
    QString toString() const;
    // The stamp of a period for rotated file names, e.g. "2022_10_01___08" for an hour.
    QString asString(SCHEDULE period) const;

private:
    int* record_;  // nine fields
};

}  // namespace vek
