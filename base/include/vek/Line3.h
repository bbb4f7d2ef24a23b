#pragma once
// Infinite 3-D line given by a position and a direction, with distances, feet of
// perpendiculars and the intersection of two lines.
#include "vek/BaseExport.h"
#include "vek/Vector3.h"

class QString;

namespace vek {

class VEK_BASE_EXPORT Line3 {
public:
    Line3() = default;
    // Through the origin.
    explicit Line3(const Vector3& along) : direction(along) {}
    Line3(const Vector3& through, const Vector3& along) : position(through), direction(along) {}
    Line3(const Line3&) = default;
    Line3& operator=(const Line3&) = default;
    void set(const Vector3& p, const Vector3& d) {
        position = p;
        direction = d;
    }

    Vector3 getPosition() const { return position; }
    Vector3 getDirection() const { return direction; }
    const Vector3& getDirectionAsReference() const { return direction; }

    // Distance between two lines. Parallel lines give the distance of p2 from line 1.
    static float getDistance(const Vector3& p1, const Vector3& d1, const Vector3& p2,
                             const Vector3& d2);
    static float getDistance(const Line3& line1, const Line3& line2);
    float getDistance(const Line3& other) const { return getDistance(*this, other); }
    // Distance of a point from a line; a zero direction gives the distance from the position.
    static float getDistance(const Vector3& position, const Vector3& direction,
                             const Vector3& point);
    float getDistance(const Vector3& point) const {
        return getDistance(position, direction, point);
    }
    static float getDistanceByPoints(const Vector3& a, const Vector3& b, const Vector3& point);

    // The direction should have length one (a different length is logged and used as it is).
    static Vector3 getFootOfPerpendicularByLine(const Vector3& position, const Vector3& direction,
                                                const Vector3& point);
    static Vector3 getFootOfPerpendicularByPoints(const Vector3& a, const Vector3& b,
                                                  const Vector3& point);
    // The point of line 1 nearest to line 2; INVALID for parallel lines.
    static Vector3 getFootOfPerpendicular(const Line3& line1, const Line3& line2);
    // Unit vector from the line towards the point; zero for a point on the line.
    static Vector3 getNormal(const Vector3& position, const Vector3& direction,
                             const Vector3& point);

    // The common point of two lines; INVALID (after error entries) for parallel, skew and
    // zero-direction lines.
    static Vector3 getIntersection(const Line3& line1, const Line3& line2);

    // Compare the directions only, component by component.
    static bool is_collinear_by_tolerance(const Line3& line1, const Line3& line2, float tol);
    static bool is_collinear_equal(const Line3& line1, const Line3& line2);
    static bool is_collinear_nearly(const Line3& line1, const Line3& line2);

    QString toString() const;  // "position = p, direction = d"

private:
    static Vector3 _getIntersectionInternally(int i, int j, int k, const Vector3& p1,
                                              const Vector3& d1, const Vector3& p2,
                                              const Vector3& d2, float denominator);

    Vector3 position;
    Vector3 direction;
};

}  // namespace vek
