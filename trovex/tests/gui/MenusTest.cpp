// The main window's menus, built as the right clicks build them and read entry by entry;
// chosen entries run their steps (bookmark dialogs, clipboard, tree, status bar, combo box).
#include "gui/WinFinder.h"
#include "dir/AbstractPreviewDir.h"
#include "find/FileResult.h"
#include "find/PanelResults.h"
#include "gui/config/Bookmarks.h"
#include "gui/config/WinFinderConfig.h"
#include "gui/dia/DiaBookmark.h"

#include "AppKernel.h"
#include "LoggedTest.h"
#include "ModalBoxes.h"
#include "QtPrint.h"
#include "Screens.h"
#include "TestFiles.h"

#include "vek/XTree.h"
#include "vek/plind/XAction.h"
#include "vek/plind/XComboBox.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XStatusBar.h"
#include "vek/plind/XTableViewClassic.h"
#include "vek/plind/XTreeViewFiles.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

using trovex::Bookmark;
using trovex::Bookmarks;
using trovex::WinFinder;
using trovextest::AppKernel;
using trovextest::waitUntil;

namespace {

// Turns a menu into a flat list that can be compared whole, with a separator written as "-". A
// menu of View, a separator and Rename gives View, "-", Rename, so the place of each separator is
// tested along with the entries.
QStringList entriesOf(const QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions()) out << (a->isSeparator() ? QString("-") : a->text());
    return out;
}

// Finds an entry by its exact text and gives null when there is none. The tests use that null to
// prove an entry absent, so a caller that needs the entry has to check before using it. Of two
// entries with equal texts the first is found.
QAction* entry(const QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text) return a;
    return nullptr;
}

// Builds an expected list in the language the menus are shown in, by sending each text through
// vek::xt. The "-" is passed over, because it is the mark entriesOf() sets and not a text of the
// menu.
QStringList xts(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts) out << (QString(t) == "-" ? QString("-") : vek::xt(t));
    return out;
}

// What the next popup menu shows; it is closed at once.
std::shared_ptr<QStringList> nextPopup() {
    // The list is shared between the caller and the timer, since this function returns long before
    // the timer fires. It is still empty on return and stays empty if no menu is open at that
    // moment.
    auto seen = std::make_shared<QStringList>();
    // Call this before the step that opens the menu. A menu that runs its own event loop holds up
    // the caller, and the timer still fires inside that loop.
    QTimer::singleShot(300, [seen] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            if (auto* m = qobject_cast<QMenu*>(popup)) *seen = entriesOf(m);
            // Closing the popup also ends a menu that blocks its caller, so the test can go on.
            popup->close();
        }
    });
    return seen;
}

// Gives each test a window on a small data folder inside a temporary directory, with default
// settings and no bookmarks. Settings and bookmarks are global to the program, so SetUp() resets
// them, or one test would see what another left behind.
class MenusTest : public vektest::LoggedTest {
protected:
    void SetUp() override {
        vektest::LoggedTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Set before anything below asks for the configuration directory or the bookmarks file.
        app.root->setFile(dir.filePath("conf/trovex.xml"));
        QDir().mkpath(vek::XTools::get_absolute_config_dir().absolutePath());
        // Both the bookmarks in memory and their file are cleared. Clearing one alone would leave
        // entries from an earlier test in the other.
        Bookmarks::tree().clear();
        QFile::remove(Bookmarks::file().absoluteFilePath());
        trovex::config = trovex::WinFinderConfig();
        folder = dir.filePath("data");
        // mkpath makes the missing parents too, so this one call creates both the data folder and
        // its sub folder.
        QDir().mkpath(folder + "/sub");
        file = folder + "/notes.txt";
        vektest::writeFile(file, "text");
        // Opened last, when the settings are reset and the folder has its content.
        win = app.openWindow(folder);
    }
    // Waits with the event loop running: the entries run in the GUI thread.
    bool logged(const QString& text) {
        return waitUntil([&] { return log->contains(text); });
    }
    // Triggers the entry directly, so the menu need not be on the screen. The ASSERT leaves this
    // helper and not the calling test, which goes on after a missing entry with the failure
    // recorded.
    void choose(const QMenu* menu, const QString& text) {
        QAction* a = entry(menu, text);
        ASSERT_NE(a, nullptr) << text.toStdString();
        a->trigger();
        QTest::qWait(300);  // the entries run 200 ms after the choice
    }

