// Matrices: identities, element order, products, rotations, inverses, the view matrix and texts.
#include "vek/GMath.h"
#include "vek/Matrix2.h"
#include "vek/Matrix3.h"
#include "vek/Matrix4.h"
#include "vek/Matrix4d.h"
#include "vek/Quaternion.h"
#include "vek/Vector3.h"
#include "vek/Vector4.h"

#include <QString>

#include <gtest/gtest.h>

#include <cmath>

using vek::GMath;
using vek::Matrix2;
using vek::Matrix3;
using vek::Matrix4;
using vek::Matrix4d;
using vek::Quaternion;
using vek::Vector3;
using vek::Vector4;

namespace {

// Works for float and double matrices through operator[]. The caller gives the element count, 9
// for Matrix3 and 16 for the four-row types; a larger n would read past the matrix. The tolerance
// is absolute, not relative to the size of the element.
template <typename M>
void expectNearMatrix(const M& actual, const M& expected, int n, double tol) {
    for (int i = 0; i < n; ++i) EXPECT_NEAR(actual[i], expected[i], tol) << "element " << i;
}

// Compares component by component, sign included. The quaternions q and -q describe the same
// rotation but would not match here, so an expected value must carry the sign that the conversion
// produces.
void expectNear(const Quaternion& actual, const Quaternion& expected, float tol) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], tol)
            << actual.toString().toStdString() << " component " << i;
}

// Multiplies a copy, since p is const and multiply is called on the vector itself.
Vector4 transform(const Matrix4& m, const Vector4& p) {
    Vector4 v(p);
    return v.multiply(m);
}

// A dense, non-affine matrix, so every cofactor of the inverse matters.
const Matrix4 kDense(2, 0, 1, 3, 1, 1, 0, 2, 0, 3, 1, 1, 1, 0, 2, 1);
// Holds the same sixteen numbers as kDense, so one table of expected inverse elements serves both
// precisions.
const Matrix4d kDenseD(2, 0, 1, 3, 1, 1, 0, 2, 0, 3, 1, 1, 1, 0, 2, 1);

}  // namespace

