// The main window's keys that act on what the mouse or the focus points at: Control + a key
// over a folder in the tree, the kernel's key lists after a window closed, the cycle hot key,
// and the dark colours.
#include "AppKernel.h"

#include "LoggedTest.h"
#include "QtPrint.h"
#include "Screens.h"

#include "dir/PreviewDir.h"
#include "dir/impl/private_PreviewDir.h"

#include "vek/plind/PreviewAscii.h"
#include "vek/plind/PreviewHex.h"
#include "vek/plind/XTableWidget.h"
#include "vek/plind/XTreeViewFiles.h"

#include <QCursor>
#include <QTemporaryDir>
#include <QTimer>

using trovex::WinFinder;
using trovextest::AppKernel;
using trovextest::waitUntil;

namespace {

// Each test gets a folder that holds one subfolder and one text file, and opens its window there
// itself, after changing the settings it needs.
class ShiftControlTest : public vektest::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Resolved, because currentFile() is compared with paths built from this text.
        root = QFileInfo(dir.path()).canonicalFilePath();
        QDir(root).mkpath("sub");
        trovextest::writeBytes(root + "/a.txt", "alpha\n");
        // The configuration is global and some tests change it. Resetting it before a window opens
        // keeps one test's settings out of the next.
        trovex::config = trovex::WinFinderConfig();
    }

    QTemporaryDir dir;
    QString root;
    AppKernel app;
};

}  // namespace

TEST_F(ShiftControlTest, ControlKeyOverAFolderSelectsIt) {
    WinFinder* win = app.openWindow(root);
    // The window reaches its start folder some time after opening. Without the wait that late step
    // could undo the selection made below.
    ASSERT_TRUE(waitUntil([&]() { return win->currentFile().absoluteFilePath() == root; }));
    win->on_treeView_selectFile_tree_forceView(QFileInfo(root + "/sub"));
    EXPECT_EQ(win->currentFile().absoluteFilePath(), root + "/sub");
    // A path that does not exist is ignored, and the folder chosen before stays the current file.
    win->on_treeView_selectFile_tree_forceView(QFileInfo(root + "/missing"));
    EXPECT_EQ(win->currentFile().absoluteFilePath(), root + "/sub");
}

TEST_F(ShiftControlTest, KeysAfterAWindowClosedTouchNothingOfIt) {
    // Counted before the window opens, as the kernel may have handlers of its own. The check is
    // that the numbers return to these, not to zero.
    const unsigned int pressBefore = app.kernel->listenerKeyPress.count();
    const unsigned int releaseBefore = app.kernel->listenerKeyRelease.count();
    WinFinder* win = app.openWindow(root);
    QPointer<WinFinder> guard(win);
    EXPECT_GE(win->idShiftKeyPress, 0);
    EXPECT_EQ(app.kernel->listenerKeyPress.count(), pressBefore + 1);
    win->close();
    ASSERT_TRUE(waitUntil([&]() {
        // A closed window is deleted through a deferred event, which is asked for here by its
        // type. The guard turns null once the object is really gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return guard.isNull();
    }));
    // The closed window's handlers left the kernel's lists with it.
    EXPECT_EQ(app.kernel->listenerKeyPress.count(), pressBefore);
    EXPECT_EQ(app.kernel->listenerKeyRelease.count(), releaseBefore);
    log.flush();
    // Flushed and then cleared, so lines written while the window lived cannot be counted below.
    log->clear();
    vek::XTools::set_modifier(Qt::ControlModifier);
    // Fires both lists with Control recorded, as a key press would. A handler left behind would
    // run on the deleted window or write its line to the log.
    app.kernel->listenerKeyPress.fire();
    app.kernel->listenerKeyRelease.fire();
    // The recorded modifiers are shared by the whole process, so they are cleared for the tests
    // that follow.
    vek::XTools::set_modifier(0);
    log.flush();
    EXPECT_EQ(log->count("WinFinder::setUp_shift_control, TREE-LEFT"), 0);
}

