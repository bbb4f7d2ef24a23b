// 2-D algorithms: orientation, pseudo-angle, segment intersection, point in polygon, bounds,
// the point iterator and ear-clipping triangulation.
#include "ChildProcess.h"
#include "GeometryLogLines.h"

#include "vek/LogLevel.h"
#include "vek/Triangulate.h"
#include "vek/Vector2.h"
#include "vek/VizAlgo2D.h"
#include "vek/geoalogo2d_iter.h"
#include "vek/simple2d.h"

#include <gtest/gtest.h>

#include <vector>

using vek::GLine;
using vek::GPoint;
using vek::GRect;
using vek::PointIteratorByArray;
using vek::Triangulate;
using vek::Vector2;
using vek::VizAlgo2D;

namespace {

// 2^32: adding it changes a 64-bit coordinate but leaves its low 32 bits alone, which shows where
// the code under test narrows.
constexpr qint64 TWO_32 = 4294967296LL;

::testing::AssertionResult sameRect(const GRect& actual, const GRect& expected) {
    // An AssertionResult rather than a bool, so that a failing EXPECT_TRUE prints the four values
    // of the actual rectangle.
    if (actual == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", "
                                         << actual.width << ", " << actual.height << ")";
}

// The answers of all four point-in-polygon forms for one point; they must agree.
struct InsideAnswers {
    bool byGPoint, byArrays, byVector, byIterator;
};

// Converts one polygon into the input of each form. The coordinates must fit an int and be small
// enough for a float to hold exactly, or the forms would be asked about different shapes.
InsideAnswers insideAll(const std::vector<GPoint>& polygon, qint64 x, qint64 y) {
    std::vector<int> xs;
    std::vector<int> ys;
    std::vector<Vector2> floats;
    for (const GPoint& p : polygon) {
        xs.push_back(static_cast<int>(p.x));
        ys.push_back(static_cast<int>(p.y));
        floats.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y));
    }
    // The iterator works on the address of the vector, so floats has to outlive it.
    PointIteratorByArray it(&floats);
    const Vector2 point(static_cast<float>(x), static_cast<float>(y));
    return {VizAlgo2D::inside(GPoint(x, y), polygon) == 1,
            VizAlgo2D::contains(double(x), double(y), xs.data(), ys.data(), int(xs.size())),
            VizAlgo2D::contains(point, floats), VizAlgo2D::contains(point, it)};
}

// The area is signed, positive for counter-clockwise corners, so the mesh test can check size and
// direction at once.
float triangleArea(const Vector2& a, const Vector2& b, const Vector2& c) {
    return Triangulate::getArea({a, b, c});
}

// Counter-clockwise with y pointing up. The expected answers in the tests below depend on these
// corners.
const std::vector<GPoint> kSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}};

}  // namespace

// Collinear points are not simply 0: the result then tells where p2 lies. Beyond p1 gives 1, on
// the segment 0, and on the far side of p0 gives -1, as in the last row, where p0 (0, 0) lies
// between (0, -1) and (0, 1).
TEST(Algo2DOrientation, CcwTable) {
    struct Case {
        GPoint p0, p1, p2;
        int expected;
    };
    const Case cases[] = {
        {{0, 0}, {1, 0}, {0, 1}, 1},   // left turn
        {{0, 0}, {0, 1}, {1, 0}, -1},  // right turn
        {{0, 0}, {1, 0}, {2, 0}, 1},   // p2 beyond p1
        {{0, 0}, {2, 0}, {1, 0}, 0},   // p2 on the segment p0 p1
        {{1, 0}, {0, 0}, {2, 0}, -1},  // p0 between p1 and p2
        {{0, 0}, {1, 1}, {1, 1}, 0},   // p1 equals p2
        {{0, 0}, {0, 0}, {0, 0}, 0},  {{5, 5}, {5, 9}, {5, 7}, 0}, {{0, 0}, {0, -1}, {0, 1}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "(" << c.p0.x << "," << c.p0.y << ") (" << c.p1.x << "," << c.p1.y << ") ("
                     << c.p2.x << "," << c.p2.y << ")");
        EXPECT_EQ(VizAlgo2D::ccw(c.p0, c.p1, c.p2), c.expected);
    }
    // Products beyond 64 bits wrap without undefined behaviour.
    const qint64 big = 4000000000000LL;
    // The products reach 1.6e25, while 64 bits end near 9.2e18. Wrapping decides the sign, so the
    // test accepts each legal answer and is there for the arithmetic itself.
    const int r = VizAlgo2D::ccw({0, 0}, {big, big}, {-big, big});
    EXPECT_TRUE(r == 1 || r == -1 || r == 0);
}

