/*
 * Combines log filters with AND: a message passes when no filter in the list refuses it. The list
 * shares ownership of its filters and asks them in the order they were added.
 */
#include "vek/LogFilterList.h"

#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"

namespace vek {

bool LogFilterList::matchLogMessage(const LogMessage* message) const {
    if (message == nullptr) nullPointerHandling("tools/log/LogFilterList", 14, "lm == NULL");
    for (const std::shared_ptr<LogFilter>& filter : _filters)
        if (!filter->matchLogMessage(message)) return false;
    // An empty list gets here directly and accepts the message.
    return true;
}

void LogFilterList::addFilter(const std::shared_ptr<LogFilter>& filter) {
    if (!filter) nullPointerHandling("tools/log/LogFilterList", 23, "filter == NULL");
    _filters.append(filter);
}

void LogFilterList::removeFilter(const std::shared_ptr<LogFilter>& filter) {
    if (!filter) nullPointerHandling("tools/log/LogFilterList", 29, "filter == NULL");
    for (int i = 0; i < _filters.size(); ++i) {
        // Compares pointers, not contents, and stops at the first hit, so a filter added twice
        // needs two removals.
        if (_filters[i] == filter) {
            _filters.removeAt(i);
            return;
        }
    }
}

void LogFilterList::show(unsigned int indentation) const {
    logDebugF(indentation, "LogFilterList: $ filter", _filters.size());
    for (int i = 0; i < _filters.size(); ++i)
        logDebugF(indentation + 4, "filter[$]: '$'", i, _filters[i]->toString());
}

}  // namespace vek
