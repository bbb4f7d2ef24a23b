// Quaternions, orthonormal frames and poses.
#include "TableRows.h"
#include "vek/CoordinateSystem3.h"
#include "vek/GMath.h"
#include "vek/Matrix3.h"
#include "vek/Pose3.h"
#include "vek/Quaternion.h"
#include "vek/Vector3.h"

#include <QString>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <utility>

using vek::CoordinateSystem3;
using vek::GMath;
using vek::Matrix3;
using vek::Pose3;
using vek::Quaternion;
using vek::Vector3;

namespace {

// Compares component by component, with w at index 0. A quaternion and its negative describe the
// same rotation but count as different here, so the sign has to match too.
void expectNear(const Quaternion& actual, const Quaternion& expected, float tol) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], tol)
            << actual.toString().toStdString() << " component " << i;
}

void expectNear(const Vector3& actual, const Vector3& expected, float tol) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], tol)
            << actual.toString(true).toStdString() << " component " << i;
}

void expectNearMatrix(const Matrix3& actual, const Matrix3& expected, float tol) {
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(actual[i], expected[i], tol) << "element " << i;
}

// Unit axes of length one (within the band) and a triple product within 0.01 of +-1.
void expectOrthonormal(const CoordinateSystem3& frame) {
    EXPECT_TRUE(frame.getAbscissa().isNormalized()) << frame.toString().toStdString();
    EXPECT_TRUE(frame.getOrdinate().isNormalized()) << frame.toString().toStdString();
    EXPECT_TRUE(frame.getApplicate().isNormalized()) << frame.toString().toStdString();
    // The triple product is the signed volume of the three axes: +1 for a right-handed frame, -1
    // for a left-handed one. The absolute value accepts both, so a test that cares about
    // handedness must check the sign itself.
    const float t =
        frame.getAbscissa().getScalarTripleProduct(frame.getOrdinate(), frame.getApplicate());
    EXPECT_NEAR(std::fabs(t), 1.0f, 0.01f) << frame.toString().toStdString();
    // Between vectors, * is the dot product. These checks are much finer than the volume: a skew
    // of 0.1 radians lowers the volume by just 0.005, which the band above lets pass, but gives a
    // dot product of about 0.1.
    EXPECT_NEAR(frame.getAbscissa() * frame.getOrdinate(), 0.0f, 1e-5f);
    EXPECT_NEAR(frame.getAbscissa() * frame.getApplicate(), 0.0f, 1e-5f);
    EXPECT_NEAR(frame.getOrdinate() * frame.getApplicate(), 0.0f, 1e-5f);
}

// Also used by the pose test, because the text of a pose contains that of its frame.
const char* const kDefaultFrameText =
    "abscissa:[+1.000, +0.000, +0.000], ordinate:[+0.000, +1.000, +0.000], "
    "applicate:[+0.000, +0.000, +1.000]";

}  // namespace

TEST(Quaternion, ConstructionAndZeroAxis) {
    EXPECT_EQ(Quaternion().toString().toStdString(), "[+1.000, +0.000, +0.000, +0.000]");
    // compareMemory returns 0 for equal, as memcmp does.
    EXPECT_EQ(Quaternion().compareMemory(Quaternion(1, 0, 0, 0)), 0);

    // A zero axis gives the identity, whatever the quaternion held before.
    Quaternion q(0.5f, 0.5f, 0.5f, 0.5f);
    q.set(Vector3(0, 0, 0), 1.0f);
    EXPECT_EQ(q.compareMemory(Quaternion(1, 0, 0, 0)), 0);
    EXPECT_EQ(Quaternion(Vector3(0, 0, 0), 2.0f).compareMemory(Quaternion()), 0);
    // -0.0 counts as zero too.
    EXPECT_EQ(Quaternion(Vector3(-0.0f, 0, 0), 2.0f).compareMemory(Quaternion()), 0);

    Quaternion s;
    // The setters return the object, so they can be chained.
    s.setW(4).setX(3).setY(2).setZ(1);
    EXPECT_EQ(s.getW(), 4.0f);
    EXPECT_EQ(s.getX(), 3.0f);
    EXPECT_EQ(s.getY(), 2.0f);
    EXPECT_EQ(s.getZ(), 1.0f);
    // z sits at index 3, so the tuple is stored as w, x, y, z.
    EXPECT_EQ(s.getTuple()[3], 1.0f);
    EXPECT_EQ(s.setIdentity().compareMemory(Quaternion()), 0);
}

