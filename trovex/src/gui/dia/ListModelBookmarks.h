#pragma once
// The rows of the bookmark editor: a copy of the store's list, changed only here until the
// editor's OK writes it back.
#include "gui/config/Bookmarks.h"
#include "gui/dia/ListEditorDialog.h"

namespace trovex {

class ListModelBookmarks : public ListEditorModel {
public:
    explicit ListModelBookmarks(Bookmarks::List list);
    ~ListModelBookmarks() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    Bookmark bmark_at(int row) const;
    void set_bmark_at(int row, const Bookmark& bookmark);
    void swap(int i, int j) override;
    bool remove_row(int row) override;
    void clear() override;

    Bookmarks::List arBookmarks;
};

// Even rows the palette's AlternateBase brush, odd rows its Base brush; nothing in the dark
// style. Shared by the program editor's list.
QVariant alternating_row_background(int row);

}  // namespace trovex
