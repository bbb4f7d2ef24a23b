// The folder tree with the preview container of "misc.dir_preview_simple", built from the
// context's keys and driven with real events: the first selection, the preview a file opens
// in, a double click in the folder preview, the header switch and the kept splitter.
#include "AppKernel.h"

#include "../../srcTesting/misc/prev_simple/WinPreview.h"
#include "dir/AbstractPreviewDir.h"
#include "dir/PreviewDir.h"
#include "dir/impl/private_PreviewDir.h"
#include "gui/panPreview/XContainerPreviews.h"

#include "vek/XNode.h"
#include "vek/plind/PreviewAscii.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XCheckBox.h"
#include "vek/plind/XSplitter.h"
#include "vek/plind/XTableWidget.h"
#include "vek/plind/XTreeViewFiles.h"

#include "LoggedTest.h"
#include "ModalBoxes.h"
#include "QtPrint.h"
#include "Screens.h"

#include <QHeaderView>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using testPlind::showPreview::WinPreview;
using trovextest::AppKernel;
using trovextest::waitUntil;

namespace {

// Fixture for the preview window. Each test gets its own temporary folder, a kernel and the
// arguments of the window opened last. The windows themselves are locals of the tests, so they are
// gone before these members are destroyed. Tests that open several windows in a row share one
// kernel, and that is how a later window can find what an earlier one stored.
class WinPreviewTest : public vektest::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test works on a folder
        // that was never created.
        ASSERT_TRUE(dir.isValid());
        // The temporary path may lead through a symbolic link. The tests compare path strings, so
        // everything is built from the resolved form.
        root = QFileInfo(dir.path()).canonicalFilePath();
        trovextest::writeBytes(root + "/a/notes.txt", "first line\nsecond line\n");
        // The extension has to be one that no text preview claims, because a test below expects
        // this file in the default preview.
        trovextest::writeBytes(root + "/a/blob.qqq", QByteArray("\x01\x02\x03\x04", 4));
        // Puts a subfolder into b, so that expanding b has something to show.
        trovextest::writeBytes(root + "/b/inner/deep.txt", "deep");
    }

    // A window built as the context builds it from these keys, shown.
    std::unique_ptr<WinPreview> open(const QStringList& keys) {
        // The list is laid out like argv: the program name first, then the name of the window to
        // build, then the keys of the test.
        std::vector<std::string> utf8;
        for (const QString& w : QStringList{"trovex", "misc.dir_preview_simple"} + keys)
            utf8.push_back(w.toStdString());
        // Kept in the fixture and not in a local, so that the pointers handed to fromMain outlive
        // this call. The next open() replaces them.
        args = std::make_unique<vektest::ProgramArgs>(std::move(utf8));
        app.kernel->fromString(QString());
        app.kernel->fromMain(args->argc, args->pointers.data());
        std::unique_ptr<WinPreview> win = testPlind::showPreview::buildWinPreview(*app.kernel);
        win->show();
        // Expectations and not assertions from here on, since the fatal macros of GoogleTest need
        // a function that returns void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(win.get()));
        EXPECT_TRUE(waitUntil([&]() { return log->contains("win appeared within"); }));
        return win;
    }

    // Finds the splitter that holds the tree as a direct child: indexOf gives -1 for anything
    // nested deeper, so other splitters are passed over. The result is null if there is none or if
    // it is not an XSplitter.
    static vek::XSplitter* mainSplitter(WinPreview* win) {
        for (QSplitter* s : win->findChildren<QSplitter*>())
            if (s->indexOf(win->tree()) >= 0) return dynamic_cast<vek::XSplitter*>(s);
        return nullptr;
    }

    // Compares the whole text, including the "&" that marks a shortcut, so the end button is found
    // as "&end" and not as "end". Returns null without a match.
    template <typename W>
    static W* childWithText(QWidget* window, const QString& text) {
        for (W* w : window->findChildren<W*>())
            if (w->text() == text) return w;
        return nullptr;
    }

    // A plain string comparison, so the path has to start with the resolved root.
    static bool selectedIs(WinPreview* win, const QString& path) {
        return win->tree()->selectedFile().absoluteFilePath() == path;
    }

    // The page in front. Comparing it with widget_preview() of a preview tells whether that
    // preview is the one open.
    QWidget* currentPage(WinPreview* win) const { return win->container()->currentWidget(); }

    // Declared before the kernel and so destroyed after it: the folder is removed only when the
    // kernel is gone.
    QTemporaryDir dir;
    QString root;
    AppKernel app;
    std::unique_ptr<vektest::ProgramArgs> args;
};

}  // namespace

