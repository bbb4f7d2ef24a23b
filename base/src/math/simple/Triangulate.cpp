/*
 * Cuts a simple polygon into triangles by removing one ear after another. makeMesh() brings the
 * vertices into counter-clockwise order with the help of getArea(), then walks round the remaining
 * ones and asks snip() whether a corner can be cut off. snip() in turn uses isInsideTriangle() to
 * keep other vertices out of the triangle. The contour itself stays unchanged; an index list
 * shrinks instead.
 */
#include "vek/Triangulate.h"

#include "vek/Vector2.h"

namespace vek {

namespace {
// Smallest cross product of a corner that still counts as convex.
constexpr float EAR_EPSILON = 1e-10f;
}  // namespace

float Triangulate::getArea(const std::vector<Vector2>& contour) {
    const std::size_t n = contour.size();
    float area = 0.0f;
    // p trails q and starts at the last point, so the closing edge is included. For an empty
    // contour n - 1 wraps round, but the loop body never runs. The result is positive for
    // counter-clockwise points: the unit square gives 2 * 0.5 = 1.
    for (std::size_t p = n - 1, q = 0; q < n; p = q++)
        area += contour[p].getX() * contour[q].getY() - contour[q].getX() * contour[p].getY();
    return area * 0.5f;
}

// Expects a, b, c counter-clockwise. Points on an edge or corner count as inside.
bool Triangulate::isInsideTriangle(float ax, float ay, float bx, float by, float cx, float cy,
                                   float px, float py) {
    const float bcCrossBp = (cx - bx) * (py - by) - (cy - by) * (px - bx);
    const float caCrossCp = (ax - cx) * (py - cy) - (ay - cy) * (px - cx);
    const float abCrossAp = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    return bcCrossBp >= 0.0f && caCrossCp >= 0.0f && abCrossAp >= 0.0f;
}

// u, v and w are positions in the index list V, whose first n entries are in use, not positions in
// the contour.
bool Triangulate::snip(const std::vector<Vector2>& contour, int u, int v, int w, int n, int* V) {
    const Vector2& a = contour[static_cast<std::size_t>(V[u])];
    const Vector2& b = contour[static_cast<std::size_t>(V[v])];
    const Vector2& c = contour[static_cast<std::size_t>(V[w])];
    const float cross = (b.getX() - a.getX()) * (c.getY() - a.getY()) -
                        (b.getY() - a.getY()) * (c.getX() - a.getX());
    // cross is twice the signed area of the corner; reflex and straight corners are no ears.
    if (cross < EAR_EPSILON) return false;
    for (int p = 0; p < n; ++p) {
        // Skips the corners by position, not by coordinates. Another vertex at the same point as a
        // corner still blocks the ear.
        if (p == u || p == v || p == w) continue;
        const Vector2& q = contour[static_cast<std::size_t>(V[p])];
        if (isInsideTriangle(a.getX(), a.getY(), b.getX(), b.getY(), c.getX(), c.getY(), q.getX(),
                             q.getY()))
            return false;
    }
    return true;
}

// Appends three points per triangle and does not clear result. If it returns false halfway, the
// triangles found so far remain there.
bool Triangulate::makeMesh(const std::vector<Vector2>& contour, std::vector<Vector2>& result) {
    const int n = static_cast<int>(contour.size());
    if (n < 3) return false;

    // Working indices, ordered so that the working polygon runs counter-clockwise.
    std::vector<int> V(static_cast<std::size_t>(n));
    const bool counterClockwise = getArea(contour) > 0.0f;
    // A clockwise contour is read backwards, so the triangles come out counter-clockwise for both
    // directions.
    for (int i = 0; i < n; ++i) V[static_cast<std::size_t>(i)] = counterClockwise ? i : n - 1 - i;

    int nv = n;
    int count = 2 * nv;  // attempts left before the polygon counts as not simple
    for (int v = nv - 1; nv > 2;) {
        if (count <= 0) return false;
        --count;
        // The previous middle corner becomes the new first one, so a failed attempt moves on by
        // one vertex. With four vertices the first attempt takes u = 3, v = 0, w = 1.
        int u = v;
        if (u >= nv) u = 0;
        v = u + 1;
        if (v >= nv) v = 0;
        int w = v + 1;
        if (w >= nv) w = 0;
        if (snip(contour, u, v, w, nv, V.data())) {
            result.push_back(contour[static_cast<std::size_t>(V[static_cast<std::size_t>(u)])]);
            result.push_back(contour[static_cast<std::size_t>(V[static_cast<std::size_t>(v)])]);
            result.push_back(contour[static_cast<std::size_t>(V[static_cast<std::size_t>(w)])]);
            // The entries behind v move up, so v now names the following vertex, or nv, which the
            // wrap above turns into 0.
            V.erase(V.begin() + v);
            --nv;
            // A success allows two full rounds again over the smaller polygon.
            count = 2 * nv;
        }
    }
    return true;
}

}  // namespace vek
