#pragma once
// A list view over an XStringListModel; the view deletes a model only when the next one is
// installed with deleteOld.
#include "vek/plind/PlindExport.h"
#include "vek/plind/XListView.h"

namespace vek {

class XStringListModel;

class VEK_PLIND_EXPORT XStringListView : public XListView {
    Q_OBJECT
public:
    XStringListView();
    ~XStringListView() override;

    virtual void setModelStringList(XStringListModel* model, bool deleteOld);
    XStringListModel* modelStringList();
    const XStringListModel* modelStringList() const;
    // Word wrap on and uniform item sizes off, or the other way round.
    void setItemsWrap(bool wrap);
    bool isItemsWrap() const { return wordWrap(); }
    // Repaints the viewport now, not queued.
    void re_paint();

protected:
    using XListView::setModel;
    using XListView::setUniformItemSizes;
    using XListView::setWordWrap;
};

}  // namespace vek