TEST(Matrix, DefaultsAreIdentities) {
    EXPECT_EQ(Matrix4(), Matrix4::IDENTITY);
    EXPECT_EQ(Matrix4(false), Matrix4::ZERO);
    EXPECT_EQ(Matrix4(true), Matrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
    for (int i = 0; i < 16; ++i) {
        // In row order the diagonal of a 4x4 matrix sits at 0, 5, 10 and 15, the multiples of 5.
        // For the 3x3 matrix below it is 0, 4 and 8.
        EXPECT_EQ(Matrix4d()[i], i % 5 == 0 ? 1.0 : 0.0);
        EXPECT_EQ(Matrix4d(false)[i], 0.0);
    }
    const Matrix2 m2;
    EXPECT_EQ(m2.getElement11(), 1.0f);
    EXPECT_EQ(m2.getElement12(), 0.0f);
    EXPECT_EQ(m2.getElement21(), 0.0f);
    EXPECT_EQ(m2.getElement22(), 1.0f);
    const Matrix3 m3;
    for (int i = 0; i < 9; ++i) EXPECT_EQ(m3[i], i % 4 == 0 ? 1.0f : 0.0f);
    // Starts from a matrix without identity content, so a setter that skipped an element would
    // leave a visible trace.
    Matrix4 changed(kDense);
    EXPECT_EQ(changed.setIdentity(), Matrix4::IDENTITY);
    EXPECT_EQ(changed.setZero(), Matrix4::ZERO);
}

TEST(Matrix, Matrix2ElementsDeterminantAndText) {
    const Matrix2 m(1, 2, 3, 4);
    EXPECT_EQ(m.getElement11(), 1.0f);
    EXPECT_EQ(m.getElement12(), 2.0f);
    EXPECT_EQ(m.getElement21(), 3.0f);
    EXPECT_EQ(m.getElement22(), 4.0f);
    // 1 * 4 - 2 * 3 = -2.
    EXPECT_EQ(m.getDeterminant(), -2.0f);
    EXPECT_EQ(m.toString().toStdString(), "[+1.00 +2.00] [+3.00 +4.00]");
    Matrix2 r;
    // The layout is [cos -sin] [sin cos], so a quarter turn gives -1 at the upper right and +1 at
    // the lower left. HALF_PI is a rounded float, hence the tolerance.
    r.setRotation(GMath::HALF_PI);
    EXPECT_NEAR(r.getElement12(), -1.0f, 1e-6f);
    EXPECT_NEAR(r.getElement21(), 1.0f, 1e-6f);
    EXPECT_NEAR(r.getDeterminant(), 1.0f, 1e-6f);
    Matrix2 s;
    EXPECT_EQ(s.setElement21(-0.5f), -0.5f);
    EXPECT_EQ(s.toString().toStdString(), "[+1.00 +0.00] [-0.50 +1.00]");
}

TEST(Matrix, Matrix3DeterminantProductAndText) {
    const Matrix3 m(2, 0, 1, 1, 3, 2, 1, 1, 2);
    // Expanded along row one: 2 * (3 * 2 - 2 * 1) - 0 + 1 * (1 * 1 - 3 * 1) = 8 - 2 = 6.
    EXPECT_EQ(m.getDeterminant(), 6.0f);
    // Row two is the mean of rows one and three, so the rows are dependent and the determinant is
    // 0.
    EXPECT_EQ(Matrix3(1, 2, 3, 4, 5, 6, 7, 8, 9).getDeterminant(), 0.0f);
    EXPECT_EQ(m.toString().toStdString(),
              "[+2.00 +0.00 +1.00] [+1.00 +3.00 +2.00] [+1.00 +1.00 +2.00]");
    // Rz(a) Rz(b) = Rz(a + b)
    Matrix3 a;
    a.setRotationZ(0.3f);
    Matrix3 b;
    b.setRotationZ(0.5f);
    a *= b;
    Matrix3 sum;
    sum.setRotationZ(0.8f);
    expectNearMatrix(a, sum, 9, 1e-6);
    // this x m, not m x this
    Matrix3 p(1, 2, 0, 0, 1, 0, 0, 0, 1);
    // Row one times column one gives 1 * 1 + 2 * 3 = 7. In the opposite order that element would
    // be 1 and the 7 would land in element 22. Elements 12 and 21 come out as 2 and 3 either way,
    // so the check of element 11 is the one that tells the orders apart.
    p *= Matrix3(1, 0, 0, 3, 1, 0, 0, 0, 1);
    EXPECT_EQ(p.getElement11(), 7.0f);
    EXPECT_EQ(p.getElement12(), 2.0f);
    EXPECT_EQ(p.getElement21(), 3.0f);
    Vector3 row;
    EXPECT_EQ(m.getRow2(row), Vector3(1, 3, 2));
    EXPECT_EQ(m.getRow3(row), Vector3(1, 1, 2));
    EXPECT_EQ(m.getRow1(row), Vector3(2, 0, 1));
}

TEST(Matrix, TranslationColumnAndColumnOrder) {
    Matrix4 m;
    m.translate(Vector3(1, 2, 3));
    // Elements are stored row by row, so the translation in the fourth column has the indices 3, 7
    // and 11. In column order it moves to 12, 13 and 14.
    EXPECT_EQ(m[3], 1.0f);
    EXPECT_EQ(m[7], 2.0f);
    EXPECT_EQ(m[11], 3.0f);
    float columns[16];
    // Compares addresses: the method fills the caller's array and returns that same pointer.
    EXPECT_EQ(m.getTransposed(columns), columns);
    EXPECT_EQ(columns[12], 1.0f);
    EXPECT_EQ(columns[13], 2.0f);
    EXPECT_EQ(columns[14], 3.0f);
    // The flag says how the array is laid out: true reads it as columns, false as rows. Reading a
    // column array with false therefore yields the transposed matrix, which the check against t
    // shows.
    EXPECT_EQ(Matrix4(columns, true), m);
    EXPECT_EQ(Matrix4(m.getElements(), false), m);
    Matrix4 t(m);
    t.transpose();
    EXPECT_EQ(Matrix4(columns, false), t);

    Matrix4d d;
    // For Matrix4d, += with a vector adds a translation; starting from the identity it fills the
    // fourth column.
    d += Vector3(1, 2, 3);
    double dColumns[16];
    d.getTransposed(dColumns);
    EXPECT_EQ(dColumns[12], 1.0);
    EXPECT_EQ(dColumns[14], 3.0);
    const Matrix4d back(dColumns, true);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(back[i], d[i]);

    // A second translation goes through the transform already held.
    Matrix4 r;
    r.setRotationZ(GMath::HALF_PI);
    // The rotation already held turns (1, 0, 0) into (0, 1, 0), so the step shows up in the y
    // cell, index 7, and not in the x cell.
    r.translate(Vector3(1, 0, 0));
    EXPECT_NEAR(r[3], 0.0f, 1e-6f);
    EXPECT_NEAR(r[7], 1.0f, 1e-6f);
}

TEST(Matrix, RotationsKeepTheTranslationColumn) {
    Matrix4 m;
    m.translate(Vector3(1, 2, 3));
    // Replaces the rotation block and leaves the translation as it was. If the call multiplied the
    // whole matrix from the left instead, the column (1, 2, 3) would be turned too.
    m.setRotationZ(0.7f);
    EXPECT_EQ(m[3], 1.0f);
    EXPECT_EQ(m[7], 2.0f);
    EXPECT_EQ(m[11], 3.0f);
    EXPECT_EQ(m[15], 1.0f);
    // Fills the bottom row with values that an identity does not have, to show which of them
    // setIdentityRotation clears.
    m.setElement41(4);
    m.setElement42(5);
    m.setElement43(6);
    m.setElement44(2);
    m.setIdentityRotation();
    // The bottom row's 4, 5 and 6 are cleared along with the rotation, while the translation
    // column and element 44 keep their values.
    EXPECT_EQ(m, Matrix4(1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 2));
    m.setRotationX(0.2f).setRotationY(0.4f);
    EXPECT_EQ(m[3], 1.0f);
    EXPECT_EQ(m[15], 2.0f);
    // Exact equality holds because the element is the plain float sine of the angle, with no
    // further arithmetic on it.
    EXPECT_EQ(m.getRotation().getElement13(), std::sin(0.4f));

    Matrix4d d;
    d.translate(Vector3(1, 2, 3));
    d.setRotationY(0.5);
    EXPECT_EQ(d[3], 1.0);
    EXPECT_EQ(d[11], 3.0);
    d.setElement43(7);
    d.setIdentityRotation();
    // Index 14 is row four, column three, the element set to 7 above: the double version clears
    // the bottom row as well.
    EXPECT_EQ(d[14], 0.0);
    EXPECT_EQ(d[0], 1.0);
    EXPECT_EQ(d[7], 2.0);
}

TEST(Matrix, Matrix4dRotationsUseFloatSineAndCosine) {
    Matrix4d d;
    d.setRotationZ(0.3);
    // The angle is narrowed to float, and the float result is then widened to double. The rotation
    // therefore carries float precision even in a double matrix, and the EXPECT_NE below pins that
    // down: moving to double functions would change stored results.
    EXPECT_EQ(d[0], static_cast<double>(std::cos(0.3f)));
    EXPECT_EQ(d[4], static_cast<double>(std::sin(0.3f)));
    EXPECT_NE(d[0], std::cos(0.3));
    Matrix3 r = d.getRotation();
    EXPECT_EQ(r.getElement11(), std::cos(0.3f));
}

TEST(Matrix, MultiplyAppliesTheRightOperandFirst) {
    Matrix4 a;
    a.translate(Vector3(10, 0, 0));
    Matrix4 b;
    b.setRotationZ(GMath::HALF_PI);
    // The product is a x b and points are treated as columns, so b acts on the point first. With
    // the operands swapped, (1, 0, 0) would first move to (11, 0, 0) and then turn to (0, 11, 0)
    // instead of ending at (10, 1, 0).
    a.multiply(b);
    // Rotated first to (0, 1, 0), then translated.
    const Vector4 p = transform(a, Vector4(1, 0, 0, 1));
    EXPECT_NEAR(p.getX(), 10.0f, 1e-5f);
    EXPECT_NEAR(p.getY(), 1.0f, 1e-5f);
    EXPECT_NEAR(p.getZ(), 0.0f, 1e-5f);
    EXPECT_EQ(p.getW(), 1.0f);

    Matrix4d ad;
    ad.translate(Vector3(10, 0, 0));
    Matrix4d bd;
    bd.setRotationZ(GMath::HALF_PI);
    ad *= bd;
    // The index is written as row * 4 + column. The translation passes through exact factors and
    // allows a tight tolerance; the sine below is limited to float precision.
    EXPECT_NEAR(ad[0 * 4 + 3], 10.0, 1e-12);
    EXPECT_NEAR(ad[1 * 4 + 0], 1.0, 1e-7);
}

TEST(Matrix, ScaleTouchesOnlyTheDiagonalBlock) {
    Matrix4 m;
    m.translate(Vector3(1, 2, 3));
    // The scaling acts as a factor from the right, so the translation stays (1, 2, 3). A factor
    // from the left would have doubled it to (2, 4, 6).
    m.scale(2);
    EXPECT_EQ(m, Matrix4(2, 0, 0, 1, 0, 2, 0, 2, 0, 0, 2, 3, 0, 0, 0, 1));
}

TEST(Matrix, InverseTimesMatrixIsIdentity) {
    Matrix4 rt;
    rt.setRotationX(0.3f);
    // The translation goes through the x rotation, and the y rotation follows as a right factor.
    // The result is a rigid transform with a mixed rotation block and a translation that is not
    // simply (1, -2, 3).
    rt.translate(Vector3(1, -2, 3));
    Matrix4 turn;
    turn.setRotationY(1.1f);
    rt.multiply(turn);

    for (const Matrix4& m : {rt, kDense}) {
        Matrix4 product = m.getInverse();
        // The inverse is tried as left factor here and as right factor below; a correct inverse
        // gives the identity on both sides.
        product.multiply(m);
        expectNearMatrix(product, Matrix4::IDENTITY, 16, 1e-5);
        Matrix4 other(m);
        other.multiply(m.getInverse());
        expectNearMatrix(other, Matrix4::IDENTITY, 16, 1e-5);
    }
    Matrix4d d = kDenseD.getInverse();
    d.multiply(kDenseD);
    expectNearMatrix(d, Matrix4d::IDENTITY, 16, 1e-12);
    // kDense has the determinant -1 and an inverse of integers.
    const double expected[16] = {-11, 15, -5, 8, -3, 4, -1, 2, 2, -3, 1, -1, 7, -9, 3, -5};
    const Matrix4 inverse = kDense.getInverse();
    const Matrix4d inverseD = kDenseD.getInverse();
    for (int i = 0; i < 16; ++i) {
        // The float version gets a much wider tolerance than the double one, because its rounding
        // errors add up over the products of each cofactor.
        EXPECT_NEAR(inverse[i], expected[i], 1e-4) << i;
        EXPECT_NEAR(inverseD[i], expected[i], 1e-12) << i;
    }

    Matrix4 inverted(kDense);
    // invert changes the matrix in place and returns it, so the calls can be chained. Two
    // inversions lead back to the start within rounding.
    inverted.invert().invert();
    expectNearMatrix(inverted, kDense, 16, 1e-5);
}

TEST(Matrix, SingularMatricesInvertToZero) {
    // scale leaves the last diagonal element at 1, so the determinant is the cube of the factor.
    // That is why 0.001 gives 1e-9 and 0.01 gives 1e-6, one on either side of the limit.
    Matrix4 small;
    small.scale(0.001f);  // determinant 1e-9, below EPSILON
    Matrix4 justAbove;
    justAbove.scale(0.01f);  // determinant 1e-6, above EPSILON
    // Row two is twice row one, so the determinant is 0 although no row or column is zero.
    Matrix4 rank3(1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 1, 1, 0, 0, 1);

    EXPECT_EQ(Matrix4::ZERO.getInverse(), Matrix4::ZERO);
    EXPECT_EQ(small.getInverse(), Matrix4::ZERO);
    EXPECT_EQ(rank3.getInverse(), Matrix4::ZERO);
    EXPECT_NEAR(justAbove.getInverse()[0], 100.0f, 1e-3f);
    // Inverting a singular matrix in place overwrites it with zeros. The former content is lost,
    // so a caller who still needs it must keep a copy.
    Matrix4 self(small);
    EXPECT_EQ(self.invert(), Matrix4::ZERO);
    EXPECT_EQ(self, Matrix4::ZERO);

    Matrix4d smallD;
    smallD.scale(0.001);
    const Matrix4d inv = smallD.getInverse();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(inv[i], 0.0);
    Matrix4d justAboveD;
    justAboveD.scale(0.01);
    // Index 5 is the second diagonal element: 1 / 0.01 = 100.
    EXPECT_NEAR(justAboveD.getInverse()[5], 100.0, 1e-9);
}

TEST(Matrix, LookAt) {
    Matrix4 m(kDense);  // former content does not matter
    m.lookAt(Vector3(0, 0, 5), Vector3(0, 0, 0), Vector3(0, 1, 0));
    // Looking from z = 5 along the negative z axis with y up needs no rotation. What remains is
    // the shift of the eye to the origin, -5 in the z cell.
    expectNearMatrix(m, Matrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -5, 0, 0, 0, 1), 16, 1e-6);

    // The eye goes to the origin and the target onto the negative z axis, up stays up.
    const Vector3 eye(3, 4, 5);
    const Vector3 target(-1, 2, 0);
    Matrix4 view;
    view.lookAt(eye, target, Vector3(0, 1, 0));
    const Vector4 e = transform(view, Vector4(eye, 1));
    EXPECT_NEAR(Vector3(e).getLength(), 0.0f, 1e-5f);
    const Vector4 t = transform(view, Vector4(target, 1));
    EXPECT_NEAR(t.getX(), 0.0f, 1e-5f);
    EXPECT_NEAR(t.getY(), 0.0f, 1e-5f);
    // The camera looks down the negative z axis, so the target's depth is minus its distance: eye
    // - target is (4, 2, 5), with the length sqrt(45), about 6.71.
    EXPECT_NEAR(t.getZ(), -(eye - target).getLength(), 1e-5f);
    // The up vector is not perpendicular to this line of sight, so the view's own y axis differs
    // from it. A point above the target must only land on the positive side.
    const Vector4 above = transform(view, Vector4(target + Vector3(0, 1, 0), 1));
    EXPECT_GT(above.getY(), 0.0f);
    EXPECT_TRUE(view.getRotation().isRotationMatrix());

    Matrix4d d;
    d.lookAt(eye, target, Vector3(0, 1, 0));
    // The double matrix is compared with the float one, so the tolerance has to allow for float
    // rounding.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(d[i], view[i], 1e-5) << i;

    // Eye on the target: the forward vector stays zero, no division, no NaN.
    Matrix4 same;
    same.lookAt(Vector3(1, 2, 3), Vector3(1, 2, 3), Vector3(0, 1, 0));
    Matrix4d sameD;
    sameD.lookAt(Vector3(1, 2, 3), Vector3(1, 2, 3), Vector3(0, 1, 0));
    for (int i = 0; i < 16; ++i) {
        EXPECT_FALSE(std::isnan(same[i])) << i;
        EXPECT_FALSE(std::isnan(sameD[i])) << i;
    }
    EXPECT_EQ(same[15], 1.0f);
}

