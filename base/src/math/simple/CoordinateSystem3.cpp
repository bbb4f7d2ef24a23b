/*
 * Holds three axes and keeps them perpendicular and of unit length. Setting all three or rotating
 * them ends in controlOrthonormality, which repairs the frame only when it is off by more than a
 * tolerance. Setting two axes derives the third from them, so that path yields a right-handed
 * frame.
 */
#include "vek/CoordinateSystem3.h"

#include "vek/GMath.h"
#include "vek/Matrix3.h"
#include "vek/XStringStream.h"
#include "vek/inline/Logger_inline.h"

namespace vek {

CoordinateSystem3& CoordinateSystem3::initialize() { return *this = CoordinateSystem3(); }

CoordinateSystem3& CoordinateSystem3::set(const Vector3& abscissa, const Vector3& ordinate,
                                          const Vector3& applicate) {
    m_abscissa = abscissa;
    m_ordinate = ordinate;
    m_applicate = applicate;
    controlOrthonormality();
    return *this;
}

CoordinateSystem3& CoordinateSystem3::setAfterRightHandRule(const Vector3& abscissa,
                                                            const Vector3& ordinate) {
    m_abscissa = abscissa;
    m_ordinate = ordinate;
    orthonormalizeAfterRightHandRule();
    return *this;
}

CoordinateSystem3& CoordinateSystem3::setRotation(const Matrix3& m) {
    m_abscissa.rotate(m);
    m_ordinate.rotate(m);
    m_applicate.rotate(m);
    // Rounding in repeated rotations lets the axes drift, so each rotation ends with a check.
    controlOrthonormality();
    return *this;
}

void CoordinateSystem3::controlOrthonormality() {
    // Lengths come first: the triple product below measures perpendicularity only for unit axes.
    for (Vector3* axis : {&m_abscissa, &m_ordinate, &m_applicate})
        if (!axis->isNormalized()) axis->normalize();
    // Orthonormal frames of either handedness pass unchanged.
    const float t = m_abscissa.getScalarTripleProduct(m_ordinate, m_applicate);
    // For perpendicular unit axes the triple product is 1 or -1. An absolute value of 0.995
    // passes, 0.98 triggers the repair.
    if (GMath::abs(1.0f - GMath::abs(t)) > 0.01f) orthonormalizeAfterGramSchmidt();
}

void CoordinateSystem3::orthonormalizeAfterGramSchmidt() {
    m_abscissa.normalize();
    // Takes away the part of the ordinate that lies along the abscissa. With abscissa (1,0,0) and
    // ordinate (0.6,0.8,0) the dot product is 0.6, which leaves (0,0.8,0) and, normalized,
    // (0,1,0).
    m_ordinate = (m_ordinate - m_abscissa * (m_abscissa * m_ordinate)).getNormal();
    // Uses the corrected ordinate, so the order matters. The applicate stays on its own side,
    // which preserves the handedness.
    m_applicate = (m_applicate - m_abscissa * (m_abscissa * m_applicate) -
                   m_ordinate * (m_ordinate * m_applicate))
                      .getNormal();
}

void CoordinateSystem3::orthonormalizeAfterRightHandRule() {
    m_abscissa.normalize();
    m_ordinate = (m_ordinate - m_abscissa * (m_abscissa * m_ordinate)).getNormal();
    // The cross product of two perpendicular unit vectors already has length 1, so it is checked
    // but not normalized. The given axes must not be parallel, or nothing of the ordinate remains
    // to give a direction.
    m_applicate = m_abscissa % m_ordinate;
    if (GMath::CHECK_NORMALIZING && !m_applicate.isNormalized())
        logErrorF(
            "CoordinateSystem3::orthonormalizeAfterRightHandRule: The calling vector with length $ "
            "is not "
            "normalized.",
            m_applicate.getLength());
}

QString CoordinateSystem3::toString() const {
    return xprintF("abscissa:$, ordinate:$, applicate:$", m_abscissa.toString(false),
                   m_ordinate.toString(false), m_applicate.toString(false));
}

}  // namespace vek
