#pragma once
// Plane given by one of its points and a normal.
#include "vek/BaseExport.h"
#include "vek/Vector3.h"

class QString;

namespace vek {

class Line3;

class VEK_BASE_EXPORT Plane {
public:
    Plane() = default;
    Plane(const Vector3& through, const Vector3& facing) : position(through), normal(facing) {}
    Plane(const Plane&) = default;
    Plane(Plane&&) = default;
    Plane& operator=(const Plane&) = default;
    Plane& operator=(Plane&&) = default;

    Vector3 getPosition() const { return position; }
    Vector3 getNormal() const { return normal; }

    // a x b normalised.
    static Vector3 getNormal(const Vector3& a, const Vector3& b);
    // A zero normal gives the distance from the position.
    static float getDistance(const Vector3& position, const Vector3& normal, const Vector3& point);
    // Positive on the side the normal points to.
    static float getDistanceDirected(const Vector3& position, const Vector3& normal,
                                     const Vector3& point);
    // Where the line meets the plane; INVALID for a line parallel to the plane.
    static Vector3 getIntersection(const Vector3& position, const Vector3& normal,
                                   const Vector3& linePoint, const Vector3& lineDirection);
    Vector3 getIntersection(const Line3& line) const;
    // (a x b) x a: for a unit a, b without its component along a.
    static Vector3 getProjectedVector(const Vector3& a, const Vector3& b);

    QString toString() const;  // "position, normal"

private:
    Vector3 position;
    Vector3 normal;
};

}  // namespace vek