    // Declared before the temporary directory, so it is built first and destroyed last. The
    // directory is removed while the application object still exists.
    AppKernel app;
    QTemporaryDir dir;
    QString folder, file;
    WinFinder* win = nullptr;
};

}  // namespace

// The lists are compared whole, so an added, missing or moved entry fails the test. A writable
// file has the Rename and Delete group on top of the read-only list, while a folder has no View or
// Open entries and ends with Deep Info where a file has Properties.
TEST_F(MenusTest, FileAndFolderMenusDifferAsTheirKindAsks) {
    struct Case {
        bool isFile;
        bool readOnly;
        QStringList entries;
    } cases[] = {
        {true, true,
         xts({"View", "View with ...", "Tree", "-", "Open with ...", "Open with Default Program",
              "-", "Window", "File Manager", "Terminal", "-", "Copy Path to Clipboard",
              "Copy Filename to Clipboard", "-", "Web Search", "-", "Add Bookmark", "-",
              "Properties"})},
        {true, false,
         xts({"View",
              "View with ...",
              "Tree",
              "-",
              "Open with ...",
              "Open with Default Program",
              "-",
              "Rename",
              "Delete",
              "-",
              "Window",
              "File Manager",
              "Terminal",
              "-",
              "Copy Path to Clipboard",
              "Copy Filename to Clipboard",
              "-",
              "Web Search",
              "-",
              "Add Bookmark",
              "-",
              "Properties"})},
        {false, true,
         xts({"Tree", "-", "Window", "File Manager", "Terminal", "-", "Copy Path to Clipboard",
              "Copy Filename to Clipboard", "-", "Web Search", "-", "Add Bookmark", "-",
              "Deep Info"})},
    };
    for (const Case& c : cases) {
        // The flag is set before the menu is built, and each case builds a new menu, so the
        // entries follow the flag of that case.
        trovex::config.flag_trx_read_only = c.readOnly;
        // The caller owns the menu that is returned. The unique_ptr deletes it at the end of each
        // round.
        std::unique_ptr<vek::XMenu> menu(
            win->build_menu_file(QFileInfo(c.isFile ? file : folder + "/sub"), nullptr));
        EXPECT_EQ(entriesOf(menu.get()), c.entries) << c.isFile << c.readOnly;
        if (!c.isFile) {
            EXPECT_EQ(entry(menu.get(), vek::xt("Deep Info"))->toolTip(),
                      vek::xt("Count files recursively"));
        }
    }
}

// The tree menu is the file menu without its Tree entry, for the file is picked in the tree
// already. The separator that follows Tree in the file menu comes right after "View with ..."
// here, and must not appear twice.
TEST_F(MenusTest, TreeMenuHasNoTreeEntryAndOneSeparatorBeforeOpenWith) {
    trovex::config.flag_trx_read_only = true;
    std::unique_ptr<vek::XMenu> menu(win->build_menu_tree(QFileInfo(file)));
    EXPECT_EQ(entriesOf(menu.get()),
              xts({"View", "View with ...", "-", "Open with ...", "Open with Default Program", "-",
                   "Window", "File Manager", "Terminal", "-", "Copy Path to Clipboard",
                   "Copy Filename to Clipboard", "-", "Web Search", "-", "Add Bookmark", "-",
                   "Properties"}));
    std::unique_ptr<vek::XMenu> folderMenu(win->build_menu_tree(QFileInfo(folder)));
    EXPECT_EQ(entriesOf(folderMenu.get()).last(), vek::xt("Deep Info"));
    // Without a tool tip of its own the toolkit shows the entry text.
    EXPECT_EQ(entry(folderMenu.get(), vek::xt("Deep Info"))->toolTip(), vek::xt("Deep Info"));
    // The lookup below reads the log once without waiting, so the log is flushed first.
    log.flush();
    EXPECT_TRUE(log->contains("WinFinder::on_contextMenu_treeView, fi:" + file));
}

