// The console tool "stat" of the built program: ranked character and word counts of real
// files, its exit codes and its usage text.
#include "ContextRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

using trovextest::show;

// Shared base of the stat tests: write() puts an input file into dir, run() starts the tool, and
// entries() cuts the ranking out of its output. Google Test builds a new fixture for each TEST_F,
// so a test starts with an empty folder of its own, while the runs within one test share it.
class StatContextTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    // Returns the full path, ready to be passed to --file. The QFile closes when the method
    // returns, so the bytes are on disk before a child process reads them. An empty array still
    // creates the file, which the exit code test relies on.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this method
        // has to return the path.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // keys holds the options alone; the context name is added here. A test that compares whole
    // lines has to pass --logTrailler false itself.
    vektest::ChildResult run(const QStringList& keys) {
        return trovextest::ContextRun(dir.path()).run(QStringLiteral("stat"), keys);
    }

    // The bare console lines of a run without trailers.
    static QStringList lines(const vektest::ChildResult& r) {
        // Splits standard output only and trims nothing, so an expected line must match down to
        // its trailing blank.
        return QString::fromUtf8(r.out).split(QLatin1Char('\n'));
    }
    // Picks the ranking lines by " - sym {", which both modes print: "1 - sym { 'b'" for QChar, "1
    // - sym {'The'" for Word. The rank stays in the text, so comparing the whole list checks order
    // and numbering as well.
    static QStringList entries(const vektest::ChildResult& r) {
        QStringList found;
        for (const QString& line : lines(r))
            if (line.contains(QStringLiteral(" - sym {"))) found << line;
        return found;
    }
};

// "b a b" has five characters, but the blanks are filtered out unless told otherwise. That leaves
// 3 symbols, so 'b' has 2/3 = 66,667 % and 'a' has 1/3 = 33,333 %.
TEST_F(StatContextTest, CharactersAreRankedWithShareAndUtf8Bytes) {
    const QString path = write(QStringLiteral("bab.txt"), "b a b");
    const vektest::ChildResult r =
        run({QStringLiteral("--file"), path, QStringLiteral("--treat"), QStringLiteral("QChar"),
             QStringLiteral("--logTrailler"), QStringLiteral("false")});
    ASSERT_EQ(r.exitCode, 0) << show(r);
    const QStringList out = lines(r);
    // QStringList::contains compares complete lines, unlike the QString::contains on r.all()
    // further down, which finds a part of the text.
    EXPECT_TRUE(out.contains(QStringLiteral("will read: ") + path)) << show(r);
    // The run passes no --lineLenMax, so this is the default: 1024 * 1024 = 1048576, printed with
    // dots between the thousands.
    EXPECT_TRUE(out.contains(QStringLiteral("max line length: 1.048.576"))) << show(r);
    EXPECT_TRUE(out.contains(QStringLiteral("show: all"))) << show(r);
    EXPECT_EQ(entries(r),
              (QStringList{QStringLiteral("1 - sym { 'b', counter:2, 66,667 % } UTF8-Sequence - "
                                          "[1] = HEX{62} "),
                           QStringLiteral("2 - sym { 'a', counter:1, 33,333 % } UTF8-Sequence - "
                                          "[1] = HEX{61} ")}))
        << show(r);
    // The file has no final newline, yet its text counts as one line. The 3 symbols are those left
    // after the filter, not the 5 characters read.
    EXPECT_TRUE(
        r.all().contains(QStringLiteral("read 1 lines, found 3 symbols, 2 are unique ( in ")))
        << show(r);

    // Two bytes for a character beyond ASCII; with the filter off the blanks count too.
    const QString accent = write(QStringLiteral("e.txt"), QStringLiteral("é é").toUtf8());
    // With the blank counted, "é é" is three symbols again: 'é' 2 of 3 and ' ' 1 of 3.
    const vektest::ChildResult e =
        run({QStringLiteral("--file"), accent, QStringLiteral("--treat"), QStringLiteral("QChar"),
             QStringLiteral("--filterDelimiter"), QStringLiteral("false"),
             QStringLiteral("--logTrailler"), QStringLiteral("false")});
    ASSERT_EQ(e.exitCode, 0) << show(e);
    const QStringList both = entries(e);
    // Fatal, because both[0] and both[1] below would index past the end of a shorter list.
    ASSERT_EQ(both.size(), 2) << show(e);
    EXPECT_TRUE(both[0].startsWith(QStringLiteral("1 - sym { 'é', counter:2, 66,667 % }")));
    EXPECT_TRUE(both[0].endsWith(QStringLiteral("[2] = HEX{C3 A9} "))) << show(e);
    EXPECT_TRUE(both[1].startsWith(QStringLiteral("2 - sym { ' ', counter:1, 33,333 % }")));
}

