// The find road of a real main window on real folders: a find click or Return scans the
// selected folder on the pool, a content expression is searched by the driver, the result
// page and the result panel fill, the first row opens with its hits; Escape stops scan and
// search, and a find asked for before the stopped one has ended waits for that end; the
// file-list road; the row menu.
#include "AppKernel.h"
#include "dialogs/WinDetails.h"
#include "find/PanelResults.h"
#include "find/Scandor.h"
#include "gui/ThreadScanDir.h"

#include "FieldKeys.h"
#include "LoggedTest.h"
#include "ModalBoxes.h"
#include "QtPrint.h"
#include "RunTailHold.h"
#include "Screens.h"
#include "TestStart.h"
#include "Unprivileged.h"

#include "vek/FormatHelpers.h"
#include "vek/XThreadPool.h"
#include "vek/plind/PreviewAscii.h"
#include "vek/plind/XAction.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XComboBox.h"
#include "vek/plind/XHeaderView.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XPanelStacked.h"
#include "vek/plind/XProgressBar.h"
#include "vek/plind/XSplitter.h"
#include "vek/plind/XTableViewClassic.h"
#include "vek/plind/XTools.h"
#include "vek/plind/XTreeViewFiles.h"
#include "vek/plind/XTypedComboBox.h"
#include "vek/plind/viewText/XTextView.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QToolTip>

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using trovex::FileResultModel;
using trovex::PanelResults;
using trovex::WinFinder;
using trovextest::AppKernel;
using trovextest::waitUntil;

namespace {

// Holds a search thread until the test opens it (at most 30 s, so that a failed test ends).
class SearchGate {
public:
    void wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        reached_ = true;
        changed_.wait_for(lock, std::chrono::seconds(30), [this] { return open_; });
    }
    // Whether a thread has come to the gate.
    bool reached() {
        std::lock_guard<std::mutex> lock(mutex_);
        return reached_;
    }
    void open() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    bool reached_ = false;
};

// A test that stops early still lets the held thread go before the window waits for it.
struct SearchGateOpener {
    std::shared_ptr<SearchGate> gate;
    ~SearchGateOpener() { gate->open(); }
};

class FindActionsTest : public vektest::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        root = QFileInfo(dir.path()).canonicalFilePath();
        trovex::config = trovex::WinFinderConfig();
        trovex::config.countThreads = 2;
    }
    void TearDown() override {
        if (win != nullptr) {
            EXPECT_TRUE(win->stop_find_work(30000));
        }
        EXPECT_TRUE(vek::XThreadPool::wait_for_all(30000));
    }

    void write(const QString& rel, const QByteArray& bytes) {
        trovextest::writeBytes(root + "/" + rel, bytes);
    }
    void writeStandardTree() {
        write("a.txt", "alpha alpha alpha\n");
        write("sub/e.txt", "alpha alpha\n");
        write("b.txt", "alpha beta\n");
        write("c.txt", "beta\n");
        write(".h.txt", "alpha\n");
    }
    void open(const QString& select) {
        win = app.openWindow(select);
        ASSERT_TRUE(waitUntil([&]() {
            return win->currentFile().absoluteFilePath() == QFileInfo(select).absoluteFilePath();
        }));
        win->bitsFilter.reset_flags(true);
        // Every page change, in order.
        QPointer<vek::XPanelStacked> stack(win->stackPages);
        win->stackPages->listenerCurrentChanged +=
            [this, stack](int) { pages.push_back(stack->currentWidget()); };
    }
    // Alt+C shows the content row; the expression is typed and Return pressed in it.
    void typeAndReturn(const QString& expression) {
        if (!win->rowContent->isVisibleTo(win)) QTest::keyClick(win, Qt::Key_C, Qt::AltModifier);
        ASSERT_TRUE(win->rowContent->isVisibleTo(win));
        QLineEdit* edit = win->comboContent->lineEdit();
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        vektest::typeIntoField(edit, expression);
        vektest::keyIntoField(edit, Qt::Key_Return);
    }
    // A file under a raw name below root (bytes the toolkit may not decode).
    void writeRaw(const QByteArray& rel, const QByteArray& bytes) {
        const int fd =
            ::open((QFile::encodeName(root) + "/" + rel).constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.constData(), std::size_t(bytes.size())), bytes.size());
        ::close(fd);
    }
    // Root in a wide window: the expression searched, until the summary holds want.
    void searchRoot(const QString& expression, const QString& want) {
        open(root);
        win->resize(1400, 800);
        typeAndReturn(expression);
        ASSERT_TRUE(waitUntil([&]() { return win->mode == 4; }));
        ASSERT_TRUE(waitUntil([&]() { return win->labelFindSummary->text().contains(want); }))
            << qPrintable(win->labelFindSummary->text());
    }
    // Alt+C hides the content row: the find lists the files, until their count line shows.
    void listFiles() {
        QTest::keyClick(win, Qt::Key_C, Qt::AltModifier);
        ASSERT_FALSE(win->rowContent->isVisibleTo(win));
        win->btFind->click();
        ASSERT_TRUE(waitUntil(
            [&]() { return win->stackPages->currentWidget() == win->pageScanDirResult; }));
        ASSERT_TRUE(waitUntil([&]() { return !win->labelScanCount->text().isEmpty(); }));
    }
    QStringList names() const {
        QStringList out;
        const FileResultModel& m = win->panelResults->resultModel();
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.data(m.index(r, FileResultModel::NAME)).toString();
        return out;
    }
    QStringList paths() const {
        QStringList out;
        const FileResultModel& m = win->panelResults->resultModel();
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.data(m.index(r, FileResultModel::PATH)).toString() + "/" +
                       m.data(m.index(r, FileResultModel::NAME)).toString();
        return out;
    }
    void clickHeader(int column) {
        QHeaderView* header = win->panelResults->table()->horizontalHeader();
        header->viewport()->repaint();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    bool logged(const QString& text) {
        log.flush();
        return log->contains(text);
    }
    int loggedCount(const QString& text) {
        log.flush();
        return log->count(text);
    }
    // Files of about one megabyte with the word at the end, for a search that takes time.
    void writeBigTree(int files) {
        QByteArray line(1000, 'x');
        line += '\n';
        QByteArray body;
        for (int i = 0; i < 1000; ++i) body += line;
        for (int i = 0; i < files; ++i)
            write(QString("big/f%1.txt").arg(i, 3, 10, QChar('0')), body + "needle\n");
    }

    QTemporaryDir dir;
    QString root;
    AppKernel app;
    WinFinder* win = nullptr;
    std::vector<QWidget*> pages;
};

}  // namespace

