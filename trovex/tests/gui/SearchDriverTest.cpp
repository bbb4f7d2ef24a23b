// The search driver on real files in a temporary folder: what it searches, what it returns,
// the done event, stop and restart, a pool of one thread, and its end in the middle of a search.
#include "AppKernel.h"
#include "find/PanelResults.h"
#include "find/Scandor.h"

#include "LoggedTest.h"
#include "QtPrint.h"
#include "TestStart.h"
#include "Unprivileged.h"

#include "vek/XDirInfo.h"
#include "vek/XFileFilter.h"
#include "vek/XThreadPool.h"
#include "vek/plind/XTools.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>

#include <atomic>
#include <ctime>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

using trovex::FileResult;
using trovex::Scandor;
using trovextest::AppKernel;
using trovextest::waitUntil;

namespace {

class SearchDriverTest : public vektest::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        root = QFileInfo(dir.path()).canonicalFilePath();
        driver = std::make_unique<Scandor>();
        driver->listenerDone += [this]() { ++done; };
        setExpression("alpha");
    }
    void TearDown() override {
        driver.reset();
        EXPECT_TRUE(vek::XThreadPool::wait_for_all(30000));
    }

    void setExpression(const QString& text) {
        vek::find::XContentFilter filter;
        ASSERT_TRUE(filter.createSymbols(text, false));
        filter.scope = vek::find::XContentFilter::File;
        driver->parameters.contentFilter = filter;
        driver->parameters.scope = vek::find::XContentFilter::File;
    }
    // Files in the given order, kept alive by the test as the scan's listing is.
    void write(const QString& rel, const QByteArray& bytes) {
        trovextest::writeBytes(root + "/" + rel, bytes);
        listing.push_back(std::make_unique<QFileInfo>(root + "/" + rel));
        listing.back()->size();  // attributes read here, as the scan does
    }
    void prepare() {
        std::vector<const QFileInfo*> files;
        for (const auto& f : listing) files.push_back(f.get());
        driver->prepareFiles(std::move(files));
        EXPECT_TRUE(files.empty());
    }
    // Starts, waits for the done event; false when none came.
    bool run() {
        const int before = done;
        driver->start_search();
        return waitUntil([&]() { return done > before; }, 60000);
    }
    QStringList resultNames() const {
        QStringList out;
        for (const FileResult& r : driver->results()) out << r.file.fileName();
        return out;
    }

    // Lines reach the capture through the logger's queue.
    bool logged(const QString& text) {
        log.flush();
        return log->contains(text);
    }

    // Folders changed a moment before they are listed are listed again at the next search: the
    // test's folders are set an hour back, so that a second search is served the first one's
    // listing.
    void ageFolders() {
        QStringList folders{root};
        QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) folders << it.next();
        const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
        for (const QString& folder : folders)
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0), 0);
    }
    // Lists root as a main window's scan does (through the listing cache) and hands every file
    // to the driver, in listing order; the listing is kept in info.
    void prepareListed(vek::XDirInfo& info) {
        info.scan_dir(root);
        info.setup_filtered_files(vek::XFileFilter(), false);
        const vek::ArrayView<const QFileInfo*> view = info.get_view_filtered_files();
        driver->prepareFiles(std::vector<const QFileInfo*>(view.begin(), view.end()));
    }
    // Name and hit count of each file found, by name.
    std::map<QString, quint32> hitsByName() const {
        std::map<QString, quint32> out;
        for (const FileResult& r : driver->results()) out[r.file.fileName()] = r.countHits();
        return out;
    }

    QTemporaryDir dir;
    QString root;
    AppKernel app;
    std::vector<std::unique_ptr<QFileInfo>> listing;
    std::unique_ptr<Scandor> driver;
    int done = 0;
};

}  // namespace

