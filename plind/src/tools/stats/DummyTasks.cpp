/*
 * Generates sample time slots of known length for trying out the statistics window. Every task
 * goes through someAction, either directly in the calling thread or as a function handed to the
 * global thread pool.
 */
#include "vek/plind/DummyTasks.h"

#include "vek/XThreadPool.h"
#include "vek/XTimeStats.h"
#include "vek/inline/Logger_inline.h"
#include "vek/VekTime.h"

#include <QString>

namespace vek {

namespace {

// Sleeps the wait time inside a slot named after the task; the handle stops the slot.
void someAction(unsigned msWait, const QString& name, XTimeSlot_Impl::SLOT::SLOT_TYPE type) {
    logTestF("someAction, msWait:$, strMessage:$", msWait, name);
    XTimeSlot slot = XTimeStats::start_slot(name);
    xSleep(msWait);
    // The handle can be empty, so it is tested first. The type is set after the sleep, so a slot
    // seen while still running does not have it yet.
    if (slot) slot->setSlotType(type);
}

}  // namespace

// Blocks its caller for 200 ms; called from a button, it holds up the GUI thread that long.
void DummyTasks::foreground_LittleCalc() {
    logDebugF("testing for xStats only - dummy_addTasks");
    someAction(200, QStringLiteral("littleCalc"), XTimeSlot_Impl::SLOT::CALC);
}

void DummyTasks::backGround_Tasks() {
    logDebugF("testing for xStats only - dummy_addThreadedTasks");
    XThreadPool::start_function_global(
        [] { someAction(1200, QStringLiteral("MemgCalc"), XTimeSlot_Impl::SLOT::CALC); });
    XThreadPool::start_function_global(
        [] { someAction(200, QStringLiteral("BMP => JPG"), XTimeSlot_Impl::SLOT::CONVERT); });
    XThreadPool::start_function_global(
        [] { someAction(12, QStringLiteral("Rendering"), XTimeSlot_Impl::SLOT::OPENGL); });
    XThreadPool::start_function_global(
        [] { someAction(2500, QStringLiteral("Write Big File"), XTimeSlot_Impl::SLOT::WRITE); });
}

void DummyTasks::backGround_Task_intensive(XTimeSlot_Impl::SLOT::SLOT_TYPE, ITENSITY::ITENSITY_TYPE,
                                           std::uint64_t) {
    logTestF("DummyTasks::backGround_Task_intensive - not implemented yet");
}

}  // namespace vek
