#pragma once
// What a user reads in the toolkit's file dialog embedded in the dialog with previews: each
// place in the side bar and each name in the list shows whole inside its view.
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QListView>
#include <QScrollBar>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>

namespace trovextest {

// Checks one view's rows of column 0: the item lies inside the viewport, and its icon and text
// fit the item (and the column, for a list with a header).
inline void expectRowsWhole(QAbstractItemView* view, const QModelIndex& parent, int column) {
    const QFontMetrics metrics(view->font());
    const int viewport = view->viewport()->width();
    QAbstractItemModel* model = view->model();
    ASSERT_NE(model, nullptr);
    ASSERT_GT(model->rowCount(parent), 0);
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex index = model->index(r, 0, parent);
        const QString name = index.data().toString();
        SCOPED_TRACE(name.toStdString());
        const QRect item = view->visualRect(index);
        const int text = std::max(0, view->iconSize().width()) + metrics.horizontalAdvance(name);
        EXPECT_GE(item.left(), 0);
        // The delegate's own width for icon, text and margins; at least the bare icon and text.
        const int need = std::max(view->sizeHintForIndex(index).width(), text);
        EXPECT_LE(item.left() + need, viewport) << "viewport " << viewport;
        EXPECT_LE(need, column > 0 ? column : item.width()) << "item " << item.width();
    }
}

inline void expectNamesWhole(QFileDialog* dialog) {
    auto* side = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
    ASSERT_NE(side, nullptr);
    {
        SCOPED_TRACE("side bar");
        expectRowsWhole(side, side->rootIndex(), 0);
        // Nothing to scroll to across: every entry is there to read.
        EXPECT_FALSE(side->horizontalScrollBar()->isVisible());
    }
    auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(list, nullptr);
    SCOPED_TRACE("list");
    expectRowsWhole(list, list->rootIndex(), list->header()->sectionSize(0));
}

}  // namespace trovextest
