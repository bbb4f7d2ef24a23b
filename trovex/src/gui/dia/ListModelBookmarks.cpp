/*
 * Holds bookmarks for a list view and supplies their title, icon and row colour. The view reads
 * through rowCount() and data(), while an editor reads a bookmark with bmark_at(), changes its
 * copy and returns it with set_bmark_at(). Each change is wrapped in a model reset, so attached
 * views reread the rows and lose their selection.
 */
#include "gui/dia/ListModelBookmarks.h"

#include "vek/inline/Logger_inline.h"
#include "vek/plind/XTools.h"

#include <QApplication>
#include <QBrush>
#include <QIcon>
#include <QPalette>

namespace trovex {

QVariant alternating_row_background(int row) {
    // An invalid QVariant means no background of its own for the row, so the view paints its usual
    // one.
    if (vek::XTools::isVekStyleDark()) return QVariant();
    const QPalette palette = QApplication::palette();
    return QBrush(row % 2 == 0 ? palette.brush(QPalette::AlternateBase)
                               : palette.brush(QPalette::Base));
}

ListModelBookmarks::ListModelBookmarks(Bookmarks::List list) : arBookmarks(std::move(list)) {}

ListModelBookmarks::~ListModelBookmarks() = default;

// The list is flat, so the parent index plays no part in the count.
int ListModelBookmarks::rowCount(const QModelIndex&) const { return int(arBookmarks.size()); }

QVariant ListModelBookmarks::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return QVariant();
    const Bookmark& b = arBookmarks[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole: return b.title;
    case Qt::DecorationRole: return Bookmarks::icon(b);
    case Qt::BackgroundRole: return alternating_row_background(index.row());
    default: return QVariant();
    }
}

// Returns a copy: changing it leaves the list alone until set_bmark_at() is called. A row outside
// the list gives a default Bookmark and an error line.
Bookmark ListModelBookmarks::bmark_at(int row) const {
    if (row < 0 || row >= rowCount()) {
        vek::logErrorF("ListModelBookmarks::bmark_at, row:$, range problems 0...$", row,
                       rowCount());
        return Bookmark();
    }
    return arBookmarks[std::size_t(row)];
}

void ListModelBookmarks::set_bmark_at(int row, const Bookmark& bookmark) {
    if (row < 0 || row >= rowCount()) {
        vek::logErrorF("ListModelBookmarks::set_bmark_at, row:$, range problems 0...$", row,
                       rowCount());
        return;
    }
    beginResetModel();
    arBookmarks[std::size_t(row)] = bookmark;
    endResetModel();
}

void ListModelBookmarks::swap(int i, int j) {
    // The line is logged only if rows really changed places; equal or outside rows leave no trace.
    if (swapIn(arBookmarks, i, j)) vek::logDebugF("ListModelBookmarks::swap");
}

bool ListModelBookmarks::remove_row(int row) { return removeIn(arBookmarks, row); }

void ListModelBookmarks::clear() { clearIn(arBookmarks); }

}  // namespace trovex
