// Regular expressions over real files: each line's marks are those the engine finds in the
// line on its own, whichever way the evaluation takes (lines matched together, ASCII text
// matched without Unicode properties); and the reading of a pattern for whether its matches
// keep to one line.
#include "FindTestLog.h"
#include "LoggedTest.h"
#include "TestFiles.h"
#include "find/RegexCompiled.h"
#include "vek/XContentFilter.h"
#include "vek/XDelimiter.h"
#include "vek/XLineReaderDA.h"
#include "vek/XRamLayer.h"

#include <QFile>
#include <QRegularExpression>
#include <QRegularExpressionMatchIterator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

using vek::XLineReaderDA;
using vek::find::XContentFilter;
using vek::find::XRam;
using vek::find::keepsToLines;

namespace regexlines {

using Span = std::pair<int, int>;  // byte offsets of a mark

// A line's bytes as the user reads them: each character of valid UTF-8 as itself, every other
// byte one U+FFFD; per UTF-16 unit the offset of its bytes (one more entry for the end).
QString decoded(const QByteArray& bytes, std::vector<int>& offs) {
    QString text;
    offs.clear();
    for (int i = 0; i < bytes.size();) {
        int len = 1;
        QString c = QString(QChar(0xFFFD));
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            c = QString(QChar(static_cast<ushort>(bytes[i])));
        } else {
            for (int n = 2; n <= 4 && i + n <= bytes.size(); ++n) {
                // Behind another character: the toolkit drops a byte order mark at the start.
                const QString one = QString::fromUtf8("x" + bytes.mid(i, n)).mid(1);
                if (one.toUtf8() == bytes.mid(i, n) && one.toUcs4().size() == 1) {
                    c = one;
                    len = n;
                    break;
                }
            }
        }
        for (int k = 0; k < c.size(); ++k) offs.push_back(i);
        text += c;
        i += len;
    }
    offs.push_back(bytes.size());
    return text;
}

// The matches the engine finds line by line: each line up to its line feed (a leading byte
// order mark left out) decoded on its own and matched with the pattern as typed; with sentences,
// each sentence of the line (up to and with its end mark) on its own. Offsets are counted in the
// line's bytes. Where the engine gives up on a piece, the piece keeps the matches before.
std::vector<Span> lineByLine(const QByteArray& bytes, const QString& pattern,
                             bool sentences = false) {
    const QRegularExpression re(pattern, QRegularExpression::UseUnicodePropertiesOption);
    std::vector<Span> out;
    std::vector<int> offs;
    int start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (start < bytes.size()) {
        int end = bytes.indexOf('\n', start);
        if (end < 0) end = bytes.size();
        const QString line = decoded(bytes.mid(start, end - start), offs);
        for (int a = 0, c = 0; c <= line.size(); ++c) {
            const bool atEnd = c == line.size();
            if (!atEnd && !(sentences && vek::XDelimiter::isSentenceEnd(line.at(c)))) continue;
            const int to = atEnd ? c : c + 1;
            if (to <= a) break;
            QRegularExpressionMatchIterator it = re.globalMatch(line.mid(a, to - a));
            while (it.hasNext()) {
                const auto m = it.next();
                out.emplace_back(start + offs[a + m.capturedStart()],
                                 start + offs[a + m.capturedEnd()]);
            }
            a = to;
        }
        start = end + 1;
    }
    return out;
}

// The marks of a search in the file, opened as the search opens it (without a line index);
// with tooLong given, the lines it left out go there.
std::vector<Span> found(const QString& path, const QString& pattern, XContentFilter::Scope scope,
                        bool prefilter, qint32* tooLong = nullptr) {
    XContentFilter f;
    f.prefilter = prefilter;
    EXPECT_TRUE(f.createSymbols(pattern, true)) << pattern.toStdString();
    f.scope = scope;
    XLineReaderDA reader;
    EXPECT_TRUE(reader.openFile(path, 65536, false));
    std::vector<Span> out;
    const vek::find::XRamLayer layer = f.find(0, reader);
    for (const XRam& m : layer) {
        EXPECT_EQ(m.category, XRam::SEARCH_RESULT);
        out.emplace_back(m.start, m.end);
    }
    if (tooLong != nullptr) *tooLong = layer.tooLong;
    return out;
}

// The smallest window the read road takes.
constexpr int kWindow = 4096;