TEST_F(SearchDriverTest, FindsOnlyFilesWithMarksAndCountsWhatItRead) {
    write("a.txt", "alpha alpha alpha\n");
    write("b.txt", "alpha beta\n");
    write("c.txt", "beta\n");
    write("empty.txt", "");
    write("sub/e.txt", "x\nalpha\nalpha\n");
    QDir(root).mkpath("folder");
    listing.push_back(std::make_unique<QFileInfo>(root + "/folder"));
    prepare();
    EXPECT_EQ(driver->count_files(), 6u);
    EXPECT_EQ(driver->bytes_to_read(), 18u + 11u + 5u + 14u);
    driver->countThreads = 3;
    ASSERT_TRUE(run());
    QStringList names = resultNames();
    names.sort();
    EXPECT_EQ(names, QStringList({"a.txt", "b.txt", "e.txt"}));
    EXPECT_EQ(driver->count_file_hits(), 3u);
    EXPECT_EQ(driver->count_hits(), 6u);
    for (const FileResult& r : driver->results()) {
        EXPECT_TRUE(r.file.isFile());
        EXPECT_EQ(r.hits.reader, nullptr);
        for (const vek::find::XRam& mark : r.hits) {
            QFile f(r.file.filePath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll().mid(mark.start, mark.len()), "alpha")
                << r.file.fileName().toStdString();
        }
    }
    // The empty file counts as a file but is not read; the folder does not count.
    const vek::XFindStats stats = driver->counters();
    EXPECT_EQ(stats.filesTotal.load(), 5);
    EXPECT_EQ(static_cast<quint64>(stats.bytes.load()), driver->bytes_to_read());
    EXPECT_EQ(driver->progress_percent(), 100);
    EXPECT_TRUE(logged("FindThread::runCustom, IS NOT A FILE <<<"));
    // The same driver searches again with fresh counters.
    setExpression("beta");
    ASSERT_TRUE(run());
    names = resultNames();
    names.sort();
    EXPECT_EQ(names, QStringList({"b.txt", "c.txt"}));
    EXPECT_EQ(driver->counters().filesTotal.load(), 5);
    EXPECT_EQ(done, 2);
}

