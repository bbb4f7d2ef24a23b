#include "vek/Vector4.h"

#include "vek/Matrix4.h"
#include "vek/Matrix4d.h"
#include "vek/FormatHelpers.h"
#include "vek/Vector2.h"
#include "vek/Vector3.h"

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

Vector4& Vector4::computeNDC() {
    if (m_c[3] == 0.0f) return *this = INVALID;
    const float inv = 1.0f / m_c[3];
    m_c[0] *= inv;
    m_c[1] *= inv;
    m_c[2] *= inv;
    m_c[3] = 1.0f;
    return *this;
}

Vector4& Vector4::multiply(const Matrix4& m) {
    const float v[4] = {m_c[0], m_c[1], m_c[2], m_c[3]};
    for (int r = 0; r < 4; ++r)
        m_c[r] = m[r * 4] * v[0] + m[r * 4 + 1] * v[1] + m[r * 4 + 2] * v[2] + m[r * 4 + 3] * v[3];
    return *this;
}

Vector4& Vector4::multiply(const Matrix4d& m) {
    const double v[4] = {m_c[0], m_c[1], m_c[2], m_c[3]};
    for (int r = 0; r < 4; ++r) {
        const double sum =
            m[r * 4] * v[0] + m[r * 4 + 1] * v[1] + m[r * 4 + 2] * v[2] + m[r * 4 + 3] * v[3];
        m_c[r] = static_cast<float>(sum);
    }
    return *this;
}

Vector4& Vector4::multiply_left(const Matrix4& m) {
    const float v[4] = {m_c[0], m_c[1], m_c[2], m_c[3]};
    for (int c = 0; c < 4; ++c)
        m_c[c] = v[0] * m[c] + v[1] * m[4 + c] + v[2] * m[8 + c] + v[3] * m[12 + c];
    return *this;
}

QString Vector4::toString() const {
    if (!isValid()) return QStringLiteral("Vector4-INVALID");
    return prf("[%+.3f, %+.3f, %+.3f, %+.3f]", static_cast<double>(m_c[0]),
               static_cast<double>(m_c[1]), static_cast<double>(m_c[2]),
               static_cast<double>(m_c[3]));
}

}  // namespace vek
