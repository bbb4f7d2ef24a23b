// The windows of the single-preview contexts, built as the contexts build them from their keys
// and driven with real events: the ruler switch of the text preview, the event lines and the
// kept settings of the folder preview, the hex preview from the file and from memory, and the
// statistics of a known file.
#include "AppKernel.h"

#include "../../srcTesting/preview/PreviewContexts.h"
#include "dir/PreviewDir.h"
#include "dir/impl/private_PreviewDir.h"
#include "gui/panPreview/Stats.h"

#include "vek/XNode.h"
#include "vek/plind/PreviewAscii.h"
#include "vek/plind/PreviewHex.h"
#include "vek/plind/XBrowser.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XCheckBox.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XSplitter.h"
#include "vek/plind/XTableWidget.h"
#include "vek/plind/hexViewer/LineComponent.h"

#include "LoggedTest.h"
#include "QtPrint.h"
#include "Screens.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using testTrovex::PreviewWindow;
using trovextest::AppKernel;
using trovextest::waitUntil;

namespace {

// Each test writes its files, gives kernel() the words of a command line and passes the kernel to
// one of the build functions. What comes back holds a code, the window and the preview; the window
// exists only when the code is 0.
class SinglePreviewWindowsTest : public vektest::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        root = QFileInfo(dir.path()).canonicalFilePath();
    }

    // Returns the full path, ready for the command line. The name may include a folder, as in
    // "folder/a.txt".
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = root + QLatin1Char('/') + name;
        trovextest::writeBytes(path, bytes);
        return path;
    }

    // The kernel with the context's command line, as the program starts it.
    vek::KernelGUI& kernel(const QStringList& words) {
        std::vector<std::string> utf8;
        // The first word stands for the program's name, as in the arguments of main.
        for (const QString& w : QStringList{"trovex"} + words) utf8.push_back(w.toStdString());
        // Kept in the fixture because the kernel is handed raw pointers to these strings, which a
        // local variable would leave dangling.
        args = std::make_unique<vektest::ProgramArgs>(std::move(utf8));
        app.kernel->fromString(QString());  // forgets the keys an earlier build declared
        app.kernel->fromMain(args->argc, args->pointers.data());
        return *app.kernel;
    }

    // A failed ASSERT returns from this helper only, so the calling test goes on with the failure
    // recorded.
    static void show(const PreviewWindow& built) {
        ASSERT_TRUE(built.window);
        built.window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(built.window.get()));
    }

    // The line edit beside the label with that text.
    static vek::XLineEdit* eventLine(QWidget* window, const QString& label) {
        for (vek::XLabel* l : window->findChildren<vek::XLabel*>()) {
            if (l->text() != label) continue;
            return l->parentWidget()->findChild<vek::XLineEdit*>();
        }
        return nullptr;
    }

    // The text is compared whole, including the ampersand of a shortcut: "&end" is found, "end" is
    // not. Null if no child matches.
    template <typename W>
    static W* childWithText(QWidget* window, const QString& text) {
        for (W* w : window->findChildren<W*>())
            if (w->text() == text) return w;
        return nullptr;
    }

    QTemporaryDir dir;
    QString root;
    AppKernel app;
    // Null until kernel() is called, and replaced by each further call.
    std::unique_ptr<vektest::ProgramArgs> args;
};

// Looks through all top-level widgets of the process, hidden ones too, so it also finds a window
// that was built but not handed back to the test.
bool hasTestWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<vek::XTestWindow*>(w) != nullptr) return true;
    return false;
}

}  // namespace

