/*
 * Double counterpart of Vector4, sharing its vector4ops templates. Components are stored in double
 * and sums are formed in double for both matrix types, so a Matrix4 only contributes its own float
 * rounding. The mutating methods work in place and return the vector.
 */
#include "vek/Vector4d.h"

#include "vek/Matrix4.h"
#include "vek/Matrix4d.h"
#include "vek/FormatHelpers.h"
#include "vek/Vector2.h"
#include "vek/Vector3.h"

#include "Vector4Ops.h"

#include <cstring>

namespace vek {

Vector4d::Vector4d(const Vector2& v, double z, double w) : m_c{v.getX(), v.getY(), z, w} {}

Vector4d::Vector4d(const Vector3& v, double w) : m_c{v.getX(), v.getY(), v.getZ(), w} {}

Vector4d& Vector4d::set(double x, double y, double z, double w) {
    m_c[0] = x;
    m_c[1] = y;
    m_c[2] = z;
    m_c[3] = w;
    return *this;
}

// Compares bytes: 0 means identical bits, and 0.0 differs from -0.0. Do not use the sign for
// numeric sorting.
int Vector4d::compareMemory(const Vector4d& v) const {
    return std::memcmp(m_c, v.m_c, sizeof(m_c));
}

// toNDC() changes nothing when w is 0, so the failure is marked here by INVALID.
Vector4d& Vector4d::computeNDC() {
    if (!vector4ops::toNDC(m_c)) *this = INVALID;
    return *this;
}

Vector4d& Vector4d::multiply(const Matrix4& m) {
    vector4ops::multiplyColumn<double>(m_c, m);
    return *this;
}

Vector4d& Vector4d::multiply(const Matrix4d& m) {
    vector4ops::multiplyColumn<double>(m_c, m);
    return *this;
}

// Here the fourth row of m is weighted by w, whereas multiply() weights the fourth column.
Vector4d& Vector4d::multiply_left(const Matrix4& m) {
    vector4ops::multiplyRow<double>(m_c, m);
    return *this;
}

QString Vector4d::toString() const {
    if (!isValid()) return QStringLiteral("Vector4d-INVALID");
    return prf("[%+.3f, %+.3f, %+.3f, %+.3f]", m_c[0], m_c[1], m_c[2], m_c[3]);
}

}  // namespace vek
