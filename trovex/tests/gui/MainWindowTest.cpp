// The main window over a real temporary folder tree: layout, selection with title, tray entry
// and status bar, the history of the navigation, the tree's colours, the hot keys and quitting.
#include "AppKernel.h"

#include "CaptureAppender.h"
#include "LoggedTest.h"
#include "ModalBoxes.h"
#include "QtPrint.h"
#include "Screens.h"

#include "vek/AtomicBits.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XComboBox.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XPanelStacked.h"
#include "vek/plind/XStatusBar.h"
#include "vek/plind/XTreeViewFiles.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>

using trovex::WinFinder;
using trovextest::AppKernel;
using trovextest::waitUntil;

namespace {

// Each test gets a fresh tree: folders A to D, f.bin with 2048 bytes, and A/notes.txt, the file
// the content search finds. Windows opened by app work on this tree.
class MainWindowTest : public vektest::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The temporary folder may be reached through a symbolic link. The tests compare paths as
        // strings, so the links are resolved once here.
        root = QFileInfo(dir.path()).canonicalFilePath();
        for (const char* sub : {"A", "B", "C", "D"}) QDir(root).mkpath(QLatin1String(sub));
        trovextest::writeBytes(root + "/f.bin", QByteArray(2048, 'x'));
        trovextest::writeBytes(root + "/A/notes.txt", "alpha\nbeta\n");
        // The configuration is global and tests change it, so each starts from the defaults and
        // does not inherit the root folder or flags of the test before.
        trovex::config = trovex::WinFinderConfig();
        trovex::config.flagStatusBar = true;
    }

    // Selects the path in the tree and waits until the window took it as its current file.
    void select(WinFinder* win, const QString& path) {
        // A failed ASSERT in a helper leaves just the helper: the calling test goes on, and its
        // next checks then fail too.
        win->treeView->selectFile(path, false);
        ASSERT_TRUE(waitUntil([&]() { return win->currentFile().absoluteFilePath() == path; }))
            << path.toStdString() << " now " << win->currentFile().absoluteFilePath().toStdString();
    }

    QStringList historyPaths(WinFinder* win) const {
        QStringList out;
        for (const QFileInfo& f : win->history.files()) out << f.absoluteFilePath();
        return out;
    }

    QTemporaryDir dir;
    QString root;
    // Declared last and so destroyed first: the application and its windows go before the
    // temporary folder they show is deleted.
    AppKernel app;
};

}  // namespace

TEST_F(MainWindowTest, OpensCentredWithTitleAndShowsTheSelection) {
    // Rooted at the test folder: the tree shows it in the colour of a tree with a root path.
    trovex::config.flagUseRootFolder = true;
    trovex::config.sRootFolder = root;
    WinFinder* win = app.openWindow(root);
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    // The window asks for 1200 by 600 and is limited to the free area of the screen, so the test
    // also holds on a smaller display.
    EXPECT_EQ(win->width(), std::min(1200, screen.width()));
    EXPECT_EQ(win->height(), std::min(600, screen.height()));
    // Two pixels of tolerance for the rounding of centres.
    EXPECT_LE(std::abs(win->geometry().center().x() - screen.center().x()), 2);

    // On first appearance the start folder is selected.
    ASSERT_TRUE(waitUntil([&]() { return win->currentFile().absoluteFilePath() == root; }));
    EXPECT_EQ(win->windowTitle(), QStringLiteral("TRX ") + root);
    EXPECT_EQ(win->trayAction()->text(), QStringLiteral("TRX ") + root);
    EXPECT_EQ(win->navigationBar->pathEdit->text(), root);
    // The status text is waited for, as it can arrive later than the title. A folder is shown in
    // brackets, without a size.
    ASSERT_TRUE(waitUntil([&]() { return win->statusLabel->text() == "[" + root + "]"; }))
        << win->statusLabel->text().toStdString();

    select(win, root + "/f.bin");
    EXPECT_EQ(win->windowTitle(), QStringLiteral("TRX ") + root + "/f.bin");
    EXPECT_EQ(win->trayAction()->text(), QStringLiteral("TRX ") + root + "/f.bin");
    // The size is in decimal units: 2048 bytes / 1000 = 2.048, shown as 2.05 KB. With 1024 it
    // would read 2.00.
    ASSERT_TRUE(waitUntil([&]() {
        return win->statusLabel->text() == root + "/f.bin  ( 2.05 KB )";
    })) << win->statusLabel->text().toStdString();
    EXPECT_TRUE(win->statusBar->isVisible());

    const QImage shot = vektest::grabScreen(win, "main_window");
    EXPECT_FALSE(vektest::isBlank(shot));
    EXPECT_EQ(shot.size(), win->size());
    // Halfway across the tree and 8 pixels above its lower edge, below the few rows of the test
    // folder, so the pixel shows the background and not a row.
    const QPoint inTree =
        win->treeView->mapTo(win, QPoint(win->treeView->width() / 2, win->treeView->height() - 8));
    EXPECT_TRUE(vektest::colourNear(shot, inTree.x(), inTree.y(), QColor(Qt::white)))
        << shot.pixelColor(inTree).name().toStdString();

    // Changing the configuration does not touch an open window by itself here; the static call
    // carries the flag over to it.
    trovex::config.flagStatusBar = false;
    WinFinder::apply_status_bar_flag();
    EXPECT_FALSE(win->statusBar->isVisible());
}

