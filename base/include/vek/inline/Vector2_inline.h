/*
 * Implements 2-D vector arithmetic on the two floats in m_c. The changing members work in place
 * and return *this, so calls can be chained, while the get forms return a new value and leave the
 * vector alone. Division by zero is reported through the INVALID constant, which callers detect
 * with isValid.
 */
#pragma once
// Inline members and constants of vek::Vector2.
#include "vek/GMath.h"
#include "vek/Vector2.h"

#include <cmath>
#include <cstring>

namespace vek {

// The constants are defined here because a class is still incomplete inside its own body and
// cannot hold constexpr members of its own type; inline lets many sources include the definitions.
inline constexpr Vector2 Vector2::UNIT_X_POSITIVE{1.0f, 0.0f};
inline constexpr Vector2 Vector2::UNIT_Y_POSITIVE{0.0f, 1.0f};
inline constexpr Vector2 Vector2::UNIT_X_NEGATIVE{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::UNIT_Y_NEGATIVE{0.0f, -1.0f};
inline constexpr Vector2 Vector2::POINT_OF_ORIGIN{0.0f, 0.0f};
inline constexpr Vector2 Vector2::INVALID{FLT_MAX, FLT_MAX};

inline Vector2& Vector2::set(float x, float y) {
    m_c[0] = x;
    m_c[1] = y;
    return *this;
}

inline Vector2& Vector2::set(const Vector2& v) { return *this = v; }

// The pointer must lead to at least two readable floats; it is not checked.
inline Vector2& Vector2::operator=(const float* xy) { return set(xy[0], xy[1]); }

inline Vector2& Vector2::setX(float x) {
    m_c[0] = x;
    return *this;
}

inline Vector2& Vector2::setY(float y) {
    m_c[1] = y;
    return *this;
}

inline Vector2& Vector2::addX(float d) {
    m_c[0] += d;
    return *this;
}

inline Vector2& Vector2::addY(float d) {
    m_c[1] += d;
    return *this;
}

inline float Vector2::getLength() const { return std::sqrt(m_c[0] * m_c[0] + m_c[1] * m_c[1]); }

inline float Vector2::getScalarProduct(const Vector2& v) const {
    return m_c[0] * v.m_c[0] + m_c[1] * v.m_c[1];
}

inline Vector2 Vector2::getScaling(float s) const { return Vector2(m_c[0] * s, m_c[1] * s); }

// Only an exact zero gives INVALID. (4, 2) with s = 2 is multiplied by 0.5 and gives (2, 1).
inline Vector2 Vector2::getScalingInverse(float s) const {
    if (s == 0.0f) return INVALID;
    const float inv = 1.0f / s;
    return Vector2(m_c[0] * inv, m_c[1] * inv);
}

inline Vector2& Vector2::scale(float s) {
    m_c[0] *= s;
    m_c[1] *= s;
    return *this;
}

inline Vector2& Vector2::scaleInverse(float s) {
    if (s == 0.0f) return *this = INVALID;
    return scale(1.0f / s);
}

inline Vector2 Vector2::getSum(const Vector2& v) const {
    return Vector2(m_c[0] + v.m_c[0], m_c[1] + v.m_c[1]);
}

inline Vector2 Vector2::getDifference(const Vector2& v) const {
    return Vector2(m_c[0] - v.m_c[0], m_c[1] - v.m_c[1]);
}

inline Vector2& Vector2::add(const Vector2& v) {
    m_c[0] += v.m_c[0];
    m_c[1] += v.m_c[1];
    return *this;
}

inline Vector2& Vector2::subtract(const Vector2& v) {
    m_c[0] -= v.m_c[0];
    m_c[1] -= v.m_c[1];
    return *this;
}

// A vector no longer than EPSILON stays as it is instead of becoming INVALID, so the result is not
// guaranteed to have length 1.
inline Vector2& Vector2::normalize() {
    const float length = getLength();
    if (length > GMath::EPSILON) {
        m_c[0] /= length;
        m_c[1] /= length;
    }
    return *this;
}

// (3, 4) has length 5, so setLength(10) scales by 2 to (6, 8). A negative length reverses the
// direction, and a zero vector has none to keep, hence INVALID.
inline Vector2& Vector2::setLength(float length) {
    const float current = getLength();
    if (current == 0.0f) return *this = INVALID;
    return scale(length / current);
}

inline bool Vector2::isNormalized() const {
    const float length = getLength();
    return length >= GMath::MIN_ONE_ALLOWED && length <= GMath::MAX_ONE_ALLOWED;
}

inline bool Vector2::isEqual(const Vector2& v) const {
    return compareWithTolerance(v, GMath::EPSILON);
}

// Compares per axis, so the tolerance is a square and not a circle; a NaN component makes the
// result false.
inline bool Vector2::compareWithTolerance(const Vector2& v, float tol) const {
    return GMath::abs(m_c[0] - v.m_c[0]) <= tol && GMath::abs(m_c[1] - v.m_c[1]) <= tol;
}

// Compares bytes, not numbers: 0.0 and -0.0 differ here, and the sign of the result does not tell
// which vector is larger.
inline int Vector2::compareMemory(const Vector2& v) const {
    return std::memcmp(m_c, v.m_c, sizeof(m_c));
}

inline bool Vector2::isSmaller_within_RBTree(const Vector2& v, float tol) const {
    return v.m_c[0] > m_c[0] + tol || v.m_c[1] > m_c[1] + tol;
}

// Only the exact bytes of INVALID count as invalid; once scaled by 0.5, for example, such a vector
// passes as valid.
inline bool Vector2::isValid() const { return compareMemory(INVALID) != 0; }

inline Vector2& Vector2::setZero() { return *this = POINT_OF_ORIGIN; }

// FLT_MIN is the smallest positive normal float, not the most negative one. This marker is
// separate from INVALID, so a vector that is not defined still passes isValid.
inline bool Vector2::isNotDefined() const { return m_c[0] == FLT_MIN && m_c[1] == FLT_MIN; }

inline Vector2& Vector2::setNotDefined() { return set(FLT_MIN, FLT_MIN); }

// The border does not count: at distance exactly r the result is false.
inline bool Vector2::isInTheNearOf(const Vector2& v, float r) const {
    return getDifference(v).getLength() < r;
}

}  // namespace vek