TEST_F(FindActionsTest, ReturnSearchesTheSelectedFolderAndTheFirstRowShowsItsHits) {
    writeStandardTree();
    open(root);
    win->resize(1400, 800);
    typeAndReturn("alpha");
    ASSERT_TRUE(waitUntil([&]() { return win->mode == 4; }));
    // Scanning, content search, result page: in this order.
    ASSERT_GE(pages.size(), 3u);
    EXPECT_EQ(pages[0], win->pageScanDir);
    EXPECT_EQ(pages[1], win->pageFindContents);
    EXPECT_EQ(pages.back(), win->pageFindContentsResult);
    ASSERT_TRUE(
        waitUntil([&]() { return win->labelFindSummary->text().contains("files-match:3"); }));
    // Hidden files stay out without their filter bit.
    EXPECT_TRUE(win->labelFindSummary->text().startsWith("files-total:4 => "))
        << qPrintable(win->labelFindSummary->text());
    EXPECT_TRUE(win->btContentResults->isEnabled());
    EXPECT_EQ(win->editPatternShown->text(), "alpha");
    EXPECT_EQ(win->stackRight->currentWidget(), win->panelResults);
    EXPECT_EQ(names(), QStringList({"a.txt", "e.txt", "b.txt"}));
    EXPECT_EQ(win->panelResults->table()->currentIndex().row(), 0);

    trovex::XContainerPreviews* container = win->panelResults->container();
    auto* ascii =
        dynamic_cast<vek::PreviewAscii*>(container->previewByWidget(container->currentWidget()));
    ASSERT_NE(ascii, nullptr);
    EXPECT_EQ(ascii->file_info().fileName(), "a.txt");
    vek::viewText::XTextView& view = ascii->get_XTextView();
    vek::find::XRamLayerGroup& group = view.renderer.layersSearch;
    ASSERT_TRUE(waitUntil([&]() {
        return group.contains_layer(PanelResults::LAYER_RESULT) &&
               group.layer_by_ID(PanelResults::LAYER_RESULT).size() == 3;
    }));
    vek::find::XRamLayer& layer = group.layer_by_ID(PanelResults::LAYER_RESULT);
    for (const vek::find::XRam& mark : layer) EXPECT_EQ(mark.color, QColor(Qt::green).rgba());
    EXPECT_EQ(layer.active_mark_index(), 0);
    const QImage shot = vektest::grabScreen(win, "find_content_result");
    EXPECT_FALSE(vektest::isBlank(shot));
    bool green = false;
    for (int y = 0; y < shot.height() && !green; ++y)
        for (int x = 0; x < shot.width() && !green; ++x)
            green = shot.pixel(x, y) == QColor(Qt::green).rgb();
    EXPECT_TRUE(green);
    QTest::keyClick(&view, Qt::Key_Right);
    EXPECT_TRUE(waitUntil([&]() { return layer.active_mark_index() == 1; }, 3000));

    clickHeader(FileResultModel::HITS);
    EXPECT_EQ(names(), QStringList({"b.txt", "e.txt", "a.txt"}));
    clickHeader(FileResultModel::NAME);
    EXPECT_EQ(names(), QStringList({"a.txt", "b.txt", "e.txt"}));
    clickHeader(FileResultModel::NAME);
    EXPECT_EQ(names(), QStringList({"e.txt", "b.txt", "a.txt"}));

    QTest::keyClick(win, Qt::Key_Escape);
    EXPECT_EQ(win->stackPages->currentWidget(), win->pageInput);
    EXPECT_EQ(win->mode, 0);

    // Nothing found: the result page says so and offers no results.
    typeAndReturn("zzz");
    ASSERT_TRUE(waitUntil([&]() { return win->mode == 4; }));
    EXPECT_EQ(win->stackPages->currentWidget(), win->pageFindContentsResult);
    EXPECT_EQ(win->labelFindSummary->text(), "Nothing found");
    EXPECT_FALSE(win->btContentResults->isEnabled());
    EXPECT_TRUE(logged("WinFinder_find::on_find_done - nothing found"));
    // The last search's rows, selection and marked text are gone.
    EXPECT_EQ(win->panelResults->resultModel().rowCount(), 0);
    EXPECT_FALSE(win->panelResults->table()->selectionModel()->hasSelection());
    EXPECT_EQ(view.count_lines(), 0);
    EXPECT_FALSE(win->labelFindSummary->text().contains("cancelled"));
    // Each expression once in the history.
    EXPECT_EQ(win->comboContent->items(), (std::vector<QString>{"alpha", "zzz"}));
}

// The scan task's FINISHED bit is set inside its run, before the pool thread has left it: the
// window frees or starts it again only once the run has left.
TEST_F(FindActionsTest, ScanTaskIsBusyUntilItsRunHasLeftIt) {
    writeStandardTree();
    vek::find::XFilter filter;
    auto task = std::make_unique<WinFinder::ThreadScanDir>();
    task->dirInfo.dir = root;
    task->pFilterCurrent = &filter;
    vektest::RunTailHold hold;
    hold.attach(*task);
    task->start();
    ASSERT_TRUE(hold.waitHeld());
    EXPECT_TRUE(task->isFinished());
    EXPECT_FALSE(task->wait_finished(0));
    hold.release();
    EXPECT_TRUE(task->wait_finished(30000));
    task.reset();
}

TEST_F(FindActionsTest, FileListRoadShowsTheKeptFilesWithoutHits) {
    write("a.txt", "a\n");
    write("b.txt", "b\n");
    write("c.md", "c\n");
    write("d.bin", QByteArray("\0\1\2", 3));
    write("sub/e.txt", "e\n");
    // A selected file searches its folder.
    open(root + "/c.md");
    win->bitsFilter.set_flags(WinFinder::F_PATTERN, true);
    win->comboPattern->setEditText("*.txt");
    win->btFind->click();
    ASSERT_TRUE(
        waitUntil([&]() { return win->stackPages->currentWidget() == win->pageScanDirResult; }));
    EXPECT_TRUE(logged("WinFinder::on_find - <" + root + "/c.md> not dir, go one level up"));
    ASSERT_TRUE(waitUntil([&]() { return !win->labelScanCount->text().isEmpty(); }));
    EXPECT_EQ(win->labelScanCount->text(), "files: total:5, files match:3");
    EXPECT_EQ(win->mode, 1);
    EXPECT_EQ(pages.front(), win->pageScanDir);
    EXPECT_EQ(win->stackRight->currentWidget(), win->panelResults);
    EXPECT_TRUE(win->panelResults->table()->isColumnHidden(FileResultModel::HITS));
    EXPECT_EQ(paths(), QStringList({root + "/a.txt", root + "/b.txt", root + "/sub/e.txt"}));
    // The summary page: the scanned folder, no pattern line.
    EXPECT_TRUE(win->panelResults->summaryHtml().contains("Path:" + root + " <br/>"));
    EXPECT_FALSE(win->panelResults->summaryHtml().contains("Pattern"));
    const QImage shot = vektest::grabScreen(win, "find_file_list_result");
    EXPECT_FALSE(vektest::isBlank(shot));
    EXPECT_EQ(win->comboPattern->items(), (std::vector<QString>{"*.txt"}));

    // Back, and the same pattern again: still one history item; another case: a second one.
    QTest::keyClick(win, Qt::Key_Escape);
    EXPECT_EQ(win->stackPages->currentWidget(), win->pageInput);
    win->btFind->click();
    ASSERT_TRUE(
        waitUntil([&]() { return win->stackPages->currentWidget() == win->pageScanDirResult; }));
    QTest::keyClick(win, Qt::Key_Escape);
    win->comboPattern->setEditText("*.TXT");
    win->btFind->click();
    ASSERT_TRUE(
        waitUntil([&]() { return win->stackPages->currentWidget() == win->pageScanDirResult; }));
    EXPECT_EQ(win->comboPattern->items(), (std::vector<QString>{"*.txt", "*.TXT"}));
}