TEST_F(MainWindowTest, StatusTexts) {
    EXPECT_EQ(WinFinder::status_text(QFileInfo(root)), "[" + root + "]");
    EXPECT_EQ(WinFinder::status_text(QFileInfo(root + "/f.bin")), root + "/f.bin  ( 2.05 KB )");
    WinFinder* win = app.openWindow(root);
    // openWindow has already set the bar up. The second call must leave the single label alone and
    // log its message once.
    win->setup_status_bar();  // a second call adds nothing
    EXPECT_EQ(win->statusBar->findChildren<vek::XLabel*>().size(), 1);
    log.flush();
    EXPECT_EQ(log->count("WinFinder_status_bar::setup_status_bar, already set !"), 1);
}

TEST_F(MainWindowTest, HistoryFollowsTheSelectionsButNotTheSteps) {
    WinFinder* win = app.openWindow(QString());
    // A fixed wait, because the expected result is that nothing happens and there is no change to
    // poll for.
    QTest::qWait(300);  // the tree's first folders load meanwhile: no selection, no history
    EXPECT_EQ(win->history.count(), 0u);
    select(win, root + "/A");
    select(win, root + "/B");
    select(win, root + "/C");
    ASSERT_EQ(historyPaths(win), QStringList({root + "/A", root + "/B", root + "/C"}));
    // The state names the directions in which steps remain: PREV at the newest entry, NEXT at the
    // oldest and both in between.
    EXPECT_EQ(win->history.stateAsString(), "PREV");

    QTest::keyClick(win, Qt::Key_Left, Qt::AltModifier);
    // Each step must have landed before the next key, as the following step starts from the
    // position it leaves.
    ASSERT_TRUE(waitUntil([&]() { return win->currentFile().absoluteFilePath() == root + "/B"; }));
    QTest::keyClick(win, Qt::Key_Left, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&]() { return win->currentFile().absoluteFilePath() == root + "/A"; }));
    // Steps move the position within the history and add no entry, although they change the
    // current file just as a selection does.
    EXPECT_EQ(win->history.count(), 3u);
    EXPECT_EQ(win->history.stateAsString(), "NEXT");
    EXPECT_FALSE(win->navigationBar->btBack->isEnabled());
    EXPECT_TRUE(win->navigationBar->btForward->isEnabled());
    QTest::keyClick(win, Qt::Key_Right, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&]() { return win->currentFile().absoluteFilePath() == root + "/B"; }));
    EXPECT_EQ(win->history.count(), 3u);
    EXPECT_EQ(win->history.stateAsString(), "PREV | NEXT");
    QTest::keyClick(win, Qt::Key_Left, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&]() { return win->currentFile().absoluteFilePath() == root + "/A"; }));

    // A new selection after steps back drops what lay ahead: with A, B, C and the position at A,
    // choosing D leaves A, D. Nothing remains to go forward to.
    select(win, root + "/D");
    EXPECT_EQ(historyPaths(win), QStringList({root + "/A", root + "/D"}));
    EXPECT_EQ(win->history.stateAsString(), "PREV");
    EXPECT_TRUE(win->navigationBar->btBack->isEnabled());
    EXPECT_FALSE(win->navigationBar->btForward->isEnabled());
}

