// The result table's model on real files: cell texts in both modes, sorting each column both
// ways, the row guards and their log lines.
#include "AppKernel.h"
#include "find/FileResultModel.h"
#include "find/ResultOrder.h"

#include "LoggedTest.h"
#include "QtPrint.h"

#include "vek/LogLevel.h"

#include <QBrush>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QPalette>
#include <QTemporaryDir>

#include <algorithm>
#include <random>

using trovex::FileResult;
using trovex::FileResultModel;
using trovextest::AppKernel;

namespace {

class ResultModelTest : public vektest::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        root = QFileInfo(dir.path()).canonicalFilePath();
    }

    // A file of size bytes, modified at the given second since the epoch (0: leave it).
    QFileInfo make(const QString& rel, qint64 size, qint64 secs = 0) {
        const QString path = root + "/" + rel;
        trovextest::writeBytes(path, QByteArray(static_cast<int>(size), 'x'));
        if (secs != 0) {
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::ReadWrite));
            EXPECT_TRUE(f.setFileTime(QDateTime::fromSecsSinceEpoch(secs, Qt::UTC),
                                      QFileDevice::FileModificationTime));
        }
        return QFileInfo(path);
    }

    static FileResult result(const QFileInfo& file, int marks) {
        FileResult r;
        r.file = file;
        r.modified = trovex::modifiedNow(file);
        for (int i = 0; i < marks; ++i) {
            vek::find::XRam mark;
            mark.start = i * 10;
            mark.end = i * 10 + 3;
            r.hits.add_mark(mark);
        }
        return r;
    }

    void fillSimple(std::vector<QFileInfo> files) {
        model.clear();
        model.setColumnCount(5);
        model.setRowCount(static_cast<int>(files.size()));
        model.set_results_simple(trovextest::listed(files));
    }
    void fillResults(std::vector<FileResult> results) {
        model.clear();
        model.setColumnCount(5);
        model.setRowCount(static_cast<int>(results.size()));
        model.set_results(std::move(results));
    }

    QString cell(int row, int column) const {
        return model.data(model.index(row, column), Qt::DisplayRole).toString();
    }
    QStringList column(int c) const {
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r) out << cell(r, c);
        return out;
    }

    // Lines reach the capture through the logger's queue.
    bool logged(const QString& text) {
        log.flush();
        return log->contains(text);
    }

    QTemporaryDir dir;
    QString root;
    AppKernel app;
    FileResultModel model;
};

}  // namespace

