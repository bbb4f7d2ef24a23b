// Evaluation of content expressions over real, line-indexed files, by scope.
#include "TableRows.h"
#include "LoggedTest.h"
#include "vek/ByteOrderMark.h"
#include "vek/XContentFilter.h"
#include "vek/XLineInfo.h"
#include "vek/XLineReaderDA.h"
#include "vek/XRamLayer.h"

#include "CaptureAppender.h"
#include "FindTestLog.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

using vek::XLineInfo;
using vek::XLineReaderDA;
using vek::find::XContentFilter;
using vek::find::XRam;
using vek::find::XRamLayer;

namespace {

using Mark = std::tuple<int, int, int>;  // start, end, category

// Tests that check log lines.
class ContentFindLogged : public vektest::LoggedTest {};

// Writes the bytes without text translation, so "\n" and "\r\n" reach the disk as given and the
// expected byte offsets hold. An existing file of that name is replaced. The file is closed on
// return, before a reader opens it. If it cannot be created the path still comes back, and the
// caller's check on openFile() reports the failure.
QString writeTemp(QTemporaryDir& dir, const QByteArray& bytes, const char* name = "f.txt") {
    const QString path = dir.path() + QLatin1Char('/') + QLatin1String(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return path;
}

// Reduces the layer to plain tuples in the layer's own order. Comparisons are therefore sensitive
// to order: "a & b" over "a b a" must list both marks of "a" before the one of "b".
std::vector<Mark> marksOf(const XRamLayer& layer) {
    std::vector<Mark> out;
    for (const XRam& m : layer) out.emplace_back(m.start, m.end, m.category);
    return out;
}

// One row of a table: the bytes of a file, how to search them and the marks that must come out.
// Start and end are byte offsets in the file, the end exclusive. In the rows, category 10 stands
// on the hits of terms and regular expressions, 11 on stretches marked by a NOT.
struct Case {
    const char* name;
    QByteArray content;
    const char* expression;
    bool regEx;
    XContentFilter::Scope scope;
    // The longest entry of the line index, in bytes. A longer line is cut into pieces: with 8,
    // "abcdefghijkl" becomes "abcdefgh" and "ijkl". Paragraph and Sentence join the pieces again
    // and find "ghij"; File searches them one by one and does not.
    unsigned maxLine;
    std::vector<Mark> expected;
};

// Compiles, writes the file, opens it with an index and searches it. A caller passes filterOut
// when it has set limits beforehand. The reader lives only inside this call, so callers use the
// marks and flags of the returned layer and never its reader.
XRamLayer run(QTemporaryDir& dir, const QByteArray& content, const QString& expression, bool regEx,
              XContentFilter::Scope scope, unsigned maxLine = 65536,
              XContentFilter* filterOut = nullptr, bool prefilter = true) {
    XContentFilter local;
    XContentFilter& f = filterOut != nullptr ? *filterOut : local;
    // Overwrites the value in a filter passed by the caller, as the scope below does; its limits
    // stay as they were set.
    f.prefilter = prefilter;
    EXPECT_TRUE(f.createSymbols(expression, regEx)) << expression.toStdString();
    f.scope = scope;
    XLineReaderDA reader;
    EXPECT_TRUE(reader.openFile(writeTemp(dir, content), maxLine, true));
    XRamLayer layer = f.find(0, reader);
    // A term search in File scope returns a layer without a reader. The other searches keep a
    // pointer to the one they were given.
    EXPECT_EQ(layer.reader, scope == XContentFilter::File && !regEx ? nullptr : &reader);
    return layer;
}

}  // namespace

// Expressions are evaluated from left to right with no precedence. In "a & b | c" over "a c", the
// missing "b" fails the whole level, "| c" is skipped and nothing is marked. In "(a & b) | c" the
// failure ends only the bracket, the outer level goes on, and "c" is marked at 2 to 3.
TEST(ContentFind, TableOfScopesAndOperators) {
    const auto P = XContentFilter::Paragraph;
    const auto F = XContentFilter::File;
    const auto S = XContentFilter::Sentence;
    // Offsets count bytes, not characters. In "x", line feed, a two-byte letter and "abc", the
    // letter takes bytes 2 and 3, so "c" stands at 6 to 7. A stray Latin-1 byte counts as one,
    // which puts "c" at 3 to 4 in its row.
    const std::vector<Case> cases = {
        {"and keeps both sets",
         "a b a\nonly a\n",
         "a & b",
         false,
         P,
         65536,
         {{0, 1, 10}, {4, 5, 10}, {2, 3, 10}}},
        {"or keeps the left side alone", "a b\n", "a | b", false, P, 65536, {{0, 1, 10}}},
        {"or takes the right side when the left is absent",
         "x b\n",
         "a | b",
         false,
         P,
         65536,
         {{2, 3, 10}}},
        {"not marks each non-empty line without the term",
         "xyz\nabc\n\nqq",
         "~a",
         false,
         P,
         65536,
         {{0, 3, 11}, {9, 11, 11}}},
        {"not in File scope gives no mark of its own", "xyz\nqq\n", "~a", false, F, 65536, {}},
        {"and-not in File scope keeps the hits",
         "a x\nya\n",
         "a & ~b",
         false,
         F,
         65536,
         {{0, 1, 10}, {5, 6, 10}}},
        {"and-not in File scope with the negated term present",
         "a x\nb\n",
         "a & ~b",
         false,
         F,
         65536,
         {}},
        {"no precedence: a & b | c with b absent", "a c\n", "a & b | c", false, P, 65536, {}},
        {"skipped alternatives hold brackets", "a c\n", "(a | (b & c)) & d", false, P, 65536, {}},
        {"skipped alternatives hold brackets, all present",
         "a d\n",
         "(a | (b & c)) & d",
         false,
         P,
         65536,
         {{0, 1, 10}, {2, 3, 10}}},
        {"brackets group", "a c\n", "a & (b | c)", false, P, 65536, {{0, 1, 10}, {2, 3, 10}}},
        // A bracket left early (a failed AND, a NOT that meets its term) is skipped through its
        // ")", so the level around it goes on after the bracket.
        {"bracket with a failed and, then or",
         "a c\n",
         "(a & b) | c",
         false,
         P,
         65536,
         {{2, 3, 10}}},
        {"bracket with a failed and, only the alternative",
         "c\n",
         "(a & b) | c",
         false,
         P,
         65536,
         {{0, 1, 10}}},
        {"bracket with a met and, then or",
         "a b c\n",
         "(a & b) | c",
         false,
         P,
         65536,
         {{0, 1, 10}, {2, 3, 10}}},
        {"bracket with a met not, then or",
         "a b c\n",
         "(a & ~b) | c",
         false,
         P,
         65536,
         {{4, 5, 10}}},
        {"failed bracket between alternatives",
         "a d\n",
         "c | (a & b) | d",
         false,
         P,
         65536,
         {{2, 3, 10}}},
        {"bracket as the right alternative",
         "a b\n",
         "c | (a & b)",
         false,
         P,
         65536,
         {{0, 1, 10}, {2, 3, 10}}},
        {"failed inner bracket, then and",
         "a c d\n",
         "((a & b) | c) & d",
         false,
         P,
         65536,
         {{2, 3, 10}, {4, 5, 10}}},
        {"failed bracket inside a failed bracket",
         "a b d\n",
         "(a & (b & c)) | d",
         false,
         P,
         65536,
         {{4, 5, 10}}},
        {"bracket with a failed and in File scope",
         "a\nc\n",
         "(a & b) | c",
         false,
         F,
         65536,
         {{2, 3, 10}}},
        {"bracket with a met not in File scope",
         "a\nb\nc\n",
         "(a & ~b) | c",
         false,
         F,
         65536,
         {{4, 5, 10}}},
        {"failed inner bracket in File scope",
         "a c\nd\n",
         "((a & b) | c) & d",
         false,
         F,
         65536,
         {{2, 3, 10}, {4, 5, 10}}},
        {"failed bracket inside a failed bracket in File scope",
         "a\nb\nd\n",
         "(a & (b & c)) | d",
         false,
         F,
         65536,
         {{4, 5, 10}}},
        {"bracket with a failed and per sentence",
         "a c. a b\n",
         "(a & b) | c",
         false,
         S,
         65536,
         {{2, 3, 10}, {5, 6, 10}, {7, 8, 10}}},
        {"bracket with a met not per sentence",
         "a b c. x\n",
         "(a & ~b) | c",
         false,
         S,
         65536,
         {{4, 5, 10}}},
        {"failed inner bracket per sentence",
         "a c d. a b\n",
         "((a & b) | c) & d",
         false,
         S,
         65536,
         {{2, 3, 10}, {4, 5, 10}}},
        {"failed bracket inside a failed bracket per sentence",
         "a b d.\n",
         "(a & (b & c)) | d",
         false,
         S,
         65536,
         {{4, 5, 10}}},
        {"overlapping hits", "aaaa\n", "aa", false, P, 65536, {{0, 2, 10}, {1, 3, 10}, {2, 4, 10}}},
        {"minimum not reached in a paragraph",
         "a a\na a a\n",
         "a{3}",
         false,
         P,
         65536,
         {{4, 5, 10}, {6, 7, 10}, {8, 9, 10}}},
        {"minimum in File scope stops at the minimum",
         "a a a\na a\n",
         "a{3}",
         false,
         F,
         65536,
         {{0, 1, 10}, {2, 3, 10}, {4, 5, 10}}},
        {"minimum in File scope not reached", "a\nb a\n", "a{3}", false, F, 65536, {}},
        {"whole word", "cat concat cat.\n", "cat{w}", false, P, 65536, {{0, 3, 10}, {11, 14, 10}}},
        {"case-sensitive whole word",
         "Catalog cat Cat\n",
         "Cat{w}",
         false,
         P,
         65536,
         {{12, 15, 10}}},
        {"whole word before a CRLF line end",
         "cat\r\nsee cat\r\ncatx\r\n",
         "cat{w}",
         false,
         P,
         65536,
         {{0, 3, 10}, {9, 12, 10}}},
        {"whole word before a CRLF line end in File scope",
         "a cat\r\n",
         "cat{w}",
         false,
         F,
         65536,
         {{2, 5, 10}}},
        {"whole word before a CRLF line end ends the last sentence",
         "A cat. The cat\r\n",
         "cat{w}",
         false,
         S,
         65536,
         {{2, 5, 10}, {11, 14, 10}}},
        {"a carriage return inside a line still joins the word",
         "cat\rx\n",
         "cat{w}",
         false,
         P,
         65536,
         {}},
        {"ignore case", "ABC abc\n", "abc{i}", false, P, 65536, {{0, 3, 10}, {4, 7, 10}}},
        {"two-byte character before the hit",
         "x\n\xC3\xA9"
         "abc\n",
         "c",
         false,
         P,
         65536,
         {{6, 7, 10}}},
        {"line start offset with a two-byte first character",
         "\xC3\xA9"
         "ab\n",
         "b",
         false,
         P,
         65536,
         {{3, 4, 10}}},
        {"regular expression per paragraph",
         "abbb\nbb",
         "b+",
         true,
         P,
         65536,
         {{1, 4, 10}, {5, 7, 10}}},
        {"regular expression in File scope never spans paragraphs",
         "ab\nba\n",
         "b\\nb",
         true,
         F,
         65536,
         {}},
        {"wrapped line is one paragraph", "abcdefghijkl", "ghij", false, P, 8, {{6, 10, 10}}},
        {"wrapped line is one sentence", "abcdefghijkl", "ghij", false, S, 8, {{6, 10, 10}}},
        {"wrapped pieces searched one by one in File scope",
         "abcdefghijkl",
         "ghij",
         false,
         F,
         8,
         {}},
        {"sentences judged alone",
         "a b. a c!\n",
         "a & b",
         false,
         S,
         65536,
         {{0, 1, 10}, {2, 3, 10}}},
        {"not per sentence", "One. Two! Three", "~Two", false, S, 65536, {{0, 4, 11}, {9, 15, 11}}},
        {"zero-length regular expression matches stay",
         "ab\n",
         "x*",
         true,
         P,
         65536,
         {{0, 0, 10}, {1, 1, 10}, {2, 2, 10}}},
        {"no term anywhere in the file", "xyz\nqq\n", "a | b", false, P, 65536, {}},
        {"a term held by only some lines",
         "xyz\nqa\nq\n",
         "a & q",
         false,
         S,
         65536,
         {{5, 6, 10}, {4, 5, 10}}},
        {"latin-1 byte counts as one byte",
         "\xE9"
         "abc\n",
         "c",
         false,
         P,
         65536,
         {{3, 4, 10}}},
        // Word characters, word boundaries, digits and blanks of every script.
        {"word boundaries around a Cyrillic word",
         "\xD1\x81\xD0\xB5\xD0\xB9 \xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 "
         "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\xD1\x8B\n",
         "\\b\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\\b",
         true,
         P,
         65536,
         {{7, 19, 10}}},
        {"word characters before a Cyrillic ending",
         "\xD1\x81\xD0\xB5\xD0\xB9 \xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 "
         "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\xD1\x8B\n",
         "\\w+\xD0\xB5\xD1\x82\\b",
         true,
         F,
         65536,
         {{7, 19, 10}}},
        {"a word character that is no ASCII letter",
         "in M\xC3\xBCnchen\n",
         "M\\wnchen",
         true,
         S,
         65536,
         {{3, 11, 10}}},
        {"digits and blanks of other scripts",
         "\xD9\xA3\xD9\xA4\xC2\xA0x 7\n",
         "\\d+\\s",
         true,
         P,
         65536,
         {{0, 6, 10}}},
    };
    // Each row runs with and without the screening. Screening may save work but must not add, drop
    // or reorder a mark, so both runs share one expected list.
    for (const Case& c : cases)
        for (bool prefilter : {true, false}) {
            QTemporaryDir dir;
            const XRamLayer layer = run(dir, c.content, QString::fromUtf8(c.expression), c.regEx,
                                        c.scope, c.maxLine, nullptr, prefilter);
            EXPECT_EQ(marksOf(layer), c.expected) << c.name << (prefilter ? "" : ", no prefilter");
            EXPECT_EQ(layer.id, 0u) << c.name;
            EXPECT_TRUE(layer.enabled) << c.name;
        }
}

// A UTF-8 byte-order mark at the start of a file is no part of the first line's text: words
// and anchors see the text after it, marks stay file byte offsets. Elsewhere the bytes stay.
TEST(ContentFind, ByteOrderMarkIsNoPartOfTheFirstLine) {
    const auto P = XContentFilter::Paragraph;
    const auto F = XContentFilter::File;
    const auto S = XContentFilter::Sentence;
    const QByteArray bom = "\xEF\xBB\xBF";
    const QByteArray text = "hello world\nhello\n";
    // The mark takes bytes 0 to 2, so the first "hello" stands at 3 to 8, and the second at 15 to
    // 20, since "hello world" with its line feed is 12 bytes. Without the mark the same hits lie 3
    // bytes lower. An incomplete mark of two bytes stays text: "." matches each byte by itself,
    // while the NOT marks both as one line.
    const std::vector<Case> cases = {
        {"whole word", bom + text, "hello{w}", false, P, 65536, {{3, 8, 10}, {15, 20, 10}}},
        {"whole word in File scope",
         bom + text,
         "hello{w}",
         false,
         F,
         65536,
         {{3, 8, 10}, {15, 20, 10}}},
        {"whole word in Sentence scope",
         bom + "hello. Hello\n",
         "hello{w,i}",
         false,
         S,
         65536,
         {{3, 8, 10}, {10, 15, 10}}},
        {"anchored regular expression",
         bom + text,
         "^hello",
         true,
         P,
         65536,
         {{3, 8, 10}, {15, 20, 10}}},
        {"anchored regular expression in File scope",
         bom + text,
         "^hello",
         true,
         F,
         65536,
         {{3, 8, 10}, {15, 20, 10}}},
        {"literal", bom + text, "hello", false, P, 65536, {{3, 8, 10}, {15, 20, 10}}},
        {"not marks the text after it",
         bom + "ab\ncd\n",
         "~x",
         false,
         P,
         65536,
         {{3, 5, 11}, {6, 8, 11}}},
        {"without the mark, whole word",
         text,
         "hello{w}",
         false,
         P,
         65536,
         {{0, 5, 10}, {12, 17, 10}}},
        {"without the mark, anchored regular expression",
         text,
         "^hello",
         true,
         P,
         65536,
         {{0, 5, 10}, {12, 17, 10}}},
        {"a mark alone leaves an empty file", bom, "~x", false, P, 65536, {}},
        {"a mark alone, empty matches", bom + "\n", "x*", true, P, 65536, {}},
        {"two bytes of a mark are text", "\xEF\xBB", ".", true, P, 65536, {{0, 1, 10}, {1, 2, 10}}},
        {"two bytes of a mark are a line", "\xEF\xBB", "~x", false, P, 65536, {{0, 2, 11}}},
        {"a mark on a later line stays", "x\n" + bom + "hello\n", "^hello", true, P, 65536, {}},
        // Taken for binary by the escape byte: the mark still opens no line.
        {"binary file, whole word",
         bom + "hello world\x1B\nhello\n",
         "hello{w}",
         false,
         P,
         65536,
         {{3, 8, 10}, {16, 21, 10}}},
        {"binary file, anchored regular expression in File scope",
         bom + "hello world\x1B\nhello\n",
         "^hello",
         true,
         F,
         65536,
         {{3, 8, 10}, {16, 21, 10}}},
    };
    for (const Case& c : cases)
        for (bool prefilter : {true, false}) {
            QTemporaryDir dir;
            const XRamLayer layer = run(dir, c.content, QString::fromUtf8(c.expression), c.regEx,
                                        c.scope, c.maxLine, nullptr, prefilter);
            EXPECT_EQ(marksOf(layer), c.expected) << c.name << (prefilter ? "" : ", no prefilter");
            // A one-sided check: rows with the escape byte must be flagged as binary, and nothing
            // is asked of the others.
            EXPECT_TRUE(layer.binaryFile || !c.content.contains('\x1B')) << c.name;
        }
}

// The filter is never compiled, so it has neither symbols nor a regular expression. find() then
// returns no marks for a file that does have text, rather than matching everywhere.
TEST(ContentFind, EmptyExpressionGivesNoMarks) {
    QTemporaryDir dir;
    XContentFilter f;
    f.scope = XContentFilter::Paragraph;
    XLineReaderDA reader;
    ASSERT_TRUE(reader.openFile(writeTemp(dir, "abc\n"), 65536, true));
    EXPECT_EQ(f.find(0, reader).size(), 0);
}

// The sentences adjoin without gaps: each keeps its closing "." or "!", and the blank after it
// opens the next one. "One." is 4 bytes at 100, " Two!" is 5 at 104, and the last starts at 109.
// That is why the row "not per sentence" in the table marks 9 to 15, blank included.
TEST(ContentFind, SentencesOfAParagraph) {
    XLineInfo entry;
    entry.posMemory = 100;
    const auto s = XContentFilter::create_sentences_from_paragraph(
        entry, QString::fromUtf8("One. Two! Thr\xC3\xA9"));
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].posMemory, 100u);
    EXPECT_EQ(s[0].len, 4u);
    EXPECT_EQ(s[1].posMemory, 104u);
    EXPECT_EQ(s[1].len, 5u);
    EXPECT_EQ(s[2].posMemory, 109u);
    EXPECT_EQ(s[2].len, 6u);  // " Thré": the last sentence in UTF-8 bytes too
    // The paragraph text came without a line end, so the last sentence has none to add to its
    // length.
    EXPECT_EQ(s[2].lenWithLineEnd, 6u);
}

