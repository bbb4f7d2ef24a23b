/*
 * Float vector with four components for homogeneous coordinates. The arithmetic lives in the
 * vector4ops templates, whose first argument selects the type for the sums. Multiplications and
 * computeNDC() overwrite the vector and return it for chaining.
 */
#include "vek/Vector4.h"

#include "vek/Matrix4.h"
#include "vek/Matrix4d.h"
#include "vek/FormatHelpers.h"
#include "vek/Vector2.h"
#include "vek/Vector3.h"

#include "Vector4Ops.h"

#include <cstring>

namespace vek {

Vector4::Vector4(const Vector2& v, float z, float w) : m_c{v.getX(), v.getY(), z, w} {}

Vector4::Vector4(const Vector3& v, float w) : m_c{v.getX(), v.getY(), v.getZ(), w} {}

Vector4& Vector4::set(float x, float y, float z, float w) {
    m_c[0] = x;
    m_c[1] = y;
    m_c[2] = z;
    m_c[3] = w;
    return *this;
}

int Vector4::compareMemory(const Vector4& v) const { return std::memcmp(m_c, v.m_c, sizeof(m_c)); }

// Perspective division: (2, 4, 6, 2) becomes (1, 2, 3, 1). With w = 0 there is no such point, and
// the whole vector turns INVALID.
Vector4& Vector4::computeNDC() {
    if (!vector4ops::toNDC(m_c)) *this = INVALID;
    return *this;
}

Vector4& Vector4::multiply(const Matrix4& m) {
    vector4ops::multiplyColumn<float>(m_c, m);
    return *this;
}

// Sums in double, so the matrix keeps its precision until the result is rounded to float.
Vector4& Vector4::multiply(const Matrix4d& m) {
    vector4ops::multiplyColumn<double>(m_c, m);
    return *this;
}

// Row vector times matrix, the same as multiplying by the transposed matrix from the left.
Vector4& Vector4::multiply_left(const Matrix4& m) {
    vector4ops::multiplyRow<float>(m_c, m);
    return *this;
}

QString Vector4::toString() const {
    if (!isValid()) return QStringLiteral("Vector4-INVALID");
    return prf("[%+.3f, %+.3f, %+.3f, %+.3f]", static_cast<double>(m_c[0]),
               static_cast<double>(m_c[1]), static_cast<double>(m_c[2]),
               static_cast<double>(m_c[3]));
}

}  // namespace vek
