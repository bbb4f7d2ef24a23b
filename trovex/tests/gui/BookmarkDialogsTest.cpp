// The bookmark dialogs over the real store and its file: one bookmark's title, and the list
// editor's moves, deletions, retitles, OK and Cancel, driven through their buttons.
#include "gui/config/Bookmarks.h"
#include "gui/dia/DiaBookmark.h"
#include "gui/dia/DiaEditBookmarks.h"
#include "gui/dia/DiaHistory.h"
#include "gui/dia/ListModelBookmarks.h"
#include "gui/dia/ListModelHistory.h"

#include "AppKernel.h"
#include "LoggedTest.h"
#include "ModalBoxes.h"
#include "QtPrint.h"
#include "Screens.h"
#include "TestFiles.h"

#include "vek/XTree.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XListView.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTest>
#include <QTemporaryDir>

#include <functional>

using trovex::Bookmark;
using trovex::Bookmarks;
using trovex::DiaBookmark;
using trovex::DiaEditBookmarks;
using trovex::DiaHistory;
using trovex::ListModelBookmarks;
using trovextest::AppKernel;

namespace {

// Drives the bookmark dialogs against a store made of a tree in memory and a file. The fixture
// empties both, store() fills them, and a list editor takes its own copy into a model in setup().
// The buttons change that copy; OK writes it to tree and file, Cancel drops it. A modal dialog
// blocks its caller, so the answer is queued with vektest::endModalLater before the call or click
// that opens it.
class BookmarkDialogsTest : public vektest::LoggedTest {
protected:
    void SetUp() override {
        vektest::LoggedTest::SetUp();
        ASSERT_TRUE(configDir.isValid());
        app.root->setFile(configDir.filePath("conf/trovex.xml"));
        QDir().mkpath(vek::XTools::get_absolute_config_dir().absolutePath());
        // The tree is static and outlives a case, and the file may be there too. Both are emptied,
        // or bookmarks from elsewhere would show up in this case.
        Bookmarks::tree().clear();
        QFile::remove(Bookmarks::file().absoluteFilePath());
    }
    // A failed save ends just this helper, since ASSERT returns from the function it stands in.
    // The test is marked as failed but goes on.
    void store(const Bookmarks::List& list) {
        Bookmarks::to_tree(list);
        ASSERT_TRUE(Bookmarks::save());
    }
    static Bookmarks::List three() { return {{"one", "/a"}, {"two", "/b"}, {"three", "/c"}}; }
    // The editor's working copy, null if the view has a model of another type. The pointer belongs
    // to the dialog's view and must not be used after the dialog.
    ListModelBookmarks* modelOf(DiaEditBookmarks& dia) {
        return dynamic_cast<ListModelBookmarks*>(dia.listView->model());
    }
    static QStringList titles(const ListModelBookmarks* m) {
        QStringList out;
        for (const Bookmark& b : m->arBookmarks) out << b.title;
        return out;
    }
    // Runs the one-bookmark dialog that the action opens: types the name, then OK.
    static void answerBookmark(const QString& name) {
        // The name is captured by value, because the callback runs after this function has
        // returned.
        vektest::endModalLater([name](QWidget* w) {
            auto* dia = dynamic_cast<DiaBookmark*>(w);
            ASSERT_NE(dia, nullptr);
            dia->editName->setText(name);
            QTest::mouseClick(vektest::findButton(w, vek::xt("OK")), Qt::LeftButton);
        });
    }

    // Built with the fixture object, so the kernel exists before SetUp and before a dialog is
    // created.
    AppKernel app;
    QTemporaryDir configDir;
};

}  // namespace

