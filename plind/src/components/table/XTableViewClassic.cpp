/*
 * Sets up a table view with fixed row height, themed colours and optional row selection, and
 * passes the toolkit's signals on to listeners. A model has to be set before the header labels,
 * since these are written into a QStandardItemModel and only then is the custom header installed.
 * Sort clicks travel from that header through this view to its own listener, while the arrow is
 * set from outside through setSortColum. Keyboard moves also clear a hover mark left on another
 * row.
 */
#include "vek/plind/XTableViewClassic.h"

#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"
#include "vek/inline/XEventListener_inline.h"
#include "vek/plind/KernelGUI.h"

#include <QColor>
#include <QCursor>
#include <QHeaderView>
#include <QHoverEvent>
#include <QStandardItemModel>

#include <algorithm>

namespace vek {

XTableViewClassic::XTableViewClassic() = default;

XTableViewClassic::~XTableViewClassic() = default;

// Call it once per view: the connections below are made anew on every call, so a second call would
// make the listeners fire twice for one signal.
XTableViewClassic* XTableViewClassic::set_args(bool rowSelection, XGrowable growable) {
    if (growable == GROWABLE) {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
        policy.setHorizontalStretch(1);
        policy.setVerticalStretch(1);
        setSizePolicy(policy);
    }
    if (rowSelection) {
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
    }
    if (KernelGUI::isVekStyleDark()) {
        setStyleSheet(
            QStringLiteral("QTableView::item {color:white; background-color:black; }\n"
                           "QTableView::item:selected{color:white; background-color:#0d435e;}\n"
                           "QTableView::item:hover {color:white; background-color:#005986; }\n"));
    } else {
        setStyleSheet(QStringLiteral("QTableView::item:hover {color:%1; background-color:%2; }")
                          .arg(QColor(Qt::black).name(), QColor(QStringLiteral("#D3F1FC")).name()));
    }
    QHeaderView* vh = verticalHeader();
    if (vh == nullptr) VEK_NULL_FATAL(QStringLiteral("vh == NULL"));
    // The toolkit keeps rows at least as high as the header's minimum section size.
    vh->setMinimumSectionSize(std::min(vh->minimumSectionSize(), static_cast<int>(rowHeightPx)));
    // With a header minimum of 25 and a row height of 20, the minimum has just dropped to 20, so
    // this size takes effect; with a height of 30 the minimum stays 25.
    vh->setDefaultSectionSize(static_cast<int>(rowHeightPx));
    vh->hide();
    // Without tracking, the entered signal connected below would come only while a mouse button is
    // held down.
    setMouseTracking(true);
    setContextMenuPolicy(Qt::CustomContextMenu);

    // Reports the current row and ignores the position of the click; with no current row nothing
    // is fired.
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint&) {
        const QModelIndex current = currentIndex();
        if (current.isValid()) listenerRowContextMenu.fire(current.row());
    });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { listenerDoubleClicked.fire(index); });
    connect(this, &QAbstractItemView::entered, this, [this](const QModelIndex& index) {
        listenerEntered.fire(index);
        listenerRowEntered.fire(index.row());
    });
    return this;
}

void XTableViewClassic::setModel(QAbstractItemModel* model) {
    // Has to come first: the base call creates the selection model that is fetched and connected
    // below.
    XTableView::setModel(model);
    if (modelConnected) return;
    modelConnected = true;
    logDebugF("XTableViewClassic::setModel *******************");
    QItemSelectionModel* selModel = selectionModel();
    if (selModel == nullptr) VEK_NULL_FATAL(QStringLiteral("selModel == NULL"));
    connect(selModel, &QItemSelectionModel::selectionChanged, this,
            [this, selModel](const QItemSelection& selected, const QItemSelection&) {
                // A change that only deselects has nothing in selected and is not reported.
                // selectedRows(0) lists rows selected across all columns, so one selected cell in
                // a wider table fires nothing, and neither do two selected rows.
                if (selected.indexes().isEmpty()) return;
                const QModelIndexList rows = selModel->selectedRows(0);
                if (rows.size() == 1 && rows.first().isValid())
                    listenerRowSelected.fire(rows.first().row());
            });
}

void XTableViewClassic::setHeaderLabelsExt(const std::vector<XHeaderView::Label>& labels) {
    auto* standard = dynamic_cast<QStandardItemModel*>(model());
    if (standard == nullptr) {
        // Without such a model the labels cannot be set: no header is installed either.
        logDebugF(
            "XTableViewClassic::setHeaderLabelsExt, model not set or not derived from "
            "QStandardItemModel");
        return;
    }
    // The texts go to two places: the model, which gains columns if it has fewer than there are
    // labels, and the header, which paints from its own copy.
    QStringList texts;
    for (const XHeaderView::Label& label : labels) texts << label.text;
    standard->setHorizontalHeaderLabels(texts);

    auto* headerView = new XHeaderView(this);
    headerView->setHeaderLabelsExt(labels);
    setHorizontalHeader(headerView);
    headerView->listenerSortClicked = [this](int column) { listenerSortColumn.fire(column); };
}

// Moves the arrow only: no rows are sorted and no listener is fired. The index must be set before
// setSorting, which stores the direction in the section at that index, where a later click on the
// column picks it up again.
void XTableViewClassic::setSortColum(int column, XHeaderView::SORT::Sorting sorting) {
    XHeaderView* headerView = header();
    headerView->activeColumn().index = column;
    headerView->activeColumn().sorting = sorting;
    headerView->setSorting(sorting);
    headerView->forceRepaint();
}

XHeaderView* XTableViewClassic::header() {
    if (auto* headerView = dynamic_cast<XHeaderView*>(horizontalHeader())) return headerView;
    logErrorF("XTableViewClassic::header, empty header !");
    logErrorF(" XTableViewClassic::header, empty header !");
    logErrorF("  XTableViewClassic::header, empty header !");
    // One spare header, created on first need and shared by all views, lets callers use the result
    // without a null check; what they set on it shows in no table.
    static XHeaderView* fallback = new XHeaderView(nullptr);
    return fallback;
}

const XHeaderView* XTableViewClassic::header() const {
    if (auto* headerView = dynamic_cast<const XHeaderView*>(horizontalHeader())) return headerView;
    logErrorF("XTableViewClassic::header, empty header !");
    static const XHeaderView* fallback = new XHeaderView(nullptr);
    return fallback;
}

void XTableViewClassic::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // The base scrolls to the row first, which puts the mark on the row now under the mouse.
    XTableView::currentChanged(current, previous);
    if (!current.isValid()) return;
    // The mark would stay on a row the keys left and pass for the current one; it comes back
    // when the mouse moves.
    const QPoint mouse = viewport()->mapFromGlobal(QCursor::pos());
    // Outside the rows indexAt gives an invalid index with row -1, which differs from the current
    // row, so the mark is cleared then too.
    if (indexAt(mouse).row() == current.row()) return;
    QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(mouse));
    viewportEvent(&leave);
}

// Keeps a double click from opening an editor; the base emits doubleClicked separately, so its
// listener still fires.
bool XTableViewClassic::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (trigger == QAbstractItemView::DoubleClicked) return false;
    return XTableView::edit(index, trigger, event);
}

}  // namespace vek
