#pragma once
// The typed listener lists of a framework widget and the road every toolkit event takes
// through them: dispatchers first, then the lists of the event's kind, then the catch-all.
// Runs in the GUI thread only.
#include "vek/plind/PlindExport.h"
#include "vek/plind/event/BaseXEventDispatchers.h"
#include "vek/XAtomic.h"
#include "vek/XEventListener.h"

#include <QSize>

#include <functional>

class QEvent;
class QWidget;

namespace vek {

class XEnterEvent;
class XMouseEvent;
class XResizeEvent;
class XTouchEvent;
class XVekKeyEvent;
class XWheelEvent;

class VEK_PLIND_EXPORT BaseEventPropagation : public BaseXEventDispatchers {
public:
    BaseEventPropagation();
    ~BaseEventPropagation() override;
    BaseEventPropagation(const BaseEventPropagation&) = delete;
    BaseEventPropagation& operator=(const BaseEventPropagation&) = delete;

    static void enableEnterEvent(bool on) { atomicFlagEnterEventsEnabled = on; }
    static bool isEnterEventEnabled() { return atomicFlagEnterEventsEnabled; }

    // Set by a touch update, cleared by touch begin and end: a touch end without an update
    // is a tap and becomes a left click.
    bool touchUpdated = false;

    XEventListener<std::function<void(const XMouseEvent&)>> listenerMouseMove;
    XEventListener<std::function<void(const XMouseEvent&)>> listenerMouseDrag;
    XEventListener<std::function<void(const XMouseEvent&)>> listenerMousePress;
    XEventListener<std::function<void(const XMouseEvent&)>> listenerMouseRelease;
    XEventListener<std::function<void(const XMouseEvent&)>> listenerMouseDoubleClick;
    XEventListener<std::function<void(const XMouseEvent&)>> listenerMousePressRight;
    XEventListener<std::function<void(const XWheelEvent&)>> listenerWheel;
    XEventListener<std::function<void(bool)>> listenerWheelForward;
    XEventListener<std::function<void(bool)>> listenerFocus;
    XEventListener<std::function<void()>> listenerAnyEvent;
    XEventListener<std::function<void(const XVekKeyEvent&)>> listenerKeyPress;
    XEventListener<std::function<void(const XVekKeyEvent&)>> listenerKeyRelease;
    XEventListener<std::function<void(const XEnterEvent&)>> listenerEnterLeave;
    XEventListener<std::function<void(bool)>> listenerEntered;
    XEventListener<std::function<void(const XResizeEvent&)>> listenerResize;
    XEventListener<std::function<void(const QSize&)>> listenerSize;
    XEventListener<std::function<void(const XTouchEvent&)>> listenerTouch;

    // While false, enter and leave events reach no list of any widget.
    static XAtomic<bool> atomicFlagEnterEventsEnabled;

protected:
    // True when a dispatcher or a listener consumed the event.
    bool _propagateEvent(QWidget* widget, QEvent* event);

private:
    bool propagateMouse(QWidget* widget, QEvent* event);
    bool propagateEnter(QWidget* widget, QEvent* event, bool entered);
    void synthesiseTap(QWidget* widget);
};

}  // namespace vek
