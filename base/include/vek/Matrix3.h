#pragma once
// 3x3 matrix of floats, stored row by row; carries the 3-D rotations.
#include "vek/BaseExport.h"

#include <QtCore/qglobal.h>

class QString;

namespace vek {

class Quaternion;
class Vector3;

class VEK_BASE_EXPORT Matrix3 {
public:
    // The identity.
    constexpr Matrix3() : m_e{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f} {}
    constexpr Matrix3(float e11, float e12, float e13, float e21, float e22, float e23, float e31,
                      float e32, float e33)
        : m_e{e11, e12, e13, e21, e22, e23, e31, e32, e33} {}
    constexpr Matrix3(const Matrix3&) = default;
    Matrix3& operator=(const Matrix3&) = default;

    Matrix3& set(float e11, float e12, float e13, float e21, float e22, float e23, float e31,
                 float e32, float e33);
    Matrix3& setIdentity();
    Matrix3& setZero();

    float getElement11() const { return m_e[0]; }
    float getElement12() const { return m_e[1]; }
    float getElement13() const { return m_e[2]; }
    float getElement21() const { return m_e[3]; }
    float getElement22() const { return m_e[4]; }
    float getElement23() const { return m_e[5]; }
    float getElement31() const { return m_e[6]; }
    float getElement32() const { return m_e[7]; }
    float getElement33() const { return m_e[8]; }
    float setElement11(float v) { return m_e[0] = v; }
    float setElement12(float v) { return m_e[1] = v; }
    float setElement13(float v) { return m_e[2] = v; }
    float setElement21(float v) { return m_e[3] = v; }
    float setElement22(float v) { return m_e[4] = v; }
    float setElement23(float v) { return m_e[5] = v; }
    float setElement31(float v) { return m_e[6] = v; }
    float setElement32(float v) { return m_e[7] = v; }
    float setElement33(float v) { return m_e[8] = v; }
    float operator[](int i) const { return m_e[i]; }

    // Rule of Sarrus.
    float getDeterminant() const;
    // this = this x m
    Matrix3& operator*=(const Matrix3& m);

    // Right-handed rotations about the axes, for column vectors (angles in radians).
    Matrix3& setRotationX(float angle);
    Matrix3& setRotationY(float angle);
    Matrix3& setRotationZ(float angle);
    // The three vectors become the rows.
    Matrix3& setRotation(const Vector3& row1, const Vector3& row2, const Vector3& row3);
    // The axis is used as given; a warning is logged when it is not of length one.
    Matrix3& setRotation(const Vector3& axis, float angle);
    Matrix3& setRotation(const Quaternion& q);
    Quaternion getQuaternion() const;

    Vector3& getRow1(Vector3& out) const;
    Vector3& getRow2(Vector3& out) const;
    Vector3& getRow3(Vector3& out) const;

    // Orthonormal rows (within 0.01) and determinant +1: reflections fail.
    bool isRotationMatrix() const;

    // "[e11 e12 e13] [e21 e22 e23] [e31 e32 e33]"
    QString toString() const;

private:
    float m_e[9];
};

}  // namespace vek
