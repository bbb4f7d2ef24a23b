/*
 * Keeps an ordered list of event dispatchers and offers an event to them, in the order they were
 * added, until one takes it. The list holds plain pointers that the destructor doesn't delete;
 * clear_event_dispatcher(true) does. Dispatchers that are also content panels are painted from the
 * same list.
 */
#include "vek/plind/event/BaseXEventDispatchers.h"

#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/event/XEventDispatcher.h"
#include "vek/plind/helper/XPainter.h"
#include "vek/plind/lwComponents/ContentPanel.h"

namespace vek {

BaseXEventDispatchers::~BaseXEventDispatchers() = default;

void BaseXEventDispatchers::add_event_dispatcher(XEventDispatcher* dispatcher) {
    if (dispatcher == nullptr) {
        // The place the fatal message names.
        nullPointerHandling("plind/src/event/BaseXEventDispatchers", 25,
                            QStringLiteral("eventDispatcher == NULL"));
    }
    dispatchers_.push_back(dispatcher);
}

// With deleteThem set, a dispatcher must be in the list only once, since add_event_dispatcher
// accepts duplicates and each entry is deleted.
void BaseXEventDispatchers::clear_event_dispatcher(bool deleteThem) {
    logDebugF("BaseXEventDispatchers::clear_event_dispatcher");
    if (deleteThem) {
        for (XEventDispatcher* dispatcher : dispatchers_) delete dispatcher;
    }
    dispatchers_.clear();
}

bool BaseXEventDispatchers::dispatch_event(QWidget* widget, QEvent* event) {
    // By index: a dispatcher may add another while it is asked.
    for (std::size_t i = 0; i < dispatchers_.size(); ++i) {
        if (dispatchers_[i]->dispatchEvent(widget, event)) return true;
    }
    return false;
}

void BaseXEventDispatchers::draw_lw_content_panels(XPainter& painter) {
    // One save and restore around the whole loop keeps the panels' painter changes from the
    // caller, but not from each other.
    painter.save();
    for (std::size_t i = 0; i < dispatchers_.size(); ++i) {
        if (auto* panel = dynamic_cast<LW::ContentPanel*>(dispatchers_[i])) panel->draw(painter);
    }
    painter.restore();
}

}  // namespace vek
