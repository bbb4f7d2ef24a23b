/*
 * Formats the size carried by a resize event as text.
 */
#include "vek/plind/event/XResizeEvent.h"

#include "vek/XStringStream.h"

namespace vek {

QString XResizeEvent::toString() const { return xprintF("RESIZE: $, ", event()->size()); }

}  // namespace vek
