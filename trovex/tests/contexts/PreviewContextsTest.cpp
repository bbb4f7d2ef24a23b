// The single-preview contexts and the folder tree with previews, run as the built program:
// their exit codes, the lines they log, and that a refused start opens no window.
#include "ContextRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <ostream>
#include <string>

namespace {

using trovextest::show;

// One start of the program and what it must lead to. In the table below, window is true exactly
// where code is 0, because a refused start has to end by itself.
struct PreviewCase {
    const char* name;
    QStringList args;  // context and keys; TEXT, EMPTY and DIR stand for the case's files
    int code;
    QStringList expected;  // texts the output holds; EMPTY stands for the empty file's path
    QStringList absent;    // texts it must not hold
    bool window;           // false: the run must end without the close switch
};

void PrintTo(const PreviewCase& c, std::ostream* os) { *os << c.name; }

class PreviewContextsTest : public ::testing::Test {
protected:
    // Lays out the files to preview in "data", beside the "home" folder that run() gives the
    // program, so its settings and caches don't turn up in the folder being shown.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        root = QDir(dir.path()).filePath(QStringLiteral("data"));
        // Creates root as well as "sub"; write() makes no folders, so this has to come first.
        ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/sub")));
        text = write(QStringLiteral("notes.txt"), "alpha beta\ngamma alpha\n");
        empty = write(QStringLiteral("empty.bin"), QByteArray());
        write(QStringLiteral("sub/.hidden"), "h");
    }

    // Returns the full path for use as a key. The check is an EXPECT because a fatal ASSERT works
    // only in functions returning void. The file is flushed and closed when f goes out of scope.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = root + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // The match is case-sensitive, which lets "--dir", "DIR" turn into the key "--dir" followed by
    // the folder's path.
    QString fill(QString s) const {
        return s.replace(QStringLiteral("TEXT"), text)
            .replace(QStringLiteral("EMPTY"), empty)
            .replace(QStringLiteral("DIR"), root);
    }

    // Runs within one test share the same home, so a later run finds the configuration an earlier
    // one left. The code, expected and absent fields are not looked at here; the caller checks
    // them.
    vektest::ChildResult run(const PreviewCase& c) {
        trovextest::ContextRun context(QDir(dir.path()).filePath(QStringLiteral("home")));
        QDir().mkpath(context.home);
        if (!c.window) {
            // No close switch: a window that showed would keep the run going until the time-out.
            context.closeMs = 0;
            context.timeoutMs = 90000;
        }
        QStringList args;
        for (const QString& a : c.args) args << fill(a);
        return context.run(args.front(), args.mid(1));
    }

    // The configuration files the runs wrote, concatenated.
    QString configs() const {
        // The order in which the iterator finds files is not defined, so callers should search or
        // count in this text and not rely on positions. It is empty if no file was written.
        QString all;
        QDirIterator it(QDir(dir.path()).filePath(QStringLiteral("home")), {"*.xml"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly)) all += QString::fromUtf8(f.readAll());
        }
        return all;
    }

    QTemporaryDir dir;
    QString root;
    QString text;
    QString empty;
};

// These two strings must stay above kCases: the table copies them during static initialization,
// which follows the order of definition within a file.
const QString kUsage = QStringLiteral("--file /tmp/bla.txt");
const QString kMissing = QStringLiteral("file '/nonexistent' does not exist");

