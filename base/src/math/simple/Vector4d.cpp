#include "vek/Vector4d.h"

#include "vek/Matrix4.h"
#include "vek/Matrix4d.h"
#include "vek/FormatHelpers.h"
#include "vek/Vector2.h"
#include "vek/Vector3.h"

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

int Vector4d::compareMemory(const Vector4d& v) const {
    return std::memcmp(m_c, v.m_c, sizeof(m_c));
}

Vector4d& Vector4d::computeNDC() {
    if (m_c[3] == 0.0) return *this = INVALID;
    const double inv = 1.0 / m_c[3];
    m_c[0] *= inv;
    m_c[1] *= inv;
    m_c[2] *= inv;
    m_c[3] = 1.0;
    return *this;
}

Vector4d& Vector4d::multiply(const Matrix4& m) {
    const double v[4] = {m_c[0], m_c[1], m_c[2], m_c[3]};
    for (int r = 0; r < 4; ++r)
        m_c[r] = double(m[r * 4]) * v[0] + double(m[r * 4 + 1]) * v[1] +
                 double(m[r * 4 + 2]) * v[2] + double(m[r * 4 + 3]) * v[3];
    return *this;
}

Vector4d& Vector4d::multiply(const Matrix4d& m) {
    const double v[4] = {m_c[0], m_c[1], m_c[2], m_c[3]};
    for (int r = 0; r < 4; ++r)
        m_c[r] = m[r * 4] * v[0] + m[r * 4 + 1] * v[1] + m[r * 4 + 2] * v[2] + m[r * 4 + 3] * v[3];
    return *this;
}

Vector4d& Vector4d::multiply_left(const Matrix4& m) {
    const double v[4] = {m_c[0], m_c[1], m_c[2], m_c[3]};
    for (int c = 0; c < 4; ++c)
        m_c[c] = v[0] * double(m[c]) + v[1] * double(m[4 + c]) + v[2] * double(m[8 + c]) +
                 v[3] * double(m[12 + c]);
    return *this;
}

QString Vector4d::toString() const {
    if (!isValid()) return QStringLiteral("Vector4d-INVALID");
    return prf("[%+.3f, %+.3f, %+.3f, %+.3f]", m_c[0], m_c[1], m_c[2], m_c[3]);
}

}  // namespace vek