// Both menus end in the folder preview's onDeepInfo but take different ways there. The file menu
// reaches it through the right side's step, the tree menu through on_deep_view. The log lines tell
// the two ways apart.
TEST_F(MenusTest, DeepInfoOfBothMenusReachesTheWindowsFolderPreview) {
    const QString sub = folder + "/sub";
    std::unique_ptr<vek::XMenu> fileMenu(win->build_menu_file(QFileInfo(sub), nullptr));
    choose(fileMenu.get(), vek::xt("Deep Info"));
    ASSERT_TRUE(logged("PreviewDir::onDeepInfo"));
    EXPECT_TRUE(log->contains("WinFinder::on_contextMenu_rightSide - prev dir, deep info"));
    // This has to be checked before the tree menu is used, because that choice logs on_deep_view.
    EXPECT_FALSE(log->contains("WinFinder::on_deep_view"));

    std::unique_ptr<vek::XMenu> treeMenu(win->build_menu_tree(QFileInfo(sub)));
    choose(treeMenu.get(), vek::xt("Deep Info"));
    // The log still holds the line of the first choice, so looking for the text alone would
    // succeed at once. Only a count of two shows that the second choice arrived.
    ASSERT_TRUE(waitUntil([&] { return log->count("PreviewDir::onDeepInfo") == 2; }));
    EXPECT_TRUE(log->contains("WinFinder::on_contextMenu_treeView - deep view"));
    EXPECT_TRUE(log->contains("WinFinder::on_deep_view, fi:" + sub));
    // Still one, so the tree menu did not pass through the step of the right side.
    EXPECT_EQ(log->count("WinFinder::on_contextMenu_rightSide - prev dir, deep info"), 1);
}

// One menu, built once for the file, serves all the choices. Their effects are polled, since an
// entry runs some time after it was triggered.
TEST_F(MenusTest, EntriesRunTheirSteps) {
    trovex::config.flag_trx_read_only = false;
    std::unique_ptr<vek::XMenu> menu(win->build_menu_file(QFileInfo(file), nullptr));
    choose(menu.get(), vek::xt("Copy Path to Clipboard"));
    EXPECT_TRUE(waitUntil([&] { return QApplication::clipboard()->text() == file; }));
    choose(menu.get(), vek::xt("Copy Filename to Clipboard"));
    EXPECT_TRUE(waitUntil([&] { return QApplication::clipboard()->text() == "notes.txt"; }));
    choose(menu.get(), vek::xt("Tree"));
    EXPECT_TRUE(
        waitUntil([&] { return win->treeView->selectedFile().absoluteFilePath() == file; }));
    // Rename and Delete ask first; cancelled, the file stays.
    auto rename = vektest::endModalLater(vek::xt("Cancel"));
    // The timer that presses Cancel is set up before this choice. The dialog is modal and opens
    // while choose() is still waiting, so there would be no later chance to answer it.
    choose(menu.get(), vek::xt("Rename"));
    ASSERT_TRUE(waitUntil([&] { return rename->seen; }));
    // The input starts out with the present name of the file.
    EXPECT_EQ(rename->field, "notes.txt");
    auto del = vektest::endModalLater(vek::xt("No"));
    choose(menu.get(), vek::xt("Delete"));
    ASSERT_TRUE(waitUntil([&] { return del->seen; }));
    EXPECT_TRUE(del->text.contains(file));
    choose(menu.get(), vek::xt("Properties"));
    // The test has no pointer to the new window, so it is looked for by its title among all
    // windows of the program.
    EXPECT_TRUE(waitUntil([&] {
        for (vek::AbstractWindow* w : vek::XTools::getAbstractWindows(false, false))
            if (w->mainWidget()->windowTitle() == "notes.txt") return true;
        return false;
    }));
    EXPECT_TRUE(QFileInfo::exists(file));
    // Counted after the Properties window has opened, so the Window entry accounts for exactly one
    // more.
    const int windows = int(vek::XTools::getAbstractWindows(false, false).size());
    choose(menu.get(), vek::xt("Window"));
    EXPECT_TRUE(waitUntil(
        [&] { return int(vek::XTools::getAbstractWindows(false, false).size()) == windows + 1; }));
}