// The marks of the search as a search thread takes the file: read a window at a time.
std::vector<Span> foundRead(const QString& path, const QString& pattern,
                            XContentFilter::Scope scope, bool prefilter) {
    XContentFilter f;
    f.prefilter = prefilter;
    EXPECT_TRUE(f.createSymbols(pattern, true)) << pattern.toStdString();
    f.scope = scope;
    f.limits.readWindowBytes = kWindow;
    std::vector<char> buffer;
    const XContentFilter::FileSearch got = f.find_file(path, 65536, buffer, 0);
    std::vector<Span> out;
    for (const XRam& m : got.layer) out.emplace_back(m.start, m.end);
    return out;
}

// The text in a file of two windows: its lines that fit a window (a longer one would only send
// the file to the mapped road) across the end of the first, after empty lines.
QByteArray acrossWindows(const QByteArray& text) {
    QByteArray body;
    for (const QByteArray& line : text.split('\n'))
        if (line.size() < kWindow / 4) body += line + '\n';
    return QByteArray(std::max(kWindow - body.size() / 2, 1), '\n') + body;
}

QString written(QTemporaryDir& dir, const QByteArray& bytes) {
    const QString path = dir.path() + QStringLiteral("/text.txt");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
    return path;
}

// Each pattern's marks in each text, both scopes, screened or not, are those of lineByLine.
void expectEveryLineAsAlone(const std::vector<QByteArray>& texts,
                            const std::vector<const char*>& patterns) {
    QTemporaryDir dir;
    for (const QByteArray& text : texts) {
        const QString path = written(dir, text);
        for (const char* p : patterns) {
            const QString pattern = QString::fromUtf8(p);
            const auto want = lineByLine(text, pattern);
            for (const auto scope : {XContentFilter::Paragraph, XContentFilter::File})
                for (const bool prefilter : {true, false}) {
                    SCOPED_TRACE(std::string(p) + " scope " + std::to_string(scope) +
                                 (prefilter ? " screened" : "") + " in " +
                                 text.left(40).toStdString());
                    EXPECT_EQ(found(path, pattern, scope, prefilter), want);
                }
        }
    }
}

// Many short ASCII lines (more than one batch of joined lines), broken by lines of other
// scripts here and there.
QByteArray longText() {
    QByteArray out;
    for (int i = 0; i < 4000; ++i) {
        out += "line " + QByteArray::number(10000 + i) + " ABC_DEF 2024-01-" +
               QByteArray::number(10 + i % 20) + "\n";
        if (i % 1500 == 700) out += "\xD0\xB2\xD1\x80\xD0\xB5\xD0\xBC\xD1\x8F 12345 ABC_\xD0\x96\n";
    }
    return out + "\xD9\xA1\xD9\xA2\xD9\xA3\xD9\xA4\xD9\xA5";
}

// Random texts and patterns of the shapes users meet, for the check of the search against the
// engine on each line alone.
class RandomCase {
public:
    explicit RandomCase(unsigned seed) : rng(seed) {}

    QByteArray text() {
        static const std::vector<QByteArray> pieces = {
            "a",
            "ab",
            "AB",
            "x",
            "b",
            "12345",
            "2024-01-31",
            " ",
            "  ",
            "\t",
            "_",
            ".",
            ",",
            "-",
            "foo",
            "Foo_BAR",
            "struct",
            "STRUCT",
            "\xD0\xB6",
            "\xD0\x96",
            "\xD0\xB2\xD1\x80\xD0\xB5\xD0\xBC\xD1\x8F",  // Cyrillic
            "\xCE\xB1\xCE\x91",                          // Greek
            "\xF0\x9F\x98\x80",                          // outside the first plane
            "\xD9\xA1\xD9\xA2",                          // Arabic-Indic digits
            "\xFF",
            "\xC3",
            "\xE2\x82",
            "\xED\xA0\x80",  // invalid bytes
            "\r",
            "\v",
            "\f",
            QByteArray(1, '\0'),
        };
        QByteArray out;
        if (pick(6) == 0) out += "\xEF\xBB\xBF";
        const bool crlf = pick(3) == 0;
        const int lines = 1 + pick(40);
        for (int l = 0; l < lines; ++l) {
            const int kind = pick(30);
            if (kind == 0) {
                out += "";  // an empty line
            } else if (kind == 1) {
                out += "x" + QByteArray(18 + pick(16), 'a');  // the engine may give up
            } else if (kind == 2 && pick(8) == 0) {
                out +=
                    QByteArray(70000 + pick(100), pick(2) == 0 ? 'a' : ' ') + "x";  // past a batch
            } else {
                const int n = pick(12);
                for (int k = 0; k < n; ++k) out += pieces[pick(pieces.size())];
            }
            if (l + 1 < lines || pick(2) == 0) out += crlf ? "\r\n" : "\n";
        }
        return out;
    }

