/*
 * Shows a list, reports its input, scroll, resize and font events to listeners, and adds a faster
 * geometry for rows of one size. In that uniform mode the vertical scroll bar counts rows, not
 * pixels; painting, hit testing, scrolling, cursor moves and selection are worked out from its
 * value and one cached row size, without a pass over the rows. Outside that mode the geometry
 * overrides hand over to QListView. The cached size has to be dropped when something it depends on
 * changes, which layout, reset, a new model and font or style changes do.
 */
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
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace vek {

bool isLogDebugOn() { return Logger::getLogger()->isLogLevelMatching(LOG_DEBUG); }

MaxLineLenDelegate::MaxLineLenDelegate(XListView* owner) : QItemDelegate(owner), listView(owner) {}

MaxLineLenDelegate::~MaxLineLenDelegate() = default;

// Keeps the height the base class measures but, without word wrap, replaces the width by the fixed
// maxLineLen. The horizontal scroll range then does not depend on which row was measured.
QSize MaxLineLenDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    QSize size = QItemDelegate::sizeHint(option, index);
    if (isLogDebugOn()) logDebugF("MaxLineLenDelegate::sizeHint, sz:$", size.width());
    if (listView == nullptr || !listView->wordWrap()) size.setWidth(maxLineLen);
    return size;
}

XListView::XListView() : XDropperFiles<XListView>(this) {
    // Without tracking, Qt sends move events only while a button is down, and listenerMouseMove
    // would stay silent.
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

// Returns the view itself so that calls can be chained.
XListView* XListView::set_args(QAbstractItemModel* m) {
    setModel(m);
    return this;
}

// Reads the current index, not the selection, and returns -1 when there is none or it lies outside
// the model's rows.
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

// Makes the row current as well as selected, because get_selected_row looks at the current index.
// Nothing happens without a model or for a row that gives no valid index.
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

// Turns a viewport x into a content x: with the bar at 30, x 10 becomes 40.
int XListView::translate_With_Scrollbars(int x) const {
    const QScrollBar* bar = horizontalScrollBar();
    return bar != nullptr ? x + bar->value() : x;
}

// QWidget::setFont is not virtual, so the listener fires for calls made through an XListView, not
// through a base pointer.
void XListView::setFont(const QFont& font) {
    QListView::setFont(font);
    listenerFontChanged.fire();
}

QColor XListView::background() const {
    return XTools::backgroundColor(const_cast<XListView*>(this));
}

void XListView::setBackground(const QColor& colour) { XTools::setBackgroundColor(this, colour); }

void XListView::setMaxLineLength(unsigned int width) {
    // A delegate of another class gives null here and is replaced; a later call finds the new one
    // and just changes its width.
    auto* delegate = qobject_cast<MaxLineLenDelegate*>(itemDelegate());
    if (delegate == nullptr) {
        delegate = new MaxLineLenDelegate(this);
        setItemDelegate(delegate);
    }
    delegate->setMaxLineLen(static_cast<int>(width));
}

// ---- uniform row geometry ----

void XListView::setUniformRowGeometry(bool on) {
    uniformRowGeometry = on;
    cachedRowSize = QSize();
    // The scroll bar changes its unit between pixels and rows with the mode, so the ranges must be
    // computed again.
    scheduleDelayedItemsLayout();
}

// Decides in each geometry override which path runs. Word wrap would let row heights differ, so it
// rules the mode out. A true result also guarantees a model, which is why the uniform branches use
// model() without a null check.
bool XListView::isUniformRowGeometry() const {
    return uniformRowGeometry && uniformItemSizes() && !wordWrap() && model() != nullptr;
}

// Measures the first row on demand and lets it stand for the rest. The returned height is above
// zero, and visibleRows, indexAt, paintEvent and setSelection divide by it without a check.
QSize XListView::uniformRowSize() const {
    if (cachedRowSize.isValid()) return cachedRowSize;
    QSize size;
    const QAbstractItemModel* m = model();
    if (m != nullptr && m->rowCount(rootIndex()) > 0 && itemDelegate() != nullptr)
        size = itemDelegate()->sizeHint(viewOptions(), m->index(0, 0, rootIndex()));
    // Covers an empty model or a missing delegate, where size is still the invalid -1 by -1 of a
    // new QSize.
    if (size.height() <= 0) size.setHeight(fontMetrics().height() + 2);
    if (size.width() < 0) size.setWidth(0);
    cachedRowSize = size;
    return size;
}

int XListView::visibleRows() const {
    // Counts whole rows: a viewport of 105 pixels with rows of 20 gives 5. The lower bound of 1
    // keeps paging moving in a very small view.
    return std::max(1, viewport()->height() / uniformRowSize().height());
}

QRect XListView::visualRect(const QModelIndex& index) const {
    if (!isUniformRowGeometry()) return QListView::visualRect(index);
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex())
        return QRect();
    const QSize size = uniformRowSize();
    const int top = verticalScrollBar()->value();
    // With the bar at 100 and rows of 20, row 103 lies at y 60; rows above the top get a negative
    // y. The product is 64-bit because a long list would overflow int.
    const qint64 y = static_cast<qint64>(index.row() - top) * size.height();
    // Rows far off the viewport stay far off, without overflowing.
    const int clampedY =
        static_cast<int>(std::max<qint64>(std::min<qint64>(y, 1 << 28), -(1 << 28)));
    return QRect(-horizontalOffset(), clampedY, std::max(size.width(), viewport()->width()),
                 size.height());
}

