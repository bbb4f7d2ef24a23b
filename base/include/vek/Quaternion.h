#pragma once
// Unit quaternion (w, x, y, z) for 3-D rotations; w is the scalar part.
#include "vek/BaseExport.h"

#include <QtCore/qglobal.h>

#include <cfloat>

class QString;

namespace vek {

class Vector3;

class VEK_BASE_EXPORT Quaternion {
public:
    // All four components FLT_MAX; also the result of normalising the zero quaternion.
    static const Quaternion INVALID;

    // The identity rotation (1, 0, 0, 0).
    constexpr Quaternion() : m_c{1.0f, 0.0f, 0.0f, 0.0f} {}
    constexpr Quaternion(float w, float x, float y, float z) : m_c{w, x, y, z} {}
    // Rotation by angle (radians) about axis, see set(axis, angle).
    Quaternion(const Vector3& axis, float angle);
    constexpr Quaternion(const Quaternion&) = default;
    Quaternion& operator=(const Quaternion&) = default;
    Quaternion& operator=(Quaternion&&) = default;

    Quaternion& set(float w, float x, float y, float z);
    // A zero axis logs an error and gives the identity; an axis not of length one is used
    // unchanged after a warning.
    Quaternion& set(const Vector3& axis, float angle);
    Quaternion& setIdentity() { return set(1.0f, 0.0f, 0.0f, 0.0f); }
    Quaternion& setW(float w);
    Quaternion& setX(float x);
    Quaternion& setY(float y);
    Quaternion& setZ(float z);

    float getW() const { return m_c[0]; }
    float getX() const { return m_c[1]; }
    float getY() const { return m_c[2]; }
    float getZ() const { return m_c[3]; }
    // 0 = w ... 3 = z
    float operator[](int i) const { return m_c[i]; }
    const float* getTuple() const { return m_c; }

    float getLength() const;
    float operator~() const { return getLength(); }
    float getScalarProduct(const Quaternion& q) const;
    float operator*(const Quaternion& q) const { return getScalarProduct(q); }
    // The zero quaternion becomes INVALID.
    Quaternion& normalize();
    Quaternion& operator!() { return normalize(); }
    bool isNormalized() const;
    bool isValid() const { return compareMemory(INVALID) != 0; }
    // Byte-wise three-way comparison of the components.
    int compareMemory(const Quaternion& q) const;

    // out = p q (Hamilton product); out may be p or q.
    static Quaternion& multiplication(Quaternion& out, const Quaternion& p, const Quaternion& q);
    // out = this q
    Quaternion& multiplyBy(Quaternion& out, const Quaternion& q) const;
    // this = this q
    Quaternion& multiplyBy(const Quaternion& q);
    // this = q this: the product in the other order, not with an inverse.
    Quaternion& multiplyInverseBy(const Quaternion& q);

    // "[%+.3f, %+.3f, %+.3f, %+.3f]" with w, x, y, z.
    QString toString() const;

private:
    float m_c[4];  // w, x, y, z
};

inline constexpr Quaternion Quaternion::INVALID{FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX};

}  // namespace vek
