// The search contexts and the toolkit view contexts of the built program: keys and exit codes,
// the log lines of a run, and windows closed by the runner's close switch while a large tree is
// still being listed or searched.
#include "ContextRun.h"

#include "TableRows.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

using trovextest::show;

class ResultViewContextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Not "data": that is the run's XDG_DATA_HOME, which the program writes to.
        root = QFileInfo(dir.filePath(QStringLiteral("files"))).absoluteFilePath();
        write(QStringLiteral("a.txt"), "hallo hallo\n");
        write(QStringLiteral("b.md"), "hallo\n");
        write(QStringLiteral("c.txt"), "nothing\n");
        write(QStringLiteral("d.bin"), QByteArray("\x01\x02hallo\x00\x03", 9));
    }
    void write(const QString& name, const QByteArray& bytes) {
        QDir().mkpath(root);
        QFile f(root + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    vektest::ChildResult run(const QString& context, const QStringList& keys, int closeMs = 1500,
                             bool closeWhileBusy = false) {
        trovextest::ContextRun r(dir.path());
        r.closeMs = closeMs;
        r.closeWhileBusy = closeWhileBusy;
        return r.run(context, keys);
    }

    QTemporaryDir dir;
    QString root;
};

// No sanitizer report and no assertion in a run's output.
void expectClean(const vektest::ChildResult& r) {
    EXPECT_FALSE(r.crashed) << show(r);
    EXPECT_FALSE(r.timedOut) << show(r);
    for (const char* bad : {"AddressSanitizer", "runtime error:", "LeakSanitizer", "FATAL"})
        EXPECT_FALSE(r.all().contains(QLatin1String(bad))) << bad << "\n" << show(r);
}

}  // namespace

TEST_F(ResultViewContextsTest, KeysAndExitCodes) {
    struct Case {
        QString context;
        QStringList keys;
        int exitCode;
        QStringList lines;
        QStringList absent;
    };
    const std::vector<Case> cases = {
        {"result_full_Window",
         {"--open", root, "--find", "hallo"},
         0,
         {"sDir <<<" + root + ">>>", "sFind <<<hallo>>>", "stats:files total:4",
          "PanelResults::setFileResults, ar.size():2", "needed "},
         {}},
        // The expression decides the exit code before any window opens.
        {"result_full_Window",
         {"--open", root, "--find", "(abc"},
         4,
         {"WinTextView::onSearch, problems with symbols"},
         {"sDir <<<", "needed ", "PanelResults::setup"}},
        {"result_full_Window", {"--open", root}, 6, {"missing --find", "example:"}, {"needed "}},
        {"result_scan_Window",
         {"-d", root},
         0,
         {"dir <<<" + root + ">>>", "sPattern <<<>>>", "snPattern <<<>>>",
          "flagTextFiles <<<false>>>", "view:[4] {0x",
          "PanelResults::setFileResultsSimple, ar.size():4"},
         {}},
        {"result_scan_Window",
         {"--dir", root, "--flagTextFiles", "true", "--snPattern", "*c.txt"},
         0,
         {"flagTextFiles <<<true>>>", "snPattern <<<*c.txt>>>", "view:[2] {0x"},
         {}},
        {"result_scan_Window", {"--dir", root, "--sPattern", "*.bin"}, 0, {"view:[1] {0x"}, {}},
        {"result_scan_Window", {}, 6, {"missing --dir", "example:"}, {"needed "}},
        {"filterProxy", {}, 0, {}, {}},
        {"qtreeViewDirs", {}, 0, {"Start Test 'qtreeViewDirs'"}, {"XTreeView::hideHeaderFields"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c) + " " + c.context.toStdString());
        const vektest::ChildResult r = run(c.context, c.keys);
        EXPECT_EQ(r.exitCode, c.exitCode) << show(r);
        expectClean(r);
        for (const QString& line : c.lines)
            EXPECT_TRUE(r.all().contains(line)) << line.toStdString() << "\n" << show(r);
        for (const QString& line : c.absent)
            EXPECT_FALSE(r.all().contains(line)) << line.toStdString();
    }
}

// The scan window reads the program's settings from a record below its test node, which the
// runner writes back with the configuration after a result of 0.
TEST_F(ResultViewContextsTest, ScanWindowKeepsItsSettingsRecord) {
    const vektest::ChildResult r = run(QStringLiteral("result_scan_Window"), {"--dir", root});
    ASSERT_EQ(r.exitCode, 0) << show(r);
    QFile config(dir.filePath(QStringLiteral("data/vekron/trovex/trovex-config.xml")));
    ASSERT_TRUE(config.open(QIODevice::ReadOnly)) << show(r);
    const QString text = QString::fromUtf8(config.readAll());
    const int testing = text.indexOf(QStringLiteral("<Testing>"));
    const int node = text.indexOf(QStringLiteral("<result_scan_Window>"), testing);
    const int record = text.indexOf(QStringLiteral("<Config>"), node);
    const int end = text.indexOf(QStringLiteral("</result_scan_Window>"), node);
    EXPECT_TRUE(testing >= 0 && node > testing && record > node && record < end)
        << text.toStdString();
}

// The close switch closes the window soon after it appears, long before the large tree is
// through: the run ends the normal way, the work cancelled and joined, nothing reported late.
TEST_F(ResultViewContextsTest, ClosingWhileALargeTreeIsWorkedOnCancelsCleanly) {
    const QString big = dir.filePath(QStringLiteral("big"));
    for (int d = 0; d < 400; ++d) {
        const QString folder = QStringLiteral("%1/d%2/e%3").arg(big).arg(d % 20).arg(d);
        ASSERT_TRUE(QDir().mkpath(folder));
        for (int f = 0; f < 25; ++f) {
            QFile file(QStringLiteral("%1/f%2.txt").arg(folder).arg(f));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("hallo\n");
        }
    }
    struct Case {
        QString context;
        QStringList keys;
        QString result;  // logged only when the work got through
    };
    const QList<Case> cases = {
        {"result_full_Window", {"--open", big, "--find", "hallo"}, "PanelResults::setFileResults"},
        {"result_scan_Window", {"--dir", big}, "PanelResults::setFileResultsSimple"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.context.toStdString());
        const vektest::ChildResult r = run(c.context, c.keys, 50, true);
        EXPECT_EQ(r.exitCode, 0) << show(r);
        expectClean(r);
        EXPECT_FALSE(r.all().contains(c.result)) << show(r);
    }
}
