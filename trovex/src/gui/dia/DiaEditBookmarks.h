#pragma once
// Edits the whole bookmark list on a copy: reorder, retitle, delete one or all. Only OK
// writes the copy into the store and the store into its file.
#include "vek/plind/XDialog.h"

namespace vek {
class XButton;
class XListView;
}  // namespace vek

namespace trovex {

class ListModelBookmarks;

class DiaEditBookmarks : public vek::XDialog {
public:
    explicit DiaEditBookmarks(QWidget* parent);
    ~DiaEditBookmarks() override;

    void setup();

    void on_move_up();
    void on_move_down();
    void on_edit_bookmark();
    void delete_row();
    void delete_all();
    void on_accept();

    vek::XListView* listView = nullptr;
    vek::XButton* btUp = nullptr;
    vek::XButton* btDown = nullptr;
    vek::XButton* btEdit = nullptr;
    vek::XButton* btDelete = nullptr;
    vek::XButton* btDeleteAll = nullptr;
    vek::XButton* btOk = nullptr;
    vek::XButton* btCancel = nullptr;

private:
    ListModelBookmarks* model() const;
};

}  // namespace trovex
