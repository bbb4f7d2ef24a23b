#pragma once
// The painter every framework drawing routine takes: drawing calls that take width, colour and
// pen style in one go and leave the painter's pen and brush as they were.
#include "vek/plind/PlindExport.h"

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPaintDevice;

namespace vek {

class VEK_PLIND_EXPORT XPainter : public QPainter {
public:
    // Begins painting on the device.
    explicit XPainter(QPaintDevice* device);
    ~XPainter();
    XPainter(const XPainter&) = delete;
    XPainter& operator=(const XPainter&) = delete;

    void setAntiAlias(bool on);
    // Baseline starts at (x, y); current pen and font.
    void drawString(int x, int y, const QString& text);

    // The calls below save the painter state and restore it at the end.
    void drawXLine(double x1, double y1, double x2, double y2, double width, const QColor& color,
                   Qt::PenStyle style);
    void drawXLine(const QPointF& p1, const QPointF& p2, double width, const QColor& color,
                   Qt::PenStyle style);
    // Outline with such a pen, filled with the current brush.
    void drawXRect(const QRectF& rect, double width, const QColor& color, Qt::PenStyle style);
    // Solid outline of width 1, filled with the current brush.
    void drawCircle(const QPointF& centre, double radius, const QColor& color);
    void fillCircle(const QPointF& centre, double radius, const QColor& penColor,
                    double penWidth, const QColor& fillColor);
};

}  // namespace vek