// Instead of listing offsets, this cuts each mark's bytes out of the content and compares them
// with the term. That exposes any slip between positions in the decoded text and bytes in the
// file: the non-BMP character is two QChars but four bytes, the stray byte one of each.
TEST(ContentFind, MarkBytesEqualTheTermOverMixedText) {
    // Cyrillic, a non-BMP character, a stray Latin-1 byte and wrapped long lines.
    QByteArray content;
    for (int i = 0; i < 40; ++i) {
        content += "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 mir \xF0\x9F\x98\x80 ";
        content += (i % 3 == 0) ? "\xE9 " : "";
        content += "\xD0\xBC\xD0\xB8\xD1\x80";  // мир
        // A line feed after every fifth round gives eight lines of nearly 150 bytes. They stay
        // whole under a maximum of 65536 and are cut under 64.
        content += (i % 5 == 4) ? "\n" : " ";
    }
    const std::vector<QByteArray> terms = {"\xD0\xBC\xD0\xB8\xD1\x80", "mir", "\xF0\x9F\x98\x80",
                                           "\xD0\x9F\xD1\x80"};
    for (bool prefilter : {true, false})
        for (unsigned maxLine : {65536u, 64u}) {
            for (auto scope :
                 {XContentFilter::File, XContentFilter::Paragraph, XContentFilter::Sentence}) {
                for (const QByteArray& term : terms) {
                    SCOPED_TRACE(vektest::rowLabel(terms, term));
                    QTemporaryDir dir;
                    const XRamLayer layer = run(dir, content, QString::fromUtf8(term), false, scope,
                                                maxLine, nullptr, prefilter);
                    // Needed before the loop: an empty layer would pass it without a single
                    // comparison.
                    ASSERT_GT(layer.size(), 0) << term.toStdString();
                    for (const XRam& m : layer)
                        EXPECT_EQ(content.mid(m.start, m.end - m.start), term)
                            << term.toStdString() << " at " << m.start;
                }
            }
        }
}