TEST_F(FindActionsTest, KeypadEnterActsAsReturnInTheContentField) {
    writeStandardTree();
    open(root);
    // A broken expression flashes, with Enter as with Return.
    if (!win->rowContent->isVisibleTo(win)) QTest::keyClick(win, Qt::Key_C, Qt::AltModifier);
    QLineEdit* edit = win->comboContent->lineEdit();
    ASSERT_NE(edit, nullptr);
    vektest::typeIntoField(edit, "(alpha");
    vektest::keyIntoField(edit, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(logged("WinFinder::on_find, !filter"));
    EXPECT_EQ(win->stackPages->currentWidget(), win->pageInput);
    // A good one searches.
    edit->selectAll();
    vektest::typeIntoField(edit, "alpha");
    vektest::keyIntoField(edit, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_TRUE(waitUntil([&]() { return win->mode == 4; }));
    EXPECT_EQ(names(), QStringList({"a.txt", "e.txt", "b.txt"}));
    // In the path field Enter opens the typed folder, as Return does.
    QTest::keyClick(win, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitForWindowActive(win));
    QLineEdit* path = win->navigationBar->pathEdit;
    path->setFocus();
    ASSERT_TRUE(waitUntil([&]() { return path->hasFocus(); }));
    path->setText(root + "/sub");
    QTest::keyClick(path, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(
        waitUntil([&]() { return win->currentFile().absoluteFilePath() == root + "/sub"; }));
}

// Return on the open scope list takes the scope and nothing more: no search of what the
// content field holds starts; the next Return in the field searches with the scope taken.
TEST_F(FindActionsTest, ReturnOnTheOpenScopeListOnlyTakesTheScope) {
    writeStandardTree();
    open(root);
    if (!win->rowContent->isVisibleTo(win)) QTest::keyClick(win, Qt::Key_C, Qt::AltModifier);
    win->comboContent->setEditText("alpha");
    win->comboScope->item_index_select(0, false);
    ASSERT_TRUE(QTest::qWaitForWindowActive(win));
    win->comboScope->setFocus();
    win->comboScope->showPopup();
    QAbstractItemView* list = win->comboScope->view();
    ASSERT_TRUE(waitUntil([&]() { return list->isVisible(); }));
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(win->comboScope->selected(), 1u);
    QApplication::processEvents();
    EXPECT_EQ(loggedCount("WinFinder::on_find, <<<"), 0);
    EXPECT_EQ(win->stackPages->currentWidget(), win->pageInput);
    EXPECT_EQ(win->mode, 0);

    // The offscreen platform leaves the window inactive after the list closed.
    ASSERT_TRUE(vektest::focusField(win->comboContent->lineEdit()));
    typeAndReturn("alpha");
    ASSERT_TRUE(waitUntil([&]() { return win->mode == 4; }));
    EXPECT_EQ(loggedCount("WinFinder::on_find, <<<"), 1);
}

// A window that opened on no folder (a first start without one) says why a find does nothing,
// also with the status line switched off.
TEST_F(FindActionsTest, AFindWithoutAFolderSaysWhyInTheStatusLine) {
    ASSERT_FALSE(trovex::config.flagStatusBar);
    win = app.openWindow(QString());
    win->bitsFilter.reset_flags(true);
    ASSERT_FALSE(win->treeView->selectedFile().exists());
    typeAndReturn("alpha");
    EXPECT_TRUE(logged("404"));
    EXPECT_EQ(win->mode, 0);
    EXPECT_EQ(win->stackPages->currentWidget(), win->pageInput);
    ASSERT_TRUE(waitUntil([&]() { return win->statusLabel->isVisible(); }));
    EXPECT_EQ(win->statusLabel->text(), "choose a folder to search in");
    const QImage shot = vektest::grabScreen(win, "find_without_a_folder");
    EXPECT_FALSE(vektest::isBlank(shot));
}

// The field keeps the typed text: no older entry is filled in (the prefix of one, or one that
// differs only in case, also when the field is left), and Return searches the typed text.
TEST_F(FindActionsTest, TheContentFieldSearchesWhatWasTyped) {
    write("create.c", "pthread_create(&t, 0, run, 0);\n");
    write("static.c", "static void pthread_create_all(void);\n");
    write("mutex.c", "pthread_mutex_lock(&m);\n");
    write("upper.c", "Mutex guard;\n");
    open(root);
    typeAndReturn("pthread_create & ~static");
    ASSERT_TRUE(waitUntil([&]() { return win->mode == 4; }));
    EXPECT_EQ(names(), QStringList({"create.c"}));
    QTest::keyClick(win, Qt::Key_Escape);
    typeAndReturn("mutex");
    ASSERT_TRUE(waitUntil([&]() { return win->mode == 4; }));
    QTest::keyClick(win, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitForWindowActive(win));

    QLineEdit* edit = win->comboContent->lineEdit();
    struct Case {
        const char* typed;
        bool leaveField;  // Tab to the next field, then Return in the window
        QStringList found;
    } cases[] = {
        {"pthread", false, {"create.c", "mutex.c", "static.c"}},
        {"Mutex", true, {"upper.c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(vektest::focusField(edit));
        edit->selectAll();
        vektest::typeIntoField(edit, QLatin1String(c.typed));
        EXPECT_EQ(edit->text(), c.typed);
        EXPECT_EQ(edit->selectedText(), "");
        if (c.leaveField) {
            QTest::keyClick(edit, Qt::Key_Tab);
            ASSERT_TRUE(waitUntil([&]() { return !edit->hasFocus(); }));
            EXPECT_EQ(edit->text(), c.typed);
            QTest::keyClick(win, Qt::Key_Return);
        } else {
            vektest::keyIntoField(edit, Qt::Key_Return);
        }
        ASSERT_TRUE(waitUntil([&]() { return win->mode == 4; }));
        EXPECT_EQ(win->editPatternShown->text(), c.typed);
        QStringList found = names();
        found.sort();
        EXPECT_EQ(found, c.found);
        QTest::keyClick(win, Qt::Key_Escape);
    }
    EXPECT_EQ(win->comboContent->count(), 4);
}

// Every field of the search panel with a history suggests it as it is typed: the entries that
// start with the typed text (case counts) show in a list under the field, and the text stays
// as typed until an entry is clicked.
TEST_F(FindActionsTest, EverySearchFieldSuggestsItsHistory) {
    open(root);
    win->bitsFilter.set_flags(
        WinFinder::F_PATTERN | WinFinder::F_NOT_PATTERN | WinFinder::F_CONTENT, true);
    ASSERT_TRUE(QTest::qWaitForWindowActive(win));
    const struct {
        const char* name;
        vek::XComboBox* combo;
        std::vector<QString> history;
        const char* typed;
        QStringList shown;
    } fields[] = {
        {"pattern", win->comboPattern, {"*.cpp,*.h", "*.txt", "*.c"}, "*.c", {"*.cpp,*.h", "*.c"}},
        {"not pattern", win->comboNotPattern, {"*.o", "*.obj", "*.a"}, "*.o", {"*.o", "*.obj"}},
        {"content",
         win->comboContent,
         {"Alpha", "alpha & beta", "alpha"},
         "alp",
         {"alpha & beta", "alpha"}},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.name);
        f.combo->set_data(f.history, false);
        QLineEdit* edit = f.combo->lineEdit();
        edit->clear();
        ASSERT_TRUE(vektest::focusField(edit));
        QAbstractItemView* list = f.combo->completer()->popup();
        vektest::typeIntoField(edit, QLatin1String(f.typed));
        EXPECT_EQ(edit->text(), f.typed);
        EXPECT_EQ(edit->selectedText(), "");
        ASSERT_TRUE(waitUntil([&]() { return list->isVisible(); }));
        QStringList shown;
        for (int r = 0; r < list->model()->rowCount(); ++r)
            shown << list->model()->index(r, 0).data().toString();
        EXPECT_EQ(shown, f.shown);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(1, 0)).center());
        EXPECT_EQ(edit->text(), f.shown[1]);
        EXPECT_FALSE(list->isVisible());
    }
    EXPECT_FALSE(win->is_find_busy());  // a pick alone searches nothing
}

// After a search and Escape or Back the result table stays; choosing the folder already
// selected, by a click on its row or by its path and Return, brings its page back.
TEST_F(FindActionsTest, ChoosingTheSelectedFolderAgainShowsItsPage) {
    writeStandardTree();
    open(root);
    ASSERT_TRUE(QTest::qWaitForWindowActive(win));
    vek::XTreeViewFiles* tree = win->treeView;
    struct Case {
        const char* what;
        bool back;    // the Back button, else Escape
        bool byPath;  // the path typed with Return, else a click on the row
    } cases[] = {
        {"Escape, click", false, false},
        {"Back, click", true, false},
        {"Escape, path", false, true},
        {"Back, path", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTest::mouseClick(win->btFind, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&]() {
            return !win->is_find_busy() &&
                   win->stackPages->currentWidget() == win->pageScanDirResult;
        }));
        ASSERT_EQ(win->stackRight->currentWidget(), win->panelResults);
        if (c.back)
            QTest::mouseClick(vektest::findButton(win->pageScanDirResult, vek::xt("Back")),
                              Qt::LeftButton);
        else
            QTest::keyClick(win, Qt::Key_Escape);
        ASSERT_EQ(win->stackPages->currentWidget(), win->pageInput);
        ASSERT_EQ(win->stackRight->currentWidget(), win->panelResults);
        const unsigned int entries = win->history.count();

        if (c.byPath) {
            QLineEdit* path = win->navigationBar->pathEdit;
            path->setFocus();
            ASSERT_TRUE(waitUntil([&]() { return path->hasFocus(); }));
            path->selectAll();
            QTest::keyClicks(path, root);
            QTest::keyClick(path, Qt::Key_Return);
        } else {
            const QModelIndex row = tree->get_model_Proxy().index(root, 0);
            ASSERT_TRUE(row.isValid());
            tree->scrollTo(row);
            ASSERT_TRUE(waitUntil([&]() {
                return tree->viewport()->rect().contains(tree->visualRect(row).center());
            }));
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(row).center());
        }
        EXPECT_EQ(win->stackRight->currentWidget(), win->containerPreview);
        EXPECT_EQ(win->currentFile().absoluteFilePath(), root);
        // The same folder again is no new step back.
        EXPECT_EQ(win->history.count(), entries);
        if (c.back && c.byPath) {
            const QImage shot = vektest::grabScreen(win, "folder_page_chosen_again");
            EXPECT_FALSE(vektest::isBlank(shot));
        }
    }
}