TEST_F(ShiftControlTest, CycleHotKeyNeedsTheExactModifiersAndIsOffAtZero) {
    WinFinder* win = app.openWindow(root);
    ASSERT_TRUE(QTest::qWaitForWindowActive(win));
    ASSERT_TRUE(waitUntil([&]() { return win->currentFile().exists(); }));
    // The cycle reaches the window from a text view of its previews: it logs that stop.
    QWidget* text = nullptr;
    // Found by the class name in its meta-object; if several match, the last one is taken.
    for (QWidget* w : win->containerPreview->findChildren<QWidget*>()) {
        if (QString(w->metaObject()->className()).contains("XTextView")) text = w;
    }
    ASSERT_NE(text, nullptr);
    text->setFocus();
    // The line counted below depends on where the focus is, so the focus must have arrived before
    // the first case.
    ASSERT_TRUE(waitUntil([&]() { return QApplication::focusWidget() == text; }));
    struct Case {
        unsigned int stored;
        unsigned int held;
        bool reaches;
    };
    // The held bits must equal the stored ones. 0x04000000 lacks the bit 0x02000000, and
    // 0x0E000000 has 0x08000000 too many, so neither reaches the window. In the last case both are
    // 0 and equal, yet a stored 0 means that the key is off.
    const Case cases[] = {{0x06000000, 0x06000000, true},
                          {0x06000000, 0x04000000, false},
                          {0x06000000, 0x0E000000, false},
                          {0, 0, false}};
    for (const Case& c : cases) {
        // The log is emptied for each case, so the count below belongs to this case alone.
        log.flush();
        log->clear();
        trovex::config.HotkeyCyclePreviews = c.stored;
        vek::XTools::set_modifier(c.held);
        trovex::FindApplication::on_hotkey_cycle_previews();
        log.flush();
        EXPECT_EQ(log->count("WinFinder::key_cycle_previews, TextView-Result"), c.reaches ? 1 : 0)
            << std::hex << c.stored << " " << c.held;
    }
    vek::XTools::set_modifier(0);
}

TEST_F(ShiftControlTest, DarkStyleColours) {
    // The style goes in before the window opens, because the window's colours are checked as they
    // stand after opening.
    app.app->setString("VEKSTYLE", "dark");
    app.kernel->setupVekStyle();
    ASSERT_TRUE(vek::KernelGUI::isVekStyleDark());
    EXPECT_EQ(trovex::icon_path("find.svg"), ":/trx/icons/dark/find.svg");
    trovex::config.flagUseRootFolder = true;
    trovex::config.sRootFolder = root;
    WinFinder* win = app.openWindow(root);
    ASSERT_TRUE(waitUntil([&]() { return win->currentFile().exists(); }));
    EXPECT_EQ(win->colorRooted, QColor("#1d2125"));
    EXPECT_EQ(win->colorUnrooted, QColor("#212245"));
    // Rooted at the test folder: the rooted colour.
    ASSERT_TRUE(waitUntil([&]() { return win->treeView->styleSheet().contains("#1d2125"); }));
    // The style sheet may be set before the tree is painted with it; the pause lets the painting
    // finish before the picture is taken.
    QTest::qWait(200);
    const QImage shot = vektest::grabScreen(win, "main_window_dark");
    EXPECT_FALSE(vektest::isBlank(shot));
    // Halfway across and 8 pixels above the lower edge of the tree, away from the few rows at its
    // top, so that the background is sampled and not a name.
    const QPoint inTree =
        win->treeView->mapTo(win, QPoint(win->treeView->width() / 2, win->treeView->height() - 8));
    EXPECT_TRUE(vektest::colourNear(shot, inTree.x(), inTree.y(), QColor("#1d2125")))
        << shot.pixelColor(inTree).name().toStdString();
}

