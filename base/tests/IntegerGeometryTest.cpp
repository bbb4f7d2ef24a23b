// Integer 2-D values: rectangles, points, sizes, segments and borders with their texts and
// the parser.
#include "ChildProcess.h"

#include "vek/simple2d.h"

#include <gtest/gtest.h>

#include <limits>

using vek::GDimension;
using vek::GLine;
using vek::GPoint;
using vek::GRect;
using vek::GThickness;

namespace {

// The marker is an ordinary 64-bit number, so it can be written into a single field;
// MarkersPerType uses that to build values that are only partly defined.
constexpr qint64 ND = GPoint::NOT_DEFINED;
constexpr qint64 I64_MIN = std::numeric_limits<qint64>::min();
constexpr qint64 I64_MAX = std::numeric_limits<qint64>::max();
// Adding a multiple of 2^32 leaves the low 32 bits of a number unchanged, and subtracting it once
// gives what a slightly too large value becomes when cut to a signed 32-bit one.
constexpr qint64 TWO_32 = 4294967296LL;

::testing::AssertionResult sameRect(const GRect& actual, const GRect& expected) {
    // The failure text carries only the actual fields; EXPECT_TRUE prints the source expression,
    // which names the expected ones.
    if (actual == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", "
                                         << actual.width << ", " << actual.height << ")";
}

::testing::AssertionResult samePoint(const GPoint& actual, qint64 x, qint64 y) {
    if (actual.x == x && actual.y == y) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ")";
}

}  // namespace

// The plain test counts all four edges as inside, the Exclude one needs a point strictly between
// them. With x = 0 and width 10, x = 10 passes 10 <= 10 but fails 10 < 10, while (9, 1) passes
// both.
TEST(GRectContains, PointsWithAndWithoutEdges) {
    const GRect r(0, 0, 10, 10);
    struct Case {
        qint64 x, y;
        bool inclusive, exclusive;
    };
    const Case cases[] = {
        {5, 5, true, true},    {10, 10, true, false}, {0, 5, true, false},   {0, 0, true, false},
        {10, 0, true, false},  {11, 5, false, false}, {-1, 5, false, false}, {5, 11, false, false},
        {5, -1, false, false}, {9, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(r.containsPoint(c.x, c.y), c.inclusive);
        EXPECT_EQ(r.containsPoint(GPoint(c.x, c.y)), c.inclusive);
        EXPECT_EQ(r.containsPointExclude(c.x, c.y), c.exclusive);
        EXPECT_EQ(r.containsPointExclude(GPoint(c.x, c.y)), c.exclusive);
        // The same points as int arguments must resolve to a usable overload and give the 64-bit
        // answer; the case values are small, so the cast loses nothing.
        EXPECT_EQ(r.containsPoint(static_cast<int>(c.x), static_cast<int>(c.y)), c.inclusive);
    }
    // A rectangle of width 0 still holds its left edge.
    EXPECT_TRUE(GRect(3, 3, 0, 4).containsPoint(3, 5));
    // Left and right edge are both at 3 here, so no x lies strictly between them.
    EXPECT_FALSE(GRect(3, 3, 0, 4).containsPointExclude(3, 5));
    // The argument is a y value, and both the top edge at 0 and the bottom edge at 10 count as
    // inside.
    EXPECT_TRUE(r.containsLineHorz(0));
    EXPECT_TRUE(r.containsLineHorz(10));
    EXPECT_FALSE(r.containsLineHorz(11));
}

// The fraction is dropped first and the inclusive integer test follows. So 10.9 becomes 10 and
// lies on the right edge, and -0.9 becomes 0 and lies on the left one, although neither number is
// between 0 and 10.
TEST(GRectContains, FloatPointsTruncateTowardZero) {
    const GRect r(0, 0, 10, 10);
    struct Case {
        double x, y;
        bool inside;
    };
    // 1e19 is above the largest 64-bit value of about 9.22e18. Converting it, a NaN or an infinity
    // directly to an integer is undefined in C++, so these rows need a defined replacement value
    // that falls outside r.
    const Case cases[] = {
        {10.9, 5.0, true},  // 10
        {-0.9, 5.0, true},  // 0, not -1
        {-1.0, 5.0, false},
        {5.0, 11.0, false},
        {0.5, 10.99, true},
        {1e19, 5.0, false},
        {-1e300, 5.0, false},
        {std::numeric_limits<double>::quiet_NaN(), 5.0, false},
        {std::numeric_limits<double>::infinity(), 5.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(r.containsPoint(c.x, c.y), c.inside);
        // Narrowing to float may change the last digits but not the integer part, so 10.99 still
        // counts as 10.
        EXPECT_EQ(r.containsPoint(static_cast<float>(c.x), static_cast<float>(c.y)), c.inside);
    }
    // Values outside the 64-bit range count as the smallest 64-bit value.
    EXPECT_TRUE(GRect(I64_MIN, 0, 1, 1).containsPoint(-1e30f, 0.0f));
}

// The intersect tests ask whether a corner of the argument lies in the receiver, not whether the
// areas overlap. GRect(3, -5, 2, 20) crosses r, but its corners have y = -5 or y = 15, so the
// answer is false. A rectangle does not intersect itself in the Exclude form, because all its
// corners lie on the edges.
TEST(GRectContains, RectanglesAndAsymmetricIntersects) {
    const GRect r(0, 0, 10, 10);
    struct Case {
        const char* name;
        GRect other;
        bool contains, containsExclude, intersects, intersectsExclude;
    };
    const Case cases[] = {
        {"itself", r, true, false, true, false},
        {"inner", GRect(2, 2, 3, 3), true, true, true, true},
        {"overlapping", GRect(5, 5, 10, 10), false, false, true, true},
        {"touching at a corner", GRect(10, 10, 5, 5), false, false, true, false},
        {"covering", GRect(-5, -5, 20, 20), false, false, false, false},
        {"crossing without a corner inside", GRect(3, -5, 2, 20), false, false, false, false},
        {"apart", GRect(20, 20, 5, 5), false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(r.containsRect(c.other), c.contains);
        EXPECT_EQ(r.containsRectExclude(c.other), c.containsExclude);
        EXPECT_EQ(r.intersects(c.other), c.intersects);
        EXPECT_EQ(r.intersectsExclude(c.other), c.intersectsExclude);
    }
    // Not symmetric: the covering rectangle does have a corner of r inside.
    EXPECT_TRUE(GRect(-5, -5, 20, 20).intersects(r));
}

// Moving an edge keeps the opposite one in place and never leaves a negative size in these cases.
// setRight(4) on x = 10 would give width -6, so the edges swap: x becomes 4, the width 6, and the
// old left edge at 10 is now the right one.
TEST(GRectEdit, SettersKeepTheRectangleNormal) {
    struct Case {
        const char* name;
        GRect start;
        bool right;  // setRight, else setBottom
        qint64 edge;
        GRect expected;
    };
    const Case cases[] = {
        {"right edge left of the left edge", GRect(10, 10, 5, 5), true, 4, GRect(4, 10, 6, 5)},
        {"right edge further right", GRect(10, 10, 5, 5), true, 20, GRect(10, 10, 10, 5)},
        {"right edge on the left edge", GRect(10, 10, 5, 5), true, 10, GRect(10, 10, 0, 5)},
        {"bottom edge above the top edge", GRect(10, 10, 5, 5), false, 4, GRect(10, 4, 5, 6)},
        {"bottom edge further down", GRect(10, 10, 5, 5), false, 12, GRect(10, 10, 5, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GRect r = c.start;
        if (c.right)
            r.setRight(c.edge);
        else
            r.setBottom(c.edge);
        EXPECT_TRUE(sameRect(r, c.expected));
    }

    // From here on each step works on the result of the one before, so inserting or reordering an
    // edit changes all the expected values after it.
    GRect r(10, 20, 30, 40);
    // Every side moves inward by 5, so the position grows by 5 and the size drops by twice that:
    // 30 - 10 = 20 and 40 - 10 = 30. A negative amount grows the rectangle again.
    r.shrink(5);
    EXPECT_TRUE(sameRect(r, GRect(15, 25, 20, 30)));
    r.shrink(-5);
    EXPECT_TRUE(sameRect(r, GRect(10, 20, 30, 40)));
    // Adding a point moves the position only; the size stays.
    r += GPoint(1, -2);
    EXPECT_TRUE(sameRect(r, GRect(11, 18, 30, 40)));
    // The amounts go to x, y, width and height in this order: 11 - 1, 18 + 2, 30 + 10 and 40 - 10.
    r.addValues(-1, 2, 10, -10);
    EXPECT_TRUE(sameRect(r, GRect(10, 20, 40, 30)));
    // The right edge is x + width, 10 + 40 = 50, and not the last coordinate before it; bottom()
    // and the corner getters follow the same rule.
    EXPECT_EQ(r.right(), 50);
    EXPECT_EQ(r.bottom(), 50);
    EXPECT_TRUE(samePoint(r.getTopRight(), 50, 20));
    EXPECT_TRUE(samePoint(r.getBottomLeft(), 10, 50));
    EXPECT_TRUE(samePoint(r.getBottomRight(), 50, 50));
    EXPECT_TRUE(samePoint(r.getPosition(), 10, 20));

    GRect inner(0, 0, 20, 10);
    // The receiver is the outer frame and the argument is the one changed: it keeps its size and
    // gets a new position, (100 - 20) / 2 = 40 and (50 - 10) / 2 = 20.
    GRect(0, 0, 100, 50).setRect2Middle(inner);
    EXPECT_TRUE(sameRect(inner, GRect(40, 20, 20, 10)));
    GRect wide(0, 0, 15, 10);
    GRect(10, 10, 10, 10).setRect2Middle(wide);  // (10 - 15) / 2 truncates to -2
    EXPECT_TRUE(sameRect(wide, GRect(8, 10, 15, 10)));

    // Half of a negative size is cut toward zero before it is added: -3 / 2 gives -1, and 10 + (-5
    // / 2) gives 8. Rounding down would give -2 and 7.
    EXPECT_TRUE(samePoint(GRect(0, 0, -3, 5).getMiddle(), -1, 2));
    EXPECT_TRUE(samePoint(GRect(10, 10, 5, -5).getMiddle(), 12, 8));

    // Without a position the rectangle starts at (0, 0). The constructor with two numbers likewise
    // takes width and height, not x and y.
    const GRect fromSize(GDimension(7, 8));
    EXPECT_TRUE(sameRect(fromSize, GRect(0, 0, 7, 8)));
    EXPECT_TRUE(fromSize.getSize().equals(GDimension(7, 8)));
    EXPECT_TRUE(sameRect(GRect(7, 8), fromSize));
}

TEST(GRectEdit, ArithmeticWrapsInsteadOfOverflowing) {
    // Plain 64-bit arithmetic without checks; the undefined-behaviour sanitizer stays quiet.
    EXPECT_EQ(GRect(I64_MAX, 0, 1, 1).right(), I64_MIN);
    // I64_MAX - I64_MIN is 2^64 - 1, which is -1 in 64 bits. The setter then treats it like any
    // negative width and moves x to the new edge with width 1.
    GRect r(I64_MIN, 0, 0, 0);
    r.setRight(I64_MAX);  // the width wraps to -1, so the edges swap
    EXPECT_TRUE(sameRect(r, GRect(I64_MAX, 0, 1, 0)));
    // The right edge I64_MAX + 10 wraps to a value near I64_MIN, so even the left edge's own x
    // lies beyond it and counts as outside.
    EXPECT_FALSE(GRect(I64_MAX, 0, 10, 10).containsPoint(I64_MAX, 5));
}

// The intersection takes the larger left and top and the smaller right and bottom edge without
// testing for a gap. For the rectangles apart this is 20 and 10, hence width 10 - 20 = -10;
// callers must look at the sign of the size. The union instead skips an operand with a negative
// size and returns the other one.
TEST(GRectCombine, IntersectedAndUnionRectangles) {
    struct Case {
        const char* name;
        GRect a, b, intersected, united;
    };
    // In the last two rows 5000000000 is cut to 705032704 and 3000000000 to -1294967296, so a real
    // overlap can come out with a negative width. The union keeps the full 64-bit size.
    const Case cases[] = {
        {"apart", GRect(0, 0, 10, 10), GRect(20, 20, 5, 5), GRect(20, 20, -10, -10),
         GRect(0, 0, 25, 25)},
        {"overlapping", GRect(0, 0, 10, 10), GRect(5, 5, 10, 10), GRect(5, 5, 5, 5),
         GRect(0, 0, 15, 15)},
        {"touching", GRect(0, 0, 10, 10), GRect(10, 0, 5, 10), GRect(10, 0, 0, 10),
         GRect(0, 0, 15, 10)},
        {"a empty", GRect(0, 0, -1, 5), GRect(1, 2, 3, 4), GRect(1, 2, -2, 3), GRect(1, 2, 3, 4)},
        {"b empty", GRect(1, 2, 3, 4), GRect(0, 0, 5, -1), GRect(1, 2, 3, -3), GRect(1, 2, 3, 4)},
        // Width and height of the overlap are 32-bit values.
        {"wider than 32 bits", GRect(0, 0, 5000000000LL, 10), GRect(0, 0, 5000000000LL, 10),
         GRect(0, 0, 5000000000LL - TWO_32, 10), GRect(0, 0, 5000000000LL, 10)},
        {"wrapping to negative", GRect(0, 0, 3000000000LL, 10), GRect(0, 0, 3000000000LL, 10),
         GRect(0, 0, 3000000000LL - TWO_32, 10), GRect(0, 0, 3000000000LL, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(sameRect(GRect::getIntersectedRect(c.a, c.b), c.intersected));
        // No expected field is 9, so a field that the output-parameter form fails to write shows
        // up in the comparison.
        GRect out(9, 9, 9, 9);
        GRect::getIntersectedRect(out, c.a, c.b);
        EXPECT_TRUE(sameRect(out, c.intersected));
        EXPECT_TRUE(sameRect(GRect::getUnionRect(c.a, c.b), c.united));
    }
    // The marker is negative, so a not-defined rectangle counts as empty.
    EXPECT_TRUE(
        sameRect(GRect::getUnionRect(GRect::INVALID, GRect(1, 2, 3, 4)), GRect(1, 2, 3, 4)));
    EXPECT_TRUE(
        sameRect(GRect::getUnionRect(GRect(1, 2, 3, 4), GRect::INVALID), GRect(1, 2, 3, 4)));
}

// For a point or a size with one marked field both isDefined() or isValid() and isNotDefined() are
// false, so neither is the negation of the other. For a rectangle, a segment or a border one
// marked field is enough to make isNotDefined() true.
TEST(GeomNotDefined, MarkersPerType) {
    GPoint onlyX(ND, 5);
    EXPECT_FALSE(onlyX.isDefined());
    EXPECT_FALSE(onlyX.isNotDefined());
    EXPECT_TRUE(GPoint::INVALID.isNotDefined());
    EXPECT_TRUE(GPoint::getNotdefined().isNotDefined());
    onlyX.setInvalid();
    EXPECT_TRUE(onlyX.isNotDefined());
    EXPECT_TRUE(samePoint(onlyX, -2147483648LL, -2147483648LL));

    GDimension onlyHeight(3, ND);
    EXPECT_FALSE(onlyHeight.isValid());
    EXPECT_FALSE(onlyHeight.isNotDefined());
    onlyHeight.setNotDefined();
    EXPECT_TRUE(onlyHeight.isNotDefined());
    EXPECT_TRUE(GDimension::INVALID.isNotDefined());

    GRect onlyWidth(1, 2, ND, 4);
    EXPECT_FALSE(onlyWidth.isDefined());
    EXPECT_TRUE(onlyWidth.isNotDefined());
    EXPECT_TRUE(GRect(1, 2, 3, 4).isValid());
    EXPECT_TRUE(sameRect(GRect::getNotdefined(), GRect(ND, ND, ND, ND)));
    EXPECT_TRUE(sameRect(GRect::INVALID, GRect(ND, ND, ND, ND)));
    GRect r(1, 2, 3, 4);
    r.setNotDefined();
    EXPECT_TRUE(sameRect(r, GRect::INVALID));
    // The marker is -2^31, not the 64-bit minimum.
    EXPECT_TRUE(GRect(I64_MIN, 0, 1, 1).isValid());

    GLine line(1, 2, 3, ND);
    EXPECT_FALSE(line.isDefined());
    EXPECT_TRUE(line.isNotDefined());
    EXPECT_TRUE(GLine::INVALID.isNotDefined());
    EXPECT_TRUE(GLine(1, 2, 3, 4).isValid());

    GThickness t(1, ND, 3, 4);
    EXPECT_FALSE(t.isDefined());
    EXPECT_TRUE(t.isNotDefined());
    EXPECT_TRUE(GThickness::getNotdefined().isNotDefined());
    // Zero is a real value and distinct from the marker, so the zero border is defined.
    EXPECT_TRUE(GThickness::thickness0.isZero());
    EXPECT_TRUE(GThickness::thickness0.isDefined());

    // A normal rectangle needs more than being defined: a width of 0 fails, and so does a negative
    // x with a proper size.
    EXPECT_TRUE(GRect(0, 0, 1, 1).isNormal());
    EXPECT_FALSE(GRect(0, 0, 0, 1).isNormal());
    EXPECT_FALSE(GRect(-1, 0, 1, 1).isNormal());
}

TEST(GPointNear, LowHalvesOnly) {
    struct Case {
        const char* name;
        GPoint a, b;
        int d;
        bool near;
    };
    // Each axis is compared on its own and the limit is inclusive: (5, 3) and (6, 2) are near for
    // d = 1 although the two differences add up to 2. Only the low 32 bits count, so 5 + 2^32
    // equals 5. A difference of 2^31 exceeds even the largest int limit, and a negative limit
    // rejects equal points.
    const Case cases[] = {
        {"equal", GPoint(5, 3), GPoint(5, 3), 0, true},
        {"one apart, d = 0", GPoint(5, 3), GPoint(6, 3), 0, false},
        {"one apart, d = 1", GPoint(5, 3), GPoint(6, 2), 1, true},
        {"two apart, d = 1", GPoint(5, 3), GPoint(5, 5), 1, false},
        {"equal low halves", GPoint(5, 3), GPoint(5 + TWO_32, 3 - 3 * TWO_32), 0, true},
        {"half the 32-bit range apart", GPoint(0, 0), GPoint(2147483648LL, 0), 2147483647, false},
        {"negative distance", GPoint(0, 0), GPoint(0, 0), -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.isInTheNearOf(c.b, c.d), c.near);
    }
    GPoint p(1, 2);
    p += GPoint(10, 20);
    EXPECT_TRUE(samePoint(p, 11, 22));
    p -= GPoint(1, 30);
    EXPECT_TRUE(samePoint(p, 10, -8));
    // Point sums wrap like the rectangle edges do: I64_MAX + 1 becomes I64_MIN.
    p.setXY(I64_MAX, 0);
    p += GPoint(1, 0);
    EXPECT_TRUE(samePoint(p, I64_MIN, 0));
}

// Rectangles and sizes put a dot between groups of three digits, so 1920 is written 1.920; borders
// write 1000 without one. That dot is why fromString cannot read large values back.
TEST(GeomTexts, WrittenWithGroupingOrPlain) {
    EXPECT_EQ(GRect(0, 0, 1920, 1080).toString(), QStringLiteral("(0, 0, 1.920, 1.080)"));
    EXPECT_EQ(GRect(-1234567, 0, 5, 1000000).toString(),
              QStringLiteral("(-1.234.567, 0, 5, 1.000.000)"));
    EXPECT_EQ(GThickness(1, 2, 3, 4).toString(),
              QStringLiteral("(top:1, left:2, bottom:3, right:4)"));
    EXPECT_EQ(GThickness(1000, -2000, 3, 4).toString(),
              QStringLiteral("(top:1000, left:-2000, bottom:3, right:4)"));
    EXPECT_EQ(GPoint(-5, 7).toString(), QStringLiteral("(-5, 7)"));
    EXPECT_EQ(GDimension(1920, 1080).toString(), QStringLiteral("(1.920, 1.080)"));
    EXPECT_EQ(GThickness::thickness0.toString(),
              QStringLiteral("(top:0, left:0, bottom:0, right:0)"));
    // One number sets all four sides. The width is left + right and the height top + bottom, so
    // (1, 2, 3, 4) gives 2 + 4 = 6 and 1 + 3 = 4.
    const GThickness t(2);
    EXPECT_EQ(t.getWidth(), 4);
    EXPECT_EQ(t.getHeight(), 4);
    EXPECT_EQ(GThickness(1, 2, 3, 4).getWidth(), 6);
    EXPECT_EQ(GThickness(1, 2, 3, 4).getHeight(), 4);
}

// The text is cut at runs of commas, spaces and tabs, and empty pieces are dropped. Only the
// number of pieces decides whether the result is defined; a piece that is no 64-bit integer
// becomes 0. So "x, 4" gives (0, 4), while "1;2" is a single piece and gives a not-defined value.
TEST(GeomFromString, PiecesAndSeparators) {
    struct PointCase {
        const char* text;
        bool defined;
        qint64 x, y;
    };
    const PointCase points[] = {
        {"10,20", true, 10, 20},
        {"10 20", true, 10, 20},
        {"10 ,\t20", true, 10, 20},
        {",, 10,,\t\t20 ,", true, 10, 20},
        {"-7, +8", true, -7, 8},
        {"x, 4", true, 0, 4},
        {"1.5, 4", true, 0, 4},
        {"9223372036854775807, -9223372036854775808", true, I64_MAX, I64_MIN},
        {"99999999999999999999, 1", true, 0, 1},
        {"5", false, 0, 0},
        {"1, 2, 3", false, 0, 0},
        {"", false, 0, 0},
        {" ,\t", false, 0, 0},
        {"1;2", false, 0, 0},
        // The written form is not read back: "(5" and "7)" are no numbers.
        {"(5, 7)", true, 0, 0},
    };
    for (const PointCase& c : points) {
        SCOPED_TRACE(c.text);
        const GPoint p = GPoint::fromString(c.text);
        if (c.defined) {
            EXPECT_TRUE(samePoint(p, c.x, c.y));
        } else {
            EXPECT_TRUE(p.isNotDefined());
        }
        // Sizes follow the same rules, with the first number as width and the second as height, so
        // the table serves both types.
        const GDimension d = GDimension::fromString(c.text);
        if (c.defined) {
            EXPECT_EQ(d.width, c.x);
            EXPECT_EQ(d.height, c.y);
        } else {
            EXPECT_TRUE(d.isNotDefined());
        }
    }

    EXPECT_TRUE(GRect::fromString("1, 2, 3").isNotDefined());
    EXPECT_TRUE(GRect::fromString("1, 2, 3, 4, 5").isNotDefined());
    EXPECT_TRUE(sameRect(GRect::fromString("1 2\t3,4"), GRect(1, 2, 3, 4)));
    // "(0, 0, 1.920, 1.080)" has the right number of pieces, but "(0", "1.920" and "1.080)" are no
    // integers, so the result is a defined rectangle of zeros. The temporary byte array lives
    // until the end of the full expression, which keeps the pointer valid during the call.
    EXPECT_TRUE(sameRect(GRect::fromString(GRect(0, 0, 1920, 1080).toString().toUtf8().constData()),
                         GRect(0, 0, 0, 0)));

    const GLine line = GLine::fromString("1, -2, 3, 4");
    EXPECT_TRUE(samePoint(line.p1, 1, -2));
    EXPECT_TRUE(samePoint(line.p2, 3, 4));
    EXPECT_TRUE(GLine::fromString("1, 2").isNotDefined());

    // Borders are read in the order top, left, bottom, right, the same order in which toString()
    // writes them.
    const GThickness t = GThickness::fromString("1 2 3 4");
    EXPECT_EQ(t.top, 1);
    EXPECT_EQ(t.left, 2);
    EXPECT_EQ(t.bottom, 3);
    EXPECT_EQ(t.right, 4);
    // Four pieces are found and none is a number, so the text yields the zero border and not a
    // not-defined one.
    EXPECT_TRUE(GThickness::fromString("(top:1, left:2, bottom:3, right:4)").isZero());
    EXPECT_TRUE(GThickness::fromString("1 2 3").isNotDefined());
}

// This runs in a child process because a null text ends the process. The last argument names the
// type to try. Reaching the return means that the call came back or the name matched no branch,
// and exit code 0 then fails the parent's check.
VEK_TEST_CHILD(geometryGeomFromStringNull) {
    const QString type = QString::fromLocal8Bit(argv[argc - 1]);
    if (type == QLatin1String("GRect")) GRect::fromString(nullptr);
    if (type == QLatin1String("GPoint")) GPoint::fromString(nullptr);
    if (type == QLatin1String("GDimension")) GDimension::fromString(nullptr);
    if (type == QLatin1String("GLine")) GLine::fromString(nullptr);
    if (type == QLatin1String("GThickness")) GThickness::fromString(nullptr);
    return 0;
}

// The parameter is the type name handed to the child, so it must match one of the names compared
// there exactly.
class GeomFromStringNull : public ::testing::TestWithParam<const char*> {};

TEST_P(GeomFromStringNull, EndsTheProcessThroughTheNullPointerHandler) {
    const vektest::ChildResult r =
        vektest::runChild("geometryGeomFromStringNull", {QString::fromLatin1(GetParam())});
    // Exit code 1 without a crash shows an orderly end by the handler, not a signal from reading
    // address 0.
    EXPECT_EQ(r.exitCode, 1) << r.all().toStdString();
    EXPECT_FALSE(r.crashed);
    // The expected text stops after "LINE:", so the check does not depend on where in the source
    // the null test stands.
    EXPECT_TRUE(r.out.contains("nullptr:pStr == NULL\nmath/simple/simple2d\nLINE:"))
        << r.all().toStdString();
}

// A further type needs an entry here and a branch in geometryGeomFromStringNull.
INSTANTIATE_TEST_SUITE_P(AllTypes, GeomFromStringNull,
                         ::testing::Values("GRect", "GPoint", "GDimension", "GLine", "GThickness"));
