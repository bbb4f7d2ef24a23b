#include "vek/plind/XStringListView.h"

#include "vek/ExitHandling.h"
#include "vek/plind/XStringListModel.h"

#include <QItemSelectionModel>

namespace vek {

XStringListView::XStringListView() {
    XListView::setUniformItemSizes(true);
    XListView::setWordWrap(false);
    setUniformRowGeometry(true);
}

XStringListView::~XStringListView() = default;

void XStringListView::setModelStringList(XStringListModel* m, bool deleteOld) {
    QAbstractItemModel* old = model();
    QItemSelectionModel* oldSelection = selectionModel();
    XListView::setModel(m);
    // The toolkit leaves the old selection model to the view's owner.
    if (oldSelection != nullptr && oldSelection != selectionModel()) delete oldSelection;
    // Deleted after the view let go of it, so no signal of the old model reaches the view.
    if (deleteOld && old != nullptr && old != m) delete old;
}

XStringListModel* XStringListView::modelStringList() {
    return qobject_cast<XStringListModel*>(model());
}

const XStringListModel* XStringListView::modelStringList() const {
    return qobject_cast<const XStringListModel*>(model());
}

void XStringListView::setItemsWrap(bool wrap) {
    XListView::setWordWrap(wrap);
    XListView::setUniformItemSizes(!wrap);
    doItemsLayout();
}

void XStringListView::re_paint() {
    if (viewport() == nullptr)
        nullPointerHandling("plind/src/components/list/XStringListView", 55, "viewport() == NULL");
    viewport()->repaint();
}

}  // namespace vek
