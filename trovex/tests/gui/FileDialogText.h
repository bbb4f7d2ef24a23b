#pragma once
// What a user reads and points at in the toolkit's file dialog embedded in the dialog with
// previews: each place in the side bar and each name in the list shows whole inside its view,
// and an entry of the list is clicked as a user points at it.
#include "dialogs/DiaSelectFile.h"
#include "dialogs/XFileDialogHelper.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QListView>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTest>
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

// Clicks the entry in the list once it is there, then waits until the dialog took it.
inline void pointAt(trovex::DiaSelectFile* dia, const QString& path) {
    auto* view = dia->fileDialog()->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    auto* model = dia->fileDialog()->findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    QRect rect;
    ASSERT_TRUE(QTest::qWaitFor(
        [&]() {
            QModelIndex index = model->index(path);
            if (auto* proxy = qobject_cast<QSortFilterProxyModel*>(view->model()))
                index = proxy->mapFromSource(index);
            rect = view->visualRect(index);
            return rect.intersects(view->viewport()->rect());
        },
        15000))
        << path.toStdString();
    // On the part of the row in view: the name column may reach past the viewport.
    const QRect shown = rect & view->viewport()->rect();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, shown.center());
    ASSERT_TRUE(QTest::qWaitFor([&]() { return dia->windowTitle() == path; }, 15000))
        << dia->windowTitle().toStdString();
}

}  // namespace trovextest