QModelIndex XListView::indexAt(const QPoint& point) const {
    if (!isUniformRowGeometry()) return QListView::indexAt(point);
    // Division rounds toward zero, so without this test a y of -5 would hit the top row.
    if (point.y() < 0 || point.x() < 0) return QModelIndex();
    const QSize size = uniformRowSize();
    if (point.x() + horizontalOffset() >= std::max(size.width(), viewport()->width()))
        return QModelIndex();
    // The inverse of visualRect: with the bar at 100 and rows of 20, y 65 gives row 103.
    const qint64 row =
        static_cast<qint64>(verticalScrollBar()->value()) + point.y() / size.height();
    if (row >= model()->rowCount(rootIndex())) return QModelIndex();
    return model()->index(static_cast<int>(row), 0, rootIndex());
}

void XListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!isUniformRowGeometry()) {
        QListView::scrollTo(index, hint);
        return;
    }
    if (!index.isValid()) return;
    // The scroll ranges of a model installed just now.
    executeDelayedItemsLayout();
    const int row = index.row();
    const int top = verticalScrollBar()->value();
    const int rows = visibleRows();
    // Targets outside the range need no check, since setValue clamps them. With 10 visible rows,
    // row 50 goes to bar value 50 at the top, 41 at the bottom and 45 in the centre. EnsureVisible
    // moves the least and leaves a fully visible row where it is.
    switch (hint) {
    case PositionAtTop: verticalScrollBar()->setValue(row); break;
    case PositionAtBottom: verticalScrollBar()->setValue(row - rows + 1); break;
    case PositionAtCenter: verticalScrollBar()->setValue(row - rows / 2); break;
    case EnsureVisible:
        if (row < top)
            verticalScrollBar()->setValue(row);
        else if (row >= top + rows)
            verticalScrollBar()->setValue(row - rows + 1);
        break;
    }
}

void XListView::doItemsLayout() {
    // Dropped before either path runs, so the geometry update that follows measures the row again.
    cachedRowSize = QSize();
    if (!isUniformRowGeometry()) {
        QListView::doItemsLayout();
        return;
    }
    // No pass over the rows: the scroll ranges follow from the row size.
    QAbstractItemView::doItemsLayout();
}

void XListView::reset() {
    cachedRowSize = QSize();
    QListView::reset();
}

void XListView::setModel(QAbstractItemModel* m) {
    // Must come before the base call, which may already ask for geometry of the new model.
    cachedRowSize = QSize();
    QListView::setModel(m);
}