TEST(Matrix, IsRotationMatrix) {
    const float angles[] = {0.0f, 0.3f, GMath::HALF_PI, 2.5f, GMath::PI, -1.0f};
    for (float a : angles) {
        Matrix3 m;
        EXPECT_TRUE(m.setRotationX(a).isRotationMatrix()) << a;
        EXPECT_TRUE(m.setRotationY(a).isRotationMatrix()) << a;
        EXPECT_TRUE(m.setRotationZ(a).isRotationMatrix()) << a;
    }
    // The second false case has rows of nearly unit length, since 0.01 + 0.990025 is about 1, and
    // a determinant of 0.995. Only the product of rows one and two, 0.1, lies outside the
    // tolerance, so it shows that orthogonality is tested by itself.
    const struct {
        Matrix3 m;
        bool rotation;
    } cases[] = {
        {Matrix3(), true},
        {Matrix3(-1, 0, 0, 0, 1, 0, 0, 0, 1), false},         // negated row: determinant -1
        {Matrix3(1, 0, 0, 0.1f, 0.995f, 0, 0, 0, 1), false},  // rows one and two not orthogonal
        {Matrix3(1.1f, 0, 0, 0, 1, 0, 0, 0, 1), false},       // row one too long
        {Matrix3(1, 0.001f, 0, 0, 1, 0, 0, 0, 1), true},      // within the 0.01 tolerance
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.m.isRotationMatrix(), c.rotation) << c.m.toString().toStdString();
}