    QString pattern() {
        static const std::vector<const char*> atoms = {
            "a",
            "ab",
            "x",
            "B",
            "\xD0\xB6",
            "\xD0\xB2\xD1\x80\xD0\xB5\xD0\xBC\xD1\x8F",
            "foo",
            "12",
            "\\d",
            "\\w",
            "\\s",
            "\\S",
            "\\W",
            "\\D",
            "\\b",
            "\\B",
            ".",
            "\\t",
            "\\R",
            "\\h",
            "[a-z]",
            "[^a]",
            "[A-Z_]",
            "[\xD0\xB0-\xD1\x8F]",
            "[[:alpha:]]",
            "[[:upper:]]",
            "[[:lower:]]",
            "[[:^lower:]]",
            "[[:^upper:]]",
            "[[:space:]]",
            "[[:punct:]]",
            "[[:digit:]]",
            "[[:word:]]",
            "\\p{Lu}",
            "\\p{L}",
            "^",
            "$",
            "(?=a)",
            "(?!x)",
            "(?<=\\d)",
            "(?<!a)",
            "(a+)+b",
            "(\\w+\\s?)+$",
            "(?:a|b)",
            "(x|ab|\\d+)",
        };
        static const std::vector<const char*> counts = {"",  "",    "",   "+",    "*",
                                                        "?", "{2}", "+?", "{1,3}"};
        auto sequence = [&] {
            QString s;
            const int n = 1 + pick(3);
            for (int k = 0; k < n; ++k) {
                s += QString::fromUtf8(atoms[pick(atoms.size())]);
                s += QString::fromUtf8(counts[pick(counts.size())]);
            }
            return s;
        };
        QString p = pick(4) == 0 ? QStringLiteral("(?i)") : QString();
        p += sequence();
        if (pick(3) == 0)
            p +=
                QLatin1Char('|') + (pick(4) == 0 ? QStringLiteral("(?i)") : QString()) + sequence();
        return p;
    }

private:
    int pick(std::size_t n) { return static_cast<int>(rng() % n); }
    std::mt19937 rng;
};

// A text for a failure's message: printable ASCII as it is, every other byte escaped.
std::string shown(const QByteArray& bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F && u != '\\') {
            out += c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        }
    }
    return out;
}

}  // namespace regexlines

class RegexLinesLogged : public vektest::LoggedTest {};

TEST(RegexLines, EveryLineKeepsTheMarksItHasOnItsOwn) {
    const std::vector<QByteArray> texts = {
        "int x = 12345;\nfoo 2024-01-31 bar\nABC_DEF and XY_Z\n",
        // Cyrillic before a match, digits of other scripts (Arabic-Indic, fullwidth).
        "\xD0\xB2\xD1\x80\xD0\xB5\xD0\xBC\xD1\x8F 12345 \xD1\x81\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xBE\n"
        "\xD0\x9F\xD0\xA0\xD0\x98_\xD0\x9C\xD0\x98\xD0\xA0 ABC_DEF\n"
        "\xD9\xA1\xD9\xA2\xD9\xA3\xD9\xA4\xD9\xA5 and \xEF\xBC\x90\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC"
        "\x93\xEF\xBC\x94\n",
        // CRLF line ends and an empty line.
        "STRUCT a;\r\nstruct b 12345\r\n\r\nend 99999\r\n",
        // A byte order mark, empty lines, no final line feed.
        "\xEF\xBB\xBF"
        "12345\n\n\nx67890y",
        // Matches at the ends of lines, word boundaries there.
        "12345\n67890\nABC_DEF\nGHI_J\n_ABC_D\n",
        // Characters outside the first plane before and after a match.
        "\xF0\x9F\x98\x80"
        "12345\xF0\x9F\x98\x80 A\xF0\x9F\x98\x80"
        "BC_DEF\n",
        regexlines::longText(),
    };
    const std::vector<const char*> patterns = {
        "\\d{5}",
        "\\b[A-Z]{3,}_[A-Z]+\\b",
        "\\d{4}-\\d{2}-\\d{2}",
        "^\\w+",
        "\\w+$",
        "(?i)struct|\xD0\xB2\xD1\x80\xD0\xB5\xD0\xBC\xD1\x8F",
        "x*",
        "\\b\\w",
        ".$",
        "[\xD0\xB0-\xD1\x8F]+",
        "\\p{Lu}+_",
        "(?<=\\d)[a-z ]",
        // Patterns that may hold a line feed: matched line by line.
        "\\s\\d+",
        "[^ ]+$",
        "\\W+",
    };
    regexlines::expectEveryLineAsAlone(texts, patterns);
}

