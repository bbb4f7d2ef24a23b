/*
 * Keeps the visited pages in a list together with the index of the current one. Adding a page
 * makes it current, and the move methods shift the index and return the page to show, or an empty
 * string if there is none.
 */
#include "vek/plind/XSurfHistory.h"

#include "vek/inline/Logger_inline.h"

namespace vek {

XAtomic<bool> XSurfHistory::atomicFlagDebug{false};

void XSurfHistory::addSurfLink(const QString& link) {
    if (atomicFlagDebug) logDebugF("XSurfHistory::addSurfLink, ln '$'", link);
    stack.append(link);
    indexHist = stack.size() - 1;
}

QString XSurfHistory::moveBack() {
    if (atomicFlagDebug) logDebugF("XSurfHistory::moveBack");
    if (indexHist <= 0) return QString();
    --indexHist;
    return stack.at(indexHist);
}

QString XSurfHistory::moveForward() {
    if (atomicFlagDebug) logDebugF("XSurfHistory::moveForward");
    // An empty list gives -1 on the right, so the call also ends here before `at` could go out of
    // range.
    if (indexHist >= stack.size() - 1) return QString();
    ++indexHist;
    return stack.at(indexHist);
}

QString XSurfHistory::moveHome(const QString& home) {
    if (atomicFlagDebug) logDebugF("XSurfHistory::moveHome, history deleted!");
    if (stack.isEmpty()) return QString();
    // Copied before `clear`, which destroys the entry that `first` refers to.
    const QString page = home.isEmpty() ? stack.first() : home;
    stack.clear();
    stack.append(page);
    indexHist = 0;
    return page;
}

void XSurfHistory::show(unsigned int indent) const {
    logDebugF(indent, "XSurfHistory, stackSize:$, indexHist:$", stack.size(), indexHist);
    for (int i = 0; i < stack.size(); ++i) {
        if (i == indexHist)
            logDebugF(indent + 4, "-> $", stack.at(i));
        else
            logDebugF(indent + 4, stack.at(i));
    }
}

}  // namespace vek