// Words with equal counts are ordered by character code, so upper case comes first: 'The', 'cat',
// 'the'. 'The' and 'the' are different words.
TEST_F(StatContextTest, WordsAreRankedByCountThenText) {
    const QString path = write(QStringLiteral("words.txt"), "The the cat a\n");
    // The options common to the cases; extra is appended to them for each run.
    const QStringList base = {QStringLiteral("--file"),        path,
                              QStringLiteral("--treat"),       QStringLiteral("Word"),
                              QStringLiteral("--logTrailler"), QStringLiteral("false")};
    struct Case {
        QStringList extra;
        QStringList expected;
    };
    // Without --wordLen the one-letter 'a' is dropped, so 3 words share 33,333 % each; with
    // --wordLen 1 it counts and 4 words have 25,000 % each. --show 1 shortens the list only: the
    // share stays 33,333 % because it is taken from all counted words.
    const Case cases[] = {
        {{},
         {QStringLiteral("1 - sym {'The', counter:1, 33,333 %}"),
          QStringLiteral("2 - sym {'cat', counter:1, 33,333 %}"),
          QStringLiteral("3 - sym {'the', counter:1, 33,333 %}")}},
        {{QStringLiteral("--wordLen"), QStringLiteral("1")},
         {QStringLiteral("1 - sym {'The', counter:1, 25,000 %}"),
          QStringLiteral("2 - sym {'a', counter:1, 25,000 %}"),
          QStringLiteral("3 - sym {'cat', counter:1, 25,000 %}"),
          QStringLiteral("4 - sym {'the', counter:1, 25,000 %}")}},
        {{QStringLiteral("--show"), QStringLiteral("1")},
         {QStringLiteral("1 - sym {'The', counter:1, 33,333 %}")}},
        {{QStringLiteral("--show"), QStringLiteral("all")},
         {QStringLiteral("1 - sym {'The', counter:1, 33,333 %}"),
          QStringLiteral("2 - sym {'cat', counter:1, 33,333 %}"),
          QStringLiteral("3 - sym {'the', counter:1, 33,333 %}")}},
        {{QStringLiteral("--delim"), QString()},
         {QStringLiteral("1 - sym {'The the cat a', counter:1, 100,000 %}")}},
    };
    for (const Case& c : cases) {
        const vektest::ChildResult r = run(base + c.extra);
        ASSERT_EQ(r.exitCode, 0) << show(r);
        EXPECT_EQ(entries(r), c.expected) << c.extra.join(QLatin1Char(' ')).toStdString() << "\n"
                                          << show(r);
    }

    // Higher counts first.
    const QString repeated = write(QStringLiteral("rep.txt"), "zz yy zz\nzz yy xx\n");
    // Six words over two lines: zz 3/6 = 50,000 %, yy 2/6 = 33,333 %, xx 1/6 = 16,667 %. The
    // counts run on across the line break.
    const vektest::ChildResult r =
        run({QStringLiteral("--file"), repeated, QStringLiteral("--treat"), QStringLiteral("Word"),
             QStringLiteral("--logTrailler"), QStringLiteral("false")});
    ASSERT_EQ(r.exitCode, 0) << show(r);
    EXPECT_EQ(entries(r), (QStringList{QStringLiteral("1 - sym {'zz', counter:3, 50,000 %}"),
                                       QStringLiteral("2 - sym {'yy', counter:2, 33,333 %}"),
                                       QStringLiteral("3 - sym {'xx', counter:1, 16,667 %}")}))
        << show(r);
    EXPECT_TRUE(r.all().contains(QStringLiteral("read 2 lines, found 6 symbols, 3 are unique")));
}

