#pragma once
// 3-D vector of floats with the INVALID marker.
#include "vek/BaseExport.h"

#include <QtCore/qglobal.h>

#include <cfloat>

class QString;

namespace vek {

class Matrix3;
class Vector2;
class Vector4;

class VEK_BASE_EXPORT Vector3 {
public:
    static const Vector3 UNIT_X_POSITIVE;
    static const Vector3 UNIT_Y_POSITIVE;
    static const Vector3 UNIT_Z_POSITIVE;
    static const Vector3 UNIT_X_NEGATIVE;
    static const Vector3 UNIT_Y_NEGATIVE;
    static const Vector3 UNIT_Z_NEGATIVE;
    static const Vector3 POINT_OF_ORIGIN;
    // Result of a division by zero and of failed constructions: all components FLT_MAX.
    static const Vector3 INVALID;
    static constexpr float TOLERANCE = 1e-5f;

    constexpr Vector3() : m_c{0.0f, 0.0f, 0.0f} {}
    constexpr Vector3(float x, float y, float z) : m_c{x, y, z} {}
    explicit Vector3(const float* xyz) : m_c{xyz[0], xyz[1], xyz[2]} {}
    Vector3(const Vector2& v, float z);
    // Drops w.
    explicit Vector3(const Vector4& v);
    constexpr Vector3(const Vector3&) = default;

    Vector3& set(float x, float y, float z);
    Vector3& set(const Vector3& v);
    Vector3& operator=(const Vector3& v) = default;
    Vector3& operator=(const float* xyz);

    float getX() const { return m_c[0]; }
    float getY() const { return m_c[1]; }
    float getZ() const { return m_c[2]; }
    Vector3& setX(float x);
    Vector3& setY(float y);
    Vector3& setZ(float z);
    float& x() { return m_c[0]; }
    float& y() { return m_c[1]; }
    float& z() { return m_c[2]; }
    float operator[](int i) const { return m_c[i]; }
    float& operator[](int i) { return m_c[i]; }
    operator const float*() const { return m_c; }
    operator float*() { return m_c; }

    float getLength() const;
    float operator~() const { return getLength(); }
    float getScalarProduct(const Vector3& v) const;
    float operator*(const Vector3& v) const { return getScalarProduct(v); }
    Vector3 getScaling(float s) const;
    Vector3 operator*(float s) const { return getScaling(s); }
    // s = 0 gives INVALID.
    Vector3 getScalingInverse(float s) const;
    Vector3 operator/(float s) const { return getScalingInverse(s); }
    Vector3& scale(float s);
    Vector3& operator*=(float s) { return scale(s); }
    // s = 0 makes the vector INVALID.
    Vector3& scaleInverse(float s);
    Vector3& operator/=(float s) { return scaleInverse(s); }
    Vector3 getSum(const Vector3& v) const;
    Vector3 operator+(const Vector3& v) const { return getSum(v); }
    Vector3 getDifference(const Vector3& v) const;
    Vector3 operator-(const Vector3& v) const { return getDifference(v); }
    Vector3& add(const Vector3& v);
    Vector3& operator+=(const Vector3& v) { return add(v); }
    Vector3& subtract(const Vector3& v);
    Vector3& operator-=(const Vector3& v) { return subtract(v); }
    Vector3 getAdditiveInverse() const;
    Vector3 operator-() const { return getAdditiveInverse(); }
    // Negates every component.
    Vector3& flip();
    Vector3& operator--() { return flip(); }

    // Right-handed cross product this x v.
    Vector3 getCrossProduct(const Vector3& v) const;
    Vector3 operator%(const Vector3& v) const { return getCrossProduct(v); }
    Vector3& cross(const Vector3& v);
    Vector3& operator%=(const Vector3& v) { return cross(v); }
    // This vector as a row times the matrix (not the matrix times a column).
    Vector3& rotate(const Matrix3& m);
    Vector3& operator*=(const Matrix3& m) { return rotate(m); }

    // Leaves a vector not longer than GMath::EPSILON unchanged.
    Vector3& normalize();
    Vector3& operator!() { return normalize(); }
    Vector3 getNormal() const;
    // A zero-length vector becomes INVALID.
    Vector3& setLength(float length);
    bool isNormalized() const;

    bool isEqual(const Vector3& v) const;
    bool isNearly(const Vector3& v, float tol) const { return compareWithTolerance(v, tol); }
    // Bit-for-bit: 0.0 and -0.0 differ.
    bool operator==(const Vector3& v) const { return compareMemory(v) == 0; }
    bool operator!=(const Vector3& v) const { return compareMemory(v) != 0; }
    bool isSmaller_within_RBTree(const Vector3& v, float tol) const;
    bool isValid() const;
    Vector3& setZero();
    bool isZero() const;
    Vector3 average(const Vector3& v) const;
    static Vector3 interpolateLinear(float t, const Vector3& a, const Vector3& b);
    // this . (b x c)
    float getScalarTripleProduct(const Vector3& b, const Vector3& c) const;
    // Angle in radians between two unit vectors, from 0 to PI.
    float getAngle(const Vector3& v) const;

    // "[%+.3f, %+.3f, %+.3f]", or 30 decimals each when precise.
    QString toString(bool precise = false) const;

private:
    bool compareWithTolerance(const Vector3& v, float tol) const;
    int compareMemory(const Vector3& v) const;

    float m_c[3];  // x, y, z
};

}  // namespace vek

#include "vek/inline/Vector3_inline.h"