TEST_F(BookmarkDialogsTest, OneBookmarkTrimsTheNameAndNeverChangesThePath) {
    // Outer blanks, tabs and line breaks go while inner ones stay: "\tA b\n" becomes "A b". A name
    // of blanks becomes empty here; keeping the old title is left to the list editor.
    struct Case {
        QString typed;
        QString title;
    } cases[] = {{"  Work  ", "Work"}, {"   ", ""}, {"\tA b\n", "A b"}};
    for (const Case& c : cases) {
        DiaBookmark dia(nullptr);
        dia.setTitle("Bookmark");
        dia.setup({"Old", "/home/u/w"});
        EXPECT_TRUE(dia.editPath->isReadOnly());
        EXPECT_EQ(dia.editName->text(), "Old");
        // References are enough in this callback, because it runs inside isExecOK while dia and c
        // are still alive.
        vektest::endModalLater([&](QWidget* w) {
            dia.editName->setText(c.typed);
            QTest::keyClicks(dia.editPath, "xyz");  // read-only: nothing lands
            QTest::mouseClick(vektest::findButton(w, vek::xt("OK")), Qt::LeftButton);
        });
        ASSERT_TRUE(dia.isExecOK(1)) << c.typed.toStdString();
        EXPECT_EQ(dia.get_bookmark(), (Bookmark{c.title, "/home/u/w"})) << c.typed.toStdString();
    }

    DiaBookmark cancelled(nullptr);
    cancelled.setup({"Old", "/p"});
    vektest::endModalLater([&](QWidget* w) {
        cancelled.editName->setText("New");
        QTest::mouseClick(vektest::findButton(w, vek::xt("Cancel")), Qt::LeftButton);
    });
    EXPECT_FALSE(cancelled.isExecOK(1));
    // The field said "New" when the dialog was cancelled, so the bookmark must not simply mirror
    // the field: the typed name counts with OK.
    EXPECT_EQ(cancelled.get_bookmark(), (Bookmark{"Old", "/p"}));
}

TEST_F(BookmarkDialogsTest, OneBookmarkScreenShowsNameReadOnlyPathAndButtons) {
    DiaBookmark dia(nullptr);
    dia.setTitle("Bookmark");
    dia.setup({"Work", "/home/u/projects/work"});
    dia.show();
    const QImage image = vektest::grabScreen(&dia, "bookmark");
    EXPECT_FALSE(vektest::isBlank(image));
    // At least 720 pixels, so that a long path has room beside its label.
    EXPECT_GE(image.width(), 600 + 120);
    EXPECT_NE(vektest::findButton(&dia, "OK"), nullptr);
    EXPECT_NE(vektest::findButton(&dia, "Cancel"), nullptr);
    // The buttons sit at the left, below the fields.
    EXPECT_LT(vektest::findButton(&dia, "Cancel")->geometry().right(), image.width() / 2);
}

TEST_F(BookmarkDialogsTest, ModelLogsRowsOutsideAndSwapsOnlyInside) {
    ListModelBookmarks m(three());
    // Three rows make 0 to 2 valid. Row 3 is the first outside, and the upper end in the logged
    // range 0...3 is exclusive.
    EXPECT_EQ(m.bmark_at(3), (Bookmark{}));
    EXPECT_EQ(m.bmark_at(-1), (Bookmark{}));
    // A write outside is logged and dropped. The titles checked after the last swap would show a
    // row changed or added by it.
    m.set_bmark_at(5, {"x", "/x"});
    log.flush();
    EXPECT_TRUE(log->contains("ListModelBookmarks::bmark_at, row:3, range problems 0...3"));
    EXPECT_TRUE(log->contains("ListModelBookmarks::set_bmark_at, row:5, range problems 0...3"));
    log->clear();
    // A swap with a row outside, or of a row with itself, does nothing and logs nothing.
    m.swap(0, 3);
    m.swap(1, 1);
    log.flush();
    EXPECT_FALSE(log->contains("ListModelBookmarks::swap"));
    m.swap(0, 2);
    EXPECT_EQ(titles(&m), QStringList({"three", "two", "one"}));
    EXPECT_FALSE(m.data(m.index(0), Qt::DisplayRole).isNull());
    EXPECT_TRUE(m.data(m.index(7), Qt::DisplayRole).isNull());
}