TEST_F(MainWindowTest, UpStopsAtTheRoot) {
    WinFinder* win = app.openWindow(root + "/A");
    ASSERT_TRUE(waitUntil([&]() { return win->currentFile().absoluteFilePath() == root + "/A"; }));
    QTest::keyClick(win, Qt::Key_Up, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&]() { return win->currentFile().absoluteFilePath() == root; }));
    select(win, "/");
    QTest::keyClick(win, Qt::Key_Up, Qt::AltModifier);
    // At "/" the key should change nothing, so the test gives a wrong move time to happen and then
    // checks both the window's file and the tree's selection.
    QTest::qWait(200);
    EXPECT_EQ(win->currentFile().absoluteFilePath(), "/");
    EXPECT_EQ(win->treeView->selectedFile().absoluteFilePath(), "/");
    QTest::keyClick(win, Qt::Key_Down, Qt::AltModifier);
    log.flush();
    EXPECT_EQ(log->count("WinFinder::setup_hotkeys - DOWN"), 1);
    // One from A to the test folder and one at "/": the key is logged even when there is no parent
    // to go to.
    EXPECT_EQ(log->count("WinFinder::setup_hotkeys - UP"), 2);
}

TEST_F(MainWindowTest, TreeColoursFollowTheRootPath) {
    // The text is compared exactly because the later checks look for the colour's "#rrggbb" form
    // in the tree's style sheet.
    EXPECT_EQ(WinFinder::tree_style_sheet(QColor("#f3e7e3")), "QTreeView { background: #f3e7e3; }");
    WinFinder* win = app.openWindow(root);
    ASSERT_TRUE(waitUntil([&]() { return win->currentFile().exists(); }));
    EXPECT_EQ(win->colorRooted, QColor(Qt::white));
    EXPECT_EQ(win->colorUnrooted, QColor("#f3e7e3"));
    // The whole file system, no root path: the unrooted colour from the first paint on.
    EXPECT_TRUE(win->treeView->is_root_path());
    EXPECT_TRUE(win->treeView->styleSheet().contains("#f3e7e3"));
    // The background where no row can be: what lies low in the whole tree depends on how many
    // folders the machine's root and temporary folder hold, so only "/" stays, selected, and
    // folded.
    select(win, "/");
    win->treeView->collapseAll();
    // Reads the background 8 pixels above the viewport's lower edge and first checks that no row
    // lies there. The picture is of the whole tree widget, so the point is mapped from the
    // viewport to it.
    auto treeColour = [win]() {
        QWidget* area = win->treeView->viewport();
        const QPoint below(area->width() / 2, area->height() - 8);
        EXPECT_FALSE(win->treeView->indexAt(below).isValid());
        const QImage shot = win->treeView->grab().toImage();
        return shot.pixelColor(area->mapTo(win->treeView, below));
    };
    EXPECT_EQ(treeColour(), QColor("#f3e7e3"));
    // Choosing a root path in the tree changes two things: the style sheet turns to the rooted
    // colour, and the path is written to the configuration. "/" brings the unrooted colour back.
    win->treeView->set_root_path(root + "/A");
    ASSERT_TRUE(waitUntil([&]() { return win->treeView->styleSheet().contains("#ffffff"); }))
        << win->treeView->styleSheet().toStdString();
    EXPECT_EQ(trovex::config.sRootFolder, root + "/A");
    EXPECT_EQ(treeColour(), QColor(Qt::white));
    win->treeView->set_root_path("/");
    ASSERT_TRUE(waitUntil([&]() { return win->treeView->styleSheet().contains("#f3e7e3"); }));
}