// The byte offsets of marks after multibyte characters and invalid bytes, at CRLF line ends,
// at word boundaries and without case, spelled out.
TEST(RegexLines, MarksOfTheShapesUsersMeet) {
    struct Row {
        const char* name;
        QByteArray text;
        const char* pattern;
        std::vector<regexlines::Span> marks;
    };
    const std::vector<Row> rows = {
        {"after Cyrillic",
         "\xD0\xB2\xD1\x80\xD0\xB5\xD0\xBC\xD1\x8F 12345\n",
         "\\d{5}",
         {{11, 16}}},
        {"Arabic-Indic digits",
         "x \xD9\xA1\xD9\xA2\xD9\xA3\xD9\xA4\xD9\xA5\n",
         "\\d{5}",
         {{2, 12}}},
        {"CRLF lines", "a 12345\r\nb 67890\r\n", "\\d{5}", {{2, 7}, {11, 16}}},
        {"the carriage return ends no line", "a 12345\r\nb 67890\r\n", "\\d+$", {}},
        {"anchors at every line", "ab 1\r\ncd 2\nef", "^\\w", {{0, 1}, {6, 7}, {11, 12}}},
        {"word boundaries at the line ends",
         "ABC_DEF\nGHI_JK\nxABC_D\n",
         "\\b[A-Z]{3,}_[A-Z]+\\b",
         {{0, 7}, {8, 14}}},
        {"word boundary after a Cyrillic letter",
         "\xD0\x96"
         "ABC_D \xD0\x96 ABC_D\n",
         "\\b[A-Z]{3,}_[A-Z]+\\b",
         {{11, 16}}},
        {"without case, Cyrillic",
         "\xD0\x92\xD0\xA0\xD0\x95\xD0\x9C\xD0\xAF \xD0\xB8 \xD0\xB2\xD1\x80\xD0\xB5\xD0\xBC\xD1"
         "\x8F\n",
         "(?i)\xD0\xB2\xD1\x80\xD0\xB5\xD0\xBC\xD1\x8F",
         {{0, 10}, {14, 24}}},
        {"without case, ASCII",
         "Struct STRUCT\nstruct\n",
         "(?i)struct",
         {{0, 6}, {7, 13}, {14, 20}}},
        {"invalid bytes count one each",
         "\xFF\xFE"
         "12345\n",
         "\\d{5}",
         {{2, 7}}},
        {"an invalid byte is a character",
         "\xFF"
         "1 x\n",
         ".\\d",
         {{0, 2}}},
        {"a date", "on 2024-01-31.\n", "\\d{4}-\\d{2}-\\d{2}", {{3, 13}}},
        {"empty matches end each line", "ab\nc", "x*", {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},
    };
    QTemporaryDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = regexlines::written(dir, row.text);
        for (const bool prefilter : {true, false})
            EXPECT_EQ(regexlines::found(path, QString::fromUtf8(row.pattern),
                                        XContentFilter::Paragraph, prefilter),
                      row.marks);
    }
}