TEST_F(WinPreviewTest, WithoutKeysTheRootIsExpandedAndNothingSelected) {
    std::unique_ptr<WinPreview> win = open({});
    EXPECT_EQ(win->windowTitle(), QStringLiteral("misc.dir_preview_simple"));
    log.flush();
    EXPECT_TRUE(log->contains("XTreeView::expandRoot"));
    EXPECT_TRUE(win->tree()->selectionModel()->selectedRows().isEmpty());
    // With nothing selected the tree still returns a file info, one that names no existing file.
    EXPECT_FALSE(win->tree()->selectedFile().exists());
    EXPECT_FALSE(win->tree()->isShowHeaderDetails()) << "the header flag is off at first";
    for (const char* text : {"get sel", "&end"})
        EXPECT_NE(childWithText<vek::XButton>(win.get(), text), nullptr) << text;
}

TEST_F(WinPreviewTest, ASelectedFileOpensInThePreviewOfItsExtension) {
    struct Case {
        const char* file;
        bool text;  // the text preview, else the default hex preview
        const char* screen;
    };
    // notes.txt has to land in the first text preview, blob.qqq in the default one. Each case
    // builds a window of its own.
    for (const Case& c :
         {Case{"a/notes.txt", true, "win_preview"}, Case{"a/blob.qqq", false, "win_preview_hex"}}) {
        SCOPED_TRACE(c.file);
        const QString path = root + "/" + c.file;
        std::unique_ptr<WinPreview> win = open({"--select", path});
        ASSERT_TRUE(waitUntil([&]() { return selectedIs(win.get(), path); }));
        vek::XTreeViewFiles* tree = win->tree();
        // While no row is selected, value(0) is an invalid index whose rectangle is empty and
        // meets nothing, so the wait goes on instead of failing on a missing row.
        ASSERT_TRUE(waitUntil([&]() {
            return tree->viewport()->rect().intersects(
                tree->visualRect(tree->selectionModel()->selectedRows().value(0)));
        })) << "scrolled into view";
        trovex::XContainerPreviews* box = win->container();
        vek::Preview* expected =
            c.text ? static_cast<vek::Preview*>(box->firstPreviewAscii()) : box->defaultPreview();
        ASSERT_NE(expected, nullptr);
        // Both are needed: the right page could be in front and still hold another file.
        EXPECT_EQ(currentPage(win.get()), expected->widget_preview());
        EXPECT_EQ(expected->file_info().absoluteFilePath(), path);
        log.flush();
        EXPECT_TRUE(
            log->contains("WinPreview::setUp,treeView->listenerSelectedFile, fi:<<<" + path));

        const QImage image = vektest::grabScreen(win.get(), c.screen);
        EXPECT_FALSE(vektest::isBlank(image));
        EXPECT_GT(vektest::colourCount(image), 8);
    }
}

