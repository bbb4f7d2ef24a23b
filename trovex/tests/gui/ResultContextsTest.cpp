// The windows of the search contexts in the test process: they open at once with "scanning …",
// the folder is listed (and searched) on the pool, the rows and the status label follow; row
// clicks, double clicks, context requests and the summary page; closing a window while a large
// tree is listed cancels and joins the work.
#include "AppKernel.h"
#include "find/PanelResults.h"
#include "find/Scandor.h"

#include "../../srcTesting/basic/WinResult.h"

#include "LoggedTest.h"
#include "QtPrint.h"
#include "Screens.h"
#include "TableRows.h"

#include "vek/XThreadPool.h"
#include "vek/plind/PreviewAscii.h"
#include "vek/plind/XBrowser.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XPanelStacked.h"
#include "vek/plind/XTableViewClassic.h"

#include <QContextMenuEvent>
#include <QTemporaryDir>

#include <atomic>

using trovex::FileResultModel;
using trovextest::AppKernel;
using trovextest::waitUntil;

namespace {

// Must equal the text the windows show at first. showAndWait() waits for the label to differ from
// it, so with another text it would return at once.
const QString kScanning = QStringLiteral("scanning …");

class ResultContextsTest : public vektest::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // A temporary path may lead through a symbolic link; the canonical form is used because
        // the tests compare whole labels and summary lines that contain it.
        root = QFileInfo(dir.path()).canonicalFilePath();
        trovextest::writeBytes(root + "/a.txt", "hallo hallo\n");
        trovextest::writeBytes(root + "/b.md", "hallo\n");
        trovextest::writeBytes(root + "/c.txt", "nothing\n");
        // The length is given because the bytes include a zero, at which a plain C string would
        // end after 7 of the 9. The file holds the word too, but its extension is not among the
        // text files.
        trovextest::writeBytes(root + "/d.bin", QByteArray("\x01\x02hallo\x00\x03", 9));
        trovex::config = trovex::WinFinderConfig();
    }
    // Runs before the fixture's members are destroyed, so the jobs on the pool are done when the
    // kernel and the directory go. Work that lasts beyond 30 seconds fails the test.
    void TearDown() override { EXPECT_TRUE(vek::XThreadPool::wait_for_all(30000)); }

    std::unique_ptr<testTrovex::pd::WinResult> full(const QString& folder,
                                                    const QString& expression) {
        vek::find::XFilter filter;
        EXPECT_TRUE(filter.contentFilter.createSymbols(expression, false));
        filter.fileFilter.textExtensions = vek::PreviewAscii::get_text_file_extensions();
        return testTrovex::pd::buildWindow(*app.kernel, folder, filter);
    }
    std::unique_ptr<testTrovex::pdScan::WinResult> scan(const QString& folder, bool textFilesOnly,
                                                        const QString& pattern = QString()) {
        // Without textFilesOnly the extension list stays empty, which lets each extension through;
        // the scan then lists d.bin as well.
        vek::XFileFilter filter;
        if (textFilesOnly) filter.textExtensions = vek::PreviewAscii::get_text_file_extensions();
        filter.setPattern(pattern, false);
        return testTrovex::pdScan::buildWindow(*app.kernel, folder, filter, vek::getMicroseconds());
    }
    // Shows the window and waits for the status label to leave "scanning …".
    template <typename W>
    void showAndWait(W* win) {
        // A template, because the two windows are distinct classes and labelStatus is reached by
        // name in each. A failed ASSERT leaves just this helper, and the test goes on.
        win->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(win));
        ASSERT_TRUE(waitUntil([&]() { return win->labelStatus->text() != kScanning; }));
    }
    static QStringList names(trovex::PanelResults* panel) {
        QStringList out;
        const FileResultModel& m = panel->resultModel();
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.data(m.index(r, FileResultModel::NAME)).toString();
        return out;
    }
    // The point is in viewport coordinates, so events must be sent to the table's viewport and not
    // to the table.
    static QPoint rowCentre(trovex::PanelResults* panel, int row) {
        return panel->table()->visualRect(panel->resultModel().index(row, 0)).center();
    }
    bool logged(const QString& text) {
        log.flush();
        return log->contains(text);
    }

    QTemporaryDir dir;
    QString root;
    // The second argument comes back as the title of the full window. Declared last, the kernel is
    // destroyed before the directory is removed.
    AppKernel app{{"trovex", "result_full_Window"}};
};

