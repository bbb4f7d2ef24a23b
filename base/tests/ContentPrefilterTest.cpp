// Raw-byte screening before the line index: a skipped file or paragraph must be one that could
// not have given marks, so every case is evaluated with the screening on and off, over a
// mapped file and over a memory block, and the file-level answers are checked against it.
#include "vek/XByteArray.h"
#include "vek/XContentFilter.h"
#include "vek/XContentPrefilter.h"
#include "vek/XLineReaderDA.h"
#include "vek/XRamLayer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

using vek::XLineReaderDA;
using vek::find::XContentFilter;
using vek::find::XContentPrefilter;
using vek::find::XRam;
using vek::find::XRamLayer;

namespace {

using Mark = std::tuple<int, int, int>;

std::vector<Mark> prefilterMarks(const XRamLayer& layer) {
    std::vector<Mark> out;
    for (const XRam& m : layer) out.emplace_back(m.start, m.end, m.category);
    return out;
}

QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes, const char* name = "f.txt") {
    const QString path = dir.path() + QLatin1Char('/') + QLatin1String(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

XContentFilter compile(const char* expression, bool regEx, XContentFilter::Scope scope) {
    XContentFilter f;
    EXPECT_TRUE(f.createSymbols(QString::fromUtf8(expression), regEx)) << expression;
    f.scope = scope;
    return f;
}

std::vector<Mark> findInFile(XContentFilter f, const QString& path, unsigned maxLine, bool screen) {
    f.prefilter = screen;
    XLineReaderDA reader;
    if (!reader.openFile(path, maxLine, true)) return {};
    return prefilterMarks(f.find(0, reader));
}

std::vector<Mark> findInMemory(XContentFilter f, const QByteArray& bytes, unsigned maxLine,
                               bool screen) {
    f.prefilter = screen;
    const vek::XByteArray block(bytes);
    XLineReaderDA reader(block, maxLine, true);
    return prefilterMarks(f.find(0, reader));
}

// The screening's vector steps: 16 bytes everywhere, 32 where the processor has them. The
// choice holds for the whole process, so each use switches it back on.
std::vector<bool> stepChoices() {
    std::vector<bool> wide = {false};
    if (XContentPrefilter::wideStepsAvailable()) wide.push_back(true);
    return wide;
}

class StepWidth {
public:
    explicit StepWidth(bool wide)
        : trace(__FILE__, __LINE__, wide ? "32-byte steps" : "16-byte steps") {
        XContentPrefilter::setWideSteps(wide);
    }
    ~StepWidth() { XContentPrefilter::setWideSteps(true); }
    StepWidth(const StepWidth&) = delete;
    StepWidth& operator=(const StepWidth&) = delete;

private:
    testing::ScopedTrace trace;
};

// Everything the screening may change, checked for one file and one expression, with each of
// the screening's step widths.
void expectSameMarks(const QTemporaryDir& dir, const QByteArray& content, const char* expression,
                     bool regEx, XContentFilter::Scope scope, unsigned maxLine,
                     const std::string& label) {
    SCOPED_TRACE(label);
    const XContentFilter f = compile(expression, regEx, scope);
    const QString path = writeFile(dir, content);
    const std::vector<Mark> reference = findInFile(f, path, maxLine, false);
    EXPECT_EQ(findInMemory(f, content, maxLine, false), reference);
    for (const bool wide : stepChoices()) {
        const StepWidth width(wide);
        EXPECT_EQ(findInFile(f, path, maxLine, true), reference);
        EXPECT_EQ(findInMemory(f, content, maxLine, true), reference);
        // One buffer for every case, as each search thread keeps its own: it still holds the
        // bytes of the case before, and a fresh 1 MiB buffer per case made the random rounds
        // slow.
        static std::vector<char> buffer;
        if (!reference.empty()) {
            EXPECT_TRUE(f.may_match_file(path, buffer));
            EXPECT_TRUE(
                f.may_match(content.constData(), static_cast<std::uint64_t>(content.size())));
        }
        // The bytes the screening read whole, indexed in place, give the marks of the mapped
        // file.
        std::uint64_t whole = 0;
        if (f.may_match_file(path, buffer, &whole) && whole > 0) {
            EXPECT_EQ(whole, static_cast<std::uint64_t>(content.size()));
            EXPECT_EQ(QByteArray(buffer.data(), static_cast<int>(whole)), content);
            const vek::XByteArray block(QByteArray(buffer.data(), static_cast<int>(whole)));
            XLineReaderDA reader;
            ASSERT_TRUE(reader.openFileBytes(path, block, maxLine, true));
            EXPECT_EQ(reader.getFile(), path);
            EXPECT_EQ(prefilterMarks(f.find(0, reader)), reference);
        }
    }
}

struct PrefilterCase {
    const char* name;
    QByteArray content;
    const char* expression;
    bool regEx;
    XContentFilter::Scope scope;
    unsigned maxLine;
};

}  // namespace

TEST(ContentPrefilter, ScreeningNeverChangesTheMarks) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto P = XContentFilter::Paragraph;
    const auto S = XContentFilter::Sentence;
    const auto F = XContentFilter::File;
    const std::vector<PrefilterCase> cases = {
        {"literal", "one zqx two\nnone here\nzqxzqx\n", "zqx", false, P, 65536},
        {"literal absent", "one two\n", "zqx", false, P, 65536},
        {"and of two terms", "a b\nonly a\nb only\n", "a & b", false, P, 65536},
        {"or", "x y\ny\n", "x | y", false, S, 65536},
        {"case-blind ASCII", "Stop STOP stop sToP\n", "stop{i}", false, P, 65536},
        {"case-blind Cyrillic",
         "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2 x\n"
         "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\n",
         "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82{i}", false, P, 65536},
        {"Kelvin sign folds to k",
         "\xE2\x84\xAA"
         "elvin\n",
         "kelvin{i}", false, P, 65536},
        {"long s folds to s",
         "\xC5\xBF"
         "top\n",
         "stop{i}", false, P, 65536},
        {"final sigma", "\xCF\x82 \xCE\xA3\n", "\xCF\x83{i}", false, P, 65536},
        {"dotted capital I", "\xC4\xB0 I i\n", "i{i}", false, P, 65536},
        {"term with the Kelvin sign", "kelvin KELVIN\n",
         "\xE2\x84\xAA"
         "elvin{i}",
         false, P, 65536},
        {"whole word at line starts and ends", "stop\nstopped nonstop\n(stop)\nstop_it\n",
         "stop{w}", false, P, 65536},
        {"whole word only after a line end", "stopped\nstop\nnonstop\n", "stop{w}", false, P,
         65536},
        {"whole word only before a line end", "nonstop\nx stop\r\ny stop\n", "stop{w}", false, P,
         65536},
        {"whole word after a sentence end", "x.stop y!stop?\n", "stop{w}", false, S, 65536},
        {"whole word beside Cyrillic and CRLF",
         "\xD1\x8F"
         "stop stop\r\nstop \r\n",
         "stop{w}", false, P, 65536},
        {"whole word in wrapped pieces, File scope", "aaaastop stop\n", "stop{w}", false, F, 4},
        {"whole word in a wrapped paragraph", "aaaastop xstop\n", "stop{w}", false, P, 4},
        {"whole word, case-blind", "STOP stopped Stop\n", "stop{w,i}", false, P, 65536},
        {"invalid bytes before a term",
         "\xE9"
         "abc \xFF\xFE"
         "abc\n",
         "abc", false, P, 65536},
        {"non-BMP characters",
         "\xF0\x9F\x98\x80"
         "ab\xF0\x9F\x98\x80\n",
         "ab", false, P, 65536},
        {"count minimum", "ab ab\nab\n", "ab{2}", false, P, 65536},
        {"NOT turns the screening off", "abc\nxyz\n", "~abc", false, P, 65536},
        {"bracket", "a c\nb c\n", "(a | b) & c", false, P, 65536},
        // A bracket left early is skipped through its ")"; the NOT mark makes the failed AND
        // the only way out of the bracket when y is absent.
        {"bracket left after a NOT mark", "c\nn c\ny c\n", "(~n & y) | c", false, P, 65536},
        {"bracket left after a NOT mark, per sentence", "c.\nn c. y c.\n", "(~n & y) | c", false, S,
         65536},
        {"bracket left at a met NOT", "a b c\nc\n", "(a & ~b) | c", false, P, 65536},
        {"inner bracket left early, File scope", "a c\nd\n", "((a & b) | c) & d", false, F, 65536},
        {"regex with a literal run", "foobar1 fobar fooooobar9x\n", "fo+bar[0-9]", true, P, 65536},
        {"regex without the run", "foobar fobaz\n", "fo+bar[0-9]", true, P, 65536},
        {"regex optional part", "colr color colour\n", "colou?r", true, P, 65536},
        {"regex counted repeat", "aab ab aaab\n", "a{2}b", true, P, 65536},
        {"regex zero repeats", "b\n", "xa{0}b", true, P, 65536},
        {"regex escapes and classes", "a.b a-b 1.5\n", "[0-9]\\.[0-9]", true, P, 65536},
        {"regex alternatives", "cat dog\n", "cat|dog", true, P, 65536},
        {"regex empty matches", "abc\n", "x*", true, P, 65536},
        {"regex, File scope", "ab\nab\n", "a.", true, F, 65536},
        {"regex case-blind option inside", "ABC abc\n", "(?i)abc", true, P, 65536},
        {"regex over Cyrillic", "\xD0\xBC\xD0\xB8\xD1\x80 1\n", "\xD0\xBC\xD0\xB8\xD1\x80 [0-9]",
         true, P, 65536},
        {"regex group", "mutex_lock(a)\nmutex_unlock(a)\nmutex_trylock(a)\n",
         "pthread_mutex_(lock|unlock)\\(|mutex_(un)?lock\\(", true, P, 65536},
        {"regex alternation, per paragraph", "cat\nbird\ndog cat\n", "cat|dog", true, P, 65536},
        {"regex alternation sharing its ends", "unlock( lock( block(\n", "(un|b)lock\\(", true, P,
         65536},
        {"regex class repeated", "mutex_trylock( mutex_lock( mutex_9lock(\n", "mutex_[a-z]*lock\\(",
         true, P, 65536},
        {"regex nested groups", "abcabd abd\n", "(a(b(c|d)))+", true, P, 65536},
        {"regex without case, Kelvin sign and long s",
         "\xE2\x84\xAA"
         "elvin \xC5\xBF"
         "top STOP\n",
         "(?i)kelvin|(?i:stop)", true, P, 65536},
        {"regex without case in one branch", "Ab aB AB\nCd cD\n", "(a(?i)b|c)d", true, P, 65536},
        {"regex quoted text", "a.b* a.bbc axb*\n", "\\Qa.b*\\E|\\Qa.b\\E+c", true, P, 65536},
        {"regex back reference", "abab abba\n", "(ab)\\1|(b)\\2", true, P, 65536},
        {"regex lookarounds", "foobar bar xbar\n", "(?<=foo)bar|(?!x)bar", true, P, 65536},
        {"regex counted repeats", "aab ab b aaab\n", "a{2}b|xa{0,3}b", true, P, 65536},
        {"regex escapes", "a\tb a1b a b\n", "a\\tb|a\\db|a\\x20b", true, P, 65536},
        {"regex invalid bytes",
         "a\xFF"
         "b a\xEF\xBF\xBD"
         "b\n",
         "a\xEF\xBF\xBD"
         "b",
         true, P, 65536},
    };
    for (const PrefilterCase& c : cases)
        expectSameMarks(dir, c.content, c.expression, c.regEx, c.scope, c.maxLine, c.name);
}