TEST(Matrix, QuaternionOfRotationMatrices) {
    // Quaternions are listed with the real part first: cos(a / 2), then the axis times sin(a / 2).
    // A quarter turn about z gives sqrt(0.5) twice. A half turn has the real part 0, so a
    // conversion that divides by it cannot serve these rows.
    const struct {
        const char* what;
        Matrix3 m;
        Quaternion expected;
    } cases[] = {
        {"identity", Matrix3(), Quaternion(1, 0, 0, 0)},
        {"x by PI", Matrix3().setRotationX(GMath::PI), Quaternion(0, 1, 0, 0)},
        {"y by PI", Matrix3().setRotationY(GMath::PI), Quaternion(0, 0, 1, 0)},
        {"z by PI", Matrix3().setRotationZ(GMath::PI), Quaternion(0, 0, 0, 1)},
        {"z by HALF_PI", Matrix3().setRotationZ(GMath::HALF_PI),
         Quaternion(std::sqrt(0.5f), 0, 0, std::sqrt(0.5f))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectNear(c.m.getQuaternion(), c.expected, 1e-6f);
    }
    EXPECT_EQ(Matrix3().getQuaternion().toString().toStdString(),
              "[+1.000, +0.000, +0.000, +0.000]");

    // Round trip through every branch: the matrix of the quaternion is the matrix again.
    const float angles[] = {0.4f, 2.0f, 3.0f};
    // The axes have unit length; (1, 2, 2) has the length 3 and is divided by it.
    const Vector3 axes[] = {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1),
                            Vector3(1, 2, 2) / 3.0f};
    for (const Vector3& axis : axes)
        for (float a : angles) {
            Matrix3 m;
            m.setRotation(axis, a);
            Matrix3 back;
            // Comparing matrices instead of quaternions avoids the question of sign, because q and
            // -q give the same matrix.
            back.setRotation(m.getQuaternion());
            expectNearMatrix(back, m, 9, 2e-6);
        }
}

