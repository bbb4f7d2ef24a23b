#pragma once
// Records of a mouse event (press, release, double click, move) and of a wheel turn, with the
// button, modifier and position tests their listeners need.
#include "vek/plind/PlindExport.h"
#include "vek/plind/event/XVekEvent.h"

#include <QMouseEvent>
#include <QPoint>
#include <QString>
#include <QWheelEvent>
#include <QWidget>

namespace vek {

class Vector2;

class VEK_PLIND_EXPORT XMouseEvent : public XVekEvent<QWidget, QMouseEvent> {
public:
    XMouseEvent(QWidget* widget, QMouseEvent* event) : XVekEvent(widget, event) {}

    QPoint pos() const { return event()->pos(); }
    QPoint posGlobal() const { return event()->globalPos(); }
    Vector2 getVPos() const;

    // With causing true: the button caused the event; with false: the button is held.
    bool isLeftButton(bool causing) const { return isButton(Qt::LeftButton, causing); }
    bool isRightButton(bool causing) const { return isButton(Qt::RightButton, causing); }
    bool isMiddleButton(bool causing) const { return isButton(Qt::MiddleButton, causing); }
    // Left, right or middle held; other buttons do not count.
    bool isAnyButton() const;

    bool isShift() const { return event()->modifiers().testFlag(Qt::ShiftModifier); }
    bool isControl() const { return event()->modifiers().testFlag(Qt::ControlModifier); }
    bool isAlt() const { return event()->modifiers().testFlag(Qt::AltModifier); }
    // Shift, Control or Alt; Meta alone does not count.
    bool isAnyMetaKey() const { return isShift() || isControl() || isAlt(); }
    int modifiers() const;
    // Any modifier bit, Meta and keypad included.
    bool hasModifiers() const;

    QString toString() const;

private:
    bool isButton(Qt::MouseButton button, bool causing) const;
};

class VEK_PLIND_EXPORT XWheelEvent : public XVekEvent<QWidget, QWheelEvent> {
public:
    XWheelEvent(QWidget* widget, QWheelEvent* event) : XVekEvent(widget, event) {}

    // Eighths of a degree (one notch is 120), positive away from the user: the vertical
    // angle, or the horizontal one for a sideways wheel.
    int delta() const;
    // A zero delta counts as forward.
    bool isPositive() const { return delta() >= 0; }
    bool isNegative() const { return delta() < 0; }
    QPoint pos() const { return event()->position().toPoint(); }

    bool isShift() const { return event()->modifiers().testFlag(Qt::ShiftModifier); }
    bool isControl() const { return event()->modifiers().testFlag(Qt::ControlModifier); }
    bool isAlt() const { return event()->modifiers().testFlag(Qt::AltModifier); }
    bool isAnyMetaKey() const { return isShift() || isControl() || isAlt(); }

    QString toString() const;
};

}  // namespace vek
