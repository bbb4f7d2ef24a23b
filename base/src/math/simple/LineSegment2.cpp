/*
 * Carries the undefined state of a 2-D segment in its two end points, and prints words instead of
 * coordinates while that state holds.
 */
#include "vek/LineSegment2.h"

#include "vek/XStringStream.h"

namespace vek {

LineSegment2::LineSegment2(bool defined) {
    if (!defined) setNotDefined();
}

void LineSegment2::setNotDefined() {
    point1.setNotDefined();
    point2.setNotDefined();
}

QString LineSegment2::toString() const {
    if (!isDefined()) return QStringLiteral("NOT DEFINED");
    return xprintF("$-$, deltaX:$, deltaY:$", point1, point2, getDeltaX(), getDeltaY());
}

}  // namespace vek
