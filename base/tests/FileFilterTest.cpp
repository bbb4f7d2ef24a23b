// The file filter on real files (size, modification time, extensions, include and exclude
// patterns), its texts, and the search request that pairs it with a content filter.
#include "TableRows.h"
#include "vek/QHashString.h"
#include "vek/XFileFilter.h"
#include "vek/XDirInfo.h"
#include "vek/XFilter.h"

#include "ChildProcess.h"
#include "FindTestLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <unordered_set>

using vek::XFileFilter;

namespace {

// Gives each test its own empty temporary folder, which goes away with the fixture. Real files are
// used because the filter takes size and modification time from a QFileInfo.
class FileFilterTest : public ::testing::Test {
protected:
    // A fatal failure here makes the framework skip the test body, so no test writes to an
    // unusable folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // A file of size bytes; with a modification time when mtimeMs is given.
    QFileInfo makeFile(const QString& name, int size, qint64 mtimeMs = -1) {
        const QString path = dir.filePath(name);
        QFile f(path);
        // EXPECT rather than ASSERT, because the fatal form returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
        f.write(QByteArray(size, 'x'));
        f.flush();  // the write must not touch the time set below
        // Zero is a valid time, the start of 1970, so just negative values mean that the time is
        // left alone.
        if (mtimeMs >= 0) {
            EXPECT_TRUE(f.setFileTime(QDateTime::fromMSecsSinceEpoch(mtimeMs),
                                      QFileDevice::FileModificationTime));
        }
        f.close();
        // Built after the file is closed, because QFileInfo may cache what it reads and should see
        // the final size and time.
        return QFileInfo(path);
    }

    QTemporaryDir dir;
};

// Milliseconds of a fixed moment, 2020-09-13 12:26:40.123 UTC.
constexpr qint64 kT1 = 1600000000123LL;

}  // namespace

// A filter with nothing set lets through even the odd cases: an empty file, and one without a
// suffix dated at the start of 1970.
TEST_F(FileFilterTest, DefaultFilterPassesAll) {
    const XFileFilter filter;
    EXPECT_FALSE(filter.has_Pattern() || filter.has_not_Pattern() || filter.has_size_filter() ||
                 filter.has_time_filter() || filter.has_TextFile_extensions());
    EXPECT_TRUE(filter.match(makeFile("a.txt", 0)));
    EXPECT_TRUE(filter.match(makeFile("no-suffix", 10, 0)));
    EXPECT_TRUE(filter.toString().isEmpty());
}

