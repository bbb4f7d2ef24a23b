// Vectors: markers, division by zero, normalisation, comparisons, angles, products and texts.
#include "TableRows.h"
#include "vek/GMath.h"
#include "vek/Matrix2.h"
#include "vek/Matrix3.h"
#include "vek/Matrix4.h"
#include "vek/Matrix4d.h"
#include "vek/Vector2.h"
#include "vek/Vector3.h"
#include "vek/Vector4.h"
#include "vek/Vector4d.h"

#include <QString>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

using vek::GMath;
using vek::Matrix2;
using vek::Matrix3;
using vek::Matrix4;
using vek::Matrix4d;
using vek::Vector2;
using vek::Vector3;
using vek::Vector4;
using vek::Vector4d;

namespace {

// Compares with a tolerance for each component, because the vectors' own == is bitwise and would
// fail on the last digit of a rotated or scaled result.
void expectNear(const Vector3& actual, const Vector3& expected, float tol) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], tol)
            << actual.toString(true).toStdString() << " component " << i;
}

void expectNear(const Vector4& actual, const Vector4& expected, float tol) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], tol)
            << actual.toString().toStdString() << " component " << i;
}

// Exact comparison is right here: the invalid marker is assigned, not computed, so each component
// must be FLT_MAX to the bit.
bool allFltMax(const float* c, int n) {
    for (int i = 0; i < n; ++i)
        if (c[i] != FLT_MAX) return false;
    return true;
}

// Scoped switch of the unit-length checks.
class CheckNormalizing {
public:
    // The old value is read before the body overwrites it, so the destructor can restore the
    // process-wide flag even when a failed assertion leaves the scope early.
    explicit CheckNormalizing(bool on) : m_old(GMath::CHECK_NORMALIZING) {
        GMath::CHECK_NORMALIZING = on;
    }
    ~CheckNormalizing() { GMath::CHECK_NORMALIZING = m_old; }

private:
    bool m_old;
};

}  // namespace

