/*
 * Double-precision counterpart of Matrix4, with the same row-major layout, the translation in the
 * fourth column and the same matrix4ops templates. Products, translation and inverse are computed
 * in double. Sines, cosines and square roots deliberately pass through the float functions of
 * GMath, so those steps carry float precision. Vector3 arguments are widened on entry, and
 * getRotation() narrows its result for Matrix3.
 */
#include "vek/Matrix4d.h"

#include "Matrix4Ops.h"
#include "vek/GMath.h"
#include "vek/Matrix3.h"
#include "vek/Vector3.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace vek {

namespace {

// Sine and cosine in float from the angle rounded to float, widened to double.
struct FloatSinCos {
    // Rounding the angle first gives the same sine and cosine as Matrix4 gets for that float
    // angle. Angles that differ by less than a float can hold give the same rotation: 16777217 is
    // treated as 16777216.
    explicit FloatSinCos(double angle)
        : c(GMath::cos(static_cast<float>(angle))), s(GMath::sin(static_cast<float>(angle))) {}
    double c;
    double s;
};

// Length with the square root taken in float.
double floatRootLength(double x, double y, double z) {
    // The squares are summed in double and narrowed just before the root. A tiny vector can
    // therefore have length 0 without being zero: (1e-23, 0, 0) has the square 1e-46, which rounds
    // to 0 in float. Callers must test the result before dividing.
    return static_cast<double>(GMath::sqrt(static_cast<float>(x * x + y * y + z * z)));
}

}  // namespace

// Needs 16 readable doubles; column-order input is transposed while it is read.
Matrix4d::Matrix4d(const double* elements, bool columnOrder) : Matrix4d(true) {
    if (columnOrder)
        matrix4ops::readColumnOrder(m_e, elements);
    else
        std::memcpy(m_e, elements, sizeof(m_e));
}

Matrix4d& Matrix4d::set(double e11, double e12, double e13, double e14, double e21, double e22,
                        double e23, double e24, double e31, double e32, double e33, double e34,
                        double e41, double e42, double e43, double e44) {
    return *this = Matrix4d(e11, e12, e13, e14, e21, e22, e23, e24, e31, e32, e33, e34, e41, e42,
                            e43, e44);
}

Matrix4d& Matrix4d::setIdentity() { return *this = IDENTITY; }

Matrix4d& Matrix4d::setZero() { return *this = ZERO; }

// The result is this x m, so m acts first on a column vector. m may be this matrix.
Matrix4d& Matrix4d::multiply(const Matrix4d& m) {
    matrix4ops::multiply(m_e, m.m_e);
    return *this;
}

Matrix4d& Matrix4d::setRotationX(double angle) {
    const FloatSinCos a(angle);
    return setRotation(1.0, 0.0, 0.0, 0.0, a.c, -a.s, 0.0, a.s, a.c);
}

// With c = 0 and s = 1 the column (0, 0, 1) turns into (1, 0, 0). The minus sign belongs to the
// lower left element here, unlike in the X and Z rotations.
Matrix4d& Matrix4d::setRotationY(double angle) {
    const FloatSinCos a(angle);
    return setRotation(a.c, 0.0, a.s, 0.0, 1.0, 0.0, -a.s, 0.0, a.c);
}

Matrix4d& Matrix4d::setRotationZ(double angle) {
    const FloatSinCos a(angle);
    return setRotation(a.c, -a.s, 0.0, a.s, a.c, 0.0, 0.0, 0.0, 1.0);
}

Matrix4d& Matrix4d::setRotation(double e11, double e12, double e13, double e21, double e22,
                                double e23, double e31, double e32, double e33) {
    matrix4ops::setBlock(m_e, e11, e12, e13, e21, e22, e23, e31, e32, e33);
    return *this;
}

// Leaves the fourth column as it is, and so a translation set before.
Matrix4d& Matrix4d::setIdentityRotation() {
    setRotation(1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0);
    m_e[12] = m_e[13] = m_e[14] = 0.0;
    return *this;
}

Matrix3 Matrix4d::getRotation() const {
    return Matrix3(
        static_cast<float>(m_e[0]), static_cast<float>(m_e[1]), static_cast<float>(m_e[2]),
        static_cast<float>(m_e[4]), static_cast<float>(m_e[5]), static_cast<float>(m_e[6]),
        static_cast<float>(m_e[8]), static_cast<float>(m_e[9]), static_cast<float>(m_e[10]));
}

