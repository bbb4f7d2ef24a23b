/*
 * Names the event by its entered_ flag.
 */
#include "vek/plind/event/XEnterEvent.h"

namespace vek {

QString XEnterEvent::toString() const {
    return entered_ ? QStringLiteral("ENTER") : QStringLiteral("LEAVE");
}

}  // namespace vek
