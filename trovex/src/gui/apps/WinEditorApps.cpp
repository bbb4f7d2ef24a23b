/*
 * Edits the program list on copies and hands the result to the shared program tree. setup takes
 * two copies of the given tree: one in the list model, which the buttons change, and one kept as
 * it was for Reset and Cancel. Making a row current loads its record into the fields; the way back
 * leads only through take_current_row, used by Apply and OK. Apply changes the tree in memory,
 * while OK and Cancel also write the file and close the window.
 */
#include "gui/apps/WinEditorApps.h"

#include "gui/dia/OkCancelRow.h"
#include "gui/apps/ListModelPrograms.h"
#include "gui/apps/PanelProgram.h"
#include "gui/apps/XType_App.h"

#include "vek/ExitHandling.h"
#include "vek/XProcess.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XBox.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XCheckBox.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XListView.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XTools.h"

#include <QIcon>
#include <QItemSelectionModel>

namespace trovex {

// Set by the constructor and cleared by the destructor. It is no counter, so is_open has to be
// asked before a window is created: with two windows, the first one destroyed would clear it for
// both.
bool WinEditorApps::flagOpen = false;

WinEditorApps::WinEditorApps() {
    flagOpen = true;
    set_icon(QStringLiteral(":/trx/icons/app.svg"), QSize(64, 64));
}

WinEditorApps::~WinEditorApps() {
    vek::logDebugF("WinPrograms::~WinPrograms");
    flagOpen = false;
}

// The order matters: the copies first, then the widgets, then the first record in the fields, and
// the listeners after that, so that filling the widgets does not call handlers of a half-built
// window.
void WinEditorApps::setup(vek::XNode* node, const vek::XTree& tree) {
    if (node == nullptr) VEK_NULL_FATAL("node == NULL");
    if (flagSetUp) VEK_NULL_FATAL("WinEditorApps::setup, second call");
    flagSetUp = true;
    tree.copy(treeOpening, XType_App::instance());
    treeOpening.set_parent_recursive();
    setTitle(vek::xt(QStringLiteral("Edit Applications")));
    setCloseOnKeyEscape();

    vek::XMainPanel* main = createContentPanel(true);
    vek::XPanel* row = main->createPanelHorizontal(true);

    vek::XPanel* left = row->createPanelVertical(true);
    listView = new vek::XListView();
    model = new ListModelPrograms(tree, XType_App::instance());
    listView->set_args(model);
    // The list view as Qt parent deletes the model with itself, so the destructor has nothing to
    // free.
    model->setParent(listView);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    listView->setSizePolicy(policy);
    left->add(listView, true);

    vek::XPanel* column = row->createPanelVertical(false);
    column->setSunken();
    const QSize size(16, 16);
    auto button = [&](const char* icon, const char* tip) {
        return column->createButtonImageIcon(icon_path(QString::fromLatin1(icon)),
                                             vek::xt(QString::fromLatin1(tip)), size);
    };
    btUp = button("ar_up.svg", "Move Application up");
    btDown = button("ar_down.svg", "Move Application down");
    btNew = button("new.svg", "New Application");
    btCopy = button("copy.svg", "Copy Application");
    btDelete = button("delete.svg", "Delete Application");
    btReset = button("r.svg", "Reset Application List");
    column->createSpacer();
    btDeleteAll = button("delete_all.svg", "Delete all Applications");

    vek::XPanel* right = row->createPanelVertical(true);
    right->setMargins(0, 0, 0, 0);
    panelProgram = right->add(new PanelProgram(), false);
    panelProgram->setup();
    right->createSpacer();
    vek::XPanel* rowApply = right->createPanelHorizontal(false);
    btApply = rowApply->createButton(vek::xt(QStringLiteral("Apply")), QString());
    btTestExec = rowApply->createButton(QIcon(icon_path(QStringLiteral("app.svg"))),
                                        vek::xt(QStringLiteral("Test/Execute")), QString());
    rowApply->createSpacer();
    checkEnabled = rowApply->createCheckBox(vek::xt(QStringLiteral("Enabled")), true, QString());
    // The casts give the braced list one common element type; three different pointer types would
    // not compile.
    for (QWidget* w : {static_cast<QWidget*>(btApply), static_cast<QWidget*>(btTestExec),
                       static_cast<QWidget*>(checkEnabled)})
        w->setMinimumHeight(50);

    const OkCancelRow closing = create_ok_cancel_row(main);
    btOk = closing.ok;
    btCancel = closing.cancel;

    // The fields take the first focus: a focused list would make its first row current.
    setTabOrder(panelProgram->editName, listView);
    setWidgetFirstFocus(panelProgram->editName);

    // Shows the first record without making its row current. fieldsShowFirstRecord stands in for
    // the missing current row, so that Apply or OK right after opening still finds row 0.
    if (model->rowCount() > 0) {
        panelProgram->set_app(model->app_at(0));
        // Called directly, because the listener of the box is connected only further down.
        on_enabled(model->records.front().isEnabled());
        checkEnabled->setChecked(model->records.front().isEnabled());
        fieldsShowFirstRecord = true;
    }
    // An invalid index is passed on as -1, which the handler ignores, so the fields then keep what
    // they show.
    connect(listView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                on_current_row_changed(current.isValid() ? current.row() : -1);
            });
    btUp->listenerClicked += [this] { on_move_up(); };
    btDown->listenerClicked += [this] { on_move_down(); };
    btNew->listenerClicked += [this] { on_new_app(); };
    btCopy->listenerClicked += [this] { on_copy_app(); };
    btDelete->listenerClicked += [this] { on_delete_app(); };
    btReset->listenerClicked += [this] { on_reset_list(); };
    btDeleteAll->listenerClicked += [this] { on_delete_all(); };
    btApply->listenerClicked += [this] { on_apply(); };
    btTestExec->listenerClicked += [this] { on_test_exec(); };
    checkEnabled->listenerStateChanged += [this](int state) { on_enabled(state != 0); };
    btOk->listenerClicked += [this] { on_ok(); };
    btCancel->listenerClicked += [this] { on_cancel(); };
    setNodeWin(node);
}

