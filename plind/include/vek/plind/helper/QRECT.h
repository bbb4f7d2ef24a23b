#pragma once
// Changed copies of toolkit rectangles; the argument is never changed.
#include "vek/plind/PlindExport.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <vector>

namespace vek {

class VEK_PLIND_EXPORT QRECT {
public:
    QRECT() = delete;

    // Smallest x and y, width and height as the spread of the points (no + 1: the farthest
    // point lies on the outer border). No points: an empty QRect().
    static QRect calcBounds(const std::vector<QPoint>& points);

    static QRect setPos(const QRect& rect, const QPoint& pos);
    static QRect setPos(const QRect& rect, int x, int y);
    static QRectF setPos(const QRectF& rect, const QPointF& pos);
    static QRectF setPos(const QRectF& rect, double x, double y);

    static QRect setSize(const QRect& rect, const QSize& size);
    static QRect setSize(const QRect& rect, int w, int h);
    static QRectF setSize(const QRectF& rect, const QSizeF& size);
    static QRectF setSize(const QRectF& rect, double w, double h);

    // Moved so that the named edge lies at the value; the size is kept.
    static QRectF setX(const QRectF& rect, double x);
    static QRectF setY(const QRectF& rect, double y);
    static QRectF setRight(const QRectF& rect, double right);    // x + width
    static QRectF setBottom(const QRectF& rect, double bottom);  // y + height
};

}  // namespace vek