TEST_F(BookmarkDialogsTest, DeleteSelectsTheRowThatTookThePlace) {
    // After a deletion the selection keeps its row number, so it lands on the next bookmark:
    // deleting row 0 selects "two". When the last row goes, it steps back from 2 to 1, and an
    // emptied list gives -1.
    struct Case {
        Bookmarks::List list;
        int row;
        QStringList left;
        int selected;
    } cases[] = {
        {three(), 2, {"one", "two"}, 1},
        {three(), 0, {"two", "three"}, 0},
        {three(), 1, {"one", "three"}, 1},
        {{{"only", "/o"}}, 0, {}, -1},
    };
    for (const Case& c : cases) {
        store(c.list);
        DiaEditBookmarks dia(nullptr);
        dia.setup();
        dia.listView->select_row(c.row);
        QTest::mouseClick(dia.btDelete, Qt::LeftButton);
        EXPECT_EQ(titles(modelOf(dia)), c.left) << c.row;
        EXPECT_EQ(dia.listView->get_selected_row(), c.selected) << c.row;
        // Only the copy changed.
        EXPECT_EQ(Bookmarks::from_tree(), c.list);
    }
}

TEST_F(BookmarkDialogsTest, MovesAtTheEndsChangeNothingAndSelectionFollows) {
    store(three());
    DiaEditBookmarks dia(nullptr);
    dia.setup();
    ListModelBookmarks* m = modelOf(dia);
    dia.listView->select_row(0);
    QTest::mouseClick(dia.btUp, Qt::LeftButton);
    EXPECT_EQ(titles(m), QStringList({"one", "two", "three"}));
    EXPECT_EQ(dia.listView->get_selected_row(), 0);
    QTest::mouseClick(dia.btDown, Qt::LeftButton);
    EXPECT_EQ(titles(m), QStringList({"two", "one", "three"}));
    EXPECT_EQ(dia.listView->get_selected_row(), 1);
    // The first of these clicks takes "one" from row 1 to row 2; the second finds it at the end
    // and must leave rows and selection alone.
    QTest::mouseClick(dia.btDown, Qt::LeftButton);
    QTest::mouseClick(dia.btDown, Qt::LeftButton);
    EXPECT_EQ(titles(m), QStringList({"two", "three", "one"}));
    EXPECT_EQ(dia.listView->get_selected_row(), 2);
    QTest::mouseClick(dia.btUp, Qt::LeftButton);
    EXPECT_EQ(titles(m), QStringList({"two", "one", "three"}));
    EXPECT_EQ(dia.listView->get_selected_row(), 1);
}

// Both list editors share their moves. The history editor once selected the first row again
// when it could not move up; the selection stays as the user left it in both.
TEST_F(BookmarkDialogsTest, FirstRowUpKeepsRowsAndSelectionInBothEditors) {
    store(three());
    DiaEditBookmarks bookmarks(nullptr);
    bookmarks.setup();
    DiaHistory history;
    history.setup({"one", "two", "three"});
    struct Case {
        const char* name;
        trovex::ListEditorDialog* dia;
        // Reads the titles afresh at each call, as the two models keep their rows in different
        // types.
        std::function<QStringList()> rows;
    } cases[] = {
        {"bookmarks", &bookmarks, [&] { return titles(modelOf(bookmarks)); }},
        {"history", &history,
         [&] {
             QStringList out;
             for (const QString& t : history.model()->list) out << t;
             return out;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.dia->resize(800, 600);
        c.dia->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(c.dia));
        vek::XListView* view = c.dia->listView;
        // visualRect gives viewport coordinates, so the clicks go to the viewport and not to the
        // view, whose frame would shift them. The window has to be laid out first.
        const QPoint first = view->visualRect(view->model()->index(0, 0)).center();
        // A click selects the first row, a Ctrl+click takes the selection away again; the
        // row stays the current one.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, first);
        ASSERT_TRUE(view->selectionModel()->isRowSelected(0, QModelIndex()));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, first);
        ASSERT_FALSE(view->selectionModel()->hasSelection());
        // With nothing selected, the view still answers with its current row. This is the state in
        // which Up has a row to work on but no selection to restore.
        ASSERT_EQ(view->get_selected_row(), 0);

        QTest::mouseClick(c.dia->btUp, Qt::LeftButton);
        EXPECT_EQ(c.rows(), QStringList({"one", "two", "three"}));
        EXPECT_FALSE(view->selectionModel()->hasSelection());
        EXPECT_EQ(view->get_selected_row(), 0);

        // Selected again, the first row still stays put and selected.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, first);
        QTest::mouseClick(c.dia->btUp, Qt::LeftButton);
        EXPECT_EQ(c.rows(), QStringList({"one", "two", "three"}));
        EXPECT_TRUE(view->selectionModel()->isRowSelected(0, QModelIndex()));
        // Hidden so that it does not cover the next editor or keep the focus from it.
        c.dia->hide();
    }
}