// Row 0 and a missing selection (-1) are left alone. The selection moves along with the record:
// from row 2 it goes to row 1, so repeated clicks carry the same record further up.
void WinEditorApps::on_move_up() {
    vek::logDebugF("WinEditorApps::on_move_up");
    if (model->rowCount() < 2) return;
    const int r = listView->get_selected_row();
    if (r <= 0) return;
    model->swap(r, r - 1);
    listView->select_row(r - 1);
}

void WinEditorApps::on_move_down() {
    vek::logDebugF("WinEditorApps::on_move_down");
    if (model->rowCount() < 2) return;
    const int r = listView->get_selected_row();
    // The last row has no successor: with three rows, r = 2 gives 3 >= 3 and nothing moves.
    if (r < 0 || r + 1 >= model->rowCount()) return;
    model->swap(r, r + 1);
    listView->select_row(r + 1);
}

void WinEditorApps::on_new_app() {
    vek::logDebugF("button NEW pressed");
    vek::logDebugF("WinEditorApps::on_new_app");
    int r = listView->get_selected_row();
    // Without a selection, as in an empty list, the new record is requested for row 0.
    if (r < 0) r = 0;
    model->newApp(r);
    listView->select_row(r);
}

void WinEditorApps::on_copy_app() {
    if (model->rowCount() == 0) return;
    const int r = listView->get_selected_row();
    // Unlike a new record, a copy needs a source, so there is no fallback to row 0.
    if (r < 0) return;
    model->copyApp(r);
    listView->select_row(r);
}

void WinEditorApps::on_delete_app() {
    const int r = listView->selectionModel()->currentIndex().row();
    // An invalid current index has row -1, so this covers a list without a current row as well as
    // an empty one.
    if (r < 0 || r >= model->rowCount()) return;
    const auto answer =
        vek::XBox::ask_yes_no(nullptr, QStringLiteral("Remove Applications"),
                              QStringLiteral("Do you really want to remove Application '%1' ?")
                                  .arg(model->records[std::size_t(r)].name(false)));
    if (answer != vek::XBox::YES) return;
    model->delete_row(r);
    // The record that moved up into the gap is selected, or the new last one. Of three rows,
    // deleting row 0 selects 0 and deleting row 2 selects 1; deleting the only row gives -1 and
    // selects nothing.
    const int next = r < model->rowCount() ? r : model->rowCount() - 1;
    if (next >= 0) listView->select_row(next);
    vek::logDebugF("WinEditorApps::setup, delete row:$", r);
}

// Goes back to the list as it was when the window opened, not to the built-in default list, and so
// also drops changes already applied from the editor's copies.
void WinEditorApps::on_reset_list() {
    vek::logDebugF("WinEditorApps::setup, reset app list");
    const auto answer =
        vek::XBox::ask_yes_no(nullptr, QStringLiteral("Reset Applications"),
                              QStringLiteral("Do you really want to reset Application List ?"));
    if (answer != vek::XBox::YES) return;
    // set_programs does not tell the view, so the model reset has to follow before a row is
    // selected.
    model->set_programs(treeOpening);
    model->reset();
    if (model->rowCount() > 0) listView->select_row(0);
}