TEST_F(SinglePreviewWindowsTest, TextPreviewRulerFollowsTheCheckBox) {
    QByteArray text;
    for (int i = 1; i <= 60; ++i) text += "line " + QByteArray::number(i) + " of the notes\n";
    const QString path = write("notes.txt", text);
    vek::KernelGUI& k = kernel({"preview.ascii", "--file", path});
    PreviewWindow built = testTrovex::buildPreviewAscii(k);
    ASSERT_EQ(built.code, 0);
    show(built);
    QWidget* win = built.window.get();
    auto* ascii = dynamic_cast<vek::PreviewAscii*>(built.preview.get());
    ASSERT_NE(ascii, nullptr);
    EXPECT_EQ(win->windowTitle(), QStringLiteral("preview.ascii"));
    EXPECT_EQ(win->geometry().size(), QSize(600, 400));
    EXPECT_EQ(ascii->file_info().absoluteFilePath(), path);

    auto* ruler = childWithText<vek::XCheckBox>(win, QStringLiteral("Ruler"));
    ASSERT_NE(ruler, nullptr);
    // The box and the preview must agree from the start, or the first click would switch them in
    // opposite directions.
    EXPECT_FALSE(ruler->isChecked());
    EXPECT_FALSE(ascii->is_ruler());
    ASSERT_NE(childWithText<vek::XButton>(win, QStringLiteral("&end")), nullptr);

    const QImage screen = vektest::grabScreen(win, QStringLiteral("preview_ascii"));
    EXPECT_FALSE(vektest::isBlank(screen));
    EXPECT_GT(vektest::colourCount(screen), 8);
    QWidget* view = ascii->widget_preview();
    // Pictures of the preview widget alone, so that the changed check box cannot account for the
    // difference between them.
    const QImage before = view->grab().toImage();

    QTest::mouseClick(ruler, Qt::LeftButton);
    EXPECT_TRUE(ruler->isChecked());
    EXPECT_TRUE(ascii->is_ruler());
    vektest::grabScreen(win, QStringLiteral("preview_ascii_ruler"));
    const QImage with = view->grab().toImage();
    EXPECT_NE(with, before) << "the ruler shows";

    QTest::mouseClick(ruler, Qt::LeftButton);
    EXPECT_FALSE(ascii->is_ruler());
    // Compared with the picture that has the ruler. Being equal to the first picture is not asked
    // for.
    EXPECT_NE(view->grab().toImage(), with) << "and goes again";

    // "&end" closes the window.
    QTest::mouseClick(childWithText<vek::XButton>(win, QStringLiteral("&end")), Qt::LeftButton);
    EXPECT_FALSE(win->isVisible());
}

TEST_F(SinglePreviewWindowsTest, FolderPreviewFillsTheEventLinesWithAbsolutePaths) {
    write("folder/a.txt", "a");
    write("folder/b.txt", "bb");
    write("folder/.secret", "s");
    vek::KernelGUI& k = kernel({"preview.dir", "--dir", root + "/folder", "--hiddenFiles", "true"});
    PreviewWindow built = testTrovex::buildPreviewDir(k);
    ASSERT_EQ(built.code, 0);
    show(built);
    QWidget* win = built.window.get();
    auto* preview = dynamic_cast<trovex::PreviewDir*>(built.preview.get());
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->flag_hidden_files());
    // A longer limit than in the other waits, because the folder is read in the background.
    ASSERT_TRUE(waitUntil([&]() { return !preview->impl()->is_loading(); }, 60000));
    vek::XTableWidget* table = preview->impl()->table;
    // The files a.txt and b.txt, and .secret because --hiddenFiles is true.
    ASSERT_EQ(table->rowCount(), 3) << "the hidden entry is listed";

    vek::XLineEdit* hoover = eventLine(win, QStringLiteral("hoover"));
    vek::XLineEdit* select = eventLine(win, QStringLiteral("select"));
    vek::XLineEdit* doubled = eventLine(win, QStringLiteral("double click"));
    ASSERT_TRUE(hoover && select && doubled);
    // The three lines start empty, so text found later can only come from the events sent below.
    for (vek::XLineEdit* e : {hoover, select, doubled}) {
        EXPECT_TRUE(e->text().isEmpty());
        EXPECT_FALSE(e->isReadOnly());
    }

    int row = -1;
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, 0) != nullptr && table->item(r, 0)->text() == "b.txt") row = r;
    ASSERT_GE(row, 0);
    // The rectangle is in the coordinates of the viewport, which is why the mouse events go there
    // and not to the table.
    const QPoint cell = table->visualRect(table->model()->index(row, 0)).center();
    QMouseEvent move(QEvent::MouseMove, cell, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent returns after the event has been handled, so the line can be read at once. The
    // move carries no button, which makes it plain hovering.
    QApplication::sendEvent(table->viewport(), &move);
    EXPECT_EQ(hoover->text(), root + "/folder/b.txt");
    // Hovering must not count as selecting; in the same way a single click must leave the double
    // click line empty.
    EXPECT_TRUE(select->text().isEmpty());

    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    EXPECT_EQ(select->text(), root + "/folder/b.txt");
    EXPECT_TRUE(doubled->text().isEmpty());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    EXPECT_EQ(doubled->text(), root + "/folder/b.txt");
    // Log lines may still be waiting to be written, so the log is flushed before it is searched.
    log.flush();
    EXPECT_TRUE(log->contains("testPreviewDir::testPreviewDir - HOOVER"));
    EXPECT_TRUE(log->contains("testPreviewDir::testPreviewDir - SELECT"));
    EXPECT_TRUE(log->contains("testPreviewDir::testPreviewDir - DOUBLE CLICK"));

    const QImage image = vektest::grabScreen(win, QStringLiteral("preview_dir"));
    EXPECT_FALSE(vektest::isBlank(image));
    EXPECT_EQ(win->windowTitle(), QStringLiteral("preview.dir"));
}

