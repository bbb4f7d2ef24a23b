/*
 * Computes the bounds of a set of points and makes moved or resized copies of rectangles; the
 * rectangle passed in is never changed.
 */
#include "vek/plind/helper/QRECT.h"

#include <algorithm>
#include <limits>

namespace vek {

QRect QRECT::calcBounds(const std::vector<QPoint>& points) {
    if (points.empty()) return QRect();
    // Starting from the opposite extremes lets the first point replace all four values, negative
    // coordinates included.
    int minX = std::numeric_limits<int>::max();
    int minY = std::numeric_limits<int>::max();
    int maxX = std::numeric_limits<int>::min();
    int maxY = std::numeric_limits<int>::min();
    for (const QPoint& p : points) {
        minX = std::min(minX, p.x());
        minY = std::min(minY, p.y());
        maxX = std::max(maxX, p.x());
        maxY = std::max(maxY, p.y());
    }
    // The size is the plain difference: (2, 3) and (10, 7) give width 8 and height 4, so QRect's
    // own right() is 9, not 10. A single point gives an empty rectangle.
    return QRect(minX, minY, maxX - minX, maxY - minY);
}

QRect QRECT::setPos(const QRect& rect, const QPoint& pos) { return QRect(pos, rect.size()); }
QRect QRECT::setPos(const QRect& rect, int x, int y) { return QRect(QPoint(x, y), rect.size()); }
QRectF QRECT::setPos(const QRectF& rect, const QPointF& pos) { return QRectF(pos, rect.size()); }
QRectF QRECT::setPos(const QRectF& rect, double x, double y) {
    return QRectF(QPointF(x, y), rect.size());
}

QRect QRECT::setSize(const QRect& rect, const QSize& size) { return QRect(rect.topLeft(), size); }
QRect QRECT::setSize(const QRect& rect, int w, int h) { return QRect(rect.topLeft(), QSize(w, h)); }
QRectF QRECT::setSize(const QRectF& rect, const QSizeF& size) {
    return QRectF(rect.topLeft(), size);
}
QRectF QRECT::setSize(const QRectF& rect, double w, double h) {
    return QRectF(rect.topLeft(), QSizeF(w, h));
}

QRectF QRECT::setX(const QRectF& rect, double x) {
    return QRectF(x, rect.y(), rect.width(), rect.height());
}
QRectF QRECT::setY(const QRectF& rect, double y) {
    return QRectF(rect.x(), y, rect.width(), rect.height());
}
// Moves the rectangle and keeps its width, where QRectF's setRight would stretch it: x 10, width
// 30 and right 100 give x 70.
QRectF QRECT::setRight(const QRectF& rect, double right) {
    return QRectF(right - rect.width(), rect.y(), rect.width(), rect.height());
}
QRectF QRECT::setBottom(const QRectF& rect, double bottom) {
    return QRectF(rect.x(), bottom - rect.height(), rect.width(), rect.height());
}

}  // namespace vek
