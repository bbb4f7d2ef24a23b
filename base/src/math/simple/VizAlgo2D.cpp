/*
 * Geometry tests in the plane. The contains forms share one path: fewer than three vertices are
 * turned away, the bounds sort out distant points cheaply, then Crossings counts how often a ray
 * from the point towards larger x meets the outline. Float vertices are cut to whole numbers
 * before that count, while the point keeps its fraction. intersect is built on ccw alone and leans
 * on the way ccw ranks points lying on one line.
 */
#include "vek/VizAlgo2D.h"

#include "vek/Line2.h"
#include "vek/Vector2.h"
#include "vek/geoalogo2d_iter.h"

#include "IntNarrowing.h"

namespace vek {

namespace {

// Float minima and maxima of a point sequence, as the bounds of the float forms report them.
struct FloatBounds {
    // Minima start high and maxima low, so the first point within the 32-bit range sets all four.
    // With no points the seeds remain and give a negative width and height, which contains no
    // point.
    float minX = 2147483648.0f;
    float minY = 2147483648.0f;
    float maxX = -2147483648.0f;
    float maxY = -2147483648.0f;

    void add(const Vector2& v) {
        if (v.getX() < minX) minX = v.getX();
        if (v.getX() > maxX) maxX = v.getX();
        if (v.getY() < minY) minY = v.getY();
        if (v.getY() > maxY) maxY = v.getY();
    }

    GRect toRect() const {
        return GRect(narrow::truncToInt64(minX), narrow::truncToInt64(minY),
                     narrow::truncToInt64(maxX - minX), narrow::truncToInt64(maxY - minY));
    }
};

// Running state of the crossing rule over the edges (last -> cur) of a polygon.
class Crossings {
public:
    // Starts at the last vertex, so the first edgeTo counts the edge that closes the polygon.
    Crossings(double atX, double atY, qint32 endX, qint32 endY)
        : x(atX), y(atY), lastX(endX), lastY(endY) {}

    void edgeTo(qint32 curX, qint32 curY) {
        countEdge(curX, curY);
        lastX = curX;
        lastY = curY;
    }

    bool isInside() const { return (hits & 1) != 0; }

private:
    // An edge counts when it lies to the right of the point at the point's height. For the square
    // (0,0) (10,0) (10,10) (0,10) and the point (5,5), the left side fails x >= curX, the level
    // sides stop at the first test, and the right side is the single hit, so the point is inside.
    void countEdge(qint64 curX, qint64 curY) {
        if (curY == lastY) return;
        double leftX;
        if (curX < lastX) {
            if (x >= lastX) return;
            leftX = static_cast<double>(curX);
        } else {
            if (x >= curX) return;
            leftX = static_cast<double>(lastX);
        }
        double test1;
        double test2;
        if (curY < lastY) {
            // The lower y belongs to the edge and the upper one does not, so a vertex joining two
            // edges that both climb is counted once, not twice.
            if (y < curY || y >= lastY) return;
            test1 = x - curX;
            test2 = y - curY;
        } else {
            if (y < lastY || y >= curY) return;
            test1 = x - lastX;
            test2 = y - lastY;
        }
        // The differences of narrowed vertices are taken in 64 bits, so they cannot overflow.
        const qint64 dy = lastY - curY;
        const qint64 dx = lastX - curX;
        // Left of both ends needs no division. Otherwise x is compared with the edge at height y:
        // from (0,0) to (10,10) with the point (2,5), 2 < 5 / -10 * -10 = 5 is a hit.
        if (x < leftX || test1 < test2 / static_cast<double>(dy) * static_cast<double>(dx)) ++hits;
    }