// Many small random files over an alphabet built to hit the seams of the screening: case
// variants with other byte lengths, delimiters, line ends, invalid and multi-byte bytes.
TEST(ContentPrefilter, RandomTextsGiveTheSameMarks) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const char* const pieces[] = {"st",
                                  "op",
                                  "S",
                                  "T",
                                  "\xC5\xBF",
                                  "k",
                                  "K",
                                  "\xE2\x84\xAA",
                                  " ",
                                  ".",
                                  "\n",
                                  "\r\n",
                                  "_",
                                  "(",
                                  "\xD0\xBF",
                                  "\xD0\x9F",
                                  "\xD1\x80",
                                  "\xE9",
                                  "\xF0\x9F\x98\x80",
                                  "ab",
                                  "1"};
    const char* const expressions[] = {"stop",      "stop{i}",   "stop{w}",
                                       "stop{w,i}", "sk{i}",     "\xD0\xBF\xD1\x80{i}",
                                       "k{i} & op", "st | ab{w}"};
    std::uint64_t state = 0x2545F4914F6CDD1Dull;
    auto next = [&](int n) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<int>(state % static_cast<std::uint64_t>(n));
    };
    for (int round = 0; round < 60; ++round) {
        QByteArray text;
        const int count = 5 + next(60);
        for (int i = 0; i < count; ++i)
            text += pieces[next(static_cast<int>(sizeof(pieces) / sizeof(pieces[0])))];
        for (const char* e : expressions)
            for (auto scope :
                 {XContentFilter::File, XContentFilter::Paragraph, XContentFilter::Sentence})
                expectSameMarks(dir, text, e, false, scope, round % 3 == 0 ? 6 : 65536,
                                "round " + std::to_string(round) + ", " + e);
    }
}

