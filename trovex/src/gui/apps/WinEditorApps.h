#pragma once
// The window "Edit Applications": the program list on the left, a button column, the fields
// of one record on the right. Edits stay in the list's copies until Apply or OK; Cancel puts
// back and saves what was there when the window opened. Only one such window exists.
#include "gui/WindowBase.h"

#include "vek/XTree.h"

namespace vek {
class XButton;
class XCheckBox;
class XListView;
class XNode;
}  // namespace vek

namespace trovex {

class ListModelPrograms;
class PanelProgram;

class WinEditorApps : public WindowBase {
public:
    WinEditorApps();
    ~WinEditorApps() override;

    QString shortTypeName() const override { return QStringLiteral("Apps"); }

    // Once: the window over a copy of the tree, bound to the node.
    void setup(vek::XNode* node, const vek::XTree& tree);
    static bool is_open() { return flagOpen; }

    void on_move_up();
    void on_move_down();
    void on_new_app();
    void on_copy_app();
    void on_delete_app();
    void on_reset_list();
    void on_delete_all();
    void on_apply();
    void on_test_exec();
    void on_enabled(bool on);
    void on_current_row_changed(int row);
    void on_ok();
    void on_cancel();

    ListModelPrograms* model = nullptr;
    PanelProgram* panelProgram = nullptr;
    vek::XTree treeOpening;
    vek::XCheckBox* checkEnabled = nullptr;
    vek::XButton* btTestExec = nullptr;

    vek::XListView* listView = nullptr;
    vek::XButton* btUp = nullptr;
    vek::XButton* btDown = nullptr;
    vek::XButton* btNew = nullptr;
    vek::XButton* btCopy = nullptr;
    vek::XButton* btDelete = nullptr;
    vek::XButton* btReset = nullptr;
    vek::XButton* btDeleteAll = nullptr;
    vek::XButton* btApply = nullptr;
    vek::XButton* btOk = nullptr;
    vek::XButton* btCancel = nullptr;

private:
    // The row whose record the fields show: the current row, or at opening, before any row
    // is current, the first record; -1 when none.
    int row_of_the_fields() const;
    // That row takes the fields as typed and the "Enabled" box; false without one.
    bool take_current_row();
    // Puts the tree in use and writes it; a failed write is logged and shown.
    void use_and_save(vek::XTree&& tree);

    bool flagSetUp = false;
    bool fieldsShowFirstRecord = false;  // at opening, until a row is current
    static bool flagOpen;
};

}  // namespace trovex
