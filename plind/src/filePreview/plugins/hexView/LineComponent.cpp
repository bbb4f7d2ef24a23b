/*
 * Paints the rows of the hex view that are currently scrolled into sight, or a placeholder text
 * when there is no data. The scroll position selects the first row, the model delivers the bytes
 * and the row painter in rows turns them into text. A read fault met while painting is passed to
 * onReadFault later, from the event loop.
 */
#include "vek/plind/hexViewer/LineComponent.h"

#include "vek/inline/Logger_inline.h"
#include "vek/plind/XTools.h"
#include "vek/plind/event/XMouseEvent.h"
#include "vek/plind/helper/XPainter.h"
#include "vek/plind/hexViewer/MemMapModel.h"

#include <QPointer>
#include <QSvgRenderer>
#include <QTimer>

#include <algorithm>

namespace vek {
namespace hexViewer {

LineComponent::LineComponent()
    : svgRenderer(new QSvgRenderer()), darkStyle(XTools::isVekStyleDark()) {
    setFocusPolicy(Qt::StrongFocus);
    // The hover mark follows the mouse.
    listenerMouseMove += [this](const XMouseEvent&) { update(); };
}

LineComponent::~LineComponent() { delete svgRenderer; }

QString LineComponent::toString() const { return QStringLiteral("LineComponent"); }

// Both pointers must name the same model: paintEvent takes the row count from one, while the row
// painter fetches bytes through the other. The model is not owned, so pass nullptr before
// destroying it.
void LineComponent::set_model(const NodeModel<QByteArray>* model) {
    rowModel = model;
    rows.model = model;
}

// Data taller than the view gives less than its row count: 100 rows at height 400 and line height
// 20 give 100 - 20 + 2 = 82.
int LineComponent::getRows() const {
    if (rowModel == nullptr) return 0;
    const quint64 count = rowModel->size();
    const quint64 visible = quint64(std::max(0, height() / std::max(1, rows.lineHeight)));
    if (count > visible) return int(count - visible + 2);
    return int(count);
}

int LineComponent::getColumns() const { return 74; }

// The extra 1 covers a row cut off at the bottom edge: height 410 without margins and a step of 20
// give 20 + 1 = 21.
unsigned int LineComponent::getLinesPerClientRect() const {
    const int step = std::max(1, rows.lineHeight + rows.lineSpacing);
    return unsigned(std::max(0, (height() - rows.marginTop - rows.marginBottom) / step + 1));
}

bool LineComponent::set_svg_default_image(const QString& path) {
    defaultImage = svgRenderer->load(path);
    if (!defaultImage) {
        logErrorF("LineComponent::set_svg_default_image, cannot load <<<$>>>", path);
    }
    update();
    return defaultImage;
}

void LineComponent::paintEvent(QPaintEvent*) {
    XPainter painter(this);
    painter.setFont(font());
    const QRect area = rect().adjusted(0, 0, -1, -1);
    painter.setPen(rows.colors.text);
    painter.fillRect(area, rows.colors.background);
    if (rowModel != nullptr && !rowModel->isEmpty()) {
        const quint64 count = rowModel->size();
        const quint64 first = quint64(std::max(getPosV(), 0));
        const quint64 last = std::min(first + getLinesPerClientRect(), count);
        const QPoint mouse = getCurrentMousePos();
        const int h = getPosH();
        const int rowWidth = width() - rows.marginRight - rows.marginLeft;
        int y = rows.marginTop;
        for (quint64 k = first; k < last; ++k) {
            rows.paintRow(painter, QRect(rows.marginLeft, y, rowWidth, rows.lineHeight), k, mouse,
                          h);
            y += rows.lineHeight + rows.lineSpacing;
        }
        painter.setBrush(Qt::NoBrush);
        painter.drawXRect(area, 1, darkStyle ? QColor(Qt::cyan) : QColor(Qt::lightGray),
                          Qt::SolidLine);
        // Tested after the loop, because getAt() raises the flag while the rows are being painted.
        const auto* mapped = dynamic_cast<const MemMapModel*>(rowModel);
        if (mapped != nullptr && mapped->is_read_fault() && onReadFault) {
            // Not inside the paint: the owner releases the mapping and repaints.
            QPointer<LineComponent> self(this);
            // By the time this runs the component may be gone or the owner may have cleared
            // onReadFault, so both are tested again.
            QTimer::singleShot(0, this, [self] {
                if (self && self->onReadFault) self->onReadFault();
            });
        }
        return;
    }
    if (!defaultImage) {
        QFont big = painter.font();
        big.setPixelSize(28);
        painter.setFont(big);
        painter.drawString(50, 50, QStringLiteral("HEX View"));
        QFont small = painter.font();
        small.setPixelSize(18);
        painter.setFont(small);
        painter.drawString(50, 90, QStringLiteral("Default Previewer"));
    }
}

}  // namespace hexViewer
}  // namespace vek