Matrix4d& Matrix4d::translate(const Vector3& v) {
    // The type is named because m_e would deduce double and the coordinates float, which does not
    // compile; with it the coordinates are widened.
    matrix4ops::translate<double>(m_e, v.getX(), v.getY(), v.getZ());
    return *this;
}

Matrix4d& Matrix4d::scale(double s) {
    m_e[0] *= s;
    m_e[5] *= s;
    m_e[10] *= s;
    return *this;
}

void Matrix4d::transpose() { matrix4ops::transpose(m_e); }

// The caller provides room for 16 doubles and gets the same pointer back.
double* Matrix4d::getTransposed(double* out) const {
    Matrix4d t(*this);
    t.transpose();
    std::memcpy(out, t.m_e, sizeof(m_e));
    return out;
}

Matrix4d Matrix4d::getInverse() const {
    // adjugate() writes all 16 elements, so the initial content of result does not matter. It has
    // to be a separate matrix, as m_e is read until the end.
    Matrix4d result(false);
    const double det = matrix4ops::adjugate(m_e, result.m_e);
    // The singularity test rounds |det| to float; beyond the float range it is clearly regular.
    const double absDet = std::fabs(det);
    // The order matters: converting a double beyond FLT_MAX to float is undefined, and the first
    // test keeps such values from the cast. NaN fails both comparisons, so it counts as singular.
    const bool regular =
        absDet > static_cast<double>(FLT_MAX) || static_cast<float>(absDet) > GMath::EPSILON;
    if (!regular) return ZERO;
    for (double& e : result.m_e) e /= det;
    return result;
}

Matrix4d& Matrix4d::invert() { return *this = getInverse(); }

Matrix4d& Matrix4d::lookAt(const Vector3& eye, const Vector3& target, const Vector3& up) {
    // Widened before subtracting, so that the difference of two close, large coordinates is not
    // rounded to float.
    double f[3] = {double(eye.getX()) - target.getX(), double(eye.getY()) - target.getY(),
                   double(eye.getZ()) - target.getZ()};
    const double fLength = floatRootLength(f[0], f[1], f[2]);
    if (fLength != 0.0)
        for (double& c : f) c /= fLength;
    const double upv[3] = {up.getX(), up.getY(), up.getZ()};
    // s = up x f and u = f x s. For eye (0, 0, 5), target (0, 0, 0) and up (0, 1, 0), f is (0, 0,
    // 1), s is (1, 0, 0) and u is (0, 1, 0). The target then lands at (0, 0, -5), so the view
    // looks along the negative third axis.
    double s[3] = {upv[1] * f[2] - upv[2] * f[1], upv[2] * f[0] - upv[0] * f[2],
                   upv[0] * f[1] - upv[1] * f[0]};
    double u[3] = {f[1] * s[2] - f[2] * s[1], f[2] * s[0] - f[0] * s[2], f[0] * s[1] - f[1] * s[0]};
    const double sLength = floatRootLength(s[0], s[1], s[2]);
    // A zero s or u, as when up is parallel to f, stays zero and leaves a singular matrix instead
    // of NaNs.
    if (sLength != 0.0)
        for (double& c : s) c /= sLength;
    const double uLength = floatRootLength(u[0], u[1], u[2]);
    if (uLength != 0.0)
        for (double& c : u) c /= uLength;
    // Drops the old content, which multiply() would otherwise build on.
    setIdentity();
    multiply(Matrix4d(s[0], s[1], s[2], 0.0, u[0], u[1], u[2], 0.0, f[0], f[1], f[2], 0.0, 0.0, 0.0,
                      0.0, 1.0));
    // Comes last so that -eye is rotated into the view axes before it lands in the fourth column.
    return translate(-eye);
}

// Has no short form: the output is the 30-decimal text.
QString Matrix4d::toString() const { return matrix4ops::preciseText(m_e); }

void Matrix4d::print(unsigned indent) const { matrix4ops::print(m_e, indent); }

void Matrix4d::show(unsigned indent, bool columnOrder) const {
    matrix4ops::show(m_e, indent, columnOrder,
                     columnOrder ? "Matrix4d - view column order" : "Matrix4d - view row order");
}

QString Matrix4d::format(double value) { return matrix4ops::cell(value); }

}  // namespace vek
