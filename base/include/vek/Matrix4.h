#pragma once
// 4x4 homogeneous transform of floats, stored row by row and used with column vectors:
// the translation sits in e14, e24, e34.
#include "vek/BaseExport.h"

#include <QtCore/qglobal.h>

class QString;

namespace vek {

class Matrix3;
class Vector3;

class VEK_BASE_EXPORT Matrix4 {
public:
    static const Matrix4 IDENTITY;
    static const Matrix4 ZERO;

    // The identity, or the zero matrix for false.
    constexpr explicit Matrix4(bool identity = true)
        : m_e{identity ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
              identity ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
              identity ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
              identity ? 1.0f : 0.0f} {}
    constexpr Matrix4(float e11, float e12, float e13, float e14, float e21, float e22, float e23,
                      float e24, float e31, float e32, float e33, float e34, float e41, float e42,
                      float e43, float e44)
        : m_e{e11, e12, e13, e14, e21, e22, e23, e24, e31, e32, e33, e34, e41, e42, e43, e44} {}
    // Reads 16 values row by row, or in OpenGL's column order when columnOrder is true.
    Matrix4(const float* elements, bool columnOrder);
    constexpr Matrix4(const Matrix4&) = default;
    Matrix4& operator=(const Matrix4&) = default;

    Matrix4& set(float e11, float e12, float e13, float e14, float e21, float e22, float e23,
                 float e24, float e31, float e32, float e33, float e34, float e41, float e42,
                 float e43, float e44);
    Matrix4& setIdentity();
    Matrix4& setZero();

    float setElement11(float v) { return m_e[0] = v; }
    float setElement12(float v) { return m_e[1] = v; }
    float setElement13(float v) { return m_e[2] = v; }
    float setElement14(float v) { return m_e[3] = v; }
    float setElement21(float v) { return m_e[4] = v; }
    float setElement22(float v) { return m_e[5] = v; }
    float setElement23(float v) { return m_e[6] = v; }
    float setElement24(float v) { return m_e[7] = v; }
    float setElement31(float v) { return m_e[8] = v; }
    float setElement32(float v) { return m_e[9] = v; }
    float setElement33(float v) { return m_e[10] = v; }
    float setElement34(float v) { return m_e[11] = v; }
    float setElement41(float v) { return m_e[12] = v; }
    float setElement42(float v) { return m_e[13] = v; }
    float setElement43(float v) { return m_e[14] = v; }
    float setElement44(float v) { return m_e[15] = v; }
    float operator[](int i) const { return m_e[i]; }
    const float* getElements() const { return m_e; }

    // this = this x m: a point is transformed by m first, then by the old this.
    Matrix4& multiply(const Matrix4& m);
    Matrix4& operator*=(const Matrix4& m) { return multiply(m); }

    // Set the upper-left 3x3 block only; translation and the last row stay.
    Matrix4& setRotationX(float angle);
    Matrix4& setRotationY(float angle);
    Matrix4& setRotationZ(float angle);
    Matrix4& setRotation(float e11, float e12, float e13, float e21, float e22, float e23,
                         float e31, float e32, float e33);
    // Identity block, e41 to e43 zero; e14, e24, e34 and e44 stay.
    Matrix4& setIdentityRotation();
    Matrix3 getRotation() const;

    // this = this x T(v): the translation is applied before the transform already held.
    Matrix4& translate(const Vector3& v);
    Matrix4& operator+=(const Vector3& v) { return translate(v); }
    // e11, e22, e33 times s.
    Matrix4& scale(float s);
    void transpose();
    // Writes the 16 elements in column order (for OpenGL) into out and returns it.
    float* getTransposed(float* out) const;
    // ZERO when |determinant| is not above GMath::EPSILON.
    Matrix4 getInverse() const;
    Matrix4& invert();
    // The view matrix of a camera at eye looking at target.
    Matrix4& lookAt(const Vector3& eye, const Vector3& target, const Vector3& up);

    // Bit-for-bit: 0.0 and -0.0 differ.
    bool operator==(const Matrix4& m) const;
    bool operator!=(const Matrix4& m) const { return !(*this == m); }

    QString toString(bool precise = false) const;
    // Logs the elements as a table at DEBUG level.
    void print(unsigned indent = 0) const;
    // Logs the columns or rows.
    void show(unsigned indent = 0, bool columnOrder = true) const;

private:
    // "%13.2f", or thirteen blanks for 0.
    static QString format(float value);

    float m_e[16];
};

inline constexpr Matrix4 Matrix4::IDENTITY{true};
inline constexpr Matrix4 Matrix4::ZERO{false};

}  // namespace vek
