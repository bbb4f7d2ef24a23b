#include "vek/plind/VekControl.h"

#include "vek/inline/Logger_inline.h"

namespace vek {

void VekControl::showControl(QWidget* /*parent*/) {
    logInfoF("VekControl::showControl, the control dialog is not available yet");
}

}  // namespace vek
