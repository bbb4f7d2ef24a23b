/*
 * Lets the user edit, delete and clear bookmarks in a list. The rows come from
 * Bookmarks::from_tree and are changed in the list model; only on_accept hands them to
 * Bookmarks::to_tree and saves them. The model is created in setup, so setup has to run before the
 * other methods that use it.
 */
#include "gui/dia/DiaEditBookmarks.h"

#include "gui/config/Bookmarks.h"
#include "gui/dia/DiaBookmark.h"
#include "gui/dia/ListModelBookmarks.h"

#include "vek/inline/Logger_inline.h"
#include "vek/plind/XListView.h"
#include "vek/plind/XTools.h"

namespace trovex {

DiaEditBookmarks::DiaEditBookmarks(QWidget* parent) : ListEditorDialog(parent) {}

DiaEditBookmarks::~DiaEditBookmarks() = default;

ListModelBookmarks* DiaEditBookmarks::model() const {
    // The cast is unchecked. It holds because setup passes a ListModelBookmarks to build, and must
    // be adapted if setup ever passes another model type.
    return static_cast<ListModelBookmarks*>(rows());
}

void DiaEditBookmarks::setup() {
    const Tips tips{"Move Bookmark up", "Move Bookmark down", "Edit Bookmark", "Delete Bookmark",
                    "Delete all Bookmark"};
    build(new ListModelBookmarks(Bookmarks::from_tree()), tips, QSizePolicy::MinimumExpanding);
}

void DiaEditBookmarks::moving_up(int row) {
    vek::logDebugF("DiaEditBookmarks::setup, up, row:$", row);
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
    // An empty title cancels the edit without a message, and the row keeps its old bookmark.
    if (b.title.trimmed().isEmpty()) return;
    vek::logDebugF("DiaEditBookmarks::on_edit_bookmark, got bm <$>", Bookmarks::to_string(b));
    m->set_bmark_at(r, b);
    // The reset cleared the selection: the edited row stays the selected one.
    listView->select_row(r);
}

void DiaEditBookmarks::delete_row() {
    const int r = model()->delete_current_row(listView);
    // A negative row ends the method here, so the log names a row only for a real index.
    if (r < 0) return;
    vek::logDebugF("DiaEditBookmarks::delete_row, row:$", r);
    vek::logDebugF("DiaEditBookmarks::setup, delete row:$", r);
}

void DiaEditBookmarks::delete_all() {
    if (!model()->ask_then_clear(
            this, vek::xt(QStringLiteral("Delete Bookmarks")),
            vek::xt(QStringLiteral("Do you really want to delete\nall Bookmarks ?"))))
        return;
    vek::logDebugF("delete all bookmarks");
    vek::logDebugF("DiaEditBookmarks::delete_all");
}

void DiaEditBookmarks::on_accept() {
    vek::logDebugF("DiaEditBookmarks::on_accept");
    ListModelBookmarks* m = model();
    // The order matters: save takes no arguments, so the rows must have been handed over by
    // to_tree first.
    Bookmarks::to_tree(m->arBookmarks);
    Bookmarks::save();
    accept();
}

}  // namespace trovex