TEST_F(MainWindowTest, RootOfOneCharacterKeepsTheWholeTree) {
    trovex::config.flagUseRootFolder = true;
    trovex::config.sRootFolder = "/";
    WinFinder* win = app.openWindow(root);
    ASSERT_TRUE(waitUntil([&]() { return win->currentFile().exists(); }));
    // "/" sets no root path: the whole tree, in the colour of a tree without one.
    EXPECT_TRUE(win->treeView->is_root_path());
    EXPECT_TRUE(win->treeView->styleSheet().contains("#f3e7e3"));
    // The setting itself stays as configured, though no root path was applied.
    EXPECT_EQ(trovex::config.sRootFolder, "/");
}

TEST_F(MainWindowTest, FilterHotKeysHideAndNewWindow) {
    WinFinder* win = app.openWindow(root);
    ASSERT_TRUE(waitUntil([&]() { return win->currentFile().exists(); }));
    ASSERT_EQ(win->bitsFilter.flags(), 32u);  // the configured favourite
    struct Key {
        Qt::Key key;
        unsigned int bit;
    };
    // Each key switches its own bit on and leaves the others as they are. With the favourite, 32,
    // the sum becomes 32 + 2 + 4 + 8 + 16 + 128 = 190.
    for (const Key k : {Key{Qt::Key_P, 2u}, Key{Qt::Key_N, 4u}, Key{Qt::Key_T, 8u},
                        Key{Qt::Key_S, 16u}, Key{Qt::Key_C, 128u}}) {
        QTest::keyClick(win, k.key, Qt::AltModifier);
        EXPECT_TRUE(win->bitsFilter.isFlag(k.bit)) << k.bit;
    }
    EXPECT_EQ(win->bitsFilter.flags(), 32u | 2 | 4 | 8 | 16 | 128);
    // The same key again takes the bit back, so the keys toggle.
    QTest::keyClick(win, Qt::Key_P, Qt::AltModifier);
    EXPECT_FALSE(win->bitsFilter.isFlag(2));
    // Clears the whole set, including the favourite that was on from the start.
    QTest::keyClick(win, Qt::Key_0, Qt::AltModifier);
    EXPECT_EQ(win->bitsFilter.flags(), 0u);

    // A second setUp changes nothing.
    QWidget* tree = win->treeView;
    // A different folder is passed on purpose: the window must keep the tree it built and not make
    // a second one.
    win->setUp(root + "/B");
    EXPECT_EQ(win->treeView, tree);

    QTest::keyClick(win, Qt::Key_N, Qt::ControlModifier);
    std::vector<WinFinder*> wins;
    ASSERT_TRUE(waitUntil([&]() {
        // The list is rebuilt on each poll; without the clear, one window seen in two polls would
        // count as two.
        wins.clear();
        for (vek::AbstractWindow* w : vek::XTools::getAbstractWindows(false, true))
            if (auto* f = dynamic_cast<WinFinder*>(w)) wins.push_back(f);
        return wins.size() == 2;
    }));
    // The order of the list is not relied on: the new window is whichever is not win.
    WinFinder* other = wins[0] == win ? wins[1] : wins[0];
    EXPECT_EQ(other->getNodeWin(), win->getNodeWin());
    EXPECT_EQ(trovex::WinTray::instance()->getMenu()->actions().size(),
              8);  // 3 entries, 3 lines, 2 windows

    QTest::keyClick(win, Qt::Key_H, Qt::AltModifier);
    EXPECT_FALSE(win->isVisible());
    ASSERT_TRUE(waitUntil([&]() {
        // QIcon has no comparison operator; equal cache keys mean both icons share the same
        // content. A hidden window's tray entry must carry the icon for showing it.
        return win->trayAction()->icon().cacheKey() ==
               trovex::WinTray::instance()->getIconShow().cacheKey();
    }));
}

