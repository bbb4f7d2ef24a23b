#pragma once
// A row-oriented table over a QStandardItemModel with the self-painted header, a fixed row
// height and listener lists. Sort clicks are reported; the owner sorts its model.
#include "vek/XEventListener.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/XGrowable.h"
#include "vek/plind/XHeaderView.h"
#include "vek/plind/XTableView.h"

#include <functional>
#include <vector>

namespace vek {

class VEK_PLIND_EXPORT XTableViewClassic : public XTableView {
    Q_OBJECT
public:
    XTableViewClassic();
    ~XTableViewClassic() override;

    XTableViewClassic* set_args(bool rowSelection, XGrowable growable);
    void setModel(QAbstractItemModel* model) override;
    void setHeaderLabelsExt(const std::vector<XHeaderView::Label>& labels);
    void setSortColum(int column, XHeaderView::SORT::Sorting sorting);
    // The horizontal header; a fallback header (logged) when it is not an XHeaderView.
    XHeaderView* header();
    const XHeaderView* header() const;
    using XTableView::rowHeight;
    using XTableView::setRowHeight;
    unsigned int rowHeight() const { return rowHeightPx; }
    // Takes effect at the next set_args.
    void setRowHeight(unsigned int height) { rowHeightPx = height; }

    XEventListener<std::function<void(int)>> listenerSortColumn;
    XEventListener<std::function<void(int)>> listenerRowSelected;
    XEventListener<std::function<void(int)>> listenerRowEntered;
    XEventListener<std::function<void(int)>> listenerRowContextMenu;
    XEventListener<std::function<void(const QModelIndex&)>> listenerEntered;
    XEventListener<std::function<void(const QModelIndex&)>> listenerDoubleClicked;

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    // A current row the mouse did not choose takes the mouse's mark off its old row.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    unsigned int rowHeightPx = 20;
    bool modelConnected = false;
};

}  // namespace vek
