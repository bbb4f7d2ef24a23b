/*
 * Answers geometric questions about a plane given by a position and a normal: distances, the
 * intersection with a line and a projection direction. The static functions take the plane as
 * arguments, and the member overload passes its own values to them. Normals need not have unit
 * length for distances and intersections.
 */
#include "vek/Plane.h"

#include "vek/GMath.h"
#include "vek/Line3.h"
#include "vek/XStringStream.h"

#include <cmath>

namespace vek {

Vector3 Plane::getNormal(const Vector3& a, const Vector3& b) { return (a % b).normalize(); }

float Plane::getDistance(const Vector3& position, const Vector3& normal, const Vector3& point) {
    return GMath::abs(getDistanceDirected(position, normal, point));
}

float Plane::getDistanceDirected(const Vector3& position, const Vector3& normal,
                                 const Vector3& point) {
    const float length = normal.getLength();
    // Without a normal there is no side; the plane shrinks to its position.
    if (!(length > 0.0f)) return (point - position).getLength();
    // Dividing by the length allows any normal: position (0, 0, 0), normal (0, 0, 2) and point (1,
    // 1, 3) give 6 / 2 = 3. The sign is positive on the side the normal points to.
    return ((point - position) * normal) / length;
}

Vector3 Plane::getIntersection(const Vector3& position, const Vector3& normal,
                               const Vector3& linePoint, const Vector3& lineDirection) {
    const float denominator = lineDirection * normal;
    // Also covers a line lying in the plane, which has no single intersection.
    if (denominator == 0.0f) return Vector3::INVALID;
    const float t = ((position - linePoint) * normal) / denominator;
    // A nearly parallel line meets the plane beyond the float range.
    if (!std::isfinite(t)) return Vector3::INVALID;
    return linePoint + lineDirection * t;
}

Vector3 Plane::getIntersection(const Line3& line) const {
    return getIntersection(position, normal, line.getPosition(), line.getDirection());
}

// Equals the part of b perpendicular to a, times the squared length of a: a = (2, 0, 0) and b =
// (1, 1, 0) give (0, 4, 0).
Vector3 Plane::getProjectedVector(const Vector3& a, const Vector3& b) { return (a % b) % a; }

QString Plane::toString() const {
    return xprintF("$, $", position.toString(false), normal.toString(false));
}

}  // namespace vek
