#pragma once
// 2-D vector of floats with the INVALID and not-defined markers.
#include "vek/BaseExport.h"

#include <QtCore/qglobal.h>

#include <cfloat>

class QString;

namespace vek {

class Matrix2;
class Vector3;

class VEK_BASE_EXPORT Vector2 {
public:
    static const Vector2 UNIT_X_POSITIVE;
    static const Vector2 UNIT_Y_POSITIVE;
    static const Vector2 UNIT_X_NEGATIVE;
    static const Vector2 UNIT_Y_NEGATIVE;
    static const Vector2 POINT_OF_ORIGIN;
    // Result of a division by zero and of failed constructions: both components FLT_MAX.
    static const Vector2 INVALID;
    static constexpr float TOLERANCE = 1e-5f;

    constexpr Vector2() : m_c{0.0f, 0.0f} {}
    constexpr Vector2(float x, float y) : m_c{x, y} {}
    explicit Vector2(const float* xy) : m_c{xy[0], xy[1]} {}
    explicit Vector2(const Vector2* v) : m_c{v->m_c[0], v->m_c[1]} {}
    constexpr Vector2(const Vector2&) = default;

    Vector2& set(float x, float y);
    Vector2& set(const Vector2& v);
    Vector2& operator=(const Vector2& v) = default;
    Vector2& operator=(const float* xy);

    float getX() const { return m_c[0]; }
    float getY() const { return m_c[1]; }
    Vector2& setX(float x);
    Vector2& setY(float y);
    Vector2& addX(float d);
    Vector2& addY(float d);
    float operator[](int i) const { return m_c[i]; }
    operator const float*() const { return m_c; }

    float getLength() const;
    float operator~() const { return getLength(); }
    float getScalarProduct(const Vector2& v) const;
    float operator*(const Vector2& v) const { return getScalarProduct(v); }
    Vector2 getScaling(float s) const;
    Vector2 operator*(float s) const { return getScaling(s); }
    // s = 0 gives INVALID.
    Vector2 getScalingInverse(float s) const;
    Vector2 operator/(float s) const { return getScalingInverse(s); }
    Vector2& scale(float s);
    Vector2& operator*=(float s) { return scale(s); }
    // s = 0 makes the vector INVALID.
    Vector2& scaleInverse(float s);
    Vector2& operator/=(float s) { return scaleInverse(s); }
    Vector2 getSum(const Vector2& v) const;
    Vector2 operator+(const Vector2& v) const { return getSum(v); }
    Vector2 getDifference(const Vector2& v) const;
    Vector2 operator-(const Vector2& v) const { return getDifference(v); }
    Vector2& add(const Vector2& v);
    Vector2& operator+=(const Vector2& v) { return add(v); }
    Vector2& subtract(const Vector2& v);
    Vector2& operator-=(const Vector2& v) { return subtract(v); }

    // (0, 0, x * v.y - y * v.x)
    Vector3 getCrossProduct(const Vector2& v) const;
    Vector3 operator%(const Vector2& v) const;
    // The matrix times this vector as a column.
    Vector2& rotate(const Matrix2& m);
    Vector2& operator*=(const Matrix2& m) { return rotate(m); }

    // Leaves a vector not longer than GMath::EPSILON unchanged.
    Vector2& normalize();
    Vector2& operator!() { return normalize(); }
    // A zero-length vector becomes INVALID.
    Vector2& setLength(float length);
    bool isNormalized() const;

    bool isEqual(const Vector2& v) const;
    bool isNearly(const Vector2& v, float tol) const { return compareWithTolerance(v, tol); }
    // Bit-for-bit: 0.0 and -0.0 differ.
    bool operator==(const Vector2& v) const { return compareMemory(v) == 0; }
    bool operator!=(const Vector2& v) const { return compareMemory(v) != 0; }
    bool isSmaller_within_RBTree(const Vector2& v, float tol) const;
    bool isValid() const;
    Vector2& setZero();

    // Not defined: both components FLT_MIN, a missing point of the 2-D algorithms.
    bool isDefined() const { return !isNotDefined(); }
    bool isNotDefined() const;
    Vector2& setNotDefined();
    // The distance to v is strictly less than r.
    bool isInTheNearOf(const Vector2& v, float r) const;
    // Angle in radians between two unit vectors, from 0 to PI.
    float getAngle(const Vector2& v) const;

    QString toString() const;

private:
    bool compareWithTolerance(const Vector2& v, float tol) const;
    int compareMemory(const Vector2& v) const;

    float m_c[2];  // x, y
};

}  // namespace vek

#include "vek/inline/Vector2_inline.h"