void WinEditorApps::on_delete_all() {
    const auto answer =
        vek::XBox::ask_yes_no(nullptr, QStringLiteral("Remove Applications"),
                              QStringLiteral("Do you really want to remove all Applications?"));
    if (answer != vek::XBox::YES) return;
    // Empties only the editor's copies. With no row left, Apply does nothing, so it is OK that
    // puts the empty list in use.
    model->delete_all();
}

int WinEditorApps::row_of_the_fields() const {
    const QModelIndex current = listView->currentIndex();
    const int r = current.isValid() ? current.row() : (fieldsShowFirstRecord ? 0 : -1);
    // The bound also covers the state at opening when the list has been emptied since: row 0 of 0
    // rows gives -1.
    return r < model->rowCount() ? r : -1;
}

// Stores the texts as the fields show them, so a placeholder shown expanded is stored as its
// value.
bool WinEditorApps::take_current_row() {
    const int r = row_of_the_fields();
    if (r < 0) return false;
    XApp app = panelProgram->get_app();
    // get_app leaves this flag out; without this line a disabled record would come back enabled.
    app.setFlagEnabled(checkEnabled->isChecked());
    model->set_app_at(r, app);
    listView->select_row(r);
    return true;
}

// In memory only: the file is written by OK. Without a row for the fields, the shared tree stays
// as it is.
void WinEditorApps::on_apply() {
    if (take_current_row()) XApp::set_program_tree(model->create_tree());
}

// Runs the record as typed, without storing it in the list. get_app has made the program's own
// file the current one, so $(G_PATH) in the arguments stands for that file during the test.
void WinEditorApps::on_test_exec() {
    XApp app = panelProgram->get_app();
    vek::logDebugF("WinEditorApps::on_test_exec");
    app.show(4);
    vek::XProcess::atomicFlagDebug = true;
    app.on_exec();
}

// The "Enabled" box and Apply stay usable, or a disabled record could neither be enabled again nor
// have its state stored.
void WinEditorApps::on_enabled(bool on) {
    panelProgram->setEnabled(on);
    btTestExec->setEnabled(on);
}

// Loads the stored record over the fields, so values typed for the former row and not applied are
// replaced.
void WinEditorApps::on_current_row_changed(int row) {
    if (row < 0) return;
    fieldsShowFirstRecord = false;
    const XApp app = model->app_at(row);
    panelProgram->set_app(app);
    checkEnabled->setChecked(app.isEnabled());
    // Needed besides setChecked, which reports no change when the box already has that state.
    on_enabled(app.isEnabled());
}

void WinEditorApps::use_and_save(vek::XTree&& tree) {
    // Goes before the save, because save_programs writes the shared tree. After a failed write the
    // new list therefore stays in use for this run.
    XApp::set_program_tree(std::move(tree));
    if (XApp::save_programs()) return;
    const QString path = XApp::programs_file().absoluteFilePath();
    vek::logErrorF("WinEditorApps, cannot write the programs file '$'", path);
    vek::XBox::warn(
        nullptr, vek::xt(QStringLiteral("Error")),
        QStringLiteral("%1\n%2").arg(vek::xt(QStringLiteral("Cannot write file")), path));
}

void WinEditorApps::on_ok() {
    vek::logDebugF("WinEditorApps::on_ok");
    // Edits not yet applied are kept as Apply keeps them. A row left alone stays as stored:
    // the fields show placeholders expanded, taking them would fix the values of this run.
    const int r = row_of_the_fields();
    // The "Enabled" box lies outside the panel, so is_edited does not cover it and it is compared
    // with the stored record.
    if (r >= 0 && (panelProgram->is_edited() ||
                   checkEnabled->isChecked() != model->records[std::size_t(r)].isEnabled()))
        take_current_row();
    vek::XTree tree = model->create_tree();
    // Logged before the move below, which gives the content away.
    tree.show(XType_App::instance(), 0, QStringLiteral("programs"), false, -1);
    use_and_save(std::move(tree));
    close();
}

void WinEditorApps::on_cancel() {
    vek::logDebugF("WinEditorApps::on_Cancel");
    vek::XTree tree;
    // A fresh copy is handed over, as use_and_save consumes its argument and treeOpening is to
    // stay whole. This also takes back whatever Apply had put in use.
    treeOpening.copy(tree, XType_App::instance());
    tree.set_parent_recursive();
    use_and_save(std::move(tree));
    close();
}

}  // namespace trovex