TEST_F(BookmarkDialogsTest, EditTrimsTheTitleAndBlanksKeepTheOldOne) {
    store(three());
    DiaEditBookmarks dia(nullptr);
    dia.setup();
    ListModelBookmarks* m = modelOf(dia);
    dia.listView->select_row(1);
    // The answer is queued before the click, because the click on btEdit does not return until the
    // inner dialog is closed.
    answerBookmark("  Work  ");
    QTest::mouseClick(dia.btEdit, Qt::LeftButton);
    EXPECT_EQ(m->bmark_at(1), (Bookmark{"Work", "/b"}));
    // The inner dialog returns an empty title for this, and the editor then keeps "Work".
    answerBookmark("   ");
    QTest::mouseClick(dia.btEdit, Qt::LeftButton);
    EXPECT_EQ(m->bmark_at(1), (Bookmark{"Work", "/b"}));
    log.flush();
    EXPECT_TRUE(log->contains("DiaEditBookmarks::on_edit_bookmark, got bm <Work,/b>"));
    // The logged bookmark has an empty title before the comma, so the blank name did come back
    // from the dialog and was turned down afterwards.
    EXPECT_TRUE(log->contains("bm:,/b")) << log->texts().join("\n").toStdString();
}

TEST_F(BookmarkDialogsTest, DeleteAllAsksAndOkStoresTheEmptyList) {
    store(three());
    DiaEditBookmarks dia(nullptr);
    dia.setup();
    // The handle records whether the question appeared and its title, so a deletion that never
    // asked would be noticed even though the rows are still there.
    auto no = vektest::endModalLater(vek::xt("No"));
    QTest::mouseClick(dia.btDeleteAll, Qt::LeftButton);
    EXPECT_TRUE(no->seen);
    EXPECT_EQ(no->title, vek::xt("Delete Bookmarks"));
    EXPECT_EQ(modelOf(dia)->rowCount(), 3);
    vektest::endModalLater(vek::xt("Yes"));
    QTest::mouseClick(dia.btDeleteAll, Qt::LeftButton);
    EXPECT_EQ(modelOf(dia)->rowCount(), 0);
    // Yes has emptied the working copy alone; the store keeps its three bookmarks until OK.
    EXPECT_EQ(Bookmarks::from_tree().size(), 3u);

    vektest::endModalLater([&](QWidget*) { QTest::mouseClick(dia.btOk, Qt::LeftButton); });
    EXPECT_TRUE(dia.isExecOK(1));
    EXPECT_TRUE(Bookmarks::from_tree().empty());
    Bookmarks::tree().clear();
    // The tree is filled again without saving. If it is empty after load, the file holds an empty
    // list and loading replaced the old contents instead of adding to them.
    Bookmarks::to_tree(three());
    Bookmarks::load();
    EXPECT_TRUE(Bookmarks::from_tree().empty());
}

TEST_F(BookmarkDialogsTest, OkWritesTheReorderedListAndCancelLeavesStoreAndFileAlone) {
    store(three());
    const QByteArray before = vektest::readFile(Bookmarks::file().absoluteFilePath());
    {
        DiaEditBookmarks dia(nullptr);
        dia.setup();
        // Down turns the list into two, one, three with "one" still selected, and Delete leaves
        // two, three. Cancel has to discard both steps.
        dia.listView->select_row(0);
        QTest::mouseClick(dia.btDown, Qt::LeftButton);
        QTest::mouseClick(dia.btDelete, Qt::LeftButton);
        vektest::endModalLater(vek::xt("Cancel"));
        EXPECT_FALSE(dia.isExecOK(1));
    }
    EXPECT_EQ(Bookmarks::from_tree(), three());
    EXPECT_EQ(vektest::readFile(Bookmarks::file().absoluteFilePath()), before);

    DiaEditBookmarks dia(nullptr);
    dia.setup();
    // Moving row 2 up puts "three" before "two".
    dia.listView->select_row(2);
    QTest::mouseClick(dia.btUp, Qt::LeftButton);
    vektest::endModalLater(vek::xt("OK"));
    EXPECT_TRUE(dia.isExecOK(1));
    const Bookmarks::List reordered{{"one", "/a"}, {"three", "/c"}, {"two", "/b"}};
    EXPECT_EQ(Bookmarks::from_tree(), reordered);
    // The tree is emptied first, so the order compared below can only come from the file.
    Bookmarks::tree().clear();
    Bookmarks::load();
    EXPECT_EQ(Bookmarks::from_tree(), reordered);
}