namespace {

// The evaluation of one paragraph at a time, reached from outside.
class ParagraphFilter : public XContentFilter {
public:
    // Evaluates one entry by itself, without the scan for lines that find() performs, and so
    // serves as the reference for the comparisons below. Evaluation consumes symbols through the
    // filter's own read position. Without the first seekHome() a second paragraph would begin
    // wherever the previous one stopped; the last one leaves the filter ready for a find().
    XRamLayer inParagraph(const XLineInfo& entry, const QString& text) const {
        seekHome();
        XRamLayer layer =
            regExMode ? rx_find_in_paragraph(0, entry, text) : find_in_paragraph(0, entry, text);
        seekHome();
        return layer;
    }
};

}  // namespace

// Paragraphs are found in the bytes: the marks are those of the index's joined pieces, each
// evaluated alone, with the index built or not, screened or not; over CR LF, empty lines,
// lines cut into pieces (a term across a cut), several bytes a character, a last line without
// a line feed and an empty file.
TEST(ContentFind, ParagraphsOfTheBytesAreThoseOfTheIndex) {
    QByteArray wide;  // pieces of 8 bytes with terms across every cut
    // Three rounds add 3 + 4 + 4 = 11 bytes. As 8 does not divide 11, multiples of 8 fall at
    // changing places in the pattern: between "a" and "b", beside a blank, near the two-byte
    // letter.
    for (int i = 0; i < 40; ++i) wide += (i % 3 == 0 ? "ab " : i % 3 == 1 ? "xa b" : "ba\xC3\xA4");
    // "filler line" holds neither "a" nor "b", so 500 of them make a long stretch that the
    // screening can jump over. In the last two texts the line is 7 + 2 = 9 or 65535 + 2 = 65537
    // bytes, one more than a maximum, so the cut falls between "a" and "b".
    const std::vector<QByteArray> texts = {
        "",
        "a",
        "a\n",
        "\n\n\na b\n\n",
        "x a\r\nb y\r\n\r\na\r",
        "b only\nthen a\nboth a b\nab ba\n",
        wide + "\n" + wide + "\r\n" + wide,
        "\xC3\xA4 a \xC3\xA4"
        "b\n\xE2\x82\xAC\xE2\x82\xAC ab\nno\nA B a\n",
        QByteArray("filler line\n").repeated(500) + "a b\n" + QByteArray("b\n").repeated(300) +
            "last a",
        // Lines of one byte more than the longest entry, a term across the cut.
        "xxxxxxxab\nxxxxxxxab",
        QByteArray(65535, 'x') + "ab\n" + QByteArray(65535, 'x') + "ab",
    };
    // The flag says whether the text is a regular expression. "~b" matters for the screening in
    // particular, because it marks lines that do not contain its term.
    const std::vector<std::pair<const char*, bool>> expressions = {
        {"a", false},      {"ab", false},    {"a{w}", false},
        {"A{i}", false},   {"a & b", false}, {"a | b", false},
        {"a & ~b", false}, {"~b", false},    {"(a | ab) & b", false},
        {"a+b?", true},    {"\\bba", true},
    };
    for (const unsigned maxLine : {8u, 65536u})
        for (std::size_t t = 0; t < texts.size(); ++t)
            for (const auto& e : expressions) {
                SCOPED_TRACE(QStringLiteral("text %1, %2, max %3")
                                 .arg(t)
                                 .arg(QLatin1String(e.first))
                                 .arg(maxLine)
                                 .toStdString());
                QTemporaryDir dir;
                const QString path = writeTemp(dir, texts[t]);
                ParagraphFilter f;
                ASSERT_TRUE(f.createSymbols(QString::fromUtf8(e.first), e.second));
                f.scope = XContentFilter::Paragraph;
                XLineReaderDA indexed;
                // The empty text is never opened. Its reader has no lines, so the expected list
                // stays empty, and find() has to cope with a reader in that state.
                if (!texts[t].isEmpty()) {
                    ASSERT_TRUE(indexed.openFile(path, maxLine, true));
                }
                // The expected marks, built paragraph by paragraph from the index. The four
                // searches below are all measured against this one list.
                std::vector<Mark> want;
                for (unsigned i = 0; i < indexed.countLines();) {
                    XLineInfo paragraph;
                    // Joins the pieces of one line, starting at entry i, into paragraph and
                    // returns the index of the last piece; adding 1 leads to the next line. With a
                    // maximum of 8, "xxxxxxxab" fills entries 0 and 1, so the loop goes from 0 to
                    // 2. A plain step by one would evaluate the tail "b" again as a line.
                    i = XContentFilter::accumulate_line_info(indexed, i, paragraph) + 1;
                    // An empty line gives no marks, not even for "~b", which would otherwise mark
                    // a stretch of no length.
                    if (paragraph.len == 0) continue;
                    const std::vector<Mark> marks =
                        marksOf(f.inParagraph(paragraph, indexed.lineAt(paragraph)));
                    want.insert(want.end(), marks.begin(), marks.end());
                }
                for (const bool prefilter : {true, false}) {
                    // The same compiled filter serves every search of this text. Only the
                    // screening changes between rounds, so each find() has to leave the filter fit
                    // for the next.
                    f.prefilter = prefilter;
                    EXPECT_EQ(marksOf(f.find(0, indexed)), want) << "indexed " << prefilter;
                    // Opened without an index, so find() has to work out the line ends and the
                    // joined paragraphs from the bytes alone.
                    XLineReaderDA bare;
                    if (!texts[t].isEmpty()) {
                        ASSERT_TRUE(bare.openFile(path, maxLine, false));
                    }
                    EXPECT_EQ(marksOf(f.find(0, bare)), want) << "not indexed " << prefilter;
                }
            }
}

