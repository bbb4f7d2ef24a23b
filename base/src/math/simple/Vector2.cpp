/*
 * Supplies the Vector2 operations that need other types or logging: the cross product, rotation by
 * a matrix, the angle and text. Rotation changes the vector in place, while the others leave it
 * alone.
 */
#include "vek/Vector2.h"

#include "vek/Matrix2.h"
#include "vek/Vector3.h"
#include "vek/XStringStream.h"
#include "vek/inline/Logger_inline.h"

namespace vek {

// The inputs lie in the plane, so just z can differ from 0. It is positive when v lies
// counter-clockwise: (1, 0) and (0, 1) give 1.
Vector3 Vector2::getCrossProduct(const Vector2& v) const {
    return Vector3(0.0f, 0.0f, m_c[0] * v.m_c[1] - m_c[1] * v.m_c[0]);
}

Vector3 Vector2::operator%(const Vector2& v) const { return getCrossProduct(v); }

Vector2& Vector2::rotate(const Matrix2& m) {
    // Both old values are needed for both results, so they are saved before m_c[0] is overwritten.
    const float x = m_c[0];
    const float y = m_c[1];
    m_c[0] = m.getElement11() * x + m.getElement12() * y;
    m_c[1] = m.getElement21() * x + m.getElement22() * y;
    return *this;
}

// The scalar product is the cosine only for unit vectors. Other lengths are at most logged, and
// the calculation goes on.
float Vector2::getAngle(const Vector2& v) const {
    if (GMath::CHECK_NORMALIZING && !isNormalized())
        logErrorF("Vector2::getAngle: The calling vector with length $ is not normalized.",
                  getLength());
    if (GMath::CHECK_NORMALIZING && !v.isNormalized())
        logErrorF("Vector2::getAngle: The passed vector with length $ is not normalized.",
                  v.getLength());
    // Clamped, so rounding past +-1 gives 0 or PI instead of NaN.
    return GMath::acos(getScalarProduct(v));
}

QString Vector2::toString() const {
    if (!isValid()) return QStringLiteral("Vector2-INVALID");
    return xprintF("[$, $]", m_c[0], m_c[1]);
}

}  // namespace vek