TEST_F(MainWindowTest, QuitAskedAndRefusedKeepsTheWindows) {
    trovex::config.flagConfirmQuit = true;
    WinFinder* win = app.openWindow(root);
    ASSERT_TRUE(QTest::qWaitForWindowActive(win));
    // Arranged before the key press, because the question box is modal: keyClick returns after the
    // box has been answered, and nothing could be set up in between.
    auto seen = vektest::endModalLater(QStringLiteral("No"));
    QTest::keyClick(win, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(seen->seen);
    EXPECT_EQ(seen->title, "Quit Trovex");
    EXPECT_TRUE(win->isVisible());
    log.flush();
    EXPECT_EQ(log->count("WinFinder::quit_application - CANCEL"), 1);
}

TEST_F(MainWindowTest, TypedPathWithReturnAndTheFirstStartPageOnF3) {
    WinFinder* win = app.openWindow(root);
    ASSERT_TRUE(QTest::qWaitForWindowActive(win));
    ASSERT_TRUE(waitUntil([&]() { return win->currentFile().absoluteFilePath() == root; }));
    vek::XLineEdit* path = win->navigationBar->pathEdit;
    path->setFocus();
    // The focus has to arrive before the typing, as the text and Return are meant for the path
    // field.
    ASSERT_TRUE(waitUntil([&]() { return path->hasFocus(); }));
    path->clear();
    QTest::keyClicks(path, root + "/C");
    QTest::keyClick(path, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&]() { return win->currentFile().absoluteFilePath() == root + "/C"; }));
    log.flush();
    EXPECT_EQ(log->count("WinFinder::setup_hotkeys - FOCUS ON EDIT PATH"), 1);

    QTest::keyClick(win, Qt::Key_F3);
    vek::AbstractWindow* page = nullptr;
    // Searches for a window other than this one, since the page opens as a window of its own.
    ASSERT_TRUE(waitUntil([&]() {
        for (vek::AbstractWindow* w : vek::XTools::getAbstractWindows(true, true))
            if (w != win) page = w;
        return page != nullptr;
    }));
    EXPECT_EQ(page->vekType(), "XBrowserWindow");
}

