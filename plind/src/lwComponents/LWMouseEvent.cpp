/*
 * Wraps a mouse event with a position local to the component being visited, and tolerates a null
 * event when it builds the log text.
 */
#include "vek/plind/lwComponents/LWMouseEvent.h"

#include "vek/QtConversions.h"
#include "vek/plind/event/XMouseEvent.h"

namespace vek {
namespace LW {

LWMouseEvent::LWMouseEvent(const XMouseEvent* mouseEvent) : event(mouseEvent) {}

QString LWMouseEvent::toString() const {
    const QString eventText = event != nullptr ? event->toString() : QStringLiteral("null");
    return QStringLiteral("{%1}, local pos:%2").arg(eventText, qt::toString(localPos));
}

}  // namespace LW
}  // namespace vek