TEST(Quaternion, QuarterTurnAboutZMatchesTheMatrix) {
    // A quaternion holds half the angle: a turn of 90 degrees gives w = cos 45 = 0.707 and z = sin
    // 45 = 0.707.
    const Quaternion q(Vector3(0, 0, 1), GMath::HALF_PI);
    const float h = std::sqrt(0.5f);
    expectNear(q, Quaternion(h, 0, 0, h), 1e-6f);
    EXPECT_TRUE(q.isNormalized());
    EXPECT_EQ(q.toString().toStdString(), "[+0.707, +0.000, +0.000, +0.707]");

    Matrix3 fromQ;
    fromQ.setRotation(q);
    Matrix3 rz;
    rz.setRotationZ(GMath::HALF_PI);
    expectNearMatrix(fromQ, rz, 1e-6f);
    // The way back from the matrix must also give the same sign, since the comparison is by
    // component.
    expectNear(rz.getQuaternion(), q, 1e-6f);
}

TEST(Quaternion, AxisNotOfLengthOneIsUsedUnchanged) {
    // The axis is multiplied by the sine as it comes: w = cos(90 degrees), about 0, and z = 2 *
    // sin(90 degrees) = 2. A caller who wants a pure rotation has to pass an axis of length one.
    const Quaternion q(Vector3(0, 0, 2), GMath::PI);
    expectNear(q, Quaternion(0, 0, 0, 2), 1e-6f);
    // The rounded constant makes this cosine tiny but not exactly 0, so the exact comparison is
    // with the same computation, not with 0.
    EXPECT_EQ(q.getW(), std::cos(GMath::HALF_PI));
    EXPECT_NEAR(q.getLength(), 2.0f, 1e-6f);
    EXPECT_FALSE(q.isNormalized());
}

TEST(Quaternion, ProductOrder) {
    const float h = std::sqrt(0.5f);
    const Quaternion p(Vector3(1, 0, 0), GMath::HALF_PI);
    const Quaternion q(Vector3(0, 1, 0), GMath::HALF_PI);

    Quaternion pq(p);
    pq.multiplyBy(q);
    Quaternion qp(p);
    // Nothing is inverted here; the factors change places. multiplyBy gives p q, this gives q p.
    // With p = (h, h, 0, 0) and q = (h, 0, h, 0) the two differ in the sign of z alone, +0.5
    // against -0.5.
    qp.multiplyInverseBy(q);
    expectNear(pq, Quaternion(0.5f, 0.5f, 0.5f, 0.5f), 1e-6f);
    expectNear(qp, Quaternion(0.5f, 0.5f, 0.5f, -0.5f), 1e-6f);

    Quaternion out;
    // The form with a target leaves p unchanged and returns the target.
    EXPECT_EQ(&p.multiplyBy(out, q), &out);
    EXPECT_EQ(out.compareMemory(pq), 0);
    Quaternion out2;
    // The static form multiplies in the order of its arguments, so q, p must match
    // multiplyInverseBy bit for bit.
    EXPECT_EQ(Quaternion::multiplication(out2, q, p).compareMemory(qp), 0);

    // The matrix of p q is the matrix of p times the matrix of q.
    Matrix3 mp, mq, mpq;
    mp.setRotation(p);
    mq.setRotation(q);
    mp *= mq;
    mpq.setRotation(pq);
    expectNearMatrix(mpq, mp, 1e-6f);
    EXPECT_NEAR(h * h, 0.5f, 1e-7f);
}