// Each thread keeps its decoding buffers from file to file: what a long multi-byte paragraph
// left there must not show in the marks of a shorter file evaluated after it.
TEST(ContentPrefilter, MarksDoNotDependOnTheFileBefore) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray longText;
    for (int i = 0; i < 3000; ++i) longText += "\xD0\xBF ";
    longText += "stop\n";
    const QString longPath = writeFile(dir, longText, "long.txt");
    // The term ends both paragraphs: its end offset is the paragraph's last one.
    const QString shortPath = writeFile(dir, "a stop\nstop\n", "short.txt");
    const std::vector<Mark> expected = {Mark{2, 6, XRam::SEARCH_RESULT},
                                        Mark{7, 11, XRam::SEARCH_RESULT}};
    for (auto scope : {XContentFilter::File, XContentFilter::Paragraph, XContentFilter::Sentence}) {
        SCOPED_TRACE(XContentFilter::scope_to_string(scope).toStdString());
        for (bool screen : {false, true}) {
            const XContentFilter f = compile("stop", false, scope);
            std::vector<Mark> fresh;
            std::thread([&] { fresh = findInFile(f, shortPath, 65536, screen); }).join();
            EXPECT_EQ(fresh, expected);
            EXPECT_EQ(findInFile(f, longPath, 65536, screen).size(), 1u);
            EXPECT_EQ(findInFile(f, shortPath, 65536, screen), expected);
        }
    }
}

// A file read in one block is reported whole, so the driver need not map it again; a file
// longer than a block, one that cannot match and an unscreened one are not.
TEST(ContentPrefilter, ReportsAFileReadWhole) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray big = QByteArray("zqxjkv\n") + QByteArray(1 << 20, 'a');
    struct Whole {
        const char* label;
        QByteArray content;
        bool screen;
        bool mayMatch;
        std::uint64_t whole;
    };
    const std::vector<Whole> table = {
        {"small, term inside", "a zqxjkv b\n", true, true, 11},
        {"small, no term", "a b c\n", true, false, 0},
        {"term at the start of a file over one block", big, true, true, 0},
        {"screening off", "a zqxjkv b\n", false, true, 0},
    };
    XContentFilter f = compile("zqxjkv", false, XContentFilter::Paragraph);
    for (const Whole& w : table) {
        SCOPED_TRACE(w.label);
        const QString path = writeFile(dir, w.content);
        f.prefilter = w.screen;
        std::vector<char> buffer;
        std::uint64_t whole = 99;
        EXPECT_EQ(f.may_match_file(path, buffer, &whole), w.mayMatch);
        EXPECT_EQ(whole, w.whole);
    }
    // Empty bytes are not opened; a reader opens once.
    const vek::XByteArray empty;
    XLineReaderDA reader;
    EXPECT_FALSE(reader.openFileBytes(dir.path() + QStringLiteral("/f.txt"), empty, 0x10000, true));
    XLineReaderDA mapped;
    ASSERT_TRUE(mapped.openFile(dir.path() + QStringLiteral("/f.txt"), 0x10000, true));
    const vek::XByteArray some(QByteArray("x\n"));
    EXPECT_FALSE(mapped.openFileBytes(dir.path() + QStringLiteral("/f.txt"), some, 0x10000, true));
}

