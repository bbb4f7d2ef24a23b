#include "vek/plind/XStatsWindow.h"

#include "vek/inline/Logger_inline.h"

namespace vek {

void XStatsWindow::toggle_show_stats() {
    logInfoF("XStatsWindow::toggle_show_stats, the statistics window is not available");
}

}  // namespace vek
