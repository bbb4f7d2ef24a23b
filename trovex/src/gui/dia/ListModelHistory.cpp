/*
 * Holds plain texts for a list view and carries out the edits made on them. Reading and writing
 * check the row range first, and changes run inside a model reset so that views reload. Deleting a
 * row or the whole list goes through the base class, which calls back into remove_row() and
 * clear() here.
 */
#include "gui/dia/ListModelHistory.h"

#include "gui/dia/ListModelBookmarks.h"

#include "vek/inline/Logger_inline.h"
#include "vek/plind/XTools.h"

#include <utility>

namespace trovex {

ListModelHistory::ListModelHistory(std::vector<QString> texts) : list(std::move(texts)) {}

ListModelHistory::~ListModelHistory() = default;

int ListModelHistory::rowCount(const QModelIndex&) const { return int(list.size()); }

QVariant ListModelHistory::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return QVariant();
    switch (role) {
    case Qt::DisplayRole: return list[size_t(index.row())];
    // Uses the bookmark editor's colouring, so both lists look alike.
    case Qt::BackgroundRole: return alternating_row_background(index.row());
    default: return QVariant();
    }
}

QString ListModelHistory::hist_at(int row) const {
    if (row < 0 || row >= rowCount()) {
        vek::logErrorF("ListModelHistory::hist_at, row:$, range problems 0...$", row, rowCount());
        return QString();
    }
    return list[size_t(row)];
}

void ListModelHistory::set_hist_at(int row, const QString& text) {
    if (row < 0 || row >= rowCount()) {
        vek::logErrorF("ListModelHistory::set_hist_at, row:$, range problems 0...$", row,
                       rowCount());
        return;
    }
    // The reset makes views show the new text but drops their selection; the caller selects the
    // row again.
    beginResetModel();
    list[size_t(row)] = text;
    endResetModel();
}

void ListModelHistory::swap(int a, int b) { swapIn(list, a, b); }

bool ListModelHistory::remove_row(int row) { return removeIn(list, row); }

void ListModelHistory::clear() { clearIn(list); }

void ListModelHistory::delete_row(vek::XListView* view) { delete_current_row(view); }

void ListModelHistory::delete_all(QWidget* parent) {
    // The answer is not needed: on anything but Yes the list simply stays as it was.
    ask_then_clear(parent, vek::xt(QStringLiteral("Delete History")),
                   vek::xt(QStringLiteral("Do you really want to delete\nall History Elements ?")));
}

}  // namespace trovex