TEST(ContentPrefilter, SkipsOnlyFilesWithoutTheNeededBytes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Skip {
        const char* expression;
        bool regEx;
        QByteArray content;
        bool mayMatch;
    };
    const std::vector<Skip> table = {
        {"zqxjkv", false, "nothing of the kind\n", false},
        {"zqxjkv", false, "it is zqxjkv here\n", true},
        {"stop{w}", false, "stopped nonstop stops\n", false},
        {"stop{w}", false, "stopped, stop.\n", true},
        {"\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82{i}", false, "\xD0\xBF\xD1\x80\xD0\xB8\n",
         false},
        {"\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82{i}", false,
         "x \xD0\x9F\xD1\x80\xD0\x98\xD0\xB2\xD0\x95\xD1\x82\n", true},
        {"fo+bar[0-9]", true, "foobar fobar\n", false},
        {"fo+bar[0-9]", true, "foobar7\n", true},
        {"a | b", false, "xyz\n", false},
        // A NOT alone gives a mark in a paragraph without its term: always "may match".
        {"~zzz", false, "abc\n", true},
        // A regular expression needs the runs of one branch; without case, any of their cases.
        {"cat|dog", true, "xyz\n", false},
        {"cat|dog", true, "a dog\n", true},
        {"(?i)zzz", true, "xyz\n", false},
        {"(?i)zzz", true, "x ZzZ\n", true},
        {"mutex_(un)?lock\\(", true, "mutex_trylock_t m; lock_it();\n", false},
        {"mutex_(un)?lock\\(", true, "mutex_unlock(m);\n", true},
        // A pattern that may match without any literal keeps everything.
        {"cat|x*", true, "xyz\n", true},
    };
    for (const Skip& s : table) {
        SCOPED_TRACE(s.expression);
        XContentFilter f = compile(s.expression, s.regEx, XContentFilter::Paragraph);
        const QString path = writeFile(dir, s.content);
        std::vector<char> buffer;
        EXPECT_EQ(f.may_match_file(path, buffer), s.mayMatch);
        EXPECT_EQ(f.may_match(s.content.constData(), static_cast<std::uint64_t>(s.content.size())),
                  s.mayMatch);
        f.prefilter = false;
        EXPECT_TRUE(f.may_match_file(path, buffer));
    }
    // What cannot be read is left to the opening, which reports it.
    XContentFilter f = compile("zqxjkv", false, XContentFilter::Paragraph);
    std::vector<char> buffer;
    EXPECT_TRUE(f.may_match_file(dir.path() + QStringLiteral("/missing.txt"), buffer));
    EXPECT_TRUE(f.may_match_file(dir.path(), buffer));
    // A file too large for marks is not read through: opening it reports the size.
    QFile sparse(dir.path() + QStringLiteral("/sparse.txt"));
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
    if (!sparse.resize((qint64(1) << 31) + 1)) GTEST_SKIP() << "no sparse file of 2 GiB here";
    sparse.close();
    EXPECT_TRUE(f.may_match_file(sparse.fileName(), buffer));
}

// The file is read in blocks of 1 MiB: a term or a word edge across the seam is not lost.
TEST(ContentPrefilter, TermsAcrossBlockSeamsAreFound) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int seam = 1 << 20;
    for (int shift = -6; shift <= 1; ++shift) {
        QByteArray content(seam + shift, 'x');
        content += " stop ";
        content += QByteArray(100, 'y');
        for (const char* e : {"stop", "stop{w}", "STOP{i}"}) {
            SCOPED_TRACE(std::string(e) + " at shift " + std::to_string(shift));
            const XContentFilter f = compile(e, false, XContentFilter::Paragraph);
            std::vector<char> buffer;
            EXPECT_TRUE(f.may_match_file(writeFile(dir, content), buffer));
        }
    }
    // A word glued to the previous block's last bytes is still not a word.
    QByteArray glued(seam - 2, ' ');
    glued += "xxstop yy";
    const XContentFilter f = compile("stop{w}", false, XContentFilter::Paragraph);
    std::vector<char> buffer;
    EXPECT_FALSE(f.may_match_file(writeFile(dir, glued), buffer));
}

TEST(ContentPrefilter, InactiveWithoutSafeNeedles) {
    const auto P = XContentFilter::Paragraph;
    EXPECT_TRUE(XContentPrefilter(compile("abc", false, P)).isActive());
    EXPECT_TRUE(XContentPrefilter(compile("abc & ~d", false, P)).isActive());
    EXPECT_FALSE(XContentPrefilter(compile("abc | ~d", false, P)).isActive());
    EXPECT_FALSE(XContentPrefilter(compile("", false, P)).isActive());
    EXPECT_TRUE(XContentPrefilter(compile("a(b|c)", true, P)).isActive());
    EXPECT_FALSE(XContentPrefilter(compile(".*", true, P)).isActive());
    EXPECT_FALSE(XContentPrefilter(compile("a|(b)?", true, P)).isActive());
    EXPECT_FALSE(XContentPrefilter(compile("(?x)abc", true, P)).isActive());
    EXPECT_TRUE(XContentPrefilter(compile("^ab+c$", true, P)).isActive());
    XContentFilter options;
    ASSERT_TRUE(options.createSymbols(QStringLiteral("abc"), true));
    options.regEx.setPatternOptions(QRegularExpression::CaseInsensitiveOption);
    EXPECT_TRUE(XContentPrefilter(options).isActive());
    options.regEx.setPatternOptions(QRegularExpression::ExtendedPatternSyntaxOption);
    EXPECT_FALSE(XContentPrefilter(options).isActive());
}

// An expression with more ways to marks than are worth following is screened by any of its
// terms, as long as only found terms give marks; a NOT that can give a paragraph its own mark
// leaves it unscreened.
TEST(ContentPrefilter, ManyWaysFallBackToAnyTerm) {
    std::string many;
    for (int i = 0; i < 20; ++i)
        many += (i > 0 ? " & (a" : "(a") + std::to_string(i) + " | b" + std::to_string(i) + ")";
    struct ManyRow {
        std::string expression;
        XContentFilter::Scope scope;
        bool active;
    };
    const std::vector<ManyRow> rows = {
        {many, XContentFilter::Paragraph, true},
        {many, XContentFilter::File, true},
        {many + " & ~c", XContentFilter::File, true},
        {many + " & ~c", XContentFilter::Paragraph, false},
    };
    const QByteArray none = "a b 20 a_1 b-2\n";
    const QByteArray one = "x b19 y\n";
    for (const ManyRow& row : rows) {
        SCOPED_TRACE(row.expression + ", " +
                     XContentFilter::scope_to_string(row.scope).toStdString());
        const XContentFilter f = compile(row.expression.c_str(), false, row.scope);
        EXPECT_EQ(XContentPrefilter(f).isActive(), row.active);
        EXPECT_EQ(f.may_match(none.constData(), static_cast<std::uint64_t>(none.size())),
                  !row.active);
        EXPECT_TRUE(f.may_match(one.constData(), static_cast<std::uint64_t>(one.size())));
    }
}

