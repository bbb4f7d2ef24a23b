#pragma once
// Static 2-D algorithms: orientation, pseudo-angle, segment intersection, point in polygon,
// bounding boxes and the foot point on a segment. Polygons are closed implicitly.
#include "vek/BaseExport.h"
#include "vek/simple2d.h"

#include <vector>

namespace vek {

class PointIterator2;
class Vector2;

class VEK_BASE_EXPORT VizAlgo2D {
public:
    VizAlgo2D() = delete;

    // Turn p0 -> p1 -> p2: +1 counter-clockwise, -1 clockwise; for collinear points -1 when
    // p0 lies between p1 and p2, +1 when p2 lies beyond p1, else 0.
    static int ccw(const GPoint& p0, const GPoint& p1, const GPoint& p2);
    // Pseudo-angle of p1 -> p2 from 0 to 360, growing with the true angle; on the low 32
    // bits of the coordinates.
    static float theta(const GPoint& p1, const GPoint& p2);
    // The segments meet; touching and overlapping count.
    static bool intersect(GLine l1, GLine l2);

    // Point in polygon by the crossing rule: left and top edges belong to the polygon, right
    // and bottom edges do not. Vertices are narrowed to 32-bit integers.
    static int inside(const GPoint& p, const std::vector<GPoint>& polygon);
    static bool contains(double x, double y, int* xs, int* ys, int n);
    static bool contains(const Vector2& p, const std::vector<Vector2>& polygon);
    // Moves the iterator: the bounds walk it to its end, then it is reset and walked again.
    static bool contains(const Vector2& p, PointIterator2& it);

    // x, y at the minima, width and height the spans. The iterator form walks from its
    // current position to its end.
    static GRect calculateBounds(const std::vector<Vector2>& points);
    static GRect calculateBounds(PointIterator2& it);
    static GRect calculateBounds(int* xs, int* ys, int n);

    // Foot of the perpendicular from p on the line through a and b; with clip, a foot outside
    // the bounding box of a and b is not defined.
    static Vector2 getBasePoint(const Vector2& a, const Vector2& b, const Vector2& p, bool clip);
};

}  // namespace vek