TEST(Quaternion, MultiplicationMayWriteIntoAnInput) {
    const Quaternion p0(1, 2, 3, 4);
    const Quaternion q0(-2, 0.5f, 1, -1);
    Quaternion expected;
    // The reference result goes into a separate object, so none of its inputs can be overwritten
    // during the computation.
    Quaternion::multiplication(expected, p0, q0);

    Quaternion p(p0);
    // Every component of the product needs all components of both inputs, so they must be read
    // before the target is written. Here w becomes -2 - 1 - 3 + 4 = -2; if x were then computed
    // with this new w instead of 1, it would be -12 instead of -10.5.
    Quaternion::multiplication(p, p, q0);
    EXPECT_EQ(p.compareMemory(expected), 0) << p.toString().toStdString();
    Quaternion q(q0);
    Quaternion::multiplication(q, p0, q);
    EXPECT_EQ(q.compareMemory(expected), 0) << q.toString().toStdString();
    Quaternion both(p0);
    Quaternion square;
    Quaternion::multiplication(square, p0, p0);
    // The strictest case: the target is both factors at once.
    Quaternion::multiplication(both, both, both);
    EXPECT_EQ(both.compareMemory(square), 0);
    // Hamilton: i j = k, j i = -k.
    Quaternion k;
    Quaternion::multiplication(k, Quaternion(0, 1, 0, 0), Quaternion(0, 0, 1, 0));
    EXPECT_EQ(k.toString().toStdString(), "[+0.000, +0.000, +0.000, +1.000]");
    Quaternion::multiplication(k, Quaternion(0, 0, 1, 0), Quaternion(0, 1, 0, 0));
    EXPECT_EQ(k.toString().toStdString(), "[+0.000, +0.000, +0.000, -1.000]");
}

TEST(Quaternion, NormalizeAndTheZeroQuaternion) {
    Quaternion q(0, 3, 0, 4);
    EXPECT_EQ(q.getLength(), 5.0f);
    // The operator ~ returns the length, here the root of 9 + 16.
    EXPECT_EQ(~q, 5.0f);
    // Between quaternions, * is the dot product, 3 + 4 = 7, and not the rotation product.
    EXPECT_EQ(q * Quaternion(1, 1, 1, 1), 7.0f);
    // Despite its look, ! changes the object: it normalizes in place, dividing by 5.
    !q;
    expectNear(q, Quaternion(0, 0.6f, 0, 0.8f), 1e-6f);
    EXPECT_TRUE(q.isNormalized());

    Quaternion zero(0, 0, 0, 0);
    // A zero length cannot be divided by, so normalize sets the invalid marker, with FLT_MAX in w,
    // instead of leaving NaN values.
    zero.normalize();
    EXPECT_FALSE(zero.isValid());
    EXPECT_EQ(zero.compareMemory(Quaternion::INVALID), 0);
    EXPECT_EQ(zero.getW(), FLT_MAX);
    EXPECT_EQ(zero.toString().toStdString(), "Quaternion-INVALID");
    // The zero quaternion itself counts as valid; it becomes invalid only through normalize.
    EXPECT_TRUE(Quaternion(0, 0, 0, 0).isValid());
}

TEST(Quaternion, IsNormalizedBand) {
    // With x, y and z at 0 the length is w itself. Both limits belong to the band, and a deviation
    // of 0.00001 already lies outside it.
    const struct {
        float w;
        bool normalized;
    } cases[] = {{GMath::MIN_ONE_ALLOWED, true},
                 {GMath::MAX_ONE_ALLOWED, true},
                 {0.99999f, false},
                 {1.00001f, false}};
    for (const auto& c : cases) EXPECT_EQ(Quaternion(c.w, 0, 0, 0).isNormalized(), c.normalized);
    // Raw bytes: 0.0 and -0.0 differ.
    EXPECT_NE(Quaternion(1, 0, 0, 0).compareMemory(Quaternion(1, -0.0f, 0, 0)), 0);
    EXPECT_EQ(Quaternion(1, 2, 3, 4).compareMemory(Quaternion(1, 2, 3, 4)), 0);
}

