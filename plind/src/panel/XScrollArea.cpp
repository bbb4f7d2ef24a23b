/*
 * Reports scrolling through listenerScrolled: at once while the timer is stopped, otherwise at
 * most once per tick, with the scrolled flag carrying the news from scrollContentsBy to the
 * timer's listener.
 */
#include "vek/plind/XScrollArea.h"

#include "vek/inline/Logger_inline.h"

#include <algorithm>
#include <climits>

namespace vek {

XScrollArea::XScrollArea(QWidget* parent) : QScrollArea(parent) {}

XScrollArea::~XScrollArea() { timer.stop(); }

void XScrollArea::setBetweenEvents(unsigned int ms) {
    msBetweenEvents = ms;
    timer.setInterval(int(std::min<unsigned int>(ms, INT_MAX)));
    timer.listenerTimeout.set([this] {
        if (!scrolled) return;
        // Cleared before firing, so scrolling caused by a listener is kept for the next tick.
        scrolled = false;
        listenerScrolled.fire();
    });
    if (ms != 0) {
        timer.start();
    } else {
        timer.stop();
    }
}

void XScrollArea::scrollContentsBy(int dx, int dy) {
    QScrollArea::scrollContentsBy(dx, dy);
    scrolled = true;
    // While paced, the next tick reports.
    if (timer.isActive()) return;
    logDebugF("XScrollArea::scrollContentsBy");
    listenerScrolled.fire();
}

}  // namespace vek
