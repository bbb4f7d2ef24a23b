#pragma once
// Edits the whole bookmark list on a copy: reorder, retitle, delete one or all. Only OK
// writes the copy into the store and the store into its file.
#include "gui/dia/ListEditorDialog.h"

namespace trovex {

class ListModelBookmarks;

class DiaEditBookmarks : public ListEditorDialog {
public:
    explicit DiaEditBookmarks(QWidget* parent);
    ~DiaEditBookmarks() override;

    void setup();

    void on_edit_bookmark();
    void delete_row();
    void delete_all();
    void on_accept();

private:
    ListModelBookmarks* model() const;

    void edit_selected() override { on_edit_bookmark(); }
    void delete_selected() override { delete_row(); }
    void delete_everything() override { delete_all(); }
    void ok_pressed() override { on_accept(); }
    void moving_up(int row) override;
};

}  // namespace trovex
