/*
 * Supplies the Vector3 operations that depend on other vector types, matrices or logging.
 * Conversions copy components, rotate() changes the vector in place, and getAngle() and toString()
 * just read it. An invalid vector gets a fixed text instead of its numbers.
 */
#include "vek/Vector3.h"

#include "vek/Matrix3.h"
#include "vek/FormatHelpers.h"
#include "vek/Vector2.h"
#include "vek/Vector4.h"
#include "vek/inline/Logger_inline.h"

namespace vek {

Vector3::Vector3(const Vector2& v, float z) : m_c{v.getX(), v.getY(), z} {}

// Drops w without dividing by it; homogeneous coordinates need Vector4::computeNDC() first.
Vector3::Vector3(const Vector4& v) : m_c{v.getX(), v.getY(), v.getZ()} {}

Vector3& Vector3::rotate(const Matrix3& m) {
    const float x = m_c[0];
    const float y = m_c[1];
    const float z = m_c[2];
    // Uses the first column (11, 21, 31) for x, so the vector acts as a row, whereas
    // Vector2::rotate() treats it as a column. For a rotation matrix this turns the opposite way.
    // The saved components keep the later sums from reading new values.
    m_c[0] = x * m.getElement11() + y * m.getElement21() + z * m.getElement31();
    m_c[1] = x * m.getElement12() + y * m.getElement22() + z * m.getElement32();
    m_c[2] = x * m.getElement13() + y * m.getElement23() + z * m.getElement33();
    return *this;
}

// The order of the two vectors does not matter, so the angle carries no sense of rotation. Both
// should have unit length; a deviation is logged but not corrected.
float Vector3::getAngle(const Vector3& v) const {
    if (GMath::CHECK_NORMALIZING && !isNormalized())
        logErrorF("Vector3::getAngle: The calling vector with length $ is not normalized.",
                  getLength());
    if (GMath::CHECK_NORMALIZING && !v.isNormalized())
        logErrorF("Vector3::getAngle: The passed vector with length $ is not normalized.",
                  v.getLength());
    // Clamped, so rounding past +-1 gives 0 or PI instead of NaN.
    return GMath::acos(getScalarProduct(v));
}

QString Vector3::toString(bool precise) const {
    if (!isValid()) return QStringLiteral("Vector3-INVALID");
    const double x = m_c[0];
    const double y = m_c[1];
    const double z = m_c[2];
    // Thirty decimals expose differences that the three-decimal form rounds away.
    if (precise) return prf("[%.30lf, %.30lf, %.30lf]", x, y, z);
    return prf("[%+.3f, %+.3f, %+.3f]", x, y, z);
}

}  // namespace vek