// Goes through the exit codes as the table expects them: 6 for a missing --treat or a too large
// --lineLenMax, 4 for a file that does not exist, 1 for a wrong --treat value or a file that
// cannot be evaluated, 0 for success.
TEST_F(StatContextTest, ExitCodesAndTheirMessages) {
    const QString text = write(QStringLiteral("t.txt"), "abc def\n");
    const QString empty = write(QStringLiteral("empty.txt"), QByteArray());
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    // Nobody writes to this pipe. A plain blocking open for reading would wait for a writer, so
    // the case also shows that the tool ends by itself.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        QStringList keys;
        int code;
        QString text;
    };
    const QString treat = QStringLiteral("--treat");
    const QString file = QStringLiteral("--file");
    const QString qchar = QStringLiteral("QChar");
    const QString maxKey = QStringLiteral("--lineLenMax");
    // The two large limits sit on both sides of the border: 2000000000 is accepted, 2000000001 is
    // refused. The accepted run finds 6 symbols in "abc def\n", as neither the blank nor the
    // newline counts. "word" fails because the value is case-sensitive.
    const Case cases[] = {
        {{file, text}, 6, QStringLiteral("Argument Problems")},
        {{file, QStringLiteral("/nonexistent"), treat, qchar},
         4,
         QStringLiteral("File '/nonexistent' does not exist")},
        {{file, text, treat, QStringLiteral("word")},
         1,
         QStringLiteral("--treat must be QChar or Word")},
        {{file, text, treat, qchar, maxKey, QStringLiteral("2000000001")},
         6,
         QStringLiteral(
             "lineLenMax is too big, max is 2.000.000.000 and we have here 2.000.000.001")},
        {{file, text, treat, qchar, maxKey, QStringLiteral("2000000000")},
         0,
         QStringLiteral("read 1 lines, found 6 symbols, 6 are unique")},
        {{file, empty, treat, qchar}, 1, QStringLiteral("problems with '") + empty + "'"},
        {{file, text, treat, qchar, maxKey, QStringLiteral("0")},
         1,
         QStringLiteral("problems with '") + text + "'"},
        {{file, fifo, treat, qchar}, 1, QStringLiteral("problems with '") + fifo + "'"},
    };
    for (const Case& c : cases) {
        const vektest::ChildResult r = run(c.keys);
        // Checked apart from the exit code, so that a crash or a hang shows up as such.
        EXPECT_FALSE(r.crashed || r.timedOut) << show(r);
        EXPECT_EQ(r.exitCode, c.code) << c.keys.join(QLatin1Char(' ')).toStdString() << "\n"
                                      << show(r);
        EXPECT_TRUE(r.all().contains(c.text)) << c.keys.join(QLatin1Char(' ')).toStdString() << "\n"
                                              << show(r);
    }

    // The usage text follows the error, one line each, in order.
    const vektest::ChildResult usage =
        run({file, text, QStringLiteral("--logTrailler"), QStringLiteral("false")});
    // The search starts at the error text, so usage lines printed before it would not count.
    const QString all = usage.all();
    const int at = all.indexOf(QStringLiteral("Argument Problems"));
    ASSERT_GE(at, 0) << show(usage);
    const QString rest = all.mid(at);
    int pos = 0;
    for (const char* line :
         {"scheme of stat command", "examples:",
          "stat --file /tmp/bla.txt --show 10 --treat Word --wordLen 3 --logTrailler false "
          "--delim \",;:.+-\"",
          "optional parameter", "example: --lineLenMax 1000000", "example: --show all",
          "filterDelimiter works together with QChar only",
          "wordLen works together with Word only"}) {
        // Each search starts at the previous hit, so a text that appears only earlier is not found
        // and the order is checked too.
        const int next = rest.indexOf(QString::fromUtf8(line), pos);
        EXPECT_GT(next, pos) << line << "\n" << show(usage);
        // After a miss (indexOf gives -1) pos stays where it was, so the remaining lines are still
        // checked against the last hit.
        if (next > pos) pos = next;
    }
}

TEST_F(StatContextTest, LongLinesAndOddBytesAreCounted) {
    const QString longLine = write(QStringLiteral("long.txt"), QByteArray(3000, 'x'));
    // 3000 characters without a newline at a limit of 1000 are read as 3 lines. No character is
    // lost at the cuts: 3.000 symbols, 1 of them unique.
    const vektest::ChildResult split =
        run({QStringLiteral("--file"), longLine, QStringLiteral("--treat"), QStringLiteral("QChar"),
             QStringLiteral("--lineLenMax"), QStringLiteral("1000")});
    EXPECT_EQ(split.exitCode, 0) << show(split);
    EXPECT_TRUE(split.all().contains(QStringLiteral("read 3 lines, found 3.000 symbols, 1 are")))
        << show(split);

    // The lengths 13 and 11 are needed because the one-argument constructor stops at the first NUL
    // byte; the first array would be empty without it. Adjust the number when the bytes change.
    const QByteArray odd[] = {QByteArray("\x00\x01\x02\xff\xfe binary\x00", 13),
                              QByteArray("bad \xc3\x28 utf8 \xe2\x82\n"),
                              QByteArray("nul\0inside\n", 11), QByteArray("dos\r\nline\r\n")};
    int n = 0;
    for (const QByteArray& bytes : odd) {
        const QString path = write(QStringLiteral("odd%1.bin").arg(n++), bytes);
        // Both modes read the same bytes. No counts are compared, only that the run ends with 0
        // and reaches its summary line.
        for (const QString& mode : {QStringLiteral("QChar"), QStringLiteral("Word")}) {
            const vektest::ChildResult r =
                run({QStringLiteral("--file"), path, QStringLiteral("--treat"), mode});
            EXPECT_FALSE(r.crashed || r.timedOut) << show(r);
            EXPECT_EQ(r.exitCode, 0) << show(r);
            EXPECT_TRUE(r.all().contains(QStringLiteral(" are unique ( in "))) << show(r);
        }
    }
}

}  // namespace
