/*
 * Adds shorthand drawing calls to QPainter that take width and colours as arguments. Those that
 * set a pen or brush do so between save and restore, so the caller's settings survive.
 */
#include "vek/plind/helper/XPainter.h"

#include <QBrush>
#include <QPen>

namespace vek {

namespace {
QPen xPen(double width, const QColor& color, Qt::PenStyle style) {
    // A square cap lengthens a line by half its width at both ends: a width of 10 adds 5 on each
    // side.
    return QPen(QBrush(color, Qt::SolidPattern), width, style, Qt::SquareCap, Qt::BevelJoin);
}
}  // namespace

XPainter::XPainter(QPaintDevice* device) : QPainter(device) {}

XPainter::~XPainter() = default;

void XPainter::setAntiAlias(bool on) { setRenderHint(QPainter::Antialiasing, on); }

// y is the baseline of the text, not its top.
void XPainter::drawString(int x, int y, const QString& text) { drawText(x, y, text); }

void XPainter::drawXLine(double x1, double y1, double x2, double y2, double width,
                         const QColor& color, Qt::PenStyle style) {
    drawXLine(QPointF(x1, y1), QPointF(x2, y2), width, color, style);
}

void XPainter::drawXLine(const QPointF& p1, const QPointF& p2, double width, const QColor& color,
                         Qt::PenStyle style) {
    save();
    setPen(xPen(width, color, style));
    drawLine(p1, p2);
    restore();
}

void XPainter::drawXRect(const QRectF& rect, double width, const QColor& color,
                         Qt::PenStyle style) {
    save();
    setPen(xPen(width, color, style));
    drawRect(rect);
    restore();
}

// Only the pen is replaced, so the circle is filled if the caller has a brush set; drawXRect
// behaves alike.
void XPainter::drawCircle(const QPointF& centre, double radius, const QColor& color) {
    save();
    setPen(xPen(1.0, color, Qt::SolidLine));
    drawEllipse(centre, radius, radius);
    restore();
}

void XPainter::fillCircle(const QPointF& centre, double radius, const QColor& penColor,
                          double penWidth, const QColor& fillColor) {
    save();
    setPen(xPen(penWidth, penColor, Qt::SolidLine));
    setBrush(QBrush(fillColor, Qt::SolidPattern));
    // The pen is centred on the outline: radius 5 with a pen of 1 reaches 5.5 from the centre.
    drawEllipse(centre, radius, radius);
    restore();
}

}  // namespace vek