// Follows one bookmark through adding, a blank edit, a real edit and removal. After each step the
// store is checked, and the bytes of the file show which of the steps wrote it.
TEST_F(MenusTest, BookmarkEntriesAddEditAndRemove) {
    const QString sub = folder + "/sub";
    std::unique_ptr<vek::XMenu> menu(win->build_menu_file(QFileInfo(sub), nullptr));
    auto seen = vektest::endModalLater([](QWidget* w) {
        auto* dia = dynamic_cast<trovex::DiaBookmark*>(w);
        ASSERT_NE(dia, nullptr);
        // The path is what a bookmark is looked up by, so the dialog lets the title be changed but
        // not the path.
        EXPECT_TRUE(dia->editPath->isReadOnly());
        // The blanks around the title are there on purpose: the store is expected to hold "Sub
        // folder" without them.
        dia->editName->setText("  Sub folder ");
        QTest::mouseClick(vektest::findButton(w, vek::xt("OK")), Qt::LeftButton);
    });
    choose(menu.get(), vek::xt("Add Bookmark"));
    ASSERT_TRUE(waitUntil([&] { return Bookmarks::has_bookmark(sub); }));
    EXPECT_EQ(seen->title, vek::xt("Bookmark"));
    // The field was read before the lambda typed into it, so it shows the title the dialog
    // suggests, which is the folder's name.
    EXPECT_EQ(seen->field, "sub");
    EXPECT_EQ(Bookmarks::from_tree(), Bookmarks::List({{"Sub folder", sub}}));
    // Kept to compare with the file after the edit.
    const QByteArray saved = vektest::readFile(Bookmarks::file().absoluteFilePath());
    EXPECT_FALSE(saved.isEmpty());

    // The entries are settled when a menu is built. The first menu still offers Add Bookmark, so a
    // new one is needed to see Edit and Remove.
    std::unique_ptr<vek::XMenu> again(win->build_menu_file(QFileInfo(sub), nullptr));
    EXPECT_EQ(
        entriesOf(again.get()).mid(entriesOf(again.get()).indexOf(vek::xt("Edit Bookmark")), 2),
        xts({"Edit Bookmark", "Remove Bookmark"}));
    EXPECT_EQ(entry(again.get(), vek::xt("Add Bookmark")), nullptr);
    // A blank title keeps the old one.
    vektest::endModalLater([](QWidget* w) {
        dynamic_cast<trovex::DiaBookmark*>(w)->editName->setText("   ");
        QTest::mouseClick(vektest::findButton(w, vek::xt("OK")), Qt::LeftButton);
    });
    choose(again.get(), vek::xt("Edit Bookmark"));
    // A blank title changes nothing in the store that could be waited for. The log line tells that
    // the step has run, so the title is not checked too early.
    ASSERT_TRUE(logged("bm:," + sub));
    EXPECT_EQ(Bookmarks::get_bookmark(sub).title, "Sub folder");
    vektest::endModalLater([](QWidget* w) {
        dynamic_cast<trovex::DiaBookmark*>(w)->editName->setText("Renamed");
        QTest::mouseClick(vektest::findButton(w, vek::xt("OK")), Qt::LeftButton);
    });
    choose(again.get(), vek::xt("Edit Bookmark"));
    ASSERT_TRUE(waitUntil([&] { return Bookmarks::get_bookmark(sub).title == "Renamed"; }));
    const QByteArray renamed = vektest::readFile(Bookmarks::file().absoluteFilePath());
    // Different bytes show that an edit writes the file at once, unlike the removal below.
    EXPECT_NE(renamed, saved);

    // Removal stays in the store; the exit writes the file.
    choose(again.get(), vek::xt("Remove Bookmark"));
    EXPECT_TRUE(waitUntil([&] { return !Bookmarks::has_bookmark(sub); }));
    EXPECT_EQ(vektest::readFile(Bookmarks::file().absoluteFilePath()), renamed);
}

