#pragma once
// The 2-D affine matrix of the painted views: six coefficients (m11, m12, m21, m22, dx, dy)
// over the toolkit's transform. Every operation acts before the existing transformation, so
// a translation or scale applies to world points first.
#include "vek/plind/PlindExport.h"

#include <QPointF>
#include <QTransform>
#include <QVector2D>

namespace vek {

class VEK_PLIND_EXPORT XMatrix {
public:
    // The identity.
    XMatrix() = default;
    XMatrix(double m11, double m12, double m21, double m22, double dx, double dy);
    XMatrix(const XMatrix&) = default;
    XMatrix(XMatrix&&) = default;
    XMatrix& operator=(const XMatrix&) = default;
    XMatrix& operator=(XMatrix&&) = default;

    XMatrix& scale(double s);
    XMatrix& scale(double sx, double sy);
    XMatrix& rotate(double degrees);
    XMatrix& translate(const QPointF& p);
    XMatrix& translate(const QVector2D& v);
    XMatrix& translate(double dx, double dy);
    XMatrix& setToIdentity();

    double get_scale_x() const { return t.m11(); }
    double get_scale_y() const { return t.m22(); }
    QVector2D get_translation() const;

    double m11() const { return t.m11(); }
    double m12() const { return t.m12(); }
    double m21() const { return t.m21(); }
    double m22() const { return t.m22(); }
    double dx() const { return t.dx(); }
    double dy() const { return t.dy(); }

    QPointF map(const QPointF& p) const { return t.map(p); }
    // The identity when the matrix cannot be inverted (invertible then false).
    XMatrix inverted(bool* invertible = nullptr) const;
    const QTransform& transform() const { return t; }

    bool operator==(const XMatrix& other) const { return t == other.t; }
    bool operator!=(const XMatrix& other) const { return t != other.t; }

private:
    QTransform t;
};

}  // namespace vek
