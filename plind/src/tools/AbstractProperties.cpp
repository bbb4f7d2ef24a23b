/*
 * Defines two separate debug switches, both off at start.
 */
#include "vek/plind/XProperties.h"

namespace vek {

XAtomic<bool> AbstractProperties::atomicFlagDebug{false};
XAtomic<bool> AbstractProperty::atomicFlagDebug{false};

}  // namespace vek