// Covers both ways to an empty store, the key and the direct call, and then the menu for three
// bookmarks.
TEST_F(MenusTest, BookmarksMenuOrInfoBoxWhenThereAreNone) {
    auto box = vektest::endModalLater(QString());
    QTest::keyClick(win, Qt::Key_B, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return box->seen; }));
    EXPECT_EQ(box->title, "Bookmarks");
    EXPECT_TRUE(
        box->text.contains("There are actually no bookmarks!\nHow to create ?\nContext "
                           "Menu somewhere\nand select add bookmark!"))
        << box->text.toStdString();
    // With no bookmarks there is no menu at all, so a caller must check for null before it opens
    // one.
    EXPECT_EQ(win->build_bookmarks_menu(), nullptr);

    // Two bookmarks share a path. Both must show up in the menu, in the order they were stored and
    // not sorted by title.
    Bookmarks::to_tree({{"Data", folder}, {"Sub", folder + "/sub"}, {"Data again", folder}});
    std::unique_ptr<vek::XMenu> menu(win->build_bookmarks_menu());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(entriesOf(menu.get()),
              QStringList({"Data", "Sub", "Data again", "-", vek::xt("Edit Bookmarks")}));
    EXPECT_EQ(entry(menu.get(), "Sub")->toolTip(), folder + "/sub");
    // A QMenu does not show the tool tips of its entries unless this is switched on, and the path
    // of a bookmark is found there.
    EXPECT_TRUE(menu->toolTipsVisible());
    choose(menu.get(), "Sub");
    EXPECT_TRUE(waitUntil(
        [&] { return win->treeView->selectedFile().absoluteFilePath() == folder + "/sub"; }));
    // popup() returns at once, unlike exec(), so the picture can be taken while the menu is open.
    menu->popup(win->mapToGlobal(QPoint(40, 40)));
    const QImage image = vektest::grabScreen(menu.get(), "menu-bookmarks");
    EXPECT_FALSE(vektest::isBlank(image));
    menu->hide();

    // "Edit Bookmarks" opens the editor at its size; Cancel changes nothing.
    auto editor = vektest::endModalLater(vek::xt("Cancel"));
    choose(menu.get(), vek::xt("Edit Bookmarks"));
    ASSERT_TRUE(waitUntil([&] { return editor->seen; }));
    EXPECT_EQ(editor->title, vek::xt("Edit Bookmarks"));
    EXPECT_EQ(Bookmarks::from_tree().size(), 3u);
}

