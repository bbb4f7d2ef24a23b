/*
 * Builds 3x3 rotation matrices from angles, an axis, rows or a quaternion, converts them back to a
 * quaternion and tests whether a matrix is a rotation. The elements lie row by row in one array,
 * and the signs are chosen for column vectors. The setters accept their input as it is, with at
 * most a log message, so isRotationMatrix is the means to check a result.
 */
#include "vek/Matrix3.h"

#include "vek/GMath.h"
#include "vek/Quaternion.h"
#include "vek/FormatHelpers.h"
#include "vek/Vector3.h"
#include "vek/XStringStream.h"
#include "vek/inline/Logger_inline.h"

namespace vek {

Matrix3& Matrix3::set(float e11, float e12, float e13, float e21, float e22, float e23, float e31,
                      float e32, float e33) {
    // Row r and column c, counted from 1, are stored at (r - 1) * 3 + c - 1, so e23 is at index 5.
    // The product, the row getters and the quaternion conversion rely on this layout.
    m_e[0] = e11;
    m_e[1] = e12;
    m_e[2] = e13;
    m_e[3] = e21;
    m_e[4] = e22;
    m_e[5] = e23;
    m_e[6] = e31;
    m_e[7] = e32;
    m_e[8] = e33;
    return *this;
}

Matrix3& Matrix3::setIdentity() {
    return set(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}

Matrix3& Matrix3::setZero() { return set(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f); }

float Matrix3::getDeterminant() const {
    const float* e = m_e;
    // Adds the three falling diagonals and subtracts the three rising ones. A rotation gives 1, a
    // rotation combined with a mirroring -1.
    return e[0] * e[4] * e[8] + e[1] * e[5] * e[6] + e[2] * e[3] * e[7] - e[2] * e[4] * e[6] -
           e[0] * e[5] * e[7] - e[1] * e[3] * e[8];
}

Matrix3& Matrix3::operator*=(const Matrix3& m) {
    // The old elements are still read while the product forms, and m may be this same matrix, so
    // the result is collected apart and copied at the end. For column vectors the product applies
    // m first.
    float r[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i * 3 + j] = m_e[i * 3] * m.m_e[j] + m_e[i * 3 + 1] * m.m_e[3 + j] +
                           m_e[i * 3 + 2] * m.m_e[6 + j];
    for (int i = 0; i < 9; ++i) m_e[i] = r[i];
    return *this;
}

Matrix3& Matrix3::setRotationX(float angle) {
    const float c = GMath::cos(angle);
    const float s = GMath::sin(angle);
    // A quarter turn takes the y axis to the z axis and leaves x in place.
    return set(1.0f, 0.0f, 0.0f, 0.0f, c, -s, 0.0f, s, c);
}

Matrix3& Matrix3::setRotationY(float angle) {
    const float c = GMath::cos(angle);
    const float s = GMath::sin(angle);
    // The minus sign is in the last row here, unlike for X and Z, because a positive turn about y
    // takes z to x.
    return set(c, 0.0f, s, 0.0f, 1.0f, 0.0f, -s, 0.0f, c);
}

Matrix3& Matrix3::setRotationZ(float angle) {
    const float c = GMath::cos(angle);
    const float s = GMath::sin(angle);
    return set(c, -s, 0.0f, s, c, 0.0f, 0.0f, 0.0f, 1.0f);
}

Matrix3& Matrix3::setRotation(const Vector3& row1, const Vector3& row2, const Vector3& row3) {
    return set(row1.getX(), row1.getY(), row1.getZ(), row2.getX(), row2.getY(), row2.getZ(),
               row3.getX(), row3.getY(), row3.getZ());
}

Matrix3& Matrix3::setRotation(const Vector3& axis, float angle) {
    // An axis of another length is reported but still used, and the matrix is then no pure
    // rotation.
    if (GMath::CHECK_NORMALIZING && !axis.isNormalized())
        logWarningF("Matrix3::setRotation: The axis vector with length $ is not normalized",
                    axis.getLength());
    const float x = axis.getX();
    const float y = axis.getY();
    const float z = axis.getZ();
    const float c = GMath::cos(angle);
    const float s = GMath::sin(angle);
    const float t = 1.0f - c;
    // Each element joins a part along the axis, weighted by 1 - c, with a part turning around it.
    // For the axis (0,0,1) the terms reduce to the matrix of setRotationZ.
    return set(x * x * t + c, x * y * t - z * s, x * z * t + y * s, y * x * t + z * s,
               y * y * t + c, y * z * t - x * s, z * x * t - y * s, z * y * t + x * s,
               z * z * t + c);
}

Matrix3& Matrix3::setRotation(const Quaternion& q) {
    if (GMath::CHECK_NORMALIZING && !q.isNormalized())
        Logger::debug("Matrix3::setRotation: The quaternion with length %26.24f is not normalized",
                      static_cast<double>(q.getLength()));
    const float w = q.getW();
    const float x = q.getX();
    const float y = q.getY();
    const float z = q.getZ();
    // The formula holds for unit quaternions. With w and z about 0.7071 and x and y 0, the first
    // row becomes (0,-1,0) and the second (1,0,0), a quarter turn about z.
    return set(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y - w * z), 2.0f * (x * z + w * y),
               2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z - w * x),
               2.0f * (x * z - w * y), 2.0f * (y * z + w * x), 1.0f - 2.0f * (x * x + y * y));
}