// The search against the engine itself: over seeded random texts and patterns, in every scope,
// screened or not, the file mapped or read a window at a time (the text copied across the ends
// of windows), every line's marks are those a match of the pattern as typed gives in each line,
// in Sentence scope in each sentence. A fixed set of seeds, so that a run repeats; a failure
// names its seed, pattern, scope, road and text.
TEST(RegexLines, TheSearchFindsWhatTheEngineFindsInEachLine) {
    QTemporaryDir dir;
    const QString readPath = dir.path() + QStringLiteral("/windows.txt");
    for (unsigned seed = 1; seed <= 40; ++seed) {
        regexlines::RandomCase random(seed);
        const QByteArray text = random.text();
        if (text.isEmpty()) continue;  // no file to map
        const QString path = regexlines::written(dir, text);
        const QByteArray windows = regexlines::acrossWindows(text);
        vektest::writeFile(readPath, windows);
        for (int k = 0; k < 3; ++k) {
            const QString pattern = random.pattern();
            if (!QRegularExpression(pattern).isValid()) continue;
            for (const auto scope :
                 {XContentFilter::Paragraph, XContentFilter::File, XContentFilter::Sentence}) {
                const bool sentences = scope == XContentFilter::Sentence;
                const auto want = regexlines::lineByLine(text, pattern, sentences);
                const auto wantRead = regexlines::lineByLine(windows, pattern, sentences);
                for (const bool prefilter : {true, false}) {
                    const auto fail = [&](const char* road) {
                        ADD_FAILURE() << "seed " << seed << " pattern " << pattern.toStdString()
                                      << " scope " << scope << (prefilter ? " screened" : "") << " "
                                      << road << "\ntext " << regexlines::shown(text.left(4000))
                                      << (text.size() > 4000 ? "..." : "");
                    };
                    const auto got = regexlines::found(path, pattern, scope, prefilter);
                    if (got != want) {
                        fail("mapped");
                        EXPECT_EQ(got, want);
                        return;
                    }
                    const auto read = regexlines::foundRead(readPath, pattern, scope, prefilter);
                    if (read != wantRead) {
                        fail("read in windows (the text after empty lines)");
                        EXPECT_EQ(read, wantRead);
                        return;
                    }
                }
            }
        }
    }
}

// A line on which the engine gives up (nested quantifiers over a long run of letters) keeps the
// marks the engine gives it alone, the lines after it in its batch all theirs; it is logged
// once with its number and counted as left out, whichever way the lines are matched.
TEST_F(RegexLinesLogged, ALineTheEngineGivesUpOnIsToldAndTheRestKeepTheirMarks) {
    using regexlines::lineByLine;
    const QByteArray hard = "x" + QByteArray(40, 'a');
    // Short lines around it, more than a batch of them; other scripts around it in the second.
    QByteArray many;
    QByteArray cyrillic;
    for (int i = 0; i < 9000; ++i) {
        const QByteArray line = "x " + QByteArray::number(i) + (i % 7 == 0 ? "\tab" : "") + "\n";
        many += line;
        cyrillic += "\xD0\xB6" + line;
        if (i == 4000) {
            many += hard + "\n";
            cyrillic += hard + "\n";
        }
    }
    struct Row {
        const char* name;
        QByteArray text;
        int line;  // of the one given up on
    };
    const std::vector<Row> rows = {
        {"short file", "x1\n" + hard + "\n" + QByteArray("x\n").repeated(5), 2},
        {"in the middle of a batch", many, 4002},
        {"among Cyrillic lines", cyrillic, 4002},
        {"CRLF", "x1\r\n" + hard + "\r\nx\r\n", 2},
    };
    const QString pattern = QStringLiteral("(a+)+b|x");
    QTemporaryDir dir;
    for (const Row& row : rows) {
        const QString path = regexlines::written(dir, row.text);
        const auto want = lineByLine(row.text, pattern);
        for (const auto scope : {XContentFilter::Paragraph, XContentFilter::File})
            for (const bool prefilter : {true, false}) {
                SCOPED_TRACE(std::string(row.name) + " scope " + std::to_string(scope) +
                             (prefilter ? " screened" : ""));
                qint32 tooLong = -1;
                EXPECT_EQ(regexlines::found(path, pattern, scope, prefilter, &tooLong), want);
                EXPECT_EQ(tooLong, 1);
                int told = 0;
                for (const auto& line : findtest::loggedLines(log))
                    if (line.text.contains(QStringLiteral("gave up"))) {
                        ++told;
                        EXPECT_TRUE(line.text.endsWith(QStringLiteral("line:%1").arg(row.line)))
                            << line.text.toStdString();
                    }
                EXPECT_EQ(told, 1);
                log->clear();
            }
    }
}

