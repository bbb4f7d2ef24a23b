/*
 * Paints one line of an XML tree view: background, plus or minus sign, icon and text. drawLine
 * finds the flat node by its index, takes colours, icons and offsets from the component's
 * configuration, and hands the icon to iconRenderer, which starts out as drawIconDefault. An
 * optional highLighter and iconMapper can change the look of a line. The x positions build on each
 * other from left to right, so changing one offset also moves what follows it.
 */
#include "vek/plind/XRendererLine.h"

#include "vek/LogLevel.h"
#include "vek/Logger.h"
#include "vek/XNode.h"
#include "vek/XNodeIterator.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XMLTreeComponent.h"
#include "vek/plind/XMLTreeConfig.h"

#include <QPainter>
#include <QTextOption>

namespace vek {

HighLighter::~HighLighter() = default;
IconMapper::~IconMapper() = default;

// The tree must not be null and must outlive the renderer, as drawLine uses it directly.
XRendererLine::XRendererLine(XMLTreeComponent* tree)
    : component(tree), iconRenderer(&XRendererLine::drawIconDefault) {}

XRendererLine::~XRendererLine() = default;

namespace {

// Two strokes across the 16 by 16 icon area whose top left corner is p. The pen is black
// afterwards whatever it was before, so a caller that needs its own pen must set it again.
void drawCross(QPainter& painter, QPoint p, const QColor& colour, int width) {
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawLine(p, p + QPoint(16, 16));
    painter.drawLine(p + QPoint(16, 0), p + QPoint(0, 16));
    painter.setPen(Qt::black);
}

}  // namespace

// A cross marks a flag that is present but off: thick red for enabled, thin blue for visible. If
// both are off, the blue lines go on top of the wider red ones, so both stay visible.
void XRendererLine::drawIconDefault(QPainter& painter, FLAT_NODE_STATE, const XNode* node,
                                    const QIcon& icon, QPoint p) {
    const QPixmap pixmap = icon.pixmap(16, 16);
    painter.drawPixmap(p, pixmap);
    if (node->hasEnabledFlag()) {
        if (node->isEnabled(true))
            painter.drawPixmap(p, pixmap);
        else
            drawCross(painter, p, Qt::red, 3);
    }
    if (node->hasVisibleFlag()) {
        if (node->isVisible(true))
            painter.drawPixmap(p, pixmap);
        else
            drawCross(painter, p, Qt::blue, 1);
    }
}

void XRendererLine::drawLine(QPainter& painter, const QRect& viewRect, const QRect& lineRect,
                             QPoint, LinePos, int index) {
    ModelXMLFlatNodes& model = component->getModel();
    if (index < 0 || index >= model.size()) {
        logWarningF("XRendererLine::drawLine - index:$", index);
        return;
    }
    const XMLFlatNode* line = model.getAt(index);
    const XNode* n = line->node;
    if (n == nullptr) {
        logTestF("index:$, n == nullptre", index);
        return;
    }
    XMLTreeConfig& cfg = *component->cfg();
    const int depth = int(n->getDepth());
    const QIcon typeIcon = cfg.iconByType(n->getType(), cfg.iconDefault);
    painter.setPen(cfg.vg);

    // The coloured bar takes its width from the view, not from the line.
    const QRect full(lineRect.x(), lineRect.y(), viewRect.width(), lineRect.height());
    // Each state paints over the one before and replaces its pen, so a selected line looks
    // selected even under the mouse, and a drop target wins over mouse-over.
    if (line->isMouseOver()) {
        painter.fillRect(full, cfg.bgMouseOver);
        painter.setPen(cfg.vgMouseOver);
    }
    if (line->isDropTarget()) {
        painter.fillRect(full, cfg.colBGMouseDrag);
        painter.setPen(cfg.colVGMouseDrag);
    }
    if (line->isSelected()) {
        painter.fillRect(full, cfg.bgSelect);
        painter.setPen(cfg.vgSelect);
    }
    const QPen textPen = painter.pen();

    // Each level of depth indents by 20 pixels: depth 3 starts 60 pixels further right than depth
    // 0.
    const QPoint sign(lineRect.x() + cfg.xOffsetSign + 20 * depth, lineRect.y() + cfg.yOffsetSign);
    // The sign takes 60 percent of the line height and is centred in it: a height of 20 gives a
    // size of 12 with 4 pixels above.
    const int signSize = lineRect.height() * 60 / 100;
    const int signY = lineRect.y() + (lineRect.height() - signSize) / 2;
    painter.setRenderHint(QPainter::Antialiasing, true);

    QString text;
    if (XNodeInfoCollector* collector = component->getXNodeInfoCollector()) {
        collector->setNode(n);
        collector->collectXNodeContents();
        text = collector->toString();
    } else {
        text = n->toStringForQTreeView();
    }
    // Runs before drawText, so what it paints lies beneath the letters.
    if (highLighter != nullptr) highLighter->highlight(painter, text, lineRect);

    if (n->hasChildren()) {
        const QIcon& s = line->isCollapsed() ? cfg.iconPlus : cfg.iconMinus;
        painter.drawPixmap(sign.x(), signY, s.pixmap(signSize, signSize));
    }
    const int iconX = sign.x() + cfg.xOffsetIcon;
    if (iconRenderer) {
        QIcon icon = typeIcon;
        if (iconMapper != nullptr) {
            const QIcon mapped = iconMapper->iconFor(n);
            // A null icon from the mapper means it has none for this node, and the icon by type
            // stays.
            if (!mapped.isNull()) icon = mapped;
        }
        iconRenderer(painter, line->flags.flags(), n, icon, QPoint(iconX, signY));
    }
    // Without an icon renderer the text moves left into the place of the icon.
    const int textX = iconRenderer ? iconX + cfg.xOffsetText : iconX;
    // The icon renderer may leave its own pen: the text keeps the line's colour.
    painter.setPen(textPen);
    painter.drawText(
        QRect(textX, lineRect.y() + 2 * cfg.yOffsetSign, viewRect.width(), lineRect.height()), text,
        QTextOption());
}

}  // namespace vek