TEST_F(WinPreviewTest, SelectWinsOverOpenDirWhichOpensWithoutSelecting) {
    const QString file = root + "/a/notes.txt";
    const QString folder = root + "/b";
    struct Case {
        QStringList keys;
        bool selected;
        bool folderExpanded;
    };
    // With --openDir alone, b is expanded and no row is selected. With both keys, notes.txt is
    // selected and b stays closed, although --openDir names it.
    for (const Case& c : {Case{{"--openDir", folder}, false, true},
                          Case{{"--select", file, "--openDir", folder}, true, false}}) {
        SCOPED_TRACE(c.keys.join(' ').toStdString());
        std::unique_ptr<WinPreview> win = open(c.keys);
        vek::XTreeViewFiles* tree = win->tree();
        if (c.selected) {
            ASSERT_TRUE(waitUntil([&]() { return selectedIs(win.get(), file); }));
        } else {
            ASSERT_TRUE(waitUntil([&]() { return tree->isExpanded(tree->indexFromDir(folder)); }));
            EXPECT_TRUE(tree->selectionModel()->selectedRows().isEmpty());
        }
        // Leaves time for a late expansion. Without the pause the second case could pass just
        // because b had not been opened yet.
        QTest::qWait(100);
        EXPECT_EQ(tree->isExpanded(tree->indexFromDir(folder)), c.folderExpanded);
    }
}

// As in the main window's tree: folders first, then files, each by name without regard to case.
TEST_F(WinPreviewTest, TheTreeListsItsEntriesSorted) {
    // Upper and lower case are mixed on purpose: ordered by character code, C.txt and Q.txt would
    // come before a.txt, while the expected list has C.txt between b.txt and d.txt.
    const QStringList files = {"m.txt", "C.txt", "x.txt", "a.txt", "k.txt", "b.txt",
                               "Q.txt", "e.txt", "z.txt", "d.txt", "h.txt", "f.txt"};
    for (const QString& name : files) trovextest::writeBytes(root + "/many/" + name, "x");
    for (const char* sub : {"g", "B"}) QDir(root + "/many").mkpath(sub);
    std::unique_ptr<WinPreview> win = open({"--openDir", root + "/many"});
    vek::XTreeViewFiles* tree = win->tree();
    const QStringList sorted = {"B",     "g",     "a.txt", "b.txt", "C.txt", "d.txt", "e.txt",
                                "f.txt", "h.txt", "k.txt", "m.txt", "Q.txt", "x.txt", "z.txt"};
    // Lives outside the lambda so that a timeout can print the rows read last.
    QStringList shown;
    const auto read = [&]() {
        // Asked again each time: a sort moves the rows and leaves an old index stale.
        const QModelIndex folder = tree->indexFromDir(root + "/many");
        shown.clear();
        for (int row = 0; row < tree->model()->rowCount(folder); ++row)
            shown << tree->model()->index(row, 0, folder).data().toString();
        // Only the number decides, 2 folders and 12 files making 14. The order is left to the
        // comparison below, which shows both lists when they differ.
        return shown.size() == sorted.size();
    };
    ASSERT_TRUE(waitUntil(read)) << shown.join(' ').toStdString();
    EXPECT_EQ(shown, sorted);
    vektest::grabScreen(win.get(), "dir_preview_simple_sorted");
}

