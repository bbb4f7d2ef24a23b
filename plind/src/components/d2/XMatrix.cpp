/*
 * Wraps a QTransform so that steps can be chained: each changes the matrix in place and returns
 * it. As in Qt, a step added later acts on a point earlier, so translate() followed by scale()
 * scales the point first.
 */
#include "vek/plind/XMatrix.h"

namespace vek {

XMatrix::XMatrix(double m11, double m12, double m21, double m22, double dx, double dy)
    : t(m11, m12, m21, m22, dx, dy) {}

XMatrix& XMatrix::scale(double s) { return scale(s, s); }

XMatrix& XMatrix::scale(double sx, double sy) {
    t.scale(sx, sy);
    return *this;
}

XMatrix& XMatrix::rotate(double degrees) {
    t.rotate(degrees);
    return *this;
}

XMatrix& XMatrix::translate(const QPointF& p) { return translate(p.x(), p.y()); }

XMatrix& XMatrix::translate(const QVector2D& v) { return translate(double(v.x()), double(v.y())); }

XMatrix& XMatrix::translate(double dx, double dy) {
    t.translate(dx, dy);
    return *this;
}

XMatrix& XMatrix::setToIdentity() {
    t.reset();
    return *this;
}

QVector2D XMatrix::get_translation() const { return QVector2D(float(t.dx()), float(t.dy())); }

// A singular matrix yields the identity, with *invertible set to false if a pointer is given.
XMatrix XMatrix::inverted(bool* invertible) const {
    XMatrix result;
    result.t = t.inverted(invertible);
    return result;
}

}  // namespace vek