// The sizes 100 and 101 sit on and just past the bound, so that strict and inclusive comparisons
// give different results; 50 and 200 lie further out.
TEST_F(FileFilterTest, Size) {
    const QFileInfo f50 = makeFile("f50", 50);
    const QFileInfo f100 = makeFile("f100", 100);
    const QFileInfo f101 = makeFile("f101", 101);
    const QFileInfo f200 = makeFile("f200", 200);

    // One row per case, with the expected result for each of the four files. In the row 51 to 100,
    // for example, 50 falls just below the lower bound, 100 sits on the upper one and 101 is just
    // past it. MARK lets all sizes through although s1 is set.
    const struct {
        XFileFilter::Area area;
        quint64 s1, s2;
        bool pass50, pass100, pass101, pass200;
    } cases[] = {
        // AFTER is strict on s1, BEFORE strict as well; BETWEEN includes both bounds.
        {XFileFilter::AFTER, 100, 0, false, false, true, true},
        {XFileFilter::BEFORE, 100, 0, true, false, false, false},
        {XFileFilter::EQUAL, 100, 0, false, true, false, false},
        {XFileFilter::BETWEEN, 100, 200, false, true, true, true},
        {XFileFilter::BETWEEN, 51, 100, false, true, false, false},
        {XFileFilter::MARK, 100, 0, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        XFileFilter filter;
        filter.sizeArea = c.area;
        filter.s1 = c.s1;
        filter.s2 = c.s2;
        const QString what = XFileFilter::area_to_String(c.area);
        EXPECT_EQ(filter.match(f50), c.pass50) << qPrintable(what);
        EXPECT_EQ(filter.match(f100), c.pass100) << qPrintable(what);
        EXPECT_EQ(filter.match(f101), c.pass101) << qPrintable(what);
        EXPECT_EQ(filter.match(f200), c.pass200) << qPrintable(what);
    }

    // The point tests speak of the bounds, not of match: with s2 0 every size is "bigger".
    XFileFilter after;
    // is_size_bigger compares with s2, while match with AFTER compares with s1. So 50 is bigger
    // than s2 = 0, yet match rejects it because 50 is not above s1 = 100.
    after.sizeArea = XFileFilter::AFTER;
    after.s1 = 100;
    EXPECT_TRUE(after.is_size_bigger(50));
    EXPECT_FALSE(after.match(f50));
    EXPECT_TRUE(after.is_size_bigger(101));
    EXPECT_TRUE(after.is_size_smaller(99));
    EXPECT_TRUE(after.is_size_equals(100));
    // With an upper bound of 200 the three ranges no longer overlap: 200 still counts as between,
    // and bigger begins at 201.
    after.s2 = 200;
    EXPECT_TRUE(after.is_size_between(100) && after.is_size_between(200));
    EXPECT_FALSE(after.is_size_between(201));
    EXPECT_FALSE(after.is_size_bigger(200));
}

// Bounds are in milliseconds since 1970. Two files one millisecond apart are enough to show on
// which side of a bound the filter cuts.
TEST_F(FileFilterTest, ModificationTime) {
    const QFileInfo atT1 = makeFile("at-t1", 1, kT1);
    const QFileInfo laterBy1 = makeFile("later", 1, kT1 + 1);
    // The rows below mean something only if the file system keeps milliseconds. One that rounds to
    // seconds would give both files the same time, so the test stops here.
    ASSERT_EQ(atT1.lastModified().toMSecsSinceEpoch(), kT1);
    ASSERT_EQ(laterBy1.lastModified().toMSecsSinceEpoch(), kT1 + 1);

    // Unlike the size test, BEFORE and AFTER both include the bound here: the file at kT1 passes
    // BEFORE kT1 as well as AFTER kT1. The BETWEEN rows put a file on the upper and on the lower
    // bound.
    const struct {
        XFileFilter::Area area;
        quint64 t1, t2;
        bool passAtT1, passLater;
    } cases[] = {
        // BEFORE includes t1; AFTER includes t1 as well.
        {XFileFilter::BEFORE, kT1, 0, true, false},
        {XFileFilter::EQUAL, kT1, 0, true, false},
        {XFileFilter::EQUAL, kT1 + 1, 0, false, true},
        {XFileFilter::AFTER, kT1, 0, true, true},
        {XFileFilter::AFTER, kT1 + 1, 0, false, true},
        {XFileFilter::BETWEEN, kT1 - 5, kT1, true, false},
        {XFileFilter::BETWEEN, kT1 + 1, kT1 + 5, false, true},
        {XFileFilter::MARK, kT1 + 100, 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        XFileFilter filter;
        filter.timeArea = c.area;
        filter.t1 = c.t1;
        filter.t2 = c.t2;
        const QString what = XFileFilter::area_to_String(c.area) + " " + QString::number(c.t1);
        EXPECT_EQ(filter.match(atT1), c.passAtT1) << qPrintable(what);
        EXPECT_EQ(filter.match(laterBy1), c.passLater) << qPrintable(what);
    }

    // The point tests are stricter than match: is_time_before excludes t1 itself. is_time_after
    // compares with t2, so with t2 at kT1 + 10 it first holds at kT1 + 11.
    XFileFilter points;
    points.t1 = kT1;
    points.t2 = kT1 + 10;
    EXPECT_TRUE(points.is_time_before(kT1 - 1));
    EXPECT_FALSE(points.is_time_before(kT1));
    EXPECT_TRUE(points.is_time_equals(kT1));
    EXPECT_TRUE(points.is_time_between(kT1 + 10));
    EXPECT_FALSE(points.is_time_after(kT1 + 10));
    EXPECT_TRUE(points.is_time_after(kT1 + 11));
}

TEST_F(FileFilterTest, FileFromBefore1970) {
    const QString path = makeFile("old.txt", 3).absoluteFilePath();
    // The toolkit refuses times before 1970, touch does not.
    const vektest::ChildResult touched = vektest::runProcess(
        QStringLiteral("touch"), {QStringLiteral("-m"), QStringLiteral("-d"),
                                  QStringLiteral("1969-12-31 00:00:00 UTC"), path});
    ASSERT_EQ(touched.exitCode, 0) << qPrintable(touched.all());
    // A new QFileInfo is made after touch has run, so it cannot hold the time from when the file
    // was created. One day before 1970 is -86400000 ms.
    const QFileInfo old(path);
    ASSERT_EQ(old.lastModified().toMSecsSinceEpoch(), -86400000LL);

    // A negative time lies before every bound, never after one.
    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());
    // Bounds are unsigned while this file's time is negative. Converted to unsigned it would
    // become a huge number, pass both AFTER rows and lie between 0 and ~0. The second EQUAL row
    // has the very same bits as the file's time and still must not match. Its cast is needed
    // because braces refuse to narrow a negative constant.
    const struct {
        XFileFilter::Area area;
        quint64 t1, t2;
        bool pass;
    } cases[] = {
        {XFileFilter::BEFORE, 0, 0, true},
        {XFileFilter::BEFORE, kT1, 0, true},
        {XFileFilter::EQUAL, 0, 0, false},
        {XFileFilter::EQUAL, static_cast<quint64>(-86400000LL), 0, false},
        {XFileFilter::BETWEEN, 0, ~0ULL, false},
        {XFileFilter::AFTER, 0, 0, false},
        {XFileFilter::AFTER, kT1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        XFileFilter filter;
        filter.timeArea = c.area;
        filter.t1 = c.t1;
        filter.t2 = c.t2;
        EXPECT_EQ(filter.match(old), c.pass) << qPrintable(XFileFilter::area_to_String(c.area));
    }
    // Each failed AFTER says so.
    const auto lines = findtest::loggedLines(log);
    // The table holds two AFTER rows and both fail, giving two messages. The total of two shows
    // that the other areas log nothing.
    EXPECT_EQ(findtest::countLines(lines, vek::LOG_DEBUG, QStringLiteral("negative")), 2);
    EXPECT_EQ(lines.size(), 2);
}

TEST_F(FileFilterTest, TextExtensions) {
    // The set holds suffixes without the dot. With no other condition set, match and isTextFile
    // have to agree on each name.
    XFileFilter filter;
    filter.textExtensions.insert(QStringLiteral("txt"));
    filter.textExtensions.insert(QStringLiteral("md"));
    EXPECT_TRUE(filter.has_TextFile_extensions());
    // The suffix is what follows the last dot, compared in lower case: "a.txt.bak" has the suffix
    // "bak", the name "txt" has none, and "a." has an empty one.
    const struct {
        const char* name;
        bool pass;
    } cases[] = {
        {"a.TXT", true},      {"b.txt", true}, {"c.md", true}, {"a", false},
        {"a.txt.bak", false}, {"txt", false},  {"a.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        const QFileInfo info = makeFile(QString::fromUtf8(c.name), 1);
        EXPECT_EQ(filter.match(info), c.pass) << c.name;
        EXPECT_EQ(filter.isTextFile(info), c.pass) << c.name;
    }

    // Elements are compared as they are: one with capitals never matches.
    XFileFilter capitals;
    capitals.textExtensions.insert(QStringLiteral("TXT"));
    // The file's suffix is lowered to "txt" before the lookup, and that is not equal to the stored
    // "TXT".
    EXPECT_FALSE(capitals.match(makeFile("upper.TXT", 1)));
}

TEST_F(FileFilterTest, IncludeAndExclude) {
    XFileFilter filter;
    // The second argument chooses the list: false adds to the include patterns, true to the
    // exclude patterns.
    filter.setPattern(QStringLiteral("*.cpp"), false);
    filter.setPattern(QStringLiteral("*gen*"), true);
    EXPECT_TRUE(filter.has_Pattern());
    EXPECT_TRUE(filter.has_not_Pattern());
    EXPECT_TRUE(filter.match(makeFile("main.cpp", 1)));
    EXPECT_TRUE(filter.match(makeFile("Upper.CPP", 1)));  // no case
    // Matches both lists, and the exclude pattern wins.
    EXPECT_FALSE(filter.match(makeFile("gen.cpp", 1)));
    EXPECT_FALSE(filter.match(makeFile("main.h", 1)));

    // A pattern that could never match the absolute path is matched against the name.
    XFileFilter prefix;
    // An absolute path begins with "/", so "abc*.txt" is compared with the name alone. It stays
    // anchored at the start there, which is why "xabc1.txt" fails.
    prefix.setPattern(QStringLiteral("abc*.txt"), false);
    EXPECT_TRUE(prefix.match(makeFile("abc1.txt", 1)));
    EXPECT_FALSE(prefix.match(makeFile("xabc1.txt", 1)));
    // setPattern adds to the list and does not replace it, so from here on either pattern may let
    // a file in. The leading "*" is what admits "xabc2.txt".
    prefix.setPattern(QStringLiteral("*abc*.txt"), false);
    EXPECT_TRUE(prefix.match(makeFile("abc2.txt", 1)));
    EXPECT_TRUE(prefix.match(makeFile("xabc2.txt", 1)));

    // Any one include pattern is enough.
    XFileFilter two;
    // A space separates patterns too. "x.hpp" fails because "*.h" has to match right up to the
    // end.
    two.setPattern(QStringLiteral("*.h *.cpp"), false);
    EXPECT_TRUE(two.match(makeFile("x.cpp", 1)));
    EXPECT_TRUE(two.match(makeFile("x.h", 1)));
    EXPECT_FALSE(two.match(makeFile("x.hpp", 1)));

    // All tests apply together.
    two.sizeArea = XFileFilter::BEFORE;
    two.s1 = 5;
    // The name passes, but a size of 5 is not below the bound of 5.
    EXPECT_FALSE(two.match(makeFile("big.cpp", 5)));
}

// A folder scan filtered by include and exclude patterns lists what find lists: a pattern that
// begins with "*" or "/" as find -ipath (one without "*" as a path prefix), any other as
// find -iname.
TEST(FileFilter, PatternsListWhatFindLists) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // A clean root has no doubled or trailing separators, so the absolute patterns built from it
    // fit the paths that the scan and find report.
    const QString root = QDir::cleanPath(tmp.path() + QStringLiteral("/tree"));
    // The names differ in case, folder and ending, so a pattern that is too wide or too narrow
    // changes the resulting list.
    for (const char* name : {"pthread.h", "pthreadtypes.h", "pthread.h.orig", "MyFile1.txt",
                             "notes.txt", "sub/PThread.H", "sub/mypthread.h", "arpa/inet.h"}) {
        const QString path = root + QLatin1Char('/') + QLatin1String(name);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
    }
    // Absolute patterns can be written only once the temporary folder is known. The one without a
    // star is in capitals and is meant as a path prefix, so it checks both the prefix rule and the
    // ignored case.
    const QString abs = root + QStringLiteral("/sub/*");
    const QString absNoStar = root + QStringLiteral("/SUB");
    // The last row has no include pattern and so starts from all eight files. "*.txt" removes two,
    // "pthread.h*" removes pthread.h, pthread.h.orig and sub/PThread.H, and three remain.
    const struct {
        QString include, exclude;
        std::set<std::string> listed;
    } cases[] = {
        {"pthread*", "", {"pthread.h", "pthreadtypes.h", "pthread.h.orig", "sub/PThread.H"}},
        {"pth*.h", "", {"pthread.h", "pthreadtypes.h", "sub/PThread.H"}},
        {"pthread.h", "", {"pthread.h", "sub/PThread.H"}},
        {"MyFile*", "", {"MyFile1.txt"}},
        {"myfile*", "", {"MyFile1.txt"}},
        {"sub/*.h", "", {}},  // a name holds no "/"
        {"*.h",
         "",
         {"pthread.h", "pthreadtypes.h", "sub/PThread.H", "sub/mypthread.h", "arpa/inet.h"}},
        {"*arpa*", "", {"arpa/inet.h"}},
        {"*/SUB/*pthread*", "", {"sub/PThread.H", "sub/mypthread.h"}},
        {abs, "", {"sub/PThread.H", "sub/mypthread.h"}},
        {absNoStar, "", {"sub/PThread.H", "sub/mypthread.h"}},
        {"mypthread.h; notes.txt", "", {"sub/mypthread.h", "notes.txt"}},
        {"*.h", "pthread*", {"sub/mypthread.h", "arpa/inet.h"}},
        {"", "*.txt,pthread.h*", {"pthreadtypes.h", "sub/mypthread.h", "arpa/inet.h"}},
    };
    const QString find = QStandardPaths::findExecutable(QStringLiteral("find"));
    ASSERT_FALSE(find.isEmpty()) << "find is not installed";
    // find's test for one pattern, and one test that any of a list passes.
    auto findTest = [](const QString& pattern) {
        if (!pattern.startsWith(QLatin1Char('*')) && !pattern.startsWith(QLatin1Char('/')))
            return QStringList{QStringLiteral("-iname"), pattern};
        // Without a star the pattern is a path prefix for the filter, whereas find wants the whole
        // path to match; the added "*" makes the two agree.
        return QStringList{QStringLiteral("-ipath"),
                           pattern.contains(QLatin1Char('*')) ? pattern : pattern + '*'};
    };
    auto anyOf = [&](const std::vector<QString>& patterns) {
        QStringList args{QStringLiteral("(")};
        for (const QString& p : patterns) {
            // The list starts with the opening bracket, so a size above 1 means that a test is
            // already there and needs "-o" before the next.
            if (args.size() > 1) args << QStringLiteral("-o");
            args << findTest(p);
        }
        return args << QStringLiteral(")");
    };
    // The filter and find are each compared with the row, so a wrong expectation in the table
    // shows up as well.
    for (const auto& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        vek::XFileFilter filter;
        filter.setPattern(c.include, false);
        filter.setPattern(c.exclude, true);
        vek::XDirInfo info;
        info.scan_dir(root);
        info.setup_filtered_files(filter, false);
        // Paths are made relative to the root and kept in a set, because a scan and find may list
        // the same files in different orders.
        std::set<std::string> listed;
        for (const QFileInfo* f : info.arFiltered)
            listed.insert(QDir(root).relativeFilePath(f->filePath()).toStdString());
        EXPECT_EQ(listed, c.listed);

        QStringList args{root, QStringLiteral("-type"), QStringLiteral("f")};
        // Brackets are added only around a list that has patterns, since find rejects an empty
        // pair. The full form is: root -type f ( includes ) ! ( excludes ). Patterns come from the
        // filter after it has split them, so find gets the same pieces.
        if (filter.has_Pattern()) args << anyOf(filter.arPattern);
        if (filter.has_not_Pattern()) args << QStringLiteral("!") << anyOf(filter.arNotPattern);
        const vektest::ChildResult r = vektest::runProcess(find, args);
        ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
        std::set<std::string> found;
        // The output ends with a newline, so splitting it leaves an empty last item that must not
        // count as a file.
        for (const QByteArray& line : r.out.split('\n'))
            if (!line.isEmpty())
                found.insert(QDir(root).relativeFilePath(QString::fromUtf8(line)).toStdString());
        EXPECT_EQ(found, c.listed) << args.join(' ').toStdString();
    }
}

// Comma, semicolon, space and tab all separate patterns, and calls accumulate: three from the
// first call and one from the second. The calls holding nothing but separators, or nothing at all,
// add none.
TEST(FileFilter, PatternLists) {
    XFileFilter filter;
    filter.setPattern(QStringLiteral("*.cpp, *.h;*.txt"), false);
    ASSERT_EQ(filter.arPattern.size(), 3u);
    EXPECT_EQ(filter.arPattern[1], QStringLiteral("*.h"));
    filter.setPattern(QStringLiteral("*.md"), false);
    filter.setPattern(QString(), false);
    filter.setPattern(QStringLiteral(" ;, "), false);
    filter.setPattern(QStringLiteral("\t, \t"), false);  // no empty patterns
    EXPECT_EQ(filter.pattern(false), QStringLiteral("*.cpp,*.h,*.txt,*.md"));
    EXPECT_TRUE(filter.pattern(true).isEmpty());
    filter.setPattern(QStringLiteral("  *~ ,*.bak  "), true);
    EXPECT_EQ(filter.pattern(true), QStringLiteral("*~,*.bak"));
    // Filling the exclude list has left the include list at four.
    EXPECT_EQ(filter.arPattern.size(), 4u);
}

TEST(FileFilter, Texts) {
    XFileFilter filter;
    filter.setPattern(QStringLiteral("*.a *.b"), false);
    filter.sizeArea = XFileFilter::BETWEEN;
    filter.s1 = 1000;
    filter.s2 = 2000;
    // toString writes the patterns of a list without a separator, unlike pattern(), which puts
    // commas between them. Sizes are grouped in thousands with dots.
    EXPECT_EQ(filter.toString(), QStringLiteral("{*.a*.b}SIZE:{>= 1.000 & <=2.000}"));

    XFileFilter other;
    other.setPattern(QStringLiteral("*gen*"), true);
    other.sizeArea = XFileFilter::AFTER;
    other.s1 = 1234567;
    // The text shows a plain "<" for BEFORE, although match also accepts a file exactly at t1.
    other.timeArea = XFileFilter::BEFORE;
    other.t1 = kT1;
    EXPECT_EQ(other.toString(), QStringLiteral("~{*gen*}SIZE:{> 1.234.567}TIME:{< 2020/09/13}"));
    other.sizeArea = XFileFilter::EQUAL;
    // An s1 of 0 is written as nothing, which leaves "= , 5" once s2 is set.
    other.s1 = 0;
    other.s2 = 5;
    other.timeArea = XFileFilter::BETWEEN;
    // 86400000 ms is one day, so the second date is the 14th.
    other.t2 = kT1 + 86400000LL;
    EXPECT_EQ(other.toString(),
              QStringLiteral("~{*gen*}SIZE:{= , 5}TIME:{>= 2020/09/13  <= 2020/09/14}"));

    // Both arrays are indexed by the numeric value of the area, so their order has to follow the
    // enum. BETWEEN and MARK share one operator text; numbers outside the range give UNKNOWN.
    const char* names[] = {"NO_AREA", "BEFORE", "EQUAL", "BETWEEN", "AFTER", "MARK"};
    const char* ops[] = {"NO_AREA", "<", "=", "<.>", ">", "<.>"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(XFileFilter::area_to_String(i), QString::fromUtf8(names[i]));
        EXPECT_EQ(XFileFilter::area_to_String_operator(i), QString::fromUtf8(ops[i]));
    }
    EXPECT_EQ(XFileFilter::area_to_String(9), QStringLiteral("UNKNOWN"));
    EXPECT_EQ(XFileFilter::area_to_String(-1), QStringLiteral("UNKNOWN"));
    EXPECT_EQ(XFileFilter::area_to_String_operator(9), QStringLiteral("UNKNOWN"));
}

TEST(SearchRequest, Texts) {
    // A request with neither half set is valid and has an empty text. Setting the file half alone
    // leaves the content part out of the text.
    vek::find::XFilter request;
    EXPECT_TRUE(request.isValid());
    EXPECT_FALSE(request.has_content_filter());
    EXPECT_TRUE(request.toString().isEmpty());

    request.fileFilter.setPattern(QStringLiteral("*.cpp"), false);
    EXPECT_EQ(request.toString(), QStringLiteral("file: \"{*.cpp}\""));

    vek::find::XFilter content;
    ASSERT_TRUE(content.contentFilter.createSymbols(QStringLiteral("abc"), false));
    EXPECT_TRUE(content.has_content_filter());
    // Once there is a content filter the file part is printed too, even when it is empty.
    EXPECT_EQ(content.toString(),
              QStringLiteral("file: \"\", content: \"scope:Paragraph, pattern 'abc'\""));

    // A regular expression counts when it compiles, even an empty one.
    vek::find::XFilter rx;
    // The empty expression appears in the text, yet has_content_filter says no. The two answers
    // therefore cannot stand in for each other.
    ASSERT_TRUE(rx.contentFilter.createSymbols(QString(), true));
    EXPECT_FALSE(rx.has_content_filter());
    EXPECT_EQ(rx.toString(),
              QStringLiteral("file: \"\", content: \"scope:Paragraph, reg-ex pattern ''\""));
    // A failed compile also discards the expression set before it, so the request is back to an
    // empty text.
    EXPECT_FALSE(rx.contentFilter.createSymbols(QStringLiteral("("), true));
    EXPECT_TRUE(rx.toString().isEmpty());

    // Copies share nothing.
    vek::find::XFilter copy = content;
    copy.contentFilter.createSymbols(QStringLiteral("x | y"), false);
    copy.fileFilter.setPattern(QStringLiteral("*.h"), false);
    // The copy has been given a different expression and a file pattern; the source must still
    // hold its single symbol and no pattern.
    EXPECT_EQ(content.contentFilter.size(), 1);
    EXPECT_TRUE(content.fileFilter.arPattern.empty());
}

TEST(FileFilter, Hashes) {
    const vek::QHashString hashString;
    EXPECT_EQ(hashString(QStringLiteral("abc")), hashString(QString::fromUtf8("abc")));
    // The file hash ignores case, so these two paths land in the same bucket. The string hash
    // works with QString's own equality, so "MD" is not found where "md" is stored.
    const vek::QHashFileInfo hashFile;
    EXPECT_EQ(hashFile(QFileInfo(QStringLiteral("/tmp/Dir/File.TXT"))),
              hashFile(QFileInfo(QStringLiteral("/tmp/dir/file.txt"))));
    std::unordered_set<QString, vek::QHashString> set{QStringLiteral("txt"), QStringLiteral("md")};
    EXPECT_EQ(set.count(QStringLiteral("md")), 1u);
    EXPECT_EQ(set.count(QStringLiteral("MD")), 0u);
}

// A set of files tells files apart by path, whether they exist or not.
TEST(FileFilter, FileSetsKeepEveryPathOnce) {
    // Because the hash ignores case, telling file-7 from FILE-7 is left to QEqualFileInfo. None of
    // these paths needs to exist.
    std::unordered_set<QFileInfo, vek::QHashFileInfo, vek::QEqualFileInfo> files;
    for (int i = 0; i < 40; ++i) files.insert(QFileInfo(QStringLiteral("/no/such/file-%1").arg(i)));
    EXPECT_EQ(files.size(), 40u);
    files.insert(QFileInfo(QStringLiteral("/no/such//file-7")));
    files.insert(QFileInfo(QStringLiteral("/no/such/FILE-7")));
    // The doubled separator names file-7 again and the capitals name a new file, so 40 becomes 41.
    EXPECT_EQ(files.size(), 41u);
    EXPECT_EQ(files.count(QFileInfo(QStringLiteral("/no/such/file-39"))), 1u);
    EXPECT_EQ(files.count(QFileInfo(QStringLiteral("/no/such/file-40"))), 0u);
}

TEST_F(FileFilterTest, AfterLogsNegative) {
    // The file is made before the capture starts, so the log holds only what match writes.
    const QFileInfo atT1 = makeFile("at-t1", 1, kT1);
    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());
    XFileFilter filter;
    filter.timeArea = XFileFilter::AFTER;
    // One millisecond past the file's time, so AFTER fails and logs. The time is positive here,
    // which shows that the message "negative" accompanies a failed AFTER in general, not just a
    // date before 1970.
    filter.t1 = kT1 + 1;
    EXPECT_FALSE(filter.match(atT1));
    // AFTER includes its bound, so this passes and writes nothing, leaving one line in total.
    filter.t1 = kT1;
    EXPECT_TRUE(filter.match(atT1));
    filter.timeArea = XFileFilter::BEFORE;
    filter.t1 = kT1 - 1;
    EXPECT_FALSE(filter.match(atT1));  // silent
    const auto lines = findtest::loggedLines(log);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].text, QStringLiteral("negative"));
    EXPECT_EQ(lines[0].level, vek::LOG_DEBUG);
}
