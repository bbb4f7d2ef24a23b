#pragma once
// The rows of the history editor: a copy of one search combo box's remembered texts.
#include "gui/dia/ListEditorDialog.h"

#include <QString>

#include <vector>

class QWidget;

namespace vek {
class XListView;
}  // namespace vek

namespace trovex {

class ListModelHistory : public ListEditorModel {
public:
    explicit ListModelHistory(std::vector<QString> list);
    ~ListModelHistory() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Empty with an ERROR line for a row outside the list.
    QString hist_at(int row) const;
    // Nothing written (ERROR line) for a row outside the list.
    void set_hist_at(int row, const QString& text);
    void swap(int a, int b) override;
    bool remove_row(int row) override;
    void clear() override;
    // Removes the view's current row and selects the row that takes its place (the new last
    // row after the last one); nothing without a current row. A view without a selection
    // model is a broken invariant.
    void delete_row(vek::XListView* view);
    // Empties the list once the user confirms in a box over the parent.
    void delete_all(QWidget* parent);

    std::vector<QString> list;
};

}  // namespace trovex