// Exact values are asked only at multiples of 45 degrees; between them the ring below checks the
// order alone. Two equal points have no direction and give 0.
TEST(Algo2DOrientation, ThetaTable) {
    struct Case {
        GPoint from, to;
        float expected;
    };
    // In the last row 2^32 - 1 narrows to -1, so the target lies below the start and the answer is
    // 270, not 90.
    const Case cases[] = {
        {{0, 0}, {1, 0}, 0},
        {{0, 0}, {0, 1}, 90},
        {{0, 0}, {-1, 0}, 180},
        {{0, 0}, {0, -1}, 270},
        {{3, 3}, {3, 3}, 0},
        {{0, 0}, {1, 1}, 45},
        {{0, 0}, {-1, 1}, 135},
        {{0, 0}, {-1, -1}, 225},
        {{0, 0}, {1, -1}, 315},
        {{2, 2}, {5, 2}, 0},
        // Only the low 32 bits of the coordinates count.
        {{TWO_32, 0}, {TWO_32 + 1, 0}, 0},
        {{0, 0}, {0, TWO_32 + 1}, 90},
        {{0, 0}, {0, TWO_32 - 1}, 270},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "to (" << c.to.x << ", " << c.to.y << ")");
        EXPECT_FLOAT_EQ(VizAlgo2D::theta(c.from, c.to), c.expected);
    }
    // Monotone in the true angle around the circle.
    const GPoint ring[] = {{10, 0},  {10, 3},   {3, 10},   {0, 10},  {-3, 10}, {-10, 3},
                           {-10, 0}, {-10, -3}, {-3, -10}, {0, -10}, {3, -10}, {10, -3}};
    // Compares each point with the one before it. The ring has to start at angle 0 and stop short
    // of a full turn, where the value would fall back to 0.
    for (std::size_t i = 1; i < sizeof ring / sizeof ring[0]; ++i)
        EXPECT_LT(VizAlgo2D::theta({0, 0}, ring[i - 1]), VizAlgo2D::theta({0, 0}, ring[i])) << i;
    // The x difference is 2^32 - 1, too large for 32 bits, so only the range of the result is
    // checked.
    const float extreme = VizAlgo2D::theta({-2147483648LL, 0}, {2147483647, 0});
    EXPECT_GE(extreme, 0.0f);
    EXPECT_LE(extreme, 360.0f);
}

TEST(Algo2DOrientation, SegmentIntersection) {
    struct Case {
        const char* name;
        GLine a, b;
        bool meet;
    };
    // The collinear rows depend on the position rule of the ccw table: seen from (0, 0)-(4, 0),
    // both (5, 0) and (9, 0) give 1, so they lie on the same side and the segments do not meet.
    const Case cases[] = {
        {"sharing an end point", GLine(0, 0, 5, 5), GLine(5, 5, 10, 0), true},
        {"crossing", GLine(0, 0, 10, 10), GLine(0, 10, 10, 0), true},
        {"touching in the middle", GLine(0, 0, 10, 0), GLine(5, 0, 5, 5), true},
        {"collinear overlapping", GLine(0, 0, 10, 0), GLine(5, 0, 15, 0), true},
        {"collinear apart", GLine(0, 0, 4, 0), GLine(5, 0, 9, 0), false},
        {"parallel", GLine(0, 0, 10, 0), GLine(0, 1, 10, 1), false},
        {"one short of meeting", GLine(0, 0, 10, 0), GLine(5, 1, 5, 5), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VizAlgo2D::intersect(c.a, c.b), c.meet);
        // Swapping the segments must not change the answer.
        EXPECT_EQ(VizAlgo2D::intersect(c.b, c.a), c.meet);
    }
}

