/*
 * Finds the point of a 2-D line that is nearest to a given point. The form with two points turns
 * them into a unit direction and hands over to the form with a direction.
 */
#include "vek/Line2.h"

#include "vek/GMath.h"
#include "vek/XStringStream.h"
#include "vek/inline/Logger_inline.h"

namespace vek {

Vector2 Line2::getFootOfPerpendicularByLine(const Vector2& location, const Vector2& direction,
                                            const Vector2& point) {
    if (GMath::CHECK_NORMALIZING && !direction.isNormalized())
        logErrorF(
            "Line2::getFootOfPerpendicularByLine: The line direction vector with length $ "
            "is not normalized.",
            direction.getLength());
    // The dot product is the distance along the line only for a unit direction. From (0,0) along
    // (1,0), the point (3,4) gives t = 3 and the foot (3,0).
    const float t = (point - location) * direction;
    return location + direction * t;
}

Vector2 Line2::getFootOfPerpendicularByPoints(const Vector2& a, const Vector2& b,
                                              const Vector2& point) {
    Vector2 direction = b - a;
    const float length = direction.getLength();
    // Points closer than EPSILON are not scaled, which avoids a division by zero. If a equals b
    // the foot is a itself.
    if (length > GMath::EPSILON) direction *= 1.0f / length;
    return getFootOfPerpendicularByLine(a, direction, point);
}

QString Line2::toString() const { return xprintF("$ - $", location, direction); }

}  // namespace vek