// Patterns that mean one thing on ASCII text without Unicode properties and another with them
// find on ASCII lines what they find on lines of other scripts: those the engine finds in each
// line with the pattern as typed.
TEST(RegexLines, AsciiLinesGetThePatternAsTyped) {
    const std::vector<QByteArray> texts = {
        "aB1_z\nZy\tq\n",
        "\xD0\xB6 aB1_z\n\xD0\x96Zy\tq\n",
        "aB1_z\n\xD0\xB6Zy\n\tQ\n",
        "\v\f\f\v\nx\v\r\n \f\f\v\n",
        "\xD0\xB6\v\f\f\v\n",
        QByteArray("\0\v\f\f\v\nx\v\r\n", 10),
        QByteArray("x\0\v\nx\v\r\n", 8),
    };
    const std::vector<const char*> patterns = {
        "(?i)[[:upper:]]+",        "(?i)[[:lower:]]", "(?i)[[:^lower:]]", "(?i:[[:^upper:]]+)z",
        "[a-z]?(?i)[[:^lower:]]?", "\\R+\\s",         "\\R*\\s+?",        "\\w+\\R?\\s",
    };
    regexlines::expectEveryLineAsAlone(texts, patterns);
}

// A file that ends at the mark limit counts no line left out past the point it reached,
// whichever way its lines are matched (joined or one by one, screened or not); one that goes
// on counts it.
TEST(RegexLines, LinesLeftOutCountOnlyWhereTheSearchReached) {
    QTemporaryDir dir;
    const QString path = regexlines::written(dir, "x x x\n" + QByteArray(70000, 'x') + "\nx\n");
    for (const char* pattern : {"x", "x\\s?"})
        for (const auto scope : {XContentFilter::Paragraph, XContentFilter::File})
            for (const bool prefilter : {true, false})
                for (const qint32 maxMarks : {2, 1000}) {
                    SCOPED_TRACE(std::string(pattern) + " scope " + std::to_string(scope) +
                                 (prefilter ? " screened" : "") + " limit " +
                                 std::to_string(maxMarks));
                    XContentFilter f;
                    f.prefilter = prefilter;
                    ASSERT_TRUE(f.createSymbols(QString::fromLatin1(pattern), true));
                    f.scope = scope;
                    f.limits.maxMarks = maxMarks;
                    f.limits.maxParagraphBytes = 65536;
                    XLineReaderDA reader;
                    ASSERT_TRUE(reader.openFile(path, 65536, false));
                    const vek::find::XRamLayer layer = f.find(0, reader);
                    EXPECT_EQ(layer.capped, maxMarks == 2);
                    EXPECT_EQ(layer.tooLong, maxMarks == 2 ? 0 : 1);
                }
}

TEST(RegexLines, PatternsTheAsciiFormKeeps) {
    struct Row {
        const char* pattern;
        int options;
        bool keeps;
    };
    const int unicode = static_cast<int>(QRegularExpression::UseUnicodePropertiesOption);
    const int blind = unicode | static_cast<int>(QRegularExpression::CaseInsensitiveOption);
    const std::vector<Row> rows = {
        {"\\d+\\s\\w\\b[[:alpha:]][[:space:]][[:punct:]]", unicode, true},
        {"[[:lower:]][[:upper:]]+", unicode, true},
        {"(?i)[[:alpha:]]+x", unicode, true},
        {"[[:upper:]]", blind, false},
        {"(?i)[[:upper:]]+", unicode, false},
        {"(?i:a)[[:^lower:]]", unicode, false},
        {"[[:lower:]](?-i)", blind, false},
        {"(?mi)[[:lower:]]", unicode, false},
        {"\\R", unicode, false},
        {"a\\R+\\s", unicode, false},
        {"\\\\R", unicode, true},       // a backslash and R
        {"\\[:lower:]]", blind, true},  // no class
    };
    for (const Row& row : rows)
        EXPECT_EQ(vek::find::asciiKeepsMatches(QString::fromUtf8(row.pattern), row.options),
                  row.keeps)
            << row.pattern;
}

// A thread searching for two patterns in turn (two windows) keeps both compiled, and what it was
// handed for the first still is the first.
TEST(RegexLines, APatternsFormsStayWhileAnotherIsAskedFor) {
    using vek::find::RegexCompiled;
    const auto unicode = QRegularExpression::UseUnicodePropertiesOption;
    const QRegularExpression a(QStringLiteral("a+"), unicode);
    const QRegularExpression b(QStringLiteral("b+"), unicode);
    const auto first = RegexCompiled::forThread(a);
    const auto second = RegexCompiled::forThread(b);
    EXPECT_EQ(first->piece(false).pattern(), QStringLiteral("a+"));
    EXPECT_EQ(first->piece(true).pattern(), QStringLiteral("a+"));
    EXPECT_EQ(second->piece(false).pattern(), QStringLiteral("b+"));
    EXPECT_EQ(RegexCompiled::forThread(a), first);
    EXPECT_EQ(RegexCompiled::forThread(b), second);
    // Options make another pattern.
    const auto blind = RegexCompiled::forThread(QRegularExpression(
        QStringLiteral("a+"), unicode | QRegularExpression::CaseInsensitiveOption));
    EXPECT_NE(blind, first);
    EXPECT_TRUE(blind->piece(false).patternOptions() & QRegularExpression::CaseInsensitiveOption);
}

