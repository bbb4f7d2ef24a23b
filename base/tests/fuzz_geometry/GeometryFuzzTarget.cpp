// Fuzz target of the integer 2-D values and polygon algorithms. The first byte picks the
// subject, the rest is its input:
//   0-4  text for GPoint, GDimension, GRect, GLine, GThickness ::fromString
//   5    raw float pairs as polygon vertices: triangulation, bounds, point in polygon
//   6    signed byte pairs as polygon vertices: the same on small integer coordinates
//   7    two rectangle texts split by '|': rectangle arithmetic, orientation and segments
// Bad input must give the not-defined value or false: never a crash, undefined behaviour or an
// endless loop.
#include "vek/Triangulate.h"
#include "vek/Vector2.h"
#include "vek/VizAlgo2D.h"
#include "vek/geoalogo2d_iter.h"
#include "vek/simple2d.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr qint64 ND = vek::GPoint::NOT_DEFINED;
constexpr std::size_t MAX_VERTICES = 128;  // ear clipping is cubic in the worst case

void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "geometry fuzz: %s\n", what);
    std::abort();
}

// Pieces between runs of comma, blank and tab, as the parsers split them.
unsigned int countPieces(const std::string& text) {
    unsigned int pieces = 0;
    bool inPiece = false;
    for (char c : text) {
        const bool separator = c == ',' || c == ' ' || c == '\t';
        if (!separator && !inPiece) ++pieces;
        inPiece = !separator;
    }
    return pieces;
}

bool allMarked(std::initializer_list<qint64> fields) {
    for (qint64 f : fields)
        if (f != ND) return false;
    return true;
}

void parse(int kind, const std::string& text) {
    const unsigned int pieces = countPieces(text);
    const char* s = text.c_str();
    switch (kind) {
    case 0: {
        const vek::GPoint p = vek::GPoint::fromString(s);
        if (pieces != 2) require(allMarked({p.x, p.y}), "GPoint not marked");
        (void)p.toString();
        break;
    }
    case 1: {
        const vek::GDimension d = vek::GDimension::fromString(s);
        if (pieces != 2) require(allMarked({d.width, d.height}), "GDimension not marked");
        (void)d.toString();
        break;
    }
    case 2: {
        const vek::GRect r = vek::GRect::fromString(s);
        if (pieces != 4) require(allMarked({r.x, r.y, r.width, r.height}), "GRect not marked");
        (void)r.toString();
        break;
    }
    case 3: {
        const vek::GLine l = vek::GLine::fromString(s);
        if (pieces != 4) require(allMarked({l.p1.x, l.p1.y, l.p2.x, l.p2.y}), "GLine not marked");
        break;
    }
    default: {
        const vek::GThickness t = vek::GThickness::fromString(s);
        if (pieces != 4)
            require(allMarked({t.top, t.left, t.bottom, t.right}), "GThickness not marked");
        (void)t.toString();
        (void)t.getWidth();
        (void)t.getHeight();
        break;
    }
    }
}

void polygon(std::vector<vek::Vector2> contour) {
    std::vector<vek::Vector2> mesh;
    const bool ok = vek::Triangulate::makeMesh(contour, mesh);
    require(mesh.size() % 3 == 0, "mesh not made of triangles");
    if (ok) require(mesh.size() == 3 * (contour.size() - 2), "mesh misses triangles");
    (void)vek::Triangulate::getArea(contour);

    (void)vek::VizAlgo2D::calculateBounds(contour);
    if (contour.empty()) return;
    const vek::Vector2 probe = contour.front();
    const bool byVector = vek::VizAlgo2D::contains(probe, contour);
    vek::PointIteratorByArray it(&contour);
    const bool byIterator = vek::VizAlgo2D::contains(probe, it);
    require(byVector == byIterator, "point in polygon forms differ");
}

void integerPolygon(const std::uint8_t* data, std::size_t size) {
    std::vector<vek::Vector2> contour;
    std::vector<vek::GPoint> points;
    for (std::size_t i = 0; i + 1 < size && contour.size() < MAX_VERTICES; i += 2) {
        const int x = static_cast<std::int8_t>(data[i]);
        const int y = static_cast<std::int8_t>(data[i + 1]);
        contour.emplace_back(static_cast<float>(x), static_cast<float>(y));
        points.emplace_back(x, y);
    }
    if (!points.empty()) {
        // Integer and float forms agree on integer coordinates.
        const vek::GPoint& p = points[points.size() / 2];
        const bool byGPoint = vek::VizAlgo2D::inside(p, points) == 1;
        const bool byVector = vek::VizAlgo2D::contains(
            vek::Vector2(static_cast<float>(p.x), static_cast<float>(p.y)), contour);
        require(byGPoint == byVector, "integer and float point in polygon differ");
    }
    polygon(std::move(contour));
}

void floatPolygon(const std::uint8_t* data, std::size_t size) {
    std::vector<vek::Vector2> contour;
    for (std::size_t i = 0; i + 8 <= size && contour.size() < MAX_VERTICES; i += 8) {
        float xy[2];
        std::memcpy(xy, data + i, sizeof xy);
        contour.emplace_back(xy[0], xy[1]);
    }
    polygon(std::move(contour));
}

void rectangles(const std::string& text) {
    const std::size_t bar = text.find('|');
    const vek::GRect a = vek::GRect::fromString(text.substr(0, bar).c_str());
    const vek::GRect b =
        vek::GRect::fromString(bar == std::string::npos ? "" : text.substr(bar + 1).c_str());
    (void)vek::GRect::getIntersectedRect(a, b);
    (void)vek::GRect::getUnionRect(a, b);
    (void)a.intersects(b);
    (void)a.intersectsExclude(b);
    (void)a.containsRect(b);
    (void)a.containsRectExclude(b);
    (void)a.getMiddle();
    vek::GRect c = a;
    c.setRight(b.x);
    c.setBottom(b.y);
    c.shrink(b.width);
    c += b.getBottomRight();
    a.setRect2Middle(c);
    (void)c.containsPoint(static_cast<double>(b.x) * 1.5, static_cast<double>(b.y) / 3.0);

    const vek::GLine l1(a.x, a.y, a.width, a.height);
    const vek::GLine l2(b.x, b.y, b.width, b.height);
    (void)vek::VizAlgo2D::intersect(l1, l2);
    const int turn = vek::VizAlgo2D::ccw(l1.p1, l1.p2, l2.p1);
    require(turn >= -1 && turn <= 1, "ccw out of range");
    const float angle = vek::VizAlgo2D::theta(l1.p1, l2.p2);
    require(angle >= 0.0f && angle <= 360.0f, "theta out of range");
    (void)l1.p1.isInTheNearOf(l2.p2, static_cast<int>(b.width & 0x7fffffff));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int kind = data[0] % 8;
    ++data;
    --size;
    // Texts end at the first zero byte, as a C text would.
    const std::uint8_t* end = std::find(data, data + size, std::uint8_t(0));
    const std::string text(reinterpret_cast<const char*>(data),
                           static_cast<std::size_t>(end - data));
    switch (kind) {
    case 5: floatPolygon(data, size); break;
    case 6: integerPolygon(data, size); break;
    case 7: rectangles(text); break;
    default: parse(kind, text); break;
    }
    return 0;
}