// A small file is searched in the bytes its screening read, a file over one read block in its
// mapping: both give marks on the file's own bytes and count all they read.
TEST_F(SearchDriverTest, FilesReadWholeAndMappedFilesGiveTheSameMarks) {
    QByteArray filler;
    while (filler.size() <= (1 << 20)) filler += "beta gamma delta\n";
    const QByteArray small = "x alpha\nbeta, alpha.\n";
    write("small.txt", small);
    write("large.txt", small + filler + "alpha\n");
    driver->countThreads = 1;
    prepare();
    ASSERT_TRUE(run());
    ASSERT_EQ(resultNames(), QStringList({"small.txt", "large.txt"}));
    const std::vector<int> expected = {2, 14};
    for (const FileResult& r : driver->results()) {
        SCOPED_TRACE(r.file.fileName().toStdString());
        QFile f(r.file.filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        std::vector<int> starts;
        for (const vek::find::XRam& mark : r.hits) {
            EXPECT_EQ(bytes.mid(mark.start, mark.len()), "alpha");
            starts.push_back(mark.start);
        }
        if (r.file.fileName() == "large.txt") {
            ASSERT_EQ(starts.size(), 3u);
            EXPECT_EQ(starts.back(), bytes.size() - 6);
            starts.pop_back();
        }
        EXPECT_EQ(starts, expected);
    }
    EXPECT_EQ(static_cast<quint64>(driver->counters().bytes.load()), driver->bytes_to_read());
}

// A second search of a folder whose files were rewritten in place since the first: its
// listing is served again, and each file is searched as it is now. One empty at the first
// search that holds the word now is found with its hits; a grown one has its new size in its
// row and in the bytes to read (the summary's); one emptied, before the search or while it
// runs, is searched and has no hits, without an error; one removed while the search runs is
// passed over.
TEST_F(SearchDriverTest, ASecondSearchSeesEachFileAsItIsNow) {
    const QString filled = root + "/filled.txt";
    const QString grown = root + "/grown.txt";
    const QString emptied = root + "/emptied.txt";
    trovextest::writeBytes(filled, "");
    trovextest::writeBytes(grown, "alpha 0123456789\n");  // 17 bytes
    trovextest::writeBytes(emptied, "alpha\n");
    trovextest::writeBytes(root + "/sub/late.txt", "alpha\n");
    trovextest::writeBytes(root + "/sub/gone.txt", "alpha\n");
    ASSERT_NO_FATAL_FAILURE(ageFolders());
    vek::XDirInfo::cacheDir.clear();
    driver->countThreads = 1;
    // Without the screening, which passes over an empty file before it is opened: every file
    // is opened, as for an expression the screening cannot judge.
    driver->parameters.contentFilter.prefilter = false;
    vek::XDirInfo first;
    prepareListed(first);
    ASSERT_TRUE(run());
    EXPECT_EQ(hitsByName(),
              (std::map<QString, quint32>{
                  {"emptied.txt", 1}, {"gone.txt", 1}, {"grown.txt", 1}, {"late.txt", 1}}));

    trovextest::writeBytes(filled, "one alpha, two alpha\n");              // 21 bytes
    trovextest::writeBytes(grown, "alpha " + QByteArray(70, 'g') + "\n");  // 77 bytes
    trovextest::writeBytes(emptied, "");
    vek::XDirInfo second;
    prepareListed(second);
    ASSERT_TRUE(logged("XDirInfo::scan_dir, <<<" + root + ">>> from cache"));
    // While the search runs: one file emptied, one removed, as the thread takes them.
    std::vector<QString> order;
    for (const QFileInfo* f : second.get_view_filtered_files()) order.push_back(f->filePath());
    driver->onFileTaken = [&order](std::size_t i) {
        if (order[i].endsWith("/late.txt")) QFile::resize(order[i], 0);
        if (order[i].endsWith("/gone.txt")) QFile::remove(order[i]);
    };
    EXPECT_EQ(driver->bytes_to_read(), 21u + 77u + 6u + 6u);
    ASSERT_TRUE(run());
    EXPECT_EQ(hitsByName(), (std::map<QString, quint32>{{"filled.txt", 2}, {"grown.txt", 1}}));
    for (const FileResult& r : driver->results())
        EXPECT_EQ(r.file.size(), r.file.fileName() == "grown.txt" ? 77 : 21);
    trovex::FileResultModel rows;
    rows.setColumnCount(5);
    rows.setRowCount(static_cast<int>(driver->results().size()));
    rows.set_results(std::vector<FileResult>(driver->results()));
    rows.sort_by_column(trovex::FileResultModel::NAME, true);
    EXPECT_EQ(rows.data(rows.index(1, trovex::FileResultModel::SIZE)).toString(), "77");
    const vek::XFindStats stats = driver->counters();
    EXPECT_EQ(stats.unreadable.load(), 0);
    // The file emptied before the search is counted and passed over, the one emptied while it
    // ran counted and read; the removed one not counted.
    EXPECT_EQ(stats.filesTotal.load(), 4);
    EXPECT_EQ(driver->progress_percent(), 100);
    EXPECT_FALSE(logged("FindThread::runCustom, problems with"));
    EXPECT_FALSE(logged("Not readable, left out"));
    EXPECT_TRUE(
        logged("FindThread::runCustom, gone since the listing <<<" + root + "/sub/gone.txt>>>"));
}

// A file shut since the first search is still left out as unreadable by the second, whose
// listing is served again.
TEST_F(SearchDriverTest, AFileShutSinceTheListingIsStillUnreadable) {
    const QString shut = root + "/shut.txt";
    trovextest::writeBytes(root + "/open.txt", "alpha\n");
    trovextest::writeBytes(shut, "alpha\n");
    ASSERT_TRUE(vektest::letOthersIn(root));
    ASSERT_NO_FATAL_FAILURE(ageFolders());
    vek::XDirInfo::cacheDir.clear();
    driver->countThreads = 1;
    vek::XDirInfo first;
    prepareListed(first);
    ASSERT_TRUE(run());
    ASSERT_EQ(driver->count_file_hits(), 2u);
    ASSERT_EQ(::chmod(QFile::encodeName(shut).constData(), 0), 0);
    {
        vektest::Unprivileged user;
        if (!user.ok()) GTEST_SKIP() << user.why();
        vek::XDirInfo second;
        prepareListed(second);
        ASSERT_TRUE(run());
    }
    EXPECT_TRUE(logged("XDirInfo::scan_dir, <<<" + root + ">>> from cache"));
    EXPECT_EQ(hitsByName(), (std::map<QString, quint32>{{"open.txt", 1}}));
    EXPECT_EQ(driver->counters().unreadable.load(), 1);
    EXPECT_EQ(driver->counters().filesTotal.load(), 2);
    EXPECT_TRUE(logged("FindThread::runCustom, problems with <<<" + shut + ">>>"));
    EXPECT_TRUE(logged("Not readable, left out: '" + shut + "' (Permission denied)"));
}

TEST_F(SearchDriverTest, EmptyListAndNoThreadsStillEndOnce) {
    for (quint32 threads : {0u, 1u, 4u}) {
        SCOPED_TRACE(threads);
        driver->countThreads = threads;
        prepare();
        const int before = done;
        ASSERT_TRUE(run());
        QTest::qWait(50);
        EXPECT_EQ(done, before + 1);
        EXPECT_EQ(driver->count_files(), 0u);
        EXPECT_FALSE(driver->has_results());
        EXPECT_EQ(driver->progress_percent(), -1);
    }
}

// A file removed after the listing simply is not there: it is skipped without an error, not
// counted as searched nor as left out.
TEST_F(SearchDriverTest, OneThreadKeepsListOrderAndAVanishedFileIsSkipped) {
    const QStringList order = {"m.txt", "c.txt", "x.txt", "gone.txt", "a.txt", "k.txt"};
    for (const QString& name : order) write(name, "one alpha\n");
    prepare();
    ASSERT_TRUE(QFile::remove(root + "/gone.txt"));
    driver->countThreads = 1;
    ASSERT_TRUE(run());
    EXPECT_EQ(resultNames(), QStringList({"m.txt", "c.txt", "x.txt", "a.txt", "k.txt"}));
    EXPECT_TRUE(
        logged("FindThread::runCustom, gone since the listing <<<" + root + "/gone.txt>>>"));
    EXPECT_FALSE(logged("FindThread::runCustom, problems with"));
    EXPECT_FALSE(logged("XLineReaderDA::open"));
    EXPECT_FALSE(logged("Not readable, left out"));
    const vek::XFindStats stats = driver->counters();
    EXPECT_EQ(stats.unreadable.load(), 0);
    EXPECT_EQ(stats.filesTotal.load(), 5);
    // Counted as read all the same, so the progress ends at 100.
    EXPECT_EQ(driver->progress_percent(), 100);
}

TEST_F(SearchDriverTest, AGlobalPoolOfOneThreadStillEnds) {
    for (int i = 0; i < 20; ++i) write(QString("f%1.txt").arg(i), "alpha\n");
    prepare();
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(1);
    driver->countThreads = 4;
    ASSERT_TRUE(run());
    EXPECT_EQ(driver->count_file_hits(), 20u);
    // Raised for the controller and the threads, never lowered.
    EXPECT_GE(pool->maxThreadCount(), 6);
    pool->setMaxThreadCount(64);
    ASSERT_TRUE(run());
    EXPECT_EQ(pool->maxThreadCount(), 64);
}

// A file with more marks than the limit keeps is listed with the marks kept, its count a lower
// bound, in every scope and for every shape of file: many short lines, one long line (wrapped
// by the line index, joined again into one paragraph) and, below the limit, a few hits. An
// expression whose truth needs the hits past the limit (a NOT, an AND, a minimum count) is
// decided as over the whole file: late.txt has its only "zz" after the limit's worth of "ab".
TEST_F(SearchDriverTest, FilesPastTheMarkLimitAreListedWithALowerBound) {
    using Filter = vek::find::XContentFilter;
    const QByteArray lines = QByteArray("ab\n").repeated(1200);
    write("lines.txt", lines);
    write("one_line.txt", QByteArray("ab ").repeated(25000) + "\n");
    write("few.txt", "ab ab ab\n");
    write("late.txt", lines + "zz\n");
    prepare();
    driver->countThreads = 2;
    const QString bound = FileResult::countText(1000, true);
    struct Row {
        const char* expression;
        bool regEx;
        Filter::Scope scope;
        QStringList listed;  // name and count, by name
    };
    const QStringList all = {"few.txt 3", "late.txt " + bound, "lines.txt " + bound,
                             "one_line.txt " + bound};
    const QStringList notLate = {"few.txt 3", "lines.txt " + bound, "one_line.txt " + bound};
    const QStringList late = {"late.txt " + bound};
    const QStringList oneLine = {"one_line.txt " + bound};
    const std::vector<Row> rows = {
        {"ab", false, Filter::File, all},
        {"ab", false, Filter::Paragraph, all},
        {"ab", false, Filter::Sentence, all},
        {"ab", true, Filter::File, all},
        {"ab", true, Filter::Paragraph, all},
        {"ab", true, Filter::Sentence, all},
        // The zz past the limit decides, in File scope; in a line it is alone.
        {"ab & ~zz", false, Filter::File, notLate},
        {"ab & ~zz",
         false,
         Filter::Paragraph,
         {"few.txt 4", "late.txt " + bound, "lines.txt " + bound, "one_line.txt " + bound}},
        {"ab & zz", false, Filter::File, late},
        {"zz & ab", false, Filter::File, late},
        {"ab & zz", false, Filter::Paragraph, {}},
        {"zz | ab",
         false,
         Filter::File,
         {"few.txt 3", "late.txt 1", "lines.txt " + bound, "one_line.txt " + bound}},
        // NOT marks count as marks: one per line without zz.
        {"~zz",
         false,
         Filter::Paragraph,
         {"few.txt 1", "late.txt " + bound, "lines.txt " + bound, "one_line.txt 1"}},
        // Minimum counts past the limit: counted on, without marks.
        {"ab{1100}",
         false,
         Filter::File,
         {"late.txt " + bound, "lines.txt " + bound, "one_line.txt " + bound}},
        {"ab{1201}", false, Filter::File, oneLine},
        {"ab{1100}", false, Filter::Paragraph, oneLine},
        {"ab{25001}", false, Filter::Sentence, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QStringLiteral("%1 regex:%2 %3")
                         .arg(row.expression)
                         .arg(row.regEx)
                         .arg(Filter::scope_to_string(row.scope))
                         .toStdString());
        Filter filter;
        ASSERT_TRUE(filter.createSymbols(row.expression, row.regEx));
        filter.scope = row.scope;
        filter.limits.maxMarks = 1000;
        driver->parameters.contentFilter = filter;
        driver->parameters.scope = static_cast<quint32>(row.scope);
        ASSERT_TRUE(run());
        QStringList listed;
        for (const FileResult& r : driver->results()) {
            listed << r.file.fileName() + " " + r.countText();
            QFile f(r.file.filePath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            // Every mark kept is a hit of the file (a NOT mark covers a line without zz).
            for (const vek::find::XRam& mark : r.hits) {
                const QByteArray text = bytes.mid(mark.start, mark.len());
                if (mark.is_search_result_NOT())
                    EXPECT_FALSE(text.contains("zz")) << r.file.fileName().toStdString();
                else
                    EXPECT_TRUE(text == "ab" || text == "zz") << text.toStdString();
            }
        }
        listed.sort();
        EXPECT_EQ(listed, row.listed);
        EXPECT_EQ(driver->count_capped(), static_cast<size_t>(row.listed.filter(bound).size()));
    }
    EXPECT_TRUE(
        logged("more than 1000 marks, the count is a lower bound, file:" + root + "/one_line.txt"));
}

// A line too long to evaluate drops no file silently: the lines left out that may hold hits are
// counted for the summary's left-out figures, in the scopes that evaluate whole paragraphs; the
// File scope cuts long lines into pieces and leaves none out.
TEST_F(SearchDriverTest, LinesTooLongToEvaluateAreCountedAsLeftOut) {
    const QByteArray longWith = QByteArray(40, 'x') + " alpha. x";
    const QByteArray longWithout = QByteArray(40, 'z');
    write("hit_and_long.txt", "alpha\n" + longWith + "\n");
    write("only_long.txt", longWith + "\r\nbeta\n");
    write("long_without.txt", "alpha\n" + longWithout + "\n" + longWithout);
    prepare();
    using Filter = vek::find::XContentFilter;
    struct Row {
        Filter::Scope scope;
        QStringList listed;
        qint64 tooLong;
    };
    const std::vector<Row> rows = {
        {Filter::Paragraph, {"hit_and_long.txt 1", "long_without.txt 1"}, 2},
        {Filter::Sentence, {"hit_and_long.txt 1", "long_without.txt 1"}, 2},
        {Filter::File, {"hit_and_long.txt 2", "long_without.txt 1", "only_long.txt 1"}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Filter::scope_to_string(row.scope).toStdString());
        Filter filter;
        ASSERT_TRUE(filter.createSymbols("alpha", false));
        filter.scope = row.scope;
        filter.limits.maxParagraphBytes = 30;
        driver->parameters.contentFilter = filter;
        driver->parameters.scope = static_cast<quint32>(row.scope);
        ASSERT_TRUE(run());
        QStringList listed;
        for (const FileResult& r : driver->results())
            listed << r.file.fileName() + " " + r.countText();
        listed.sort();
        EXPECT_EQ(listed, row.listed);
        EXPECT_EQ(driver->counters().tooLong.load(), row.tooLong);
        const QString figures = trovex::PanelResults::left_out_figures(driver->counters());
        EXPECT_EQ(figures.contains(QStringLiteral("lines-too-long:%1").arg(row.tooLong)),
                  row.tooLong > 0)
            << figures.toStdString();
    }
}

// A line the regular expression gives up on (nested quantifiers over a run of letters) may be
// shorter than the lines searched: it is counted apart from the lines too long, in files read
// whole and in windows, and the summary names each for what it is, in every language.
TEST_F(SearchDriverTest, LinesTheRegexGaveUpOnAreCountedApartFromLinesTooLong) {
    const QByteArray hard = "x" + QByteArray(40, 'a');
    write("gave_up.txt", "x1\n" + hard + "\nx\n");
    write("too_long.txt", "x1\n" + QByteArray(100, 'x') + "\n");
    // Read in windows of 4 KiB where no line is too long, the line given up on in the fifth.
    write("gave_up_big.txt",
          QByteArray("x\n").repeated(9000) + hard + "\n" + QByteArray("x\n").repeated(1000));
    prepare();
    using Filter = vek::find::XContentFilter;
    struct Row {
        const char* name;
        qint64 maxParagraphBytes;
        qint64 tooLong;  // given up on included
        qint64 gaveUp;
        QString figures;
    };
    const std::vector<Row> rows = {
        // The long line goes over the limit; the line given up on does not.
        {"a limit of 60 bytes", 60, 3, 2, ", lines-too-long:1, lines-regex-gave-up:2"},
        {"no line too long", Filter::MAX_PARAGRAPH_BYTES, 2, 2, ", lines-regex-gave-up:2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Filter filter;
        ASSERT_TRUE(filter.createSymbols("(a+)+b|x", true));
        filter.scope = Filter::Paragraph;
        filter.limits.maxParagraphBytes = row.maxParagraphBytes;
        filter.limits.readWindowBytes = 4096;
        // Unscreened: a screening that read a file whole would have it searched whole.
        filter.prefilter = false;
        driver->parameters.contentFilter = filter;
        driver->parameters.scope = static_cast<quint32>(Filter::Paragraph);
        ASSERT_TRUE(run());
        EXPECT_EQ(driver->counters().tooLong.load(), row.tooLong);
        EXPECT_EQ(driver->counters().gaveUp.load(), row.gaveUp);
        EXPECT_EQ(trovex::PanelResults::left_out_figures(driver->counters()), row.figures);
    }
    const std::vector<std::pair<const char*, const char*>> languages = {
        {"de", ", zu lange Zeilen:1, vom Regex aufgegebene Zeilen:2"},
        {"ru", ", слишком длинных строк:1, строк, брошенных регэкспом:2"},
    };
    vek::XFindStats counters;
    counters.tooLong = 3;
    counters.gaveUp = 2;
    for (const auto& [code, figures] : languages) {
        vek::XTools::lang = QString::fromLatin1(code);
        const QString shown = trovex::PanelResults::left_out_figures(counters);
        vek::XTools::lang = QStringLiteral("en");
        EXPECT_EQ(shown, QString::fromUtf8(figures)) << code;
    }
}

// Big enough that a stop lands in the middle on any machine.
class SearchDriverStopTest : public SearchDriverTest {
protected:
    void SetUp() override {
        SearchDriverTest::SetUp();
        QByteArray block;
        for (int i = 0; i < 5000; ++i) block += "filler line alpha with some more words\n";
        for (int i = 0; i < 100; ++i) write(QString("f%1.txt").arg(i), block);
        prepare();
        driver->countThreads = 1;
    }
};

TEST_F(SearchDriverStopTest, StopGivesOneDoneEventWithPartialResults) {
    driver->start_search();
    ASSERT_TRUE(waitUntil([&]() { return driver->bytes_read() > 0; }));
    driver->stop_search();
    ASSERT_TRUE(waitUntil([&]() { return done == 1; }, 60000));
    QTest::qWait(100);
    EXPECT_EQ(done, 1);
    // The file the thread was reading at the stop is finished and counts, whole.
    EXPECT_GE(driver->count_file_hits(), 1u);
    EXPECT_LT(driver->count_file_hits(), 100u);
    for (const FileResult& r : driver->results()) EXPECT_EQ(r.hits.size(), 5000);
    EXPECT_TRUE(logged("Scandor::stop_search - will stop now"));
    const int percent = driver->progress_percent();
    EXPECT_GT(percent, 0);
    EXPECT_LT(percent, 100);
    // After its done event the driver searches again, to the end.
    log.flush();
    log->clear();
    driver->stop_search();
    EXPECT_TRUE(logged("Scandor::stop_search - not running"));
    ASSERT_TRUE(run());
    EXPECT_EQ(driver->count_file_hits(), 100u);
}

TEST_F(SearchDriverStopTest, AnAbortLeavesOutTheFilesCutShort) {
    driver->start_search();
    ASSERT_TRUE(waitUntil([&]() { return driver->bytes_read() > 0; }));
    driver->abort_search();
    ASSERT_TRUE(waitUntil([&]() { return done == 1; }, 60000));
    EXPECT_LT(driver->count_file_hits(), 100u);
    for (const FileResult& r : driver->results()) EXPECT_EQ(r.hits.size(), 5000);
    // The next search is not aborted by the last one's flag.
    ASSERT_TRUE(run());
    EXPECT_EQ(driver->count_file_hits(), 100u);
}

TEST_F(SearchDriverStopTest, AStartWhileRunningStopsAndStartsNothing) {
    driver->start_search();
    driver->start_search();
    ASSERT_TRUE(waitUntil([&]() { return done == 1; }, 60000));
    QTest::qWait(200);
    EXPECT_EQ(done, 1);
    EXPECT_LT(driver->count_file_hits(), 100u);
    EXPECT_TRUE(logged("Scandor2::start_search - RUNNING"));
}

TEST_F(SearchDriverStopTest, DestroyedInTheMiddleOfASearch) {
    driver->start_search();
    ASSERT_TRUE(waitUntil([&]() { return driver->bytes_read() > 0; }));
    driver.reset();
    // The done event, if one was posted, finds no driver.
    QTest::qWait(100);
    EXPECT_EQ(done, 0);
}

// The hold of a test start ends at once when the search is stopped (Escape) or aborted (its
// window closes), well before its minute, while the hold file stays. A hold file that reads
// "past-stop" stands for a long file being read: a stop lets it go on, the abort ends it. A
// stopped search finishes the file it holds with its hits; an aborted one keeps none.
TEST_F(SearchDriverTest, TheTestHoldEndsAtAStopOrAnAbort) {
    write("a.txt", "alpha\n");
    write("b.txt", "alpha\n");
    const struct {
        const char* name;
        QByteArray holdText;
        bool stop;
        bool abort;
        size_t hits;
    } cases[] = {
        {"stop", "", true, false, 1},
        {"abort", "", false, true, 0},
        {"past-stop: the stop, then the abort", "past-stop\n", true, true, 0},
    };
    const QString hold = root + "/hold";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        trovextest::writeBytes(hold, c.holdText);
        // The switch is read, in a test start, when a driver is made.
        qputenv("TROVEX_TEST_HOLD_SEARCH", QFile::encodeName(hold));
        {
            const vektest::TestStart testStart;
            driver = std::make_unique<Scandor>();
        }
        qunsetenv("TROVEX_TEST_HOLD_SEARCH");
        done = 0;
        driver->listenerDone += [this]() { ++done; };
        setExpression("alpha");
        prepare();
        driver->countThreads = 1;
        log.flush();
        log->clear();
        driver->start_search();
        ASSERT_TRUE(waitUntil([&]() { return logged("Scandor, test hold at file 0 while"); }));
        if (c.stop) driver->stop_search();
        if (c.stop && c.abort) {
            // Held past the stop, as long as nothing else ends it.
            QTest::qWait(300);
            EXPECT_EQ(done, 0);
            EXPECT_FALSE(logged("Scandor, test hold at file 0 ended"));
        }
        if (c.abort) driver->abort_search();
        ASSERT_TRUE(waitUntil([&]() { return done == 1; }, 20000));
        EXPECT_TRUE(QFileInfo::exists(hold));
        EXPECT_TRUE(logged("Scandor, test hold at file 0 ended"));
        EXPECT_EQ(driver->count_file_hits(), c.hits);
    }
}

// Outside a test start the switch does nothing: no hold, the search runs through.
TEST_F(SearchDriverTest, TheTestHoldIsIgnoredOutsideATestStart) {
    write("a.txt", "alpha\n");
    write("b.txt", "alpha\n");
    const QString hold = root + "/hold";
    trovextest::writeBytes(hold, QByteArray());
    qputenv("TROVEX_TEST_HOLD_SEARCH", QFile::encodeName(hold));
    {
        const vektest::TestStart userStart(false);
        driver = std::make_unique<Scandor>();
    }
    qunsetenv("TROVEX_TEST_HOLD_SEARCH");
    EXPECT_FALSE(driver->onFileTaken);
    driver->listenerDone += [this]() { ++done; };
    setExpression("alpha");
    prepare();
    driver->countThreads = 1;
    ASSERT_TRUE(run());
    EXPECT_EQ(driver->count_file_hits(), 2u);
    EXPECT_FALSE(logged("Scandor, test hold"));
}

TEST(SearchDriverPercent, SixtyFourBitSums) {
    struct Case {
        quint64 read, toRead;
        int percent;
    };
    const quint64 gib = 1ULL << 30;
    for (const Case& c : {Case{0, 0, -1}, Case{5, 0, -1}, Case{0, 10, 0}, Case{1, 3, 33},
                          Case{2 * gib + 1, 4 * gib + 2, 50}, Case{5 * gib, 5 * gib, 100},
                          Case{4 * gib + 1, 5 * gib, 80}, Case{5 * gib - 1, 5 * gib, 99}}) {
        EXPECT_EQ(Scandor::progress_percent(c.read, c.toRead), c.percent)
            << c.read << "/" << c.toRead;
    }
}

TEST_F(SearchDriverTest, SingleFileSearch) {
    write("a.txt", "alpha beta alpha\n");
    write("b.txt", "beta\n");
    write("z.txt", "");
    vek::find::XContentFilter filter = driver->parameters.contentFilter;
    FileResult r = Scandor::find(*listing[0], filter);
    EXPECT_EQ(r.toString(), "2");
    EXPECT_EQ(r.file.fileName(), "a.txt");
    EXPECT_EQ(filter.indexSymbol, 0);
    for (int i : {1, 2}) {
        r = Scandor::find(*listing[static_cast<size_t>(i)], filter);
        EXPECT_EQ(r.toString(), "not-valid");
        EXPECT_EQ(r.file.filePath(), QString());
    }
    QFileInfo missing(root + "/missing.txt");
    EXPECT_FALSE(Scandor::find(missing, filter).hits.isValid());
    EXPECT_TRUE(logged("Scandor::find, IS NOT A FILE <<<"));
    // Emptied since its information was read: searched as it is, no hits and no error.
    write("emptied.txt", "alpha\n");
    trovextest::writeBytes(root + "/emptied.txt", "");
    EXPECT_FALSE(Scandor::find(*listing.back(), filter).hits.isValid());
    EXPECT_FALSE(logged("Scandor::find, problems with"));
    listing.pop_back();

    std::vector<const QFileInfo*> view;
    for (const auto& f : listing) view.push_back(f.get());
    const auto found = Scandor::find_in_files({view.data(), view.size()}, filter);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].file.fileName(), "a.txt");
    // Each row has its file's time, as the result table shows it.
    const auto timeOf = [](const QFileInfo& f) {
        return QFileInfo(f.filePath()).lastModified().toMSecsSinceEpoch();
    };
    EXPECT_EQ(found[0].modified, timeOf(found[0].file));
    const auto files = Scandor::files_from_view({view.data(), view.size()});
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[2].file.fileName(), "z.txt");
    for (const auto& f : files)
        EXPECT_EQ(f.modified, timeOf(f.file)) << qPrintable(f.file.fileName());
}