// A needle whose anchor byte turns up often in a buffer is searched on by a pair of byte
// positions, 32 or 16 bytes at a time with a byte-wise tail: a match at any offset, the buffer's
// last bytes included, is still found, and a near miss is not taken for one.
TEST(ContentPrefilter, CommonAnchorBytesKeepEveryMatch) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct PairCase {
        const char* expression;
        bool regEx;
        const char* filler;  // full of the needle's bytes, never the needle
        const char* plant;
        const char* nearMiss;  // nullptr: none to try at every offset
    };
    const std::vector<PairCase> cases = {
        {"zqxjkv", false, "zqxjka zz qzq zqxjk ", "zqxjkv", "zqxjkw"},
        {"stop{w}", false, "stopped nonstop stop_it s p ", " stop ", nullptr},
        {"stop{w,i}", false, "STOPPED nonStop sToP_it ", ".StOp,", nullptr},
        {"\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82{i}", false,
         "\xD0\xBF\xD0\xBE\xD0\xB8\xD1\x81\xD0\xBA \xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95 "
         "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD0\xB4 ",
         "\xD0\x9F\xD1\x80\xD0\x98\xD0\xB2\xD0\x95\xD1\x82",
         "\xD0\x9F\xD1\x80\xD0\x98\xD0\xB2\xD0\x95\xD0\xB4"},
        {"elvink{i}", false, "elvinx ELVINq elvin k ", "ELVIN\xE2\x84\xAA", "ELVINx"},
        {"fo+bar[0-9]", true, "bar barx foobar fobar_ ", "fooobar7", "fooobarx"},
        // A class of consecutive bytes is probed as a range: both ends are inside, the bytes
        // just beyond them are not.
        {"q[3-7]z", true, "q2z q8z qz z3 q7 7z q:z q/z ", "q3z", "q2z"},
        {"q[3-7]z", true, "q2z q8z qz z3 q7 7z q:z q/z ", "q7z", "q8z"},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.expression);
        const XContentFilter f = compile(c.expression, c.regEx, XContentFilter::Paragraph);
        const XContentPrefilter screen(f);
        ASSERT_TRUE(screen.isActive());
        QByteArray base;
        while (base.size() < 300) base += c.filler;
        auto may = [&](const QByteArray& bytes) {
            return screen.mayMatch(bytes.constData(), static_cast<std::uint64_t>(bytes.size()));
        };
        const QByteArray last = base + QByteArray(c.plant).trimmed();
        for (const bool wide : stepChoices()) {
            const StepWidth width(wide);
            EXPECT_FALSE(may(base));
            for (int at = 0; at <= base.size(); ++at) {
                SCOPED_TRACE(at);
                EXPECT_TRUE(may(base.left(at) + c.plant + base.mid(at)));
                if (c.nearMiss != nullptr) {
                    EXPECT_FALSE(may(base.left(at) + c.nearMiss + base.mid(at)));
                }
            }
            // The plant as the buffer's very last bytes.
            EXPECT_TRUE(may(last));
        }
        // The same through the evaluation.
        expectSameMarks(dir, last, c.expression, c.regEx, XContentFilter::Paragraph, 65536,
                        "plant last");
        expectSameMarks(dir, base, c.expression, c.regEx, XContentFilter::Paragraph, 65536,
                        "filler only");
    }
}

namespace {

// Bytes for the NOT table, in the order of its answers.
const std::vector<std::pair<const char*, QByteArray>>& notContents() {
    static const std::vector<std::pair<const char*, QByteArray>> contents = {
        {"neither term", "int x;\nchar y;\n"},
        {"only the negated term", "uint64_t y;\n"},
        {"only the positive term", "uint32_t x;\n"},
        {"both, on two lines", "uint32_t x;\nuint64_t y;\n"},
        {"only a third term", "size_t n;\n"},
        {"the positive term inside a word", "xuint32_t x;\n"},
    };
    return contents;
}

}  // namespace

// An expression with NOT is screened by the terms it needs to give marks: a file lacking them
// is skipped, a NOT term never makes one needed, and an expression a NOT alone can satisfy
// keeps everything. Each answer is checked against the marks with and without screening.
TEST(ContentPrefilter, NotTermsScreenByWhatTheExpressionNeeds) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto P = XContentFilter::Paragraph;
    const auto F = XContentFilter::File;
    struct NotRow {
        const char* expression;
        XContentFilter::Scope scope;
        const char* mayMatch;  // per content of notContents(): T may match, F skipped
    };
    const std::vector<NotRow> table = {
        {"uint32_t & ~uint64_t", P, "FFTTFT"},
        {"uint32_t & ~uint64_t", F, "FFTTFT"},
        {"~uint64_t & uint32_t", P, "FFTTFT"},
        // In the File scope a NOT gives no mark of its own, so the AND after it never holds.
        {"~uint64_t & uint32_t", F, "FFFFFF"},
        {"(uint32_t & ~uint64_t) | size_t", P, "FFTTTT"},
        {"(uint32_t & ~uint64_t) | size_t", F, "FFTTTT"},
        {"size_t | uint32_t & ~uint64_t", P, "FFTTTT"},
        {"uint32_t{w} & ~uint64_t{i}", P, "FFTTFF"},
        // Whole words are not screened in the File scope (wrapped pieces).
        {"uint32_t{w} & ~uint64_t{i}", F, "FFTTFT"},
        {"UINT32_T{i} & ~uint64_t{w}", P, "FFTTFT"},
        {"uint32_t{2} & ~uint64_t", P, "FFTTFT"},
        // A NOT alone gives a mark where its term is missing: nothing can be skipped.
        {"uint32_t | ~uint64_t", P, "TTTTTT"},
        {"~uint64_t", P, "TTTTTT"},
        {"(~uint64_t) & (~size_t)", P, "TTTTTT"},
        // ... but not in the File scope, where only the positive terms give marks.
        {"uint32_t | ~uint64_t", F, "FFTTFT"},
        {"~uint64_t", F, "FFFFFF"},
        // The walk never looks back: a failed AND ends the level before "| ~int".
        {"uint32_t & (~uint64_t | ~size_t) | ~int", P, "FFTTFT"},
        // Twice negated, the term is needed again.
        {"~(~uint32_t)", P, "FFTTFT"},
        // Without NOT, every term of an AND is needed.
        {"uint32_t & uint64_t", P, "FFFTFF"},
        {"uint32_t & uint64_t", F, "FFFTFF"},
    };
    std::vector<char> buffer;
    for (const NotRow& row : table) {
        const XContentFilter f = compile(row.expression, false, row.scope);
        const auto& contents = notContents();
        ASSERT_EQ(std::strlen(row.mayMatch), contents.size());
        for (std::size_t i = 0; i < contents.size(); ++i) {
            const std::string label = std::string(row.expression) + ", " +
                                      XContentFilter::scope_to_string(row.scope).toStdString() +
                                      ", " + contents[i].first;
            SCOPED_TRACE(label);
            const QByteArray& bytes = contents[i].second;
            const bool expected = row.mayMatch[i] == 'T';
            EXPECT_EQ(f.may_match(bytes.constData(), static_cast<std::uint64_t>(bytes.size())),
                      expected);
            EXPECT_EQ(f.may_match_file(writeFile(dir, bytes), buffer), expected);
            expectSameMarks(dir, bytes, row.expression, false, row.scope, 65536, label);
        }
    }
}

