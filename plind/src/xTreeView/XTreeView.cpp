/*
 * A QTreeView whose Qt signals and some raw mouse events are passed on as listener lists, with
 * helpers for the header, the root row and the background. The constructor joins signals to lists,
 * so code that owns the view adds callbacks and needs no connect calls. A press leaves its index
 * behind, and the release of the right button later uses it for the context menu.
 */
#include "vek/plind/XTreeView.h"

#include "vek/Environment.h"
#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"
#include "vek/inline/XEventListener_inline.h"
#include "vek/plind/XTools.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>

namespace vek {

XTreeView::XTreeView(QAbstractItemModel* model) {
    // Qt measures one row and uses its height for the others, so a delegate or model that gives
    // rows different heights would be drawn wrongly.
    setUniformRowHeights(true);
    if (model != nullptr) setModel(model);
    setHeaderHidden(true);
    // Without tracking, entered would come only while a mouse button is held down.
    setMouseTracking(true);
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { listenerClicked.fire(index); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { listenerDoubleClicked.fire(index); });
    connect(this, &QAbstractItemView::entered, this,
            [this](const QModelIndex& index) { listenerEntered.fire(index); });
    connect(this, &QAbstractItemView::pressed, this, [this](const QModelIndex& index) {
        listenerPressed.fire(index);
        lastPressedIndex = index;
    });
    connect(this, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { listenerActivated.fire(index); });
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        listenerExpanded.fire(index);
        // The first expansion is reported once in the view's life, 200 ms after the expanded
        // listeners have run; the guarded pointer drops the call if the view is gone by then.
        if (firstExpanded) return;
        firstExpanded = true;
        QPointer<XTreeView> self(this);
        XTools::run_in_gui_thread(
            [self]() {
                if (self) self->listenerFirstExpanded.fire();
            },
            200);
    });
    connect(this, &QTreeView::collapsed, this,
            [this](const QModelIndex& index) { listenerCollapsed.fire(index); });
}

XTreeView::~XTreeView() = default;

void XTreeView::expandRoot() {
    logDebugF("XTreeView::expandRoot");
    const QModelIndex root = rootIndex();
    if (root.isValid()) {
        expand(root);
    } else {
        logDebugF("XTreeView::expandRoot, index not valid");
    }
}

void XTreeView::collapse_all_except_root() {
    // collapseAll closes the root row too, so it is opened again afterwards; with an invalid root
    // index there is no such row and the tree stays closed.
    collapseAll();
    expandRoot();
}

QModelIndex XTreeView::currentSelection() const {
    const QItemSelectionModel* selection = selectionModel();
    return selection == nullptr ? QModelIndex() : selection->currentIndex();
}

QModelIndex XTreeView::indexAt(int row, int column) const {
    const QAbstractItemModel* m = model();
    return m == nullptr ? QModelIndex() : m->index(row, column, QModelIndex());
}

void XTreeView::showHeader(bool show) { setHeaderHidden(!show); }

void XTreeView::hideHeaderFields(std::initializer_list<int> fields) {
    QHeaderView* h = header();
    if (h == nullptr) VEK_NULL_FATAL(QStringLiteral("header() == NULL"));
    // The number of fields is compared, not their values: with four sections, three fields pass,
    // while four are refused and nothing is hidden.
    if (static_cast<int>(fields.size()) >= h->count()) {
        logErrorF("XTreeView::hideHeaderFields, index $, we have $ items", fields.size(),
                  h->count());
        return;
    }
    for (int field : fields) h->hideSection(field);
}

void XTreeView::showHeaderFields(std::initializer_list<int> fields) {
    QHeaderView* h = header();
    if (h == nullptr) VEK_NULL_FATAL(QStringLiteral("header() == NULL"));
    if (static_cast<int>(fields.size()) >= h->count()) {
        logErrorF("XTreeView::showHeaderFields, index $, we have $ items", fields.size(),
                  h->count());
        return;
    }
    for (int field : fields) h->showSection(field);
    // Column 0 goes back to 200 pixels on each successful call, over any width the user dragged it
    // to.
    h->resizeSection(0, 200);
}

void XTreeView::setBackground(const QColor& colour) {
    static const QString sheet = QStringLiteral(
        "\n                    .QTreeView\n                    {\n                        "
        "background: $(BG);\n                    }\n                ");
    // name() has the form #rrggbb, so pure red puts "background: #ff0000;" into the sheet and an
    // alpha value is lost.
    const QString name = colour.name();
    setStyleSheet(replace_variables(sheet, [&name](const QString& variable) {
        return variable == QLatin1String("BG") ? name : variable;
    }));
}

bool XTreeView::event(QEvent* event) {
    if (event->type() == QEvent::Enter) listenerMouseInside.fire(true);
    if (event->type() == QEvent::Leave) listenerMouseInside.fire(false);
    return QTreeView::event(event);
}

void XTreeView::mouseReleaseEvent(QMouseEvent* event) {
    QTreeView::mouseReleaseEvent(event);
    if (event->button() == Qt::MiddleButton) {
        // One middle click is handled as a double click, after the base class has finished with
        // the release.
        mouseDoubleClickEvent(event);
    } else if (event->button() == Qt::RightButton) {
        // The menu belongs to the row that was pressed, even if the mouse has moved to another row
        // before the release.
        listenerContextMenu.fire(lastPressedIndex);
    }
}

}  // namespace vek