TEST_F(SinglePreviewWindowsTest, FolderPreviewSettingsAreWrittenOnCloseAndReadNextTime) {
    write("folder/a.txt", "a");
    vek::KernelGUI& k =
        kernel({"preview.dir", "--dir", root + "/folder", "--hiddenFiles", "false"});
    // Declared outside the block, because it is compared after the first window is gone.
    QList<int> moved;
    {
        // The block ends the life of the first window and preview before the second pair is built,
        // so the second can take the sizes only from the stored nodes.
        PreviewWindow built = testTrovex::buildPreviewDir(k);
        ASSERT_EQ(built.code, 0);
        // Room for the divider to move: at the least height both sides are at their minimum.
        built.window->resize(600, 900);
        show(built);
        auto* preview = dynamic_cast<trovex::PreviewDir*>(built.preview.get());
        EXPECT_FALSE(preview->flag_hidden_files());
        vek::XSplitter* splitter = preview->impl()->splitter;
        ASSERT_NE(splitter, nullptr);
        const QList<int> sizes = splitter->sizes();
        ASSERT_EQ(sizes.size(), 2);
        const int total = sizes[0] + sizes[1];
        // A quarter goes to the first side: a total of 800 would be split into 200 and 600. The
        // splitter may correct this to respect minimum sizes, so the result is read back instead
        // of assumed.
        splitter->setSizes({total / 4, total - total / 4});
        moved = splitter->sizes();
        // If the divider had not moved, finding the same sizes again would prove nothing.
        ASSERT_NE(moved, sizes);
        // Closing writes the settings; the nodes are looked up right after this.
        built.window->close();
    }
    vek::XNode* stored = k.getCreateNodeTest(QString())->query(QStringLiteral("Window/PreviewDir"));
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored->query(QStringLiteral("XSplitter@splitter")), nullptr);
    EXPECT_TRUE(stored->parent()->hasAttribute("bounds")) << "the window keeps its own state";

    // Built from the same kernel without another call of kernel(), which would reset it and with
    // it what the first window stored.
    PreviewWindow again = testTrovex::buildPreviewDir(k);
    ASSERT_EQ(again.code, 0);
    // The same size as the first time, since the divider's position is compared in pixels.
    again.window->resize(600, 900);
    show(again);
    auto* preview = dynamic_cast<trovex::PreviewDir*>(again.preview.get());
    EXPECT_EQ(preview->impl()->splitter->sizes(), moved);
}

