#pragma once
// Cuts a simple polygon into triangles by ear clipping.
#include "vek/BaseExport.h"

#include <vector>

namespace vek {

class Vector2;

class VEK_BASE_EXPORT Triangulate {
public:
    Triangulate() = delete;

    // Signed area: positive for counter-clockwise vertices (y up), 0 for an empty contour.
    static float getArea(const std::vector<Vector2>& contour);
    // P inside or on the border of the counter-clockwise triangle ABC.
    static bool isInsideTriangle(float ax, float ay, float bx, float by, float cx, float cy,
                                 float px, float py);
    // Appends n - 2 counter-clockwise triangles, three points each, to result (not cleared).
    // False for fewer than three points or a polygon that is not simple; triangles found
    // until then stay in result.
    static bool makeMesh(const std::vector<Vector2>& contour, std::vector<Vector2>& result);

private:
    // Corner v of the working polygon is a convex ear that no other working vertex lies in.
    static bool snip(const std::vector<Vector2>& contour, int u, int v, int w, int n, int* V);
};

}  // namespace vek