TEST_F(FindActionsTest, ABrokenExpressionFlashesAndStartsNothing) {
    writeStandardTree();
    open(root);
    typeAndReturn("(alpha");
    EXPECT_TRUE(logged("WinFinder::on_find, !filter"));
    EXPECT_EQ(win->stackPages->currentWidget(), win->pageInput);
    EXPECT_TRUE(pages.empty());
    EXPECT_FALSE(win->is_find_busy());
    EXPECT_FALSE(logged("WinFinder::on_find, <<<"));
    EXPECT_TRUE(win->comboContent->items().empty());

    // A missing folder without a usable root starts nothing either.
    trovex::config.sRootFolder = root + "/missing";
    const QString gone = root + "/gone";
    QDir().mkpath(gone);
    win->treeView->selectFile(gone, true);
    ASSERT_TRUE(waitUntil([&]() { return win->currentFile().absoluteFilePath() == gone; }));
    win->comboContent->setEditText("alpha");
    // Gone before the tree can notice.
    ASSERT_TRUE(QDir(gone).removeRecursively());
    win->on_find();
    EXPECT_TRUE(logged("WinFinder::on_find - <" + root + "/missing> 404"));
    EXPECT_FALSE(win->is_find_busy());
}

TEST_F(FindActionsTest, ProgressEscapeAndARestartAfterTheEnd) {
    writeBigTree(240);
    trovex::config.countThreads = 1;
    open(root + "/big");
    // The one search thread waits at the 121st file until the Escape: however fast it reads,
    // half the files are read at the screenshot and the rest are left.
    auto gate = std::make_shared<SearchGate>();
    win->scandor->onFileTaken = [gate](std::size_t i) {
        if (i == 120) gate->wait();
    };
    const SearchGateOpener opener{gate};
    win->bitsFilter.set_flags(WinFinder::F_CONTENT, true);
    win->comboContent->setEditText("needle");
    win->on_find();
    // The progress bar moves between its ends while the search runs.
    ASSERT_TRUE(waitUntil([&]() {
        const int v = win->progressBar->value();
        return win->mode == 3 && v > 0 && v < 100;
    }));
    EXPECT_EQ(win->stackPages->currentWidget(), win->pageFindContents);
    const QImage shot = vektest::grabScreen(win, "progress");
    EXPECT_FALSE(vektest::isBlank(shot));

    // The Escape comes once the thread waits at the gate, not while it still reads the files
    // before it.
    ASSERT_TRUE(waitUntil([&]() { return gate->reached(); }));
    ASSERT_LT(win->scandor->bytes_read() + 2000000, win->scandor->bytes_to_read());
    // Escape is a shortcut of the window: it acts in the active window only.
    ASSERT_TRUE(QTest::qWaitForWindowActive(win));
    QTest::keyClick(win, Qt::Key_Escape);
    EXPECT_EQ(win->stackPages->currentWidget(), win->pageInput);
    EXPECT_EQ(win->mode, 0);
    // The file taken before the Escape is read to its end; no further one is taken.
    gate->open();
    // Its end shows what it found so far, and says that the search was cut short.
    ASSERT_TRUE(waitUntil([&]() { return win->mode == 4; }));
    EXPECT_EQ(win->stackPages->currentWidget(), win->pageFindContentsResult);
    EXPECT_EQ(win->panelResults->resultModel().rowCount(), 121);
    ASSERT_TRUE(waitUntil([&]() { return win->labelFindSummary->text().contains("files-"); }));
    EXPECT_TRUE(win->labelFindSummary->text().startsWith("Search cancelled, partial figures - "))
        << qPrintable(win->labelFindSummary->text());

    // After its end a find works again and finds every file, and that is a finished search.
    win->scandor->onFileTaken = nullptr;
    QTest::keyClick(win, Qt::Key_Escape);
    win->labelFindSummary->clear();
    win->on_find();
    ASSERT_TRUE(waitUntil([&]() { return win->mode == 4; }, 60000));
    EXPECT_EQ(win->panelResults->resultModel().rowCount(), 240);
    ASSERT_TRUE(waitUntil([&]() { return win->labelFindSummary->text().contains("files-"); }));
    EXPECT_TRUE(win->labelFindSummary->text().startsWith("files-total:240 => "))
        << qPrintable(win->labelFindSummary->text());
}

TEST_F(FindActionsTest, EscapeRightAfterTheClickNeverShowsAResult) {
    writeBigTree(3);
    open(root + "/big");
    win->bitsFilter.set_flags(WinFinder::F_CONTENT, true);
    win->comboContent->setEditText("needle");
    for (int round = 0; round < 3; ++round) {
        pages.clear();
        win->on_find();
        EXPECT_EQ(win->stackPages->currentWidget(), win->pageScanDir);
        win->on_escape_key();
        EXPECT_EQ(win->stackPages->currentWidget(), win->pageInput);
        ASSERT_TRUE(waitUntil([&]() { return !win->is_find_busy(); }));
        QTest::qWait(50);
        EXPECT_EQ(win->stackPages->currentWidget(), win->pageInput);
        EXPECT_EQ(std::count(pages.begin(), pages.end(), win->pageFindContents), 0);
        EXPECT_EQ(win->mode, 0);
    }
    EXPECT_EQ(loggedCount("WinFinder_find::on_find_dir_scanned - CANCEL"), 3);
}

TEST_F(FindActionsTest, ScanProgressTextAndTheFolderCacheAfterRefresh) {
    writeStandardTree();
    open(root);
    win->thScanDir->dirInfo.countDirs = 1234;
    win->thScanDir->dirInfo.countFiles = 5678;
    win->thScanDir->dirInfo.bytes = 2048;
    win->mode = 1;
    win->on_progress_tick();
    ASSERT_TRUE(waitUntil([&]() { return !win->labelScanProgress->text().isEmpty(); }));
    EXPECT_EQ(win->labelScanProgress->text(), "Dirs:1.234, Files:5.678, Bytes:2.05 KB");
    win->mode = 0;

    // The next search lists the folder as it is: a file made after a first scan is listed, one
    // removed is not; F5 still walks the folder again.
    win->bitsFilter.set_flags(WinFinder::F_PATTERN, true);
    win->comboPattern->setEditText("*.txt");
    auto scan = [&]() {
        win->labelScanCount->clear();
        win->btFind->click();
        EXPECT_TRUE(waitUntil([&]() { return !win->labelScanCount->text().isEmpty(); }));
        QTest::keyClick(win, Qt::Key_Escape);
        return win->labelScanCount->text();
    };
    EXPECT_EQ(scan(), "files: total:4, files match:4");
    write("new.txt", "n\n");
    EXPECT_EQ(scan(), "files: total:5, files match:5");
    ASSERT_TRUE(QFile::remove(root + "/new.txt"));
    EXPECT_EQ(scan(), "files: total:4, files match:4");
    QTest::keyClick(win, Qt::Key_F5);
    EXPECT_EQ(scan(), "files: total:4, files match:4");
}