// A zero divisor yields no infinities or NaN: the whole vector becomes the INVALID marker, which
// isValid and toString recognise. computeNDC divides by w, so w = 0 takes the same path.
TEST(Vector, DivisionByZeroGivesInvalid) {
    const Vector2 v2 = Vector2(3, 4) / 0.0f;
    Vector2 v2inPlace(3, 4);
    v2inPlace /= 0.0f;
    Vector3 v3(1, 2, 3);
    v3.scaleInverse(0.0f);
    const Vector3 v3copy = Vector3(1, 2, 3) / 0.0f;
    Vector4 v4(1, 2, 3, 0);
    v4.computeNDC();
    Vector4d v4d(1, 2, 3, 0);
    v4d.computeNDC();

    const struct {
        const char* what;
        bool valid;
        // The float vectors are tested component by component; the double vector is compared as
        // memory with its own INVALID constant.
        bool allMax;
        QString text;
        QString expected;
    } cases[] = {
        {"Vector2 /", v2.isValid(), allFltMax(v2, 2), v2.toString(), "Vector2-INVALID"},
        {"Vector2 /=", v2inPlace.isValid(), allFltMax(v2inPlace, 2), v2inPlace.toString(),
         "Vector2-INVALID"},
        {"Vector3 scaleInverse", v3.isValid(), allFltMax(v3, 3), v3.toString(), "Vector3-INVALID"},
        {"Vector3 /", v3copy.isValid(), allFltMax(v3copy, 3), v3copy.toString(true),
         "Vector3-INVALID"},
        {"Vector4 computeNDC", v4.isValid(), allFltMax(v4.getTuple(), 4), v4.toString(),
         "Vector4-INVALID"},
        {"Vector4d computeNDC", v4d.isValid(), v4d.compareMemory(Vector4d::INVALID) == 0,
         v4d.toString(), "Vector4d-INVALID"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        EXPECT_FALSE(c.valid) << c.what;
        EXPECT_TRUE(c.allMax) << c.what;
        EXPECT_EQ(c.text.toStdString(), c.expected.toStdString()) << c.what;
    }
    // The double marker is FLT_MAX widened to double, not DBL_MAX, so float and double vectors
    // share one marker value.
    EXPECT_EQ(Vector4d::INVALID.getX(), 3.4028234663852886e38);
}

TEST(Vector, SetLengthOfZeroGivesInvalid) {
    // A zero vector has no direction to stretch, so setLength marks it invalid, whereas normalize
    // leaves such a vector as it is.
    Vector2 v2;
    v2.setLength(2.0f);
    EXPECT_EQ(v2, Vector2::INVALID);
    Vector3 v3;
    v3.setLength(2.0f);
    EXPECT_EQ(v3, Vector3::INVALID);
    // A length that underflows to 0 is a zero length too.
    Vector3 tiny(1e-30f, 0, 0);
    // The square of 1e-30 is 1e-60, far below the smallest float, so the computed length is
    // exactly 0 although x is not.
    tiny.setLength(1.0f);
    EXPECT_FALSE(tiny.isValid());

    Vector3 v(0, 3, 4);
    // The length is 5, so the factor is 10 / 5 = 2 and (0, 3, 4) becomes (0, 6, 8).
    v.setLength(10.0f);
    expectNear(v, Vector3(0, 6, 8), 1e-5f);
    Vector2 w(3, 4);
    w.setLength(1.0f);
    EXPECT_NEAR(w.getX(), 0.6f, 1e-6f);
    EXPECT_NEAR(w.getY(), 0.8f, 1e-6f);
}

TEST(Vector, ComputeNdcDividesByW) {
    Vector4 v(2, 4, -6, 2);
    // All four components are divided, so w itself ends as 1: (2, 4, -6, 2) becomes (1, 2, -3, 1).
    v.computeNDC();
    EXPECT_EQ(v.toString().toStdString(), "[+1.000, +2.000, -3.000, +1.000]");
    Vector4d d(2, 4, -6, 4);
    d.computeNDC();
    EXPECT_EQ(d.toString().toStdString(), "[+0.500, +1.000, -1.500, +1.000]");
}

TEST(Vector, NormalizeLeavesShortVectorsUnchanged) {
    const float tiny = GMath::EPSILON * 0.5f;
    // The last case has a length of exactly EPSILON and must stay unchanged too, so only longer
    // vectors are scaled.
    const Vector3 cases3[] = {Vector3(0, 0, 0), Vector3(tiny, 0, 0), Vector3(0, 0, GMath::EPSILON)};
    for (const Vector3& c : cases3) {
        SCOPED_TRACE(vektest::rowLabel(cases3, c));
        Vector3 v(c);
        // normalize works in place and returns the vector, while getNormal can be called on a
        // const one. Bitwise equality proves that not even rounding touched the components.
        EXPECT_EQ(v.normalize(), c) << c.toString(true).toStdString();
        EXPECT_EQ(c.getNormal(), c);
    }
    Vector2 zero2;
    EXPECT_EQ(zero2.normalize(), Vector2(0, 0));
    Vector2 tiny2(tiny, 0);
    EXPECT_EQ(!tiny2, Vector2(tiny, 0));

    Vector3 v(3, 0, 4);
    // The ! operator normalises v itself and is no truth test; the statement has an effect
    // although its result is dropped.
    !v;
    expectNear(v, Vector3(0.6f, 0, 0.8f), 1e-6f);
    EXPECT_TRUE(v.isNormalized());
    Vector2 w(0, -5);
    w.normalize();
    EXPECT_EQ(w, Vector2::UNIT_Y_NEGATIVE);
}

TEST(Vector, IsNormalizedBandIncludesItsBounds) {
    // Both limits of the band count as normalised. It is narrow: a deviation of 0.00001 on either
    // side is already outside.
    const struct {
        float length;
        bool normalized;
    } cases[] = {{GMath::MIN_ONE_ALLOWED, true},
                 {GMath::MAX_ONE_ALLOWED, true},
                 {1.0f, true},
                 {0.99999f, false},
                 {1.00001f, false},
                 {0.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        // With a single nonzero component the vector's length is that component, so the limits can
        // be tested without a square root of a sum blurring them.
        EXPECT_EQ(Vector2(c.length, 0).isNormalized(), c.normalized) << c.length;
        EXPECT_EQ(Vector3(0, 0, c.length).isNormalized(), c.normalized) << c.length;
    }
}

TEST(Vector, EqualityIsBitwiseWhileIsEqualTolerates) {
    // 0 and -0 are equal numbers with different sign bits. The == operator compares the bits and
    // says no; isEqual compares values and says yes.
    EXPECT_FALSE(Vector2(0, 0) == Vector2(-0.0f, 0));
    EXPECT_TRUE(Vector2(0, 0) != Vector2(-0.0f, 0));
    EXPECT_TRUE(Vector2(0, 0).isEqual(Vector2(-0.0f, 0)));
    EXPECT_FALSE(Vector3(0, 0, 0) == Vector3(0, -0.0f, 0));
    EXPECT_TRUE(Vector3(0, 0, 0).isEqual(Vector3(0, -0.0f, 0)));

    EXPECT_TRUE(Vector3(1, 1, 1).isEqual(Vector3(1, 1, GMath::MAX_ONE)));
    // Two EPSILON in a single component are enough to break isEqual.
    EXPECT_FALSE(Vector3(1, 1, 1).isEqual(Vector3(1, 1, 1.0f + 2 * GMath::EPSILON)));
    EXPECT_TRUE(Vector3(1, 2, 3).isNearly(Vector3(1.1f, 2.1f, 2.9f), 0.11f));
    // The limit applies to each component alone: y differs by 0.2, which exceeds 0.11 although x
    // and z are within it.
    EXPECT_FALSE(Vector3(1, 2, 3).isNearly(Vector3(1.1f, 2.2f, 2.9f), 0.11f));
    // The limit is inclusive, and 0.5 is exact in binary: differences of 0.5 pass, while 1.4
    // against 2 differs by 0.6 and fails.
    EXPECT_TRUE(Vector2(1, 2).isNearly(Vector2(1.5f, 1.5f), 0.5f));
    EXPECT_FALSE(Vector2(1, 2).isNearly(Vector2(1.5f, 1.4f), 0.5f));
}

// acos gives NaN outside -1 to 1, and rounding alone can push the dot product of two unit vectors
// there. The clamp turns such values into the exact angles 0 and PI.
TEST(Vector, AngleClampsTheDotProduct) {
    const float s = std::sqrt(0.5f);
    const struct {
        Vector3 a;
        Vector3 b;
        float expected;
        float tol;
    } cases[] = {
        {Vector3(1, 0, 0), Vector3(1, 0, 0), 0.0f, 0.0f},
        {Vector3(1, 0, 0), Vector3(-1, 0, 0), GMath::PI, 0.0f},
        {Vector3(1, 0, 0), Vector3(0, 0, 1), GMath::HALF_PI, 1e-6f},
        // The dot product 0.99999994 lies just below 1; acos is steep there.
        {Vector3(s, s, 0), Vector3(s, s, 0), 0.0f, 5e-4f},
        // Not normalised: the dot products 2 and -2 are clamped.
        {Vector3(2, 0, 0), Vector3(1, 0, 0), 0.0f, 0.0f},
        {Vector3(2, 0, 0), Vector3(-1, 0, 0), GMath::PI, 0.0f},
    };
    // A unit vector whose dot product with itself rounds above 1.
    Vector3 over;
    // Steps round a circle by 0.001 radians until rounding lifts a normalised vector's square
    // above 1. The zero vector stands for "not found yet": it keeps the loop running and is what
    // the assertion after it rejects.
    for (int i = 1; i < 10000 && over.isZero(); ++i) {
        Vector3 v(std::cos(i * 0.001f), std::sin(i * 0.001f), 0.3f);
        v.normalize();
        if (v * v > 1.0f) over = v;
    }
    ASSERT_FALSE(over.isZero());

    // The angles must be the same with the unit-length checks on and off, also for the rows whose
    // vectors have length 2.
    for (bool check : {true, false}) {
        CheckNormalizing scope(check);
        for (const auto& c : cases)
            EXPECT_NEAR(c.a.getAngle(c.b), c.expected, c.tol)
                << c.a.toString().toStdString() << c.b.toString().toStdString();
        // Exact equality, since a dot product above 1 is clamped to 1, whose acos is 0.
        EXPECT_EQ(over.getAngle(over), 0.0f);
        EXPECT_EQ(over.getAngle(-over), GMath::PI);
        EXPECT_EQ(Vector2(2, 0).getAngle(Vector2(1, 0)), 0.0f);
        EXPECT_EQ(Vector2(1, 0).getAngle(Vector2(-1, 0)), GMath::PI);
        EXPECT_NEAR(Vector2(0, 1).getAngle(Vector2(1, 0)), GMath::HALF_PI, 1e-6f);
    }
}

TEST(Vector, IsInTheNearOfIsStrict) {
    const Vector2 origin(0, 0);
    const Vector2 p(3, 4);
    // The distance is exactly 5, and a radius of 5 does not include it. By the same rule a point
    // is not near itself at radius 0.
    EXPECT_FALSE(origin.isInTheNearOf(p, 5.0f));
    EXPECT_TRUE(origin.isInTheNearOf(p, 5.0001f));
    EXPECT_FALSE(origin.isInTheNearOf(p, 4.9f));
    EXPECT_FALSE(origin.isInTheNearOf(origin, 0.0f));
}

TEST(Vector, NotDefinedVector2IsValid) {
    Vector2 v(1, 2);
    // Not defined and invalid are separate markers: this one stores FLT_MIN and still passes
    // isValid, while INVALID stores FLT_MAX and counts as defined. Code that needs a usable vector
    // has to ask both questions.
    v.setNotDefined();
    EXPECT_TRUE(v.isNotDefined());
    EXPECT_FALSE(v.isDefined());
    EXPECT_TRUE(v.isValid());
    EXPECT_EQ(v.getX(), FLT_MIN);
    // FLT_MIN is about 1.2e-38, so six decimals show it as zero; the text does not reveal the
    // marker.
    EXPECT_EQ(v.toString().toStdString(), "[0.000000, 0.000000]");
    EXPECT_TRUE(Vector2::INVALID.isDefined());
    EXPECT_FALSE(Vector2::INVALID.isValid());
    // One FLT_MIN component is not enough; the vector counts as not defined when both carry it.
    EXPECT_TRUE(Vector2(FLT_MIN, 0).isDefined());
}

TEST(Vector, CrossProducts) {
    // The products follow the right-hand rule, x % y = z, and swapping the operands flips the
    // sign. For (1,2,3) and (4,5,6): 2*6-3*5 = -3, 3*4-1*6 = 6, 1*5-2*4 = -3. Parallel vectors
    // give zero. Small whole numbers keep the results exact, as the bitwise == needs.
    const struct {
        Vector3 a;
        Vector3 b;
        Vector3 expected;
    } cases[] = {
        {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)},
        {Vector3(0, 1, 0), Vector3(1, 0, 0), Vector3(0, 0, -1)},
        {Vector3(0, 1, 0), Vector3(0, 0, 1), Vector3(1, 0, 0)},
        {Vector3(0, 0, 1), Vector3(1, 0, 0), Vector3(0, 1, 0)},
        {Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(-3, 6, -3)},
        {Vector3(1, 2, 3), Vector3(2, 4, 6), Vector3(0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        EXPECT_EQ(c.a.getCrossProduct(c.b), c.expected);
        EXPECT_EQ(c.a % c.b, c.expected);
        Vector3 inPlace(c.a);
        inPlace %= c.b;
        EXPECT_EQ(inPlace, c.expected);
    }
    EXPECT_EQ(Vector2(1, 0) % Vector2(0, 1), Vector3(0, 0, 1));
    // Two plane vectors give a Vector3 with only z set: 2*5 - 3*4 = -2.
    EXPECT_EQ(Vector2(2, 3).getCrossProduct(Vector2(4, 5)), Vector3(0, 0, -2));
    // The sign tells the handedness of the three vectors: turning the third one round changes 1 to
    // -1.
    EXPECT_EQ(Vector3(1, 0, 0).getScalarTripleProduct(Vector3(0, 1, 0), Vector3(0, 0, 1)), 1.0f);
    EXPECT_EQ(Vector3(1, 0, 0).getScalarTripleProduct(Vector3(0, 1, 0), Vector3(0, 0, -1)), -1.0f);
}

TEST(Vector, RotationsRowAgainstColumn) {
    Matrix3 rz;
    rz.setRotationZ(GMath::HALF_PI);
    Vector3 row(1, 0, 0);
    // Vector3 is multiplied as a row, so (1,0,0) picks out the matrix's first row, (cos, -sin, 0),
    // and lands on -y. Vector4::multiply takes the vector as a column and lands on +y. Exchanging
    // one for the other reverses the rotation.
    row.rotate(rz);
    expectNear(row, Vector3(0, -1, 0), 1e-6f);
    Vector3 viaOperator(1, 0, 0);
    viaOperator *= rz;
    EXPECT_EQ(viaOperator, row);

    Matrix4 m4;
    m4.setRotationZ(GMath::HALF_PI);
    Vector4 column(1, 0, 0, 1);
    column.multiply(m4);
    expectNear(column, Vector4(0, 1, 0, 1), 1e-6f);
    Vector4 left(1, 0, 0, 1);
    // The row form for Vector4, which turns the same way as Vector3::rotate.
    left.multiply_left(m4);
    expectNear(left, Vector4(0, -1, 0, 1), 1e-6f);

    // Vector2 takes the matrix times a column.
    Vector2 v2(1, 0);
    v2.rotate(Matrix2(GMath::HALF_PI));
    EXPECT_NEAR(v2.getX(), 0.0f, 1e-6f);
    EXPECT_NEAR(v2.getY(), 1.0f, 1e-6f);
    Vector2 v2b(1, 2);
    // The constructor takes the matrix row by row: 1*1 + 2*2 = 5 and 3*1 + 4*2 = 11.
    v2b *= Matrix2(1, 2, 3, 4);
    EXPECT_EQ(v2b, Vector2(5, 11));
}

TEST(Vector, Vector4TimesTranslationAndMixedPrecision) {
    Matrix4 t;
    t.translate(Vector3(10, 20, 30));
    Vector4 p(1, 2, 3, 1);
    p.multiply(t);
    EXPECT_EQ(p.toString().toStdString(), "[+11.000, +22.000, +33.000, +1.000]");
    // With w = 0 the translation column is multiplied by zero, so a direction keeps its value
    // where the point with w = 1 was moved.
    Vector4 direction(1, 2, 3, 0);
    direction.multiply(t);
    EXPECT_EQ(direction.toString().toStdString(), "[+1.000, +2.000, +3.000, +0.000]");

    // A Vector4 times a Matrix4d sums in double: 1e8 + 1 - 1e8 keeps the 1.
    Matrix4d big(1e8, 1, -1e8, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    Vector4 f(1, 1, 1, 1);
    f.multiply(big);
    EXPECT_EQ(f.getX(), 1.0f);
    // Near 1e8 neighbouring floats are 8 apart, so 1e8 + 1 rounds back to 1e8 and the sum ends at
    // 0.
    Matrix4 bigFloat(1e8f, 1, -1e8f, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    Vector4 g(1, 1, 1, 1);
    g.multiply(bigFloat);
    EXPECT_EQ(g.getX(), 0.0f);  // float sums lose it
    Vector4d d(1, 1, 1, 1);
    // A double vector sums in double even when the matrix holds floats.
    d.multiply(bigFloat);
    EXPECT_EQ(d.getX(), 1.0);
    // As a row the translation lands in w.
    Vector4d dl(1, 0, 0, 1);
    // The translation sits in the last column, so the row (1,0,0,1) gets w = 1*10 + 1*1 = 11 and
    // x, y, z stay untouched.
    dl.multiply_left(t);
    EXPECT_EQ(dl.toString().toStdString(), "[+1.000, +0.000, +0.000, +11.000]");
    Vector4d dd(1, 2, 3, 1);
    dd.multiply(Matrix4d().translate(Vector3(1, 1, 1)));
    EXPECT_EQ(dd.toString().toStdString(), "[+2.000, +3.000, +4.000, +1.000]");
}

TEST(Vector, ArithmeticAndAccess) {
    Vector3 v(1, 2, 3);
    EXPECT_EQ(v + Vector3(1, 1, 1), Vector3(2, 3, 4));
    EXPECT_EQ(v - Vector3(1, 1, 1), Vector3(0, 1, 2));
    EXPECT_EQ(v * 2.0f, Vector3(2, 4, 6));
    EXPECT_EQ(v / 2.0f, Vector3(0.5f, 1, 1.5f));
    // Between two vectors * is the dot product, 1 + 2 + 3 = 6; with a float it scales.
    EXPECT_EQ(v * Vector3(1, 1, 1), 6.0f);
    EXPECT_EQ(-v, Vector3(-1, -2, -3));
    EXPECT_EQ(Vector3(1, 2, 3).flip(), Vector3(-1, -2, -3));
    Vector3 w(1, -2, 0);
    // Prefix -- negates the vector in place instead of subtracting one. The zero becomes -0, and
    // the bitwise == makes the expected value spell that out.
    --w;
    EXPECT_EQ(w, Vector3(-1, 2, -0.0f));
    EXPECT_EQ(Vector3(0, 3, 4).getLength(), 5.0f);
    EXPECT_EQ(~Vector3(0, 3, 4), 5.0f);
    EXPECT_EQ(v.average(Vector3(3, 2, 1)), Vector3(2, 2, 2));
    EXPECT_EQ(Vector3::interpolateLinear(0.5f, Vector3(0, 0, 0), Vector3(2, 4, 6)),
              Vector3(1, 2, 3));
    EXPECT_TRUE(Vector3().isZero());
    // isZero has no tolerance, so even 1e-30 counts as nonzero.
    EXPECT_FALSE(Vector3(0, 0, 1e-30f).isZero());
    EXPECT_EQ(Vector3(4, 5, 6).setZero(), Vector3::POINT_OF_ORIGIN);
    EXPECT_EQ(Vector3(Vector2(1, 2), 3), Vector3(1, 2, 3));
    // The conversion drops w and does not divide by it; a homogeneous point needs computeNDC
    // first.
    EXPECT_EQ(Vector3(Vector4(1, 2, 3, 4)), Vector3(1, 2, 3));
    EXPECT_EQ(Vector4(Vector3(1, 2, 3), 4).toString().toStdString(),
              "[+1.000, +2.000, +3.000, +4.000]");
    EXPECT_EQ(Vector4(Vector2(1, 2), 3, 4).toString().toStdString(),
              "[+1.000, +2.000, +3.000, +4.000]");

    Vector3 r(1, 2, 3);
    // The index operator and z() hand out references, so these writes change r itself, and the
    // pointer view below shows x, y and z in that order.
    r[1] = 7;
    r.z() = 9;
    const float* p = r;
    EXPECT_EQ(p[0], 1.0f);
    EXPECT_EQ(p[1], 7.0f);
    EXPECT_EQ(p[2], 9.0f);
    const float raw[3] = {4, 5, 6};
    EXPECT_EQ(Vector3(raw), Vector3(4, 5, 6));
    r = raw;
    EXPECT_EQ(r, Vector3(4, 5, 6));

    Vector2 a(1, 2);
    // Each add call returns the vector, so calls can be chained: (1, 2) becomes (2, 2), then (2,
    // 1).
    a.addX(1).addY(-1);
    EXPECT_EQ(a, Vector2(2, 1));
    EXPECT_EQ(a * Vector2(3, 4), 10.0f);
    EXPECT_EQ(a * 2.0f, Vector2(4, 2));
    EXPECT_EQ(a + Vector2(1, 1), Vector2(3, 2));
    EXPECT_EQ(a - Vector2(1, 1), Vector2(1, 0));
    EXPECT_EQ(Vector2(&a), a);
    const float raw2[2] = {7, 8};
    EXPECT_EQ(Vector2(raw2), Vector2(7, 8));
    EXPECT_EQ(a[1], 1.0f);
    EXPECT_EQ(Vector2(3, 4).getLength(), 5.0f);
}

TEST(Vector, SmallerWithinTree) {
    const struct {
        Vector3 a;
        Vector3 b;
        bool smaller;
    } cases[] = {
        {Vector3(0, 0, 0), Vector3(0, 0, 0.2f), true},
        {Vector3(0, 0, 0), Vector3(0, 0, 0.05f), false},
        {Vector3(0, 0, 0), Vector3(-1, -1, 0.2f), true},
        {Vector3(1, 1, 1), Vector3(0, 0, 0), false},
    };
    // A difference counts only beyond the tolerance: 0.2 is enough, 0.05 is not. In the third row
    // the larger z of b decides although its x and y are smaller.
    for (const auto& c : cases) EXPECT_EQ(c.a.isSmaller_within_RBTree(c.b, 0.1f), c.smaller);
    EXPECT_TRUE(Vector2(0, 0).isSmaller_within_RBTree(Vector2(0, 0.2f), 0.1f));
    // An x difference equal to the tolerance does not count, and y is smaller in the second
    // vector, so nothing makes the first one smaller.
    EXPECT_FALSE(Vector2(0, 0).isSmaller_within_RBTree(Vector2(0.1f, -5), 0.1f));
}

TEST(Vector, TextForms) {
    // Vector2 prints six decimals and a sign only for negatives; the others print three decimals
    // with a sign throughout, so -0 stays visible. The long form has thirty decimals and shows
    // what 0.1f really stores. The invalid marker replaces the numbers in the long form too.
    const struct {
        QString text;
        const char* expected;
    } cases[] = {
        {Vector2(1.5f, -2).toString(), "[1.500000, -2.000000]"},
        {Vector3(1, -0.5f, 0.25f).toString(), "[+1.000, -0.500, +0.250]"},
        {Vector3(0, -0.0f, 1234.5678f).toString(false), "[+0.000, -0.000, +1234.568]"},
        {Vector3(0.1f, 0, -1).toString(true),
         "[0.100000001490116119384765625000, 0.000000000000000000000000000000, "
         "-1.000000000000000000000000000000]"},
        {Vector4(1, 2, 3, 4).toString(), "[+1.000, +2.000, +3.000, +4.000]"},
        {Vector4d(-1, 0, 0.25, 2).toString(), "[-1.000, +0.000, +0.250, +2.000]"},
        {Vector3::INVALID.toString(true), "Vector3-INVALID"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text.toStdString(), c.expected);
}