// The flagMemory rows show that the value's case matters: "TRUE" loads through memory and logs
// "mem:1", while "True" is accepted but takes the direct file road. An empty file fails in the
// memory road with 1, after the load has been announced.
const PreviewCase kCases[] = {
    {"AsciiWithoutKeys", {"preview.ascii"}, 6, {kUsage}, {}, false},
    {"AsciiMissingFile", {"preview.ascii", "--file", "/nonexistent"}, 4, {kMissing}, {}, false},
    {"AsciiTextFile", {"preview.ascii", "--file", "TEXT"}, 0, {}, {}, true},
    {"DirWithoutHiddenFiles",
     {"preview.dir", "--dir", "DIR"},
     6,
     {"--dir /tmp --hiddenFiles true"},
     {},
     false},
    {"DirMissingFolder",
     {"preview.dir", "--dir", "/nonexistent", "--hiddenFiles", "false"},
     4,
     {kMissing},
     {},
     false},
    {"DirFolder", {"preview.dir", "--dir", "DIR", "--hiddenFiles", "true"}, 0, {}, {}, true},
    {"HexEmptyFileFromMemory",
     {"preview.hex", "--file", "EMPTY", "--flagMemory", "TRUE"},
     1,
     {"load indirectly via XMem", "cannot load mem 'EMPTY'"},
     {"mem:1"},
     false},
    {"HexWithoutFlagMemory",
     {"preview.hex", "--file", "TEXT"},
     6,
     {"--file /tmp/bla.txt --flagMemory TRUE"},
     {},
     false},
    {"HexMissingFile",
     {"preview.hex", "--file", "/nonexistent", "--flagMemory", "TRUE"},
     4,
     {kMissing},
     {"load indirectly via XMem"},
     false},
    {"HexFromMemory",
     {"preview.hex", "--file", "TEXT", "--flagMemory", "TRUE"},
     0,
     {"load indirectly via XMem", "mem:1"},
     {"load directly via file"},
     true},
    {"HexMixedCaseFlagMapsTheFile",
     {"preview.hex", "--file", "TEXT", "--flagMemory", "True"},
     0,
     {"load directly via file"},
     {"load indirectly via XMem", "mem:1"},
     true},
    {"StatsTextFile", {"preview.stats", "--file", "TEXT"}, 0, {}, {}, true},
    {"StatsMissingFile", {"preview.stats", "--file", "/nonexistent"}, 4, {kMissing}, {}, false},
    {"TreeAndPreview",
     {"misc.dir_preview_simple"},
     0,
     {"WinPreview::setUp, win appeared within"},
     {},
     true},
};

// The parameter is added in a derived class so that the plain TEST_F cases can use the base
// fixture, where no parameter exists.
class PreviewContextRun : public PreviewContextsTest,
                          public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(PreviewContextRun, ExitCodeAndLines) {
    const PreviewCase& c = GetParam();
    const vektest::ChildResult r = run(c);
    // For a refused start this is the check that no window stayed open: without the close switch,
    // such a run lasts until the 90 seconds are over.
    EXPECT_FALSE(r.timedOut) << "a window kept the run going\n" << show(r);
    EXPECT_FALSE(r.crashed) << show(r);
    EXPECT_EQ(r.exitCode, c.code) << show(r);
    const QString out = r.all();
    for (const QString& e : c.expected)
        EXPECT_TRUE(out.contains(fill(e))) << fill(e).toStdString() << "\n" << show(r);
    // Unlike expected, these texts are compared as written, so a placeholder in absent would not
    // be replaced.
    for (const QString& a : c.absent)
        EXPECT_FALSE(out.contains(a)) << a.toStdString() << "\n" << show(r);
}

INSTANTIATE_TEST_SUITE_P(Contexts, PreviewContextRun, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PreviewCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(PreviewContextsTest, TheErrorOfAMissingFileIsLoggedAsError) {
    const vektest::ChildResult r =
        run({"ascii", {"preview.ascii", "--file", "/nonexistent"}, 4, {}, {}, false});
    ASSERT_EQ(r.exitCode, 4) << show(r);
    // Without this flag the test would pass when no line holds the message, as the loop would then
    // check nothing.
    bool found = false;
    for (const QString& line : r.all().split(QLatin1Char('\n'))) {
        if (!line.contains(QStringLiteral("file '/nonexistent' does not exist"))) continue;
        found = true;
        EXPECT_TRUE(line.contains(QStringLiteral("ERROR"))) << line.toStdString();
    }
    EXPECT_TRUE(found) << show(r);
}

TEST_F(PreviewContextsTest, TheFolderPreviewKeepsItsSettingsFromRunToRun) {
    // The window flag must be true here: the run needs the close switch to end with 0 and leave
    // its settings behind.
    const PreviewCase c{"dir", {"preview.dir", "--dir", "DIR", "--hiddenFiles", "false"}, 0, {}, {},
                        true};
    const vektest::ChildResult first = run(c);
    ASSERT_EQ(first.exitCode, 0) << show(first);
    // Taken before the second run, which writes to the same home.
    const QString written = configs();
    ASSERT_TRUE(written.contains(QStringLiteral("preview-dir"))) << written.toStdString();
    ASSERT_TRUE(written.contains(QStringLiteral("PreviewDir"))) << written.toStdString();
    // Also gives the last comparison its meaning, since a missing splitState would make both
    // counts 0 and equal.
    EXPECT_TRUE(written.contains(QStringLiteral("splitState"))) << written.toStdString();

    // A second run reads the child and writes it back the same.
    const vektest::ChildResult second = run(c);
    ASSERT_EQ(second.exitCode, 0) << show(second);
    // Compares how often the entry occurs, not its value: if the second run added another record
    // instead of reusing the first, a count of 1 would become 2.
    EXPECT_EQ(configs().count(QStringLiteral("splitState")), written.count("splitState"));
}

}  // namespace