TEST_F(FindActionsTest, ResultRowMenu) {
    writeStandardTree();
    open(root);
    typeAndReturn("alpha");
    ASSERT_TRUE(waitUntil([&]() { return win->mode == 4; }));
    const trovex::FileResult result = win->panelResults->resultModel().fileResultFromRow(0);
    vek::XMenu* menu = win->build_result_menu(result);
    QStringList texts;
    for (QAction* a : menu->actions()) texts << (a->isSeparator() ? "-" : a->text());
    EXPECT_TRUE(texts.contains("Tree"));
    EXPECT_TRUE(texts.contains("Window"));
    EXPECT_TRUE(texts.contains("File Manager"));
    EXPECT_TRUE(texts.contains("Open with Default Program"));
    menu->popup(win->mapToGlobal(QPoint(200, 200)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    const QImage shot = vektest::grabScreen(menu, "result_menu");
    EXPECT_FALSE(vektest::isBlank(shot));
    menu->close();
    delete menu;

    auto action = [](vek::XMenu* m, const QString& text) -> QAction* {
        for (QAction* a : m->actions())
            if (a->text() == text) return a;
        return nullptr;
    };
    // "Tree" selects the row's file in the folder tree, after the action delay.
    menu = win->build_result_menu(result);
    ASSERT_NE(action(menu, "Tree"), nullptr);
    action(menu, "Tree")->trigger();
    EXPECT_TRUE(waitUntil([&]() { return win->treeView->selectedFile() == result.file; }));
    delete menu;

    // "View" opens the row's file in a details window with the row's hits.
    menu = win->build_result_menu(result);
    ASSERT_NE(action(menu, "View"), nullptr);
    EXPECT_EQ(texts.indexOf("View"), 0);
    action(menu, "View")->trigger();
    trovex::WinDetails* details = nullptr;
    EXPECT_TRUE(waitUntil([&]() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<trovex::WinDetails*>(w); d && d->isVisible()) details = d;
        return details != nullptr;
    }));
    delete menu;
    if (details != nullptr) {
        EXPECT_TRUE(details->windowTitle().contains(result.file.absoluteFilePath()));
        details->close();
    }
}

TEST_F(FindActionsTest, CloseDuringASearchEndsCleanly) {
    writeBigTree(20);
    trovex::config.countThreads = 1;
    open(root + "/big");
    win->bitsFilter.set_flags(WinFinder::F_CONTENT, true);
    win->comboContent->setEditText("needle");
    win->on_find();
    ASSERT_TRUE(waitUntil([&]() { return win->mode == 3; }));
    QPointer<WinFinder> guard(win);
    win->close();
    win = nullptr;
    ASSERT_TRUE(waitUntil([&]() { return guard.isNull(); }, 5000));
    EXPECT_TRUE(vek::XThreadPool::wait_for_all(10000));
    QTest::qWait(50);
}

TEST_F(FindActionsTest, FifosAndDevicesInTheFolderAreLeftOut) {
    writeStandardTree();
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/pipe.txt").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", root + "/zero.txt"));
    ASSERT_TRUE(QFile::link(root + "/pipe.txt", root + "/pipe-link.txt"));
    open(root);
    typeAndReturn("alpha");
    ASSERT_TRUE(waitUntil([&]() { return win->mode == 4; }));
    EXPECT_EQ(names(), QStringList({"a.txt", "e.txt", "b.txt"}));
}

TEST_F(FindActionsTest, NamesTheToolkitCannotTakeAreCountedInEverySummary) {
    write("good.txt", "hello word\n");
    // A Latin-1 name, as an archive leaves it: no text names it, so no row can show it.
    ASSERT_NO_FATAL_FAILURE(writeRaw("bad\xe4name.txt", "hello word\n"));
    ASSERT_NO_FATAL_FAILURE(searchRoot("word", "files-match:1"));
    const QString summary = win->labelFindSummary->text();
    EXPECT_TRUE(summary.startsWith("files-total:1 => ")) << qPrintable(summary);
    // Before the time: a label too narrow cuts its end first.
    EXPECT_TRUE(summary.contains(", match-total:1, names-left-out:1 - ")) << qPrintable(summary);
    EXPECT_TRUE(summary.endsWith(" sec")) << qPrintable(summary);
    EXPECT_EQ(names(), QStringList({"good.txt"}));
    EXPECT_TRUE(
        logged("Name not readable as text, left out: 'bad\\xE4name.txt' in '" + root + "'"));
    const QImage shot = vektest::grabScreen(win, "find_names_left_out");
    EXPECT_FALSE(vektest::isBlank(shot));
    QTest::keyClick(win, Qt::Key_Escape);

    // Nothing found still says what could not be searched.
    typeAndReturn("absent");
    ASSERT_TRUE(waitUntil([&]() {
        return win->mode == 4 && win->stackPages->currentWidget() == win->pageFindContentsResult;
    }));
    EXPECT_EQ(win->labelFindSummary->text(), "Nothing found, names-left-out:1");
    QTest::keyClick(win, Qt::Key_Escape);

    // The file-list road: its count line and its summary page.
    ASSERT_NO_FATAL_FAILURE(listFiles());
    EXPECT_EQ(win->labelScanCount->text(), "files: total:1, files match:1, names-left-out:1");
    EXPECT_TRUE(win->panelResults->summaryHtml().contains(
        "Files total:1, found in files:1, names-left-out:1"))
        << qPrintable(win->panelResults->summaryHtml());
    // Tree, folder page, three scans: the name is said once.
    EXPECT_EQ(loggedCount("Name not readable as text"), 1);
    ::unlink((QFile::encodeName(root) + "/bad\xe4name.txt").constData());
}

// A short line the regular expression gave up on is not called too long: the summary names it
// for what it is, in each language.
TEST_F(FindActionsTest, ALineTheRegexGaveUpOnIsNamedSoInTheSummary) {
    write("hard.txt", "x1\nx" + QByteArray(40, 'a') + "\nx\n");
    open(root);
    win->resize(1400, 800);
    win->propRegEx = true;
    struct Language {
        const char* code;
        const char* figure;
    };
    for (const Language& l : {Language{"en", ", lines-regex-gave-up:1 - "},
                              Language{"de", ", vom Regex aufgegebene Zeilen:1 - "},
                              Language{"ru", ", строк, брошенных регэкспом:1 - "}}) {
        SCOPED_TRACE(l.code);
        vek::XTools::lang = QString::fromLatin1(l.code);
        typeAndReturn("(a+)+b|x");
        const QString figure = QString::fromUtf8(l.figure);
        ASSERT_TRUE(waitUntil([&]() {
            return win->mode == 4 && win->labelFindSummary->text().contains(figure);
        })) << qPrintable(win->labelFindSummary->text());
        const QString summary = win->labelFindSummary->text();
        EXPECT_FALSE(
            summary.contains(vek::xt(QStringLiteral("lines-too-long:$")).section('$', 0, 0)))
            << qPrintable(summary);
        const QImage shot =
            vektest::grabScreen(win, QStringLiteral("find_regex_gave_up_%1").arg(l.code));
        vek::XTools::lang = QStringLiteral("en");
        EXPECT_FALSE(vektest::isBlank(shot));
        QTest::keyClick(win, Qt::Key_Escape);
    }
    EXPECT_TRUE(logged("paragraph the regular expression gave up on skipped, file:" + root +
                       "/hard.txt, line:2"));
}

TEST_F(FindActionsTest, ANarrowWindowStillShowsTheLeftOutFiguresAndTheTooltipTheWholeSummary) {
    write("good.txt", "hello word\n");
    // A folder the toolkit cannot name, with two files inside: three entries left out.
    const QByteArray far = QFile::encodeName(root) + "/f\xe4r";
    ASSERT_EQ(::mkdir(far.constData(), 0755), 0);
    for (const char* name : {"f\xe4r/one.txt", "f\xe4r/two.txt"})
        ASSERT_NO_FATAL_FAILURE(writeRaw(name, "hello word\n"));
    ASSERT_NO_FATAL_FAILURE(searchRoot("word", "files-match:1"));
    EXPECT_TRUE(logged("left out: 'f\\xE4r' (folder, 2 entries inside) in '" + root + "'"));
    trovex::FigureLabel* label = win->labelFindSummary;
    const QString whole = label->text();
    EXPECT_TRUE(whole.contains("names-left-out:3")) << qPrintable(whole);
    // Wide enough: the whole text, no tooltip.
    EXPECT_EQ(label->shownText(), whole);

    // Narrower step by step: the first cut takes the time, not the left-out figure.
    int width = 1400;
    while (label->shownText() == whole && width > 300) {
        width -= 10;
        win->resize(width, 800);
        QApplication::processEvents();
    }
    ASSERT_NE(label->shownText(), whole);
    EXPECT_TRUE(label->shownText().contains("names-left-out:3")) << qPrintable(label->shownText());
    EXPECT_TRUE(label->shownText().endsWith(QChar(0x2026))) << qPrintable(label->shownText());
    const QPoint at = label->rect().center();
    QHelpEvent help(QEvent::ToolTip, at, label->mapToGlobal(at));
    QApplication::sendEvent(label, &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), whole);
    const QImage shot = vektest::grabScreen(win, "find_left_out_narrow");
    EXPECT_FALSE(vektest::isBlank(shot));
    QToolTip::hideText();
    ::unlink((far + "/one.txt").constData());
    ::unlink((far + "/two.txt").constData());
    ::rmdir(far.constData());
}

