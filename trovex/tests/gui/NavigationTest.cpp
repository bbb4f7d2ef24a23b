// The navigation bar of a main window over a real folder tree: its buttons against the Alt
// keys, the history menu, the thumbnail size steps and the size panel, the folder view keys.
#include "AppKernel.h"

#include "dir/LimitedPreviewContainer.h"
#include "dir/PreviewDir.h"
#include "dir/PreviewDirSimple.h"
#include "dir/impl/private_PreviewDir.h"
#include "find/PanThumb.h"
#include "find/PanelThumbs.h"

#include "LoggedTest.h"
#include "QtPrint.h"
#include "Screens.h"

#include "vek/plind/XAction.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XTableWidget.h"
#include "vek/plind/XTreeViewFiles.h"

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

using trovex::WinFinder;
using trovextest::AppKernel;
using trovextest::waitUntil;

namespace {

// Drives a real main window over a temporary root with the folders A to D and checks what
// navigation does to the current folder, the history, the thumbnail size and the folder preview.
// Each test opens a window through the fixture's AppKernel, steers it with tree selections,
// clicks, keys or direct calls, and reads the result back from the window's own members.
// Selections and listings finish in the event loop, so the tests wait for a condition before
// comparing. Within a test the steps build on each other, so moving one changes the values
// expected after it.
class NavigationTest : public vektest::LoggedTest {
protected:
    // A fatal failure here keeps the test body from running, so no test works on a missing folder.
    void SetUp() override {
        LoggedTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The tests compare path strings built from root. The canonical form gives them one
        // spelling even if the temporary directory is reached through a symbolic link.
        root = QFileInfo(dir.path()).canonicalFilePath();
        for (const char* sub : {"A", "B", "C", "D"}) QDir(root).mkpath(QLatin1String(sub));
        // The configuration is not part of the fixture, so a setting changed by an earlier test in
        // the same process would carry over without this reset.
        trovex::config = trovex::WinFinderConfig();
    }

    // Selects through the tree and returns once the window has taken the folder over. A timeout
    // fails the test but returns only from this helper, so the caller's next lines still run. The
    // path must be spelled as absoluteFilePath() gives it, because the strings are compared as
    // they are.
    void select(WinFinder* win, const QString& path) {
        win->treeView->selectFile(path, false);
        ASSERT_TRUE(waitUntil([&]() { return win->currentFile().absoluteFilePath() == path; }))
            << path.toStdString();
    }
    // Starts nothing itself; it waits for a change that a click, key or menu entry has set off. On
    // a timeout the message also names the folder the window stopped at.
    void waitCurrent(WinFinder* win, const QString& path) {
        ASSERT_TRUE(waitUntil([&]() { return win->currentFile().absoluteFilePath() == path; }))
            << path.toStdString() << " now " << win->currentFile().absoluteFilePath().toStdString();
    }
    // Only the last part of each path, oldest entry first, with repeated folders kept.
    QStringList historyNames(WinFinder* win) const {
        QStringList out;
        for (const QFileInfo& f : win->history.files()) out << f.fileName();
        return out;
    }
    // Leaves separators out, so an index counts only entries that can be chosen and differs from
    // the index in menu->actions() after the first separator.
    static QList<QAction*> entries(QMenu* menu) {
        QList<QAction*> out;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) out << a;
        return out;
    }

    // Declared before app: members are destroyed in reverse order, so the folders still exist
    // while the AppKernel is torn down.
    QTemporaryDir dir;
    QString root;
    AppKernel app;
};

}  // namespace

