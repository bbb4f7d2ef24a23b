// The result panel in a real main window: results of the real search driver in the table,
// header clicks that sort, a row that opens the text preview with its hits marked, the plain
// file list, the summary page, double clicks and the context request.
#include "AppKernel.h"
#include "dir/PreviewDir.h"
#include "dir/impl/private_PreviewDir.h"
#include "find/PanelResults.h"
#include "find/Scandor.h"
#include "gui/panPreview/XContainerPreviews.h"

#include "LoggedTest.h"
#include "QtPrint.h"
#include "Screens.h"

#include "vek/VekTime.h"
#include "vek/XThreadPool.h"
#include "vek/plind/PreviewAscii.h"
#include "vek/plind/PreviewHex.h"
#include "vek/plind/XBrowser.h"
#include "vek/plind/XHeaderView.h"
#include "vek/plind/XPanelStacked.h"
#include "vek/plind/XSplitter.h"
#include "vek/plind/XTableViewClassic.h"
#include "vek/plind/XTableWidget.h"
#include "vek/plind/XTreeViewFiles.h"
#include "vek/plind/viewText/XTextView.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QFile>
#include <QHeaderView>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <memory>
#include <set>

using trovex::FileResult;
using trovex::FileResultModel;
using trovex::PanelResults;
using trovex::Scandor;
using trovextest::AppKernel;
using trovextest::waitUntil;

namespace {

class ResultPanelTest : public vektest::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        root = QFileInfo(dir.path()).canonicalFilePath();
        for (const auto& f :
             std::vector<std::pair<QString, QByteArray>>{{"a.txt", "alpha alpha alpha\n"},
                                                         {"sub/e.txt", "alpha alpha\n"},
                                                         {"b.txt", "alpha beta\n"},
                                                         {"c.txt", "beta\n"}}) {
            trovextest::writeBytes(root + "/" + f.first, f.second);
            listing.push_back(std::make_unique<QFileInfo>(root + "/" + f.first));
        }
        trovex::config = trovex::WinFinderConfig();
        win = app.openWindow(root);
        // The tree selects the start folder once loaded, which shows the main preview again.
        ASSERT_TRUE(waitUntil([&]() { return win->currentFile().exists(); }));
        panel = win->panelResults;
        ASSERT_NE(panel, nullptr);
        // Room for every column at its fixed width.
        win->resize(1400, 800);
        win->splitter->setSizes({250, 1150});
    }
    void TearDown() override { EXPECT_TRUE(vek::XThreadPool::wait_for_all(30000)); }

    // The results of a real search for the expression.
    std::vector<FileResult> search(const QString& expression) {
        Scandor driver;
        vek::find::XContentFilter filter;
        EXPECT_TRUE(filter.createSymbols(expression, false));
        filter.scope = vek::find::XContentFilter::File;
        driver.parameters.contentFilter = filter;
        std::vector<const QFileInfo*> files;
        for (const auto& f : listing) files.push_back(f.get());
        driver.prepareFiles(std::move(files));
        driver.countThreads = 2;
        bool done = false;
        driver.listenerDone += [&]() { done = true; };
        driver.start_search();
        EXPECT_TRUE(waitUntil([&]() { return done; }));
        return std::move(driver.results());
    }
    void showResults(std::vector<FileResult> results) {
        panel->setFileResults(std::move(results));
        win->stackRight->setCurrentWidget(panel);
        QTest::qWait(20);
    }
    QStringList names() const {
        QStringList out;
        const FileResultModel& m = panel->resultModel();
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.data(m.index(r, FileResultModel::NAME)).toString();
        return out;
    }
    void clickHeader(int column) {
        QHeaderView* header = panel->table()->horizontalHeader();
        // The header finds a clicked section by where it last painted it.
        header->viewport()->repaint();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // The text preview the panel shows, or null.
    vek::PreviewAscii* shownText() const {
        return dynamic_cast<vek::PreviewAscii*>(
            panel->container()->previewByWidget(panel->container()->currentWidget()));
    }
    // The text preview shows the file: its name and its text.
    bool showsFile(const QFileInfo& file, const QString& text) const {
        vek::PreviewAscii* ascii = shownText();
        return ascii != nullptr && ascii->file_info() == file &&
               ascii->get_XTextView().get_string().trimmed() == text;
    }
    bool logged(const QString& text) {
        log.flush();
        return log->contains(text);
    }

    QTemporaryDir dir;
    QString root;
    std::vector<std::unique_ptr<QFileInfo>> listing;
    AppKernel app;
    trovex::WinFinder* win = nullptr;
    PanelResults* panel = nullptr;
};

}  // namespace

