#include "vek/plind/XProperties.h"

namespace vek {

XAtomic<bool> AbstractProperties::atomicFlagDebug{false};

}  // namespace vek
