/*
 * Relates a 3-D segment to a line. The distance is that of the endless line through both end
 * points, so it is the segment's own distance only if isFootOfPerpendicularInside holds too.
 */
#include "vek/LineSegment3.h"

#include "vek/Line3.h"
#include "vek/XStringStream.h"

namespace vek {

float LineSegment3::getDistance(const Line3& line) const {
    return Line3::getDistance(point1, point2 - point1, line.getPosition(), line.getDirection());
}

bool LineSegment3::isFootOfPerpendicularInside(const Line3& line) const {
    const Vector3 d = point2 - point1;
    const float length = d.getLength();
    const Vector3 e = d.getNormal();
    const Vector3 foot = Line3::getFootOfPerpendicular(Line3(point1, e), line);
    // Parallel lines have no single nearest point.
    if (!foot.isValid()) return false;
    const Vector3 v = foot - point1;
    const float footLength = v.getLength();
    // The direction test rejects a foot before point1, the length test one beyond point2. On a
    // segment from x = 0 to x = 4, a foot at 3 is inside, while -1 and 5 are not.
    return v.getNormal().isNearly(e, 1e-5f) && length >= footLength;
}

QString LineSegment3::toString() const {
    return xprintF("$-$, deltaX:$, deltaY:$, deltaZ:$", point1.toString(false),
                   point2.toString(false), getDeltaX(), getDeltaY(), getDeltaZ());
}

}  // namespace vek