TEST_F(ResultPanelTest, ContentResultsSortByHeaderClicks) {
    showResults(search("alpha"));
    EXPECT_EQ(names(), QStringList({"a.txt", "e.txt", "b.txt"}));
    EXPECT_FALSE(panel->table()->isColumnHidden(FileResultModel::HITS));
    EXPECT_EQ(panel->table()->header()->activeColumn().index, FileResultModel::HITS);
    EXPECT_EQ(panel->resultModel().headerData(0, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(panel->resultModel().headerData(4, Qt::Horizontal).toString(), "Path");

    struct Click {
        int column;
        QStringList names;
        const char* logged;
    };
    const QList<Click> clicks = {
        {FileResultModel::HITS, {"b.txt", "e.txt", "a.txt"}, "column:3, sort:DOWN"},
        {FileResultModel::NAME, {"a.txt", "b.txt", "e.txt"}, "column:0, sort:DOWN"},
        {FileResultModel::NAME, {"e.txt", "b.txt", "a.txt"}, "column:0, sort:UP"},
        {FileResultModel::PATH, {"a.txt", "b.txt", "e.txt"}, "column:4, sort:DOWN"},
    };
    for (const Click& c : clicks) {
        clickHeader(c.column);
        EXPECT_EQ(names(), c.names) << c.logged;
        EXPECT_TRUE(logged(QString("PanelResults::onTableHeaderSelected, ") + c.logged));
    }
}

TEST_F(ResultPanelTest, ARowOpensTheTextPreviewWithItsHitsInGreen) {
    showResults(search("alpha"));
    QTest::mouseClick(panel->table()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      panel->table()->visualRect(panel->resultModel().index(0, 0)).center());
    auto* ascii = dynamic_cast<vek::PreviewAscii*>(
        panel->container()->previewByWidget(panel->container()->currentWidget()));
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
    EXPECT_EQ(win->stackRight->currentWidget(), panel);
    const QImage shot = vektest::grabScreen(win, "content_result");
    EXPECT_FALSE(vektest::isBlank(shot));
    bool green = false;
    for (int y = 0; y < shot.height() && !green; ++y)
        for (int x = 0; x < shot.width() && !green; ++x)
            green = shot.pixel(x, y) == QColor(Qt::green).rgb();
    EXPECT_TRUE(green);

    QTest::keyClick(&view, Qt::Key_Right);
    EXPECT_TRUE(waitUntil([&]() { return layer.active_mark_index() == 1; }, 3000));

    // The next row replaces the marks.
    QTest::keyClick(panel->table(), Qt::Key_Down);
    ASSERT_TRUE(waitUntil([&]() { return ascii->file_info().fileName() == "e.txt"; }));
    ASSERT_TRUE(
        waitUntil([&]() { return group.layer_by_ID(PanelResults::LAYER_RESULT).size() == 2; }));
}

TEST_F(ResultPanelTest, BinaryResultOpensHexAndPlainListHidesHits) {
    std::vector<FileResult> results = search("alpha");
    ASSERT_EQ(results.size(), 3u);
    for (FileResult& r : results) r.hits.set_binary_file(true);
    showResults(std::move(results));
    panel->table()->selectRow(1);
    vek::Preview* shown = panel->container()->previewByWidget(panel->container()->currentWidget());
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(dynamic_cast<vek::PreviewHex*>(shown), nullptr);
    EXPECT_EQ(shown->file_info().fileName(), "e.txt");
    EXPECT_TRUE(logged("PanelResults::on_jump_to_result, BIN FILE !"));

    std::vector<QFileInfo> files;
    for (const auto& f : listing) files.push_back(*f);
    panel->setFileResultsSimple(trovextest::listed(files));
    EXPECT_TRUE(panel->table()->isColumnHidden(FileResultModel::HITS));
    EXPECT_EQ(names(), QStringList({"a.txt", "b.txt", "c.txt", "e.txt"}));
    clickHeader(FileResultModel::PATH);
    EXPECT_EQ(names(), QStringList({"e.txt", "c.txt", "b.txt", "a.txt"}));
    const QImage shot = vektest::grabScreen(win, "file_list_result");
    EXPECT_FALSE(vektest::isBlank(shot));
    // A plain row goes through the result context's preview choice.
    panel->table()->selectRow(0);
    EXPECT_TRUE(logged("PanelResults::on_jump_to_result_simple"));
    EXPECT_EQ(panel->context().file().fileName(), "e.txt");
}

TEST_F(ResultPanelTest, DoubleClicksAndContextRequestsReportTheRow) {
    std::vector<QString> events;
    panel->listenerDoubleClickResult +=
        [&](const FileResult& r) { events.push_back("R " + r.file.fileName()); };
    panel->listenerDoubleClickFile +=
        [&](const QFileInfo& f) { events.push_back("F " + f.fileName()); };
    panel->listenerContextResult +=
        [&](const FileResult& r) { events.push_back("CR " + r.toString()); };
    panel->listenerContextFile +=
        [&](const QFileInfo& f) { events.push_back("CF " + f.fileName()); };
    showResults(search("alpha"));
    const QPoint row0 = panel->table()->visualRect(panel->resultModel().index(0, 0)).center();
    QTest::mouseClick(panel->table()->viewport(), Qt::LeftButton, Qt::NoModifier, row0);
    QTest::mouseDClick(panel->table()->viewport(), Qt::LeftButton, Qt::NoModifier, row0);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, row0);
    QApplication::sendEvent(panel->table()->viewport(), &menu);
    std::vector<QFileInfo> files;
    for (const auto& f : listing) files.push_back(*f);
    panel->setFileResultsSimple(trovextest::listed(files));
    QTest::mouseClick(panel->table()->viewport(), Qt::LeftButton, Qt::NoModifier, row0);
    QTest::mouseDClick(panel->table()->viewport(), Qt::LeftButton, Qt::NoModifier, row0);
    // The window answers a plain row with its file menu: closed once it shows.
    bool menuShown = false;
    QTimer::singleShot(300, [&menuShown] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            menuShown = true;
            popup->close();
        }
    });
    QApplication::sendEvent(panel->table()->viewport(), &menu);
    EXPECT_TRUE(menuShown);
    EXPECT_EQ(events, std::vector<QString>({"R a.txt", "CR 3", "F a.txt", "CF a.txt"}));
    EXPECT_FALSE(panel->open_file(*listing[0]));
    EXPECT_EQ(panel->fileOpener_parent(), static_cast<vek::FileOpener*>(win));
}

