#pragma once
// Turns a widget's raw mouse, wheel and enter/leave records into one call per button and
// gesture (press left, drag right, wheel forward, ...). The default callbacks only log, and
// only while atomicDebugFlag is set.
#include "vek/plind/PlindExport.h"
#include "vek/ExitHandling.h"
#include "vek/XAtomic.h"

#include <QString>

namespace vek {

class XEnterEvent;
class XMouseEvent;
class XWheelEvent;

class VEK_PLIND_EXPORT XMouseEventListener {
public:
    XMouseEventListener() = default;
    XMouseEventListener(const XMouseEventListener&) = default;
    XMouseEventListener& operator=(const XMouseEventListener&) = default;
    virtual ~XMouseEventListener();

    virtual void mousePressLeft(const XMouseEvent& e);
    virtual void mousePressRight(const XMouseEvent& e);
    virtual void mousePressMiddle(const XMouseEvent& e);
    virtual void mouseReleaseLeft(const XMouseEvent& e);
    virtual void mouseReleaseRight(const XMouseEvent& e);
    virtual void mouseReleaseMiddle(const XMouseEvent& e);
    virtual void mouseMove(const XMouseEvent& e);
    virtual void mouseDragLeft(const XMouseEvent& e);
    virtual void mouseDragRight(const XMouseEvent& e);
    virtual void mouseDragMiddle(const XMouseEvent& e);
    virtual void mouseEnter(const XEnterEvent& e);
    virtual void mouseLeave(const XEnterEvent& e);
    // Calls mouseWheelForward or mouseWheelBackward.
    virtual void mouseWheel(const XWheelEvent& e, bool forward);
    virtual void mouseWheelForward(const XWheelEvent& e);
    virtual void mouseWheelBackward(const XWheelEvent& e);
    virtual void mouseDoubleClick(const XMouseEvent& e);

    // Entry points for a widget's listener lists.
    void doActionMouseEvent(const XMouseEvent& e);
    void doActionWheelEvent(const XWheelEvent& e);
    void doActionEnterEvent(const XEnterEvent& e);

    // The button of the last press: 0 none, 1 left, 2 right, 3 middle.
    int pressedButton = 0;

    static XAtomic<bool> atomicDebugFlag;
};

// Registers the listener on a widget with event propagation. The listener must outlive the
// widget's lists; the registration ids are not kept.
template <class W>
void addMouseEventListener(W* widget, XMouseEventListener* listener) {
    if (widget == nullptr)
        nullPointerHandling("XMouseEventListener", __LINE__, QStringLiteral("p == NULL"));
    if (listener == nullptr) {
        nullPointerHandling("XMouseEventListener", __LINE__, QStringLiteral("listener == NULL"));
    }
    auto mouse = [listener](const XMouseEvent& e) { listener->doActionMouseEvent(e); };
    widget->listenerMousePress += mouse;
    widget->listenerMouseDoubleClick += mouse;
    widget->listenerMouseMove += mouse;
    widget->listenerMouseRelease += mouse;
    widget->listenerMouseDrag += mouse;
    widget->listenerWheel += [listener](const XWheelEvent& e) { listener->doActionWheelEvent(e); };
    widget->listenerEnterLeave +=
        [listener](const XEnterEvent& e) { listener->doActionEnterEvent(e); };
}

}  // namespace vek
