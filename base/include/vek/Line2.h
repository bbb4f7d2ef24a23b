#pragma once
// Infinite 2-D line given by a location and a direction.
#include "vek/BaseExport.h"
#include "vek/Vector2.h"

class QString;

namespace vek {

class VEK_BASE_EXPORT Line2 {
public:
    Line2() = default;
    Line2(const Vector2& through, const Vector2& along) : location(through), direction(along) {}
    Line2(const Line2&) = default;
    Line2(Line2&&) = default;
    Line2& operator=(const Line2&) = default;
    Line2& operator=(Line2&&) = default;

    Vector2 getLocation() const { return location; }
    Vector2 getDirection() const { return direction; }

    // Foot of the perpendicular from point on the line; the direction should have length one
    // (a different length is logged and used as it is).
    static Vector2 getFootOfPerpendicularByLine(const Vector2& location, const Vector2& direction,
                                                const Vector2& point);
    // The same on the line through a and b; a = b gives a.
    static Vector2 getFootOfPerpendicularByPoints(const Vector2& a, const Vector2& b,
                                                  const Vector2& point);

    QString toString() const;  // "location - direction"

private:
    Vector2 location;
    Vector2 direction;
};

}  // namespace vek
