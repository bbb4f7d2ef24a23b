/*
 * Builds and combines 4x4 float matrices: rotations, translation, view matrix, inverse and text
 * output. Most of the arithmetic is handed to the matrix4ops templates, which work directly on the
 * 16 row-major elements of m_e. The translation sits in the fourth column, so vectors are meant to
 * be multiplied as columns. Mutating methods such as multiply() and translate() return *this and
 * append on the right, which means the last one chained acts first on a column vector.
 */
#include "vek/Matrix4.h"

#include "Matrix4Ops.h"
#include "vek/GMath.h"
#include "vek/Matrix3.h"
#include "vek/Vector3.h"

#include <cstring>

namespace vek {

// Reads exactly 16 floats from elements, without a null or size check. The row-major source is
// copied as it is; a column-order source is transposed while reading.
Matrix4::Matrix4(const float* elements, bool columnOrder) : Matrix4(true) {
    if (columnOrder)
        matrix4ops::readColumnOrder(m_e, elements);
    else
        std::memcpy(m_e, elements, sizeof(m_e));
}

Matrix4& Matrix4::set(float e11, float e12, float e13, float e14, float e21, float e22, float e23,
                      float e24, float e31, float e32, float e33, float e34, float e41, float e42,
                      float e43, float e44) {
    return *this = Matrix4(e11, e12, e13, e14, e21, e22, e23, e24, e31, e32, e33, e34, e41, e42,
                           e43, e44);
}

Matrix4& Matrix4::setIdentity() { return *this = IDENTITY; }

Matrix4& Matrix4::setZero() { return *this = ZERO; }

// Computes this x m. Passing the matrix itself as m works, because the product is gathered in a
// temporary first.
Matrix4& Matrix4::multiply(const Matrix4& m) {
    matrix4ops::multiply(m_e, m.m_e);
    return *this;
}

// Replaces just the upper 3x3 block; the translation and the bottom row stay. With c = 0 and s = 1
// the column (0, 1, 0) turns into (0, 0, 1).
Matrix4& Matrix4::setRotationX(float angle) {
    const float c = GMath::cos(angle);
    const float s = GMath::sin(angle);
    return setRotation(1.0f, 0.0f, 0.0f, 0.0f, c, -s, 0.0f, s, c);
}

Matrix4& Matrix4::setRotationY(float angle) {
    const float c = GMath::cos(angle);
    const float s = GMath::sin(angle);
    return setRotation(c, 0.0f, s, 0.0f, 1.0f, 0.0f, -s, 0.0f, c);
}

Matrix4& Matrix4::setRotationZ(float angle) {
    const float c = GMath::cos(angle);
    const float s = GMath::sin(angle);
    return setRotation(c, -s, 0.0f, s, c, 0.0f, 0.0f, 0.0f, 1.0f);
}

Matrix4& Matrix4::setRotation(float e11, float e12, float e13, float e21, float e22, float e23,
                              float e31, float e32, float e33) {
    matrix4ops::setBlock(m_e, e11, e12, e13, e21, e22, e23, e31, e32, e33);
    return *this;
}

// Resets the 3x3 block and the first three elements of the bottom row. The fourth column, where
// translate() writes, is kept.
Matrix4& Matrix4::setIdentityRotation() {
    setRotation(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    m_e[12] = m_e[13] = m_e[14] = 0.0f;
    return *this;
}

Matrix3 Matrix4::getRotation() const {
    return Matrix3(m_e[0], m_e[1], m_e[2], m_e[4], m_e[5], m_e[6], m_e[8], m_e[9], m_e[10]);
}

Matrix4& Matrix4::translate(const Vector3& v) {
    matrix4ops::translate(m_e, v.getX(), v.getY(), v.getZ());
    return *this;
}

Matrix4& Matrix4::scale(float s) {
    m_e[0] *= s;
    m_e[5] *= s;
    m_e[10] *= s;
    return *this;
}

void Matrix4::transpose() { matrix4ops::transpose(m_e); }

// out needs room for 16 floats. The transposition happens in a copy, so this matrix is unchanged.
float* Matrix4::getTransposed(float* out) const {
    Matrix4 t(*this);
    t.transpose();
    std::memcpy(out, t.m_e, sizeof(m_e));
    return out;
}

Matrix4 Matrix4::getInverse() const {
    Matrix4 result(false);
    const float det = matrix4ops::adjugate(m_e, result.m_e);
    // Written as a negated comparison so that a NaN determinant also ends here. Callers recognise
    // a singular matrix by the zero matrix.
    if (!(GMath::abs(det) > GMath::EPSILON)) return ZERO;
    for (float& e : result.m_e) e /= det;
    return result;
}

// A singular matrix becomes ZERO, so its old content is lost.
Matrix4& Matrix4::invert() { return *this = getInverse(); }

Matrix4& Matrix4::lookAt(const Vector3& eye, const Vector3& target, const Vector3& up) {
    // A zero-length vector keeps its value instead of being divided by 0.
    Vector3 f = eye - target;
    // f points from the target back to the eye and is normalized first, so that u = f % s gets the
    // same length as s. An up vector parallel to f gives zero s and u, and with them two zero
    // rows.
    const float fLength = f.getLength();
    if (fLength != 0.0f) f.scaleInverse(fLength);
    Vector3 s = up % f;
    Vector3 u = f % s;
    const float sLength = s.getLength();
    if (sLength != 0.0f) s.scaleInverse(sLength);
    const float uLength = u.getLength();
    if (uLength != 0.0f) u.scaleInverse(uLength);
    // multiply() works on the present content, so the old matrix has to be cleared first.
    setIdentity();
    multiply(Matrix4(s.getX(), s.getY(), s.getZ(), 0.0f, u.getX(), u.getY(), u.getZ(), 0.0f,
                     f.getX(), f.getY(), f.getZ(), 0.0f, 0.0f, 0.0f, 0.0f, 1.0f));
    // Has to follow the rotation: the fourth column becomes the rotation applied to -eye, which
    // moves the eye to the origin.
    return translate(-eye);
}

// Compares bits, not numbers: 0.0 and -0.0 differ, while NaNs with equal bits match.
bool Matrix4::operator==(const Matrix4& m) const {
    return std::memcmp(m_e, m.m_e, sizeof(m_e)) == 0;
}

QString Matrix4::toString(bool precise) const {
    if (precise) return matrix4ops::preciseText(m_e);
    QString text;
    // The four bracketed rows follow each other without a line break, unlike the precise form.
    for (int r = 0; r < 4; ++r)
        text += xprintF("[$,$,$,$]", m_e[r * 4], m_e[r * 4 + 1], m_e[r * 4 + 2], m_e[r * 4 + 3]);
    return text;
}

void Matrix4::print(unsigned indent) const { matrix4ops::print(m_e, indent); }

void Matrix4::show(unsigned indent, bool columnOrder) const {
    matrix4ops::show(m_e, indent, columnOrder,
                     columnOrder ? "Matrix4 - view column order" : "Matrix4 - view row order");
}

QString Matrix4::format(float value) { return matrix4ops::cell(static_cast<double>(value)); }

}  // namespace vek