TEST_F(NavigationTest, BackAndForwardButtonsFollowTheHistory) {
    WinFinder* win = app.openWindow(QString());
    WinFinder::NavigationBar* bar = win->navigationBar;
    // Lets the events of the freshly opened window run before the first selection, since the
    // history compared below must hold the selected folders and nothing else.
    QTest::qWait(200);
    for (const char* d : {"A", "B", "C"}) select(win, root + "/" + d);
    // C is the newest of three entries, so there is something behind it and nothing ahead.
    EXPECT_TRUE(bar->btBack->isEnabled());
    EXPECT_FALSE(bar->btForward->isEnabled());
    // Buttons and Alt keys take the same steps.
    QTest::mouseClick(bar->btBack, Qt::LeftButton);
    waitCurrent(win, root + "/B");
    QTest::keyClick(win, Qt::Key_Left, Qt::AltModifier);
    waitCurrent(win, root + "/A");
    // A is the oldest entry, which leaves only the way forward.
    EXPECT_FALSE(bar->btBack->isEnabled());
    EXPECT_TRUE(bar->btForward->isEnabled());
    QTest::mouseClick(bar->btForward, Qt::LeftButton);
    waitCurrent(win, root + "/B");
    EXPECT_TRUE(bar->btBack->isEnabled());
    EXPECT_TRUE(bar->btForward->isEnabled());
    QTest::keyClick(win, Qt::Key_Left, Qt::AltModifier);
    waitCurrent(win, root + "/A");
    // Four steps back and forth moved the position only; the list itself is unchanged.
    EXPECT_EQ(historyNames(win), QStringList({"A", "B", "C"}));

    // A new selection from the middle of the history drops what lay ahead: at A, with B and C
    // ahead, choosing D leaves A and D.
    select(win, root + "/D");
    EXPECT_EQ(historyNames(win), QStringList({"A", "D"}));
    EXPECT_TRUE(bar->btBack->isEnabled());
    EXPECT_FALSE(bar->btForward->isEnabled());
    log.flush();
    EXPECT_TRUE(log->contains("WinFinder::on_hist_state_change, hist:PREV"));

    // Up goes to the parent; Root to "/".
    QTest::mouseClick(bar->btUp, Qt::LeftButton);
    waitCurrent(win, root);
    EXPECT_EQ(bar->pathEdit->text(), root);
}

TEST_F(NavigationTest, TheHistoryMenuMarksTheCurrentEntryAndChoosesWithoutAdding) {
    WinFinder* win = app.openWindow(QString());
    QTest::qWait(200);
    // A comes twice with B between, so the mark has to go by position and not by name: only the
    // last A may carry the stars.
    for (const char* d : {"A", "B", "A"}) select(win, root + "/" + d);
    // The caller owns the menu. It shows the history as it was when built, so it is built anew
    // after each change.
    std::unique_ptr<vek::XMenu> menu(win->build_history_menu());
    QList<QAction*> items = entries(menu.get());
    ASSERT_EQ(items.size(), 4);
    QStringList texts;
    for (QAction* a : items) texts << a->text();
    EXPECT_EQ(texts, QStringList({"A", "B", "*** A ***", "Clear History"}));
    EXPECT_EQ(items[1]->toolTip(), root + "/B");
    // Counted with separators, position 3 is the line after the three folders; in items the same
    // index is Clear History.
    EXPECT_EQ(menu->actions().at(3)->isSeparator(), true);

    menu->adjustSize();
    const QImage shot = vektest::grabScreen(menu.get(), "history_menu");
    EXPECT_FALSE(vektest::isBlank(shot));
    // Four entries at no less than 16 pixels each, a floor of 64 that shows the menu was laid out
    // in full.
    EXPECT_GE(shot.height(), 4 * 16);

    // Choosing B: selected, not added, both steps possible.
    items[1]->trigger();
    waitCurrent(win, root + "/B");
    // An entry added by mistake might come only after the folder became current, so it gets time
    // to appear before the history is compared.
    QTest::qWait(100);
    EXPECT_EQ(historyNames(win), QStringList({"A", "B", "A"}));
    // The index counts from 0, so 1 is B, with an A on either side.
    EXPECT_EQ(win->history.getIndex(), 1u);
    EXPECT_EQ(win->history.stateAsString(), "PREV | NEXT");
    // The new menu is built first, then the old one is deleted with its actions; the pointers in
    // items must not be used from here on.
    menu.reset(win->build_history_menu());
    texts.clear();
    for (QAction* a : entries(menu.get())) texts << a->text();
    EXPECT_EQ(texts, QStringList({"A", "*** B ***", "A", "Clear History"}));
    // The next selection is recorded again.
    select(win, root + "/C");
    EXPECT_EQ(historyNames(win), QStringList({"A", "B", "C"}));

    // Clear History restarts with the selected folder alone.
    menu.reset(win->build_history_menu());
    entries(menu.get()).last()->trigger();
    ASSERT_TRUE(waitUntil([&]() { return win->history.count() == 1; }));
    EXPECT_EQ(historyNames(win), QStringList({"C"}));
    // A single entry has no neighbour on either side, so both buttons go off.
    EXPECT_EQ(win->history.stateAsString(), "NOT_ENABLED");
    EXPECT_FALSE(win->navigationBar->btBack->isEnabled());
    EXPECT_FALSE(win->navigationBar->btForward->isEnabled());
}