TEST_F(BookmarkDialogsTest, EditorScreenShowsTheListAndTheButtonColumn) {
    store(three());
    DiaEditBookmarks dia(nullptr);
    dia.setTitle("Edit Bookmarks");
    dia.setup();
    dia.resize(800, 600);
    dia.show();
    const QImage image = vektest::grabScreen(&dia, "bookmarks-editor");
    EXPECT_EQ(image.size(), QSize(800, 600));
    EXPECT_FALSE(vektest::isBlank(image));
    // The column sits right of the list, delete-all at the bottom.
    EXPECT_GT(dia.btEdit->mapTo(&dia, QPoint()).x(), dia.listView->mapTo(&dia, QPoint()).x() + 400);
    EXPECT_GT(dia.btDeleteAll->mapTo(&dia, QPoint()).y(),
              dia.btDelete->mapTo(&dia, QPoint()).y() + 200);
    // Light style: alternating backgrounds.
    const ListModelBookmarks* m = modelOf(dia);
    EXPECT_NE(m->data(m->index(0), Qt::BackgroundRole), m->data(m->index(1), Qt::BackgroundRole));
}

// A bookmark whose folder is gone still shows an icon: the missing-file one.
TEST_F(BookmarkDialogsTest, AMissingPathShowsTheMissingFileIcon) {
    const QString gone = configDir.filePath("gone/away");
    ListModelBookmarks m({{"here", configDir.path()}, {"gone", gone}});
    // Counts the pixels that are more than half opaque. An empty or fully transparent icon gives
    // 0, while a drawn one covers many of the 16 x 16 pixels.
    auto painted = [](const QIcon& icon) {
        const QImage image = icon.pixmap(16, 16).toImage();
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 128) ++opaque;
        return opaque;
    };
    const QIcon missing = qvariant_cast<QIcon>(m.data(m.index(1), Qt::DecorationRole));
    EXPECT_GT(painted(missing), 20);
    // The icon is checked through the model and through the store's own function, as either could
    // be the one to return an empty icon.
    EXPECT_GT(painted(Bookmarks::icon({"gone", gone})), 20);

    store({{"gone", gone}});
    DiaEditBookmarks dia(nullptr);
    dia.setup();
    dia.resize(400, 200);
    dia.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dia));
    const QRect row = dia.listView->visualRect(dia.listView->model()->index(0, 0));
    // The viewport is grabbed rather than the dialog, so the row's rectangle can be used as pixel
    // positions without a shift.
    const QImage shot = vektest::grabScreen(dia.listView->viewport(), "bookmarks-missing-path");
    int coloured = 0;
    // The scan covers the first 24 pixels of the row, where the icon sits. Grey values below 200
    // count as drawn, because the light background is brighter.
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x < row.left() + 24; ++x)
            if (qGray(shot.pixel(x, y)) < 200) ++coloured;
    EXPECT_GT(coloured, 10);
}

TEST_F(BookmarkDialogsTest, DarkStyleRowsHaveNoAlternatingBackground) {
    // The style is read from the application node, so the value has to be set before
    // setupVekStyle. The assertion after it keeps the checks below from running on the light
    // style.
    app.app->setString("VEKSTYLE", "dark");
    app.kernel->setupVekStyle();
    ASSERT_TRUE(vek::XTools::isVekStyleDark());
    ListModelBookmarks m(three());
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(m.data(m.index(row), Qt::BackgroundRole).isNull()) << row;
    EXPECT_EQ(m.data(m.index(0), Qt::DisplayRole).toString(), "one");
}
