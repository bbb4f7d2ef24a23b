#pragma once
// A thread that watches the UTC calendar and calls an action whenever the chosen field
// (year ... second) moves on.
#include "vek/BaseExport.h"
#include "vek/VekTime.h"
#include "vek/XThread.h"

namespace vek {

class XCalendarUTC;

class VEK_BASE_EXPORT XSchedulerAction {
public:
    XSchedulerAction() = default;
    XSchedulerAction(const XSchedulerAction&) {}
    XSchedulerAction(XSchedulerAction&&) {}
    XSchedulerAction& operator=(const XSchedulerAction&) { return *this; }
    XSchedulerAction& operator=(XSchedulerAction&&) { return *this; }

    // Called on the scheduler's thread with its period and the calendar of the check that
    // found the change.
    virtual void schedule(SCHEDULE period, const XCalendarUTC& now) = 0;

protected:
    // Actions are never deleted through this interface.
    ~XSchedulerAction() = default;
};

class VEK_BASE_EXPORT XScheduler : public XThread {
public:
    XScheduler();
    // Stops and joins the thread before the scheduler goes away.
    ~XScheduler() override;

    // Not owned; it must outlive the running scheduler.
    void setSchedAction(XSchedulerAction* action) { schedAction = action; }

    // "second" ... "year" (case matters); anything else gives 0.
    static SCHEDULE fromString(const QString& text);

    // The watched calendar field; set before start().
    SCHEDULE schedule = SCHEDULE(6);

protected:
    void run() override;

private:
    XSchedulerAction* schedAction = nullptr;
};

}  // namespace vek