TEST_F(ResultPanelTest, SummaryPages) {
    vek::XFindStats counters;
    counters.filesTotal = 1234;
    counters.files = 3;
    counters.hits = 6;
    trovex::FindParameters parameters;
    parameters.folder = "/tmp/<title>x</title>";
    ASSERT_TRUE(parameters.contentFilter.createSymbols("alpha", false));
    struct Case {
        bool scan;
        qint64 files;
        QStringList contains, absent;
    };
    const QList<Case> cases = {
        {false,
         3,
         {"Pattern <b>'alpha'</b> found 6 times<br/>Files total:1.234, found in files:3</p>"},
         {}},
        {false, 0, {"found 6 times<br/>Files total:1.234</p>"}, {"found in files"}},
        {true,
         0,
         {"Path:/tmp/&lt;title&gt;x&lt;/title&gt; <br/>Files total:1.234, found in files:0</p>"},
         {"Pattern"}},
    };
    for (const Case& c : cases) {
        counters.files = c.files;
        if (c.scan)
            panel->show_summary_scan(vek::getMicroseconds(), counters, parameters);
        else
            panel->show_summary(vek::getMicroseconds(), counters, parameters);
        const QString html = panel->summaryHtml();
        EXPECT_TRUE(html.startsWith(
            "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n<html>\n<body style=\"background-color:#dedede;\">\n<h3>Search Results</h3><p style=\"font-size:18px;\">Time:"));
        EXPECT_TRUE(html.endsWith("</p></body>\n</html>\n"));
        for (const QString& s : c.contains) EXPECT_TRUE(html.contains(s)) << html.toStdString();
        for (const QString& s : c.absent) EXPECT_FALSE(html.contains(s)) << html.toStdString();
        EXPECT_FALSE(html.contains("<title>"));
    }
    panel->show_right_side(0);
    win->stackRight->setCurrentWidget(panel);
    EXPECT_EQ(panel->stacked()->currentWidget()->objectName(), "resultSummary");
    panel->show_right_side(2);
    EXPECT_EQ(panel->stacked()->currentWidget()->objectName(), "resultSummary");
    const QImage shot = vektest::grabScreen(win, "summary");
    EXPECT_FALSE(vektest::isBlank(shot));
    const QPoint inBrowser = panel->summary()->mapTo(
        win, QPoint(panel->summary()->width() - 30, panel->summary()->height() - 30));
    EXPECT_EQ(QColor(shot.pixel(inBrowser)).name(), "#dedede");
    EXPECT_TRUE(panel->summary()->toPlainText().contains("Search Results"));
    EXPECT_TRUE(panel->summary()->toPlainText().contains("Time:0,"));
    panel->show_right_side(1);
    EXPECT_EQ(panel->stacked()->currentWidget(), panel->container());

    // A file chosen in the tree brings the main preview back in place of the results.
    win->on_treeView_selectFile(*listing[0]);
    EXPECT_EQ(win->stackRight->currentWidget(), win->containerPreview);
}