TEST_F(NavigationTest, ThumbnailSizeStepsStopAtTheEnds) {
    WinFinder* win = app.openWindow(root);
    trovex::PreviewDir* dirPreview = win->currentPreviewDir();
    ASSERT_NE(dirPreview, nullptr);
    EXPECT_EQ(dirPreview->thumb_size(), 128);
    // from is set directly and need not be one of the steps; to is the size expected after one
    // step up or down.
    struct Case {
        int from;
        bool bigger;
        int to;
    };
    // A size between two steps goes to the nearest one in the asked direction: 100 becomes 128
    // upwards and 90 downwards. At the ends, 256 and 64 stay. A size beyond an end comes back to
    // it: 300 down gives 256, 10 up gives 64.
    for (const Case& c :
         {Case{100, true, 128}, Case{100, false, 90}, Case{256, true, 256}, Case{64, false, 64},
          Case{128, true, 160}, Case{128, false, 90}, Case{300, false, 256}, Case{10, true, 64}}) {
        dirPreview->set_thumb_size(c.from);
        win->on_thumb_size(c.bigger);
        EXPECT_EQ(dirPreview->thumb_size(), c.to) << c.from << " " << c.bigger;
    }
    // The buttons of the size panel.
    dirPreview->set_thumb_size(128);
    // The panel with the two buttons shows only while flag 2 is set, so it is switched on before
    // they are clicked.
    win->bitsView.set_flags(2, true);
    QTest::mouseClick(win->navigationBar->btBigger, Qt::LeftButton);
    EXPECT_EQ(dirPreview->thumb_size(), 160);
    QTest::mouseClick(win->navigationBar->btSmaller, Qt::LeftButton);
    QTest::mouseClick(win->navigationBar->btSmaller, Qt::LeftButton);
    // From 160 the two clicks go over 128 to 90.
    EXPECT_EQ(dirPreview->thumb_size(), 90);
}

TEST_F(NavigationTest, TheSizePanelShowsExactlyWhileTheThumbnailBitIsSet) {
    WinFinder* win = app.openWindow(root);
    WinFinder::NavigationBar* bar = win->navigationBar;
    EXPECT_FALSE(bar->panelSize->isVisible());
    // Each value flips the panel. 6 is 2 and 4 together and shows it, 4 alone hides it, so only
    // bit 2 counts.
    for (unsigned int bits : {2u, 0u, 6u, 4u, 2u}) {
        // The value replaces the whole set, so 0 after 2 clears the bit. There is no wait
        // afterwards: panel and button must have followed by the time the call returns.
        win->bitsView.set_flags(bits, true);
        EXPECT_EQ(bar->panelSize->isVisible(), (bits & 2u) != 0) << bits;
        EXPECT_EQ(bar->btThumbs->isChecked(), (bits & 2u) != 0) << bits;
    }
    // The filter switch shows and changes the window's property.
    EXPECT_TRUE(bar->btFilter->isChecked());
    QTest::mouseClick(bar->btFilter, Qt::LeftButton);
    EXPECT_FALSE(bool(win->propUseFilter));
}