void XListView::updateGeometries() {
    if (!isUniformRowGeometry()) {
        QListView::updateGeometries();
        return;
    }
    const QSize size = uniformRowSize();
    const int rows = visibleRows();
    const int count = model()->rowCount(rootIndex());
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(rows);
    // The unit is rows: 1000 rows with 10 visible give 0 to 990, which puts the last row at the
    // bottom. The horizontal bar below stays in pixels.
    verticalScrollBar()->setRange(0, std::max(0, count - rows));
    const int width = viewport()->width();
    horizontalScrollBar()->setSingleStep(std::max(1, size.height()));
    horizontalScrollBar()->setPageStep(width);
    horizontalScrollBar()->setRange(0, std::max(0, size.width() - width));
    QAbstractItemView::updateGeometries();
}

void XListView::paintEvent(QPaintEvent* event) {
    if (!isUniformRowGeometry()) {
        QListView::paintEvent(event);
        return;
    }
    QAbstractItemDelegate* delegate = itemDelegate();
    if (delegate == nullptr) return;
    const QSize size = uniformRowSize();
    const int count = model()->rowCount(rootIndex());
    const int top = verticalScrollBar()->value();
    const QRect area = event->rect();
    // Only rows touched by the exposed area are painted: with the bar at 100 and rows of 20, an
    // area from y 40 to 99 gives rows 102 to 104. An empty model makes last -1, and the loop does
    // not run.
    const int first = top + std::max(0, area.top()) / size.height();
    const int last = std::min(count - 1, top + std::max(0, area.bottom()) / size.height());
    QPainter painter(viewport());
    QStyleOptionViewItem option = viewOptions();
    const QModelIndex current = currentIndex();
    const bool focus = hasFocus() && current.isValid();
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, 0, rootIndex());
        // A copy for each row, so that the selected and focus flags of one row do not carry over
        // to the next.
        QStyleOptionViewItem rowOption = option;
        rowOption.rect = visualRect(index);
        if (selectionModel() != nullptr && selectionModel()->isSelected(index))
            rowOption.state |= QStyle::State_Selected;
        if (focus && index == current) rowOption.state |= QStyle::State_HasFocus;
        delegate->paint(&painter, rowOption, index);
    }
}

// The deltas are differences of scroll bar values, and dy is therefore in rows here; it must not
// be used as a pixel distance.
void XListView::scrollContentsBy(int dx, int dy) {
    if (!isUniformRowGeometry()) {
        QListView::scrollContentsBy(dx, dy);
        return;
    }
    // Rows are painted from the scroll values: a repaint of the viewport is all it takes.
    viewport()->update();
}

QModelIndex XListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (!isUniformRowGeometry()) return QListView::moveCursor(action, modifiers);
    const int count = model()->rowCount(rootIndex());
    if (count == 0) return QModelIndex();
    const QModelIndex current = currentIndex();
    // Without a current row the keys start from the first visible one.
    int row = current.isValid() ? current.row() : verticalScrollBar()->value();
    switch (action) {
    case MoveUp:
    case MovePrevious: --row; break;
    case MoveDown:
    case MoveNext: ++row; break;
    case MovePageUp: row -= visibleRows(); break;
    case MovePageDown: row += visibleRows(); break;
    case MoveHome: row = 0; break;
    case MoveEnd: row = count - 1; break;
    case MoveLeft:
        // Left and right scroll sideways and return the unchanged index, so the current row stays.
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return current;
    case MoveRight:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return current;
    }
    // Clamps to the model: page down from row 995 of 1000 with 10 visible rows ends at 999. The
    // empty model has already returned, as the clamp would give it row 0.
    return model()->index(std::max(0, std::min(count - 1, row)), 0, rootIndex());
}

int XListView::horizontalOffset() const {
    if (!isUniformRowGeometry()) return QListView::horizontalOffset();
    return horizontalScrollBar()->value();
}

int XListView::verticalOffset() const {
    if (!isUniformRowGeometry()) return QListView::verticalOffset();
    // Callers expect pixels, so the row count is converted: bar value 100 with rows of 20 gives
    // 2000.
    return verticalScrollBar()->value() * uniformRowSize().height();
}

void XListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    if (!isUniformRowGeometry()) {
        QListView::setSelection(rect, command);
        return;
    }
    if (selectionModel() == nullptr) return;
    const int count = model()->rowCount(rootIndex());
    if (count == 0) return;
    const QRect r = rect.normalized();
    const int height = uniformRowSize().height();
    const int top = verticalScrollBar()->value();
    // Maps the rectangle's edges to rows and keeps them inside the model: with the bar at 100 and
    // rows of 20, y 30 to 90 selects rows 101 to 104. A drag past the end stops at the last row.
    const int first = std::max(0, std::min(count - 1, top + r.top() / height));
    const int last = std::max(0, std::min(count - 1, top + r.bottom() / height));
    const QItemSelection selection(model()->index(first, 0, rootIndex()),
                                   model()->index(last, 0, rootIndex()));
    selectionModel()->select(selection, command);
}

QRegion XListView::visualRegionForSelection(const QItemSelection& selection) const {
    if (!isUniformRowGeometry()) return QListView::visualRegionForSelection(selection);
    QRegion region;
    const QRect visible = viewport()->rect();
    for (const QItemSelectionRange& range : selection) {
        if (!range.isValid()) continue;
        // Rows of a range lie directly below each other, so joining the first and last rectangles
        // covers those between. The cost does not grow with the number of selected rows.
        const QRect rows = visualRect(range.topLeft()).united(visualRect(range.bottomRight()));
        region += rows.intersected(visible);
    }
    return region;
}

bool XListView::event(QEvent* e) {
    // Either change can alter the row height, so the size is dropped before the base class reacts
    // and asks for it.
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
        cachedRowSize = QSize();
    return QListView::event(e);
}

void XListView::mousePressEvent(QMouseEvent* event) {
    // Listeners run before the list handles the press and so still see the old selection. For a
    // double click the order is reversed.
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
    // One move event reaches one of the two listeners: drag with a button held, move without.
    if (event->buttons() != Qt::NoButton)
        listenerMouseDrag.fire(XMouseEvent(this, event));
    else
        listenerMouseMove.fire(XMouseEvent(this, event));
    QListView::mouseMoveEvent(event);
}

void XListView::wheelEvent(QWheelEvent* event) {
    // True means the wheel turned up, as with a delta of 120. Listeners are told even when Control
    // then stops the list from scrolling.
    listenerWheel.fire(event->angleDelta().y() > 0);
    // Control+wheel is left to the owners (zoom): the list does not scroll then.
    const bool control =
        XTools::is_modifier_control() || event->modifiers().testFlag(Qt::ControlModifier);
    if (!control) QListView::wheelEvent(event);
}

void XListView::keyPressEvent(QKeyEvent* event) {
    // A consumed key does not reach the list, so a listener can take over keys such as the arrows.
    if (!listenerKeyPress.fire(XVekKeyEvent(this, event)).isConsumed())
        QListView::keyPressEvent(event);
}

// The answer to the first delivery decides whether the list sees the key. A listener runs twice
// for one release, so its action should bear repeating.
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
    // The base class goes first, so listeners find the list already adjusted to its new size.
    QListView::resizeEvent(event);
    listenerResized.fire();
}

void XListView::contextMenuEvent(QContextMenuEvent* event) {
    QListView::contextMenuEvent(event);
    listenerContextMenu.fire();
}

// Drag and drop events go to the x_ handlers alone; these four overrides do not call QListView's
// own handling.
void XListView::dragEnterEvent(QDragEnterEvent* event) { x_dragEnterEvent(event); }

void XListView::dragMoveEvent(QDragMoveEvent* event) { x_dragMoveEvent(event); }

void XListView::dragLeaveEvent(QDragLeaveEvent* event) { x_dragLeaveEvent(event); }

void XListView::dropEvent(QDropEvent* event) { x_dropEvent(event); }

}  // namespace vek
