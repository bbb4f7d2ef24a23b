/*
 * Paints a horizontal table header with its own labels and a sort arrow, and turns clicks on
 * sortable sections into sort events. Painting records where each section lies, and the mouse
 * handlers look clicks up in those recorded rectangles, so a section can be hit only once it has
 * been painted. The active column decides where the arrow appears; a click changes it and then
 * tells the listener.
 */
#include "vek/plind/XHeaderView.h"

#include "vek/inline/Logger_inline.h"
#include "vek/inline/XEventListener_inline.h"
#include "vek/plind/KernelGUI.h"

#include <QMouseEvent>
#include <QPainter>

namespace vek {

WatchPainter::WatchPainter(QPainter* painterIn) : painter(painterIn) { painter->save(); }

WatchPainter::~WatchPainter() { painter->restore(); }

XHeaderView::XHeaderView(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent),
      iconSortDown(QStringLiteral(":/res/icons/arrow-down.png")),
      iconSortUp(QStringLiteral(":/res/icons/arrow-up.png")) {}

XHeaderView::~XHeaderView() = default;

void XHeaderView::setHeaderLabelsExt(const std::vector<Label>& labels) {
    sections.clear();
    sections.reserve(labels.size());
    for (const Label& label : labels) {
        auto section = std::make_unique<Section>();
        section->text = label.text;
        section->sortable = label.sortable;
        sections.push_back(std::move(section));
    }
}

void XHeaderView::setSorting(SORT::Sorting sorting) {
    // The active index is kept when the labels are replaced, so it may be -1 or past the end here;
    // the value is then dropped.
    if (active.index >= 0 && active.index < static_cast<int>(sections.size()))
        sections[static_cast<size_t>(active.index)]->sorting = sorting;
}

void XHeaderView::forceRepaint() {
    doItemsLayout();
    viewport()->update();
}

int XHeaderView::indexFromMouseEvent(const QMouseEvent* event) const {
    for (size_t i = 0; i < sections.size(); ++i)
        if (sections[i]->rect.contains(event->pos())) return static_cast<int>(i);
    return -1;
}

void XHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    WatchPainter watch(painter);
    if (logicalIndex < 0 || logicalIndex >= static_cast<int>(sections.size())) return;
    Section& section = *sections[static_cast<size_t>(logicalIndex)];
    // The clickable area leaves out 10 pixels at either side: a section at x 100, 80 wide, takes
    // clicks from 110 to 169, so a press near a border, where sections are resized, does not sort.
    section.rect = QRect(rect.x() + 10, rect.y(), rect.width() - 20, rect.height());

    painter->setPen(QPen(QColor(Qt::gray)));
    painter->drawLine(rect.x(), rect.height() - 1, rect.x() + rect.width(), rect.height() - 1);
    painter->drawLine(rect.x() + rect.width() - 1, 0, rect.x() + rect.width() - 1, rect.height());

    painter->setPen(QPen(KernelGUI::isVekStyleDark() ? QColor(Qt::white) : QColor(Qt::black)));
    painter->translate(5, 0);
    painter->drawText(QRectF(rect), section.text, QTextOption());

    if (section.sortable && active.index == logicalIndex) {
        // Adds to the shift of 5 above: for x 100 and width 80 the icon starts at 159 and ends
        // inside the section.
        painter->translate(rect.x() + rect.width() - 26, 0);
        const QIcon& icon = active.sorting == SORT::UP ? iconSortUp : iconSortDown;
        icon.paint(painter, QRect(0, 2, 16, 16), Qt::AlignCenter, QIcon::Normal);
    }
    painter->resetTransform();
}

void XHeaderView::mousePressEvent(QMouseEvent* event) {
    pressedSection = indexFromMouseEvent(event);
    QHeaderView::mousePressEvent(event);
}

void XHeaderView::mouseReleaseEvent(QMouseEvent* event) {
    const int index = indexFromMouseEvent(event);
    QHeaderView::mouseReleaseEvent(event);
    // Press and release must meet the same section, so dragging from one to another sorts nothing.
    if (pressedSection >= 0 && pressedSection == index) {
        logDebugF("XHeaderView::mouseReleaseEvent, Section clicked:$", index);
        if (index < static_cast<int>(sections.size()) &&
            sections[static_cast<size_t>(index)]->sortable) {
            active.index = index;
            active.sorting = sections[static_cast<size_t>(index)]->sorting;
            listenerSortClicked.fire(index);
        }
    }
    pressedSection = -1;
}

}  // namespace vek
