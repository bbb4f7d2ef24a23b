#pragma once
// Line numbers beside another list view: one row per row of the watched list, numbered from 1
// with "." between groups of three digits, right-aligned, moving with the watched list.
#include "vek/plind/PlindExport.h"
#include "vek/plind/XListView.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QVariant>

#include <functional>

namespace vek {

class XRuler;

class VEK_PLIND_EXPORT XRulerListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit XRulerListModel(const XRuler& owner);
    ~XRulerListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void set_row_count_creator(std::function<QVariant(int)> creator);
    void reset_model();

private:
    friend class XRuler;
    const XRuler& ruler;
    int rows = 0;
    std::function<QVariant(int)> rowCreator;
};

class VEK_PLIND_EXPORT XRuler : public XListView {
    Q_OBJECT
public:
    XRuler();
    ~XRuler() override;

    // Links the ruler to the list once; a second link is refused.
    void setListView(XListView* list);
    // Takes over the watched list's row count and font and fits the width to the widest number.
    void checkWidth();
    int rowCount() const { return rulerModel.rows; }
    // No model reset and no repaint.
    void setRowCount(int count) { rulerModel.rows = count; }
    void set_row_count_creator(std::function<QVariant(int)> creator);
    XListView* watchedList() const { return listView; }

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watchedObject, QEvent* event) override;

private:
    void matchViewportHeight();

    XRulerListModel rulerModel;
    XListView* listView = nullptr;
    QPointer<XListView> watched;  // to leave the watched list's lists when the ruler goes
    unsigned int syncId = 0;
    int bottomMargin = 0;
};

}  // namespace vek
