#pragma once
// Homogeneous 4-D vector of doubles.
#include "vek/BaseExport.h"

#include <QtCore/qglobal.h>

#include <cfloat>

class QString;

namespace vek {

class Matrix4;
class Matrix4d;
class Vector2;
class Vector3;

class VEK_BASE_EXPORT Vector4d {
public:
    // All components FLT_MAX, widened to double.
    static const Vector4d INVALID;

    constexpr Vector4d() : m_c{0.0, 0.0, 0.0, 0.0} {}
    constexpr Vector4d(double x, double y, double z, double w) : m_c{x, y, z, w} {}
    Vector4d(const Vector2& v, double z, double w);
    Vector4d(const Vector3& v, double w);
    constexpr Vector4d(const Vector4d&) = default;
    Vector4d& operator=(const Vector4d& v) = default;

    Vector4d& set(double x, double y, double z, double w);
    double getX() const { return m_c[0]; }
    double getY() const { return m_c[1]; }
    double getZ() const { return m_c[2]; }
    double getW() const { return m_c[3]; }
    double operator[](int i) const { return m_c[i]; }
    const double* getTuple() const { return m_c; }

    // Byte-wise three-way comparison of the components.
    int compareMemory(const Vector4d& v) const;
    bool isValid() const { return compareMemory(INVALID) != 0; }

    // Divides x, y, z by w and sets w to 1; w = 0 makes the vector INVALID.
    Vector4d& computeNDC();
    // The matrix times this vector as a column; Matrix4 elements are widened to double.
    Vector4d& multiply(const Matrix4& m);
    Vector4d& multiply(const Matrix4d& m);
    // This vector as a row times the matrix.
    Vector4d& multiply_left(const Matrix4& m);

    // "[%+.3f, %+.3f, %+.3f, %+.3f]"
    QString toString() const;

private:
    double m_c[4];  // x, y, z, w
};

inline constexpr Vector4d Vector4d::INVALID{double(FLT_MAX), double(FLT_MAX), double(FLT_MAX),
                                            double(FLT_MAX)};

}  // namespace vek
