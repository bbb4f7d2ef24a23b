#pragma once
// 2-D segment between two points; not defined while either point carries the not-defined
// marker of Vector2 (a mouse that has not moved yet).
#include "vek/BaseExport.h"
#include "vek/Vector2.h"

class QString;

namespace vek {

class VEK_BASE_EXPORT LineSegment2 {
public:
    // defined: both points at the origin; otherwise both points not defined.
    explicit LineSegment2(bool defined = true);
    LineSegment2(const Vector2& from, const Vector2& to) : point1(from), point2(to) {}
    // Point 1 is (x, y), point 2 the origin.
    LineSegment2(float x, float y) : point1(x, y), point2(0.0f, 0.0f) {}
    LineSegment2(const LineSegment2&) = default;
    LineSegment2(LineSegment2&&) = default;
    LineSegment2& operator=(const LineSegment2&) = default;
    LineSegment2& operator=(LineSegment2&&) = default;

    const Vector2& getPoint1() const { return point1; }
    const Vector2& getPoint2() const { return point2; }
    Vector2 getPoint1Copy() const { return point1; }
    Vector2 getPoint2Copy() const { return point2; }
    float getDeltaX() const { return point2.getX() - point1.getX(); }
    float getDeltaY() const { return point2.getY() - point1.getY(); }

    bool isDefined() const { return point1.isDefined() && point2.isDefined(); }
    void setNotDefined();

    // "p1-p2, deltaX:dx, deltaY:dy", or "NOT DEFINED".
    QString toString() const;

private:
    Vector2 point1;
    Vector2 point2;
};

}  // namespace vek