TEST_F(FindActionsTest, FilesAndFoldersThatCannotBeReadAreSaidInEverySummary) {
    write("good.txt", "hello word\n");
    write("closed.txt", "hello word\n");
    write("shut/inside.txt", "hello word\n");
    ASSERT_EQ(::chmod(QFile::encodeName(root + "/closed.txt").constData(), 0), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(root + "/shut").constData(), 0), 0);
    ASSERT_TRUE(vektest::letOthersIn(root));
    // The tree, the search and the list read on the pool: all as the unprivileged user.
    vektest::Unprivileged user;
    if (!user.ok()) GTEST_SKIP() << user.why();
    ASSERT_NO_FATAL_FAILURE(searchRoot("word", "files-match:1"));
    const QString summary = win->labelFindSummary->text();
    // The closed file was taken, so it counts among the files; both are said as left out.
    EXPECT_TRUE(summary.startsWith("files-total:2 => ")) << qPrintable(summary);
    EXPECT_TRUE(summary.contains(", match-total:1, unreadable:2 - ")) << qPrintable(summary);
    EXPECT_EQ(names(), QStringList({"good.txt"}));
    EXPECT_EQ(loggedCount("Not readable, left out: '" + root + "/closed.txt' (Permission denied)"),
              1);
    EXPECT_EQ(loggedCount("Not readable, left out: '" + root + "/shut' (Permission denied)"), 1);
    QTest::keyClick(win, Qt::Key_Escape);

    // The file list: the closed file is listed by name, the closed folder is said.
    ASSERT_NO_FATAL_FAILURE(listFiles());
    EXPECT_EQ(win->labelScanCount->text(), "files: total:2, files match:2, unreadable:1");
    EXPECT_TRUE(
        win->panelResults->summaryHtml().contains("Files total:2, found in files:2, unreadable:1"))
        << qPrintable(win->panelResults->summaryHtml());
    // Said once, however often it is met.
    EXPECT_EQ(loggedCount("Not readable, left out: '" + root + "/shut'"), 1);
    ASSERT_TRUE(win->stop_find_work(30000));
    ASSERT_TRUE(vek::XThreadPool::wait_for_all(30000));
    user.end();
    ::chmod(QFile::encodeName(root + "/shut").constData(), 0755);
}

// A second search of the folder, its listing served again: a file grown in place since has
// the size it has now in its row and in the summary's bytes.
TEST_F(FindActionsTest, ASecondSearchShowsTheSizeAFileHasNow) {
    write("grown.txt", "alpha 0123456789\n");                    // 17 bytes
    write("notes.txt", "alpha " + QByteArray(126, 'n') + "\n");  // 133 bytes
    // Changed an hour ago: a listing of it is served again while it stays as it is.
    const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(root).constData(), times, 0), 0);
    const auto sizeOf = [this](const QString& name) {
        const FileResultModel& m = win->panelResults->resultModel();
        for (int r = 0; r < m.rowCount(); ++r)
            if (m.data(m.index(r, FileResultModel::NAME)).toString() == name)
                return m.data(m.index(r, FileResultModel::SIZE)).toString();
        return QString();
    };
    ASSERT_NO_FATAL_FAILURE(searchRoot("alpha", "files-match:2"));
    EXPECT_TRUE(win->labelFindSummary->text().startsWith("files-total:2 => 0.15 KB, "))
        << qPrintable(win->labelFindSummary->text());
    EXPECT_EQ(sizeOf("grown.txt"), "17");
    QTest::keyClick(win, Qt::Key_Escape);

    write("grown.txt", "alpha " + QByteArray(70, 'g') + "\n");  // 77 bytes, in place
    win->labelFindSummary->clear();
    typeAndReturn("alpha");
    ASSERT_TRUE(
        waitUntil([&]() { return win->mode == 4 && !win->labelFindSummary->text().isEmpty(); }));
    EXPECT_TRUE(logged("XDirInfo::scan_dir, <<<" + root + ">>> from cache"));
    EXPECT_TRUE(win->labelFindSummary->text().startsWith("files-total:2 => 0.21 KB, "))
        << qPrintable(win->labelFindSummary->text());
    EXPECT_EQ(sizeOf("grown.txt"), "77");
}

TEST_F(FindActionsTest, QuitDuringASearchEndsTheLoopWithZero) {
    writeBigTree(20);
    trovex::config.countThreads = 1;
    open(root + "/big");
    win->bitsFilter.set_flags(WinFinder::F_CONTENT, true);
    win->comboContent->setEditText("needle");
    win->on_find();
    ASSERT_TRUE(waitUntil([&]() { return win->mode == 3; }));
    win = nullptr;  // the quit closes it
    QTimer::singleShot(0, []() { WinFinder::quit_the_app(); });
    QTimer::singleShot(20000, []() { QCoreApplication::exit(7); });
    EXPECT_EQ(app.kernel->exec(), 0);
    // The quit cancels the search instead of waiting it out.
    EXPECT_FALSE(logged("find work still running"));
    EXPECT_FALSE(logged("pool tasks still running"));
    EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0);
}

TEST_F(FindActionsTest, AFileBeyondTheMarkLimitShowsALowerBoundAndWhy) {
    // Ten hits a line: 100.001 lines pass the limit of 1.000.000 marks, 1.000 lines do not.
    QByteArray line = "a a a a a a a a a a\n";
    write("many.txt", line.repeated(100001));
    write("few.txt", line.repeated(1000));
    write("other.txt", "b\n");
    open(root);
    win->resize(1400, 800);
    typeAndReturn("a");
    ASSERT_TRUE(waitUntil([&]() { return win->mode == 4; }, 120000));
    EXPECT_TRUE(logged("more than 1000000 marks, the count is a lower bound"));
    const FileResultModel& m = win->panelResults->resultModel();
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(names(), QStringList({"many.txt", "few.txt"}));
    const QString many = m.data(m.index(0, FileResultModel::HITS)).toString();
    EXPECT_TRUE(many.startsWith("\u2265 ")) << qPrintable(many);
    EXPECT_EQ(m.data(m.index(1, FileResultModel::HITS)).toString(), "10.000");
    // Why, where each bound is shown: over its cell, over the total and over the status line.
    const QString why = "Each file is counted up to 1.000.000 hits";
    EXPECT_EQ(m.data(m.index(0, FileResultModel::HITS), Qt::ToolTipRole).toString(), why);
    EXPECT_EQ(m.data(m.index(1, FileResultModel::HITS), Qt::ToolTipRole).toString(), "");
    // The total is a lower bound too.
    ASSERT_TRUE(waitUntil([&]() { return win->labelFindSummary->text().contains("files-"); }));
    EXPECT_TRUE(win->labelFindSummary->text().contains("match-total:\u2265 "))
        << qPrintable(win->labelFindSummary->text());
    EXPECT_EQ(win->labelFindSummary->toolTip(), why);
    // Over the line, the reason shows; cut short, the whole line stands above it.
    const auto hover = [&](QWidget* label) {
        const QPoint at = label->rect().center();
        QHelpEvent help(QEvent::ToolTip, at, label->mapToGlobal(at));
        QApplication::sendEvent(label, &help);
        const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();
        return shown;
    };
    EXPECT_EQ(hover(win->labelFindSummary), why);
    const QString summary = win->labelFindSummary->text();
    for (int width = 1400; win->labelFindSummary->shownText() == summary && width > 300;) {
        width -= 50;
        win->resize(width, 800);
        QApplication::processEvents();
    }
    ASSERT_NE(win->labelFindSummary->shownText(), summary);
    EXPECT_EQ(hover(win->labelFindSummary), summary + "\n" + why);
    win->resize(1400, 800);
    // The first row is selected: the status line says why its count is a bound.
    EXPECT_TRUE(waitUntil([&]() {
        return win->statusLabel->text().contains("hits: the search stops counting there");
    })) << qPrintable(win->statusLabel->text());
    EXPECT_EQ(win->statusLabel->toolTip(), why);
    // Sorting by hits still orders the bound above the exact count, both ways.
    clickHeader(FileResultModel::HITS);
    EXPECT_EQ(names(), QStringList({"few.txt", "many.txt"}));
    clickHeader(FileResultModel::HITS);
    EXPECT_EQ(names(), QStringList({"many.txt", "few.txt"}));
    // An exact count needs no reason: the next search's lines hold none.
    QTest::keyClick(win, Qt::Key_Escape);
    ASSERT_EQ(win->mode, 0);
    typeAndReturn("b");
    ASSERT_TRUE(waitUntil([&]() { return win->mode == 4 && names() == QStringList{"other.txt"}; }));
    ASSERT_TRUE(waitUntil([&]() {
        return win->labelFindSummary->text().contains("match-total:1");
    })) << qPrintable(win->labelFindSummary->text());
    EXPECT_EQ(win->labelFindSummary->toolTip(), "");
    ASSERT_TRUE(waitUntil([&]() { return win->statusLabel->text().contains("other.txt"); }))
        << qPrintable(win->statusLabel->text());
    EXPECT_EQ(win->statusLabel->toolTip(), "");
}

