#include "vek/plind/XListView.h"

#include "vek/ExitHandling.h"
#include "vek/LogLevel.h"
#include "vek/Logger.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XTools.h"

#include <QAbstractItemModel>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace vek {

bool isLogDebugOn() { return Logger::getLogger()->isLogLevelMatching(LOG_DEBUG); }

MaxLineLenDelegate::MaxLineLenDelegate(XListView* owner) : QItemDelegate(owner), listView(owner) {}

MaxLineLenDelegate::~MaxLineLenDelegate() = default;

QSize MaxLineLenDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    QSize size = QItemDelegate::sizeHint(option, index);
    if (isLogDebugOn()) logDebugF("MaxLineLenDelegate::sizeHint, sz:$", size.width());
    if (listView == nullptr || !listView->wordWrap()) size.setWidth(maxLineLen);
    return size;
}

XListView::XListView() : XDropperFiles<XListView>(this) {
    setMouseTracking(true);
    setAcceptDrops(true);
    sliderV.setupListener(verticalScrollBar());
    sliderH.setupListener(horizontalScrollBar());
    sliderV.listenerValueChanged += [this](int) { listenerScrolled.fire(); };
    sliderH.listenerValueChanged += [this](int) { listenerScrolled.fire(); };
}

XListView::~XListView() {
    // The slider lists die before the toolkit's scroll bars: no late value changes reach them.
    if (verticalScrollBar() != nullptr) verticalScrollBar()->blockSignals(true);
    if (horizontalScrollBar() != nullptr) horizontalScrollBar()->blockSignals(true);
}

XListView* XListView::set_args(QAbstractItemModel* m) {
    setModel(m);
    return this;
}

int XListView::get_selected_row() const {
    const QAbstractItemModel* m = model();
    if (m == nullptr) nullPointerHandling("plind/src/components/list/XListView", 266, "m == NULL");
    const QItemSelectionModel* selModel = selectionModel();
    if (selModel == nullptr)
        nullPointerHandling("plind/src/components/list/XListView", 269, "selModel == NULL");
    const QModelIndex index = selModel->currentIndex();
    if (!index.isValid() || index.row() < 0 || index.row() >= m->rowCount()) return -1;
    return index.row();
}

void XListView::select_row(int row) {
    if (model() == nullptr || selectionModel() == nullptr) return;
    const QModelIndex index = model()->index(row, 0);
    if (!index.isValid()) return;
    selectionModel()->setCurrentIndex(index,
                                      QItemSelectionModel::Select | QItemSelectionModel::Current);
}

void XListView::scrollToRow(int row) {
    QAbstractItemModel* m = model();
    if (m == nullptr) return;
    if (row >= 0 && row < m->rowCount()) {
        const QModelIndex index = m->index(row, 0);
        if (index.isValid()) {
            logDebugF("XListView::scrollToRow, row:$", row);
            scrollTo(index, QAbstractItemView::EnsureVisible);
        } else {
            logErrorF("XListView::scrollToRow, row:$ - model index not valid", row);
        }
        return;
    }
    logErrorF("XListView::scrollToRow, row:$, model size:$", row, m->rowCount());
}

int XListView::rowAt(const QPoint& p) const {
    const QModelIndex index = indexAt(p);
    return index.isValid() ? index.row() : -1;
}

QPoint XListView::translate_With_Scrollbars(const QPoint& p) const {
    return QPoint(translate_With_Scrollbars(p.x()), p.y());
}

int XListView::translate_With_Scrollbars(int x) const {
    const QScrollBar* bar = horizontalScrollBar();
    return bar != nullptr ? x + bar->value() : x;
}

void XListView::setFont(const QFont& font) {
    QListView::setFont(font);
    listenerFontChanged.fire();
}

QColor XListView::background() const {
    return XTools::backgroundColor(const_cast<XListView*>(this));
}

void XListView::setBackground(const QColor& colour) { XTools::setBackgroundColor(this, colour); }

void XListView::setMaxLineLength(unsigned int width) {
    auto* delegate = qobject_cast<MaxLineLenDelegate*>(itemDelegate());
    if (delegate == nullptr) {
        delegate = new MaxLineLenDelegate(this);
        setItemDelegate(delegate);
    }
    delegate->setMaxLineLen(static_cast<int>(width));
}

void XListView::mousePressEvent(QMouseEvent* event) {
    listenerMousePress.fire(XMouseEvent(this, event));
    QListView::mousePressEvent(event);
}

void XListView::mouseReleaseEvent(QMouseEvent* event) {
    listenerMouseRelease.fire(XMouseEvent(this, event));
    QListView::mouseReleaseEvent(event);
}

void XListView::mouseDoubleClickEvent(QMouseEvent* event) {
    QListView::mouseDoubleClickEvent(event);
    listenerMouseDoubleClick.fire(XMouseEvent(this, event));
}

void XListView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() != Qt::NoButton)
        listenerMouseDrag.fire(XMouseEvent(this, event));
    else
        listenerMouseMove.fire(XMouseEvent(this, event));
    QListView::mouseMoveEvent(event);
}

void XListView::wheelEvent(QWheelEvent* event) {
    listenerWheel.fire(event->angleDelta().y() > 0);
    // Control+wheel is left to the owners (zoom): the list does not scroll then.
    const bool control =
        XTools::is_modifier_control() || event->modifiers().testFlag(Qt::ControlModifier);
    if (!control) QListView::wheelEvent(event);
}

void XListView::keyPressEvent(QKeyEvent* event) {
    if (!listenerKeyPress.fire(XVekKeyEvent(this, event)).isConsumed())
        QListView::keyPressEvent(event);
}

void XListView::keyReleaseEvent(QKeyEvent* event) {
    if (!listenerKeyRelease.fire(XVekKeyEvent(this, event)).isConsumed())
        QListView::keyReleaseEvent(event);
    // Owners rely on a second delivery whatever the first one answered.
    listenerKeyRelease.fire(XVekKeyEvent(this, event));
}

void XListView::enterEvent(QEvent* event) {
    QListView::enterEvent(event);
    listenerMouseInside.fire(true);
}

void XListView::leaveEvent(QEvent* event) {
    QListView::leaveEvent(event);
    listenerMouseInside.fire(false);
}

void XListView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    listenerResized.fire();
}

void XListView::contextMenuEvent(QContextMenuEvent* event) {
    QListView::contextMenuEvent(event);
    listenerContextMenu.fire();
}

void XListView::dragEnterEvent(QDragEnterEvent* event) { x_dragEnterEvent(event); }

void XListView::dragMoveEvent(QDragMoveEvent* event) { x_dragMoveEvent(event); }

void XListView::dragLeaveEvent(QDragLeaveEvent* event) { x_dragLeaveEvent(event); }

void XListView::dropEvent(QDropEvent* event) { x_dropEvent(event); }

}  // namespace vek