TEST_F(WinPreviewTest, ADoubleClickInTheFolderPreviewSelectsTheEntryInTheTree) {
    const QString folder = root + "/a";
    std::unique_ptr<WinPreview> win = open({"--select", folder});
    ASSERT_TRUE(waitUntil([&]() { return selectedIs(win.get(), folder); }));
    // The container hands out the general type. The concrete one is needed to reach the table
    // through impl().
    auto* previewDir = dynamic_cast<trovex::PreviewDir*>(win->container()->previewDirectory());
    ASSERT_NE(previewDir, nullptr);
    EXPECT_EQ(currentPage(win.get()), previewDir->widget_preview());
    // The preview must name the folder, have finished loading and show both files of a. A click
    // before that could hit a table still being filled.
    ASSERT_TRUE(waitUntil([&]() {
        return previewDir->file_info().absoluteFilePath() == folder &&
               !previewDir->impl()->is_loading() && previewDir->impl()->table->rowCount() == 2;
    }));
    vek::XTableWidget* table = previewDir->impl()->table;
    int row = -1;
    // A cell of a table widget may have no item, hence the null check. If the name is missing, row
    // stays -1 and the assertion below ends the test.
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, 0) != nullptr && table->item(r, 0)->text() == "notes.txt") row = r;
    ASSERT_GE(row, 0);
    // The position is in viewport coordinates, and the viewport is also the widget that gets the
    // mouse events of an item view.
    const QPoint cell = table->visualRect(table->model()->index(row, 0)).center();
    // A user's double click: the first press selects the row (its preview opens below).
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::qWait(50);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell);

    const QString file = folder + "/notes.txt";
    // The lambda runs only when the wait fails. It leaves out the lines of selectedFile, which
    // selectedIs calls on every poll, so that the remaining log stays readable.
    ASSERT_TRUE(waitUntil([&]() { return selectedIs(win.get(), file); })) << [&]() {
        QStringList lines;
        for (const QString& l : log->texts())
            if (!l.startsWith("XTreeViewFiles::selectedFile")) lines << l;
        return lines.join('\n').toStdString();
    }();
    log.flush();
    EXPECT_TRUE(log->contains("WinPreview::setUp, doubleClick:" + file));
    EXPECT_TRUE(log->contains("WinPreview::onDoubleClick_rightSide, <<<" + file));
    // The tree's selection in turn opens the file in the text preview.
    vek::PreviewAscii* ascii = win->container()->firstPreviewAscii();
    EXPECT_EQ(currentPage(win.get()), ascii->widget_preview());
    EXPECT_EQ(ascii->file_info().absoluteFilePath(), file);
}

// Three windows in a row on one configuration: the first switches the header on, the second must
// find it on and switches it off, the third must find it off.
TEST_F(WinPreviewTest, HeaderSwitchAndHeaderStateCarryToTheNextWindow) {
    int width = 0;
    {
        std::unique_ptr<WinPreview> win = open({});
        auto* header = childWithText<vek::XCheckBox>(win.get(), "header");
        ASSERT_NE(header, nullptr);
        EXPECT_FALSE(header->isChecked());
        QTest::mouseClick(header, Qt::LeftButton);
        EXPECT_TRUE(header->isChecked());
        EXPECT_TRUE(win->tree()->isShowHeaderDetails());
        win->tree()->header()->resizeSection(0, 333);
        // Read back instead of assuming 333, as the header may limit the width. The second window
        // is compared with what was really set.
        width = win->tree()->header()->sectionSize(0);
        win->close();
    }
    vek::XNode* treeNode = app.kernel->getCreateNodeTest(QString())->query("Window/XTreeView");
    ASSERT_NE(treeNode, nullptr);
    // The fallback is false, so a missing attribute fails here just like a stored false.
    EXPECT_TRUE(treeNode->getBool("header", false));
    EXPECT_NE(treeNode->query("Header"), nullptr);

    std::unique_ptr<WinPreview> again = open({});
    auto* header = childWithText<vek::XCheckBox>(again.get(), "header");
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->isChecked());
    EXPECT_TRUE(again->tree()->isShowHeaderDetails());
    EXPECT_EQ(again->tree()->header()->sectionSize(0), width);

    // Switched off again, the next window shows the tree without its columns.
    QTest::mouseClick(header, Qt::LeftButton);
    EXPECT_FALSE(again->tree()->isShowHeaderDetails());
    again->close();
    // The second window is destroyed before the third is built, and the header pointer goes with
    // it.
    again.reset();
    std::unique_ptr<WinPreview> third = open({});
    EXPECT_FALSE(third->tree()->isShowHeaderDetails());
    EXPECT_FALSE(childWithText<vek::XCheckBox>(third.get(), "header")->isChecked());
}