TEST(Matrix, AxisAngleMatchesTheAxisRotations) {
    // Both matrices are reused without a reset, so each setter has to replace what the previous
    // one left behind.
    Matrix3 a;
    Matrix3 b;
    a.setRotation(Vector3::UNIT_X_POSITIVE, 0.7f);
    expectNearMatrix(a, b.setRotationX(0.7f), 9, 1e-6);
    a.setRotation(Vector3::UNIT_Y_POSITIVE, 0.7f);
    expectNearMatrix(a, b.setRotationY(0.7f), 9, 1e-6);
    a.setRotation(Vector3::UNIT_Z_POSITIVE, -0.7f);
    expectNearMatrix(a, b.setRotationZ(-0.7f), 9, 1e-6);
    a.setRotation(Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1));
    EXPECT_EQ(a.toString().toStdString(), Matrix3().toString().toStdString());
}

TEST(Matrix, BitwiseEqualityAndElementSetters) {
    Matrix4 m;
    // As floats, -0.0 and 0.0 are equal, but the matrices are compared bit by bit, so a negative
    // zero makes this one differ from the identity. Code that compares matrices after arithmetic
    // has to expect this.
    EXPECT_EQ(m.setElement12(-0.0f), -0.0f);
    EXPECT_NE(m, Matrix4::IDENTITY);
    EXPECT_FALSE(m == Matrix4::IDENTITY);
    m.setElement12(0.0f);
    EXPECT_EQ(m, Matrix4::IDENTITY);
    Matrix3 m3;
    EXPECT_EQ(m3.setElement32(2.5f), 2.5f);
    EXPECT_EQ(m3.getElement32(), 2.5f);
    // Row three, column two of a 3x3 matrix in row order: 2 * 3 + 1 = 7.
    EXPECT_EQ(m3[7], 2.5f);
}

