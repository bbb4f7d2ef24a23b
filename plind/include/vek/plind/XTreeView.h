#pragma once
// A tree view whose item-view signals reach typed listener lists; a middle-button release acts
// as a double click, a right-button release as a context-menu request on the last pressed row.
#include "vek/XEventListener.h"
#include "vek/plind/PlindExport.h"

#include <QTreeView>

#include <functional>
#include <initializer_list>

namespace vek {

class VEK_PLIND_EXPORT XTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit XTreeView(QAbstractItemModel* model = nullptr);
    ~XTreeView() override;

    void expandRoot();
    void collapse_all_except_root();
    QModelIndex currentSelection() const;
    using QTreeView::indexAt;
    QModelIndex indexAt(int row, int column) const;
    void showHeader(bool show);
    void hideHeaderFields(std::initializer_list<int> fields);
    // Also sets the name column to 200 pixels.
    void showHeaderFields(std::initializer_list<int> fields);
    void setBackground(const QColor& colour);

    XEventListener<std::function<void(const QModelIndex&)>> listenerClicked;
    XEventListener<std::function<void(const QModelIndex&)>> listenerDoubleClicked;
    XEventListener<std::function<void(const QModelIndex&)>> listenerEntered;
    XEventListener<std::function<void(const QModelIndex&)>> listenerPressed;
    XEventListener<std::function<void(const QModelIndex&)>> listenerActivated;
    XEventListener<std::function<void(const QModelIndex&)>> listenerExpanded;
    XEventListener<std::function<void(const QModelIndex&)>> listenerCollapsed;
    XEventListener<std::function<void(const QModelIndex&)>> listenerContextMenu;
    // Once per view, 200 ms after the first expansion.
    XEventListener<std::function<void()>> listenerFirstExpanded;
    XEventListener<std::function<void(bool)>> listenerMouseInside;
    // Persistent: the row may move or go while the menu waits.
    QPersistentModelIndex lastPressedIndex;

protected:
    bool event(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool firstExpanded = false;
};

}  // namespace vek
