#pragma once
// Sample timed tasks for the statistics window's debug buttons: one in the calling thread,
// four on the global thread pool, each recording a timing slot.
#include "vek/XTimeStats.h"
#include "vek/plind/PlindExport.h"

#include <cstdint>

namespace vek {

class VEK_PLIND_EXPORT DummyTasks {
public:
    struct ITENSITY {
        enum ITENSITY_TYPE : int { LOW = 0, MEDIUM = 1, HIGH = 2 };
    };

    DummyTasks() = delete;

    // "littleCalc", 200 ms, in the calling thread.
    static void foreground_LittleCalc();
    // "MemgCalc" 1,200 ms, "BMP => JPG" 200 ms, "Rendering" 12 ms and "Write Big File"
    // 2,500 ms, each on a pool thread.
    static void backGround_Tasks();
    static void backGround_Task_intensive(XTimeSlot_Impl::SLOT::SLOT_TYPE type,
                                          ITENSITY::ITENSITY_TYPE intensity, std::uint64_t value);
};

}  // namespace vek