TEST_F(SearchDriverTest, AListOfFilesTakesEachFilesOwnTimeInItsOrder) {
    // Each file has a time of its own, set after its attributes were read: the row has the
    // file's time on disk, not the one its file information kept.
    const int count = 12;
    const qint64 start = 1600000000000LL;
    std::vector<QFileInfo> files;
    for (int i = 0; i < count; ++i) {
        const QString path = QString("%1/d%2/f%3").arg(root).arg(i % 7).arg(i);
        trovextest::writeBytes(path, "x");
        files.emplace_back(path);
        files.back().size();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::fromMSecsSinceEpoch(start + i * 1000LL, Qt::UTC),
                                  QFileDevice::FileModificationTime));
    }
    std::vector<const QFileInfo*> view;
    for (const QFileInfo& f : files) view.push_back(&f);
    const auto rows = Scandor::files_from_view({view.data(), view.size()});
    ASSERT_EQ(rows.size(), files.size());
    for (int i = 0; i < count; ++i) {
        const trovex::ListedFile& row = rows[static_cast<size_t>(i)];
        EXPECT_EQ(row.file.filePath(), files[static_cast<size_t>(i)].filePath()) << i;
        EXPECT_EQ(row.modified, start + i * 1000LL) << i;
    }
    // A file gone meanwhile has no time; a cancelled list has no rows.
    QFile::remove(files[5].filePath());
    EXPECT_EQ(Scandor::files_from_view({view.data(), 10})[5].modified, vek::kNoFileTime);
    const std::atomic<bool> cancel{true};
    EXPECT_TRUE(Scandor::files_from_view({view.data(), view.size()}, &cancel).empty());
}