// With half-open borders, squares laid side by side share no point: (10, 5) is outside this one
// but would belong to a neighbour starting at x = 10.
TEST(Algo2DInside, SquareCentreEdgesAndCorners) {
    struct Case {
        qint64 x, y;
        bool inside;
    };
    // Left and top edges (small x, small y) belong to the square, right and bottom do not.
    const Case cases[] = {
        {5, 5, true},   {0, 5, true},   {10, 5, false},  {5, 0, true},   {5, 10, false},
        {0, 0, true},   {10, 0, false}, {10, 10, false}, {0, 10, false}, {-1, 5, false},
        {11, 5, false}, {5, -1, false}, {5, 11, false},  {9, 9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        const InsideAnswers a = insideAll(kSquare, c.x, c.y);
        EXPECT_EQ(a.byGPoint, c.inside);
        EXPECT_EQ(a.byArrays, c.inside);
        EXPECT_EQ(a.byVector, c.inside);
        EXPECT_EQ(a.byIterator, c.inside);
    }
}

TEST(Algo2DInside, ConcavePolygonAndShortLists) {
    // A U shape: the notch between x = 10 and x = 20 beyond y = 10 is outside, and so is the
    // notch's floor, a bottom edge of the solid part below it.
    const std::vector<GPoint> u{{0, 0},   {30, 0},  {30, 30}, {20, 30},
                                {20, 10}, {10, 10}, {10, 30}, {0, 30}};
    struct Case {
        qint64 x, y;
        bool inside;
    };
    // Counting borders to the right gives the answers: at y = 20 they stand at x = 0, 10, 20 and
    // 30. From x = 15 two remain, an even number, so outside; from x = 5 three remain, so inside.
    const Case cases[] = {
        {15, 20, false}, {5, 20, true}, {25, 20, true}, {15, 5, true}, {15, 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        const InsideAnswers a = insideAll(u, c.x, c.y);
        EXPECT_EQ(a.byGPoint, c.inside);
        EXPECT_EQ(a.byArrays, c.inside);
        EXPECT_EQ(a.byVector, c.inside);
        EXPECT_EQ(a.byIterator, c.inside);
    }
    // Two vertices are no polygon.
    const InsideAnswers two = insideAll({{0, 0}, {10, 10}}, 0, 0);
    // The point asked about is itself one of the two vertices, and still no form may report it.
    EXPECT_FALSE(two.byGPoint || two.byArrays || two.byVector || two.byIterator);
    // With a count of 0 the null arrays must not be read.
    EXPECT_FALSE(VizAlgo2D::contains(0.0, 0.0, nullptr, nullptr, 0));

    // The float forms keep the point in floating point.
    const std::vector<Vector2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // Rounded up to 10, the point would fall on the right edge and count as outside.
    EXPECT_TRUE(VizAlgo2D::contains(Vector2(9.5f, 5), square));
    // The temporary vectors live until the end of the full expression, so their data pointers stay
    // valid during the call.
    EXPECT_TRUE(VizAlgo2D::contains(9.5, 5.0, std::vector<int>{0, 10, 10, 0}.data(),
                                    std::vector<int>{0, 0, 10, 10}.data(), 4));
}

TEST(Algo2DInside, VerticesBeyondThe32BitRange) {
    // Vertices are narrowed to their low 32 bits: a square moved by 2^32 answers as the
    // square itself.
    std::vector<GPoint> moved;
    // The two axes move in opposite directions, so narrowing is tested for values above and below
    // the 32-bit range.
    for (const GPoint& p : kSquare) moved.emplace_back(p.x + TWO_32, p.y - TWO_32);
    EXPECT_EQ(VizAlgo2D::inside(GPoint(5, 5), moved), 1);
    // The point asked about is not narrowed, unlike the vertices: moved by 2^32 it no longer
    // matches the square.
    EXPECT_EQ(VizAlgo2D::inside(GPoint(5 + TWO_32, 5), moved), 0);

    // A span beyond 2^31 - 1 wraps the 32-bit bounds to a negative size: nothing is inside.
    const std::vector<GPoint> wide{
        {-2000000000, 0}, {2000000000, 0}, {2000000000, 10}, {-2000000000, 10}};
    // The width 4000000000 wraps to -294967296, so even a point in the middle of the left-to-right
    // span is refused.
    EXPECT_EQ(VizAlgo2D::inside(GPoint(0, 5), wide), 0);
    EXPECT_TRUE(
        sameRect(VizAlgo2D::calculateBounds(std::vector<int>{-2000000000, 2000000000}.data(),
                                            std::vector<int>{0, 10}.data(), 2),
                 GRect(-2000000000, 0, 4000000000LL - TWO_32, 10)));

    // Float vertices outside the 32-bit range become -2^31, so the square reaching to 3e9
    // turns into one reaching to -2^31 and no longer holds (5, 5); to 2e9 it still does.
    const std::vector<Vector2> far{{0, 0}, {3e9f, 0}, {3e9f, 10}, {0, 10}};
    const std::vector<Vector2> near{{0, 0}, {2e9f, 0}, {2e9f, 10}, {0, 10}};
    EXPECT_FALSE(VizAlgo2D::contains(Vector2(5, 5), far));
    EXPECT_TRUE(VizAlgo2D::contains(Vector2(5, 5), near));
    // The iterator takes a pointer to a non-const vector, hence the copy.
    std::vector<Vector2> farCopy = far;
    PointIteratorByArray it(&farCopy);
    EXPECT_FALSE(VizAlgo2D::contains(Vector2(5, 5), it));
}

TEST(Algo2DBounds, FloatIntAndIteratorForms) {
    const std::vector<Vector2> points{{1.5f, 2.5f}, {-3.7f, 8.2f}, {0, 3}};
    // The corner is truncated toward zero, -3.7 to -3 and 2.5 to 2. The size comes from the float
    // span before truncation: 8.2 - 2.5 = 5.7 gives height 5, whereas the truncated ends 8 and 2
    // would give 6.
    EXPECT_TRUE(sameRect(VizAlgo2D::calculateBounds(points), GRect(-3, 2, 5, 5)));

    // An empty input keeps the start values.
    EXPECT_TRUE(sameRect(VizAlgo2D::calculateBounds(std::vector<Vector2>{}),
                         GRect(2147483648LL, 2147483648LL, -4294967296LL, -4294967296LL)));
    // The int form starts with 2^31 - 1 as minimum and -2^31 as maximum; their difference -(2^32 -
    // 1) wraps to 1. In the float form the minimum is rounded to 2^31, so its size is -2^32
    // without a wrap. Callers have to check for empty input themselves.
    EXPECT_TRUE(sameRect(VizAlgo2D::calculateBounds(nullptr, nullptr, 0),
                         GRect(2147483647, 2147483647, 1, 1)));

    std::vector<int> xs{1, 5, -2};
    std::vector<int> ys{3, 0, 4};
    EXPECT_TRUE(sameRect(VizAlgo2D::calculateBounds(xs.data(), ys.data(), 3), GRect(-2, 0, 7, 4)));

    // The iterator form walks from the current position to the end, without a reset.
    std::vector<Vector2> walk{{100, 100}, {1, 2}, {4, 6}};
    PointIteratorByArray it(&walk);
    // Steps over (100, 100), so only (1, 2) and (4, 6) count; after the reset below the first
    // point is back and the size grows to 99 by 98.
    it.nextPoint();
    EXPECT_TRUE(sameRect(VizAlgo2D::calculateBounds(it), GRect(1, 2, 3, 4)));
    // The walk moves the caller's own iterator, which therefore stands at the end afterwards.
    EXPECT_FALSE(it.hasMorePoints());
    it.reset();
    EXPECT_TRUE(sameRect(VizAlgo2D::calculateBounds(it), GRect(1, 2, 99, 98)));
}

// The base point is the foot of the perpendicular from p onto the line through a and b: (3, 4)
// over the x axis gives (3, 0). With clipping, a foot outside the segment comes back as not
// defined.
TEST(Algo2DBounds, BasePointWithAndWithoutClipping) {
    struct Case {
        const char* name;
        Vector2 a, b, p;
        bool clip;
        bool defined;
        Vector2 expected;
    };
    const Case cases[] = {
        {"inside the segment", {0, 0}, {10, 0}, {3, 4}, true, true, {3, 0}},
        {"beyond b, clipped", {0, 0}, {10, 0}, {12, 4}, true, false, {}},
        {"beyond b, not clipped", {0, 0}, {10, 0}, {12, 4}, false, true, {12, 0}},
        {"before a, clipped", {0, 0}, {10, 0}, {-1, 4}, true, false, {}},
        {"on the end point", {0, 0}, {10, 0}, {10, -3}, true, true, {10, 0}},
        {"vertical segment", {0, 10}, {0, 0}, {5, 5}, true, true, {0, 5}},
        // Compared after truncation: 10.5 truncates to 10, still on the box.
        {"just past the end", {0, 0}, {10, 0}, {10.5f, 1}, true, true, {10.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector2 foot = VizAlgo2D::getBasePoint(c.a, c.b, c.p, c.clip);
        EXPECT_EQ(foot.isNotDefined(), !c.defined);
        // For an undefined foot the expected value in the table is only a filler and is not
        // compared.
        if (c.defined) {
            EXPECT_TRUE(foot.isNearly(c.expected, 1e-5f)) << foot.toString().toStdString();
        }
    }
}

TEST(Algo2DIterator, ReadsInOrderAndReportsOutOfBound) {
    // Has to exist before the iterator calls, whose debug lines are counted further down.
    geomtest::LogLines log;
    std::vector<Vector2> two{{1, 2}, {3, 4}};
    PointIteratorByArray it(&two);
    EXPECT_EQ(it.size(), 2);
    EXPECT_EQ(it.firstPoint(), Vector2(1, 2));
    EXPECT_EQ(it.lastPoint(), Vector2(3, 4));
    ASSERT_TRUE(it.hasMorePoints());
    EXPECT_EQ(it.nextPoint(), Vector2(1, 2));

    // A copy carries the position along.
    PointIteratorByArray copy(it);
    EXPECT_EQ(copy.nextPoint(), Vector2(3, 4));
    // The copy has already read this point, yet the original still delivers it: each keeps its own
    // position.
    EXPECT_EQ(it.nextPoint(), Vector2(3, 4));
    EXPECT_FALSE(it.hasMorePoints());
    // Reading up to and including the last point must log nothing.
    EXPECT_EQ(log.count(QStringLiteral("out of bound"), vek::LOG_DEBUG), 0);

    // Reading past the end gives (0, 0) and one debug line. That value could also be a real point,
    // so callers rely on hasMorePoints().
    EXPECT_EQ(it.nextPoint(), Vector2(0, 0));
    EXPECT_FALSE(it.hasMorePoints());
    EXPECT_EQ(
        log.count(QStringLiteral("PointIteratorByArray::nextPoint, out of bound"), vek::LOG_DEBUG),
        1);
    it.reset();
    EXPECT_EQ(it.nextPoint(), Vector2(1, 2));

    std::vector<Vector2> none;
    PointIteratorByArray empty(&none);
    EXPECT_FALSE(empty.hasMorePoints());
    EXPECT_EQ(empty.firstPoint(), Vector2(0, 0));
    EXPECT_EQ(empty.lastPoint(), Vector2(0, 0));
    EXPECT_EQ(empty.nextPoint(), Vector2(0, 0));
    EXPECT_EQ(
        log.count(QStringLiteral("PointIteratorByArray::firstPoint, out of bound"), vek::LOG_DEBUG),
        1);
    EXPECT_EQ(
        log.count(QStringLiteral("PointIteratorByArray::lastPoint, out of bound"), vek::LOG_DEBUG),
        1);
    // Two, because the log is not emptied in between: one line from the two-point iterator above
    // and one from the empty one.
    EXPECT_EQ(
        log.count(QStringLiteral("PointIteratorByArray::nextPoint, out of bound"), vek::LOG_DEBUG),
        2);
}

// Runs in a process of its own. The constructor is expected to end it, so the return is there only
// to give an exit code should it carry on.
VEK_TEST_CHILD(geometryIteratorNull) {
    PointIteratorByArray it(nullptr);
    return it.size();
}

TEST(Algo2DIterator, NullArrayEndsTheProcess) {
    const vektest::ChildResult r = vektest::runChild("geometryIteratorNull");
    EXPECT_EQ(r.exitCode, 1) << r.all().toStdString();
    // Separates an orderly exit with code 1 from a death by signal.
    EXPECT_FALSE(r.crashed);
    EXPECT_TRUE(r.out.contains("nullptr:ar == NULL\nmath/simple/geoalogo2d_iter\nLINE:"))
        << r.all().toStdString();
}

// The sign of the area follows the direction of the corners, and fewer than three points give 0.
// isInsideTriangle() needs counter-clockwise corners, as the last check shows.
TEST(Triangulation, AreaAndInsideTriangle) {
    const std::vector<Vector2> ccw{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<Vector2> cw{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    EXPECT_FLOAT_EQ(Triangulate::getArea(ccw), 100.0f);
    EXPECT_FLOAT_EQ(Triangulate::getArea(cw), -100.0f);
    EXPECT_FLOAT_EQ(Triangulate::getArea({}), 0.0f);
    EXPECT_FLOAT_EQ(Triangulate::getArea({{3, 4}}), 0.0f);

    // The hypotenuse is the line x + y = 10: (5, 5) lies on it and counts as inside, while (6, 6)
    // with a sum of 12 is beyond it.
    struct Case {
        const char* name;
        float px, py;
        bool inside;
    };
    // Counter-clockwise triangle (0, 0), (10, 0), (0, 10); the border belongs to it.
    const Case cases[] = {
        {"inside", 2, 2, true},       {"on an edge", 5, 0, true}, {"on the hypotenuse", 5, 5, true},
        {"at a corner", 0, 10, true}, {"outside", 6, 6, false},   {"below", 5, -0.1f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Triangulate::isInsideTriangle(0, 0, 10, 0, 0, 10, c.px, c.py), c.inside);
    }
    // The same triangle listed clockwise holds nothing.
    EXPECT_FALSE(Triangulate::isInsideTriangle(0, 0, 0, 10, 10, 0, 2, 2));
}

TEST(Triangulation, MeshOfSimplePolygons) {
    struct Case {
        const char* name;
        std::vector<Vector2> contour;
        float area;
    };
    // The areas are worked out by hand. The U shape is 30 * 30 less the notch of 10 * 20, thus
    // 700; the arrow is a triangle of 50 less a dent of 10, thus 40.
    const Case cases[] = {
        {"clockwise square", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 100},
        {"counter-clockwise square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 100},
        {"triangle", {{0, 0}, {4, 0}, {0, 3}}, 6},
        {"U shape",
         {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}},
         700},
        {"arrow", {{0, 0}, {5, 2}, {10, 0}, {5, 10}}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vector2> mesh{{99, 99}};  // earlier content stays
        // ASSERT rather than EXPECT here and on the next line, since the loops below index the
        // mesh in threes and need its size to be right.
        ASSERT_TRUE(Triangulate::makeMesh(c.contour, mesh));
        // A simple polygon with n corners splits into n - 2 triangles: the U shape has 8 corners,
        // so 6 triangles or 18 points, and 19 with the one already there.
        ASSERT_EQ(mesh.size(), 1 + 3 * (c.contour.size() - 2));
        EXPECT_EQ(mesh[0], Vector2(99, 99));
        float total = 0;
        // Starts at 1 to skip the earlier content; i / 3 then numbers the triangles from 0.
        for (std::size_t i = 1; i < mesh.size(); i += 3) {
            const float area = triangleArea(mesh[i], mesh[i + 1], mesh[i + 2]);
            EXPECT_GT(area, 0.0f) << "triangle " << i / 3 << " is not counter-clockwise";
            total += area;
        }
        // As each area is positive, nothing cancels out: a missing triangle would lower the sum
        // and a doubled one would raise it.
        EXPECT_FLOAT_EQ(total, c.area);
        // Triangulation adds no points of its own, so each mesh point must equal a contour corner
        // exactly.
        for (std::size_t i = 1; i < mesh.size(); ++i) {
            bool fromContour = false;
            for (const Vector2& v : c.contour) fromContour = fromContour || v == mesh[i];
            EXPECT_TRUE(fromContour) << mesh[i].toString().toStdString();
        }
    }
}

TEST(Triangulation, MeshFailures) {
    struct Case {
        const char* name;
        std::vector<Vector2> contour;
    };
    // The figure eight crosses itself, and its two halves run in opposite directions, so their
    // signed areas cancel to 0.
    const Case cases[] = {
        {"empty", {}},
        {"two points", {{0, 0}, {1, 1}}},
        {"three collinear points", {{0, 0}, {5, 0}, {10, 0}}},
        {"figure eight", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}},
        {"all points equal", {{1, 1}, {1, 1}, {1, 1}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vector2> mesh;
        EXPECT_FALSE(Triangulate::makeMesh(c.contour, mesh));
        // A failed call may leave triangles it had already cut, but only whole ones. Callers must
        // go by the return value, not by an empty mesh.
        EXPECT_EQ(mesh.size() % 3, 0u);
    }
}