TEST_F(SinglePreviewWindowsTest, HexPreviewShowsTheSameRowsFromMemoryAndFromTheFile) {
    QByteArray bytes;
    // The values step by 7 and wrap at 256: byte 36 is 252 and byte 37 is 3. Rows of 16 bytes
    // therefore start with 0, 112, 224, 80 and 192, so the first five differ and a wrong order
    // would show.
    for (int i = 0; i < 4000; ++i) bytes += char(i * 7 % 256);
    const QString path = write("data.bin", bytes);

    // Copies of what the window showed, because the window and its model are gone when build
    // returns.
    struct Shown {
        QImage image;
        QImage rowsImage;  // the painted rows alone
        QList<QByteArray> rows;
        quint64 count = 0;
    };
    auto build = [&](const QString& flag, const QString& screen) {
        Shown shown;
        vek::KernelGUI& k = kernel({"preview.hex", "--file", path, "--flagMemory", flag});
        PreviewWindow built = testTrovex::buildPreviewHex(k);
        EXPECT_EQ(built.code, 0);
        // A failed build returns an empty result. The checks after the lambda then fail without
        // touching a window that does not exist.
        if (built.code != 0) return shown;
        show(built);
        EXPECT_NE(dynamic_cast<vek::PreviewHex*>(built.preview.get()), nullptr);
        shown.image = vektest::grabScreen(built.window.get(), screen);
        const vek::hexViewer::NodeModel<QByteArray>* model = nullptr;
        for (QWidget* w : built.window->findChildren<QWidget*>()) {
            if (auto* rows = dynamic_cast<vek::hexViewer::LineComponent*>(w)) {
                // The model is used only inside this call, while the window that shows it is
                // alive.
                model = rows->get_model();
                shown.rowsImage = rows->grab().toImage();
            }
        }
        EXPECT_NE(model, nullptr);
        if (model == nullptr) return shown;
        shown.count = model->size();
        for (quint64 r = 0; r < 5; ++r) shown.rows << model->getAt(r);
        EXPECT_EQ(built.window->windowTitle(), QStringLiteral("preview.hex"));
        return shown;
    };
    const Shown memory = build(QStringLiteral("TRUE"), QStringLiteral("preview_hex"));
    log.flush();
    EXPECT_TRUE(log->contains("load indirectly via XMem"));
    EXPECT_TRUE(log->contains("mem:1"));
    // Cleared between the two builds, so that the missing XMem line below speaks for the second
    // build alone.
    log->clear();
    // The spelling matters: "TRUE" loads through memory, while "True" reads the file directly, as
    // the log lines confirm.
    const Shown mapped = build(QStringLiteral("True"), QStringLiteral("preview_hex_mapped"));
    log.flush();
    EXPECT_TRUE(log->contains("load directly via file"));
    EXPECT_FALSE(log->contains("load indirectly via XMem"));

    // 4000 bytes in rows of 16 give 250 rows, with no partly filled row at the end.
    EXPECT_EQ(memory.count, 250u);
    EXPECT_EQ(mapped.count, 250u);
    ASSERT_EQ(memory.rows.size(), 5);
    EXPECT_EQ(memory.rows.front(), bytes.left(16));
    // Compares the data of the first five rows; the pictures below compare how the rows are
    // painted.
    EXPECT_EQ(memory.rows, mapped.rows);
    EXPECT_FALSE(vektest::isBlank(memory.image));
    EXPECT_FALSE(memory.rowsImage.isNull());
    EXPECT_EQ(memory.rowsImage, mapped.rowsImage);
}

TEST_F(SinglePreviewWindowsTest, HexPreviewOfAnEmptyFileFromMemoryEndsWithoutAWindow) {
    const QString path = write("empty.bin", QByteArray());
    vek::KernelGUI& k = kernel({"preview.hex", "--file", path, "--flagMemory", "TRUE"});
    PreviewWindow built = testTrovex::buildPreviewHex(k);
    // The file exists, so the start is not refused for its path; the build stops later, when there
    // is nothing to load. Code 1 sets this apart from the codes 4 and 6 in the next test.
    EXPECT_EQ(built.code, 1);
    EXPECT_FALSE(built.window);
    EXPECT_FALSE(built.preview);
    EXPECT_FALSE(hasTestWindow());
    log.flush();
    EXPECT_TRUE(log->contains(QStringLiteral("cannot load mem '") + path + "'"));
    // With no window to run, the code of the build is handed on as the result. The value is moved
    // in, so built is not used after this.
    EXPECT_EQ(testTrovex::runPreviewWindow(k, std::move(built)), 1);
}

TEST_F(SinglePreviewWindowsTest, RefusedStartsBuildNoWindow) {
    // The words of the command line, the code expected for them and the function that has to
    // refuse them.
    struct Refused {
        QStringList words;
        int code;
        PreviewWindow (*build)(vek::KernelGUI&);
    };
    // Code 6 stands for a missing option, such as no --file, or --dir without --hiddenFiles. Code
    // 4 stands for a path that does not exist.
    const std::vector<Refused> refused = {
        {{"preview.ascii"}, 6, &testTrovex::buildPreviewAscii},
        {{"preview.ascii", "--file", "/nonexistent"}, 4, &testTrovex::buildPreviewAscii},
        {{"preview.stats", "--file", "/nonexistent"}, 4, &testTrovex::buildPreviewStats},
        {{"preview.dir", "--dir", "/tmp"}, 6, &testTrovex::buildPreviewDir},
        {{"preview.dir", "--dir", "/nonexistent", "--hiddenFiles", "false"},
         4,
         &testTrovex::buildPreviewDir},
        {{"preview.hex", "--file", "/nonexistent", "--flagMemory", "TRUE"},
         4,
         &testTrovex::buildPreviewHex},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.words.join(' ').toStdString());
        vek::KernelGUI& k = kernel(r.words);
        PreviewWindow built = r.build(k);
        EXPECT_EQ(built.code, r.code);
        EXPECT_FALSE(built.window);
        // Besides the empty result, no half-built window may be left among the top-level widgets.
        EXPECT_FALSE(hasTestWindow());
    }
    log.flush();
    EXPECT_TRUE(log->contains("file '/nonexistent' does not exist"));
}