    double x;
    double y;
    qint64 lastX;
    qint64 lastY;
    unsigned int hits = 0;
};

}  // namespace

// The cross product settles a turn as 1 or -1. Points on one line are ranked by position: with p0
// (0,0) and p1 (4,0), p2 at (-1,0) gives -1, at (6,0) gives 1, and at (2,0), between the two,
// gives 0.
int VizAlgo2D::ccw(const GPoint& p0, const GPoint& p1, const GPoint& p2) {
    using namespace narrow;
    const qint64 dx1 = sub(p1.x, p0.x);
    const qint64 dy1 = sub(p1.y, p0.y);
    const qint64 dx2 = sub(p2.x, p0.x);
    const qint64 dy2 = sub(p2.y, p0.y);
    const qint64 a = mul(dx1, dy2);
    const qint64 b = mul(dy1, dx2);
    if (a > b) return 1;
    if (a < b) return -1;
    if (mul(dx1, dx2) < 0 || mul(dy1, dy2) < 0) return -1;
    if (add(mul(dx1, dx1), mul(dy1, dy1)) < add(mul(dx2, dx2), mul(dy2, dy2))) return 1;
    return 0;
}

// Orders directions over the full turn without trigonometry. Multiples of 45 degrees come out
// exact, as (1,1) gives 0.5 * 90 = 45, but (2,1) gives 30 where the true angle is about 26.6.
// Equal points give 0.
float VizAlgo2D::theta(const GPoint& p1, const GPoint& p2) {
    const qint64 dx = narrow::sub32(narrow::low32(p2.x), narrow::low32(p1.x));
    const qint64 dy = narrow::sub32(narrow::low32(p2.y), narrow::low32(p1.y));
    const qint64 ax = dx < 0 ? -dx : dx;
    const qint64 ay = dy < 0 ? -dy : dy;
    float t = 0.0f;
    if (ax + ay != 0) t = static_cast<float>(dy) / static_cast<float>(ax + ay);
    if (dx < 0)
        t = 2.0f - t;
    else if (dy < 0)
        t = 4.0f + t;
    return static_cast<float>(static_cast<double>(t) * 90.0);
}

bool VizAlgo2D::intersect(GLine l1, GLine l2) {
    // A product above 0 puts both ends on the same side. An end lying on the other segment gives
    // ccw 0, so touching segments count as crossing.
    if (ccw(l1.p1, l1.p2, l2.p2) * ccw(l1.p1, l1.p2, l2.p1) > 0) return false;
    return ccw(l2.p1, l2.p2, l1.p2) * ccw(l2.p1, l2.p2, l1.p1) <= 0;
}

int VizAlgo2D::inside(const GPoint& p, const std::vector<GPoint>& polygon) {
    std::vector<int> xs;
    std::vector<int> ys;
    xs.reserve(polygon.size());
    ys.reserve(polygon.size());
    for (const GPoint& v : polygon) {
        xs.push_back(narrow::low32(v.x));
        ys.push_back(narrow::low32(v.y));
    }
    return contains(static_cast<double>(p.x), static_cast<double>(p.y), xs.data(), ys.data(),
                    static_cast<int>(polygon.size()))
               ? 1
               : 0;
}

bool VizAlgo2D::contains(double x, double y, int* xs, int* ys, int n) {
    if (n <= 2) return false;
    if (!calculateBounds(xs, ys, n).containsPoint(x, y)) return false;
    Crossings crossings(x, y, xs[n - 1], ys[n - 1]);
    for (int i = 0; i < n; ++i) crossings.edgeTo(xs[i], ys[i]);
    return crossings.isInside();
}

bool VizAlgo2D::contains(const Vector2& p, const std::vector<Vector2>& polygon) {
    if (polygon.size() <= 2) return false;
    if (!calculateBounds(polygon).containsPoint(p.getX(), p.getY())) return false;
    const Vector2& last = polygon.back();
    Crossings crossings(p.getX(), p.getY(), narrow::truncToInt32(last.getX()),
                        narrow::truncToInt32(last.getY()));
    for (const Vector2& v : polygon)
        crossings.edgeTo(narrow::truncToInt32(v.getX()), narrow::truncToInt32(v.getY()));
    return crossings.isInside();
}

bool VizAlgo2D::contains(const Vector2& p, PointIterator2& it) {
    if (it.size() <= 2) return false;
    if (!calculateBounds(it).containsPoint(p.getX(), p.getY())) return false;
    const Vector2 last = it.lastPoint();
    Crossings crossings(p.getX(), p.getY(), narrow::truncToInt32(last.getX()),
                        narrow::truncToInt32(last.getY()));
    // calculateBounds has used up the iterator, so the edge walk must start again. The bounds
    // began at the position the caller left, so hand over an iterator that has not been advanced.
    it.reset();
    while (it.hasMorePoints()) {
        const Vector2 v = it.nextPoint();
        crossings.edgeTo(narrow::truncToInt32(v.getX()), narrow::truncToInt32(v.getY()));
    }
    return crossings.isInside();
}

GRect VizAlgo2D::calculateBounds(const std::vector<Vector2>& points) {
    FloatBounds bounds;
    for (const Vector2& v : points) bounds.add(v);
    return bounds.toRect();
}

GRect VizAlgo2D::calculateBounds(PointIterator2& it) {
    FloatBounds bounds;
    while (it.hasMorePoints()) bounds.add(it.nextPoint());
    return bounds.toRect();
}

GRect VizAlgo2D::calculateBounds(int* xs, int* ys, int n) {
    qint32 minX = 2147483647;
    qint32 minY = 2147483647;
    qint32 maxX = -2147483647 - 1;
    qint32 maxY = -2147483647 - 1;
    for (int i = 0; i < n; ++i) {
        if (xs[i] < minX) minX = xs[i];
        if (xs[i] > maxX) maxX = xs[i];
        if (ys[i] < minY) minY = ys[i];
        if (ys[i] > maxY) maxY = ys[i];
    }
    // The spans are 32-bit values: a span beyond 2^31 - 1 wraps to a negative size.
    return GRect(minX, minY, narrow::sub32(maxX, minX), narrow::sub32(maxY, minY));
}

Vector2 VizAlgo2D::getBasePoint(const Vector2& a, const Vector2& b, const Vector2& p, bool clip) {
    Vector2 foot = Line2::getFootOfPerpendicularByPoints(a, b, p);
    if (!clip) return foot;
    const float minX = qMin(a.getX(), b.getX());
    const float minY = qMin(a.getY(), b.getY());
    const GRect box(narrow::truncToInt64(minX), narrow::truncToInt64(minY),
                    narrow::truncToInt64(qMax(a.getX(), b.getX()) - minX),
                    narrow::truncToInt64(qMax(a.getY(), b.getY()) - minY));
    // With a (0,0), b (10,0) and p (12,5) the foot (12,0) lies beyond b and is set to not defined.
    // Box and foot are cut to whole numbers, so a foot at 10.4 still passes.
    if (!box.containsPoint(foot.getX(), foot.getY())) foot.setNotDefined();
    return foot;
}

}  // namespace vek
