/*
 * Sorts raw mouse, wheel and enter events into one handler call per kind of action. The doAction
 * methods are the entry points: they look at the event and call handlers such as mousePressLeft()
 * or mouseDragRight(), whose bodies here do nothing but trace. Press and release are tied together
 * by pressedButton, which a press sets and the next release reads and clears. Tracing is governed
 * by one static flag shared by all listeners.
 */
#include "vek/plind/event/XMouseEventListener.h"

#include "vek/Logger.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/event/XEnterEvent.h"
#include "vek/plind/event/XMouseEvent.h"

namespace vek {

XAtomic<bool> XMouseEventListener::atomicDebugFlag(false);

XMouseEventListener::~XMouseEventListener() = default;

namespace {
// A template because mouse, wheel and enter records are all traced the same way; a record only
// needs a toString() that can be appended to a QString.
template <typename Record>
void trace(const char* name, const Record& e) {
    // The flag is tested before the text is built, so frequent events such as moves cost no
    // formatting while tracing is off.
    if (XMouseEventListener::atomicDebugFlag) {
        logDebugF(QStringLiteral("XMouseEventListener::") + QLatin1String(name) +
                  QStringLiteral(", e:") + e.toString());
    }
}
}  // namespace

void XMouseEventListener::mousePressLeft(const XMouseEvent& e) { trace("mousePressLeft", e); }
void XMouseEventListener::mousePressRight(const XMouseEvent& e) { trace("mousePressRight", e); }
void XMouseEventListener::mousePressMiddle(const XMouseEvent& e) { trace("mousePressMiddle", e); }
void XMouseEventListener::mouseReleaseLeft(const XMouseEvent& e) { trace("mouseReleaseLeft", e); }
void XMouseEventListener::mouseReleaseRight(const XMouseEvent& e) { trace("mouseReleaseRight", e); }
void XMouseEventListener::mouseReleaseMiddle(const XMouseEvent& e) {
    trace("mouseReleaseMiddle", e);
}
void XMouseEventListener::mouseMove(const XMouseEvent& e) { trace("mouseMove", e); }
void XMouseEventListener::mouseDragLeft(const XMouseEvent& e) { trace("mouseDragLeft", e); }
void XMouseEventListener::mouseDragRight(const XMouseEvent& e) { trace("mouseDragRight", e); }
void XMouseEventListener::mouseDragMiddle(const XMouseEvent& e) { trace("mouseDragMiddle", e); }
void XMouseEventListener::mouseEnter(const XEnterEvent& e) { trace("mouseEnter", e); }
void XMouseEventListener::mouseLeave(const XEnterEvent& e) { trace("mouseLeave", e); }
void XMouseEventListener::mouseWheelForward(const XWheelEvent& e) { trace("mouseWheelForward", e); }
void XMouseEventListener::mouseWheelBackward(const XWheelEvent& e) {
    trace("mouseWheelBackward", e);
}
void XMouseEventListener::mouseDoubleClick(const XMouseEvent& e) { trace("mouseDoubleClick", e); }

void XMouseEventListener::mouseWheel(const XWheelEvent& e, bool forward) {
    if (atomicDebugFlag) logDebugF("XMouseEventListener::mouseWheel => ...");
    if (forward) {
        mouseWheelForward(e);
    } else {
        mouseWheelBackward(e);
    }
}

void XMouseEventListener::doActionMouseEvent(const XMouseEvent& e) {
    switch (e.event()->type()) {
    case QEvent::MouseButtonPress:
        // Each held button gets its press; the last one stays remembered.
        if (e.isLeftButton(false)) {
            pressedButton = 1;
            mousePressLeft(e);
        }
        // These are separate tests, not an else chain. If left is already held when right goes
        // down, both press handlers run and pressedButton ends as 2, so the next release goes to
        // mouseReleaseRight().
        if (e.isRightButton(false)) {
            pressedButton = 2;
            mousePressRight(e);
        }
        if (e.isMiddleButton(false)) {
            pressedButton = 3;
            mousePressMiddle(e);
        }
        break;
    case QEvent::MouseButtonRelease:
        // Only the remembered button is released, whatever the toolkit reports.
        switch (pressedButton) {
        case 1: mouseReleaseLeft(e); break;
        case 2: mouseReleaseRight(e); break;
        case 3: mouseReleaseMiddle(e); break;
        default: break;
        }
        // Back to 0, the value for no remembered button. A release that arrives without a new
        // press in between then falls to the default case and calls no handler.
        pressedButton = 0;
        break;
    case QEvent::MouseButtonDblClick: mouseDoubleClick(e); break;
    case QEvent::MouseMove:
        // A move with a button held is a drag, reported once for each held button; mouseMove() is
        // called only when left, right and middle are all up.
        if (e.isAnyButton()) {
            if (e.isLeftButton(false)) mouseDragLeft(e);
            if (e.isRightButton(false)) mouseDragRight(e);
            if (e.isMiddleButton(false)) mouseDragMiddle(e);
        } else {
            mouseMove(e);
        }
        break;
    default: break;
    }
}

void XMouseEventListener::doActionWheelEvent(const XWheelEvent& e) {
    // The sign test becomes the forward flag, and mouseWheel() then picks the forward or backward
    // handler from it.
    mouseWheel(e, e.isPositive());
}

void XMouseEventListener::doActionEnterEvent(const XEnterEvent& e) {
    if (e.isEnteredComponent()) {
        mouseEnter(e);
    } else {
        mouseLeave(e);
    }
}

}  // namespace vek