namespace {

// The hits of one term in the File scope as the line index gives them: each entry (a line, or a
// piece of a longer one) searched alone, the byte-order mark left out of the first.
std::vector<Mark> termInEntries(XLineReaderDA& indexed, const QString& term) {
    // Unlike the paragraph test, this does not join the pieces of a cut line: in File scope a term
    // that lies across a cut is no hit. The expression must be a single term, since joining the
    // hits of several is left to the caller.
    ParagraphFilter f;
    EXPECT_TRUE(f.createSymbols(term, false));
    // Keeps the reference independent of the screening it is compared with.
    f.prefilter = false;
    std::vector<Mark> out;
    for (unsigned i = 0; i < indexed.countLines(); ++i) {
        // A copy, because skipping the byte-order mark changes the entry's position and length.
        // That step comes before the length check, since a line holding only the mark becomes
        // empty, and before lineAt(), which reads the text the entry describes.
        XLineInfo entry = indexed.lineInfoAt(i);
        const char* bytes = indexed.cStringAt(entry);
        vek::skipByteOrderMark(bytes, entry);
        if (entry.len == 0) continue;
        const std::vector<Mark> marks = marksOf(f.inParagraph(entry, indexed.lineAt(entry)));
        out.insert(out.end(), marks.begin(), marks.end());
    }
    return out;
}

}  // namespace