TEST_F(ResultPanelTest, ASecondHeaderClickDuringALongSortWins) {
    // Enough rows for the pool; names and hit counts in different orders. The files do not
    // exist: names, paths and counts are all these sorts read.
    const int count = static_cast<int>(FileResultModel::POOL_SORT_ROWS) + 500;
    const auto rows = [&]() {
        std::vector<FileResult> out;
        for (int i = 0; i < count; ++i) {
            FileResult r;
            r.file = QFileInfo(
                QString("%1/r%2.txt").arg(root).arg((i * 7919) % count, 5, 10, QChar('0')));
            for (int m = 0; m < 1 + (i * 37) % 11; ++m) {
                vek::find::XRam mark;
                mark.start = m * 4;
                mark.end = m * 4 + 2;
                r.hits.add_mark(mark);
            }
            out.push_back(std::move(r));
        }
        return out;
    };
    showResults(rows());
    FileResultModel& model = panel->resultModel();
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&]() { ++resets; });
    // Every pool thread waits until the clicks are in, so the first sort cannot end before.
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    std::atomic<int> waiting{0};
    QSemaphore go;
    const auto holdPool = [&]() {
        waiting = 0;
        for (int i = 0; i < threads; ++i)
            vek::XThreadPool::start_function_global([&]() {
                ++waiting;
                go.acquire();
            });
        ASSERT_TRUE(waitUntil([&]() { return waiting.load() == threads; }));
    };
    holdPool();
    const QStringList before = names();
    clickHeader(FileResultModel::NAME);
    EXPECT_TRUE(model.isSorting());
    EXPECT_EQ(panel->table()->header()->activeColumn().index, FileResultModel::NAME);
    // The window goes on while the sort runs; the rows stay as they were.
    bool ticked = false;
    QTimer::singleShot(0, [&]() { ticked = true; });
    EXPECT_TRUE(waitUntil([&]() { return ticked; }));
    EXPECT_EQ(names(), before);
    EXPECT_EQ(resets, 0);

    clickHeader(FileResultModel::HITS);
    go.release(threads);
    ASSERT_TRUE(waitUntil([&]() { return !model.isSorting(); }));
    EXPECT_TRUE(vek::XThreadPool::wait_for_all(30000));
    QCoreApplication::processEvents();
    // One reset, with the order of the second click: hits ascending, never the names' order.
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(panel->table()->header()->activeColumn().index, FileResultModel::HITS);
    EXPECT_TRUE(logged("PanelResults::onTableHeaderSelected, column:3, sort:DOWN"));
    QStringList hits;
    for (int r = 0; r < model.rowCount(); ++r)
        hits << model.data(model.index(r, FileResultModel::HITS)).toString();
    EXPECT_TRUE(std::is_sorted(hits.begin(), hits.end(), [](const QString& a, const QString& b) {
        return a.toInt() < b.toInt();
    }));
    EXPECT_EQ(hits.first(), "1");

    // A sort on the pool orders the rows exactly as one at once: by date, where no file gives
    // one and every row falls back to what its own file information knows, all ties.
    clickHeader(FileResultModel::DATE);
    ASSERT_TRUE(waitUntil([&]() { return !model.isSorting(); }));
    const QStringList pooled = names();
    panel->setFileResults(rows());
    model.sort_by_column(FileResultModel::HITS, true);
    model.sort_by_column(FileResultModel::DATE, true);
    EXPECT_EQ(names(), pooled);

    // New rows drop a sort still on the pool.
    std::vector<FileResult> found = search("alpha");
    holdPool();
    clickHeader(FileResultModel::NAME);
    EXPECT_TRUE(model.isSorting());
    showResults(std::move(found));
    EXPECT_FALSE(model.isSorting());
    go.release(threads);
    EXPECT_TRUE(vek::XThreadPool::wait_for_all(30000));
    QTest::qWait(20);
    EXPECT_EQ(names(), QStringList({"a.txt", "e.txt", "b.txt"}));
}

