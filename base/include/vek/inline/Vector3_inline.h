/*
 * Implements 3-D vector arithmetic on the three floats in m_c, including cross and triple
 * products. Changing members work in place and return *this for chaining; the get forms leave the
 * vector alone and return a new one. Scaling by the inverse of zero, or giving a zero vector a
 * length, yields INVALID, which later arithmetic does not preserve. Test with isValid directly
 * after such a step.
 */
#pragma once
// Inline members and constants of vek::Vector3.
#include "vek/GMath.h"
#include "vek/Vector3.h"

#include <cmath>
#include <cstring>

namespace vek {

// Defined outside the class, where Vector3 is complete, since constexpr members of a class's own
// type cannot be initialized inside its body.
inline constexpr Vector3 Vector3::UNIT_X_POSITIVE{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::UNIT_Y_POSITIVE{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::UNIT_Z_POSITIVE{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::UNIT_X_NEGATIVE{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::UNIT_Y_NEGATIVE{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::UNIT_Z_NEGATIVE{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 Vector3::POINT_OF_ORIGIN{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::INVALID{FLT_MAX, FLT_MAX, FLT_MAX};

inline Vector3& Vector3::set(float x, float y, float z) {
    m_c[0] = x;
    m_c[1] = y;
    m_c[2] = z;
    return *this;
}

inline Vector3& Vector3::set(const Vector3& v) { return *this = v; }

// Reads three floats from the pointer without a check.
inline Vector3& Vector3::operator=(const float* xyz) { return set(xyz[0], xyz[1], xyz[2]); }

inline Vector3& Vector3::setX(float x) {
    m_c[0] = x;
    return *this;
}

inline Vector3& Vector3::setY(float y) {
    m_c[1] = y;
    return *this;
}

inline Vector3& Vector3::setZ(float z) {
    m_c[2] = z;
    return *this;
}

inline float Vector3::getLength() const {
    return std::sqrt(m_c[0] * m_c[0] + m_c[1] * m_c[1] + m_c[2] * m_c[2]);
}

inline float Vector3::getScalarProduct(const Vector3& v) const {
    return m_c[0] * v.m_c[0] + m_c[1] * v.m_c[1] + m_c[2] * v.m_c[2];
}

inline Vector3 Vector3::getScaling(float s) const {
    return Vector3(m_c[0] * s, m_c[1] * s, m_c[2] * s);
}

// Tests for an exact zero only; a tiny s can still make 1 / s overflow to infinity.
inline Vector3 Vector3::getScalingInverse(float s) const {
    if (s == 0.0f) return INVALID;
    return getScaling(1.0f / s);
}

inline Vector3& Vector3::scale(float s) {
    m_c[0] *= s;
    m_c[1] *= s;
    m_c[2] *= s;
    return *this;
}

// Overwrites the vector itself with INVALID when s is zero, so the old components are lost.
inline Vector3& Vector3::scaleInverse(float s) {
    if (s == 0.0f) return *this = INVALID;
    return scale(1.0f / s);
}

inline Vector3 Vector3::getSum(const Vector3& v) const {
    return Vector3(m_c[0] + v.m_c[0], m_c[1] + v.m_c[1], m_c[2] + v.m_c[2]);
}

inline Vector3 Vector3::getDifference(const Vector3& v) const {
    return Vector3(m_c[0] - v.m_c[0], m_c[1] - v.m_c[1], m_c[2] - v.m_c[2]);
}

inline Vector3& Vector3::add(const Vector3& v) {
    m_c[0] += v.m_c[0];
    m_c[1] += v.m_c[1];
    m_c[2] += v.m_c[2];
    return *this;
}

inline Vector3& Vector3::subtract(const Vector3& v) {
    m_c[0] -= v.m_c[0];
    m_c[1] -= v.m_c[1];
    m_c[2] -= v.m_c[2];
    return *this;
}

inline Vector3 Vector3::getAdditiveInverse() const { return Vector3(-m_c[0], -m_c[1], -m_c[2]); }

inline Vector3& Vector3::flip() {
    m_c[0] = -m_c[0];
    m_c[1] = -m_c[1];
    m_c[2] = -m_c[2];
    return *this;
}

// Right-handed order: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapping the operands flips
// the sign. Parallel vectors give zero, so check the length before using the result as a
// direction.
inline Vector3 Vector3::getCrossProduct(const Vector3& v) const {
    return Vector3(m_c[1] * v.m_c[2] - m_c[2] * v.m_c[1], m_c[2] * v.m_c[0] - m_c[0] * v.m_c[2],
                   m_c[0] * v.m_c[1] - m_c[1] * v.m_c[0]);
}

// The product is complete in a temporary before the assignment, so no component is overwritten
// while still needed, even when v is this vector.
inline Vector3& Vector3::cross(const Vector3& v) { return *this = getCrossProduct(v); }

// Vectors of length EPSILON or less are left unchanged, which avoids dividing by zero; getNormal
// inherits this.
inline Vector3& Vector3::normalize() {
    const float length = getLength();
    if (length > GMath::EPSILON) {
        m_c[0] /= length;
        m_c[1] /= length;
        m_c[2] /= length;
    }
    return *this;
}

inline Vector3 Vector3::getNormal() const {
    Vector3 v(*this);
    return v.normalize();
}

// (0, 3, 4) has length 5, so setLength(10) doubles it to (0, 6, 8).
inline Vector3& Vector3::setLength(float length) {
    const float current = getLength();
    if (current == 0.0f) return *this = INVALID;
    return scale(length / current);
}

inline bool Vector3::isNormalized() const {
    const float length = getLength();
    return length >= GMath::MIN_ONE_ALLOWED && length <= GMath::MAX_ONE_ALLOWED;
}

// Equality within EPSILON is not transitive: a can equal b and b equal c while a and c differ.
inline bool Vector3::isEqual(const Vector3& v) const {
    return compareWithTolerance(v, GMath::EPSILON);
}

inline bool Vector3::compareWithTolerance(const Vector3& v, float tol) const {
    return GMath::abs(m_c[0] - v.m_c[0]) <= tol && GMath::abs(m_c[1] - v.m_c[1]) <= tol &&
           GMath::abs(m_c[2] - v.m_c[2]) <= tol;
}

// A byte comparison, so 0.0 and -0.0 count as different although isEqual and isZero treat them
// alike.
inline int Vector3::compareMemory(const Vector3& v) const {
    return std::memcmp(m_c, v.m_c, sizeof(m_c));
}

inline bool Vector3::isSmaller_within_RBTree(const Vector3& v, float tol) const {
    return v.m_c[0] > m_c[0] + tol || v.m_c[1] > m_c[1] + tol || v.m_c[2] > m_c[2] + tol;
}

// False only when all three components hold exactly FLT_MAX; a vector with NaN or infinity counts
// as valid.
inline bool Vector3::isValid() const { return compareMemory(INVALID) != 0; }

inline Vector3& Vector3::setZero() { return *this = POINT_OF_ORIGIN; }

// No tolerance: a component of 1e-20 already makes this false.
inline bool Vector3::isZero() const { return m_c[0] == 0.0f && m_c[1] == 0.0f && m_c[2] == 0.0f; }

// scale works on the temporary sum and the result is copied out by value, so neither operand
// changes: (0, 0, 0) and (2, 4, 6) give (1, 2, 3).
inline Vector3 Vector3::average(const Vector3& v) const { return getSum(v).scale(0.5f); }

inline Vector3 Vector3::interpolateLinear(float t, const Vector3& a, const Vector3& b) {
    return Vector3(GMath::interpolateLinear(t, a.m_c[0], b.m_c[0]),
                   GMath::interpolateLinear(t, a.m_c[1], b.m_c[1]),
                   GMath::interpolateLinear(t, a.m_c[2], b.m_c[2]));
}

// The signed volume of the box spanned by the three vectors: 1 for the positive x, y and z units
// in that order, -1 with b and c swapped, and 0 when the three lie in one plane.
inline float Vector3::getScalarTripleProduct(const Vector3& b, const Vector3& c) const {
    return getScalarProduct(b.getCrossProduct(c));
}

}  // namespace vek
