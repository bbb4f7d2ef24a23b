#include "gui/dia/ListModelHistory.h"

#include "gui/dia/ListModelBookmarks.h"

#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XBox.h"
#include "vek/plind/XListView.h"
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
    beginResetModel();
    list[size_t(row)] = text;
    endResetModel();
}

void ListModelHistory::swap(int a, int b) {
    const int n = rowCount();
    if (a < 0 || b < 0 || a >= n || b >= n || a == b) return;
    beginResetModel();
    std::swap(list[size_t(a)], list[size_t(b)]);
    endResetModel();
}

bool ListModelHistory::remove_row(int row) {
    if (row < 0 || row >= rowCount()) return false;
    beginResetModel();
    list.erase(list.begin() + row);
    endResetModel();
    return true;
}

void ListModelHistory::clear() {
    beginResetModel();
    list.clear();
    endResetModel();
}

void ListModelHistory::delete_row(vek::XListView* view) {
    QItemSelectionModel* selection = view == nullptr ? nullptr : view->selectionModel();
    if (selection == nullptr) VEK_NULL_FATAL("selModel == NULL");
    const int r = selection->currentIndex().row();
    const int count = rowCount();
    if (r < 0 || r >= count) return;
    const int next = r == count - 1 ? count - 2 : r;
    remove_row(r);
    if (next >= 0) view->select_row(next);
}

void ListModelHistory::delete_all(QWidget* parent) {
    const auto answer = vek::XBox::ask_yes_no(
        parent, vek::xt(QStringLiteral("Delete History")),
        vek::xt(QStringLiteral("Do you really want to delete\nall History Elements ?")));
    if (answer != vek::XBox::YES) return;
    clear();
}

}  // namespace trovex