TEST_F(ResultPanelTest, AfterASortOnThePoolEachRowNamesTheFileItShows) {
    // Enough real files for the pool; fill order, names and hit counts each in another order.
    const int count = static_cast<int>(FileResultModel::POOL_SORT_ROWS) + 500;
    std::vector<QFileInfo> files;
    for (int i = 0; i < count; ++i) {
        const int hits = 1 + (i * 37) % 11;
        const QString path =
            QString("%1/many/r%2.txt").arg(root).arg((i * 7919) % count, 5, 10, QChar('0'));
        trovextest::writeBytes(path, QByteArray("alpha ").repeated(hits) + "\n");
        files.emplace_back(path);
    }
    // The rows of a fill: the files from `first` on, the marks of their words.
    const auto rows = [&](int first) {
        std::vector<FileResult> out;
        for (int k = 0; k < count; ++k) {
            const int i = (first + k) % count;
            FileResult r;
            r.file = files[static_cast<size_t>(i)];
            for (int m = 0; m < 1 + (i * 37) % 11; ++m) {
                vek::find::XRam mark;
                mark.start = m * 6;
                mark.end = m * 6 + 5;
                r.hits.add_mark(mark);
            }
            out.push_back(std::move(r));
        }
        return out;
    };
    FileResultModel& model = panel->resultModel();
    // Every row's cells and the file its row gives out belong to one file.
    const auto rowsNameTheirFiles = [&]() {
        for (int r = 0; r < model.rowCount(); ++r) {
            const QFileInfo file = model.fromRow(r);
            if (model.data(model.index(r, FileResultModel::NAME)).toString() != file.fileName() ||
                model.data(model.index(r, FileResultModel::PATH)).toString() != file.absolutePath())
                return ::testing::AssertionFailure() << "row " << r << " shows another file";
            if (model.isBasicMode()) continue;
            const FileResult& result = model.fileResultFromRow(r);
            if (result.file != file ||
                model.data(model.index(r, FileResultModel::HITS)).toString() != result.countText())
                return ::testing::AssertionFailure() << "row " << r << " shows another result";
        }
        return ::testing::AssertionSuccess();
    };
    const auto sortedByName = [&](bool ascending) {
        const QStringList shown = names();
        return ascending ? std::is_sorted(shown.begin(), shown.end())
                         : std::is_sorted(shown.rbegin(), shown.rend());
    };

    showResults(rows(0));
    clickHeader(FileResultModel::NAME);
    EXPECT_TRUE(model.isSorting());
    ASSERT_TRUE(waitUntil([&]() { return !model.isSorting(); }));
    ASSERT_TRUE(sortedByName(true));
    EXPECT_TRUE(rowsNameTheirFiles());

    // What the window does with a row: the preview with its marks, the double click, the menu.
    std::vector<QString> opened;
    panel->listenerDoubleClickResult += [&](const FileResult& r) {
        opened.push_back("open " + r.file.fileName() + " " + r.toString());
    };
    panel->listenerContextResult += [&](const FileResult& r) {
        opened.push_back("menu " + r.file.fileName() + " " + r.toString());
    };
    vek::XTableViewClassic* table = panel->table();
    for (int row : {1, count / 2, count - 2}) {
        SCOPED_TRACE(row);
        const QString name = names()[row];
        const QString hits = model.data(model.index(row, FileResultModel::HITS)).toString();
        table->selectRow(row);
        auto* ascii = dynamic_cast<vek::PreviewAscii*>(
            panel->container()->previewByWidget(panel->container()->currentWidget()));
        ASSERT_NE(ascii, nullptr);
        EXPECT_EQ(ascii->file_info().fileName(), name);
        vek::find::XRamLayerGroup& group = ascii->get_XTextView().renderer.layersSearch;
        EXPECT_TRUE(waitUntil([&]() {
            return group.contains_layer(PanelResults::LAYER_RESULT) &&
                   QString::number(group.layer_by_ID(PanelResults::LAYER_RESULT).size()) == hits;
        }));
        opened.clear();
        table->scrollTo(model.index(row, 0));
        const QPoint at = table->visualRect(model.index(row, 0)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at);
        QApplication::sendEvent(table->viewport(), &menu);
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        EXPECT_EQ(opened,
                  std::vector<QString>({"open " + name + " " + hits, "menu " + name + " " + hits}));
    }

    // New rows, as a finished search brings them, come in the order of their hits and sort by
    // their own names, the old rows' keys gone with them.
    showResults(rows(count / 3));
    EXPECT_EQ(table->header()->activeColumn().index, FileResultModel::HITS);
    QStringList hits;
    for (int r = 0; r < model.rowCount(); ++r)
        hits << model.data(model.index(r, FileResultModel::HITS)).toString();
    EXPECT_TRUE(std::is_sorted(hits.rbegin(), hits.rend(), [](const QString& a, const QString& b) {
        return a.toInt() < b.toInt();
    }));
    EXPECT_TRUE(rowsNameTheirFiles());
    for (bool ascending : {true, false}) {
        clickHeader(FileResultModel::NAME);
        ASSERT_TRUE(waitUntil([&]() { return !model.isSorting(); }));
        EXPECT_TRUE(sortedByName(ascending)) << ascending;
        EXPECT_TRUE(rowsNameTheirFiles());
    }

    // The plain list the same way: sorted by its path the other way, each row its file, and a
    // chosen row previews that file.
    panel->setFileResultsSimple(trovextest::listed(files));
    clickHeader(FileResultModel::PATH);
    ASSERT_TRUE(waitUntil([&]() { return !model.isSorting(); }));
    ASSERT_TRUE(sortedByName(false));
    EXPECT_TRUE(rowsNameTheirFiles());
    for (int row : {0, count / 3}) {
        table->selectRow(row);
        EXPECT_EQ(panel->context().file().fileName(), names()[row]) << row;
    }
}

