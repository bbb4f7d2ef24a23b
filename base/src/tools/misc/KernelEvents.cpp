/*
 * Events that carry a piece of work to the GUI thread through Qt's event queue. An event is
 * recognised by its type number, and deliver() then runs its virtual runMethod() at most once. The
 * lambda variant shown here holds the function to call. One atomic debug flag is shared by all
 * threads.
 */
#include "vek/KernelEvents.h"

#include "tools/thread/SanitizerOrder.h"
#include "vek/inline/Logger_inline.h"

namespace vek {

std::atomic<bool> KernelEvents::atomicFlagDebug{false};

KernelEvents::KernelEvents(QEvent::Type type) : QEvent(type) {}
KernelEvents::KernelEvents(const KernelEvents& other) : QEvent(other) {}
KernelEvents& KernelEvents::operator=(const KernelEvents& other) {
    QEvent::operator=(other);
    return *this;
}
KernelEvents::~KernelEvents() = default;

void KernelEvents::received() const { sanitizer::taken(this); }

// Kernel::filterVekEvents and the receiver object both call this for the same event. The flag is
// set before runMethod(), so a nested call made while the method is still running returns at once
// too.
void KernelEvents::deliver() {
    if (delivered_) return;
    delivered_ = true;
    runMethod();
}

bool KernelEvents::is_kernel_event(const QEvent* event) {
    return is_event_Generic(event) || is_event_lambda(event);
}
bool KernelEvents::is_event_Generic(const QEvent* event) {
    return event != nullptr && int(event->type()) == EV_TYPE_GENERIC;
}
bool KernelEvents::is_event_lambda(const QEvent* event) {
    return event != nullptr && int(event->type()) == EV_TYPE_LAMBDA;
}
void KernelEvents::setDebug(bool on) { atomicFlagDebug.store(on); }
bool KernelEvents::isDebug() { return atomicFlagDebug.load(); }

XLambda_GUI_Event::XLambda_GUI_Event(std::function<void()> function)
    : KernelEvents(QEvent::Type(EV_TYPE_LAMBDA)), functionGUI(std::move(function)) {
    if (isDebug()) logDebugF("XLamdaGUIEvent::XLambda_GUI_Event, msWait:$", msWait);
}
XLambda_GUI_Event::XLambda_GUI_Event(const XLambda_GUI_Event& other)
    : KernelEvents(other), functionGUI(other.functionGUI), msWait(other.msWait) {}
XLambda_GUI_Event& XLambda_GUI_Event::operator=(const XLambda_GUI_Event& other) {
    KernelEvents::operator=(other);
    functionGUI = other.functionGUI;
    msWait = other.msWait;
    return *this;
}
// Tells the sanitizer hook while functionGUI still exists; members are destroyed after this body.
XLambda_GUI_Event::~XLambda_GUI_Event() { received(); }

// Calling an empty std::function would throw, so it is logged and skipped.
void XLambda_GUI_Event::runMethod() {
    if (!functionGUI) {
        logErrorF("XLamdaGUIEvent::runMethod functionGUI == null");
        return;
    }
    if (isDebug()) logDebugF("XLamdaGUIEvent::runMethod, msWait:$", msWait);
    functionGUI();
    if (isDebug()) logDebugF("XLamdaGUIEvent::~runMethod");
}

}  // namespace vek