// A tree of folders x files small text files that all hold "hallo".
void makeLargeTree(const QString& top, int folders, int files) {
    for (int d = 0; d < folders; ++d) {
        // Folders are spread over 20 parents: d = 45 gives d5/e45. With 200 folders and 20 files
        // that is 10 folders in each parent and 4000 files.
        const QString folder = QStringLiteral("%1/d%2/e%3").arg(top).arg(d % 20).arg(d);
        ASSERT_TRUE(QDir().mkpath(folder));
        for (int f = 0; f < files; ++f) {
            QFile file(QStringLiteral("%1/f%2.txt").arg(folder).arg(f));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("hallo\n");
        }
    }
}

}  // namespace

TEST_F(ResultContextsTest, FullWindowShowsTheTextFilesWithHits) {
    std::unique_ptr<testTrovex::pd::WinResult> win = full(root, "hallo");
    // The work is handed back through the GUI thread: until it runs, the window says so.
    EXPECT_EQ(win->labelStatus->text(), kScanning);
    EXPECT_EQ(win->windowTitle(), "result_full_Window");
    EXPECT_EQ(win->size(), QSize(800, 500));
    showAndWait(win.get());
    trovex::PanelResults* panel = win->panelResults;
    // a.txt has two hits and b.md one, so 2 files and 3 hits. c.txt lacks the word and d.bin is
    // left out by its extension, yet the listing statistics below count all 4 files.
    EXPECT_EQ(win->labelStatus->text(), root + ", 'hallo', 2 file hits, total hits:3");
    EXPECT_EQ(names(panel), QStringList({"a.txt", "b.md"}));
    EXPECT_FALSE(panel->table()->isColumnHidden(FileResultModel::HITS));
    EXPECT_EQ(panel->stacked()->currentWidget()->objectName(), "resultSummary");
    EXPECT_TRUE(logged("stats:files total:4"));
    EXPECT_TRUE(logged("needed "));
    EXPECT_TRUE(logged(" sec for the gui"));
    const QImage shot = vektest::grabScreen(win.get(), "result_full_window");
    EXPECT_FALSE(vektest::isBlank(shot));
    EXPECT_GE(vektest::colourCount(shot), 4);

    // A row opens its text in the preview, as in the main window, and is logged.
    QTest::mouseClick(panel->table()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      rowCentre(panel, 0));
    EXPECT_TRUE(logged("ROW SEL - RESULT"));
    EXPECT_TRUE(logged("WinResult::setup, row 0 selected"));
    EXPECT_EQ(panel->stacked()->currentWidget(), panel->container());
    QContextMenuEvent menu(QContextMenuEvent::Mouse, rowCentre(panel, 0));
    QApplication::sendEvent(panel->table()->viewport(), &menu);
    // The 2 is the hit count of a.txt in row 0, which is how the full window prints a content
    // result. sendEvent() delivers at once, and the handler logs without opening a menu.
    EXPECT_TRUE(logged("WinResult::setup, context menu for <2>"));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(ResultContextsTest, FullWindowWithoutMatchesOrFolder) {
    struct Case {
        QString folder;
        QString expression;
        QString label;
    };
    // A folder that does not exist must end like a search without hits: the label leaves "scanning
    // …" and the table stays empty.
    const QString missing = root + "/no-such-folder";
    const QList<Case> cases = {
        {root, "zzz", root + ", 'zzz', 0 file hits, total hits:0"},
        {missing, "hallo", missing + ", 'hallo', 0 file hits, total hits:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression.toStdString());
        std::unique_ptr<testTrovex::pd::WinResult> win = full(c.folder, c.expression);
        showAndWait(win.get());
        EXPECT_EQ(win->labelStatus->text(), c.label);
        EXPECT_EQ(win->panelResults->resultModel().rowCount(), 0);
    }
}

TEST_F(ResultContextsTest, ScanWindowListsFilesWithTheSummaryPage) {
    struct Case {
        bool textOnly;
        QString pattern;
        QStringList names;
        QString summary;
    };
    // The total counts what was listed before the filter and stays 4; the second number follows
    // the filter: 3 with text extensions, 1 with *.bin.
    const QList<Case> cases = {
        {false, {}, {"a.txt", "b.md", "c.txt", "d.bin"}, "Files total:4, found in files:4"},
        {true, {}, {"a.txt", "b.md", "c.txt"}, "Files total:4, found in files:3"},
        {false, "*.bin", {"d.bin"}, "Files total:4, found in files:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        std::unique_ptr<testTrovex::pdScan::WinResult> win = scan(root, c.textOnly, c.pattern);
        EXPECT_EQ(win->labelStatus->text(), kScanning);
        showAndWait(win.get());
        trovex::PanelResults* panel = win->panelResults;
        EXPECT_EQ(names(panel), c.names);
        EXPECT_EQ(win->labelStatus->text(),
                  QStringLiteral("%1, 'sFind', %2 file hits").arg(root).arg(c.names.size()));
        EXPECT_TRUE(panel->table()->isColumnHidden(FileResultModel::HITS));
        EXPECT_EQ(panel->stacked()->currentWidget()->objectName(), "resultSummary");
        EXPECT_TRUE(panel->summaryHtml().contains("Path:" + root + " <br/>"));
        EXPECT_TRUE(panel->summaryHtml().contains(c.summary)) << panel->summaryHtml().toStdString();
        EXPECT_TRUE(panel->summary()->toPlainText().contains(c.summary));
        EXPECT_TRUE(logged(QStringLiteral("view:[%1] {0x").arg(c.names.size())));
        if (c.names.size() == 4) {
            const QImage shot = vektest::grabScreen(win.get(), "result_scan_window");
            EXPECT_FALSE(vektest::isBlank(shot));
            // The summary page's grey fills the right side below the heading.
            const QPoint inPage = panel->summary()->mapTo(
                win.get(), QPoint(panel->summary()->width() - 30, panel->summary()->height() - 30));
            EXPECT_EQ(QColor(shot.pixel(inPage)).name(), "#dedede");
        }
    }
}

TEST_F(ResultContextsTest, ScanWindowRowsLogClicksAndDoubleClicksOnly) {
    std::unique_ptr<testTrovex::pdScan::WinResult> win = scan(root, false);
    showAndWait(win.get());
    trovex::PanelResults* panel = win->panelResults;
    int opened = 0;
    // Counts requests to open a file. The count must still be 0 after the double click, which this
    // window logs and does not pass on.
    panel->listenerDoubleClickFile += [&opened](const QFileInfo&) { ++opened; };
    QTest::mouseClick(panel->table()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      rowCentre(panel, 1));
    EXPECT_TRUE(logged("WinResult::setup, row 1 selected"));
    EXPECT_FALSE(logged("ROW SEL - RESULT"));
    const QPoint sizeCell =
        panel->table()->visualRect(panel->resultModel().index(2, FileResultModel::SIZE)).center();
    QTest::mouseClick(panel->table()->viewport(), Qt::LeftButton, Qt::NoModifier, sizeCell);
    QTest::mouseDClick(panel->table()->viewport(), Qt::LeftButton, Qt::NoModifier, sizeCell);
    EXPECT_TRUE(logged("WinResult::setup, double click <row:2, column:1>"));
    EXPECT_EQ(opened, 0);
    // An invalid index cannot be made by clicking a cell, so the listener is fired directly; the
    // log must show the marker and no row.
    panel->table()->listenerDoubleClicked.fire(QModelIndex());
    EXPECT_TRUE(logged("WinResult::setup, double click <QModelIndex-not-valid>"));
    QContextMenuEvent menu(QContextMenuEvent::Mouse, sizeCell);
    QApplication::sendEvent(panel->table()->viewport(), &menu);
    // Here the context object is the file, so the log line holds its path; the check stops at the
    // path and leaves open what follows it.
    EXPECT_TRUE(logged("WinResult::setup, context menu for <" + root + "/c.txt"));
}

// Closing while a large tree is listed or searched: the work is cancelled and joined before the
// close returns, and nothing it found reaches the window afterwards (the hand-over runs in the
// GUI thread, so a close before the next event turn always comes first).
TEST_F(ResultContextsTest, ClosingCancelsTheRunningWork) {
    makeLargeTree(root + "/big", 200, 20);
    struct Case {
        bool fullWindow;
        bool byEscape;
    };
    const Case cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        // The last check of the loop is that a line is missing, so lines from the case before must
        // go first.
        log->clear();
        // The base type lets one variable own either window. The three raw pointers lead into that
        // window and are valid while win holds it; moving the unique_ptr changes the owner and not
        // the address.
        std::unique_ptr<vek::XTestWindow> win;
        testTrovex::ScanSearchTask* task = nullptr;
        vek::XLabel* label = nullptr;
        trovex::PanelResults* panel = nullptr;
        if (c.fullWindow) {
            auto w = full(root + "/big", "hallo");
            task = &w->search;
            label = w->labelStatus;
            panel = w->panelResults;
            win = std::move(w);
        } else {
            auto w = scan(root + "/big", false);
            task = &w->search;
            label = w->labelStatus;
            panel = w->panelResults;
            win = std::move(w);
        }
        win->show();
        // No event turn between the start and the close: the hand-over cannot come first.
        QApplication::setActiveWindow(win.get());
        if (c.byEscape) {
            QTest::keyClick(win.get(), Qt::Key_Escape);
        } else {
            vek::XButton* end = nullptr;
            // text() includes the ampersand that marks the shortcut letter. A missing button is
            // caught before the click, which needs a widget.
            for (vek::XButton* b : win->findChildren<vek::XButton*>())
                if (b->text() == "&end") end = b;
            ASSERT_NE(end, nullptr);
            QTest::mouseClick(end, Qt::LeftButton);
        }
        // No wait before these checks: the close itself must have cancelled and joined the task
        // when it returns.
        EXPECT_FALSE(win->isVisible());
        EXPECT_TRUE(task->is_cancelled());
        EXPECT_TRUE(task->is_finished());
        // Gives the event loop time for a hand-over that was queued before the close. It must
        // change neither the label nor the rows.
        QTest::qWait(200);
        EXPECT_EQ(label->text(), kScanning);
        EXPECT_EQ(panel->resultModel().rowCount(), 0);
        EXPECT_FALSE(logged("PanelResults::setFileResults"));
    }
}

// A window that goes without being closed joins its work in its destructor.
TEST_F(ResultContextsTest, DestroyingTheWindowJoinsTheWork) {
    makeLargeTree(root + "/big", 100, 20);
    for (int i = 0; i < 3; ++i) {
        auto win = full(root + "/big", "hallo");
        testTrovex::ScanSearchTask& task = win->search;
        // Shows that there is work to join. The reference leads into the window, so it must not be
        // used after reset().
        EXPECT_TRUE(task.is_started());
        win.reset();
    }
    QTest::qWait(100);
    EXPECT_FALSE(logged("PanelResults::setFileResults"));
}

TEST(ScanSearchTaskTest, ContentSearchStopsAtTheCancelFlag) {
    QTemporaryDir dir;
    const QString root = dir.path();
    // The unique_ptrs own the entries and the view below borrows them, so files must outlive both
    // searches.
    std::vector<std::unique_ptr<QFileInfo>> files;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        trovextest::writeBytes(root + "/" + name, "hallo\n");
        files.push_back(std::make_unique<QFileInfo>(root + "/" + name));
    }
    std::vector<const QFileInfo*> view;
    for (const auto& f : files) view.push_back(f.get());
    vek::find::XContentFilter filter;
    ASSERT_TRUE(filter.createSymbols("hallo", false));
    std::atomic<bool> cancel{false};
    // The flag goes in by address and is clear at first, so all three files are found, one result
    // each.
    EXPECT_EQ(trovex::Scandor::find_in_files({view.data(), view.size()}, filter, &cancel).size(),
              3u);
    // Set before the call, the flag must make the search return an empty list, although the same
    // files gave three results just now.
    cancel.store(true);
    EXPECT_TRUE(
        trovex::Scandor::find_in_files({view.data(), view.size()}, filter, &cancel).empty());
}
