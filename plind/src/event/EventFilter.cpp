/*
 * Watches Qt events, logs chosen ones and lets named filters swallow them. eventFilter does the
 * debug work first: it fires the listeners and prints events that pass the white or black list. It
 * then asks the general filters in the order they were added, and the first to answer true stops
 * the event. The debug work never changes that answer. The XFilterQEvents methods read and set the
 * debug flags and both type lists in one go.
 */
#include "vek/plind/event/EventFilter.h"

#include "vek/LogLevel.h"
#include "vek/Platform.h"
#include "vek/XMutexLocker.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XTools.h"

#include <QEvent>
#include <QMouseEvent>

#include <algorithm>
#include <typeinfo>

namespace vek {

using MouseEventListener = XEventListener<std::function<void(QMouseEvent*)>>;

EventFilter::EventFilter(QObject* parent) : QObject(parent) {}

EventFilter::~EventFilter() = default;

// A name must be unique because remove_general_filter finds a filter by it. On false nothing was
// added.
bool EventFilter::add_general_filter(const QString& name, GeneralFilter generalFilter) {
    if (name.isEmpty()) {
        logErrorF("EventFilter::add_general_filter, '$' not a valid filter name", name);
        return false;
    }
    if (std::find(generalFilterNames.begin(), generalFilterNames.end(), name) !=
        generalFilterNames.end()) {
        logErrorF("EventFilter::add_general_filter, '$' already present", name);
        return false;
    }
    // Names and filters sit at the same index in two vectors, so both must always change together.
    generalFilterNames.push_back(name);
    generalFilters.push_back(std::move(generalFilter));
    return true;
}

bool EventFilter::remove_general_filter(const QString& name) {
    if (name.isEmpty()) {
        logErrorF("EventFilter::remove_general_filter, '$' not a valid filter name", name);
        return false;
    }
    const auto it = std::find(generalFilterNames.begin(), generalFilterNames.end(), name);
    if (it == generalFilterNames.end()) {
        logErrorF("EventFilter::remove_general_filter, '$' not found !", name);
        return false;
    }
    // Removed for real: a filter that answered true for its removal but kept swallowing
    // events would report a failure as success.
    generalFilters.erase(generalFilters.begin() + (it - generalFilterNames.begin()));
    // Must come second: the erase above works out the index from this iterator, which is no longer
    // valid once the name is gone.
    generalFilterNames.erase(it);
    return true;
}

// Leaves the black list alone; while both lists hold types, the white list decides.
void EventFilter::set_whiteList(const TypeSet& types) {
    if (&types != &whiteList) whiteList = types;
}

void EventFilter::set_blackList(const TypeSet& types) {
    if (&types != &blackList) blackList = types;
}

bool EventFilter::eventFilter(QObject* obj, QEvent* event) {
    if (obj == nullptr) {
        logDebugF("EventFilter::eventFilter, obj == nullptr");
        return false;
    }
    if (event == nullptr) {
        logDebugF("EventFilter::eventFilter, event == nullptr");
        return false;
    }

    // Needs bit value 2 in the flags and at least one filled list. With both lists empty, the
    // listeners below are skipped as well.
    if ((debugOutputFlags & 2) != 0 && (!whiteList.empty() || !blackList.empty())) {
        bool hasListeners = false;
        {
            // The lock covers just the count and is released before fire, so it isn't held while
            // listeners run.
            XMutexLocker lock(listenerEvent.mutex());
            hasListeners = listenerEvent.count() > 0;
        }
        // Compares the class name of the actual event object as plain text, so the filter must
        // match it exactly; a base class name doesn't match.
        if (hasListeners && filter == deMangle(typeid(*event).name())) listenerEvent.fire(event);

        if (mouseListener != nullptr) {
            // Gives null when the stored listener is of another kind, and the event is then not
            // passed to it.
            auto* mouseList = dynamic_cast<MouseEventListener*>(mouseListener);
            auto* mouseEvent = dynamic_cast<QMouseEvent*>(event);
            if (mouseList != nullptr && mouseEvent != nullptr && mouseList->isEnabled()) {
                XMutexLocker lock(mouseList->mutex());
                mouseList->fire(mouseEvent);
            }
        }

        const int type = int(event->type());
        // A white list of 2 and 3 passes those types alone. With no white list, a black list of 5
        // passes everything except 5.
        const bool passes =
            !whiteList.empty() ? whiteList.count(type) != 0 : blackList.count(type) == 0;
        if (passes) printEvent(obj, event);
    }

    // Filters after the first true answer aren't asked, and empty functions are skipped. A filter
    // must not add or remove filters while it runs, as that would break this loop over the vector.
    for (const GeneralFilter& generalFilter : generalFilters) {
        if (generalFilter && generalFilter(obj, event)) {
            logDebugF(4, "EventFilter@$ => $, FILTERED!", objectName(), XTools::toString(event));
            return true;
        }
    }
    return false;
}

// In hierarchy mode the parents are collected from obj upwards and printed in reverse, so the
// topmost comes first. A chain of three is indented by 4, 8 and 12, and the event stands in the
// last line, next to obj.
void EventFilter::printEvent(QObject* obj, QEvent* event) const {
    if (isDebugHierarchy()) {
        logMessageF(LOG_EVENT, 0, "EventFilter@$[$]", objectName(), size());
        std::vector<QObject*> chain;
        for (QObject* o = obj; o != nullptr; o = o->parent()) chain.push_back(o);
        unsigned int indent = 4;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it, indent += 4) {
            if (*it == obj) {
                logMessageF(LOG_EVENT, indent, "From:$ => $", XTools::toString(obj),
                            XTools::qEventToString(event));
            } else {
                logMessageF(LOG_EVENT, indent, "$", XTools::toString(*it));
            }
        }
        return;
    }
    logMessageF(LOG_EVENT, 0, "EventFilter@$[$], From:$, $", objectName(), size(),
                XTools::toString(obj), XTools::qEventToString(event));
}