TEST_F(SinglePreviewWindowsTest, StatisticsPreviewCountsTheWordsOfAKnownFile) {
    const QString path = write("words.txt", "alpha beta\ngamma alpha\nto be\n");
    vek::KernelGUI& k = kernel({"preview.stats", "--file", path});
    PreviewWindow built = testTrovex::buildPreviewStats(k);
    ASSERT_EQ(built.code, 0);
    show(built);
    auto* stats = dynamic_cast<trovex::Stats*>(built.preview.get());
    ASSERT_NE(stats, nullptr);
    // A reference into the preview, valid as long as built keeps that preview.
    trovex::private_Stats& d = stats->impl();
    // Reads the page anew on each call, so the wait below sees the text change.
    auto page = [&]() { return d.browser->toPlainText(); };
    EXPECT_TRUE(page().contains(path));

    // The words are counted after this click; before it the page is only checked for the file's
    // path.
    QTest::mouseClick(d.button, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&]() { return page().contains(QStringLiteral("symbols")); }));
    // Words of three letters and more: alpha twice, beta, gamma.
    EXPECT_TRUE(page().contains(QStringLiteral("found 4 symbols, 3 are unique")))
        << page().toStdString();
    // "alpha" occurs twice and "gamma" once, so "alpha" has to stand further up.
    EXPECT_TRUE(page().indexOf(QStringLiteral("alpha")) < page().indexOf(QStringLiteral("gamma")))
        << "the most frequent first";

    const QImage image = vektest::grabScreen(built.window.get(), QStringLiteral("preview_stats"));
    EXPECT_FALSE(vektest::isBlank(image));
    EXPECT_EQ(built.window->windowTitle(), QStringLiteral("preview.stats"));
}

TEST_F(SinglePreviewWindowsTest, ADamagedFolderPreviewChildGivesTheDefaults) {
    write("folder/a.txt", "a");
    vek::KernelGUI& k = kernel({"preview.dir", "--dir", root + "/folder", "--hiddenFiles", "1"});
    QList<int> defaults;
    {
        PreviewWindow built = testTrovex::buildPreviewDir(k);
        ASSERT_EQ(built.code, 0);
        built.window->resize(600, 900);
        show(built);
        auto* preview = dynamic_cast<trovex::PreviewDir*>(built.preview.get());
        EXPECT_TRUE(preview->flag_hidden_files()) << "1 is one of the true forms";
        // The divider is not touched here, so these are the sizes without any stored state. They
        // are what the second window must fall back to.
        defaults = preview->impl()->splitter->sizes();
        // Closing creates the node that is damaged below.
        built.window->close();
    }
    vek::XNode* stored = k.getCreateNodeTest(QString())->query(
        QStringLiteral("Window/PreviewDir/XSplitter@splitter"));
    ASSERT_NE(stored, nullptr);
    // The length is given because the bytes contain a zero, at which the text would otherwise end:
    // 0xff, 0 and the four letters make 6.
    stored->setQByteArray(QStringLiteral("splitState"), QByteArray("\xff\x00junk", 6));

    PreviewWindow again = testTrovex::buildPreviewDir(k);
    ASSERT_EQ(again.code, 0);
    // Again the size of the first window, as otherwise the defaults themselves would come out
    // different.
    again.window->resize(600, 900);
    show(again);
    auto* preview = dynamic_cast<trovex::PreviewDir*>(again.preview.get());
    EXPECT_EQ(preview->impl()->splitter->sizes(), defaults);
    // A splitter's saved state also holds its orientation, so this is checked along with the
    // sizes.
    EXPECT_EQ(preview->impl()->splitter->orientation(), Qt::Vertical);
}