TEST_F(ResultModelTest, EachColumnSortsBothWaysInBothModes) {
    // Names, sizes and dates each in another order, so a sort by the wrong key shows.
    const QFileInfo b = make("b.txt", 30, 1000000);
    const QFileInfo a = make("A.txt", 10, 3000000);
    const QFileInfo a2 = make("sub/a2.txt", 20, 2000000);
    struct Case {
        int column;
        bool ascending;
        QStringList names;
    };
    const QList<Case> cases = {
        {FileResultModel::NAME, true, {"A.txt", "a2.txt", "b.txt"}},
        {FileResultModel::NAME, false, {"b.txt", "a2.txt", "A.txt"}},
        {FileResultModel::SIZE, true, {"A.txt", "a2.txt", "b.txt"}},
        {FileResultModel::SIZE, false, {"b.txt", "a2.txt", "A.txt"}},
        {FileResultModel::DATE, true, {"b.txt", "a2.txt", "A.txt"}},
        {FileResultModel::DATE, false, {"A.txt", "a2.txt", "b.txt"}},
        // Full path, case-insensitive: root/A.txt, root/b.txt, root/sub/a2.txt.
        {FileResultModel::PATH, true, {"A.txt", "b.txt", "a2.txt"}},
        {FileResultModel::PATH, false, {"a2.txt", "b.txt", "A.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QString("column %1 ascending %2").arg(c.column).arg(c.ascending).toStdString());
        fillSimple({b, a, a2});
        model.sort_by_column(c.column, c.ascending);
        EXPECT_EQ(column(FileResultModel::NAME), c.names);
        // Hits 2, 5, 1: the content rows sort by the same file keys.
        fillResults({result(b, 2), result(a, 5), result(a2, 1)});
        model.sort_by_column(c.column, c.ascending);
        EXPECT_EQ(column(FileResultModel::NAME), c.names);
    }
    fillResults({result(b, 2), result(a, 5), result(a2, 1)});
    model.sort_by_column(FileResultModel::HITS, false);
    EXPECT_EQ(column(FileResultModel::HITS), QStringList({"5", "2", "1"}));
    model.sort_by_column(FileResultModel::HITS, true);
    EXPECT_EQ(column(FileResultModel::NAME), QStringList({"a2.txt", "b.txt", "A.txt"}));
    EXPECT_EQ(model.hits(), 8u);
    // A column that is none leaves the order.
    model.sort_by_column(7, false);
    EXPECT_EQ(column(FileResultModel::NAME), QStringList({"a2.txt", "b.txt", "A.txt"}));
}

TEST_F(ResultModelTest, ACountStoppedAtTheLimitShowsAsALowerBoundAndSortsOnTop) {
    const QFileInfo a = make("a.txt", 1);
    const QFileInfo b = make("b.txt", 1);
    const QFileInfo c = make("c.txt", 1);
    // b stopped at the limit with fewer marks kept than a holds; it still has more hits.
    FileResult capped = result(b, 3);
    capped.hits.capped = true;
    fillResults({result(a, 4), capped, result(c, 1)});
    model.sort_by_column(FileResultModel::HITS, false);
    EXPECT_EQ(column(FileResultModel::NAME), QStringList({"b.txt", "a.txt", "c.txt"}));
    EXPECT_EQ(column(FileResultModel::HITS), QStringList({"\u2265 3", "4", "1"}));
    // The bound says why over its cell, with the limit of the search; an exact count says nothing.
    const auto tip = [&](int row) {
        return model.data(model.index(row, FileResultModel::HITS), Qt::ToolTipRole).toString();
    };
    EXPECT_EQ(tip(0), "Each file is counted up to 1.000.000 hits");
    EXPECT_EQ(tip(1), "");
    EXPECT_EQ(tip(2), "");
    model.sort_by_column(FileResultModel::HITS, true);
    EXPECT_EQ(column(FileResultModel::NAME), QStringList({"c.txt", "a.txt", "b.txt"}));
    EXPECT_EQ(FileResult::countText(1000000, true), "\u2265 1.000.000");
    EXPECT_EQ(FileResult::countText(1000000, false), "1.000.000");
    // The limit of the search that made the rows.
    fillResults({capped});
    model.set_results({capped}, 1000);
    EXPECT_EQ(tip(0), "Each file is counted up to 1.000 hits");
}

TEST_F(ResultModelTest, PathSortsTheFullPathAndShowsTheFolder) {
    const QFileInfo lower = make("b/x.txt", 1);
    const QFileInfo upper = make("A/x.txt", 1);
    const QFileInfo second = make("A/W.txt", 1);
    fillSimple({lower, upper, second});
    model.sort_by_column(FileResultModel::PATH, true);
    EXPECT_EQ(column(FileResultModel::PATH), QStringList({root + "/A", root + "/A", root + "/b"}));
    EXPECT_EQ(column(FileResultModel::NAME), QStringList({"W.txt", "x.txt", "x.txt"}));
}

TEST_F(ResultModelTest, ADateBefore1970ShowsAndAFileWithoutATimeShowsNoneAndSortsFirst) {
    const QFileInfo old = make("old.txt", 1, -86400 * 400);
    const QFileInfo recent = make("recent.txt", 1, 1700000000);
    FileResult gone = result(make("gone.txt", 1), 1);
    QFile::remove(gone.file.filePath());
    gone.modified = trovex::modifiedNow(gone.file);  // taken after the file went
    fillResults({result(recent, 1), gone, result(old, 1)});
    model.sort_by_column(FileResultModel::DATE, true);
    EXPECT_EQ(column(FileResultModel::NAME), QStringList({"gone.txt", "old.txt", "recent.txt"}));
    EXPECT_EQ(column(FileResultModel::DATE),
              QStringList({"", "1968/11/27 - 00:00", "2023/11/14 - 22:13"}));
}

TEST_F(ResultModelTest, CellsSizeDateAlignmentIconAndRowColours) {
    const QFileInfo big = make("big.bin", 1234567, 1700000000);
    const QFileInfo empty = make("empty.txt", 0, 86400);
    fillResults({result(big, 1234), result(empty, 1)});
    EXPECT_EQ(cell(0, FileResultModel::SIZE), "1.234.567");
    EXPECT_EQ(cell(1, FileResultModel::SIZE), "0");
    EXPECT_EQ(cell(0, FileResultModel::HITS), "1.234");
    // Local time; the test environment runs in UTC.
    EXPECT_EQ(cell(0, FileResultModel::DATE), "2023/11/14 - 22:13");
    EXPECT_EQ(cell(1, FileResultModel::DATE), "1970/01/02 - 00:00");
    EXPECT_EQ(cell(0, FileResultModel::PATH), root);

    const auto at = [&](int row, int col, int role) {
        return model.data(model.index(row, col), role);
    };
    for (int c = 0; c < 5; ++c) {
        const bool right = c == FileResultModel::SIZE || c == FileResultModel::HITS;
        EXPECT_EQ(at(0, c, Qt::TextAlignmentRole).isValid(), right) << c;
        if (right) {
            EXPECT_EQ(at(0, c, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
        }
        EXPECT_EQ(at(0, c, Qt::DecorationRole).isValid(), c == FileResultModel::NAME) << c;
    }
    EXPECT_FALSE(at(0, FileResultModel::NAME, Qt::DecorationRole).value<QIcon>().isNull());
    const QPalette palette = QGuiApplication::palette();
    EXPECT_EQ(at(0, 2, Qt::BackgroundRole).value<QBrush>(), palette.brush(QPalette::AlternateBase));
    EXPECT_EQ(at(1, 2, Qt::BackgroundRole).value<QBrush>(), palette.brush(QPalette::Base));
    EXPECT_FALSE(at(0, 0, Qt::ToolTipRole).isValid());

    // Basic mode has no hits: "0" with an ERROR line; the sort by Hits keeps the order.
    fillSimple({empty, big});
    EXPECT_EQ(cell(0, FileResultModel::HITS), "0");
    EXPECT_TRUE(logged("FileResultModel::data_simple, SHOULD NOT BE HERE"));
    model.sort_by_column(FileResultModel::HITS, true);
    EXPECT_EQ(column(FileResultModel::NAME), QStringList({"empty.txt", "big.bin"}));
    EXPECT_EQ(model.hits(), 0u);
    EXPECT_TRUE(logged("FileResultModel::hits(), we are in basic mode !"));
}

TEST_F(ResultModelTest, RowsOutsideTheModelGiveEmptyValues) {
    const QFileInfo a = make("a.txt", 3);
    fillResults({result(a, 2)});
    struct Case {
        int row;
        QString line;
    };
    for (const Case& c :
         QList<Case>{{-1, "row:-1, but rowCount():1"}, {1, "row:1, but rowCount():1"}}) {
        log.flush();
        log->clear();
        const FileResult& r = model.fileResultFromRow(c.row);
        EXPECT_EQ(&r, &FileResultModel::emptyResult());
        EXPECT_FALSE(r.hits.isValid());
        EXPECT_EQ(r.toString(), "not-valid");
        EXPECT_TRUE(logged("FileResultModel::fileResultFromRow, " + c.line));
        EXPECT_EQ(model.fromRow(c.row).filePath(), QString());
        EXPECT_TRUE(logged("FileResultModel::fromRow, " + c.line));
        EXPECT_FALSE(model.data(model.index(c.row, 0)).isValid());
    }
    EXPECT_EQ(model.fileResultFromRow(0).toString(), "2");
    EXPECT_EQ(model.fromRow(0).fileName(), "a.txt");

    // A row count above the vector (an owner that forgot to hand rows over) shows nothing.
    model.setRowCount(3);
    EXPECT_FALSE(model.data(model.index(2, 0)).isValid());
    EXPECT_EQ(&model.fileResultFromRow(2), &FileResultModel::emptyResult());

    fillSimple({a});
    log.flush();
    log->clear();
    EXPECT_EQ(&model.fileResultFromRow(0), &FileResultModel::emptyResult());
    EXPECT_TRUE(logged("FileResultModel::fileResultFromRow, row:0 - BASIC MODE VORBIDDEN"));
    EXPECT_EQ(model.fromRow(0).fileName(), "a.txt");

    // An empty set: no rows, a sort changes nothing.
    fillResults({});
    model.sort_by_column(FileResultModel::NAME, true);
    EXPECT_EQ(model.rowCount(), 0);
}

namespace {

// The order the rows had before the keys were taken once per row: each comparison folded both
// texts anew. Kept here as the measure of what a sort must give, ties included.
std::vector<size_t> comparedOrder(const std::vector<QString>& texts, bool ascending) {
    std::vector<std::pair<QString, size_t>> keys;
    for (size_t i = 0; i < texts.size(); ++i) keys.emplace_back(texts[i], i);
    using Entry = std::pair<QString, size_t>;
    std::sort(keys.begin(), keys.end(), [ascending](const Entry& a, const Entry& b) {
        return ascending ? QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0
                         : QString::compare(b.first, a.first, Qt::CaseInsensitive) < 0;
    });
    std::vector<size_t> out;
    for (const Entry& e : keys) out.push_back(e.second);
    return out;
}

std::vector<size_t> keyedOrder(const std::vector<QString>& texts, bool ascending) {
    trovex::ResultOrder order = trovex::ResultOrder::texts(texts);
    order.makeKeys();
    return order.order(ascending);
}

}  // namespace

TEST(ResultOrderTest, TextKeysOrderAsTheCaseInsensitiveComparisonTiesIncluded) {
    // Names where case, folding beyond ASCII, characters between the cases and surrogate pairs
    // could move a row; each set sorts both ways as the comparison of the texts sorts it.
    const QString deseretUpper = QString::fromUtf8("\xF0\x90\x90\x80");  // U+10400
    const QString deseretLower = QString::fromUtf8("\xF0\x90\x90\xA8");  // U+10428
    struct Case {
        const char* what;
        QStringList texts;
        QStringList ascending;  // empty: only the equality with the comparison is checked
    };
    const QList<Case> cases = {
        {"case only", {"b.txt", "A.txt", "a2.txt", "B.TXT", "a.txt"}, {}},
        {"underscore between the cases",
         {"_x", "Ax", "ax", "Zx", "[x"},
         {"[x", "_x", "Ax", "ax", "Zx"}},
        {"sharp s and ss", {"stra\u00DFe", "STRASSE", "strasse", "Stra\u00DFe"}, {}},
        {"dotted and dotless i", {"\u0130x", "ix", "Ix", "\u0131x"}, {}},
        {"final and plain sigma", {"\u03C3\u03B1", "\u03C2\u03B1", "\u03A3\u03B1", "\u03C3b"}, {}},
        {"cyrillic", {"\u0451\u0436", "\u0401\u0416", "\u0435\u0436", "\u0415\u0416"}, {}},
        {"surrogate pairs",
         {deseretLower + "b", deseretUpper + "a", "\uFFFDz", deseretUpper + "b", "\uE000"},
         {}},
        {"lone surrogates",
         {QString(QChar(0xD800)) + "\uE000", QString(QChar(0xD800)) + QChar(0xDC00),
          QString(QChar(0xDC01)), "\uFFFF"},
         {}},
        {"prefixes and empty", {"ab", "AB", "a", "", "A", "abc"}, {}},
    };
    // Folding must not depend on the locale (a Turkish one maps I and i apart).
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<QString> texts(c.texts.begin(), c.texts.end());
        for (bool ascending : {true, false})
            EXPECT_EQ(keyedOrder(texts, ascending), comparedOrder(texts, ascending)) << ascending;
        if (!c.ascending.isEmpty()) {
            QStringList sorted;
            for (size_t i : keyedOrder(texts, true)) sorted << texts[i];
            EXPECT_EQ(sorted, c.ascending);
        }
    }
    QLocale::setDefault(before);

    // Every UTF-16 unit on its own, and many rows that tie in pairs and triples: the same
    // order, tie for tie.
    std::vector<QString> units;
    for (uint u = 0; u <= 0xFFFF; ++u) units.emplace_back(QChar(static_cast<ushort>(u)));
    EXPECT_EQ(keyedOrder(units, true), comparedOrder(units, true));
    std::vector<QString> names;
    std::mt19937 random(7);
    const QString letters = QStringLiteral("aAbB\u00E4\u00C4\u00DF_\u0436\u0416.1");
    for (int i = 0; i < 6000; ++i) {
        QString name;
        for (int k = 0; k < 1 + static_cast<int>(random() % 4); ++k)
            name += letters.at(static_cast<int>(random() % letters.size()));
        names.push_back(name);
    }
    for (bool ascending : {true, false})
        EXPECT_EQ(keyedOrder(names, ascending), comparedOrder(names, ascending)) << ascending;

    // Started from the rows as a table shows them: tie for tie the order of the rows standing
    // in that order, sorted.
    std::vector<size_t> start(names.size());
    for (size_t i = 0; i < start.size(); ++i) start[i] = (i * 4099) % start.size();
    std::vector<QString> standing;
    for (size_t row : start) standing.push_back(names[row]);
    trovex::ResultOrder order = trovex::ResultOrder::texts(names);
    order.makeKeys();
    for (bool ascending : {true, false}) {
        std::vector<size_t> expected;
        for (size_t place : comparedOrder(standing, ascending)) expected.push_back(start[place]);
        EXPECT_EQ(order.order(ascending, start), expected) << ascending;
    }
}
