/*
 * Wraps QTableWidget so that header clicks, cell clicks, context menu requests and mouse presses
 * reach listeners, and adds helpers for header texts, table size, row height and sort arrows. The
 * constructor makes the connections, so listeners work without further setup. Header items live in
 * the table and are shared by the text and arrow helpers: a column needs its header item before it
 * can show an arrow.
 */
#include "vek/plind/XTableWidget.h"

#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"
#include "vek/inline/XEventListener_inline.h"
#include "vek/plind/event/XMouseEvent.h"

#include <QHeaderView>
#include <QIcon>
#include <QMouseEvent>

#include <algorithm>

namespace vek {

XTableWidget::XTableWidget() : QTableWidget(nullptr) {
    QHeaderView* hvHorz = horizontalHeader();
    if (hvHorz == nullptr) VEK_NULL_FATAL(QStringLiteral("hvHorz == NULL"));
    connect(hvHorz, &QHeaderView::sectionClicked, this, [this, hvHorz](int logicalIndex) {
        if (logicalIndex >= 0 && logicalIndex < hvHorz->count()) {
            listenerHeaderClicked.fire(logicalIndex);
        } else {
            logTestF("XTableWidget::XTableWidget, colums:$, logicalIndex:$", hvHorz->count(),
                     logicalIndex);
        }
    });
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int column) {
        // QTableWidget has no item for a cell until one is set, so clicks on such empty cells are
        // not reported.
        if (item(row, column) != nullptr) listenerCellClicked.fire(RowCol{row, column});
    });
    setContextMenuPolicy(Qt::CustomContextMenu);
    // currentRow() is -1 when no cell is current, so listeners must be ready for that value.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint&) { listenerRowContextMenu.fire(currentRow()); });
    QHeaderView* hvVert = verticalHeader();
    if (hvVert == nullptr) VEK_NULL_FATAL(QStringLiteral("hvVert == NULL"));
    hvVert->hide();
    setMouseTracking(true);
}

XTableWidget::~XTableWidget() = default;

QTableWidgetItem* XTableWidget::setHeader(int column, const QString& text) {
    auto* headerItem = new QTableWidgetItem(text);
    // The table takes ownership and deletes the item it replaces, so a pointer returned earlier
    // for this column is no longer valid. The column must already exist, so set the size first.
    setHorizontalHeaderItem(column, headerItem);
    return headerItem;
}

QString XTableWidget::getHeader(int column) const {
    const QTableWidgetItem* headerItem = horizontalHeaderItem(column);
    return headerItem == nullptr ? QString() : headerItem->text();
}

void XTableWidget::set_rows_columns(int rows, int columns) {
    setRowCount(rows);
    setColumnCount(columns);
}

void XTableWidget::set_row_height_fixed(int height) {
    QHeaderView* vh = verticalHeader();
    if (vh == nullptr) VEK_NULL_FATAL(QStringLiteral("vh == NULL"));
    // Fixed mode keeps the user from dragging rows to another height.
    vh->setSectionResizeMode(QHeaderView::Fixed);
    // The toolkit keeps rows at least as high as the header's minimum section size.
    vh->setMinimumSectionSize(std::min(vh->minimumSectionSize(), height));
    vh->setDefaultSectionSize(height);
}

void XTableWidget::set_sort_column(int column, bool down) {
    // Loaded once per process and kept to its end (no destruction after the application).
    static const QIcon* iconDown = new QIcon(QStringLiteral(":/res/icons/arrow-down.png"));
    static const QIcon* iconUp = new QIcon(QStringLiteral(":/res/icons/arrow-up.png"));
    static const QIcon* iconNone = new QIcon();
    QHeaderView* hvHorz = horizontalHeader();
    if (hvHorz == nullptr) VEK_NULL_FATAL(QStringLiteral("hvHorz == NULL"));
    const int count = hvHorz->count();
    for (int i = 0; i < count; ++i) {
        QTableWidgetItem* headerItem = horizontalHeaderItem(i);
        // A column without header item gets none here: the toolkit would need one made.
        if (headerItem == nullptr) continue;
        // The empty icon wipes an arrow left by an earlier call: after column 1 and then column 2,
        // only 2 shows one. A column of -1 matches none and clears them all.
        headerItem->setIcon(i == column ? (down ? *iconDown : *iconUp) : *iconNone);
    }
}

void XTableWidget::stretchLastColum(bool stretch) {
    horizontalHeader()->setStretchLastSection(stretch);
}

void XTableWidget::setStyle_black_white() {
    setStyleSheet(QStringLiteral(
        "QTableView::item:selected { color:white; background:#000000; font-weight:900; }"
        "QTableCornerButton::section { background-color:#232326; }"
        "QHeaderView::section { color:white; background-color:#232326; }"));
}

void XTableWidget::mousePressEvent(QMouseEvent* event) {
    QTableWidget::mousePressEvent(event);
    // Fired after the base has handled the press, so a listener already sees the updated current
    // cell and selection.
    listenerMousePress.fire(XMouseEvent(this, event));
}

void XTableWidget::mouseMoveEvent(QMouseEvent* event) {
    QTableWidget::mouseMoveEvent(event);
    const QModelIndex index = indexAt(event->pos());
    // Over empty space below or beside the cells the index is invalid and hoverRow keeps the last
    // row met.
    if (index.isValid()) hoverRow = index.row();
}

}  // namespace vek