TEST_F(FindActionsTest, KeysWalkTheResultRowsWhileTheTableHasTheFocus) {
    for (int i = 0; i < 40; ++i)
        write(QString("r%1.txt").arg(i, 2, 10, QChar('0')), QByteArray("alpha\n").repeated(40 - i));
    open(root);
    win->resize(1400, 800);
    ASSERT_TRUE(QTest::qWaitForWindowActive(win));
    typeAndReturn("alpha");
    ASSERT_TRUE(waitUntil([&]() { return win->mode == 4; }));
    vek::XTableViewClassic* table = win->panelResults->table();
    ASSERT_EQ(win->panelResults->resultModel().rowCount(), 40);
    // A click on the second row; from then on the keys go where the user types.
    const QRect cell = table->visualRect(table->model()->index(1, FileResultModel::NAME));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    ASSERT_EQ(table->currentIndex().row(), 1);
    auto press = [](Qt::Key key) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key);
        QApplication::processEvents();
    };
    auto shownFile = [&]() {
        trovex::XContainerPreviews* container = win->panelResults->container();
        vek::Preview* p = container->previewByWidget(container->currentWidget());
        return p == nullptr ? QString() : p->file_info().fileName();
    };
    press(Qt::Key_Down);
    EXPECT_EQ(table->currentIndex().row(), 2);
    press(Qt::Key_Down);
    EXPECT_EQ(table->currentIndex().row(), 3);
    press(Qt::Key_Up);
    EXPECT_EQ(table->currentIndex().row(), 2);
    press(Qt::Key_PageDown);
    const int paged = table->currentIndex().row();
    EXPECT_GT(paged, 3);
    press(Qt::Key_PageUp);
    EXPECT_LT(table->currentIndex().row(), paged);
    press(Qt::Key_End);
    EXPECT_EQ(table->currentIndex().row(), 39);
    EXPECT_EQ(shownFile(), "r39.txt");
    press(Qt::Key_Home);
    EXPECT_EQ(table->currentIndex().row(), 0);
    EXPECT_EQ(shownFile(), "r00.txt");
    EXPECT_EQ(QApplication::focusWidget(), table);
}

TEST_F(FindActionsTest, ResultColumnsAreWideEnoughForTheirValues) {
    // A file of a gigabyte (sparse) and a deep folder.
    const QString deep = "a-rather-long-folder-name/and-another-long-folder-name/third-level";
    write(deep + "/big.dat", "x");
    {
        QFile big(root + "/" + deep + "/big.dat");
        ASSERT_TRUE(big.resize(qint64(1) << 30));
    }
    write("small.dat", "x");
    open(root);
    win->bitsFilter.set_flags(WinFinder::F_PATTERN, true);
    win->comboPattern->setEditText("*.dat");
    win->btFind->click();
    ASSERT_TRUE(
        waitUntil([&]() { return win->stackPages->currentWidget() == win->pageScanDirResult; }));
    vek::XTableViewClassic* table = win->panelResults->table();
    const FileResultModel& m = win->panelResults->resultModel();
    ASSERT_EQ(m.rowCount(), 2);
    const QFontMetrics fm(table->font());
    // The text of each cell fits its column (with the cell's margins).
    for (int row = 0; row < m.rowCount(); ++row)
        for (int column : {FileResultModel::SIZE, FileResultModel::DATE, FileResultModel::PATH}) {
            const QString text = m.data(m.index(row, column)).toString();
            EXPECT_LE(fm.horizontalAdvance(text) + 8, table->columnWidth(column))
                << qPrintable(text) << " in column " << column;
        }
    EXPECT_EQ(m.data(m.index(0, FileResultModel::SIZE)).toString(), "1.073.741.824");
    // Also in a narrow result view the path keeps its width; the table scrolls sideways.
    win->resize(700, 600);
    QApplication::processEvents();
    const QString path = m.data(m.index(0, FileResultModel::PATH)).toString();
    EXPECT_LE(fm.horizontalAdvance(path) + 8, table->columnWidth(FileResultModel::PATH));
    vektest::grabScreen(win, "find_result_columns");
}

TEST_F(FindActionsTest, AtTheDefaultSizeTheResultColumnsShowTheirValues) {
    // A fresh configuration (no splitter state stored) and the default window size.
    write("docs/report.txt", "needle needle\n");
    write("docs/other.txt", "needle\n");
    open(root + "/docs");
    // The offscreen screen is smaller than the window's default size, which a desktop gives.
    win->resize(1200, 600);
    typeAndReturn("needle");
    ASSERT_TRUE(waitUntil([&]() { return win->mode == 4; }));
    vek::XTableViewClassic* table = win->panelResults->table();
    ASSERT_EQ(win->stackRight->currentWidget(), win->panelResults);
    ASSERT_EQ(win->panelResults->resultModel().rowCount(), 2);
    QApplication::processEvents();
    // Every value column ends inside the table's viewport: Hits is the last of them.
    const int hitsEnd = table->columnViewportPosition(FileResultModel::HITS) +
                        table->columnWidth(FileResultModel::HITS);
    EXPECT_EQ(table->horizontalScrollBar()->value(), 0);
    EXPECT_LE(hitsEnd, table->viewport()->width())
        << "viewport " << table->viewport()->width() << ", splitter " << win->splitter->sizes()[0]
        << "/" << win->splitter->sizes()[1];
    // And the rows show their hit counts in the picture: ink in the Hits cell of row 0.
    const QImage shot = vektest::grabScreen(win, "find_result_default_size");
    const QRect cell = table->visualRect(table->model()->index(0, FileResultModel::HITS));
    const QPoint origin = table->viewport()->mapTo(win, cell.topLeft());
    const QColor background = shot.pixelColor(origin + QPoint(1, 1));
    int ink = 0;
    for (int y = origin.y(); y < origin.y() + cell.height(); ++y)
        for (int x = origin.x(); x < origin.x() + cell.width() && x < shot.width(); ++x)
            ink += shot.pixelColor(x, y) != background ? 1 : 0;
    EXPECT_GT(ink, 10);

    // A divider the user moved is stored and wins over the default on the next start.
    win->splitter->setSizes({500, 700});
    QApplication::processEvents();
    const QList<int> moved = win->splitter->sizes();
    ASSERT_TRUE(win->stop_find_work(30000));
    QPointer<WinFinder> guard(win);
    win->close();
    ASSERT_TRUE(waitUntil([&]() { return guard.isNull(); }));
    win = nullptr;
    open(root);
    win->resize(1200, 600);
    QApplication::processEvents();
    const QList<int> restored = win->splitter->sizes();
    ASSERT_EQ(restored.size(), 2);
    EXPECT_NEAR(restored[0], moved[0], 2);
    EXPECT_NEAR(restored[1], moved[1], 2);
}