// Expects a rotation matrix. Of the four quaternion parts, one that is large enough is taken from
// the diagonal by a square root, and the others are divided by it; the branches differ in which
// part that is.
Quaternion Matrix3::getQuaternion() const {
    const float e11 = m_e[0], e12 = m_e[1], e13 = m_e[2];
    const float e21 = m_e[3], e22 = m_e[4], e23 = m_e[5];
    const float e31 = m_e[6], e32 = m_e[7], e33 = m_e[8];
    const float trace = e11 + e22 + e33;
    if (trace >= 0.0f) {
        // For a rotation r is twice the size of w and at least 1 here, so the division is well
        // conditioned. The identity has trace 3, hence r = 2, f = 0.25 and the quaternion
        // (1,0,0,0).
        const float r = GMath::sqrt(trace + 1.0f);
        const float f = 0.5f / r;
        return Quaternion(r * 0.5f, (e32 - e23) * f, (e13 - e31) * f, (e21 - e12) * f);
    }
    // Ties between equal diagonal elements go to the later axis.
    if (e11 > e22 && e11 > e33) {
        // With a negative trace w is small, so the largest diagonal element picks the part to
        // start from, which keeps r above 1. A half turn about x has the diagonal 1, -1, -1 and
        // gives r = 2 and (0,1,0,0).
        const float r = GMath::sqrt(e11 - e22 - e33 + 1.0f);
        const float f = 0.5f / r;
        return Quaternion((e32 - e23) * f, r * 0.5f, (e21 + e12) * f, (e31 + e13) * f);
    }
    if (e22 > e33) {
        const float r = GMath::sqrt(e22 - e11 - e33 + 1.0f);
        const float f = 0.5f / r;
        // Differences of mirrored elements yield w, their sums yield the products of two axis
        // parts.
        return Quaternion((e13 - e31) * f, (e12 + e21) * f, r * 0.5f, (e32 + e23) * f);
    }
    // Also reached on ties: with all three diagonal elements at -1/3, r is about 1.155 and z about
    // 0.577.
    const float r = GMath::sqrt(e33 - e11 - e22 + 1.0f);
    const float f = 0.5f / r;
    return Quaternion((e21 - e12) * f, (e31 + e13) * f, (e32 + e23) * f, r * 0.5f);
}

// Overwrites the caller's vector and returns it, so the call can be used directly in an
// expression.
Vector3& Matrix3::getRow1(Vector3& out) const { return out.set(m_e[0], m_e[1], m_e[2]); }

Vector3& Matrix3::getRow2(Vector3& out) const { return out.set(m_e[3], m_e[4], m_e[5]); }

Vector3& Matrix3::getRow3(Vector3& out) const { return out.set(m_e[6], m_e[7], m_e[8]); }

bool Matrix3::isRotationMatrix() const {
    Vector3 r1, r2, r3;
    getRow1(r1);
    getRow2(r2);
    getRow3(r3);
    // Deviations are formed in float and compared in double.
    const float deviations[6] = {GMath::abs(r1 * r2),        GMath::abs(r3 * r1),
                                 GMath::abs(r2 * r3),        GMath::abs(r1 * r1 - 1.0f),
                                 GMath::abs(r2 * r2 - 1.0f), GMath::abs(r3 * r3 - 1.0f)};
    // The tolerance applies to squared lengths: a row of length 1.004 passes with 1.008, one of
    // 1.006 fails with 1.012.
    for (float d : deviations)
        if (static_cast<double>(d) > 0.01) return false;
    // The determinant sorts out mirrorings: the diagonal 1, 1, -1 passes all six tests above but
    // gives -1. A NaN element ends here too, since the comparison is then false.
    return static_cast<double>(GMath::abs(getDeterminant() - 1.0f)) < 0.01;
}

QString Matrix3::toString() const {
    return xprintF("[$ $ $] [$ $ $] [$ $ $]", formatFloat(m_e[0]), formatFloat(m_e[1]),
                   formatFloat(m_e[2]), formatFloat(m_e[3]), formatFloat(m_e[4]),
                   formatFloat(m_e[5]), formatFloat(m_e[6]), formatFloat(m_e[7]),
                   formatFloat(m_e[8]));
}

}  // namespace vek
