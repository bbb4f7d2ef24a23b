// Lines, segments, planes and circles: feet of perpendiculars, distances, intersections, the
// degenerate cases and the error entries.
#include "GeometryLogLines.h"
#include "Locale.h"

#include "vek/Circle.h"
#include "vek/GMath.h"
#include "vek/Line2.h"
#include "vek/Line3.h"
#include "vek/LineSegment2.h"
#include "vek/LineSegment3.h"
#include "vek/LogLevel.h"
#include "vek/Plane.h"
#include "vek/Vector2.h"
#include "vek/Vector3.h"
#include "vek/simple2d.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <cstdio>

using vek::Line2;
using vek::Line3;
using vek::LineSegment2;
using vek::LineSegment3;
using vek::Plane;
using vek::Vector2;
using vek::Vector3;

namespace {

::testing::AssertionResult near2(const Vector2& actual, const Vector2& expected) {
    // Returning an AssertionResult lets a failed EXPECT_TRUE print both vectors instead of just
    // "false".
    if (actual.isNearly(expected, 1e-5f)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toString().toStdString() << " instead of "
                                         << expected.toString().toStdString();
}

::testing::AssertionResult near3(const Vector3& actual, const Vector3& expected) {
    if (actual.isNearly(expected, 1e-5f)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toString(true).toStdString() << " instead of "
                                         << expected.toString(true).toStdString();
}

// False as soon as one component is NaN or infinite; used where a degenerate input has no fixed
// expected value.
bool finite(const Vector3& v) {
    return std::isfinite(v.getX()) && std::isfinite(v.getY()) && std::isfinite(v.getZ());
}

// %1 takes the length as text with six decimals, such as "2.000000", so the tests can compare the
// complete log entry.
const QString kFoot2 = QStringLiteral(
    "Line2::getFootOfPerpendicularByLine: The line direction vector with length %1 is not "
    "normalized.");
const QString kMainConditions = QStringLiteral("Line3::getIntersection, main conditions failed.");
// Ends at the equals sign because the test appends the measured distance.
const QString kSkew = QStringLiteral(
    "Line3::_getIntersectionInternally, no intersection possible - lines are skewed, distance "
    "lines=");

}  // namespace

TEST(Line2Foot, OnLineAndThroughPoints) {
    geomtest::LogLines log;
    struct Case {
        const char* name;
        bool byPoints;
        // b is a direction when byPoints is false and a second point on the line when it is true.
        Vector2 a, b, point, expected;
        const char* loggedLength;  // the length in the error entry, or none
    };
    // The foot is a plus the direction scaled by a dot product that is not divided by the squared
    // length. For direction (2, 0) and point (3, 4) the product is 6, and 6 times (2, 0) gives
    // (12, 0) instead of (3, 0). Callers therefore have to pass a unit direction or use the
    // version by points. Equal points leave a zero direction, so the foot stays at a and the
    // logged length is 0.
    const Case cases[] = {
        {"unit direction", false, {0, 0}, {1, 0}, {3, 4}, {3, 0}, nullptr},
        {"direction of length 2 is used as it is",
         false,
         {0, 0},
         {2, 0},
         {3, 4},
         {12, 0},
         "2.000000"},
        {"shifted line", false, {1, 1}, {0, 1}, {5, 7}, {1, 7}, nullptr},
        {"through two points", true, {0, 0}, {4, 0}, {3, 4}, {3, 0}, nullptr},
        {"diagonal through two points", true, {0, 0}, {2, 2}, {2, 0}, {1, 1}, nullptr},
        {"a equals b gives a", true, {1, 2}, {1, 2}, {5, 5}, {1, 2}, "0.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One log serves all rows, so entries of the previous row must go before the next call.
        log.clear();
        const Vector2 foot = c.byPoints ? Line2::getFootOfPerpendicularByPoints(c.a, c.b, c.point)
                                        : Line2::getFootOfPerpendicularByLine(c.a, c.b, c.point);
        EXPECT_TRUE(near2(foot, c.expected));
        const QStringList errors = log.texts(vek::LOG_ERROR);
        if (c.loggedLength == nullptr) {
            EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        } else {
            // Joining all entries also checks their number: a second error would add a line and
            // break the equality.
            EXPECT_EQ(errors.join('\n').toStdString(),
                      kFoot2.arg(QLatin1String(c.loggedLength)).toStdString());
        }
    }
}

TEST(Line2Foot, NoErrorWhileNormalizingChecksAreOff) {
    geomtest::LogLines log;
    // The switch is static and shared by all tests in the process, so it has to be turned on again
    // below. A failed EXPECT does not leave the test, so the restoring line is still reached.
    // Switching the check off silences the entry only; the foot remains (12, 0).
    vek::GMath::CHECK_NORMALIZING = false;
    EXPECT_TRUE(near2(Line2::getFootOfPerpendicularByLine({0, 0}, {2, 0}, {3, 4}), {12, 0}));
    vek::GMath::CHECK_NORMALIZING = true;
    EXPECT_EQ(log.count(kFoot2.arg(QStringLiteral("2.000000")), vek::LOG_ERROR), 0);
}

TEST(Line2Text, LocationAndDirection) {
    EXPECT_EQ(Line2(Vector2(1, 2), Vector2(0, 1)).toString(),
              QStringLiteral("[1.000000, 2.000000] - [0.000000, 1.000000]"));
    // A default line has a zero direction, so it marks a point and not a usable line.
    const Line2 line;
    EXPECT_EQ(line.getLocation(), Vector2(0, 0));
    EXPECT_EQ(line.getDirection(), Vector2(0, 0));
}

TEST(Segment2, DefinedAndNotDefined) {
    // A default segment counts as defined although both points lie at the origin; being defined is
    // a mark, not a question of length.
    const LineSegment2 origin;
    EXPECT_TRUE(origin.isDefined());
    EXPECT_EQ(origin.getPoint1(), Vector2(0, 0));
    EXPECT_EQ(origin.getPoint2(), Vector2(0, 0));

    const LineSegment2 none(false);
    EXPECT_FALSE(none.isDefined());
    EXPECT_TRUE(none.getPoint1().isNotDefined());
    EXPECT_EQ(none.toString(), QStringLiteral("NOT DEFINED"));

    // The two numbers set point 1 and leave point 2 at the origin. Deltas run from point 1 to
    // point 2, which makes them 0 - 3 = -3 and 0 - 4 = -4.
    const LineSegment2 fromXY(3, 4);
    EXPECT_EQ(fromXY.getPoint1Copy(), Vector2(3, 4));
    EXPECT_EQ(fromXY.getPoint2Copy(), Vector2(0, 0));
    EXPECT_FLOAT_EQ(fromXY.getDeltaX(), -3.0f);
    EXPECT_FLOAT_EQ(fromXY.getDeltaY(), -4.0f);
    EXPECT_EQ(fromXY.toString(),
              QStringLiteral("[3.000000, 4.000000]-[0.000000, 0.000000], deltaX:-3.000000, "
                             "deltaY:-4.000000"));

    // One marked point is enough to make the segment not defined.
    Vector2 marked;
    marked.setNotDefined();
    EXPECT_FALSE(LineSegment2(Vector2(1, 1), marked).isDefined());

    LineSegment2 moved(Vector2(1, 1), Vector2(2, 3));
    EXPECT_TRUE(moved.isDefined());
    // Marking the segment also marks its points, so code that looks only at a point sees the state
    // too.
    moved.setNotDefined();
    EXPECT_FALSE(moved.isDefined());
    EXPECT_TRUE(moved.getPoint2().isNotDefined());
}

TEST(Line3Intersection, MeetingLines) {
    geomtest::LogLines log;
    struct Case {
        const char* name;
        Line3 line1, line2;
        Vector3 expected;
    };
    const Case cases[] = {
        {"x axis and a line parallel to y",
         Line3({0, 0, 0}, {1, 0, 0}),
         Line3({2, -1, 0}, {0, 1, 0}),
         {2, 0, 0}},
        // Line 1 along y: only the pairs (y, z) and (y, x) may be used, never a division by x.
        {"line 1 along y meets the x axis",
         Line3({2, -1, 0}, {0, 1, 0}),
         Line3({0, 0, 0}, {1, 0, 0}),
         {2, 0, 0}},
        {"line 1 along y meets a line along z",
         Line3({0, -3, 5}, {0, 1, 0}),
         Line3({0, 0, 2}, {0, 0, 1}),
         {0, 0, 5}},
        {"line 1 along z", Line3({1, 1, 7}, {0, 0, 2}), Line3({0, 1, 3}, {1, 0, 0}), {1, 1, 3}},
        {"oblique lines", Line3({0, 0, 0}, {1, 1, 1}), Line3({2, 0, 2}, {0, 1, 0}), {2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 p = Line3::getIntersection(c.line1, c.line2);
        EXPECT_TRUE(p.isValid());
        EXPECT_TRUE(near3(p, c.expected));
    }
    // The log is not cleared between rows, so this one check covers every call of the loop.
    EXPECT_TRUE(log.texts(vek::LOG_ERROR).isEmpty());
}

TEST(Line3Intersection, ParallelAndZeroDirectionGiveInvalid) {
    geomtest::LogLines log;
    struct Case {
        const char* name;
        Line3 line1, line2;
    };
    // The second row has the same points on both lines but still no single meeting point, so it is
    // treated like parallel lines. Its directions are opposite, which must not matter.
    const Case cases[] = {
        {"parallel", Line3({0, 0, 0}, {1, 0, 0}), Line3({0, 1, 0}, {2, 0, 0})},
        {"the same line", Line3({0, 0, 0}, {0, 0, 1}), Line3({0, 0, 4}, {0, 0, -1})},
        {"zero direction as line 1", Line3({0, 0, 0}, {0, 0, 0}), Line3({0, 1, 0}, {1, 0, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        EXPECT_EQ(Line3::getIntersection(c.line1, c.line2), Vector3::INVALID);
        // Equality with the bare text means that exactly one error was logged for the row.
        EXPECT_EQ(log.texts(vek::LOG_ERROR).join('\n').toStdString(),
                  kMainConditions.toStdString());
    }
}

TEST(Line3Intersection, SkewLinesGiveInvalidWithThreeEntries) {
    geomtest::LogLines log;
    // The lines cross at a right angle when seen along z but lie 1 apart, which is the distance
    // expected in the first entry.
    const Line3 xAxis({0, 0, 0}, {1, 0, 0});
    const Line3 above({0, 0, 1}, {0, 1, 0});
    EXPECT_EQ(Line3::getIntersection(xAxis, above), Vector3::INVALID);
    const QStringList errors = log.texts(vek::LOG_ERROR);
    // This has to be an ASSERT: the indexing below would run past the end of a shorter list.
    ASSERT_EQ(errors.size(), 3) << errors.join('\n').toStdString();
    EXPECT_EQ(errors[0], kSkew + QStringLiteral("1.000000")) << errors[0].toStdString();
    EXPECT_EQ(errors[1].toStdString(),
              "Line3::_getIntersectionInternally,   result equation left  = 0.000000");
    EXPECT_EQ(errors[2].toStdString(),
              "Line3::_getIntersectionInternally,   result equation right = 1.000000");
    // The tolerance is absolute: a gap of 1e-6 still meets, a gap of 1e-5 does not.
    EXPECT_TRUE(Line3::getIntersection(xAxis, Line3({0, 0, 1e-6f}, {0, 1, 0})).isValid());
    // The list of errors was taken before these two calls, so whatever they log does not disturb
    // the checks above.
    EXPECT_FALSE(Line3::getIntersection(xAxis, Line3({0, 0, 1e-5f}, {0, 1, 0})).isValid());
}

TEST(Line3Distance, LinesAndPoints) {
    struct Case {
        const char* name;
        // The distance is computed while the table is built, so static and member versions with
        // different parameters fit into one table. The loop only compares.
        float actual, expected;
    };
    // Most distances come from the 3-4-5 triangle: the point (9, 3, 4) is sqrt(9 + 16) = 5 away
    // from the x axis. The longer directions in the second row must not scale the result, which
    // stays 7, the gap in y.
    const Case cases[] = {
        {"skew lines", Line3::getDistance(Line3({0, 0, 0}, {1, 0, 0}), Line3({0, 0, 1}, {0, 1, 0})),
         1},
        {"skew lines, longer directions",
         Line3({0, 0, 0}, {3, 0, 0}).getDistance(Line3({5, 7, -2}, {0, 0, 4})), 7},
        {"crossing lines", Line3::getDistance({0, 0, 0}, {1, 0, 0}, {2, -1, 0}, {0, 1, 0}), 0},
        // Parallel lines: the distance of line 2's point from line 1.
        {"parallel lines", Line3::getDistance({0, 0, 0}, {1, 0, 0}, {7, 3, 4}, {-2, 0, 0}), 5},
        {"the same line", Line3::getDistance({0, 0, 0}, {1, 0, 0}, {4, 0, 0}, {1, 0, 0}), 0},
        {"both directions zero", Line3::getDistance({0, 0, 0}, {0, 0, 0}, {0, 3, 4}, {0, 0, 0}), 5},
        {"point from line", Line3::getDistance({0, 0, 0}, {2, 0, 0}, {9, 3, 4}), 5},
        {"point from line, member", Line3({1, 1, 0}, {0, 0, 1}).getDistance(Vector3(4, 5, 9)), 5},
        {"point on line", Line3::getDistance({0, 0, 0}, {1, 1, 0}, {3, 3, 0}), 0},
        // A zero direction: the distance from the line's position.
        {"zero direction", Line3::getDistance({1, 1, 1}, {0, 0, 0}, {1, 4, 5}), 5},
        {"through points", Line3::getDistanceByPoints({0, 0, 0}, {0, 0, 10}, {3, 4, 7}), 5},
        {"through equal points", Line3::getDistanceByPoints({1, 0, 0}, {1, 0, 0}, {1, 3, 4}), 5},
        {"segment's line to a line",
         LineSegment3({0, 0, 0}, {10, 0, 0}).getDistance(Line3({0, 0, 1}, {0, 1, 0})), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Separates a NaN or infinite result, typical of a division by a zero length, from a value
        // that is merely wrong.
        EXPECT_TRUE(std::isfinite(c.actual));
        EXPECT_NEAR(c.actual, c.expected, 1e-5f);
    }
}

TEST(Line3Foot, PerpendicularsAndNormals) {
    geomtest::LogLines log;
    EXPECT_TRUE(
        near3(Line3::getFootOfPerpendicularByLine({0, 0, 0}, {1, 0, 0}, {3, 4, 5}), {3, 0, 0}));
    EXPECT_TRUE(
        near3(Line3::getFootOfPerpendicularByPoints({1, 1, 1}, {1, 1, 9}, {4, 5, 3}), {1, 1, 3}));
    // The points of the second call are 8 apart, yet no entry appears and the foot is right, so
    // the version by points normalizes the direction itself.
    EXPECT_EQ(log.count(QStringLiteral("is not normalized"), vek::LOG_DEBUG), 0);

    // A direction that is not of length one is reported on the debug level and used as it is.
    EXPECT_TRUE(
        near3(Line3::getFootOfPerpendicularByLine({0, 0, 0}, {2, 0, 0}, {3, 4, 0}), {12, 0, 0}));
    // In contrast to Line2, which logs this as an error, the entry here is on the debug level. The
    // count of 1 also shows that the two earlier calls added none.
    EXPECT_EQ(
        log.count(QStringLiteral("Line3::getFootOfPerpendicularByLine: The line direction vector "
                                 "with length 2.000000000000000000000000 is not normalized."),
                  vek::LOG_DEBUG),
        1);
    // Equal points: the zero direction stays, the foot is a.
    EXPECT_TRUE(
        near3(Line3::getFootOfPerpendicularByPoints({1, 2, 3}, {1, 2, 3}, {7, 7, 7}), {1, 2, 3}));

    // The normal points from the line towards the point and has length one: (3, 4, 0) is (0, 4, 0)
    // away from the x axis, which becomes (0, 1, 0).
    EXPECT_TRUE(near3(Line3::getNormal({0, 0, 0}, {1, 0, 0}, {3, 4, 0}), {0, 1, 0}));
    EXPECT_TRUE(near3(Line3::getNormal({0, 0, 0}, {0, 0, 1}, {-2, 0, 8}), {-1, 0, 0}));
    // A point on the line has no direction towards it; the result is the zero vector, so callers
    // can't rely on length one.
    EXPECT_TRUE(near3(Line3::getNormal({0, 0, 0}, {1, 0, 0}, {5, 0, 0}), {0, 0, 0}));

    // Nearest point of line 1 to line 2; it lies on line 1.
    EXPECT_TRUE(near3(
        Line3::getFootOfPerpendicular(Line3({0, 0, 0}, {1, 0, 0}), Line3({4, 3, 1}, {0, 0, 1})),
        {4, 0, 0}));
    EXPECT_TRUE(near3(
        Line3::getFootOfPerpendicular(Line3({0, 0, 5}, {0, 2, 0}), Line3({0, 0, 0}, {1, 1, 0})),
        {0, 0, 5}));
}

TEST(Line3Foot, ParallelLinesGiveInvalid) {
    struct Case {
        const char* name;
        Line3 line1, line2;
    };
    const Case cases[] = {
        {"parallel", Line3({0, 0, 0}, {1, 0, 0}), Line3({0, 5, 0}, {3, 0, 0})},
        {"opposite", Line3({0, 0, 0}, {0, 1, 0}), Line3({1, 0, 0}, {0, -1, 0})},
        {"zero direction", Line3({0, 0, 0}, {0, 0, 0}), Line3({1, 0, 0}, {0, 1, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Line3::getFootOfPerpendicular(c.line1, c.line2), Vector3::INVALID);
    }
}

TEST(Line3Basics, ConstructionComparisonAndText) {
    // A single vector is taken as the direction, not as a position; the line then passes through
    // the origin.
    const Line3 fromDirection(Vector3(0, 0, 1));
    EXPECT_EQ(fromDirection.getPosition(), Vector3::POINT_OF_ORIGIN);
    EXPECT_EQ(fromDirection.getDirectionAsReference(), Vector3(0, 0, 1));
    Line3 line;
    EXPECT_EQ(line.getDirection(), Vector3(0, 0, 0));
    line.set({1, 2, 3}, {1, 0, 0});
    EXPECT_EQ(line.toString(),
              QStringLiteral(
                  "position = [+1.000, +2.000, +3.000], direction = [+1.000, +0.000, +0.000]"));

    struct Case {
        const char* name;
        Vector3 d1, d2;
        // The limit for nearly lies between the two rows that are off: a difference of 5e-6
        // passes, 1e-3 does not.
        bool equal, nearly;
    };
    // Only the directions count: positions, opposite senses and lengths are not taken into
    // account.
    const Case cases[] = {
        {"same direction", {1, 0, 0}, {1, 0, 0}, true, true},
        {"opposite direction", {1, 0, 0}, {-1, 0, 0}, false, false},
        {"longer direction", {1, 0, 0}, {2, 0, 0}, false, false},
        {"slightly off", {1, 0, 0}, {1, 5e-6f, 0}, false, true},
        {"clearly off", {1, 0, 0}, {1, 1e-3f, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Line3 a({0, 0, 0}, c.d1);
        // The position differs from that of line a on purpose, so a comparison that included
        // positions would fail in the rows that expect true.
        const Line3 b({7, -3, 2}, c.d2);
        EXPECT_EQ(Line3::is_collinear_equal(a, b), c.equal);
        EXPECT_EQ(Line3::is_collinear_nearly(a, b), c.nearly);
        // The largest difference in the table is 2, between the x components 1 and -1 of the
        // opposite directions. A tolerance of 3 therefore accepts every row, even those the
        // stricter comparisons reject.
        EXPECT_TRUE(Line3::is_collinear_by_tolerance(a, b, 3.0f));
    }
}

TEST(Segment3, FootOfPerpendicularInside) {
    const LineSegment3 segment({0, 0, 0}, {10, 0, 0});
    struct Case {
        float x;
        Vector3 direction;
        bool inside;
    };
    // Lines perpendicular to the x axis crossing it at x; the foot exactly at point 1 gives a
    // zero vector and so false, exactly at point 2 true.
    const Case cases[] = {
        {5, {0, 1, 0}, true},    {10, {0, 1, 0}, true},     {12, {0, 1, 0}, false},
        {-1, {0, 1, 0}, false},  {0, {0, 1, 0}, false},     {5, {0, 0, 3}, true},
        {9.5f, {0, 1, 1}, true}, {10.5f, {0, 0, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // The line starts at y = -4. With a direction along z it passes the x axis at a distance
        // of 4, and the foot on the segment's line is still (x, 0, 0), so only x decides whether
        // it is inside.
        EXPECT_EQ(segment.isFootOfPerpendicularInside(Line3({c.x, -4, 0}, c.direction)), c.inside);
    }
    // A line parallel to the segment has no single foot.
    EXPECT_FALSE(segment.isFootOfPerpendicularInside(Line3({0, 1, 0}, {1, 0, 0})));
    // A segment of length 0 has no direction.
    EXPECT_FALSE(LineSegment3({1, 1, 1}, {1, 1, 1})
                     .isFootOfPerpendicularInside(Line3({1, 0, 0}, {0, 1, 0})));
}

TEST(Segment3, DeltasAndText) {
    LineSegment3 segment;
    segment.set({1, 2, 3}, {4, 0, 3.5f});
    // Deltas are point 2 minus point 1: 4 - 1 = 3, 0 - 2 = -2 and 3.5 - 3 = 0.5.
    EXPECT_FLOAT_EQ(segment.getDeltaX(), 3.0f);
    EXPECT_FLOAT_EQ(segment.getDeltaY(), -2.0f);
    EXPECT_FLOAT_EQ(segment.getDeltaZ(), 0.5f);
    EXPECT_EQ(segment.getPoint2Copy(), Vector3(4, 0, 3.5f));
    EXPECT_EQ(segment.toString(),
              QStringLiteral("[+1.000, +2.000, +3.000]-[+4.000, +0.000, +3.500], deltaX:3.000000, "
                             "deltaY:-2.000000, deltaZ:0.500000"));
}

TEST(PlaneGeometry, DistancesIntersectionsAndProjections) {
    // The normal has length 2, but the distance is 3 and not 6, so its length is divided out.
    EXPECT_FLOAT_EQ(Plane::getDistance({0, 0, 0}, {0, 0, 2}, {1, 1, 3}), 3.0f);
    EXPECT_FLOAT_EQ(Plane::getDistance({0, 0, 0}, {0, 0, 2}, {1, 1, -3}), 3.0f);
    EXPECT_FLOAT_EQ(Plane::getDistanceDirected({0, 0, 0}, {0, 0, 2}, {1, 1, 3}), 3.0f);
    // The directed distance is negative on the side the normal points away from; getDistance drops
    // that sign.
    EXPECT_FLOAT_EQ(Plane::getDistanceDirected({0, 0, 0}, {0, 0, 2}, {1, 1, -3}), -3.0f);
    // From (0, 0, 1) to (5, 4, 9) is (5, 4, 8), and its dot product with (0, -1, 0) is -4.
    EXPECT_FLOAT_EQ(Plane::getDistanceDirected({0, 0, 1}, {0, -1, 0}, {5, 4, 9}), -4.0f);

    const Plane ground({0, 0, 0}, {0, 0, 1});
    EXPECT_TRUE(near3(ground.getIntersection(Line3({0, 0, 5}, {0, 0, -1})), {0, 0, 0}));
    // The line falls from z = 4 by 2 per step, so it reaches the plane after two steps, at x = 1 +
    // 2 = 3.
    EXPECT_TRUE(near3(ground.getIntersection(Line3({1, 2, 4}, {1, 0, -2})), {3, 2, 0}));
    EXPECT_TRUE(
        near3(Plane::getIntersection({0, 0, 3}, {0, 0, 1}, {1, 1, 1}, {0, 0, 0.5f}), {1, 1, 3}));

    // The cross product of the two vectors is (0, 0, 6); the result is brought to length one.
    EXPECT_TRUE(near3(Plane::getNormal({2, 0, 0}, {0, 3, 0}), {0, 0, 1}));
    EXPECT_TRUE(near3(Plane::getProjectedVector({0, 0, 1}, {1, 2, 3}), {1, 2, 0}));
    // Unlike the distances, the projection needs a unit normal: with length 2 the result grows by
    // the squared length, from (1, 2, 0) to (4, 8, 0).
    EXPECT_TRUE(near3(Plane::getProjectedVector({0, 0, 2}, {1, 2, 3}), {4, 8, 0}));

    EXPECT_EQ(ground.getNormal(), Vector3(0, 0, 1));
    EXPECT_EQ(ground.toString(),
              QStringLiteral("[+0.000, +0.000, +0.000], [+0.000, +0.000, +1.000]"));
}

// INVALID stands for every case without one representable meeting point. In the nearly parallel
// row the line parameter is 1e30 / 1e-30 = 1e60, far above the largest float of about 3.4e38, so a
// test for a zero denominator alone would not catch it.
TEST(PlaneGeometry, DegenerateCasesGiveInvalidOrFiniteValues) {
    // A line parallel to the plane, inside it or not.
    EXPECT_EQ(Plane::getIntersection({0, 0, 0}, {0, 0, 1}, {0, 0, 5}, {1, 0, 0}), Vector3::INVALID);
    // The line lies in the plane and shares all its points with it, but there is no single one to
    // return.
    EXPECT_EQ(Plane::getIntersection({0, 0, 0}, {0, 0, 1}, {0, 0, 0}, {0, 1, 0}), Vector3::INVALID);
    // A line so nearly parallel that the meeting point lies beyond the float range.
    EXPECT_EQ(Plane::getIntersection({0, 0, 0}, {0, 0, 1}, {0, 0, 1e30f}, {1, 0, -1e-30f}),
              Vector3::INVALID);
    // A line without direction.
    EXPECT_EQ(Plane::getIntersection({0, 0, 0}, {0, 0, 1}, {0, 0, 5}, {0, 0, 0}), Vector3::INVALID);

    // A plane without normal has no side: the distance from its position.
    const float d = Plane::getDistance({1, 0, 0}, {0, 0, 0}, {1, 3, 4});
    EXPECT_TRUE(std::isfinite(d));
    EXPECT_FLOAT_EQ(d, 5.0f);
    // Without a normal there is no sign either, so the directed version returns the same positive
    // 5.
    EXPECT_FLOAT_EQ(Plane::getDistanceDirected({1, 0, 0}, {0, 0, 0}, {1, 3, 4}), 5.0f);
    // The two vectors are parallel and their cross product is zero. Only finiteness is required
    // here, so the test does not fix which vector comes back.
    EXPECT_TRUE(finite(Plane::getNormal({1, 0, 0}, {2, 0, 0})));
}

TEST(CircleGeometry, RatioOnlyAfterSetRadius) {
    vek::Circle circle;
    EXPECT_EQ(circle.getCenter(), Vector2(0, 0));
    EXPECT_FLOAT_EQ(circle.getRadius(), 1.0f);
    EXPECT_FLOAT_EQ(circle.capRadius, 1.0f);
    EXPECT_FLOAT_EQ(circle.capHeight, 1.0f);
    // The ratio is not derived from the initial radius of 1; it stays 0 until setRadius is called,
    // so code that needs it must call setRadius first.
    EXPECT_FLOAT_EQ(circle.getPiDiameterRatio(), 0.0f);

    EXPECT_FLOAT_EQ(circle.setRadius(2.0f), 2.0f);
    // For radius 2 the diameter is 4, which gives PI / 4, about 0.785398.
    EXPECT_FLOAT_EQ(circle.getPiDiameterRatio(), vek::GMath::PI / 4.0f);
    EXPECT_NEAR(circle.getPiDiameterRatio(), 0.7853982f, 1e-7f);

    circle.setCenter(Vector2(1, -1));
    // The copy must carry the stored ratio along, since no setRadius is called on it. The text
    // also shows that setRadius(2) left capRadius and capHeight at 1.
    const vek::Circle copy(circle);
    EXPECT_EQ(copy.toString(),
              QStringLiteral("vCenter:[1.000000, -1.000000], radius:2.000000, capRadius:1.000000, "
                             "capHeight:1.000000, piDiameterRatio:0.785398"));
}

TEST(GeometryTexts, PointUnderDecimalCommaLocale) {
    // The same texts are built twice, once before and once after the locale switch, so a
    // conversion that follows the locale shows up as a difference.
    const auto texts = [] {
        vek::Circle circle;
        circle.setRadius(2.5f);
        return QStringList{
            Line2(Vector2(1.5f, -0.25f), Vector2(0, 1)).toString(),
            LineSegment2(Vector2(0.5f, 1), Vector2(2, -1.75f)).toString(),
            Line3({1.5f, 0, -2}, {0, 0.5f, 0}).toString(),
            LineSegment3({0.25f, 0, 0}, {1, 2, 3.5f}).toString(),
            Plane({0, 1.5f, 0}, {0, 0, 1}).toString(),
            circle.toString(),
            vek::GRect(0, 0, 1920, 1080).toString(),
            vek::GThickness(1, 2, 3, 4).toString(),
        };
    };
    const QStringList expected = texts();
    // Fixes one text literally, so the two runs can't simply agree on a wrong format.
    EXPECT_EQ(expected[0], QStringLiteral("[1.500000, -0.250000] - [0.000000, 1.000000]"));
    if (!vektest::setDecimalCommaLocale())
        GTEST_SKIP() << "locale de_DE.UTF-8 is neither installed nor buildable; the "
                        "decimal-comma run is skipped";
    char probe[16];
    // Proves that the switch took effect. If printf still wrote a point, the comparison below
    // would pass without testing anything.
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5") << "the locale should write a decimal comma";
    const QStringList actual = texts();
    // The locale belongs to the whole process, so it is reset before the comparison and later
    // tests are not affected. The check of the probe is an EXPECT for the same reason: an ASSERT
    // would leave the test before this line.
    vektest::resetLocale();
    EXPECT_EQ(actual, expected);
}
