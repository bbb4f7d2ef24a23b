/*
 * Answers questions about a Qt touch event: its phase, the states of its touch points, the
 * modifiers held and the points themselves. Most queries pass through checked(), which reports a
 * missing event before it is used. toString() combines these queries into one line, in the order
 * modifiers, phase, states, points.
 */
#include "vek/plind/event/XTouchEvent.h"

#include "vek/ExitHandling.h"
#include "vek/XStringStream.h"

#include <QTouchDevice>

namespace vek {

const QTouchEvent* XTouchEvent::checked() const {
    if (event() == nullptr)
        nullPointerHandling("XTouchEvent", __LINE__, QStringLiteral("event() == NULL"));
    return event();
}

bool XTouchEvent::is_Begin() const { return checked()->type() == QEvent::TouchBegin; }
bool XTouchEvent::is_Update() const { return checked()->type() == QEvent::TouchUpdate; }
bool XTouchEvent::is_End() const { return checked()->type() == QEvent::TouchEnd; }

// Qt merges the states of all touch points into one set of flags, so several of these tests can
// hold for one event, for example when one finger moves while another is pressed.
bool XTouchEvent::hasState(Qt::TouchPointState state) const {
    return checked()->touchPointStates().testFlag(state);
}

bool XTouchEvent::isTouchPointPressed() const { return hasState(Qt::TouchPointPressed); }
bool XTouchEvent::isTouchPointMoved() const { return hasState(Qt::TouchPointMoved); }
bool XTouchEvent::isTouchPointStationary() const { return hasState(Qt::TouchPointStationary); }
bool XTouchEvent::isTouchPointReleased() const { return hasState(Qt::TouchPointReleased); }

// The list is returned by reference and belongs to the event, so it must not be kept after the
// event is gone.
const QList<QTouchEvent::TouchPoint>& XTouchEvent::touchPoints() const {
    if (event() == nullptr)
        nullPointerHandling("XTouchEvent", __LINE__, QStringLiteral("e == NULL"));
    return event()->touchPoints();
}

int XTouchEvent::modifiers() const { return static_cast<int>(checked()->modifiers()); }
bool XTouchEvent::hasModifiers() const { return checked()->modifiers() != Qt::NoModifier; }
bool XTouchEvent::isShift() const { return checked()->modifiers().testFlag(Qt::ShiftModifier); }
bool XTouchEvent::isControl() const { return checked()->modifiers().testFlag(Qt::ControlModifier); }
bool XTouchEvent::isAlt() const { return checked()->modifiers().testFlag(Qt::AltModifier); }
bool XTouchEvent::isAnyMetaKey() const { return isShift() || isControl() || isAlt(); }

// Asks for the devices Qt knows of and needs no event, so it can be called before any touch has
// happened.
bool XTouchEvent::hasTouchDevice() { return !QTouchDevice::devices().isEmpty(); }

QString XTouchEvent::toString() const {
    QString text;
    if (isShift() || isControl() || isAlt()) {
        text += QStringLiteral("META { ");
        if (isShift()) text += QStringLiteral("SHIFT ");
        if (isControl()) text += QStringLiteral("CONTROL ");
        if (isAlt()) text += QStringLiteral("ALT ");
        text += QLatin1Char('}');
    }
    switch (checked()->type()) {
    case QEvent::TouchBegin: text += QStringLiteral("BEGIN:"); break;
    case QEvent::TouchUpdate: text += QStringLiteral("UPDATE:"); break;
    case QEvent::TouchEnd: text += QStringLiteral("END:"); break;
    // Types other than begin, update and end, such as a cancelled touch, are written with their
    // number.
    default: text += xprintF("UNKNOWN TYPE:$", static_cast<int>(checked()->type())); break;
    }
    text += QLatin1Char(' ');
    if (isTouchPointPressed()) text += QStringLiteral("Pressed |");
    if (isTouchPointStationary()) text += QStringLiteral("Stationary |");
    if (isTouchPointMoved()) text += QStringLiteral("Moved |");
    if (isTouchPointReleased()) text += QStringLiteral("Released |");
    // Each state leaves a separator behind it, and the last one is cut off here: "Pressed |Moved
    // |" becomes "Pressed |Moved". Without any state the text ends in a blank and stays as it is.
    if (text.endsWith(QStringLiteral(" |"))) text.chop(2);
    const QList<QTouchEvent::TouchPoint>& points = touchPoints();
    text += xprintF(" TP[$] {", points.size());
    for (const QTouchEvent::TouchPoint& p : points) {
        // Each point shows its previous and its current position, cut to whole numbers. Finger 0
        // going from (10.7, 20.2) to (12.9, 25) is written as "<0>(10,20, 12,25),".
        const QPointF last = p.lastPos();
        const QPointF now = p.pos();
        text += xprintF("<$>($, $),", p.id(), xprintF("$,$", int(last.x()), int(last.y())),
                        xprintF("$,$", int(now.x()), int(now.y())));
    }
    text += QLatin1Char('}');
    return text;
}

}  // namespace vek
