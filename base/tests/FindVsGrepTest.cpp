// The search road (folder scan, screening, line index, evaluation by paragraph) over a few
// hundred generated files must find the same files as `grep -rl` for a literal, a case-blind
// Cyrillic term, a whole word and a regular expression.
#include "vek/XContentFilter.h"
#include "vek/XDirInfo.h"
#include "vek/XFileFilter.h"
#include "vek/XLineReaderDA.h"
#include "vek/XRamLayer.h"

#include "ChildProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

using vek::find::XContentFilter;

namespace {

// Xorshift generator with a fixed seed, so each run builds the same tree and a mismatch can be
// repeated. The state must not be zero, since shifts and xors would keep it zero. below(n) gives 0
// to n - 1 and needs a positive n.
struct Rng {
    std::uint64_t s = 0x9E3779B97F4A7C15ull;
    int below(int n) {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return static_cast<int>(s % static_cast<std::uint64_t>(n));
    }
};

// Words and what stands beside them: blanks, delimiter punctuation, line ends, letters,
// digits and "_" only, so that both tools agree on what a whole word is.
void generate(const QString& root, int files) {
    // The entries are near misses of one another. stopped, nonstop and stop_it contain stop
    // without being that whole word; fooobar7 and fobar1 fit fo+bar[0-9] while foobar lacks the
    // digit. The Cyrillic word comes in lower case, in capitals, and capitalised with an extra
    // letter, so the case-blind search fits three forms and the one with word boundaries just the
    // first.
    const char* const words[] = {"alpha",
                                 "beta",
                                 "stop",
                                 "stopped",
                                 "nonstop",
                                 "stop_it",
                                 "foo",
                                 "bar",
                                 "foobar",
                                 "fooobar7",
                                 "fobar1",
                                 "zqxjkv",
                                 "zqx",
                                 "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
                                 "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2",
                                 "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\xD1\x8B",
                                 "\xD0\xBC\xD0\xB8\xD1\x80",
                                 "9",
                                 "x1",
                                 "caf\xC3\xA9"};
    const char* const gaps[] = {" ", "  ", ", ", ". ", "; ", "(", ")", "\t", "-"};
    Rng rnd;
    for (int i = 0; i < files; ++i) {
        const QString folder = root + QStringLiteral("/d%1").arg(i % 7);
        QDir().mkpath(folder);
        QString name = QStringLiteral("f%1.txt").arg(i);
        // With 300 files this hides 14 of them, numbers 0, 23 and so on up to 299, so both sides
        // have to look into hidden files.
        if (i % 23 == 0) name.prepend(QLatin1Char('.'));
        QByteArray text;
        const int lines = 1 + rnd.below(12);
        for (int l = 0; l < lines; ++l) {
            const int count = 1 + rnd.below(10);
            for (int w = 0; w < count; ++w) {
                if (w > 0)
                    text += gaps[rnd.below(static_cast<int>(sizeof(gaps) / sizeof(gaps[0])))];
                // The rare words of the searches appear in a few files only.
                const int pick = rnd.below(static_cast<int>(sizeof(words) / sizeof(words[0])) * 6);
                // pick runs from 0 to 119. The lowest 20 values choose a word directly, so 11
                // gives zqxjkv; the other 100 fall back to alpha or beta, so 57 gives beta. The
                // literal 20 has to match the number of words when the list changes.
                text += words[pick < 20 ? pick : pick % 2];
            }
            text += '\n';
        }
        QFile f(folder + QLatin1Char('/') + name);
        // A failed ASSERT returns from this function alone, and the calling test goes on with the
        // files written so far.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
}

std::set<QString> ours(const QString& root, const QString& expression, bool regEx) {
    vek::XDirInfo info;
    // grep -r reads hidden files too, so leaving them out here would show as a difference.
    info.setHiddenFiles(true);
    info.scan_dir(root);
    info.setup_filtered_files(vek::XFileFilter(), false);
    XContentFilter f;
    EXPECT_TRUE(f.createSymbols(expression, regEx));
    f.scope = XContentFilter::Paragraph;
    std::set<QString> found;
    std::vector<char> buffer;
    for (const QFileInfo* fi : info.arFiltered) {
        const QString path = fi->absoluteFilePath();
        // Screening may skip a file early but must not reject one that holds a match: that file
        // would be missing from the result and the comparison with grep would fail.
        if (!f.may_match_file(path, buffer)) continue;
        vek::XLineReaderDA reader;
        if (!reader.openFile(path, 65536, true)) continue;
        if (f.find(0, reader).size() > 0) found.insert(QDir::cleanPath(path));
    }
    return found;
}

std::set<QString> grep(const QString& program, const QStringList& args) {
    QProcessEnvironment env;
    // A UTF-8 locale makes grep treat Cyrillic and accented letters as characters for -i, -w and
    // \w; in the plain C locale they would be separate bytes.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    const vektest::ChildResult r = vektest::runProcess(program, args, env);
    EXPECT_FALSE(r.crashed || r.timedOut);
    // grep ends with 0 for a match, 1 for none and 2 for an error. No match is accepted here, and
    // the test itself rejects an empty result.
    EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << r.all().toStdString();
    std::set<QString> found;
    // -l prints one path per line, so the split leaves an empty piece after the last line feed.
    for (const QByteArray& line : r.out.split('\n'))
        if (!line.isEmpty()) found.insert(QDir::cleanPath(QString::fromUtf8(line)));
    return found;
}

}  // namespace

TEST(FindVsGrep, SameMatchingFilesAsGrep) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("grep"));
    if (program.isEmpty()) GTEST_SKIP() << "grep is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = QDir::cleanPath(dir.path() + QStringLiteral("/tree"));
    generate(root, 300);
    const QString cyr = QString::fromUtf8("\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
    struct Search {
        const char* label;
        QString expression;
        bool regEx;
        QStringList grepArgs;
    };
    // The suffixes {i} and {w} are paired with grep's -i and -w. No generated word is STOP in
    // capitals, so that search can succeed through case folding alone.
    const std::vector<Search> searches = {
        {"literal",
         QStringLiteral("zqxjkv"),
         false,
         {QStringLiteral("-F"), QStringLiteral("zqxjkv")}},
        {"literal inside words",
         QStringLiteral("zqx"),
         false,
         {QStringLiteral("-F"), QStringLiteral("zqx")}},
        {"case-blind Cyrillic", cyr + QStringLiteral("{i}"), false, {QStringLiteral("-i"), cyr}},
        {"whole word",
         QStringLiteral("stop{w}"),
         false,
         {QStringLiteral("-w"), QStringLiteral("stop")}},
        {"case-blind whole word",
         QStringLiteral("STOP{w,i}"),
         false,
         {QStringLiteral("-w"), QStringLiteral("-i"), QStringLiteral("STOP")}},
        {"regular expression",
         QStringLiteral("fo+bar[0-9]"),
         true,
         {QStringLiteral("-E"), QStringLiteral("fo+bar[0-9]")}},
        // Word characters and boundaries know every script, as in the peers.
        {"regular expression with Cyrillic word boundaries",
         QStringLiteral("\\b") + cyr + QStringLiteral("\\b"),
         true,
         {QStringLiteral("-E"), QStringLiteral("\\b") + cyr + QStringLiteral("\\b")}},
        {"regular expression with a word character",
         QStringLiteral("caf\\w\\b"),
         true,
         {QStringLiteral("-E"), QStringLiteral("caf\\w\\b")}},
    };
    for (const Search& s : searches) {
        SCOPED_TRACE(s.label);
        const std::set<QString> mine = ours(root, s.expression, s.regEx);
        const std::set<QString> theirs =
            grep(program, QStringList{QStringLiteral("-rl")} + s.grepArgs + QStringList{root});
        // Both bounds keep the comparison meaningful: two empty sets, or two sets of all 300
        // files, would be equal even if the expression were ignored.
        EXPECT_FALSE(theirs.empty());
        EXPECT_LT(theirs.size(), 300u);
        EXPECT_EQ(mine, theirs);
    }
}