TEST_F(WinPreviewTest, EndStoresTheSplitterAndTheNextWindowRestoresIt) {
    QList<int> moved;
    {
        std::unique_ptr<WinPreview> win = open({});
        vek::XSplitter* splitter = mainSplitter(win.get());
        ASSERT_NE(splitter, nullptr);
        const QList<int> sizes = splitter->sizes();
        ASSERT_EQ(sizes.size(), 2);
        const int total = sizes[0] + sizes[1];
        // The second part is the remainder, so integer division loses no pixel: a total of 1003
        // becomes 200 and 803.
        splitter->setSizes({total / 5, total - total / 5});
        // The splitter may adjust the request to the minimum sizes of its children, so the real
        // sizes are kept. They must differ from the first ones, or the restored window would prove
        // nothing.
        moved = splitter->sizes();
        ASSERT_NE(moved, sizes);
        QTest::mouseClick(childWithText<vek::XButton>(win.get(), "&end"), Qt::LeftButton);
        EXPECT_FALSE(win->isVisible());
    }
    vek::XNode* winNode = app.kernel->getCreateNodeTest(QString())->query("Window");
    ASSERT_NE(winNode, nullptr);
    // The part after "@" is the key of the node, which tells this splitter from others of the same
    // type.
    EXPECT_NE(winNode->query("XSplitter@splitter"), nullptr);
    EXPECT_TRUE(winNode->hasAttribute("bounds")) << "the window keeps its own state as well";

    std::unique_ptr<WinPreview> again = open({});
    EXPECT_EQ(mainSplitter(again.get())->sizes(), moved);
}

TEST_F(WinPreviewTest, GetSelShowsTheSelectedFile) {
    const QString path = root + "/a/notes.txt";
    std::unique_ptr<WinPreview> win = open({"--select", path});
    ASSERT_TRUE(waitUntil([&]() { return selectedIs(win.get(), path); }));
    // Set up before the click, because the click returns only after the modal box has been closed.
    auto seen = vektest::endModalLater(QString(), QStringLiteral("win_preview_get_sel"));
    QTest::mouseClick(childWithText<vek::XButton>(win.get(), "get sel"), Qt::LeftButton);
    ASSERT_TRUE(seen->seen);
    EXPECT_EQ(seen->title, QStringLiteral("Info"));
    EXPECT_TRUE(seen->text.contains(path)) << seen->text.toStdString();
    EXPECT_TRUE(win->isVisible());
}

TEST_F(WinPreviewTest, DamagedStatesGiveTheDefaultsAndOneLine) {
    QList<int> splitDefault;
    int widthDefault = 0;
    {
        std::unique_ptr<WinPreview> win = open({});
        // Switched on so that the columns are shown when the default width is measured.
        QTest::mouseClick(childWithText<vek::XCheckBox>(win.get(), "header"), Qt::LeftButton);
        splitDefault = mainSplitter(win.get())->sizes();
        widthDefault = win->tree()->header()->sectionSize(0);
        QTest::mouseClick(childWithText<vek::XButton>(win.get(), "&end"), Qt::LeftButton);
    }
    vek::XNode* winNode = app.kernel->getCreateNodeTest(QString())->query("Window");
    ASSERT_NE(winNode, nullptr);
    ASSERT_NE(winNode->query("XTreeView/Header"), nullptr);
    // Only the two state records are spoiled. The header flag beside them stays intact and must
    // still be honoured.
    winNode->query("XTreeView/Header")->setQByteArray("headerState", QByteArray("\x01\x02junk"));
    winNode->query("XSplitter@splitter")->setQByteArray("splitState", QByteArray("junk"));
    log.flush();
    // Drops the lines of the first window, so that the count at the end belongs to the second one
    // alone.
    log->clear();

    std::unique_ptr<WinPreview> again = open({});
    EXPECT_EQ(mainSplitter(again.get())->sizes(), splitDefault);
    EXPECT_TRUE(again->tree()->isShowHeaderDetails()) << "the flag itself was fine";
    EXPECT_EQ(again->tree()->header()->sectionSize(0), widthDefault);
    log.flush();
    EXPECT_EQ(log->count("damaged headerState"), 1);
}
