/*
 * Provides the list, button column and closing row that concrete editors fill with their own
 * model. build() must run before the buttons or rows() are used, since it creates the view and
 * connects the handlers. Moves are handled here, while edit, delete and OK go to virtual methods
 * of the derived dialog. Changes to the rows pass through the model's virtual swap(), remove_row()
 * and clear(), so the code here needs no knowledge of the row type.
 */
#include "gui/dia/ListEditorDialog.h"

#include "gui/WindowBase.h"
#include "gui/dia/OkCancelRow.h"

#include "vek/ExitHandling.h"
#include "vek/plind/XBox.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XListView.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XTools.h"

namespace trovex {

ListEditorModel::~ListEditorModel() = default;

int ListEditorModel::delete_current_row(vek::XListView* view) {
    QItemSelectionModel* selection = view == nullptr ? nullptr : view->selectionModel();
    if (selection == nullptr) VEK_NULL_FATAL("selModel == NULL");
    const int r = selection->currentIndex().row();
    const int count = rowCount();
    // An empty list ends here as well: no row satisfies r < count when count is 0.
    if (r < 0 || r >= count) return -1;
    // The row below moves up into the place; after the last row the new last one.
    const int next = r == count - 1 ? count - 2 : r;
    // next is worked out before the removal, from the old count. With 3 rows, removing row 2 gives
    // next = 1 and removing row 0 gives 0; removing a sole row gives 0 - 1 + 0 = -1, so nothing is
    // selected.
    remove_row(r);
    if (next >= 0) view->select_row(next);
    return r;
}

bool ListEditorModel::ask_then_clear(QWidget* parent, const QString& title,
                                     const QString& question) {
    if (vek::XBox::ask_yes_no(parent, title, question) != vek::XBox::YES) return false;
    clear();
    return true;
}

ListEditorDialog::ListEditorDialog(QWidget* parent) : vek::XDialog(parent) {}

ListEditorDialog::~ListEditorDialog() = default;

ListEditorModel* ListEditorDialog::rows() const {
    // The dynamic cast also catches a view that carries a model of another kind, which then counts
    // as missing.
    auto* m = listView == nullptr ? nullptr : dynamic_cast<ListEditorModel*>(listView->model());
    if (m == nullptr) VEK_NULL_FATAL("model == NULL");
    return m;
}

void ListEditorDialog::build(ListEditorModel* model, const Tips& tips,
                             QSizePolicy::Policy vertical) {
    vek::XMainPanel* main = create_main_panel(Qt::Vertical);
    vek::XPanel* row = main->createPanelHorizontal(true);

    listView = new vek::XListView();
    listView->set_args(model);
    // Setting a model on a Qt view does not pass ownership, so the parent link is what deletes the
    // model together with the view.
    model->setParent(listView);
    QSizePolicy policy(QSizePolicy::Expanding, vertical);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    listView->setSizePolicy(policy);
    listView->setMinimumWidth(480);
    row->add(listView, true);

    vek::XPanel* column = row->createPanelVertical(false);
    const QSize size(16, 16);
    auto button = [&](const char* icon, const char* tip) {
        return column->createButtonImageIcon(icon_path(QString::fromLatin1(icon)),
                                             vek::xt(QString::fromLatin1(tip)), size);
    };
    btUp = button("ar_up.svg", tips.up);
    btDown = button("ar_down.svg", tips.down);
    btEdit = button("edit.svg", tips.edit);
    btDelete = button("delete.svg", tips.remove);
    // Delete-all sits apart at the bottom, away from the single delete.
    column->add(new vek::XSpacer(), true);
    btDeleteAll = button("delete_all.svg", tips.removeAll);
    btUp->listenerClicked += [this] { on_move_up(); };
    btDown->listenerClicked += [this] { on_move_down(); };
    btEdit->listenerClicked += [this] { edit_selected(); };
    btDelete->listenerClicked += [this] { delete_selected(); };
    // The virtual calls are made at click time, so each button reaches the override of the
    // concrete editor.
    btDeleteAll->listenerClicked += [this] { delete_everything(); };

    const OkCancelRow closing = create_ok_cancel_row(main);
    btOk = closing.ok;
    btCancel = closing.cancel;
    btOk->listenerClicked += [this] { ok_pressed(); };
    btCancel->listenerClicked += [this] { reject(); };
}

void ListEditorDialog::on_move_up() { move_selected(-1); }

void ListEditorDialog::on_move_down() { move_selected(+1); }

void ListEditorDialog::move_selected(int step) {
    ListEditorModel* m = rows();
    // With fewer than two rows there is no neighbour to swap with.
    if (m->rowCount() < 2) return;
    const int r = listView->get_selected_row();
    if (step < 0) moving_up(r);
    if (r < 0) return;
    // In a list of 4, moving row 2 up means swap(2, 1) and then selecting row 1. The selection
    // must be set again because the swap resets the model.
    m->swap(r, r + step);
    listView->select_row(r + step);
}

}  // namespace trovex