// A long path in the status bar, a long typed filter on the file-list page and a summary of
// several hundred characters are cut to the room their labels have: the window keeps the width
// it was given (a wider minimum would resize it, and the width would be stored), and each
// label still shows the beginning of its text.
TEST_F(MainWindowTest, LongFiguresAndPathsNeverWidenTheWindow) {
    QString deep = root;
    // Three folder names of 120 characters, each within the usual limit of 255 for one name. With
    // the slashes they add 3 * 121 = 363 characters, more than the 300 expectCut asks for.
    for (const char c : {'p', 'q', 'r'}) deep += QLatin1Char('/') + QString(120, QLatin1Char(c));
    ASSERT_TRUE(QDir().mkpath(deep));
    QString patterns;
    // Gives "*.ext00 " to "*.ext49 ", the number padded to two digits: 50 * 8 = 400 characters,
    // 399 after trimming.
    for (int i = 0; i < 50; ++i) patterns += QStringLiteral("*.ext%1 ").arg(i, 2, 10, QChar('0'));
    patterns = patterns.trimmed();

    WinFinder* win = app.openWindow(root);
    ASSERT_TRUE(waitUntil([&]() { return win->currentFile().absoluteFilePath() == root; }));
    // Taken before any long text is set; expectCut compares the width with this value after each
    // one.
    const int width = win->width();
    auto expectCut = [&](trovex::FigureLabel* label, const QString& name) {
        SCOPED_TRACE(name.toStdString());
        // The layouts settle one level per pass.
        for (int i = 0; i < 8; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(win->width(), width);
        // The actual width could still be right while a layout demands more, so the minimum the
        // window asks for is checked as well.
        EXPECT_LE(win->minimumSizeHint().width(), width);
        EXPECT_GE(label->text().size(), 300);
        const QString shown = label->shownText();
        // U+2026 is the ellipsis that marks the cut. Without it the rest must be a true beginning
        // of the full text, which the label still holds.
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << qPrintable(shown);
        EXPECT_GT(shown.size(), 20) << qPrintable(shown);
        EXPECT_TRUE(label->text().startsWith(shown.chopped(1))) << qPrintable(shown);
        const QImage shot = vektest::grabScreen(win, name);
        const QRect area(label->mapTo(win, QPoint(0, 0)), label->size());
        EXPECT_GT(vektest::colourCount(shot.copy(area)), 2);  // text drawn, not a bare field
        return shot;
    };

    select(win, deep);
    ASSERT_EQ(win->statusLabel->text(), "[" + deep + "]");
    // The tree scrolls to the chosen row once it laid out the rows of the folders it opened.
    vek::XTreeViewFiles* tree = win->treeView;
    // Returns the visible part of the row in viewport coordinates, or an invalid rectangle while
    // the row is not selected or not fully in view from top to bottom. Sideways an overlap is
    // enough, as a deep row may reach past the edge.
    const auto deepRow = [&]() {
        const QModelIndex index = tree->indexFromDir(deep);
        const QRect rect = tree->visualRect(index);
        const QRect view = tree->viewport()->rect();
        const bool shown =
            rect.top() >= view.top() && rect.bottom() <= view.bottom() && rect.intersects(view);
        return tree->selected_ModelIndex() == index && shown ? view & rect : QRect();
    };
    // The picture is taken after this wait; earlier, the row might not have been scrolled into
    // view yet.
    ASSERT_TRUE(waitUntil([&]() { return deepRow().isValid(); }));
    const QImage shot = expectCut(win->statusLabel, "main_window_long_path");
    // The row in the picture: most of it in the colour of the selection.
    const QRect row(tree->viewport()->mapTo(win, deepRow().topLeft()), deepRow().size());
    ASSERT_TRUE(row.isValid());
    const QColor highlight = tree->palette().color(QPalette::Highlight);
    int marked = 0;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right(); ++x)
            marked += vektest::colourNear(shot, x, y, highlight) ? 1 : 0;
    // A third is enough, since the row's text and icon cover part of the highlight.
    EXPECT_GT(marked, row.width() * row.height() / 3)
        << marked << " of " << row.width() << "x" << row.height();

    // Alt+P toggles, so the flags are reset first; with the pattern bit already on, the key would
    // switch it off.
    win->bitsFilter.reset_flags(true);
    QTest::keyClick(win, Qt::Key_P, Qt::AltModifier);
    QTest::keyClicks(win->comboPattern->lineEdit(), patterns);
    QTest::keyClick(win->comboPattern->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&]() {
        return win->stackPages->currentWidget() == win->pageScanDirResult &&
               !win->labelScanFilter->text().isEmpty();
    }));
    // The last of the 50 patterns is in the label's full text, so the cut affects what is drawn
    // and not what is stored.
    EXPECT_TRUE(win->labelScanFilter->text().contains("*.ext49"));
    expectCut(win->labelScanFilter, "main_window_long_filter");

    QTest::keyClick(win, Qt::Key_Escape);
    // The second Alt+P takes the pattern filter back and Alt+C turns on the content filter, so
    // that the next search goes by content alone.
    QTest::keyClick(win, Qt::Key_P, Qt::AltModifier);
    QTest::keyClick(win, Qt::Key_C, Qt::AltModifier);
    // A holds one file, notes.txt, and its first line is "alpha", which is why the summary begins
    // with a total of 1.
    select(win, root + "/A");
    QTest::keyClicks(win->comboContent->lineEdit(), QStringLiteral("alpha"));
    QTest::keyClick(win->comboContent->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&]() {
        return win->stackPages->currentWidget() == win->pageFindContentsResult &&
               win->labelFindSummary->text().startsWith("files-total:1 => ");
    })) << qPrintable(win->labelFindSummary->text());
    // The figures of a large search, stopped: several hundred characters.
    QStringList figures;
    // The real summary is repeated to reach the length: 36 characters of introduction, six copies
    // and five separators of two. expectCut's 300 thus needs at least 43 characters in one copy.
    for (int i = 0; i < 6; ++i) figures << win->labelFindSummary->text();
    win->labelFindSummary->setText("Search cancelled, partial figures - " + figures.join(", "));
    expectCut(win->labelFindSummary, "main_window_long_summary");
}