TEST(CoordinateSystem, DefaultFrameAndText) {
    const CoordinateSystem3 frame;
    EXPECT_EQ(frame.getAbscissa(), Vector3::UNIT_X_POSITIVE);
    EXPECT_EQ(frame.getOrdinate(), Vector3::UNIT_Y_POSITIVE);
    EXPECT_EQ(frame.getApplicate(), Vector3::UNIT_Z_POSITIVE);
    EXPECT_EQ(frame.toString().toStdString(), kDefaultFrameText);

    CoordinateSystem3 moved;
    moved.set(Vector3(0, 1, 0), Vector3(1, 0, 0), Vector3(0, 0, 1));
    // initialize puts the default axes back and returns the frame, so the call can be chained.
    EXPECT_EQ(moved.initialize().toString().toStdString(), kDefaultFrameText);
    CoordinateSystem3 copy;
    copy._assign(moved.set(Vector3(0, 1, 0), Vector3(1, 0, 0), Vector3(0, 0, 1)));
    EXPECT_EQ(copy.getAbscissa(), Vector3(0, 1, 0));
}

TEST(CoordinateSystem, SetNormalisesAndOrthogonalises) {
    // The abscissa keeps its direction, the ordinate loses its part along the abscissa, and the
    // applicate loses its parts along both. In the last row (1,1,0) becomes (0,1,0), and
    // (0,0.5,-2) becomes (0,0,-2) and then (0,0,-1). The applicate is not rebuilt from the other
    // two, so a left-handed frame stays left-handed.
    const struct {
        const char* what;
        Vector3 a, o, p;
        Vector3 expectedA, expectedO, expectedP;
    } cases[] = {
        {"lengths only", Vector3(2, 0, 0), Vector3(0, 3, 0), Vector3(0, 0, 4), Vector3(1, 0, 0),
         Vector3(0, 1, 0), Vector3(0, 0, 1)},
        {"skewed ordinate", Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 0, 1), Vector3(1, 0, 0),
         Vector3(0, 1, 0), Vector3(0, 0, 1)},
        {"left-handed stays", Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, -1),
         Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, -1)},
        {"skewed left-handed", Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 0.5f, -2),
         Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, -1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CoordinateSystem3 frame;
        frame.set(c.a, c.o, c.p);
        expectNear(frame.getAbscissa(), c.expectedA, 1e-6f);
        expectNear(frame.getOrdinate(), c.expectedO, 1e-6f);
        expectNear(frame.getApplicate(), c.expectedP, 1e-6f);
        expectOrthonormal(frame);
    }
}

TEST(CoordinateSystem, RightHandRule) {
    // The applicate is the cross product of abscissa and ordinate, so swapping these two flips it,
    // as the second row shows. In the third row (5,2,0) first loses its part along x and becomes
    // (0,1,0).
    const struct {
        Vector3 a, o;
        Vector3 expectedP;
    } cases[] = {
        {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)},
        {Vector3(0, 1, 0), Vector3(1, 0, 0), Vector3(0, 0, -1)},
        {Vector3(3, 0, 0), Vector3(5, 2, 0), Vector3(0, 0, 1)},
        {Vector3(0, 0, 1), Vector3(1, 0, 1), Vector3(0, 1, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        CoordinateSystem3 frame;
        frame.set(Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, -1));  // left-handed before
        frame.setAfterRightHandRule(c.a, c.o);
        expectNear(frame.getApplicate(), c.expectedP, 1e-6f);
        // No absolute value this time: the product must be +1, even though the frame was
        // left-handed before.
        EXPECT_NEAR(
            frame.getAbscissa().getScalarTripleProduct(frame.getOrdinate(), frame.getApplicate()),
            1.0f, 1e-5f);
        expectOrthonormal(frame);
    }
}