TEST_F(FindActionsTest, EscapeKeepsTheFilesBeingReadWithTheirHits) {
    // A hit on every line: each file takes a while, and the Escape comes while the first one
    // is read. That file is finished and listed; the others are not searched.
    QByteArray block;
    while (block.size() < (1 << 20)) block += "a needle on every line of plain text\n";
    const int lines = block.count('\n');
    for (int i = 0; i < 12; ++i) write(QString("hay/t%1.txt").arg(i, 2, 10, QChar('0')), block);
    trovex::config.countThreads = 1;
    open(root + "/hay");
    typeAndReturn("needle");
    ASSERT_TRUE(waitUntil([&]() { return win->mode == 3 && win->scandor->counters().lines > 0; }));
    QTest::keyClick(win, Qt::Key_Escape);
    EXPECT_EQ(win->stackPages->currentWidget(), win->pageInput);
    ASSERT_TRUE(waitUntil([&]() { return win->mode == 4; }, 120000));
    ASSERT_TRUE(waitUntil([&]() { return win->labelFindSummary->text().contains("files-"); }))
        << qPrintable(win->labelFindSummary->text());
    const QString summary = win->labelFindSummary->text();
    EXPECT_TRUE(summary.startsWith("Search cancelled, partial figures - files-total:12 => "))
        << qPrintable(summary);
    const FileResultModel& m = win->panelResults->resultModel();
    ASSERT_GE(m.rowCount(), 1);
    EXPECT_LT(m.rowCount(), 12);
    EXPECT_TRUE(summary.contains(QString("files-match:%1, match-total:%2 - ")
                                     .arg(m.rowCount())
                                     .arg(vek::format1000(qint64(m.rowCount()) * lines))))
        << qPrintable(summary);
    for (int row = 0; row < m.rowCount(); ++row)
        EXPECT_EQ(m.data(m.index(row, FileResultModel::HITS)).toString(),
                  vek::format1000(qint64(lines)));
    EXPECT_EQ(win->stackRight->currentWidget(), win->panelResults);
    EXPECT_TRUE(win->btContentResults->isEnabled());
    vektest::grabScreen(win, "find_cancelled_with_hits");
}

// A search held by the test switch (a test start) at the file it has taken ends at Escape, as
// a long file would go on: the stop ends the hold while its file is still there.
TEST_F(FindActionsTest, EscapeEndsTheTestHoldOfASearch) {
    writeStandardTree();
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    const QString hold = other.filePath("hold");
    trovextest::writeBytes(hold, QByteArray());
    trovex::config.countThreads = 1;
    // The switch is read, in a test start, when the window's search driver is made.
    qputenv("TROVEX_TEST_HOLD_SEARCH", QFile::encodeName(hold));
    {
        const vektest::TestStart testStart;
        open(root);
    }
    qunsetenv("TROVEX_TEST_HOLD_SEARCH");
    typeAndReturn("alpha");
    ASSERT_TRUE(waitUntil([&]() { return logged("Scandor, test hold at file 0 while"); }));
    EXPECT_TRUE(win->is_find_busy());
    QTest::keyClick(win, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&]() { return !win->is_find_busy(); }));
    EXPECT_TRUE(QFileInfo::exists(hold));
    EXPECT_TRUE(logged("Scandor, test hold at file 0 ended"));
    EXPECT_TRUE(win->labelFindSummary->text().startsWith("Search cancelled, partial figures"))
        << qPrintable(win->labelFindSummary->text());
}

TEST_F(FindActionsTest, EscapeInASearchThatFoundNothingSaysSo) {
    // Every line holds one term of the expression, none both: the file is read line by line
    // and gives no hit.
    QByteArray block;
    while (block.size() < (4 << 20)) block += "a needle on every line of plain text\n";
    block += "a haystack at the end\n";
    write("hay/only.txt", block);
    trovex::config.countThreads = 1;
    open(root + "/hay");
    typeAndReturn("needle & haystack");
    ASSERT_TRUE(waitUntil([&]() { return win->mode == 3 && win->scandor->counters().lines > 0; }));
    QTest::keyClick(win, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&]() { return win->mode == 4; }, 120000));
    EXPECT_EQ(win->labelFindSummary->text(), "Search cancelled, partial figures - Nothing found");
    EXPECT_EQ(win->panelResults->resultModel().rowCount(), 0);
    EXPECT_FALSE(win->btContentResults->isEnabled());
}

TEST_F(FindActionsTest, ReturnWhileAStoppedSearchEndsWaitsForThatEnd) {
    // The stopped search has a hit on every line of its files: its thread finishes the file it
    // reads. The new one looks for a word that only small.txt holds.
    QByteArray block;
    while (block.size() < (1 << 20)) block += "a needle on every line of plain text\n";
    for (int i = 0; i < 12; ++i) write(QString("hay/t%1.txt").arg(i, 2, 10, QChar('0')), block);
    write("hay/small.txt", "haystack\n");
    trovex::config.countThreads = 1;
    trovex::config.flagStatusBar = true;
    open(root + "/hay");
    const QString stopping = "Stopping the last search, the new one follows";
    struct Case {
        const char* what;
        bool duringScan;   // Escape before the scan has ended, else during the content search
        bool escapeAgain;  // Escape after the Return: neither search shows results
    } cases[] = {
        {"search, then the new one", false, false},
        {"scan, then the new one", true, false},
        {"search, then Escape again", false, true},
        {"scan, then Escape again", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        typeAndReturn("needle");
        if (!c.duringScan) {
            ASSERT_TRUE(
                waitUntil([&]() { return win->mode == 3 && win->scandor->counters().lines > 0; }));
        }
        // Escape and Return come before the GUI thread hears of the stopped one's end: that
        // end is an event of this thread.
        pages.clear();
        const int starts = loggedCount("WinFinder::on_find, <<<");
        QTest::keyClick(win, Qt::Key_Escape);
        ASSERT_EQ(win->stackPages->currentWidget(), win->pageInput);
        ASSERT_TRUE(win->is_find_busy());
        typeAndReturn("haystack");
        // The find waits, and the page and the status line say why.
        EXPECT_EQ(win->stackPages->currentWidget(), win->pageScanDir);
        EXPECT_EQ(win->labelScanProgress->text(), stopping);
        EXPECT_EQ(win->statusLabel->text(), stopping);
        if (!c.duringScan && !c.escapeAgain) {
            const QImage shot = vektest::grabScreen(win, "find_waits_for_the_stopped_search");
            EXPECT_FALSE(vektest::isBlank(shot));
        }
        if (c.escapeAgain) {
            QTest::keyClick(win, Qt::Key_Escape);
            EXPECT_EQ(win->stackPages->currentWidget(), win->pageInput);
            EXPECT_NE(win->statusLabel->text(), stopping);
            // The stopped one's end: nothing starts, nothing shows.
            ASSERT_TRUE(waitUntil([&]() { return !win->is_find_busy(); }, 120000));
            QApplication::processEvents();
            EXPECT_EQ(win->stackPages->currentWidget(), win->pageInput);
            EXPECT_EQ(win->mode, 0);
            EXPECT_EQ(std::count(pages.begin(), pages.end(), win->pageFindContentsResult), 0);
            EXPECT_EQ(loggedCount("WinFinder::on_find, <<<"), starts);
            continue;
        }
        // At the stopped one's end the new search runs; only its results show.
        ASSERT_TRUE(waitUntil([&]() { return win->mode == 4; }, 120000));
        EXPECT_EQ(loggedCount("WinFinder::on_find, <<<"), starts + 1);
        EXPECT_EQ(names(), QStringList({"small.txt"}));
        EXPECT_EQ(std::count(pages.begin(), pages.end(), win->pageFindContentsResult), 1);
        EXPECT_EQ(pages.back(), win->pageFindContentsResult);
        ASSERT_TRUE(
            waitUntil([&]() { return win->labelFindSummary->text().contains("files-match:1"); }));
        EXPECT_TRUE(win->labelFindSummary->text().startsWith("files-total:13 => "))
            << qPrintable(win->labelFindSummary->text());
        EXPECT_EQ(win->editPatternShown->text(), "haystack");
        EXPECT_NE(win->statusLabel->text(), stopping);
        QTest::keyClick(win, Qt::Key_Escape);
    }
}
