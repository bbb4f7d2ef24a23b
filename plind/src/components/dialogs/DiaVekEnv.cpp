#include "vek/plind/DiaVekEnv.h"

#include "vek/inline/Logger_inline.h"

namespace vek {

void DiaVekEnv::show(QWidget* /*parent*/) {
    logInfoF("DiaVekEnv::show, the environment dialog is not available yet");
}

}  // namespace vek
