/*
 * Turns the Qt events of a widget into calls to typed listener lists and reports whether the event
 * was consumed. _propagateEvent asks the dispatchers first and stops if one takes the event;
 * otherwise it wraps the event in the matching record and fires its listeners. Mouse, enter, leave
 * and wheel events, and the start and updates of a touch, also fire listenerAnyEvent after their
 * own list. A touch that ends without an update becomes a mouse press and release, sent to the
 * widget like ordinary events.
 */
#include "vek/plind/event/BaseEventPropagation.h"

#include "vek/inline/Logger_inline.h"
#include "vek/plind/event/XEnterEvent.h"
#include "vek/plind/event/XMouseEvent.h"
#include "vek/plind/event/XResizeEvent.h"
#include "vek/plind/event/XTouchEvent.h"
#include "vek/plind/event/XVekKeyEvent.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace vek {

// One switch for all instances; _propagateEvent reads it at every enter and leave event.
XAtomic<bool> BaseEventPropagation::atomicFlagEnterEventsEnabled(true);

BaseEventPropagation::BaseEventPropagation() = default;

BaseEventPropagation::~BaseEventPropagation() = default;

bool BaseEventPropagation::_propagateEvent(QWidget* widget, QEvent* event) {
    if (dispatch_event(widget, event)) return true;

    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const bool consumed = propagateMouse(widget, event);
        listenerAnyEvent.fire();
        return consumed;
    }
    case QEvent::KeyPress:
        return listenerKeyPress.fire(XVekKeyEvent(widget, static_cast<QKeyEvent*>(event)))
            .isConsumed();
    case QEvent::KeyRelease:
        return listenerKeyRelease.fire(XVekKeyEvent(widget, static_cast<QKeyEvent*>(event)))
            .isConsumed();
    case QEvent::FocusIn:
        listenerFocus.fire(true);
        return false;  // the toolkit always handles focus changes as well
    case QEvent::FocusOut: listenerFocus.fire(false); return false;
    case QEvent::Enter:
    case QEvent::Leave: {
        // With the switch off, listenerAnyEvent hears nothing of the event either.
        if (!atomicFlagEnterEventsEnabled) return false;
        const bool consumed = propagateEnter(widget, event, event->type() == QEvent::Enter);
        listenerAnyEvent.fire();
        return consumed;
    }
    case QEvent::Resize: {
        auto* resize = static_cast<QResizeEvent*>(event);
        // Gets the bare size and has no say in the result; only a listenerResize listener can
        // consume the event.
        listenerSize.fire(resize->size());
        return listenerResize.fire(XResizeEvent(widget, resize)).isConsumed();
    }
    case QEvent::Wheel: {
        XWheelEvent record(widget, static_cast<QWheelEvent*>(event));
        const bool consumed = listenerWheel.fire(record).isConsumed();
        // Fired even if the wheel event was consumed. A positive delta gives true; zero and
        // negative ones give false.
        listenerWheelForward.fire(record.delta() > 0);
        listenerAnyEvent.fire();
        return consumed;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate: {
        // Remembered for TouchEnd: a begin resets the flag and an update sets it. So begin and end
        // make a tap, while begin, update and end do not.
        touchUpdated = event->type() == QEvent::TouchUpdate;
        const bool consumed =
            listenerTouch.fire(XTouchEvent(widget, static_cast<QTouchEvent*>(event))).isConsumed();
        listenerAnyEvent.fire();
        return consumed;
    }
    case QEvent::TouchEnd: {
        listenerTouch.fire(XTouchEvent(widget, static_cast<QTouchEvent*>(event)));
        const bool tap = !touchUpdated;
        touchUpdated = false;  // before the click: its listeners may delete the widget
        // Kept as the last step, so no member is used once the click has run.
        if (tap) synthesiseTap(widget);
        return true;  // a touch end never reaches the toolkit
    }
    default: return false;
    }
}

// Called for the four mouse types only, which makes the cast to QMouseEvent valid and leaves just
// MouseMove for the default branch.
bool BaseEventPropagation::propagateMouse(QWidget* widget, QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // Focus is requested before any listener runs, so it is asked for even if the press is
        // then consumed.
        if (widget != nullptr) widget->setFocus(Qt::OtherFocusReason);
        // A right press that nobody consumes goes on to listenerMousePress, so a listener in both
        // lists hears it twice.
        if (mouse->buttons().testFlag(Qt::RightButton)) {
            // A consumed right press keeps the plain press list silent.
            if (listenerMousePressRight.fire(XMouseEvent(widget, mouse)).isConsumed()) return true;
        }
        return listenerMousePress.fire(XMouseEvent(widget, mouse)).isConsumed();
    }
    case QEvent::MouseButtonRelease:
        return listenerMouseRelease.fire(XMouseEvent(widget, mouse)).isConsumed();
    case QEvent::MouseButtonDblClick:
        return listenerMouseDoubleClick.fire(XMouseEvent(widget, mouse)).isConsumed();
    default:
        // A move with a button held counts as a drag. It goes to either the drag list or the move
        // list, never to both.
        if (mouse->buttons() != Qt::NoButton) {
            return listenerMouseDrag.fire(XMouseEvent(widget, mouse)).isConsumed();
        }
        return listenerMouseMove.fire(XMouseEvent(widget, mouse)).isConsumed();
    }
}

bool BaseEventPropagation::propagateEnter(QWidget* widget, QEvent* event, bool entered) {
    // Hears just the true or false of entering; whether the event is consumed is decided by
    // listenerEnterLeave alone.
    listenerEntered.fire(entered);
    const bool consumed = listenerEnterLeave.fire(XEnterEvent(widget, event, entered)).isConsumed();
    if (consumed) {
        logWarningF(entered ? "BaseEventPropagation::_propagateUpdateEvent, Enter, CONSUMED"
                            : "BaseEventPropagation::_propagateUpdateEvent, Leave, CONSUMED");
    }
    return consumed;
}

void BaseEventPropagation::synthesiseTap(QWidget* widget) {
    if (widget == nullptr) return;  // nothing to send the click to
    // The click is placed at the mouse cursor, converted from screen to widget coordinates.
    const QPointF at(widget->mapFromGlobal(QCursor::pos()));
    // Each step runs through the widget's event handling before the next one.
    QPointer<QWidget> guard(widget);
    QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    // QPointer turns null if a press listener deleted the widget; the release is then dropped.
    if (guard.isNull()) return;
    QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

}  // namespace vek
