#pragma once
// The framework's list view: its own mouse, key, wheel, scroll, resize, hover and context-menu
// events reach typed listener lists (not the common event propagation), and dropped files
// reach the drop lists. MaxLineLenDelegate gives every row one fixed width.
#include "vek/XEventListener.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/SliderEvents.h"
#include "vek/plind/XDropperFiles.h"
#include "vek/plind/event/XMouseEvent.h"
#include "vek/plind/event/XVekKeyEvent.h"

#include <QItemDelegate>
#include <QListView>

#include <functional>

class QAbstractItemModel;

namespace vek {

class XListView;

class VEK_PLIND_EXPORT MaxLineLenDelegate : public QItemDelegate {
    Q_OBJECT
public:
    explicit MaxLineLenDelegate(XListView* owner);
    ~MaxLineLenDelegate() override;
    void setMaxLineLen(int width) { maxLineLen = width; }
    int getMaxLineLen() const { return maxLineLen; }
    // The toolkit's hint with the fixed width, unless the view wraps words.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    XListView* listView;
    int maxLineLen = 0;
};

class VEK_PLIND_EXPORT XListView : public QListView, public XDropperFiles<XListView> {
    Q_OBJECT
public:
    XListView();
    ~XListView() override;

    XListView* set_args(QAbstractItemModel* model);
    // The current row when it lies within the model; -1 otherwise. Ends the process without
    // a model or a selection model.
    int get_selected_row() const;
    void select_row(int row);
    // Scrolls the row into view; a row outside the model is logged and nothing moves.
    virtual void scrollToRow(int row);
    // The row under a viewport point, -1 when none.
    int rowAt(const QPoint& p) const;
    // Viewport positions as positions in the content (horizontal scrolling added).
    QPoint translate_With_Scrollbars(const QPoint& p) const;
    int translate_With_Scrollbars(int x) const;
    // Hides QWidget::setFont so that the font listeners learn of every change made here.
    void setFont(const QFont& font);
    QColor background() const;
    void setBackground(const QColor& colour);
    // One delegate for the view's life; a second call changes its width.
    void setMaxLineLength(unsigned int width);

    XEventListener<std::function<void(const XMouseEvent&)>> listenerMouseMove;
    XEventListener<std::function<void(const XMouseEvent&)>> listenerMouseDrag;
    XEventListener<std::function<void(const XMouseEvent&)>> listenerMousePress;
    XEventListener<std::function<void(const XMouseEvent&)>> listenerMouseRelease;
    XEventListener<std::function<void(const XMouseEvent&)>> listenerMouseDoubleClick;
    XEventListener<std::function<void()>> listenerContextMenu;
    XEventListener<std::function<void()>> listenerFontChanged;
    XEventListener<std::function<void(bool)>> listenerMouseInside;
    XEventListener<std::function<void()>> listenerResized;
    XEventListener<std::function<void()>> listenerScrolled;
    // True when the wheel turned away from the user.
    XEventListener<std::function<void(bool)>> listenerWheel;
    XEventListener<std::function<void(const XVekKeyEvent&)>> listenerKeyPress;
    XEventListener<std::function<void(const XVekKeyEvent&)>> listenerKeyRelease;
    SliderEvents sliderV;
    SliderEvents sliderH;

    // Row geometry of the toolkit's list, or, in the uniform row mode, from one row height.
    QRect visualRect(const QModelIndex& index) const override;
    QModelIndex indexAt(const QPoint& point) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void doItemsLayout() override;
    void reset() override;
    void setModel(QAbstractItemModel* model) override;

protected:
    // Uniform rows: every row as high as the first one and as wide as its size hint, placed
    // from the row height alone, one row per vertical scroll step. No per-row layout pass, so
    // lists of millions of rows open at once. Off in plain list views; wrapped items (word
    // wrap or varying sizes) always use the toolkit's layout.
    void setUniformRowGeometry(bool on);
    bool isUniformRowGeometry() const;
    void updateGeometries() override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    bool event(QEvent* event) override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Size of the first row, cached until the rows, the font or the delegate change.
    QSize uniformRowSize() const;
    int visibleRows() const;

    bool uniformRowGeometry = false;
    mutable QSize cachedRowSize;
};

// Trace lines of paint and layout paths are only formatted while the logger takes DEBUG.
VEK_PLIND_EXPORT bool isLogDebugOn();

}  // namespace vek
