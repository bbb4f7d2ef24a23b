/*
 * Places items left to right and starts a new row when the next one would cross the right edge,
 * like words in a paragraph. One pass, doLayout, measures for heightForWidth and places for
 * setGeometry, so the height reported to Qt and the rows on screen come from the same arithmetic.
 * Negative gaps are taken from the parent's style or the parent layout. A justified layout widens
 * its gaps by an amount computed from the first row.
 */
#include "vek/plind/FlowLayout.h"

#include <QWidget>

#include <algorithm>

namespace vek {

FlowLayout::FlowLayout(int margin, int hSpacing, int vSpacing)
    : hSpace(hSpacing), vSpace(vSpacing) {
    setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::~FlowLayout() {
    // takeAt(0) gives null once the list is empty, which ends the loop. Deleting an item does not
    // delete its widget; that belongs to its parent widget.
    QLayoutItem* item = nullptr;
    while ((item = takeAt(0)) != nullptr) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { itemList.append(item); }

QLayoutItem* FlowLayout::itemAt(int index) const {
    return index >= 0 && index < itemList.size() ? itemList.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
    return index >= 0 && index < itemList.size() ? itemList.takeAt(index) : nullptr;
}

int FlowLayout::count() const { return itemList.size(); }

QSize FlowLayout::sizeHint() const { return minimumSize(); }

QSize FlowLayout::minimumSize() const {
    QSize size;
    // The largest single item decides, because in the narrowest case each row holds one item. The
    // height needed by several rows is reported through heightForWidth instead.
    for (const QLayoutItem* item : itemList) size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

Qt::Orientations FlowLayout::expandingDirections() const { return Qt::Orientations(); }

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    doLayout(rect, false);
}

bool FlowLayout::hasHeightForWidth() const { return true; }

int FlowLayout::heightForWidth(int width) const { return doLayout(QRect(0, 0, width, 0), true); }

int FlowLayout::horizontalSpacing() const {
    // Zero is a real gap of no pixels; only a negative value asks for the fallback.
    return hSpace >= 0 ? hSpace : smartSpacing(QStyle::PM_LayoutHorizontalSpacing);
}

int FlowLayout::verticalSpacing() const {
    return vSpace >= 0 ? vSpace : smartSpacing(QStyle::PM_LayoutVerticalSpacing);
}

int FlowLayout::smartSpacing(QStyle::PixelMetric metric) const {
    QObject* parentObject = parent();
    // Without a parent there is no style to ask, and -1 makes itemSpacing ask each item's widget.
    if (parentObject == nullptr) return -1;
    if (parentObject->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(parentObject);
        return widget->style()->pixelMetric(metric, nullptr, widget);
    }
    return static_cast<QLayout*>(parentObject)->spacing();
}

int FlowLayout::itemSpacing(QLayoutItem* item, int spacing, Qt::Orientation orientation) const {
    const QWidget* widget = item->widget();
    if (spacing == -1 && widget != nullptr) {
        return widget->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton,
                                              orientation);
    }
    return spacing;
}

int FlowLayout::justifiedExtra(const QRect& effective, int hSpacing) const {
    int x = effective.x();
    int inRow = 0;
    for (QLayoutItem* item : itemList) {
        const int width = item->sizeHint().width();
        // With x from 0, right() at 299, widths of 90 and gaps of 6, the fourth item would start
        // at 288 and does not fit. The three before it end at 282, so each of their two gaps gets
        // (299 - 282) / 2 = 8 more pixels.
        if (x + width > effective.right() && inRow > 0) {
            // The first row is full: its room left over goes to its gaps.
            if (inRow < 2) return 0;
            // A row ends where the wrap test of doLayout still keeps its last item: x + width
            // up to the right edge's coordinate.
            const int used = x - itemSpacing(itemList.at(inRow - 1), hSpacing, Qt::Horizontal);
            return std::max(0, (effective.right() - used) / (inRow - 1));
        }
        x += width + itemSpacing(item, hSpacing, Qt::Horizontal);
        ++inRow;
    }
    return 0;  // one row: left as it is
}

int FlowLayout::doLayout(const QRect& rect, bool testOnly) const {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    getContentsMargins(&left, &top, &right, &bottom);
    const QRect effective = rect.adjusted(left, top, -right, -bottom);
    int x = effective.x();
    int y = effective.y();
    int lineHeight = 0;
    // Read once per pass: the same for every item unless the fallback needs the item's style.
    const int hSpacing = horizontalSpacing();
    const int vSpacing = verticalSpacing();
    const int extra = justified ? justifiedExtra(effective, hSpacing) : 0;

    for (QLayoutItem* item : itemList) {
        const int spaceX = itemSpacing(item, hSpacing, Qt::Horizontal) + extra;
        const int spaceY = itemSpacing(item, vSpacing, Qt::Vertical);
        const QSize hint = item->sizeHint();
        int nextX = x + hint.width() + spaceX;
        // lineHeight is 0 at the start of a row, so an item wider than the whole row is placed
        // there instead of opening another row.
        if (x + hint.width() > effective.right() && lineHeight > 0) {
            x = effective.x();
            y = y + lineHeight + spaceY;
            nextX = x + hint.width() + spaceX;
            lineHeight = 0;
        }
        if (!testOnly) item->setGeometry(QRect(QPoint(x, y), hint));
        x = nextX;
        lineHeight = std::max(lineHeight, hint.height());
    }
    // y already contains the top margin. With rect.y() 0, margins of 5, two rows of 20 and a gap
    // of 6, y ends at 31 and the result is 31 + 20 + 5 = 56.
    return y + lineHeight - rect.y() + bottom;
}

}  // namespace vek