namespace {

// The header fixtures (real-world shapes: a byte-order mark with CRLF, a very long line, an
// empty file, no last line end) and the library's own headers.
std::vector<QString> headerFiles() {
    std::vector<QString> files;
    for (const char* folder :
         {VEK_BASE_FIXTURES "/headers", VEK_BASE_FIXTURES "/../../include/vek"}) {
        const QDir d(QString::fromUtf8(folder));
        for (const QString& name : d.entryList(QDir::Files, QDir::Name))
            files.push_back(d.filePath(name));
    }
    return files;
}

}  // namespace

// Over real header files, every scope: expressions with NOT give the same marks with and
// without screening, a file the screening skips has none, and files are skipped.
TEST(ContentPrefilter, HeadersGiveTheSameMarksWithNot) {
    const std::vector<QString> files = headerFiles();
    ASSERT_GT(files.size(), 100u);
    const char* const expressions[] = {"uint32_t & ~uint64_t",
                                       "~uint64_t & uint32_t",
                                       "(uint32_t & ~uint64_t) | size_t",
                                       "uint32_t{w} & ~uint64_t{i}",
                                       "uint32_t | ~uint64_t",
                                       "~uint64_t",
                                       "~(~uint32_t)",
                                       "uint32_t{2} & ~uint64_t{w}",
                                       "QString & ~(std{w} | qint64) & include"};
    std::vector<char> buffer;
    for (const char* e : expressions) {
        for (auto scope :
             {XContentFilter::File, XContentFilter::Paragraph, XContentFilter::Sentence}) {
            const XContentFilter f = compile(e, false, scope);
            const std::string label =
                std::string(e) + ", " + XContentFilter::scope_to_string(scope).toStdString();
            SCOPED_TRACE(label);
            int skipped = 0;
            int withMarks = 0;
            for (const QString& path : files) {
                SCOPED_TRACE(path.toStdString());
                const std::vector<Mark> reference = findInFile(f, path, 65536, false);
                EXPECT_EQ(findInFile(f, path, 65536, true), reference);
                if (!reference.empty()) ++withMarks;
                if (!f.may_match_file(path, buffer)) {
                    ++skipped;
                    EXPECT_TRUE(reference.empty());
                }
            }
            // Where a NOT alone can give a paragraph its mark, nothing is skipped.
            const bool keepsAll =
                scope != XContentFilter::File &&
                (std::strcmp(e, "uint32_t | ~uint64_t") == 0 || std::strcmp(e, "~uint64_t") == 0);
            EXPECT_EQ(skipped == 0, keepsAll) << skipped << " skipped";
            EXPECT_GT(withMarks + skipped, 0);
        }
    }
}

// Random small expressions over random lines: NOT, brackets, options and an operator at the
// end in any mix. Whatever the screening skips gives no marks.
TEST(ContentPrefilter, RandomExpressionsKeepEveryMark) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const char* const terms[] = {"ab", "cd", "ef", "AB{i}", "cd{w}", "ab{2}", "e", "\"d e\""};
    const char* const words[] = {"ab", "cd", "ef", "AB", "abcd", "e", "d e", "x", ". ", "\n"};
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    auto next = [&](int n) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<int>(state % static_cast<std::uint64_t>(n));
    };
    // An operand: a term or a bracket, perhaps negated; operands joined by & and |.
    std::function<std::string(int)> expression = [&](int depth) {
        std::string out;
        const int operands = 1 + next(3);
        for (int i = 0; i < operands; ++i) {
            if (i > 0) out += next(2) == 0 ? " & " : " | ";
            if (next(3) == 0) out += "~";
            if (depth < 2 && next(2) == 0)
                out += "(" + expression(depth + 1) + ")";
            else
                out += terms[next(static_cast<int>(sizeof(terms) / sizeof(terms[0])))];
        }
        return out;
    };
    std::vector<QByteArray> texts;
    for (int t = 0; t < 12; ++t) {
        QByteArray text;
        const int count = next(40);
        for (int i = 0; i < count; ++i) {
            text += words[next(static_cast<int>(sizeof(words) / sizeof(words[0])))];
            text += ' ';
        }
        texts.push_back(text);
    }
    std::vector<QString> paths;
    for (std::size_t t = 0; t < texts.size(); ++t)
        paths.push_back(writeFile(dir, texts[t], ("r" + std::to_string(t) + ".txt").c_str()));
    std::vector<char> buffer;
    int skips = 0;
    for (int round = 0; round < 150; ++round) {
        std::string e = expression(0);
        if (next(10) == 0) e += " &";
        for (auto scope :
             {XContentFilter::File, XContentFilter::Paragraph, XContentFilter::Sentence}) {
            XContentFilter f;
            if (!f.createSymbols(QString::fromStdString(e), false)) continue;
            f.scope = scope;
            for (std::size_t t = 0; t < texts.size(); ++t) {
                SCOPED_TRACE(e + ", " + XContentFilter::scope_to_string(scope).toStdString() +
                             ", text " + std::to_string(t));
                const std::vector<Mark> reference = findInMemory(f, texts[t], 6, false);
                EXPECT_EQ(findInMemory(f, texts[t], 6, true), reference);
                const bool may =
                    f.may_match(texts[t].constData(), static_cast<std::uint64_t>(texts[t].size()));
                EXPECT_EQ(f.may_match_file(paths[t], buffer), may);
                if (!may) {
                    ++skips;
                    EXPECT_TRUE(reference.empty());
                }
            }
        }
    }
    // The rounds reach the screening's "no", not only its "maybe".
    EXPECT_GT(skips, 100);
}

