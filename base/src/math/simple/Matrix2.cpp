/*
 * Fills a 2x2 matrix stored row by row, either from single elements or as the rotation by an
 * angle.
 */
#include "vek/Matrix2.h"

#include "vek/GMath.h"
#include "vek/FormatHelpers.h"
#include "vek/XStringStream.h"

namespace vek {

Matrix2::Matrix2(float angle) : m_e{1.0f, 0.0f, 0.0f, 1.0f} { setRotation(angle); }

Matrix2& Matrix2::set(float e11, float e12, float e21, float e22) {
    m_e[0] = e11;
    m_e[1] = e12;
    m_e[2] = e21;
    m_e[3] = e22;
    return *this;
}

Matrix2& Matrix2::setRotation(float angle) {
    const float c = GMath::cos(angle);
    const float s = GMath::sin(angle);
    // The minus sign sits in the first row, which suits column vectors: a quarter turn takes (1,0)
    // to (0,1).
    return set(c, -s, s, c);
}

QString Matrix2::toString() const {
    return xprintF("[$ $] [$ $]", formatFloat(m_e[0]), formatFloat(m_e[1]), formatFloat(m_e[2]),
                   formatFloat(m_e[3]));
}

}  // namespace vek
