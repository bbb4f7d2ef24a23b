#pragma once
// The frame the program's list editors share (bookmarks, search histories): a list over a
// copy of the rows, a column of move, edit and delete buttons, and OK/Cancel. Moving and
// deleting are written once here, so the editors cannot drift apart.
#include "vek/plind/XDialog.h"

#include <QAbstractListModel>
#include <QSizePolicy>

#include <utility>
#include <vector>

namespace vek {
class XButton;
class XListView;
}  // namespace vek

namespace trovex {

// The rows a list editor works on. Derived models keep the rows in a vector of their own and
// answer these three through the templates below.
class ListEditorModel : public QAbstractListModel {
public:
    ~ListEditorModel() override;

    // Nothing for a row outside the list or a = b.
    virtual void swap(int a, int b) = 0;
    // False (and nothing changed) for a row outside the list.
    virtual bool remove_row(int row) = 0;
    virtual void clear() = 0;

    // Removes the view's current row and selects the row that takes its place (the new last
    // row after the last one). Answers the removed row, -1 when there was no current row. A
    // view without a selection model is a broken invariant.
    int delete_current_row(vek::XListView* view);
    // Empties the list once the user answers Yes in a box over the parent.
    bool ask_then_clear(QWidget* parent, const QString& title, const QString& question);

protected:
    template <typename T>
    bool swapIn(std::vector<T>& rows, int a, int b);
    template <typename T>
    bool removeIn(std::vector<T>& rows, int row);
    template <typename T>
    void clearIn(std::vector<T>& rows);
};

class ListEditorDialog : public vek::XDialog {
public:
    // The translated tool tips of the button column, top to bottom.
    struct Tips {
        const char* up;
        const char* down;
        const char* edit;
        const char* remove;
        const char* removeAll;
    };

    ~ListEditorDialog() override;

    // Swap the selected row with its neighbour and follow it. A row at the end stays where it
    // is, selection included: the neighbour outside the list is no row to select.
    void on_move_up();
    void on_move_down();

    vek::XListView* listView = nullptr;
    vek::XButton* btUp = nullptr;
    vek::XButton* btDown = nullptr;
    vek::XButton* btEdit = nullptr;
    vek::XButton* btDelete = nullptr;
    vek::XButton* btDeleteAll = nullptr;
    vek::XButton* btOk = nullptr;
    vek::XButton* btCancel = nullptr;

protected:
    explicit ListEditorDialog(QWidget* parent);

    // Builds the editor around the model, which the list view then owns.
    void build(ListEditorModel* model, const Tips& tips, QSizePolicy::Policy vertical);
    // The list view's model; a missing one ends the process ("model == NULL").
    ListEditorModel* rows() const;

    // The buttons' handlers; OK accepts unless an editor has more to do.
    virtual void edit_selected() = 0;
    virtual void delete_selected() = 0;
    virtual void delete_everything() = 0;
    virtual void ok_pressed() { accept(); }
    // Called before a move up of the row, for the editor's trace.
    virtual void moving_up(int row) { (void)row; }

private:
    void move_selected(int step);
};

template <typename T>
bool ListEditorModel::swapIn(std::vector<T>& rows, int a, int b) {
    const int n = int(rows.size());
    if (a < 0 || b < 0 || a >= n || b >= n || a == b) return false;
    beginResetModel();
    std::swap(rows[std::size_t(a)], rows[std::size_t(b)]);
    endResetModel();
    return true;
}

template <typename T>
bool ListEditorModel::removeIn(std::vector<T>& rows, int row) {
    if (row < 0 || row >= int(rows.size())) return false;
    beginResetModel();
    rows.erase(rows.begin() + row);
    endResetModel();
    return true;
}

template <typename T>
void ListEditorModel::clearIn(std::vector<T>& rows) {
    beginResetModel();
    rows.clear();
    endResetModel();
}

}  // namespace trovex