// Random regular expressions over random lines: groups, alternations, classes, options,
// assertions, quoting and quantifiers in any mix. The screening by the runs a pattern needs
// never changes the marks, and whatever it skips has none.
TEST(ContentPrefilter, RandomRegularExpressionsKeepEveryMark) {
    const char* const atoms[] = {"a",   "b", "k", "ab",   "ba",       "[ab]", "[^a]",  ".",   "\\d",
                                 "\\b", "^", "$", "[Kb]", "\\Qa.\\E", "(?i)", "(?-i)", "\\.", "1"};
    const char* const quantifiers[] = {"", "", "", "?", "*", "+", "{2}", "{0,2}", "{1,}", "??"};
    const char* const groups[] = {"(", "(?:", "(?i:", "(?=", "(?!", "(?<n>", "(?>"};
    const char* const words[] = {"a", "b", "ab", "ba", "A",  "B",  "k", "K", "\xE2\x84\xAA",
                                 ".", "1", " ",  "\n", "a.", "bab"};
    std::uint64_t state = 0x7F4A7C159E3779B9ull;
    auto next = [&](int n) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<int>(state % static_cast<std::uint64_t>(n));
    };
    auto pick = [&](const auto& list) {
        return std::string(list[next(static_cast<int>(sizeof(list) / sizeof(list[0])))]);
    };
    std::function<std::string(int)> pattern = [&](int depth) {
        std::string out;
        const int branches = next(4) == 0 ? 2 : 1;
        for (int b = 0; b < branches; ++b) {
            if (b > 0) out += "|";
            const int items = 1 + next(3);
            for (int i = 0; i < items; ++i) {
                if (depth < 2 && next(4) == 0)
                    out += pick(groups) + pattern(depth + 1) + ")";
                else
                    out += pick(atoms);
                out += pick(quantifiers);
            }
        }
        return out;
    };
    std::vector<QByteArray> texts;
    for (int t = 0; t < 10; ++t) {
        QByteArray text;
        const int count = next(30);
        for (int i = 0; i < count; ++i) text += pick(words).c_str();
        texts.push_back(text);
    }
    int screened = 0;
    int skips = 0;
    for (int round = 0; round < 400; ++round) {
        const std::string e = pattern(0);
        XContentFilter f;
        if (!f.createSymbols(QString::fromStdString(e), true)) continue;
        for (auto scope : {XContentFilter::File, XContentFilter::Paragraph}) {
            f.scope = scope;
            if (XContentPrefilter(f).isActive()) ++screened;
            for (std::size_t t = 0; t < texts.size(); ++t) {
                SCOPED_TRACE(e + ", " + XContentFilter::scope_to_string(scope).toStdString() +
                             ", text " + std::to_string(t));
                const std::vector<Mark> reference = findInMemory(f, texts[t], 65536, false);
                EXPECT_EQ(findInMemory(f, texts[t], 65536, true), reference);
                if (!f.may_match(texts[t].constData(),
                                 static_cast<std::uint64_t>(texts[t].size()))) {
                    ++skips;
                    EXPECT_TRUE(reference.empty());
                }
            }
        }
    }
    // The rounds reach the screening and its "no".
    EXPECT_GT(screened, 200);
    EXPECT_GT(skips, 300);
}

// The screening's work grows with the file, whatever the anchor bytes: a needle with choices
// whose rarer forms never occur (the long s and the Kelvin sign, the three-byte forms of
// Cyrillic letters, a class member) must not look for them again from every line that holds
// the term. A file twice as long costs about twice the bytes passed, in every scope.
TEST(ContentPrefilter, WorkGrowsWithTheFileNotFaster) {
    struct WorkCase {
        const char* expression;
        bool regEx;
        const char* line;  // holds a hit
    };
    const std::vector<WorkCase> cases = {
        {"struct{i}", false, "struct a;\n"},
        {"kernel{i}", false, "Kernel k;\n"},
        {"\xD0\xB2\xD1\x80\xD0\xB5\xD0\xBC\xD1\x8F{i}", false,
         "\xD0\x92\xD1\x80\xD0\xB5\xD0\xBC\xD1\x8F \xD0\xB8\xD0\xB4\xD1\x91\xD1\x82.\n"},
        {"[Qq]ueue", true, "queue q;\n"},
    };
    const int lines = 3000;
    for (const WorkCase& c : cases) {
        for (const auto scope :
             {XContentFilter::Paragraph, XContentFilter::Sentence, XContentFilter::File}) {
            SCOPED_TRACE(std::string(c.expression) + " in " +
                         XContentFilter::scope_to_string(scope).toStdString());
            const XContentFilter f = compile(c.expression, c.regEx, scope);
            std::uint64_t work[2] = {};
            std::size_t marks[2] = {};
            for (int k = 0; k < 2; ++k) {
                QByteArray bytes;
                for (int i = 0; i < lines << k; ++i) bytes += c.line;
                const std::uint64_t before = XContentPrefilter::bytesPassed();
                marks[k] = findInMemory(f, bytes, 65536, true).size();
                work[k] = XContentPrefilter::bytesPassed() - before;
            }
            EXPECT_EQ(marks[1], 2 * marks[0]);
            ASSERT_GT(work[0], 0u);
            const double growth = static_cast<double>(work[1]) / static_cast<double>(work[0]);
            EXPECT_GT(growth, 1.6);
            EXPECT_LT(growth, 2.4) << work[0] << " then " << work[1] << " bytes passed";
        }
    }
}

