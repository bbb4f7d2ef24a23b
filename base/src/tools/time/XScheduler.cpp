/*
 * Polls the UTC calendar from its own thread and calls schedAction when the watched field differs
 * from the last poll. The value read at the start is just a baseline, so the first call comes at
 * the next change of the field.
 */
#include "vek/XScheduler.h"

#include "vek/XCalendarUTC.h"
#include "vek/inline/Logger_inline.h"

namespace vek {

namespace {
// The watched field of the calendar, -1 for a period that never fires.
int fieldOf(SCHEDULE period, const XCalendarUTC& cal) {
    switch (int(period)) {
    case 1: return cal.year();
    case 2: return cal.month();
    case 3: return cal.day();
    case 4: return cal.hour();
    case 5: return cal.minute();
    case 6: return cal.sec();
    default: return -1;
    }
}
}  // namespace

XScheduler::XScheduler() = default;

// The thread must end here, while the XScheduler part that run() uses still exists; ~XThread would
// come too late.
XScheduler::~XScheduler() { stopJoin(); }

SCHEDULE XScheduler::fromString(const QString& text) {
    static const struct {
        const char* name;
        int period;
    } names[] = {{"second", 6}, {"minute", 5}, {"hour", 4}, {"day", 3}, {"month", 2}, {"year", 1}};
    for (const auto& n : names)
        if (text == QLatin1String(n.name)) return SCHEDULE(n.period);
    logDebugF("XScheduler::from_String_old, don't know '$'", text);
    return SCHEDULE(0);
}

void XScheduler::run() {
    logDebugF("XScheduler::run");
    XCalendarUTC cal;
    cal.fromNow();
    if (int(schedule) == 0) logDebugF("XScheduler::run - wrong place here !");
    int last = fieldOf(schedule, cal);
    while (isRunning()) {
        xSleep(200);
        cal.fromNow();
        if (int(schedule) == 0) logDebugF("XScheduler::run - wrong place here,2 !");
        const int value = fieldOf(schedule, cal);
        // For a period without a field both values are -1, so the loop idles until stopped.
        if (value == last) continue;
        // The action runs on this thread, so polling pauses until it returns.
        if (schedAction != nullptr)
            schedAction->schedule(schedule, cal);
        else
            logDebugF("XScheduler::run, schedAction == nullptr");
        last = value;
    }
    logDebugF("XScheduler::~run");
}

}  // namespace vek