// The white list is reported first, matching its precedence in eventFilter, so a black list set
// beside it doesn't show up in the result.
XFilterQEvents EventFilter::get_what_you_see() const {
    XFilterQEvents settings;
    settings.debugOutput = debugOutputFlags;
    if (!whiteList.empty()) {
        settings.flagWhiteList = true;
        settings.TypeQEvents = whiteList;
    } else if (!blackList.empty()) {
        settings.flagWhiteList = false;
        settings.TypeQEvents = blackList;
    } else {
        settings.flagWhiteList = true;
    }
    logDebugF("EventFilter::get_what_you_see, debugOutputFlags:$", debugOutputFlags);
    return settings;
}

// The type lists change only if debugOutput is above 0; otherwise they stay as they were and just
// the flags are taken over. Filling one list clears the other, so only one is in force.
void EventFilter::set_what_you_see(const XFilterQEvents& settings) {
    if (settings.debugOutput.load() <= 0) {
        logDebugF("XDiaVekControl::on_apply_QEvents - no");
    } else if (settings.flagWhiteList.load()) {
        whiteList = settings.TypeQEvents;
        blackList.clear();
    } else {
        whiteList.clear();
        blackList = settings.TypeQEvents;
    }
    debugOutputFlags = settings.debugOutput.load();
}

void EventFilter::show_filter(unsigned int indent) const {
    if (objectName().isEmpty())
        logDebugF(indent, "EventFilter [$]", size());
    else
        logDebugF(indent, "EventFilter@$ [$]", objectName(), size());
    // An empty list prints nothing, not even its title.
    auto showList = [indent](const char* title, const TypeSet& types) {
        if (types.empty()) return;
        logDebugF(indent + 4, title, unsigned(types.size()));
        for (int type : types) logDebugF(indent + 8, "$", XTools::qEventToString(type));
    };
    showList("Debug Output WhiteList [$]", whiteList);
    showList("Debug Output BlackList [$]", blackList);
}

}  // namespace vek
