/*
 * Provides the dispatcher's destructor, which logs its call.
 */
#include "vek/plind/event/XEventDispatcher.h"

#include "vek/inline/Logger_inline.h"

namespace vek {

XEventDispatcher::~XEventDispatcher() { logDebugF("XEventDispatcher::~XEventDispatcher"); }

}  // namespace vek
