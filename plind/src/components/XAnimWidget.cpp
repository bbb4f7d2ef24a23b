/*
 * Paints one frame per paint event: the rate counter is refreshed first, then paintAnim draws the
 * picture.
 */
#include "vek/plind/XAnimWidget.h"

#include "vek/XStringStream.h"
#include "vek/plind/helper/XPainter.h"

#include <QPaintEvent>

namespace vek {

XAnimWidget::XAnimWidget() = default;

XAnimWidget::~XAnimWidget() = default;

void XAnimWidget::paintAnim(XPainter& painter) {
    painter.fillRect(QRect(0, 0, width() - 1, height() - 1), Qt::white);
}

void XAnimWidget::paintFPS(XPainter& painter) {
    painter.save();
    painter.setPen(Qt::yellow);
    painter.setBrush(QColor(0, 0, 0, 128));
    painter.drawRect(50, 30, 210, 30);
    const QString text =
        flagFPSValue ? xprintF("FPS: $", fps.getFPS()) : QStringLiteral("FPS: 0.0");
    painter.drawText(QPoint(60, 50), text);
    painter.restore();
}

void XAnimWidget::paintEvent(QPaintEvent*) {
    fps.refresh();
    XPainter painter(this);
    if (flagPaintAnim) {
        paintAnim(painter);
        // Drawn last to lie on top of the picture. With flagPaintAnim off the rate is not shown
        // either, though the counter is still refreshed.
        if (flagPaintFPS) paintFPS(painter);
    }
}

}  // namespace vek
