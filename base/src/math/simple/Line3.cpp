/*
 * Computes distances, feet of perpendiculars and intersections for 3-D lines given by a position
 * and a direction. The distance methods divide by the direction's length and so take directions of
 * any length, while the feet of perpendiculars from a point need a unit direction. Intersections
 * that do not exist are logged and returned as Vector3::INVALID, so callers have to test the
 * result.
 */
#include "vek/Line3.h"

#include "vek/GMath.h"
#include "vek/Logger.h"
#include "vek/Plane.h"
#include "vek/XStringStream.h"
#include "vek/inline/Logger_inline.h"

namespace vek {

float Line3::getDistance(const Vector3& p1, const Vector3& d1, const Vector3& p2,
                         const Vector3& d2) {
    // n is perpendicular to both lines, and the offset between them projected onto n is their
    // distance. For the x axis and a line through (0,0,5) along y, n is (0,0,1) and the result 5.
    const Vector3 n = d1 % d2;
    const float length = n.getLength();
    // Parallel lines (or a zero direction): every point of line 2 has the same distance.
    if (!(length > 0.0f)) return getDistance(p1, d1, p2);
    return GMath::abs((p2 - p1) * n) / length;
}

float Line3::getDistance(const Line3& line1, const Line3& line2) {
    return getDistance(line1.position, line1.direction, line2.position, line2.direction);
}

float Line3::getDistance(const Vector3& position, const Vector3& direction, const Vector3& point) {
    const float length = direction.getLength();
    // A zero direction leaves just a point, so the distance to the position is returned. The
    // negated test also takes this path when the length is NaN.
    if (!(length > 0.0f)) return (point - position).getLength();
    // The cross product's length is the distance times the direction's length. Direction (2,0,0)
    // and offset (3,4,0) give 8, divided by 2 is 4.
    return (direction % (point - position)).getLength() / length;
}

float Line3::getDistanceByPoints(const Vector3& a, const Vector3& b, const Vector3& point) {
    // The difference needs no normalizing because the called method divides by its length. If a
    // equals b the result is the distance to a.
    return getDistance(a, b - a, point);
}

Vector3 Line3::getFootOfPerpendicularByLine(const Vector3& position, const Vector3& direction,
                                            const Vector3& point) {
    if (GMath::CHECK_NORMALIZING && !direction.isNormalized())
        Logger::debug(
            "Line3::getFootOfPerpendicularByLine: The line direction vector with length "
            "%26.24f is not normalized.",
            static_cast<double>(direction.getLength()));
    // The direction enters twice, so one of length 2 would put the foot four times too far from
    // the position.
    return position + direction * ((point - position) * direction);
}

Vector3 Line3::getFootOfPerpendicularByPoints(const Vector3& a, const Vector3& b,
                                              const Vector3& point) {
    Vector3 direction = b - a;
    direction.normalize();
    return getFootOfPerpendicularByLine(a, direction, point);
}

// Returns the point on line1 that is nearest to line2; swapping the arguments gives the point on
// the other line. With line1 as the x axis and line2 through (3,0,5) along y, n is (0,0,1), m is
// (1,0,0) and the foot (3,0,0). For parallel lines n is zero and m has no direction.
Vector3 Line3::getFootOfPerpendicular(const Line3& line1, const Line3& line2) {
    const Vector3 n = line1.direction % line2.direction;
    // The plane holding line 2 and the common perpendicular.
    Vector3 m = line2.direction % n;
    m.normalize();
    return Plane::getIntersection(line2.position, m, line1.position, line1.direction);
}

Vector3 Line3::getNormal(const Vector3& position, const Vector3& direction, const Vector3& point) {
    // The result points from the line towards the point. A point on the line leaves a zero vector,
    // which has no direction.
    Vector3 normal = point - getFootOfPerpendicularByLine(position, direction, point);
    return normal.normalize();
}

Vector3 Line3::getIntersection(const Line3& line1, const Line3& line2) {
    const Vector3& d1 = line1.direction;
    const Vector3& d2 = line2.direction;
    // Axis pairs (i, j) whose i component of d1 is not 0, so that t can be solved on axis i.
    static const int pairs[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0},
                                    {1, 0, 2}, {2, 0, 1}, {2, 1, 0}};
    // Tries pairs until the two lines, seen in the plane of axes i and j, are not parallel. For
    // directions (1,0,0) and (0,0,1) the pair (0,1) gives denominator 0, and (0,2) gives -1 and is
    // used. If no pair fits, the lines are parallel or a direction is zero.
    for (const auto& pair : pairs) {
        const int i = pair[0];
        const int j = pair[1];
        if (d1[i] == 0.0f) continue;
        const float denominator = d1[j] * d2[i] - d1[i] * d2[j];
        if (denominator != 0.0f)
            return _getIntersectionInternally(i, j, pair[2], line1.position, d1, line2.position, d2,
                                              denominator);
    }
    logErrorF("Line3::getIntersection, main conditions failed.");
    return Vector3::INVALID;
}

Vector3 Line3::_getIntersectionInternally(int i, int j, int k, const Vector3& p1, const Vector3& d1,
                                          const Vector3& p2, const Vector3& d2, float denominator) {
    // Solves p1 + t * d1 = p2 + s * d2 on axes i and j: s comes from eliminating t, then t from
    // axis i, which is why d1[i] must not be 0.
    const float s = (d1[i] * (p2[j] - p1[j]) - d1[j] * (p2[i] - p1[i])) / denominator;
    const float t = (s * d2[i] + p2[i] - p1[i]) / d1[i];
    // Axis k took no part in the solution, so it decides whether the lines really meet. For the x
    // axis and a line through (0,0,5) along y, left is 0 and right is 5, and the lines are skew.
    const float left = p1[k] + t * d1[k];
    const float right = p2[k] + s * d2[k];
    // An absolute tolerance, whatever the size of the coordinates.
    if (GMath::abs(left - right) <= 2e-6f) return p1 + d1 * t;
    logErrorF(
        "Line3::_getIntersectionInternally, no intersection possible - lines are skewed, "
        "distance lines=$",
        getDistance(p1, d1, p2, d2));
    logErrorF("Line3::_getIntersectionInternally,   result equation left  = $", left);
    logErrorF("Line3::_getIntersectionInternally,   result equation right = $", right);
    return Vector3::INVALID;
}

bool Line3::is_collinear_by_tolerance(const Line3& line1, const Line3& line2, float tol) {
    // Compares the directions as stored and leaves the positions out. Opposite directions such as
    // (1,0,0) and (-1,0,0) do not match.
    return line1.direction.isNearly(line2.direction, tol);
}

bool Line3::is_collinear_equal(const Line3& line1, const Line3& line2) {
    return is_collinear_by_tolerance(line1, line2, GMath::EPSILON);
}

bool Line3::is_collinear_nearly(const Line3& line1, const Line3& line2) {
    return is_collinear_by_tolerance(line1, line2, 1e-5f);
}

QString Line3::toString() const {
    return xprintF("position = $, direction = $", position.toString(false),
                   direction.toString(false));
}

}  // namespace vek
