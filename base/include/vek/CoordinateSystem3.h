#pragma once
// Frame of three axis vectors kept orthonormal by every setter.
#include "vek/BaseExport.h"
#include "vek/Vector3.h"

namespace vek {

class Matrix3;

class VEK_BASE_EXPORT CoordinateSystem3 {
public:
    // The unit axes.
    constexpr CoordinateSystem3()
        : m_abscissa(1.0f, 0.0f, 0.0f),
          m_ordinate(0.0f, 1.0f, 0.0f),
          m_applicate(0.0f, 0.0f, 1.0f) {}
    constexpr CoordinateSystem3(const CoordinateSystem3&) = default;
    // Copies without any control.
    CoordinateSystem3& operator=(const CoordinateSystem3&) = default;
    CoordinateSystem3& _assign(const CoordinateSystem3& other) { return *this = other; }

    CoordinateSystem3& initialize();
    // Copies the axes, normalises them and rebuilds the frame by Gram-Schmidt when it is
    // far from orthonormal; a left-handed orthonormal frame stays left-handed.
    CoordinateSystem3& set(const Vector3& abscissa, const Vector3& ordinate,
                           const Vector3& applicate);
    // The applicate becomes abscissa x ordinate after orthonormalising the first two.
    CoordinateSystem3& setAfterRightHandRule(const Vector3& abscissa, const Vector3& ordinate);
    // Each axis as a row times m, then the orthonormality control.
    CoordinateSystem3& setRotation(const Matrix3& m);

    const Vector3& getAbscissa() const { return m_abscissa; }
    const Vector3& getOrdinate() const { return m_ordinate; }
    const Vector3& getApplicate() const { return m_applicate; }

    QString toString() const;

private:
    void controlOrthonormality();
    void orthonormalizeAfterGramSchmidt();
    void orthonormalizeAfterRightHandRule();

    Vector3 m_abscissa;
    Vector3 m_ordinate;
    Vector3 m_applicate;
};

}  // namespace vek
