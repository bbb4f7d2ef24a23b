/*
 * Holds widgets in a grid layout, with an optional mode that allows just one. The methods for the
 * single widget look it up in cell 0, 0 but take it out as layout item 0, which is the same item
 * only while the grid holds nothing else. Removing or replacing it returns the old widget
 * undeleted.
 */
#include "vek/plind/XPanelGrid.h"

#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"

#include <QGridLayout>

namespace vek {

namespace {
const char* const kSource = "plind/src/panel/XPanelGrid";

void logMoreThanOne(int count) {
    if (count > 1) logErrorF("XPanelGrid::hasOneWidget, countChildren:$", count);
}
}  // namespace

XPanelGrid::XPanelGrid(bool oneWidget) : XPanel(new QGridLayout()), flagOneWidget(oneWidget) {}

XPanelGrid::~XPanelGrid() = default;

QWidget* XPanelGrid::addWidget(QWidget* widget, int row, int column, bool growable) {
    auto* grid = qobject_cast<QGridLayout*>(lay);
    if (grid == nullptr) nullPointerHandling(kSource, 14, QStringLiteral("gridLayout == NULL"));
    // In one-widget mode the grid must be empty before a widget is added.
    if (flagOneWidget && grid->count() > 0) boolExpressionHandling(kSource, 17);
    // Without an alignment the widget fills its cell; centred, it keeps to its size hint.
    if (growable) {
        grid->addWidget(widget, row, column);
        setGrowablePolicy(widget);
    } else {
        grid->addWidget(widget, row, column, Qt::AlignCenter);
    }
    return widget;
}

QWidget* XPanelGrid::widgetOne() const {
    auto* grid = qobject_cast<QGridLayout*>(lay);
    if (grid == nullptr) nullPointerHandling(kSource, 33, QStringLiteral("gridLayout == NULL"));
    // An empty cell gives null, so ask isEmpty before calling this on a grid that may hold
    // nothing.
    QLayoutItem* item = grid->itemAtPosition(0, 0);
    if (item == nullptr) nullPointerHandling(kSource, 36, QStringLiteral("item == NULL"));
    return item->widget();
}

QWidget* XPanelGrid::removeWidgetOne() {
    QWidget* old = widgetOne();
    if (old == nullptr) nullPointerHandling(kSource, 64, QStringLiteral("wOld == NULL"));
    QLayoutItem* item = lay->takeAt(0);
    if (item == nullptr) nullPointerHandling(kSource, 67, QStringLiteral("item == NULL"));
    // Only the layout item is deleted. The returned widget is still a child of this panel until
    // the caller moves or deletes it.
    delete item;
    return old;
}

QWidget* XPanelGrid::replaceWidgetOne(QWidget* widget) {
    if (widget == nullptr) nullPointerHandling(kSource, 43, QStringLiteral("widget == NULL"));
    QWidget* old = widgetOne();
    if (old == nullptr) nullPointerHandling(kSource, 46, QStringLiteral("wOld == NULL"));
    QLayoutItem* item = lay->takeAt(0);
    if (item == nullptr) nullPointerHandling(kSource, 49, QStringLiteral("item == NULL"));
    if (item->widget() != old) logErrorF("XPanelGrid::replaceWidgetOne, item->widget() != wOld");
    delete item;
    // The old item has to be out by now, or the one-widget check in addWidget would fail. The new
    // widget is made growable even if the old one was not.
    addWidget(widget, 0, 0, true);
    return old;
}

bool XPanelGrid::hasOneWidget() const {
    const int count = countChildren();
    // More than one widget is logged but not corrected: with two, hasOneWidget and isEmpty both
    // return false.
    logMoreThanOne(count);
    return count == 1;
}

bool XPanelGrid::isEmpty() const {
    const int count = countChildren();
    logMoreThanOne(count);
    return count == 0;
}

}  // namespace vek
