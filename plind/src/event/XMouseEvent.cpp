/*
 * Turns Qt mouse and wheel events into plain values and readable text. The position, button and
 * modifier queries read the wrapped event afresh on each call, so nothing is cached here. Both
 * toString() methods start with the position data and share appendMeta() for the modifier part,
 * which adds nothing when no modifier is held.
 */
#include "vek/plind/event/XMouseEvent.h"

#include "vek/ExitHandling.h"
#include "vek/Vector2.h"
#include "vek/XStringStream.h"

#include <cstdlib>

namespace vek {

namespace {
// The META part shared by mouse and wheel texts, for the modifiers held.
void appendMeta(QString& text, bool shift, bool control, bool alt) {
    if (!(shift || control || alt)) return;
    text += QStringLiteral("META ( ");
    if (shift) text += QStringLiteral(", SHIFT");
    if (alt) text += QStringLiteral(", ALT");
    if (control) text += QStringLiteral(", CONTROL");
    text += QStringLiteral(" )");
}
}  // namespace

Vector2 XMouseEvent::getVPos() const {
    const QPoint p = pos();
    return Vector2(static_cast<float>(p.x()), static_cast<float>(p.y()));
}

bool XMouseEvent::isButton(Qt::MouseButton button, bool causing) const {
    // With causing set, the test is against the one button that triggered this event; otherwise it
    // is against the buttons held down at that moment. The difference shows in a drag: Qt reports
    // no causing button for a move, while the held buttons are still set.
    return causing ? event()->button() == button : event()->buttons().testFlag(button);
}

bool XMouseEvent::isAnyButton() const {
    return (event()->buttons() & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton)) != 0;
}

int XMouseEvent::modifiers() const {
    if (event() == nullptr)
        nullPointerHandling("XMouseEvent", __LINE__, QStringLiteral("event() == NULL"));
    return static_cast<int>(event()->modifiers());
}

bool XMouseEvent::hasModifiers() const {
    if (event() == nullptr)
        nullPointerHandling("XMouseEvent", __LINE__, QStringLiteral("event() == NULL"));
    return event()->modifiers() != Qt::NoModifier;
}

QString XMouseEvent::toString() const {
    QString text = xprintF("Mouse {POS: $, ", pos());
    appendMeta(text, isShift(), isControl(), isAlt());
    if (isAnyButton()) {
        text += QStringLiteral("BUTTON (");
        if (isLeftButton(false)) text += QStringLiteral(", LEFT");
        if (isRightButton(false)) text += QStringLiteral(", RIGHT");
        if (isMiddleButton(false)) text += QStringLiteral(", MIDDLE");
        text += QLatin1Char(')');
    }
    text += QLatin1Char('}');
    return text;
}

int XWheelEvent::delta() const {
    // Yields one signed number for both wheel axes: an angle of (120, -40) gives 120, and (0,
    // -120) gives -120. On a tie the vertical angle is taken.
    const QPoint angle = event()->angleDelta();
    // The wheel is sideways when the horizontal angle is the larger one.
    return std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y();
}

QString XWheelEvent::toString() const {
    QString text = xprintF("DELTA: $, POS: $, ", delta(), pos());
    appendMeta(text, isShift(), isControl(), isAlt());
    return text;
}

}  // namespace vek
