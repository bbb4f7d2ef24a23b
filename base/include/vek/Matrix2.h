#pragma once
// 2x2 matrix of floats, stored row by row.
#include "vek/BaseExport.h"

#include <QtCore/qglobal.h>

class QString;

namespace vek {

class VEK_BASE_EXPORT Matrix2 {
public:
    // The identity.
    constexpr Matrix2() : m_e{1.0f, 0.0f, 0.0f, 1.0f} {}
    constexpr Matrix2(float e11, float e12, float e21, float e22) : m_e{e11, e12, e21, e22} {}
    // The rotation by angle (radians).
    explicit Matrix2(float angle);
    constexpr Matrix2(const Matrix2&) = default;
    Matrix2& operator=(const Matrix2&) = default;

    Matrix2& set(float e11, float e12, float e21, float e22);
    Matrix2& setIdentity() { return set(1.0f, 0.0f, 0.0f, 1.0f); }
    Matrix2& setZero() { return set(0.0f, 0.0f, 0.0f, 0.0f); }
    // e11 = cos, e12 = -sin, e21 = sin, e22 = cos.
    Matrix2& setRotation(float angle);

    float getElement11() const { return m_e[0]; }
    float getElement12() const { return m_e[1]; }
    float getElement21() const { return m_e[2]; }
    float getElement22() const { return m_e[3]; }
    float setElement11(float v) { return m_e[0] = v; }
    float setElement12(float v) { return m_e[1] = v; }
    float setElement21(float v) { return m_e[2] = v; }
    float setElement22(float v) { return m_e[3] = v; }
    float operator[](int i) const { return m_e[i]; }

    float getDeterminant() const { return m_e[0] * m_e[3] - m_e[1] * m_e[2]; }

    // "[e11 e12] [e21 e22]"
    QString toString() const;

private:
    float m_e[4];
};

}  // namespace vek
