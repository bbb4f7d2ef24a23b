#pragma once
// 4x4 homogeneous transform of doubles, stored row by row and used with column vectors:
// the translation sits in e14, e24, e34.
#include "vek/BaseExport.h"

#include <QtCore/qglobal.h>

class QString;

namespace vek {

class Matrix3;
class Vector3;

class VEK_BASE_EXPORT Matrix4d {
public:
    static const Matrix4d IDENTITY;
    static const Matrix4d ZERO;

    // The identity, or the zero matrix for false.
    constexpr explicit Matrix4d(bool identity = true)
        : m_e{identity ? 1.0 : 0.0, 0.0, 0.0, 0.0, 0.0, identity ? 1.0 : 0.0, 0.0, 0.0, 0.0, 0.0,
              identity ? 1.0 : 0.0, 0.0, 0.0, 0.0, 0.0, identity ? 1.0 : 0.0} {}
    constexpr Matrix4d(double e11, double e12, double e13, double e14, double e21, double e22,
                       double e23, double e24, double e31, double e32, double e33, double e34,
                       double e41, double e42, double e43, double e44)
        : m_e{e11, e12, e13, e14, e21, e22, e23, e24, e31, e32, e33, e34, e41, e42, e43, e44} {}
    // Reads 16 values row by row, or in OpenGL's column order when columnOrder is true.
    Matrix4d(const double* elements, bool columnOrder);
    constexpr Matrix4d(const Matrix4d&) = default;
    Matrix4d& operator=(const Matrix4d&) = default;

    Matrix4d& set(double e11, double e12, double e13, double e14, double e21, double e22,
                  double e23, double e24, double e31, double e32, double e33, double e34,
                  double e41, double e42, double e43, double e44);
    Matrix4d& setIdentity();
    Matrix4d& setZero();

    double setElement11(double v) { return m_e[0] = v; }
    double setElement12(double v) { return m_e[1] = v; }
    double setElement13(double v) { return m_e[2] = v; }
    double setElement14(double v) { return m_e[3] = v; }
    double setElement21(double v) { return m_e[4] = v; }
    double setElement22(double v) { return m_e[5] = v; }
    double setElement23(double v) { return m_e[6] = v; }
    double setElement24(double v) { return m_e[7] = v; }
    double setElement31(double v) { return m_e[8] = v; }
    double setElement32(double v) { return m_e[9] = v; }
    double setElement33(double v) { return m_e[10] = v; }
    double setElement34(double v) { return m_e[11] = v; }
    double setElement41(double v) { return m_e[12] = v; }
    double setElement42(double v) { return m_e[13] = v; }
    double setElement43(double v) { return m_e[14] = v; }
    double setElement44(double v) { return m_e[15] = v; }
    double operator[](int i) const { return m_e[i]; }
    const double* getElements() const { return m_e; }

    // this = this x m: a point is transformed by m first, then by the old this.
    Matrix4d& multiply(const Matrix4d& m);
    Matrix4d& operator*=(const Matrix4d& m) { return multiply(m); }

    // Set the upper-left 3x3 block only; translation and the last row stay. Sine and cosine
    // are taken in float from the angle rounded to float.
    Matrix4d& setRotationX(double angle);
    Matrix4d& setRotationY(double angle);
    Matrix4d& setRotationZ(double angle);
    Matrix4d& setRotation(double e11, double e12, double e13, double e21, double e22, double e23,
                          double e31, double e32, double e33);
    // Identity block, e41 to e43 zero; e14, e24, e34 and e44 stay.
    Matrix4d& setIdentityRotation();
    // Rounded to float.
    Matrix3 getRotation() const;

    // this = this x T(v): the translation is applied before the transform already held.
    Matrix4d& translate(const Vector3& v);
    Matrix4d& operator+=(const Vector3& v) { return translate(v); }
    // e11, e22, e33 times s.
    Matrix4d& scale(double s);
    void transpose();
    // Writes the 16 elements in column order (for OpenGL) into out and returns it.
    double* getTransposed(double* out) const;
    // ZERO when |determinant|, rounded to float, is not above GMath::EPSILON.
    Matrix4d getInverse() const;
    Matrix4d& invert();
    // The view matrix of a camera at eye looking at target; double sums, float square roots.
    Matrix4d& lookAt(const Vector3& eye, const Vector3& target, const Vector3& up);

    // Always the precise form, 30 decimals per element.
    QString toString() const;
    // Logs the elements as a table at DEBUG level.
    void print(unsigned indent = 0) const;
    // Logs the columns or rows.
    void show(unsigned indent = 0, bool columnOrder = true) const;

private:
    // "%13.2f", or thirteen blanks for 0.
    static QString format(double value);

    double m_e[16];
};

inline constexpr Matrix4d Matrix4d::IDENTITY{true};
inline constexpr Matrix4d Matrix4d::ZERO{false};

}  // namespace vek
