/*
 * Divides the parent widget between two outer widgets with a devider between them, held as items
 * 0, 1 and 2 in the order they were added. A single item fills the parent, and other counts leave
 * the widgets where they are. doLayout measures the parent itself, not the rectangle passed to
 * setGeometry, and both setGeometry and heightForWidth run it.
 */
#include "vek/plind/SplitLayout.h"

#include "vek/inline/Logger_inline.h"
#include "vek/plind/XTools.h"

#include <QWidget>

#include <cstdint>

namespace vek {

SplitLayout::SplitLayout() { setSpacing(-1); }

SplitLayout::~SplitLayout() { clear(); }

void SplitLayout::clear() {
    while (!itemList.isEmpty()) {
        // The item leaves the list before its widget is deleted, so nothing that reacts to the
        // deletion can find it here. The widget goes first because its pointer is read from the
        // item. Widgets are destroyed too, so one that must survive has to be taken out with
        // takeAt beforehand.
        QLayoutItem* item = itemList.takeFirst();
        delete item->widget();
        delete item;
    }
}

void SplitLayout::addItem(QLayoutItem* item) { itemList.append(item); }

QLayoutItem* SplitLayout::itemAt(int index) const {
    return index >= 0 && index < itemList.size() ? itemList.at(index) : nullptr;
}

QLayoutItem* SplitLayout::takeAt(int index) {
    return index >= 0 && index < itemList.size() ? itemList.takeAt(index) : nullptr;
}

int SplitLayout::count() const { return itemList.size(); }

QSize SplitLayout::sizeHint() const { return minimumSize(); }

QSize SplitLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : itemList) size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(2 * m.left(), 2 * m.top());
}

Qt::Orientations SplitLayout::expandingDirections() const { return Qt::Orientations(); }

void SplitLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    doLayout();
}

bool SplitLayout::hasHeightForWidth() const { return true; }

int SplitLayout::heightForWidth(int) const {
    // A height query also places the widgets; the width is ignored and -1 tells Qt that no height
    // is derived from it.
    doLayout();
    return -1;
}

QWidget* SplitLayout::firstWidget() const {
    return itemList.isEmpty() ? nullptr : itemList.first()->widget();
}

QWidget* SplitLayout::secondWidget() const {
    // Item 1 is the devider, so a second widget exists only when all three items are present.
    return itemList.size() == 3 ? itemList.at(2)->widget() : nullptr;
}

void SplitLayout::exchangeOuterItems() {
    // Only the order changes here; the widgets move on the next doLayout.
    if (itemList.size() == 3) itemList.swapItemsAt(0, 2);
}

void SplitLayout::doLayout() const {
    if (XTools::isDebug()) {
        logDebugF("this->:$, SplitLayout::do_layout, flagVert:$, itemList.size():$",
                  QString::asprintf("0x%08llx", static_cast<unsigned long long>(
                                                    reinterpret_cast<std::uintptr_t>(this))),
                  flagVert ? QStringLiteral("true") : QStringLiteral("false"), itemList.size());
    }
    const int n = itemList.size();
    if (n != 1 && n != 3) return;
    const QWidget* parent = parentWidget();
    if (parent == nullptr) return;
    const QRect r(0, 0, parent->width(), parent->height());
    auto place = [](QLayoutItem* item, const QRect& g) {
        if (item->widget() != nullptr) item->widget()->setGeometry(g);
    };
    if (n == 1) {
        place(itemList.at(0), r);
        return;
    }
    const float portion = _percentDevider * 0.01f;
    // flagVert describes the devider: a vertical one puts the widgets side by side. With a width
    // of 207, a devider of 6 and 50 percent, f is 100.5 cut to 100. The last widget starts at 106
    // and gets the remaining 101, so rounding leaves no uncovered pixel.
    if (flagVert) {
        const int f = static_cast<int>(portion * static_cast<float>(r.width() - dimDevider));
        place(itemList.at(0), QRect(0, 0, f, r.height()));
        place(itemList.at(1), QRect(f, 0, dimDevider, r.height()));
        place(itemList.at(2), QRect(f + dimDevider, 0, r.width() - dimDevider - f, r.height()));
    } else {
        const int f = static_cast<int>(portion * static_cast<float>(r.height() - dimDevider));
        place(itemList.at(0), QRect(0, 0, r.width(), f));
        place(itemList.at(1), QRect(0, f, r.width(), dimDevider));
        place(itemList.at(2), QRect(0, f + dimDevider, r.width(), r.height() - dimDevider - f));
    }
}

}  // namespace vek