TEST_F(ResultPanelTest, TheFirstHitShowsWithLinesOfTheFileBelowIt) {
    // One hit deep in a long file: the preview opens far below its first line.
    QByteArray text;
    for (int i = 1; i <= 300; ++i)
        text += i == 150 ? QByteArray("line 150 holds the needle\n")
                         : QString("line %1 of plain text\n").arg(i).toUtf8();
    trovextest::writeBytes(root + "/long.txt", text);
    listing.push_back(std::make_unique<QFileInfo>(root + "/long.txt"));
    showResults(search("needle"));
    ASSERT_EQ(names(), QStringList({"long.txt"}));
    QTest::mouseClick(panel->table()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      panel->table()->visualRect(panel->resultModel().index(0, 0)).center());
    auto* ascii = dynamic_cast<vek::PreviewAscii*>(
        panel->container()->previewByWidget(panel->container()->currentWidget()));
    ASSERT_NE(ascii, nullptr);
    vek::viewText::XTextView& view = ascii->get_XTextView();
    // Line 150 is row 149 of the unwrapped view; wait for the scroll to the hit.
    const QModelIndex hit = view.model()->index(149, 0);
    ASSERT_TRUE(hit.isValid());
    ASSERT_TRUE(waitUntil([&]() {
        const QRect r = view.visualRect(hit);
        return r.isValid() && view.viewport()->rect().contains(r);
    }));
    QApplication::processEvents();
    const QRect row = view.visualRect(hit);
    const int height = view.viewport()->height();
    ASSERT_GT(height, 8 * row.height()) << "a preview too small to judge";
    // Lines of the file show below the hit, and above it.
    EXPECT_GE(height - row.bottom(), 3 * row.height())
        << "hit row " << row.top() << ".." << row.bottom() << " of " << height;
    EXPECT_GE(row.top(), row.height());
    // In the picture: the hit's green in its row, and text in the rows below it.
    vektest::grabScreen(win, "preview_first_hit_context");
    const QImage shot = view.viewport()->grab().toImage();
    const auto inkInRows = [&](int top, int bottom, QRgb colour, bool equal) {
        int n = 0;
        const QRgb background = shot.pixel(shot.width() - 2, shot.height() - 2);
        for (int y = std::max(0, top); y <= std::min(shot.height() - 1, bottom); ++y)
            for (int x = 0; x < shot.width(); ++x)
                n += equal ? (shot.pixel(x, y) == colour ? 1 : 0)
                           : (shot.pixel(x, y) != background ? 1 : 0);
        return n;
    };
    const qreal ratio = shot.devicePixelRatio();
    const int top = int(row.top() * ratio);
    const int bottom = int(row.bottom() * ratio);
    const int step = int(row.height() * ratio);
    EXPECT_GT(inkInRows(top, bottom, QColor(Qt::green).rgb(), true), 20);
    EXPECT_GT(inkInRows(bottom + 1, bottom + 3 * step, 0, false), 50);
}

