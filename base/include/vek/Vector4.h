#pragma once
// Homogeneous 4-D vector of floats.
#include "vek/BaseExport.h"

#include <QtCore/qglobal.h>

#include <cfloat>

class QString;

namespace vek {

class Matrix4;
class Matrix4d;
class Vector2;
class Vector3;

class VEK_BASE_EXPORT Vector4 {
public:
    // All components FLT_MAX.
    static const Vector4 INVALID;

    constexpr Vector4() : m_c{0.0f, 0.0f, 0.0f, 0.0f} {}
    constexpr Vector4(float x, float y, float z, float w) : m_c{x, y, z, w} {}
    Vector4(const Vector2& v, float z, float w);
    Vector4(const Vector3& v, float w);
    constexpr Vector4(const Vector4&) = default;
    Vector4& operator=(const Vector4& v) = default;

    Vector4& set(float x, float y, float z, float w);
    float getX() const { return m_c[0]; }
    float getY() const { return m_c[1]; }
    float getZ() const { return m_c[2]; }
    float getW() const { return m_c[3]; }
    float operator[](int i) const { return m_c[i]; }
    const float* getTuple() const { return m_c; }

    // Byte-wise three-way comparison of the components.
    int compareMemory(const Vector4& v) const;
    bool isValid() const { return compareMemory(INVALID) != 0; }

    // Divides x, y, z by w and sets w to 1; w = 0 makes the vector INVALID.
    Vector4& computeNDC();
    // The matrix times this vector as a column; with a Matrix4d the sums are formed in double.
    Vector4& multiply(const Matrix4& m);
    Vector4& multiply(const Matrix4d& m);
    // This vector as a row times the matrix.
    Vector4& multiply_left(const Matrix4& m);

    // "[%+.3f, %+.3f, %+.3f, %+.3f]"
    QString toString() const;

private:
    float m_c[4];  // x, y, z, w
};

inline constexpr Vector4 Vector4::INVALID{FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX};

}  // namespace vek