TEST(RegexLines, PatternsWhoseMatchesKeepToOneLine) {
    struct Row {
        const char* pattern;
        bool keeps;
    };
    const std::vector<Row> rows = {
        {"\\d{5}", true},
        {"\\b[A-Z]{3,}_[A-Z]+\\b", true},
        {"\\d{4}-\\d{2}-\\d{2}", true},
        {"^#include\\s*<", false},
        {"^#include <\\w+\\.h>$", true},
        {"(?i)struct|(?:un)?lock\\(", true},
        {"(?i:a)b(?-i)c", true},
        {"(?<year>\\d{4})-(?'m'\\d\\d)(?P<d>-\\d\\d)?", true},
        {"(?=a)\\w+(?!b)(?<=c)(?<!d)(?>e)(?|f|g)(?#a comment)", true},
        {"a.b", true},
        {"[ -~]+", true},
        {"[a-z_0-9\\d\\w\\h\\t\\-\\]]", true},
        {"[]a]", true},
        {"[[:alpha:][:digit:]]+", true},
        {"\\p{L}+\\pN\\p{Lu}", true},
        {"\\Qa.b\\E+", true},
        {"x{2,3}y*?z++", true},
        // A line feed or a set that holds one.
        {"a\nb", false},
        {"a\\nb", false},
        {"a\\x0ab", false},
        {"a\\x{a}b", false},
        {"a\\012b", false},
        {"a\\cJb", false},
        {"a\\N{U+000A}b", false},
        {"a\\o{12}b", false},
        {"\\s", false},
        {"\\S\\D\\W\\H\\V\\v\\R\\X\\C\\N", false},
        {"\\D", false},
        {"\\W", false},
        {"\\R", false},
        {"[^\"]*", false},
        {"[\\t-\\r]", false},
        {"[\\x00-\\x7f]", false},
        {"[\\s]", false},
        {"[\\b]", false},
        {"[[:space:]]", false},
        {"[[:cntrl:]]", false},
        {"[[:^alpha:]]", false},
        {"\\P{L}", false},
        {"\\p{Cc}", false},
        {"\\p{Any}", false},
        {"\\p{Xps}", false},
        {"\\pC", false},
        // Anchors and assertions that see past a line's end.
        {"\\Aa", false},
        {"a\\z", false},
        {"a\\Z", false},
        {"\\Ga", false},
        {"a\\Kb", false},
        // Options and verbs that change lines, and what is not plainly read.
        {"(?s)a.b", false},
        {"(?x)a b", false},
        {"(?m)^a", false},
        {"(?-m)^a", false},
        {"(?^)a", false},
        {"(*CRLF)a", false},
        {"(*UCP)a", false},
        {"(a)\\1", false},
        {"(a)\\g1", false},
        {"(?<n>a)\\k<n>", false},
        {"(a)(?1)", false},
        {"(?R)", false},
        {"(?(1)a|b)", false},
        {"(?C1)a", false},
        {"\\Qa\nb\\E", false},
    };
    const int unicode = static_cast<int>(QRegularExpression::UseUnicodePropertiesOption);
    for (const Row& row : rows)
        EXPECT_EQ(keepsToLines(QString::fromUtf8(row.pattern), unicode), row.keeps) << row.pattern;
    // Options of the whole pattern: a dot that matches every character, the extended syntax.
    EXPECT_FALSE(keepsToLines(QStringLiteral("a.b"),
                              unicode | QRegularExpression::DotMatchesEverythingOption));
    EXPECT_FALSE(keepsToLines(QStringLiteral("ab"),
                              unicode | QRegularExpression::ExtendedPatternSyntaxOption));
    EXPECT_TRUE(
        keepsToLines(QStringLiteral("ab"), unicode | QRegularExpression::CaseInsensitiveOption));
}