TEST_F(NavigationTest, ViewKeysWithoutACurrentPreviewChangeNothing) {
    // Opened without a path, so there is no folder preview that could take the view keys.
    WinFinder* win = app.openWindow(QString());
    ASSERT_TRUE(QTest::qWaitForWindowActive(win));
    EXPECT_EQ(WinFinder::active_win_finder(), win);
    QTest::keyClick(win, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(win->bitsView.flags(), 0u);
    EXPECT_FALSE(win->navigationBar->panelSize->isVisible());
    log.flush();
    // Flags of 0 could also mean a change that was undone; the missing log line shows that no
    // preview was asked at all.
    EXPECT_EQ(log->count("PreviewDir::on_active_win_view"), 0);
    // The thumbs button does not stay down for a view that did not change.
    QTest::mouseClick(win->navigationBar->btThumbs, Qt::LeftButton);
    EXPECT_EQ(win->bitsView.flags(), 0u);
    // A checkable button goes down by itself when clicked, so it has to be set back to match the
    // flags.
    EXPECT_FALSE(win->navigationBar->btThumbs->isChecked());
}

TEST_F(NavigationTest, ScreenshotOfTheFolderTableWithItsSummary) {
    trovextest::writeBytes(root + "/notes.txt", "alpha\nbeta\n");
    trovextest::writeBytes(root + "/data.bin", QByteArray(5000, 'x'));
    WinFinder* win = app.openWindow(root);
    ASSERT_TRUE(waitUntil([&]() { return win->currentFile().absoluteFilePath() == root; }));
    trovex::PreviewDir* dirPreview = win->currentPreviewDir();
    ASSERT_NE(dirPreview, nullptr);
    // The folder preview on show with the folder's summary below.
    win->containerPreview->setCurrentWidget(dirPreview->widget_preview());
    dirPreview->open_file(QFileInfo(root));
    ASSERT_TRUE(waitUntil([&]() { return !dirPreview->impl()->is_loading(); }));
    // The folder preview has a container of its own, whose directory preview shows the summary.
    trovex::LimitedPreviewContainer* nested = dirPreview->impl()->container;
    trovex::AbstractPreviewDir* summary = nested->previewDirectory();
    summary->open_file(QFileInfo(root));
    nested->setCurrentWidget(summary->widget_preview());
    // Relies on the nested directory preview being a PreviewDirSimple; the test of the nested
    // container checks that with a dynamic_cast.
    auto* simple = static_cast<trovex::PreviewDirSimple*>(summary);
    ASSERT_TRUE(waitUntil([&]() { return !simple->is_listing(); }));
    vek::XTableWidget* table = dirPreview->impl()->table;
    // Four folders and two files, from A in row 0 to notes.txt in row 5.
    ASSERT_EQ(table->rowCount(), 6);
    EXPECT_EQ(table->item(0, 0)->text(), "A");
    EXPECT_EQ(table->item(5, 0)->text(), "notes.txt");
    QTest::qWait(100);

    const QImage shot = vektest::grabScreen(win, "folder_table");
    // Equal sizes also let window coordinates serve as pixel positions in the shot below.
    EXPECT_EQ(shot.size(), win->size());
    EXPECT_FALSE(vektest::isBlank(shot));
    QWidget* page = summary->widget_preview();
    // A point 20 pixels in from the lower right corner of the summary, where its plain grey
    // background is expected, given in window coordinates.
    const QPoint inSummary = page->mapTo(win, QPoint(page->width() - 20, page->height() - 20));
    EXPECT_TRUE(vektest::colourNear(shot, inSummary.x(), inSummary.y(), QColor(222, 222, 222)))
        << shot.pixelColor(inSummary).name().toStdString();
    EXPECT_TRUE(win->navigationBar->isVisible());
}

TEST_F(NavigationTest, ControlOneAndTwoSwitchTheShownFolderBetweenThumbnailsAndTable) {
    // Two files, so a count of 2 below can only mean A; the root has four folders.
    for (const char* f : {"a.txt", "b.txt"}) trovextest::writeBytes(root + "/A/" + f, "text");
    WinFinder* win = app.openWindow(root + "/A");
    ASSERT_TRUE(QTest::qWaitForWindowActive(win));
    waitCurrent(win, root + "/A");
    trovex::PreviewDir* dirPreview = win->currentPreviewDir();
    ASSERT_NE(dirPreview, nullptr);
    EXPECT_EQ(win->containerPreview->currentWidget(), dirPreview->widget_preview());
    trovex::PreviewDir::Impl* d = dirPreview->impl();
    // Not loading could also hold before the listing begins, so the two rows are asked for as
    // well.
    ASSERT_TRUE(waitUntil([&]() { return !d->is_loading() && d->table->rowCount() == 2; }));
    // The folder's own page below the table follows as part of the same choice: it is current.
    // The folder preview is current only until that page fills, which may come within one
    // turn of the loop, so only the end of the choice is waited for.
    ASSERT_TRUE(waitUntil([&]() {
        return trovex::ContextPreviews::currentPreview() == d->container->previewDirectory();
    }));

    QTest::keyClick(win, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(win->bitsView.flags(), 2u);
    EXPECT_EQ(d->stacked->currentWidget(), d->thumbs);
    EXPECT_TRUE(win->navigationBar->panelSize->isVisible());
    EXPECT_TRUE(win->navigationBar->btThumbs->isChecked());
    // The same folder again, as tiles.
    ASSERT_TRUE(waitUntil([&]() { return d->thumbs->tiles().size() == 2u; }));
    EXPECT_EQ(d->thumbs->tiles()[0]->fileInfo.absoluteFilePath(), root + "/A/a.txt");
    // The size steps refill the grid at the new size.
    win->on_thumb_size(true);
    // The two old tiles would satisfy the count at once; the width of 160, one step up from 128,
    // shows that the grid was refilled.
    ASSERT_TRUE(waitUntil([&]() {
        return d->thumbs->tiles().size() == 2u && d->thumbs->tiles()[0]->width() == 160;
    }));

    QTest::keyClick(win, Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(win->bitsView.flags(), 0u);
    EXPECT_EQ(d->stacked->currentWidget(), d->table);
    EXPECT_FALSE(win->navigationBar->panelSize->isVisible());
    ASSERT_TRUE(waitUntil([&]() { return !d->is_loading() && d->table->rowCount() == 2; }));
    log.flush();
    // Exactly one line for each key, so the size step did not switch the view again. Counted
    // before the click below, which asks for thumbnails once more.
    EXPECT_EQ(log->count("PreviewDir::on_active_win_view, dView:THUMB"), 1);
    EXPECT_EQ(log->count("PreviewDir::on_active_win_view, dView:TABLE"), 1);

    // The thumbs button takes the same road.
    QTest::mouseClick(win->navigationBar->btThumbs, Qt::LeftButton);
    EXPECT_EQ(win->bitsView.flags(), 2u);
    EXPECT_EQ(d->stacked->currentWidget(), d->thumbs);
}

TEST_F(NavigationTest, AFolderChosenInTheFolderTableIsSummarisedInTheNestedContainer) {
    WinFinder* win = app.openWindow(root);
    ASSERT_TRUE(QTest::qWaitForWindowActive(win));
    waitCurrent(win, root);
    trovex::PreviewDir* dirPreview = win->currentPreviewDir();
    trovex::PreviewDir::Impl* d = dirPreview->impl();
    ASSERT_TRUE(waitUntil([&]() { return !d->is_loading() && d->table->rowCount() == 4; }));
    // The shown folder itself is summarised below the table.
    trovex::AbstractPreviewDir* nested = d->container->previewDirectory();
    // The cast proves the type: the nested container shows a folder with the simple preview, not
    // with another table and container.
    auto* simple = dynamic_cast<trovex::PreviewDirSimple*>(nested);
    ASSERT_NE(simple, nullptr);
    ASSERT_TRUE(waitUntil([&]() { return simple->html().contains(root); }));
    // A chosen folder row: the simple preview, never a second folder preview.
    const QRect cell = d->table->visualRect(d->table->model()->index(1, 0));
    QTest::mouseClick(d->table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    // The root's path is the beginning of B's, so the full path is needed to tell the new summary
    // from the old one.
    ASSERT_TRUE(waitUntil([&]() { return simple->html().contains(root + "/B"); }))
        << simple->html().toStdString();
    EXPECT_EQ(d->container->currentWidget(), simple->widget_preview());
    // Deep Info from the window's folder preview reaches it.
    trovextest::writeBytes(root + "/B/x.txt", "x");
    simple->open_file(QFileInfo(root + "/B"));
    // Called on the outer preview, while the count is read from the nested one's scanner. B holds
    // just x.txt, so it must find one file.
    dirPreview->onDeepInfo();
    ASSERT_TRUE(waitUntil([&]() { return !simple->is_counting(); }));
    EXPECT_EQ(simple->scanner_task().statistics.files.load(), 1);
}

TEST_F(NavigationTest, TheTreeShowsTheSelectedFolderOnceItsSiblingsAreListed) {
    // Folders deep in the tree, each after hundreds of siblings that the tree lists in the
    // background after the folder itself was chosen.
    const auto makeFolder = [&](const QString& parent, const QString& target) {
        // Numbers are padded to three digits, s000 to s299, and the target's name begins with zz,
        // so by name it comes after all 300 siblings, far below the first screenful.
        for (int i = 0; i < 300; ++i)
            ASSERT_TRUE(QDir().mkpath(QString("%1/s%2").arg(parent).arg(i, 3, 10, QChar('0'))));
        ASSERT_TRUE(QDir().mkpath(parent + "/" + target));
    };
    const QString first = root + "/deep/down/zz-start";
    const QString second = root + "/other/place/zz-typed";
    makeFolder(root + "/deep/down", "zz-start");
    makeFolder(root + "/other/place", "zz-typed");
    WinFinder* win = app.openWindow(first);
    vek::XTreeViewFiles* tree = win->treeView;
    // Waits until the folder is the window's and every sibling is a row of the tree; then the
    // selected row must lie in the tree's viewport.
    const auto selectedRowShows = [&](const QString& path, const char* shot) {
        const QModelIndex parent = tree->indexFromDir(QFileInfo(path).absolutePath());
        // 301 rows are the 300 siblings and the folder itself. Rows listed above the folder push
        // it down after it was selected, so an earlier check could pass and still miss the fault.
        ASSERT_TRUE(waitUntil([&]() {
            return win->currentFile().absoluteFilePath() == path &&
                   tree->model()->rowCount(parent) == 301;
        })) << path.toStdString();
        // Gives work queued by the last inserted rows, such as scrolling, a turn before the
        // position is measured.
        QApplication::processEvents();
        const QModelIndex selected = tree->selected_ModelIndex();
        ASSERT_EQ(tree->fileFromModelIndex(selected).absoluteFilePath(), path);
        const QRect row = tree->visualRect(selected);
        // The rectangle is empty if a folder above the row is collapsed.
        EXPECT_TRUE(row.isValid());
        // A row scrolled away has a rectangle outside the viewport; a row that is partly visible
        // is accepted.
        EXPECT_TRUE(tree->viewport()->rect().intersects(row))
            << "row at " << row.top() << ", viewport height " << tree->viewport()->height();
        vektest::grabScreen(win, shot);
    };
    selectedRowShows(first, "tree_start_folder_shown");
    // A path typed into the path field and Return.
    WinFinder::NavigationBar* bar = win->navigationBar;
    bar->pathEdit->setFocus();
    // Without the selection the typed text would be mixed with the path already in the field.
    bar->pathEdit->selectAll();
    QTest::keyClicks(bar->pathEdit, second);
    QTest::keyClick(bar->pathEdit, Qt::Key_Return);
    selectedRowShows(second, "tree_typed_folder_shown");
}