// Where needles start, asked of one Starts over a run of origins, must be where a fresh Starts
// finds them from each origin alone: origins that rise (one by one, or from start to start as
// a search jumps), repeat, fall back or come in any order. The needles' first letters have
// case forms of other byte lengths (k, K and the Kelvin sign; s and the long s; ß and ẞ; the
// Cyrillic ve and its three-byte rounded form) or come from a class. Every loop is bounded by
// the bytes, so a Starts that stands still fails rather than hangs.
TEST(ContentPrefilter, StartsAnswerAsAFreshOnePerOrigin) {
    struct StartsCase {
        const char* expression;
        bool regEx;
    };
    const std::vector<StartsCase> cases = {
        {"kelvin{i}", false},
        {"stop{i}", false},
        {"\xC3\x9F"
         "e{i}",
         false},
        {"\xD0\xB2\xD1\x80\xD0\xB5\xD0\xBC\xD1\x8F{i}", false},
        {"kelvin{i} & stop{i}", false},
        {"kelvin{i} | \xC3\x9F"
         "e{i} | op",
         false},
        {"[Qq]ueue", true},
        {"(?i)kelvin|[sS]top", true},
    };
    const char* const pieces[] = {"kelvin",
                                  "KELVIN",
                                  "\xE2\x84\xAA"
                                  "elvin",
                                  "kelvi",
                                  "stop",
                                  "STOP",
                                  "\xC5\xBF"
                                  "top",
                                  "sto",
                                  "\xC3\x9F"
                                  "e",
                                  "\xE1\xBA\x9E"
                                  "E",
                                  "\xD0\xB2\xD1\x80\xD0\xB5\xD0\xBC\xD1\x8F",
                                  "\xD0\x92\xD0\xA0\xD0\x95\xD0\x9C\xD0\xAF",
                                  "\xE1\xB2\x80\xD1\x80\xD0\xB5\xD0\xBC\xD1\x8F",
                                  "queue",
                                  "Queue",
                                  "qu",
                                  " ",
                                  "\n",
                                  "k",
                                  "\xE2\x84",
                                  "xyz"};
    std::uint64_t state = 0x3C6EF372FE94F82Bull;
    auto next = [&](std::uint64_t n) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state % n;
    };
    std::vector<QByteArray> texts = {QByteArray(), "k", "kelvin"};
    for (int t = 0; t < 4; ++t) {
        QByteArray text;
        for (int i = 0; i < 120; ++i) text += pieces[next(sizeof(pieces) / sizeof(pieces[0]))];
        texts.push_back(text);
    }
    for (const StartsCase& c : cases) {
        const XContentFilter f = compile(c.expression, c.regEx, XContentFilter::Paragraph);
        const XContentPrefilter screen(f);
        ASSERT_TRUE(screen.isActive()) << c.expression;
        std::size_t starts = 0;  // found by the fresh ones
        for (const bool wide : stepChoices()) {
            const StepWidth width(wide);
            for (std::size_t t = 0; t < texts.size(); ++t) {
                SCOPED_TRACE(std::string(c.expression) + ", text " + std::to_string(t));
                const QByteArray& text = texts[t];
                const auto size = static_cast<std::uint64_t>(text.size());
                std::vector<std::uint64_t> fresh(size + 1);
                std::size_t found = 0;
                for (std::uint64_t from = 0; from <= size; ++from) {
                    fresh[from] =
                        XContentPrefilter::Starts(screen, text.constData(), size).next(from);
                    ASSERT_GE(fresh[from], from);
                    ASSERT_LE(fresh[from], size);
                    if (fresh[from] == from && from < size) ++found;
                }
                starts += found;
                std::vector<std::pair<const char*, std::vector<std::uint64_t>>> orders;
                std::vector<std::uint64_t> rising;
                std::vector<std::uint64_t> repeated;
                for (std::uint64_t from = 0; from <= size; ++from) {
                    rising.push_back(from);
                    repeated.insert(repeated.end(), {from, from});
                }
                std::vector<std::uint64_t> falling(rising.rbegin(), rising.rend());
                std::vector<std::uint64_t> shuffled = rising;
                for (std::size_t i = shuffled.size(); i > 1; --i)
                    std::swap(shuffled[i - 1], shuffled[next(i)]);
                // Rising, then back to an origin before the last one, from time to time.
                std::vector<std::uint64_t> stepsBack;
                for (std::uint64_t from = 0; from <= size; ++from) {
                    stepsBack.push_back(from);
                    if (from % 7 == 6) stepsBack.push_back(from - 1 - next(from));
                }
                orders = {{"rising", rising},
                          {"repeated", repeated},
                          {"falling", falling},
                          {"shuffled", shuffled},
                          {"with steps back", stepsBack}};
                for (const auto& order : orders) {
                    SCOPED_TRACE(order.first);
                    XContentPrefilter::Starts kept(screen, text.constData(), size);
                    for (const std::uint64_t from : order.second)
                        ASSERT_EQ(kept.next(from), fresh[from]) << "from " << from;
                }
                // From one start to the next, as a search jumps: at most one call per byte.
                XContentPrefilter::Starts jumps(screen, text.constData(), size);
                std::uint64_t from = 0;
                for (std::uint64_t calls = 0; calls <= size && from < size; ++calls) {
                    const std::uint64_t at = jumps.next(from);
                    ASSERT_EQ(at, fresh[from]) << "from " << from;
                    from = at + 1;
                }
                EXPECT_GE(from, size);
            }
        }
        // The texts hold starts of every case.
        EXPECT_GT(starts, 10u) << c.expression;
    }
}
