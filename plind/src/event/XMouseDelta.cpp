/*
 * Tracks a drag from a series of points. The first point only marks the start; later ones update
 * the distance from it (dx, dy) and the latest step (dxLast, dyLast) for the axes asked for. The
 * getters derive the newest point, the one before and the line between them from these values.
 */
#include "vek/plind/event/XMouseDelta.h"

#include "vek/LineSegment2.h"
#include "vek/Vector2.h"
#include "vek/XStringStream.h"
#include "vek/plind/event/XMouseEvent.h"

namespace vek {

void XMouseDelta::fromPoint(const QPoint& p, DELTAS deltas) {
    if (!started) {
        ptStart = p;
        started = true;
        return;
    }
    pt = p;
    if (deltas == DELTA_X || deltas == DELTA_XY) {
        const int next = p.x() - ptStart.x();
        // Uses the old dx, so it must come before the update. With a start of 10, x values of 15
        // and 22 give dx 5 and 12, and dxLast 5 and 7.
        dxLast = next - dx;
        dx = next;
    }
    if (deltas == DELTA_Y || deltas == DELTA_XY) {
        const int next = p.y() - ptStart.y();
        dyLast = next - dy;
        dy = next;
    }
}

void XMouseDelta::fromMouse(const XMouseEvent& event, DELTAS deltas) {
    fromPoint(event.pos(), deltas);
}

Vector2 XMouseDelta::getPoint() const {
    return Vector2(static_cast<float>(pt.x()), static_cast<float>(pt.y()));
}

// Steps back from pt by the latest move: x 22 with dxLast 7 gives 15.
Vector2 XMouseDelta::getPointLast() const {
    return Vector2(static_cast<float>(pt.x() - dxLast), static_cast<float>(pt.y() - dyLast));
}

LineSegment2 XMouseDelta::getLineSegment() const {
    if (!hasDragData()) return LineSegment2(false);
    return LineSegment2(getPointLast(), getPoint());
}

QString XMouseDelta::toString() const {
    return xprintF("XMouseDelta, ptStart ($,$), pt ($,$) dx:$, dy:$, dxLast:$, dyLast:$",
                   ptStart.x(), ptStart.y(), pt.x(), pt.y(), dx, dy, dxLast, dyLast);
}

}  // namespace vek
