/*
 * Implements quaternions stored as w, x, y, z, mainly for rotations given by axis and angle. The
 * constructor goes through set(), and the product methods all end in multiplication(), differing
 * in operand order and target. Length and normalization build on the scalar product. Results are
 * not normalized automatically; a caller who needs unit length calls normalize().
 */
#include "vek/Quaternion.h"

#include "vek/GMath.h"
#include "vek/FormatHelpers.h"
#include "vek/Vector3.h"
#include "vek/inline/Logger_inline.h"

#include <cstring>

namespace vek {

Quaternion::Quaternion(const Vector3& axis, float angle) : m_c{0.0f, 0.0f, 0.0f, 0.0f} {
    set(axis, angle);
}

Quaternion& Quaternion::set(float w, float x, float y, float z) {
    m_c[0] = w;
    m_c[1] = x;
    m_c[2] = y;
    m_c[3] = z;
    return *this;
}

Quaternion& Quaternion::set(const Vector3& axis, float angle) {
    // A zero axis has no direction, so the result falls back to no rotation and the error is
    // logged.
    if (axis.getX() == 0.0f && axis.getY() == 0.0f && axis.getZ() == 0.0f) {
        logErrorF("Quaternion::set: The given axis vector is a zero vector.");
        return setIdentity();
    }
    // Only reports, and only with the check switched on; the axis is used as it is. An axis of
    // length 2 doubles the vector part, so the quaternion is no longer of unit length.
    if (GMath::CHECK_NORMALIZING && !axis.isNormalized())
        logWarningF("Quaternion::set: The given axis vector with length $ is not normalized.",
                    prf("%26.24f", static_cast<double>(axis.getLength())));
    // A rotation quaternion holds the half angle: half a turn about (0, 0, 1) gives cos = 0 and
    // sin = 1, thus w = 0 and z = 1.
    const float h = angle * 0.5f;
    const float s = GMath::sin(h);
    return set(GMath::cos(h), s * axis.getX(), s * axis.getY(), s * axis.getZ());
}

// The single-component setters do not renormalize, so a unit quaternion may lose its length of 1.
Quaternion& Quaternion::setW(float w) {
    m_c[0] = w;
    return *this;
}

Quaternion& Quaternion::setX(float x) {
    m_c[1] = x;
    return *this;
}

Quaternion& Quaternion::setY(float y) {
    m_c[2] = y;
    return *this;
}

Quaternion& Quaternion::setZ(float z) {
    m_c[3] = z;
    return *this;
}

float Quaternion::getLength() const { return GMath::sqrt(getScalarProduct(*this)); }

float Quaternion::getScalarProduct(const Quaternion& q) const {
    return m_c[0] * q.m_c[0] + m_c[1] * q.m_c[1] + m_c[2] * q.m_c[2] + m_c[3] * q.m_c[3];
}

Quaternion& Quaternion::normalize() {
    const float length = getLength();
    // Avoids a division by 0. Unlike set() with a zero axis, this yields INVALID and not the
    // identity.
    if (length == 0.0f) return *this = INVALID;
    const float inv = 1.0f / length;
    for (float& c : m_c) c *= inv;
    return *this;
}

// Accepts a small band around 1, since rounding rarely leaves exactly 1. A NaN length fails both
// comparisons.
bool Quaternion::isNormalized() const {
    const float length = getLength();
    return length >= GMath::MIN_ONE_ALLOWED && length <= GMath::MAX_ONE_ALLOWED;
}

// 0 means equal bits; 0.0 and -0.0 count as different. The sign of another result is a byte order,
// not a numeric one.
int Quaternion::compareMemory(const Quaternion& q) const {
    return std::memcmp(m_c, q.m_c, sizeof(m_c));
}

Quaternion& Quaternion::multiplication(Quaternion& out, const Quaternion& p, const Quaternion& q) {
    // Every input is read before out is written, so out may be p or q.
    const float pw = p.m_c[0], px = p.m_c[1], py = p.m_c[2], pz = p.m_c[3];
    const float qw = q.m_c[0], qx = q.m_c[1], qy = q.m_c[2], qz = q.m_c[3];
    // The order of p and q matters: p = (0, 1, 0, 0) and q = (0, 0, 1, 0) give z = 1, swapped they
    // give z = -1.
    return out.set(pw * qw - px * qx - py * qy - pz * qz, pw * qx + px * qw + py * qz - pz * qy,
                   pw * qy + py * qw + pz * qx - px * qz, pw * qz + pz * qw + px * qy - py * qx);
}

Quaternion& Quaternion::multiplyBy(Quaternion& out, const Quaternion& q) const {
    return multiplication(out, *this, q);
}

Quaternion& Quaternion::multiplyBy(const Quaternion& q) { return multiplication(*this, *this, q); }

// Reverses the operand order, giving q x this; no inverse is taken.
Quaternion& Quaternion::multiplyInverseBy(const Quaternion& q) {
    return multiplication(*this, q, *this);
}

QString Quaternion::toString() const {
    if (!isValid()) return QStringLiteral("Quaternion-INVALID");
    return prf("[%+.3f, %+.3f, %+.3f, %+.3f]", static_cast<double>(m_c[0]),
               static_cast<double>(m_c[1]), static_cast<double>(m_c[2]),
               static_cast<double>(m_c[3]));
}

}  // namespace vek
