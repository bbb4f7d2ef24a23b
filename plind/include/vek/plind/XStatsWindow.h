#pragma once
// The time-statistics window. So far only its toggle, which the GUI kernel calls for a window
// that was open at the last exit.
#include "vek/plind/PlindExport.h"

namespace vek {

class VEK_PLIND_EXPORT XStatsWindow {
public:
    // Opens or closes the statistics window; until it exists, one INFO line says so.
    static void toggle_show_stats();
};

}  // namespace vek