TEST_F(ResultPanelTest, KeysTakeTheCurrentCellAndTheMouseMarkAlongWithTheSelection) {
    // Enough rows for Page Down and End to scroll.
    std::vector<QFileInfo> files;
    for (int i = 0; i < 80; ++i) {
        const QString path = QString("%1/rows/r%2.txt").arg(root).arg(i, 2, 10, QChar('0'));
        trovextest::writeBytes(path, "x\n");
        files.emplace_back(path);
    }
    panel->setFileResultsSimple(trovextest::listed(files));
    win->stackRight->setCurrentWidget(panel);
    QTest::qWait(20);
    vek::XTableViewClassic* table = panel->table();
    const FileResultModel& model = panel->resultModel();
    const QColor hover("#D3F1FC");
    // The rows of the viewport that carry the light-blue mouse mark in the picture.
    const auto markedRows = [&](const QImage& shot) {
        const QPoint origin = table->viewport()->mapTo(win, QPoint(0, 0));
        std::set<int> rows;
        for (int y = 0; y < table->viewport()->height(); ++y)
            for (int x = 0; x < table->viewport()->width(); x += 4)
                if (vektest::colourNear(shot, origin.x() + x, origin.y() + y, hover, 2))
                    rows.insert(table->rowAt(y));
        return rows;
    };
    // The row the mouse has entered: the view puts its mark there.
    auto entered = std::make_shared<int>(-1);
    table->listenerRowEntered += [entered](int row) { *entered = row; };
    // The user clicks row 2 and leaves the mouse on its name.
    const QPoint onRow2 = table->visualRect(model.index(2, FileResultModel::NAME)).center();
    QCursor::setPos(table->viewport()->mapToGlobal(onRow2));
    ASSERT_TRUE(waitUntil([&]() { return *entered == 2; }));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, onRow2);
    EXPECT_EQ(markedRows(vektest::grabScreen(win, "result_keys_mouse")), std::set<int>({2}));

    struct Step {
        Qt::Key key;
        const char* name;
    };
    for (const Step& step :
         {Step{Qt::Key_Down, "down"}, Step{Qt::Key_PageDown, "page_down"}, Step{Qt::Key_End, "end"},
          Step{Qt::Key_Home, "home"}, Step{Qt::Key_Down, "down_again"}}) {
        QTest::keyClick(table, step.key);
        const QModelIndexList selected = table->selectionModel()->selectedRows();
        ASSERT_EQ(selected.size(), 1) << step.name;
        const int row = selected.first().row();
        EXPECT_EQ(table->currentIndex().row(), row) << step.name;
        // The row's file in the preview below, its line drawn in the picture.
        ASSERT_TRUE(waitUntil([&]() { return showsFile(model.fromRow(row), "x"); })) << step.name;
        const QImage shot = vektest::grabScreen(win, QString("result_keys_%1").arg(step.name));
        const QWidget* text = shownText()->get_XTextView().viewport();
        EXPECT_GT(
            vektest::colourCount(shot.copy(QRect(text->mapTo(win, QPoint(0, 0)), text->size()))), 1)
            << step.name;
        // No light-blue cell on a row the keys did not move to.
        for (int marked : markedRows(shot)) EXPECT_EQ(marked, row) << step.name;
    }
    EXPECT_EQ(table->currentIndex().row(), 1);
    // The mouse moved again: its mark is back under it.
    const QPoint onRow4 = table->visualRect(model.index(4, FileResultModel::NAME)).center();
    QCursor::setPos(table->viewport()->mapToGlobal(onRow4));
    ASSERT_TRUE(waitUntil([&]() { return *entered == 4; }));
    EXPECT_EQ(markedRows(vektest::grabScreen(win, "result_keys_mouse_again")), std::set<int>({4}));
}