// Works through the entries of the configuration menu in turn. The second window is there to show
// which effects stay with the window whose menu was used.
TEST_F(MenusTest, ConfigMenuSwitchesAndLaterSteps) {
    WinFinder* other = app.openWindow(folder);
    trovex::config.flagStatusBar = true;
    // Brings the windows in line with the flag just set, so that both status bars start out
    // visible.
    WinFinder::apply_status_bar_flag();
    std::unique_ptr<vek::XMenu> menu(win->build_config_menu());
    // Only the last text goes through vek::xt. The others are compared as fixed English texts, and
    // so choose() gets them untranslated further down.
    EXPECT_EQ(entriesOf(menu.get()),
              QStringList({"Mouse Over Info", "Status Bar", "-", "Configuration Dialog", "-",
                           vek::xt("Language Editor")}));
    EXPECT_TRUE(entry(menu.get(), "Status Bar")->isChecked());
    choose(menu.get(), "Status Bar");
    EXPECT_TRUE(waitUntil([&] { return !win->statusBar->isVisible(); }));
    EXPECT_FALSE(trovex::config.flagStatusBar);
    // The flag is shared by the windows, but the choice hides just the bar of its own window. The
    // other bar stays as it was.
    EXPECT_TRUE(other->statusBar->isVisible());
    // The present value is read and not assumed, so the test asks for a switch whatever the
    // default is.
    const bool mouseOver = trovex::config.flagTreeMouseOverInfo;
    choose(menu.get(), "Mouse Over Info");
    EXPECT_TRUE(waitUntil([&] { return trovex::config.flagTreeMouseOverInfo != mouseOver; }));
    auto dialog = vektest::endModalLater(vek::xt("Cancel"));
    choose(menu.get(), "Configuration Dialog");
    ASSERT_TRUE(waitUntil([&] { return dialog->seen; }));
    EXPECT_EQ(dialog->title, vek::xt("Trovex -  Configuraton"));
    EXPECT_TRUE(log->waitFor("dia cancel"));
    choose(menu.get(), vek::xt("Language Editor"));
    EXPECT_TRUE(waitUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == "Trovex - Language Editor") return true;
        return false;
    }));
}

// The menu belongs to the pattern box, yet a chosen expression goes into the content box. The
// switch decides whether the expressions are offered, and it is set before each menu is built.
TEST_F(MenusTest, ComboMenuFillsTheContentBoxOnlyWithTheRegexSwitchOn) {
    win->propRegEx = false;
    std::unique_ptr<vek::XMenu> plain(win->build_combo_menu(win->comboPattern));
    EXPECT_EQ(entriesOf(plain.get()).last(), "Edit History");
    EXPECT_EQ(entry(plain.get(), "Regular Expression"), nullptr);

    win->propRegEx = true;
    std::unique_ptr<vek::XMenu> menu(win->build_combo_menu(win->comboPattern));
    // The comparison starts at "Edit History" and leaves out the entries before it.
    EXPECT_EQ(entriesOf(menu.get()).mid(entriesOf(menu.get()).indexOf("Edit History")),
              QStringList({"Edit History", "-", "Regular Expression"}));
    QMenu* sub = entry(menu.get(), "Regular Expression")->menu();
    EXPECT_EQ(entriesOf(sub), QStringList({"EMails", "HTML Title", "XML Entities"}));
    // Gives the pattern box a known text, so that it can be shown to keep it when the expression
    // is chosen.
    win->comboPattern->setEditText("*.txt");
    choose(sub, "HTML Title");
    EXPECT_TRUE(waitUntil(
        [&] { return win->comboContent->currentText() == "<title[^>]*>([^<]+)</title>"; }));
    EXPECT_EQ(win->comboPattern->currentText(), "*.txt");

    // The history editor: cancelled, the box keeps its items.
    win->comboPattern->set_data(std::vector<QString>{"*.txt", "*.md"}, false);
    auto editor = vektest::endModalLater(vek::xt("Cancel"));
    choose(menu.get(), "Edit History");
    ASSERT_TRUE(waitUntil([&] { return editor->seen; }));
    EXPECT_EQ(editor->title, vek::xt("History Editor"));
    EXPECT_EQ(win->comboPattern->items(), (std::vector<QString>{"*.txt", "*.md"}));
}

TEST_F(MenusTest, FileMenuScreen) {
    trovex::config.flag_trx_read_only = false;
    std::unique_ptr<vek::XMenu> menu(win->build_menu_file(QFileInfo(file), nullptr));
    menu->popup(win->mapToGlobal(QPoint(40, 40)));
    const QImage image = vektest::grabScreen(menu.get(), "menu-file");
    EXPECT_FALSE(vektest::isBlank(image));
    // The menu of a writable file has 15 entries besides its separators. At 18 pixels each the
    // picture must be higher than 270 pixels, which a menu cut short would not reach.
    EXPECT_GT(image.height(), 15 * 18);
    menu->hide();
}