TEST_F(ShiftControlTest, ControlKeyOverATextFileForcesHexOrTextPreview) {
    // Set before the window opens; the last checks of this test show that the text preview got
    // these values. The 2 comes out as LINE_INFO_BOTTOM_RIGHT.
    trovex::config.fontSize = 19;
    trovex::config.flagRuler = false;
    trovex::config.li_pos = 2;
    WinFinder* win = app.openWindow(root);
    ASSERT_TRUE(QTest::qWaitForWindowActive(win));
    ASSERT_TRUE(waitUntil([&]() { return win->currentFile().absoluteFilePath() == root; }));
    vek::PreviewHex* hex = nullptr;
    vek::PreviewAscii* text = nullptr;
    for (vek::Preview* p : win->containerPreview->previews()) {
        if (auto* h = dynamic_cast<vek::PreviewHex*>(p)) hex = h;
        if (auto* t = dynamic_cast<vek::PreviewAscii*>(p)) text = t;
    }
    ASSERT_NE(hex, nullptr);
    ASSERT_NE(text, nullptr);

    // What the key handler does with the file under the mouse (the offscreen platform gives
    // the tree no hover), with the modifiers the kernel recorded.
    const QFileInfo file(root + "/a.txt");
    // Control alone asks for the hex preview, Control with Shift for the text preview of the same
    // file.
    vek::XTools::set_modifier(Qt::ControlModifier);
    win->on_treeView_selectFile_tree_forceView(file);
    ASSERT_TRUE(waitUntil(
        [&]() { return win->containerPreview->currentWidget() == hex->widget_preview(); }));
    EXPECT_EQ(hex->file_info().fileName(), "a.txt");

    vek::XTools::set_modifier(Qt::ControlModifier | Qt::ShiftModifier);
    win->on_treeView_selectFile_tree_forceView(file);
    // Cleared right after the call and before the wait, so the handler has to read the modifiers
    // while it runs.
    vek::XTools::set_modifier(0);
    ASSERT_TRUE(waitUntil(
        [&]() { return win->containerPreview->currentWidget() == text->widget_preview(); }));
    EXPECT_EQ(text->file_info().fileName(), "a.txt");
    EXPECT_FALSE(text->is_ruler());
    EXPECT_EQ(text->get_line_info_pos(), vek::PreviewAscii::LINE_INFO_BOTTOM_RIGHT);
    EXPECT_EQ(text->get_font().pixelSize(), 19);
}

TEST_F(ShiftControlTest, ControlKeyOverTheFolderPreviewOnlyNamesTheFile) {
    WinFinder* win = app.openWindow(root);
    ASSERT_TRUE(QTest::qWaitForWindowActive(win));
    ASSERT_TRUE(waitUntil([&]() { return win->currentFile().absoluteFilePath() == root; }));
    trovex::PreviewDir* preview = win->currentPreviewDir();
    ASSERT_NE(preview, nullptr);
    // Three conditions together: the folder preview is in front, its loading is over, and the rows
    // for "sub" and "a.txt" are both there.
    ASSERT_TRUE(waitUntil([&]() {
        return win->containerPreview->currentWidget() == preview->widget_preview() &&
               !preview->impl()->is_loading() && preview->impl()->table->rowCount() == 2;
    }));
    vek::XTableWidget* table = preview->impl()->table;
    // The row is looked up by name, so the test does not depend on the sort order of the table.
    int row = -1;
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, 0) != nullptr && table->item(r, 0)->text() == "a.txt") row = r;
    ASSERT_GE(row, 0);
    const QPoint inRow = table->visualItemRect(table->item(row, 0)).center();
    // Both the real cursor position and a move event are given, since the preview may go by
    // either. The wait below confirms that it now reports a.txt.
    QCursor::setPos(table->viewport()->mapToGlobal(inRow));
    QTest::mouseMove(table->viewport(), inRow);
    ASSERT_TRUE(waitUntil([&]() { return preview->file_under_cursor().fileName() == "a.txt"; }));

    log.flush();
    log->clear();
    vek::XTools::set_modifier(Qt::ControlModifier);
    // The handlers run inside fire(), which is why the modifier can be cleared on the next line.
    app.kernel->listenerKeyPress.fire();
    vek::XTools::set_modifier(0);
    log.flush();
    EXPECT_EQ(log->count("WinFinder_shift_control::setUp_shift_control - preview dir"), 1);
    EXPECT_EQ(log->count("WinFinder_shift_control::on_treeView_selectFile_table_forceView, <<<" +
                         root + "/a.txt>>>"),
              1);
    // The part of the handler that acts on the tree must not have run as well.
    EXPECT_EQ(log->count("TREE-LEFT"), 0);
    // Nothing else: the folder preview stays and the window's file is still the folder.
    EXPECT_EQ(win->containerPreview->currentWidget(), preview->widget_preview());
    EXPECT_EQ(win->currentFile().absoluteFilePath(), root);

    // Without Control the key names nothing.
    log->clear();
    // The mouse is still over a.txt, so the missing modifier is the one thing that differs.
    app.kernel->listenerKeyPress.fire();
    log.flush();
    EXPECT_EQ(log->count("preview dir"), 0);
}
