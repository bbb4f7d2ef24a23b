#pragma once
// 3-D segment between two points.
#include "vek/BaseExport.h"
#include "vek/Vector3.h"

class QString;

namespace vek {

class Line3;

class VEK_BASE_EXPORT LineSegment3 {
public:
    LineSegment3() = default;
    LineSegment3(const Vector3& from, const Vector3& to) : point1(from), point2(to) {}
    LineSegment3(const LineSegment3&) = default;
    LineSegment3& operator=(const LineSegment3&) = default;
    void set(const Vector3& p1, const Vector3& p2) {
        point1 = p1;
        point2 = p2;
    }

    const Vector3& getPoint1() const { return point1; }
    const Vector3& getPoint2() const { return point2; }
    Vector3 getPoint1Copy() const { return point1; }
    Vector3 getPoint2Copy() const { return point2; }
    float getDeltaX() const { return point2.getX() - point1.getX(); }
    float getDeltaY() const { return point2.getY() - point1.getY(); }
    float getDeltaZ() const { return point2.getZ() - point1.getZ(); }

    // Distance between the segment's line and the given line.
    float getDistance(const Line3& line) const;
    // The point of the segment's line nearest to the given line lies after point 1 and not
    // beyond point 2.
    bool isFootOfPerpendicularInside(const Line3& line) const;

    QString toString() const;  // "p1-p2, deltaX:dx, deltaY:dy, deltaZ:dz"

private:
    Vector3 point1;
    Vector3 point2;
};

}  // namespace vek