// Fires the signals and listeners that a right click ends in, without a mouse, and reads the menu
// that opens.
TEST_F(MenusTest, RightClicksOfTreeFolderPreviewAndBarOpenTheirMenus) {
    trovex::config.flag_trx_read_only = true;
    auto tree = nextPopup();
    win->treeView->listenerFileContextMenu.fire(QFileInfo(file));
    // The list is read with no wait after fire(), so the test relies on the menu holding up that
    // call until the timer has closed it. value() gives an empty text for a list that is too
    // short, where an index would crash.
    EXPECT_EQ(tree->value(1), vek::xt("View with ..."));
    EXPECT_FALSE(tree->contains(vek::xt("Tree")));

    auto preview = nextPopup();
    win->containerPreview->previewDirectory()->listenerContextMenu.fire(QFileInfo(file));
    // The third entry tells the menus apart: it is Tree in the file menu, but a separator in the
    // tree menu.
    EXPECT_EQ(preview->value(2), vek::xt("Tree"));

    win->propRegEx = true;
    auto combo = nextPopup();
    emit win->comboContent->lineEdit()->customContextMenuRequested(QPoint(2, 2));
    EXPECT_TRUE(combo->contains("Edit History"));
    EXPECT_TRUE(combo->contains("Regular Expression"));
}

TEST_F(MenusTest, ResultRowMenuOpensWithTheResultPanelsContext) {
    trovex::config.flag_trx_read_only = false;
    trovex::FileResult result;
    result.file = QFileInfo(file);
    std::unique_ptr<vek::XMenu> menu(win->build_result_menu(result));
    const QStringList texts = entriesOf(menu.get());
    // Only the end of the menu is laid down here. What stands before it is left open, so the
    // result panel may change its own entries without breaking this test.
    const QStringList mine =
        xts({"Open with ...", "Open with Default Program", "-", "Rename", "Delete", "-",
             "Copy Path to Clipboard", "Copy Filename to Clipboard", "-", "Web Search", "-",
             "Add Bookmark", "-", "Properties"});
    // Guards the subtraction below. A menu of 17 entries is compared from index 3 on with these
    // 14, while a shorter menu would give a negative start.
    ASSERT_GE(texts.size(), mine.size());
    EXPECT_EQ(texts.mid(texts.size() - mine.size()), mine) << texts.join('|').toStdString();
    // The map records the result panel's container for the program's output.
    EXPECT_EQ(win->mapProgramOutput["contextPreview"].value<QPointer<QObject>>().data(),
              static_cast<QObject*>(win->panelResults->context().getContainer()));
    // Checked before any entry is chosen, so building the menu is enough to record the file.
    EXPECT_EQ(win->mapProgramOutput["file"].toString(), file);
    choose(menu.get(), vek::xt("Copy Filename to Clipboard"));
    EXPECT_TRUE(waitUntil([&] { return QApplication::clipboard()->text() == "notes.txt"; }));
}

TEST_F(MenusTest, ARightClickOnARowOfANameOnlySearchOpensTheFileMenu) {
    trovex::config.flag_trx_read_only = false;
    win->panelResults->setFileResultsSimple(trovextest::listed({QFileInfo(file)}));
    vek::XTableViewClassic* table = win->panelResults->table();
    table->setCurrentIndex(table->model()->index(0, 0));
    auto seen = nextPopup();
    // sendEvent delivers at once and does not take the event over, so it can live on the stack. It
    // goes to the viewport, the part of a table view that receives the mouse.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5));
    QApplication::sendEvent(table->viewport(), &click);
    EXPECT_TRUE(logged("WinFinder::setUp, context menu for <" + file + ">"));
    EXPECT_TRUE(waitUntil([&] { return !seen->isEmpty(); }));
    EXPECT_TRUE(seen->contains(vek::xt("Rename"))) << seen->join('|').toStdString();
    EXPECT_TRUE(seen->contains(vek::xt("Properties")));
}