TEST(Matrix, TextForms) {
    // The precise form writes 30 decimals, with a leading space in the place of a plus sign.
    // Joined by one more space, neighbouring positive numbers stand two spaces apart.
    const QString zero = QStringLiteral(" 0.000000000000000000000000000000");
    const QString one = QStringLiteral(" 1.000000000000000000000000000000");
    QString identity;
    for (int r = 0; r < 4; ++r) {
        QString row = QStringLiteral("\n\t[");
        for (int c = 0; c < 4; ++c)
            row += (c > 0 ? QStringLiteral(" ") : QString()) + (r == c ? one : zero);
        identity += row + QStringLiteral("]");
    }
    EXPECT_EQ(Matrix4().toString(true).toStdString(), identity.toStdString());
    EXPECT_EQ(Matrix4d().toString().toStdString(), identity.toStdString());
    EXPECT_EQ(Matrix4().toString(false).toStdString(),
              "[1.000000,0.000000,0.000000,0.000000][0.000000,1.000000,0.000000,0.000000]"
              "[0.000000,0.000000,1.000000,0.000000][0.000000,0.000000,0.000000,1.000000]");
    Matrix4 t;
    // 0.1 has no exact float. The precise text shows the value really stored,
    // 0.100000001490116..., while the short form with six decimals hides the difference.
    t.translate(Vector3(0.1f, -2, 3));
    EXPECT_TRUE(
        t.toString(true).startsWith(QStringLiteral("\n\t[ 1.000000000000000000000000000000  "
                                                   "0.000000000000000000000000000000  "
                                                   "0.000000000000000000000000000000  "
                                                   "0.100000001490116119384765625000]")))
        << t.toString(true).toStdString();
    EXPECT_TRUE(
        t.toString(false).startsWith(QStringLiteral("[1.000000,0.000000,0.000000,0.100000][")));
}