TEST_F(ResultPanelTest, TheShownFolderListedAgainLeavesTheResultPreviewOpen) {
    std::vector<QFileInfo> files;
    for (const auto& f : listing) files.push_back(*f);
    panel->setFileResultsSimple(trovextest::listed(files));
    win->stackRight->setCurrentWidget(panel);
    panel->table()->selectRow(0);
    const QFileInfo file = panel->resultModel().fromRow(0);
    ASSERT_EQ(file.fileName(), "a.txt");
    ASSERT_TRUE(showsFile(file, "alpha alpha alpha"));
    ASSERT_EQ(trovex::ContextPreviews::currentPreview(), shownText());

    // A folder made in the folder the tree shows: the tree lists that folder again.
    ASSERT_EQ(win->currentFile().absoluteFilePath(), root);
    auto relisted = std::make_shared<bool>(false);
    win->treeView->listenerDirectoryLoaded += [relisted, folder = root](const QString& path) {
        if (path == folder) *relisted = true;
    };
    ASSERT_TRUE(QDir(root).mkdir("new"));
    ASSERT_TRUE(waitUntil([&]() { return *relisted; }));
    // The folder preview behind the results lists the folder again, and fills its own page.
    trovex::PreviewDir* dirPreview = win->currentPreviewDir();
    ASSERT_NE(dirPreview, nullptr);
    ASSERT_TRUE(waitUntil([&]() {
        const vek::XTableWidget* rows = dirPreview->impl()->table;
        if (dirPreview->impl()->is_loading()) return false;
        for (int r = 0; r < rows->rowCount(); ++r)
            if (rows->item(r, 0) != nullptr && rows->item(r, 0)->text() == "new") return true;
        return false;
    }));
    QApplication::processEvents();
    EXPECT_EQ(win->stackRight->currentWidget(), panel);
    EXPECT_TRUE(showsFile(file, "alpha alpha alpha"));
    EXPECT_EQ(trovex::ContextPreviews::currentPreview(), shownText());
}

TEST_F(ResultPanelTest, ADateSortOrdersByTheTimesTheSearchTookAndShows) {
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1600000000);
    const auto setTime = [](const QString& path, const QDateTime& time) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << qPrintable(path);
        ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
    };
    const auto text = [](const QDateTime& time) { return time.toString("yyyy/MM/dd - hh:mm"); };
    // The Date cells from top to bottom; their text orders as their times do.
    const auto dates = [&]() {
        QStringList out;
        const FileResultModel& m = panel->resultModel();
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.data(m.index(r, FileResultModel::DATE)).toString();
        return out;
    };
    FileResultModel& model = panel->resultModel();
    const auto sortByDateBothWays = [&](const char* what) {
        for (int click = 0; click < 2; ++click) {
            clickHeader(FileResultModel::DATE);
            ASSERT_TRUE(waitUntil([&]() { return !model.isSorting(); }));
            const bool ascending =
                panel->table()->header()->activeColumn().sorting == vek::XHeaderView::SORT::DOWN;
            const QStringList shown = dates();
            QStringList sorted = shown;
            std::sort(sorted.begin(), sorted.end());
            if (!ascending) std::reverse(sorted.begin(), sorted.end());
            EXPECT_EQ(shown, sorted) << what << (ascending ? " ascending" : " descending");
        }
    };

    // A content search over the files, an hour apart; after the search the oldest of those
    // with hits becomes the newest on disk. Its row keeps the time the search took.
    const QStringList hours = {"a.txt", "sub/e.txt", "b.txt", "c.txt"};
    for (int i = 0; i < hours.size(); ++i) {
        setTime(root + "/" + hours[i], start.addSecs(3600 * (i + 1)));
        listing[static_cast<size_t>(i)]->refresh();
    }
    showResults(search("alpha"));
    setTime(root + "/a.txt", start.addSecs(3600 * 10));
    sortByDateBothWays("content");
    EXPECT_TRUE(dates().contains(text(start.addSecs(3600))));
    EXPECT_FALSE(dates().contains(text(start.addSecs(3600 * 10))));

    // A plain list long enough to be sorted on the pool: every file a minute apart; after the
    // scan took their times a tenth of them become the oldest on disk.
    const int count = static_cast<int>(FileResultModel::POOL_SORT_ROWS) + 10;
    std::vector<QFileInfo> files;
    for (int i = 0; i < count; ++i) {
        const QString path = QString("%1/many/f%2.txt").arg(root).arg(i, 5, 10, QChar('0'));
        trovextest::writeBytes(path, "x");
        setTime(path, start.addSecs(60 * ((i * 7919) % count + 1)));
        files.emplace_back(path);
    }
    std::vector<trovex::ListedFile> rows = trovextest::listed(files);
    for (int i = 0; i < count; i += 10) setTime(files[static_cast<size_t>(i)].filePath(), start);
    panel->setFileResultsSimple(std::move(rows));
    sortByDateBothWays("pool");
    EXPECT_FALSE(dates().contains(text(start)));
}
