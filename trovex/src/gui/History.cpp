/*
 * Keeps a list of visited paths and an index to the current one. Adding a path or stepping moves
 * the index and then recomputes which directions are open, and listeners hear of it only when that
 * answer differs from the last.
 */
#include "gui/History.h"

#include "vek/plind/XTools.h"

#include "vek/Logger.h"
#include "vek/inline/Logger_inline.h"

namespace trovex {

void History::addFile(const QFileInfo& file) {
    if (!file.exists()) {
        vek::logErrorF("History::addFile, <<<$>>> does not exist", file.absoluteFilePath());
        return;
    }
    const bool wasEmpty = arFiles.empty();
    // With 5 entries and index 2 the list shrinks to 3, and the new entry becomes index 3.
    if (!wasEmpty && index + 1 < arFiles.size()) arFiles.resize(index + 1);
    if (!wasEmpty && vek::XTools::isDebug())
        vek::logDebugF("History::addFile - index:$, count:$", index, count());
    arFiles.push_back(file);
    index = count() - 1;
    updateState();
}

QFileInfo History::get_next() {
    if (arFiles.empty() || index + 1 >= arFiles.size()) {
        vek::logDebugF("History::get_next, index == history.arFiles.size()-1");
        return QFileInfo();
    }
    ++index;
    updateState();
    return arFiles[index];
}

QFileInfo History::get_prev() {
    // Also covers the empty list, whose index is 0; the caller gets an empty QFileInfo.
    if (index == 0) {
        vek::logDebugF("History::get_prev, index == 0");
        return QFileInfo();
    }
    --index;
    updateState();
    return arFiles[index];
}

void History::reset() {
    vek::logDebugF("WinFinder::reset");
    index = 0;
    arFiles.clear();
    listenerChange.fire();
}

void History::setIndex(unsigned int i) {
    // The empty check comes first because count() - 1 is unsigned and would wrap to a huge limit.
    if (!arFiles.empty() && i <= count() - 1) index = i;
}

void History::updateState() {
    int now = NOT_ENABLED;
    if (arFiles.size() >= 2) {
        if (index > 0) now |= PREV;
        if (index + 1 < arFiles.size()) now |= NEXT;
    }
    // The state starts at -1, so the first file added fires the listeners although no step is
    // possible yet.
    const bool changed = now != state;
    state = now;
    if (changed) listenerChange.fire();
}

QString History::stateAsString() const {
    switch (state) {
    case NOT_INITIALIZED: return QStringLiteral("NOT_INITIALIZED");
    case NOT_ENABLED: return QStringLiteral("NOT_ENABLED");
    case PREV | NEXT: return QStringLiteral("PREV | NEXT");
    case PREV: return QStringLiteral("PREV");
    case NEXT: return QStringLiteral("NEXT");
    default: return QStringLiteral("unknown");
    }
}

}  // namespace trovex