TEST(CoordinateSystem, DegenerateAxesStayZero) {
    // The ordinate parallel to the abscissa leaves nothing to normalise.
    CoordinateSystem3 frame;
    // Taking the part along the abscissa away leaves (2,0,0) - 2 * (1,0,0) = 0. The axis stays
    // zero instead of becoming NaN, and the applicate keeps its own value.
    frame.set(Vector3(1, 0, 0), Vector3(2, 0, 0), Vector3(0, 0, 1));
    EXPECT_TRUE(frame.getOrdinate().isZero()) << frame.toString().toStdString();
    EXPECT_EQ(frame.getApplicate(), Vector3(0, 0, 1));
    CoordinateSystem3 rhr;
    // Here the applicate comes from the cross product, so a zero ordinate makes it zero as well. A
    // caller who may pass parallel axes has to check for this.
    rhr.setAfterRightHandRule(Vector3(1, 0, 0), Vector3(-3, 0, 0));
    EXPECT_TRUE(rhr.getOrdinate().isZero());
    EXPECT_TRUE(rhr.getApplicate().isZero());
}

TEST(CoordinateSystem, RotationMultipliesTheAxesAsRows) {
    Matrix3 rz;
    rz.setRotationZ(GMath::HALF_PI);
    CoordinateSystem3 frame;
    frame.setRotation(rz);
    // The axis is a row to the left of the matrix, so the x axis picks out the first row of the z
    // rotation, (0,-1,0). As a column on the right it would turn to (0,1,0), the opposite
    // direction.
    expectNear(frame.getAbscissa(), Vector3(0, -1, 0), 1e-6f);
    expectNear(frame.getOrdinate(), Vector3(1, 0, 0), 1e-6f);
    expectNear(frame.getApplicate(), Vector3(0, 0, 1), 1e-6f);
    expectOrthonormal(frame);

    // Many small turns keep the frame orthonormal.
    Matrix3 step;
    // The vector (1,2,2) has length 3, the root of 1 + 4 + 4, so the division makes it a unit
    // axis.
    step.setRotation(Vector3(1, 2, 2) / 3.0f, 0.1f);
    CoordinateSystem3 turning;
    // A thousand turns of 0.1 add up to 100 radians, almost 16 full circles, which gives rounding
    // errors time to add up.
    for (int i = 0; i < 1000; ++i) turning.setRotation(step);
    expectOrthonormal(turning);
}

TEST(Pose, Texts) {
    const Pose3 pose;
    EXPECT_EQ(pose.toString().toStdString(),
              std::string("posMemory:[+0.000, +0.000, +0.000], orn:") + kDefaultFrameText);

    CoordinateSystem3 frame;
    // These axes are already orthonormal, so set leaves them as they are and the expected text can
    // name them directly.
    frame.set(Vector3(0, 1, 0), Vector3(-1, 0, 0), Vector3(0, 0, 1));
    Pose3 moved(Vector3(1, -2.5f, 3), frame);
    const std::string movedText =
        "posMemory:[+1.000, -2.500, +3.000], orn:abscissa:[+0.000, +1.000, +0.000], "
        "ordinate:[-1.000, +0.000, +0.000], applicate:[+0.000, +0.000, +1.000]";
    EXPECT_EQ(moved.toString().toStdString(), movedText);

    Pose3 copy;
    // The pose now passes through set, move construction and assignment in turn. Each step has to
    // carry both position and frame, or the text changes.
    copy.set(moved);
    EXPECT_EQ(copy.toString().toStdString(), movedText);
    Pose3 taken(std::move(copy));
    EXPECT_EQ(taken.toString().toStdString(), movedText);
    Pose3 assigned;
    // Declared first and assigned afterwards; an initialization in one line would call the copy
    // constructor instead of the assignment operator.
    assigned = taken;
    EXPECT_EQ(assigned.toString().toStdString(), movedText);
}
