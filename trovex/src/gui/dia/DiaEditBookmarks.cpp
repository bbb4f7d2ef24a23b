#include "gui/dia/DiaEditBookmarks.h"

#include "gui/dia/OkCancelRow.h"
#include "gui/WindowBase.h"
#include "gui/config/Bookmarks.h"
#include "gui/dia/DiaBookmark.h"
#include "gui/dia/ListModelBookmarks.h"

#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XBox.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XListView.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XTools.h"

#include <QIcon>

namespace trovex {

DiaEditBookmarks::DiaEditBookmarks(QWidget* parent) : vek::XDialog(parent) {}

DiaEditBookmarks::~DiaEditBookmarks() = default;

ListModelBookmarks* DiaEditBookmarks::model() const {
    auto* m = listView == nullptr ? nullptr : dynamic_cast<ListModelBookmarks*>(listView->model());
    if (m == nullptr) VEK_NULL_FATAL("model == NULL");
    return m;
}

void DiaEditBookmarks::setup() {
    vek::XMainPanel* main = create_main_panel(Qt::Vertical);
    vek::XPanel* row = main->createPanelHorizontal(true);

    listView = new vek::XListView();
    listView->set_args(new ListModelBookmarks(Bookmarks::from_tree()));
    listView->model()->setParent(listView);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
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
    btUp = button("ar_up.svg", "Move Bookmark up");
    btDown = button("ar_down.svg", "Move Bookmark down");
    btEdit = button("edit.svg", "Edit Bookmark");
    btDelete = button("delete.svg", "Delete Bookmark");
    column->createSpacer();
    btDeleteAll = button("delete_all.svg", "Delete all Bookmark");
    btUp->listenerClicked += [this] { on_move_up(); };
    btDown->listenerClicked += [this] { on_move_down(); };
    btEdit->listenerClicked += [this] { on_edit_bookmark(); };
    btDelete->listenerClicked += [this] { delete_row(); };
    btDeleteAll->listenerClicked += [this] { delete_all(); };

    const OkCancelRow closing = create_ok_cancel_row(main);
    btOk = closing.ok;
    btCancel = closing.cancel;
    btOk->listenerClicked += [this] { on_accept(); };
    btCancel->listenerClicked += [this] { reject(); };
}

void DiaEditBookmarks::on_move_up() {
    ListModelBookmarks* m = model();
    if (m->rowCount() < 2) return;
    const int r = listView->get_selected_row();
    vek::logDebugF("DiaEditBookmarks::setup, up, row:$", r);
    if (r < 0 || r == 0) return;
    m->swap(r, r - 1);
    listView->select_row(r - 1);
}

void DiaEditBookmarks::on_move_down() {
    ListModelBookmarks* m = model();
    if (m->rowCount() < 2) return;
    const int r = listView->get_selected_row();
    if (r < 0 || r + 1 >= m->rowCount()) return;
    m->swap(r, r + 1);
    listView->select_row(r + 1);
}

void DiaEditBookmarks::on_edit_bookmark() {
    ListModelBookmarks* m = model();
    const int r = listView->get_selected_row();
    if (r < 0) return;
    DiaBookmark dia(this);
    dia.setTitle(vek::xt(QStringLiteral("Bookmark")));
    dia.setup(m->bmark_at(r));
    if (!dia.isExecOK(1)) return;
    vek::logDebugF("WinFinder::DiaEditBookmarks::on_edit_bookmark");
    const Bookmark b = dia.get_bookmark();
    vek::logDebugF("bm:$", Bookmarks::to_string(b));
    if (b.title.trimmed().isEmpty()) return;
    vek::logDebugF("DiaEditBookmarks::on_edit_bookmark, got bm <$>", Bookmarks::to_string(b));
    m->set_bmark_at(r, b);
    // The reset cleared the selection: the edited row stays the selected one.
    listView->select_row(r);
}

void DiaEditBookmarks::delete_row() {
    QItemSelectionModel* selection = listView == nullptr ? nullptr : listView->selectionModel();
    if (selection == nullptr) VEK_NULL_FATAL("selModel == NULL");
    ListModelBookmarks* m = model();
    const int r = selection->currentIndex().row();
    const int count = m->rowCount();
    if (r < 0 || r >= count) return;
    const int next = r == count - 1 ? count - 2 : r;
    vek::logDebugF("DiaEditBookmarks::delete_row, row:$", r);
    if (!m->remove_row(r)) vek::logDebugF("DiaEditBookmarks::delete_row, bounds ?");
    if (next >= 0) listView->select_row(next);
    vek::logDebugF("DiaEditBookmarks::setup, delete row:$", r);
}

void DiaEditBookmarks::delete_all() {
    const auto answer = vek::XBox::ask_yes_no(
        this, vek::xt(QStringLiteral("Delete Bookmarks")),
        vek::xt(QStringLiteral("Do you really want to delete\nall Bookmarks ?")));
    if (answer != vek::XBox::YES) return;
    vek::logDebugF("delete all bookmarks");
    vek::logDebugF("DiaEditBookmarks::delete_all");
    model()->clear();
}

void DiaEditBookmarks::on_accept() {
    vek::logDebugF("DiaEditBookmarks::on_accept");
    ListModelBookmarks* m = model();
    Bookmarks::to_tree(m->arBookmarks);
    Bookmarks::save();
    accept();
}

}  // namespace trovex