// The File scope finds its lines in the bytes: its marks are those of the index's entries, each
// searched alone for every term, with the index built or not, screened or not; over CR LF, empty
// lines, a lone CR, a byte-order mark, tabs, lines cut into pieces (terms across the cuts, one
// line longer than the default maximum), Cyrillic, a last line without a line feed and an empty
// file. A file taken for binary is one without an index too.
TEST(ContentFind, FileScopeUnitsAreTheIndexEntries) {
    QByteArray wide;  // pieces of 8 bytes with terms across every cut
    for (int i = 0; i < 40; ++i) wide += (i % 3 == 0 ? "ab " : i % 3 == 1 ? "xa\tb" : "ba\xC3\xA4");
    QByteArray huge;  // one line of more than 64 KiB, no delimiter in long stretches
    // One round in seven holds the letters to be found, in both cases and in two scripts. The six
    // rounds after it are "x" without a blank, so hits lie far apart and some stretches offer no
    // word end.
    for (int i = 0; i < 3000; ++i)
        huge += i % 7 == 0 ? "Ab a\xD0\xB4\xD0\x94 " : "xxxxxxxxxxxxxxxxxxxxxxx";
    const QByteArray cyrillic =
        "\xD0\x94\xD0\xB0 \xD0\xB4\xD0\xB0\xD0\xB4\xD0\xB0.\n\xD0\xB4"
        "a";
    const std::vector<QByteArray> texts = {
        "",
        "a",
        "a\n",
        "\n\n\na b\n\n",
        "x a\r\nb y\r\n\r\na\r",
        "\r",
        "\xEF\xBB\xBF"
        "ab a\r\n\tb a\n",
        "\xEF\xBB\xBF"
        "a",
        "b only\nthen a\nboth a b\nab ba\n",
        "\ta\tb\t\n\t\tab\t\n",
        wide + "\n" + wide + "\r\n" + wide,
        huge + "\n" + huge + "\r\nab\n" + huge,
        cyrillic,
        "bin\x1B a\nab\n",
        QByteArray("filler line\n").repeated(500) + "a b\n" + QByteArray("b\n").repeated(300) +
            "last a",
        // Lines of one byte more than the longest entry, a term across the cut.
        "xxxxxxxab\nxxxxxxxab",
        QByteArray(65535, 'x') + "ab\n" + QByteArray(65535, 'x') + "ab",
    };
    // Each expression with the way its marks follow from its terms' hits.
    using Hits = std::vector<std::vector<Mark>>;
    // A small model of the File scope. Terms are judged over the whole file there, so the result
    // of an expression follows from the complete hit lists of its terms. The function reads the
    // lists by index, so the order of terms must match: h[0] belongs to the first, h[1] to the
    // second.
    struct Expression {
        const char* text;
        std::vector<const char*> terms;
        std::function<std::vector<Mark>(const Hits&)> marks;
    };
    const auto alone = [](const Hits& h) { return h[0]; };
    // An AND needs a hit of each side anywhere in the file, not in the same line. The result is
    // the left list followed by the right one; a mark that both hold stays once, at its place on
    // the left.
    const auto both = [](const Hits& h) {
        if (h[0].empty() || h[1].empty()) return std::vector<Mark>();
        std::vector<Mark> out = h[0];
        for (const Mark& m : h[1])
            if (std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
        return out;
    };
    // The rows state how File scope differs from a search by line. An OR takes the right side only
    // if the left has no hit in the whole file. A single "b" anywhere voids "a & ~b". "~b" alone
    // gives no marks, whatever the file holds.
    const std::vector<Expression> expressions = {
        {"a", {"a"}, alone},
        {"ab", {"ab"}, alone},
        {"a{w}", {"a{w}"}, alone},
        {"A{i}", {"A{i}"}, alone},
        {"\xD0\x94{i}", {"\xD0\x94{i}"}, alone},
        {"\xD0\xB4\xD0\xB0{i,w}", {"\xD0\xB4\xD0\xB0{i,w}"}, alone},
        {"a{3}",
         {"a"},
         [](const Hits& h) {
             // The term is listed without its minimum so that its hits can be counted here. The
             // minimum is met over the whole file and the search stops there: two hits give
             // nothing, five give the first three.
             return h[0].size() < 3 ? std::vector<Mark>()
                                    : std::vector<Mark>(h[0].begin(), h[0].begin() + 3);
         }},
        {"a & b", {"a", "b"}, both},
        {"ab{i} & \xD0\xB4", {"ab{i}", "\xD0\xB4"}, both},
        {"a | b", {"a", "b"}, [](const Hits& h) { return h[0].empty() ? h[1] : h[0]; }},
        {"a & ~b",
         {"a", "b"},
         [](const Hits& h) { return h[1].empty() ? h[0] : std::vector<Mark>(); }},
        {"~b", {"b"}, [](const Hits&) { return std::vector<Mark>(); }},
    };
    for (const unsigned maxLine : {8u, 65536u})
        for (std::size_t t = 0; t < texts.size(); ++t) {
            if (maxLine < 64 && texts[t].size() > 65536) continue;  // meant for the default
            QTemporaryDir dir;
            const QString path = writeTemp(dir, texts[t]);
            // Opened once for each text and shared by all expressions, both to build the expected
            // marks and as the indexed side of the comparison.
            XLineReaderDA indexed;
            if (!texts[t].isEmpty()) {
                ASSERT_TRUE(indexed.openFile(path, maxLine, true));
            }
            for (const Expression& e : expressions) {
                SCOPED_TRACE(QStringLiteral("text %1, %2, max %3")
                                 .arg(t)
                                 .arg(QString::fromUtf8(e.text))
                                 .arg(maxLine)
                                 .toStdString());
                Hits hits;
                // Every term is searched alone first; only then does the row's function combine
                // the lists, so the expected marks never pass through the evaluation of operators.
                for (const char* term : e.terms)
                    hits.push_back(termInEntries(indexed, QString::fromUtf8(term)));
                const std::vector<Mark> want = e.marks(hits);
                XContentFilter f;
                ASSERT_TRUE(f.createSymbols(QString::fromUtf8(e.text), false));
                f.scope = XContentFilter::File;
                for (const bool prefilter : {true, false}) {
                    f.prefilter = prefilter;
                    const XRamLayer fromIndexed = f.find(0, indexed);
                    EXPECT_EQ(marksOf(fromIndexed), want) << "indexed " << prefilter;
                    XLineReaderDA bare;
                    if (!texts[t].isEmpty()) {
                        ASSERT_TRUE(bare.openFile(path, maxLine, false));
                    }
                    const XRamLayer fromBare = f.find(0, bare);
                    EXPECT_EQ(marksOf(fromBare), want) << "not indexed " << prefilter;
                    // Whether a file counts as binary must not depend on the index having been
                    // built.
                    EXPECT_EQ(fromBare.binaryFile, fromIndexed.binaryFile);
                    // Checked in both directions: the text with the escape byte must be flagged,
                    // and the others, the empty one included, must not be.
                    EXPECT_EQ(fromBare.binaryFile, texts[t].contains('\x1B'));
                }
            }
        }
}

// The content holds 2 + 6 = 8 hits. A limit of 5 cuts the search short, and a limit of 100 lets
// all of them through.
TEST_F(ContentFindLogged, LoweredMarkLimitWarnsAndStops) {
    QTemporaryDir dir;
    XContentFilter f;
    f.limits.maxMarks = 5;
    const XRamLayer layer =
        run(dir, "a a\na a a a a a\n", "a", false, XContentFilter::Paragraph, 65536, &f);
    // The layer may stop below the limit but must not pass it; the check further down adds that it
    // is not empty either.
    EXPECT_LE(layer.size(), 5);
    EXPECT_TRUE(log->waitFor(QStringLiteral("more than 5 marks")));
    // The layer tells that its count is a lower bound, plain and regular alike; below the
    // limit it does not.
    EXPECT_TRUE(layer.capped);
    EXPECT_GT(layer.size(), 0);
    for (bool regex : {false, true})
        for (qint32 limit : {5, 100}) {
            SCOPED_TRACE(QStringLiteral("regex:%1 limit:%2").arg(regex).arg(limit).toStdString());
            QTemporaryDir d;
            XContentFilter g;
            g.limits.maxMarks = limit;
            const XRamLayer l =
                run(d, "a a\na a a a a a\n", "a", regex, XContentFilter::Paragraph, 65536, &g);
            EXPECT_EQ(l.capped, limit == 5);
            // The full 8 marks come out exactly when the limit leaves room for them.
            EXPECT_EQ(l.size() == 8, limit == 100);
        }
}

TEST_F(ContentFindLogged, LoweredParagraphLimitSkipsTheLongLine) {
    QTemporaryDir dir;
    XContentFilter f;
    // The limit applies to each line by itself. The second line is longer than 10 bytes and is
    // left out, although it ends in an "a"; the search goes on with the third.
    f.limits.maxParagraphBytes = 10;
    const QByteArray content = "a\nxxxxxxxxxxxxxxxxa\na\n";
    const XRamLayer layer = run(dir, content, "a", false, XContentFilter::Paragraph, 65536, &f);
    const int last = content.lastIndexOf('a');
    EXPECT_EQ(marksOf(layer), (std::vector<Mark>{{0, 1, 10}, {last, last + 1, 10}}));
    EXPECT_TRUE(log->waitFor(QStringLiteral("skipped")));
    EXPECT_TRUE(log->contains(QStringLiteral("line:2")));
    EXPECT_EQ(layer.tooLong, 1);  // it may hold hits: the marks may lack some
}

// A search that lists the skipped lines too long to evaluate, between and around its hits, by
// their line numbers, with and without the screening (which jumps over lines with no needle).
TEST_F(ContentFindLogged, EveryTooLongLineIsReportedWhereverItLies) {
    const QByteArray content = "a\n" + QByteArray(20, 'x') + "\n\nb\n" + QByteArray(11, 'y') +
                               "\r\n" + QByteArray(10, 'z') + "\na\n" + QByteArray(15, 'w');
    for (const bool prefilter : {true, false}) {
        SCOPED_TRACE(prefilter);
        QTemporaryDir dir;
        XContentFilter f;
        f.limits.maxParagraphBytes = 10;
        const XRamLayer layer =
            run(dir, content, "a", false, XContentFilter::Paragraph, 65536, &f, prefilter);
        const int last = content.lastIndexOf('a');
        EXPECT_EQ(marksOf(layer), (std::vector<Mark>{{0, 1, 10}, {last, last + 1, 10}}));
        const auto lines = findtest::loggedLines(log);
        std::vector<QString> skipped;
        for (const auto& line : lines)
            if (line.text.contains(QStringLiteral("skipped")))
                skipped.push_back(line.text.mid(line.text.indexOf(QStringLiteral("line:"))));
        EXPECT_EQ(skipped, (std::vector<QString>{QStringLiteral("line:2"), QStringLiteral("line:5"),
                                                 QStringLiteral("line:8")}));
        // The log and this counter differ on purpose: all three long lines are reported, but only
        // one that might have given marks would be counted.
        EXPECT_EQ(layer.tooLong, 0);  // none holds the term
        // Without this the second round would find the three lines of the first as well.
        log->clear();
    }
}

// The lines too long to evaluate are counted as left out where their bytes may give marks,
// whether or not the screening skips lines: each gives a mark of a NOT alone, one holds "y",
// none holds both "a" and "w".
TEST(ContentFind, TooLongLinesAreCountedWhereTheyMayGiveMarks) {
    const QByteArray content = "a\n" + QByteArray(20, 'x') + "\n\nb\n" + QByteArray(11, 'y') +
                               "\r\n" + QByteArray(10, 'z') + "\na\n" + QByteArray(15, 'w');
    // "a & w" counts nothing, since the line of "w" holds no "a", while "a | w" counts that line.
    // In the last row each long line holds one of the alternatives, hence 3. The line of ten "z"
    // is within the limit and adds to no count, not even for "~a".
    const std::vector<std::pair<const char*, int>> counts = {
        {"a", 0}, {"~a", 3}, {"y", 1}, {"a & w", 0}, {"a | w", 1}, {"x | y{i} | w", 3}};
    for (const bool prefilter : {true, false})
        for (const auto& [expression, count] : counts)
            for (const auto scope : {XContentFilter::Paragraph, XContentFilter::Sentence}) {
                QTemporaryDir dir;
                XContentFilter f;
                f.limits.maxParagraphBytes = 10;
                EXPECT_EQ(run(dir, content, QString::fromLatin1(expression), false, scope, 65536,
                              &f, prefilter)
                              .tooLong,
                          count)
                    << expression << " " << scope << " " << prefilter;
            }
}

// The depth is checked during evaluation, not during compiling: the brackets are balanced, so
// createSymbols() succeeds and only find() refuses.
TEST_F(ContentFindLogged, DeepBracketsGiveAnEmptyLayerAndOneError) {
    QTemporaryDir dir;
    const QString expr =
        QString(10000, QLatin1Char('(')) + QStringLiteral("a") + QString(10000, QLatin1Char(')'));
    XContentFilter f;
    ASSERT_TRUE(f.createSymbols(expr, false));
    f.scope = XContentFilter::Paragraph;
    XLineReaderDA reader;
    ASSERT_TRUE(reader.openFile(writeTemp(dir, "a\na\n"), 65536, true));
    EXPECT_EQ(f.find(0, reader).size(), 0);
    EXPECT_TRUE(log->waitFor(QStringLiteral("brackets nested deeper than 256")));
    // Both lines of the file hold the term, yet the error comes once for the search and not once
    // for each line.
    EXPECT_EQ(log->count(QStringLiteral("brackets nested deeper")), 1);
    // Within the limit the same shape works.
    XContentFilter g;
    // 200 levels are below the limit of 256, so the brackets change nothing and each of the two
    // lines gives its mark. The reader from the refused search is used again.
    ASSERT_TRUE(g.createSymbols(
        QString(200, QLatin1Char('(')) + QStringLiteral("a") + QString(200, QLatin1Char(')')),
        false));
    g.scope = XContentFilter::Paragraph;
    EXPECT_EQ(g.find(0, reader).size(), 2);
}

// A level left early skips its rest; only an operator that ends the expression makes that
// skip read past the end, which logs one ERROR. A level settled at its last symbol logs none.
TEST_F(ContentFindLogged, SkipReadsPastTheEndOnlyAfterAFinalOperator) {
    // In "a & b" the failing "b" is the last symbol, so nothing remains to be skipped. In the
    // bracketed forms the level stands on its ")" when it fails, and the skip has no further
    // symbol of that level to read.
    const std::vector<std::pair<const char*, const char*>> settledAtTheEnd = {
        {"a & b", "a\n"}, {"a & ~b", "a b\n"}, {"(a & b)", "a\n"}, {"(a & ~b)", "a b\n"}};
    for (const auto& c : settledAtTheEnd) {
        QTemporaryDir dir;
        // The screening is off because "a" alone lacks the "b" of the expression: the line could
        // be passed over without being evaluated, and the reads under test would not happen.
        EXPECT_EQ(run(dir, c.second, QString::fromUtf8(c.first), false, XContentFilter::Paragraph,
                      65536, nullptr, false)
                      .size(),
                  0)
            << c.first;
    }
    QTemporaryDir dir;
    // The symbols are 0 "(", 1 "a", 2 "&", 3 "b", 4 ")" and 5 "&". After the failed bracket the
    // final "&" is read, the position is 6, and the look at what follows it falls outside 0 ... 5.
    EXPECT_EQ(run(dir, "a\n", QStringLiteral("(a & b) &"), false, XContentFilter::Paragraph, 65536,
                  nullptr, false)
                  .size(),
              0);
    const auto lines = findtest::loggedLines(log);
    // One line for all five searches, which also shows that the four before it logged nothing.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].level, vek::LOG_ERROR);
    EXPECT_EQ(lines[0].text,
              QStringLiteral("Group::next_symbol, index:6, index+offset: 6, must be 0 ... 5"));
}

TEST_F(ContentFindLogged, PresetCancelGivesAnEmptyLayer) {
    QTemporaryDir dir;
    XLineReaderDA reader;
    ASSERT_TRUE(reader.openFile(writeTemp(dir, "a\na\n"), 65536, true));
    // The flag is already set when the search starts. find() takes it by pointer, and the other
    // tests leave it out, so a search without one is allowed.
    std::atomic<bool> cancel{true};
    for (auto scope : {XContentFilter::File, XContentFilter::Paragraph}) {
        XContentFilter f;
        ASSERT_TRUE(f.createSymbols(QStringLiteral("a"), false));
        f.scope = scope;
        // Both lines would match, so only the flag can explain an empty layer. The two scopes are
        // tried because both have to honour it.
        EXPECT_EQ(f.find(0, reader, &cancel).size(), 0);
    }
    EXPECT_TRUE(log->waitFor(QStringLiteral("XContentFilter::find, cancelled")));
}

TEST_F(ContentFindLogged, HugeSparseFileIsNotSearched) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/huge.txt");
    {
        // The file is closed at the end of this block, so the two bytes are on disk before it is
        // resized by name.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("a\n");
    }
    // Growing the file writes no data, which takes little space where sparse files exist. The size
    // is 2147483649 bytes, just past 2147483647, the largest offset a signed 32-bit number can
    // hold. A system that cannot provide the file or its mapping skips the test.
    if (!QFile::resize(path, (qint64(1) << 31) + 1)) GTEST_SKIP() << "no sparse files here";
    XLineReaderDA reader;
    if (!reader.openFile(path, 65536, false)) GTEST_SKIP() << "cannot map 2 GiB here";
    XContentFilter f;
    ASSERT_TRUE(f.createSymbols(QStringLiteral("a"), false));
    // The first byte is a hit, so the empty layer shows that the search was refused as a whole and
    // not cut off at some offset.
    EXPECT_EQ(f.find(0, reader).size(), 0);
    EXPECT_TRUE(log->waitFor(QStringLiteral("file too large for marks")));
}

TEST_F(ContentFindLogged, FileTruncatedAfterOpening) {
    QTemporaryDir dir;
    QByteArray content;
    // 17 bytes a line make 68000 bytes, enough to span many memory pages.
    for (int i = 0; i < 4000; ++i) content += "line with a word\n";
    const QString path = writeTemp(dir, content);
    for (auto scope : {XContentFilter::File, XContentFilter::Paragraph}) {
        XLineReaderDA reader;
        ASSERT_TRUE(reader.openFile(path, 65536, true));
        // The reader stays open with an index of lines whose bytes are gone. The search has to
        // notice the new length and return no marks; on POSIX systems, touching a mapped page
        // beyond the end of its file raises a signal that ends the process by default.
        ASSERT_TRUE(QFile::resize(path, 0));
        XContentFilter f;
        ASSERT_TRUE(f.createSymbols(QStringLiteral("word"), false));
        f.scope = scope;
        EXPECT_EQ(f.find(0, reader).size(), 0);
        // Puts the content back for the next scope. The file closes when the round ends, so the
        // next reader opens it at full length.
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    // The log has to name the file concerned.
    EXPECT_TRUE(log->waitFor(path));
}
