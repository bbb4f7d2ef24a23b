/*
 * Checks how text is split into tokens, how single tokens are classified, how the read index
 * moves, and which characters the delimiter sets hold. Tokens are QStringRef views into the source
 * text, so each test keeps that text in a variable that lives as long as its tokens are used. The
 * delimiter part compares the sets with literal code tables and then tests whole-word detection,
 * once on QString positions and once on raw bytes.
 */
#include "TableRows.h"
#include "vek/XDelimiter.h"
#include "vek/XTokenizer.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cstring>
#include <set>

using vek::XDelimiter;
using vek::XTokenizer;

namespace {

const QString kExprDelims = QStringLiteral(" \t,{}+~!&()");

// Copies each view into a string of its own, so the result can be compared with a plain list.
QStringList texts(const XTokenizer& t) {
    QStringList out;
    for (const QStringRef& r : t) out << r.toString();
    return out;
}

// One splitting run: the input, the two switches and the tokens expected in order. With keepDelims
// set, each delimiter becomes a token of one character.
struct BuildCase {
    const char* name;
    QString text;
    QString delims;
    bool keepDelims;
    bool keepQuotes;
    QStringList expected;
};

}  // namespace

// With keepQuotes, delimiters inside a quoted run do not split it, and the quotes stay in the
// token. An unterminated quote at the start of a token yields nothing, so x "abc def gives only x,
// while one that follows token characters runs to the end, so ab"c d gives "c d. Without
// keepQuotes a quote is an ordinary character.
TEST(XTokenizer, BuildTokenTable) {
    const BuildCase cases[] = {
        {"expression with kept delimiters and quotes",
         QStringLiteral("cat (\"big dog\")"),
         kExprDelims,
         true,
         true,
         {"cat", " ", "(", "\"big dog\"", ")"}},
        {"pattern list",
         QStringLiteral("*.txt; *.doc"),
         QStringLiteral(" ,;"),
         false,
         false,
         {"*.txt", "*.doc"}},
        {"delimiters only", QStringLiteral(" ,; ,"), QStringLiteral(" ,;"), false, false, {}},
        {"delimiters only, kept",
         QStringLiteral(" ,;"),
         QStringLiteral(" ,;"),
         true,
         false,
         {" ", ",", ";"}},
        {"consecutive delimiters give no empty token",
         QStringLiteral("a,,b,"),
         QStringLiteral(","),
         true,
         false,
         {"a", ",", ",", "b", ","}},
        {"unterminated quote at the start",
         QStringLiteral("\"abc def ghi"),
         kExprDelims,
         true,
         true,
         {}},
        {"unterminated quote after a finished token",
         QStringLiteral("x \"abc def"),
         kExprDelims,
         false,
         true,
         {"x"}},
        {"quote directly after token characters",
         QStringLiteral("ab\"c d\"e"),
         kExprDelims,
         false,
         true,
         {"\"c d\"", "e"}},
        {"unclosed quote inside a token runs to the end",
         QStringLiteral("ab\"c d"),
         kExprDelims,
         false,
         true,
         {"\"c d"}},
        {"quotes not kept split at delimiters",
         QStringLiteral("\"big dog\""),
         QStringLiteral(" "),
         false,
         false,
         {"\"big", "dog\""}},
        {"empty text", QString(), kExprDelims, true, true, {}},
        {"non-ASCII text and delimiters",
         QStringLiteral("日本。語"),
         XDelimiter::sDelimAll,
         true,
         false,
         {"日本", "。", "語"}},
    };
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        XTokenizer t;
        const unsigned n = t.buildToken(c.text, c.delims, c.keepDelims, c.keepQuotes);
        EXPECT_EQ(texts(t), c.expected) << c.name;
        // The return value must be the number of tokens, including 0 when nothing is found.
        EXPECT_EQ(n, static_cast<unsigned>(c.expected.size())) << c.name;
    }
}

TEST(XTokenizer, WhiteSpaceRemovalAndClassification) {
    const QString expr = QStringLiteral("cat (\"big dog\") + 12 \t 3.5");
    XTokenizer t(expr, kExprDelims, true, true);
    // Moves the read index off 0 first, so that the check below can show the removal resets it.
    t.nextToken();
    t.remove_White_Space_Token();
    EXPECT_EQ(texts(t), (QStringList{"cat", "(", "\"big dog\"", ")", "+", "12", "3.5"}));
    EXPECT_FALSE(t.is_Number());  // read index back at 0
    // Positions count in the cleaned list: 1 is the opening bracket, 2 the quoted text, 3 the
    // closing bracket, 4 the plus, 5 is 12 and 6 is 3.5.
    EXPECT_TRUE(t.is_Bracket_open(QStringLiteral("{(["), 1));
    EXPECT_TRUE(t.is_String(2));
    EXPECT_EQ(XTokenizer::get_String(t[2]).toString(), QStringLiteral("big dog"));
    EXPECT_TRUE(t.is_Bracket_close(QStringLiteral("})]"), 3));
    EXPECT_TRUE(t.is_Operator(QStringLiteral("+-*/^~"), 4));
    EXPECT_TRUE(t.is_Number(5));
    // is_Number accepts whole numbers only; 3.5 passes is_RealNumber alone.
    EXPECT_FALSE(t.is_Number(6));
    EXPECT_TRUE(t.is_RealNumber(6));
}

TEST(XTokenizer, StaticTokenTests) {
    // The rows below cut their tokens out of this string by offset and length, for instance 42 at
    // offset 9. Any change here shifts the offsets of the rows after it.
    const QString s = QStringLiteral("\" \"\" \"x\" 42 -7 4.5e3 1,5 \t x");
    struct Row {
        QStringRef token;
        // A whole number sets both number and real, while 4.5e3 sets real only. An empty token
        // counts as white space.
        bool number, real, string, white;
    };
    const Row rows[] = {
        {s.midRef(0, 1), false, false, true, false},    // lone quote
        {s.midRef(2, 2), false, false, true, false},    // ""
        {s.midRef(5, 3), false, false, true, false},    // "x"
        {s.midRef(9, 2), true, true, false, false},     // 42
        {s.midRef(12, 2), true, true, false, false},    // -7
        {s.midRef(15, 5), false, true, false, false},   // 4.5e3
        {s.midRef(21, 3), false, false, false, false},  // 1,5 (no locale comma)
        {s.midRef(24, 3), false, false, false, true},   // blank, tab, blank
        {s.midRef(26, 0), false, false, false, true},   // empty
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(vektest::rowLabel(rows, r));
        const std::string what = r.token.toString().toStdString();
        EXPECT_EQ(XTokenizer::is_Number(r.token), r.number) << what;
        EXPECT_EQ(XTokenizer::is_RealNumber(r.token), r.real) << what;
        EXPECT_EQ(XTokenizer::is_String(r.token), r.string) << what;
        EXPECT_EQ(XTokenizer::is_WhiteSpace(r.token), r.white) << what;
    }
    // A lone quote strips to nothing, and text without quotes comes back unchanged.
    EXPECT_TRUE(XTokenizer::get_String(s.midRef(0, 1)).isEmpty());
    EXPECT_EQ(XTokenizer::get_String(s.midRef(9, 2)).toString(), QStringLiteral("42"));
    EXPECT_TRUE(XTokenizer::is_One_of_these_Chars(s.midRef(0, 1), QStringLiteral("\"")));
    // The test wants a token of exactly one character, so two quotes fail although each is in the
    // set.
    EXPECT_FALSE(XTokenizer::is_One_of_these_Chars(s.midRef(2, 2), QStringLiteral("\"")));
    EXPECT_EQ(XTokenizer::removeWhitespace(QStringLiteral(" a\tb\r\nc d ")),
              QStringLiteral("abcd"));
}

TEST(XTokenizer, ReadIndexAtTheEdges) {
    const QString text = QStringLiteral("one two");
    XTokenizer t(text, QStringLiteral(" "), false, false);
    ASSERT_EQ(t.size(), 2u);

    EXPECT_TRUE(t.tokenAt(t.size()).isEmpty());
    // The cast selects the const overload, which must also give an empty token for a position far
    // out of range.
    EXPECT_TRUE(static_cast<const XTokenizer&>(t).tokenAt(99).isEmpty());
    EXPECT_EQ(t.lastToken().toString(), QStringLiteral("two"));

    t.putBack();  // at 0 it stays at 0
    // rest() is the token count minus the read index, here 2 - 0.
    EXPECT_EQ(t.rest(), 2);
    EXPECT_TRUE(t.is_Next_Token(QStringLiteral("one")));

    EXPECT_EQ(t.nextToken().toString(), QStringLiteral("one"));
    // The argument is an offset from the read index: 1 + 1 is position 2, one past the last token.
    EXPECT_EQ(t.currentToken(1).toString(), QString());  // beyond the end
    EXPECT_EQ(t.nextToken().toString(), QStringLiteral("two"));
    EXPECT_FALSE(t.hasMoreToken());
    EXPECT_TRUE(t.nextToken().isEmpty());
    EXPECT_TRUE(t.nextToken().isEmpty());
    // Four calls of nextToken have put the index at 4, and 2 - 4 gives -2. Code that loops on
    // rest() must therefore expect negative values.
    EXPECT_EQ(t.rest(), -2);  // the read index keeps rising past the end
    EXPECT_FALSE(static_cast<bool>(t));

    // Each call takes back one step, including steps made past the end: three of them bring the
    // index from 4 to 1, which is "two" again.
    t.putBack();
    t.putBack();
    t.putBack();
    EXPECT_TRUE(t.hasMoreToken());
    EXPECT_EQ(t.nextToken().toString(), QStringLiteral("two"));

    t.seekHome();
    EXPECT_EQ(t.rest(), 2);

    // Rebuilding replaces the tokens but leaves the read index where it was.
    t.nextToken();
    const QString other = QStringLiteral("a b c");
    t.buildToken(other, QStringLiteral(" "), false, false);
    // The index was 1 before the rebuild, so reading goes on at the second new token. A caller
    // that wants to start at "a" has to call seekHome.
    EXPECT_EQ(t.currentToken().toString(), QStringLiteral("b"));

    XTokenizer empty;
    EXPECT_TRUE(empty.firstToken().isEmpty());
    EXPECT_TRUE(empty.lastToken().isEmpty());
    EXPECT_FALSE(empty.hasMoreToken());
}

TEST(XTokenizer, NumberReadersAdvanceAndGiveZeroForNonNumbers) {
    const QString text = QStringLiteral("12 x 3.5 -4 y");
    // The tokenizer is const, yet the number readers move its read index; constness does not mean
    // that the position stays put.
    const XTokenizer t(text, QStringLiteral(" "), false, false);
    EXPECT_EQ(t.nextInt(), 12);
    // The token is consumed even though it is no number, otherwise the next call could not reach
    // 3.5. A result of 0 alone does not tell a real zero from a failed read.
    EXPECT_EQ(t.nextInt(), 0);  // "x"
    EXPECT_DOUBLE_EQ(t.nextDouble(), 3.5);
    EXPECT_EQ(t.nextInt(), -4);
    EXPECT_DOUBLE_EQ(t.nextDouble(), 0.0);  // "y"
    EXPECT_EQ(t.rest(), 0);
    EXPECT_EQ(t.nextInt(), 0);  // past the end
}

TEST(XTokenizer, CopyMoveAndFill) {
    const QString text = QStringLiteral("b a b c");
    XTokenizer t(text, QStringLiteral(" "), false, false);
    t.nextToken();

    XTokenizer copy(t);
    EXPECT_EQ(texts(copy), texts(t));
    // The read position is copied along with the tokens: four tokens, one of them read, leaves 3.
    EXPECT_EQ(copy.rest(), 3);

    XTokenizer moved(std::move(t));
    EXPECT_EQ(moved.size(), 4u);
    EXPECT_EQ(moved.rest(), 3);
    EXPECT_EQ(t.size(), 0u);  // NOLINT(bugprone-use-after-move): a move leaves it empty
    // The read index of the source is reset too; a leftover index of 1 would give -1 here.
    EXPECT_EQ(t.rest(), 0);

    XTokenizer assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.size(), 4u);
    EXPECT_EQ(moved.size(), 0u);  // NOLINT(bugprone-use-after-move)

    std::set<QString> set;
    assigned.fill(set);
    // Four tokens become three entries because the set merges the repeated "b".
    EXPECT_EQ(set, (std::set<QString>{"a", "b", "c"}));
}

TEST(XDelimiter, Sets) {
    // Written as codes so that the order and every byte are fixed. 0x2F stands in it twice, so the
    // 33 bytes name 32 different characters, and dropping the repeat would break the size checks.
    const unsigned char ascii[] = {0x20, 0x09, 0x7B, 0x2C, 0x3B, 0x3A, 0x2E, 0x2F, 0x7D,
                                   0x28, 0x29, 0x5B, 0x5D, 0x40, 0x5C, 0x2B, 0x2D, 0x2A,
                                   0x2F, 0x25, 0x5E, 0x23, 0x21, 0x3F, 0x3C, 0x3E, 0x7C,
                                   0x26, 0x7E, 0x3D, 0x22, 0x27, 0x60};
    // The array has no terminating NUL, so its size is compared with strlen directly. This must
    // hold before memcmp reads that many bytes.
    ASSERT_EQ(std::strlen(XDelimiter::pDelimASCII), sizeof ascii);
    EXPECT_EQ(std::memcmp(XDelimiter::pDelimASCII, ascii, sizeof ascii), 0);
    EXPECT_STREQ(XDelimiter::pDelimASCII_Sentence, ".!?");
    EXPECT_EQ(XDelimiter::sDelimAscii, QString::fromLatin1(XDelimiter::pDelimASCII));
    EXPECT_EQ(XDelimiter::sDelimAscii_Sentence, QStringLiteral(".!?"));

    const char16_t cjk[] = {0x3002, 0xFF01, 0xFF0E, 0xFF0C, 0xFF1F, 0xFF1A, 0x2026, 0xFF08,
                            0xFF09, 0x9AD8, 0x201D, 0x300A, 0x300B, 0x201C, 0x3000};
    // Both sizes are asserted first because the loop indexes up to 14 in each container.
    ASSERT_EQ(XDelimiter::sDelimChinese.size(), 15);
    ASSERT_EQ(XDelimiter::arDelimChinese.size(), 15u);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(XDelimiter::sDelimChinese.at(i).unicode(), cjk[i]) << i;
        // All these code points lie between U+0800 and U+FFFF, which UTF-8 encodes in three bytes.
        EXPECT_EQ(std::strlen(XDelimiter::arDelimChinese[i]), 3u) << i;
        EXPECT_EQ(QString::fromUtf8(XDelimiter::arDelimChinese[i]), QString(QChar(cjk[i]))) << i;
    }
    // 33 ASCII characters plus 15 others; the sentence set below is 3 + 15 = 18.
    EXPECT_EQ(XDelimiter::sDelimAll.size(), 48);
    EXPECT_EQ(XDelimiter::sDelimAll, XDelimiter::sDelimAscii + XDelimiter::sDelimChinese);
    EXPECT_EQ(XDelimiter::sDelimAll_Sentence.size(), 18);
    EXPECT_EQ(XDelimiter::sDelimAll_Sentence, QStringLiteral(".!?") + XDelimiter::sDelimChinese);
    // The quick test of a sentence end answers as the set for every UTF-16 unit.
    for (int u = 0; u <= 0xFFFF; ++u) {
        // The counter is an int because a char16_t would wrap from 0xFFFF to 0 and the loop would
        // never end. ASSERT stops at the first mismatch instead of reporting thousands.
        const QChar c(static_cast<char16_t>(u));
        ASSERT_EQ(XDelimiter::isSentenceEnd(c), XDelimiter::sDelimAll_Sentence.contains(c)) << u;
    }
}

TEST(XDelimiter, IsWordOnText) {
    struct Row {
        QString text;
        // Both positions are inclusive: in "a cat." the range 2 to 4 is "cat", with the blank at 1
        // and the full stop at 5 as its borders.
        int first, last;
        bool expected;
    };
    const QString all = XDelimiter::sDelimAll;
    // A text edge borders a word as a delimiter does. A range that starts below 0 or reaches the
    // text length is refused, so 2 to 6 in a text of six characters gives false.
    const Row rows[] = {
        {QStringLiteral("a cat."), 2, 4, true},
        {QStringLiteral("a cat."), 2, 3, false},  // followed by "t"
        {QStringLiteral("a cat."), 1, 4, false},  // starts with a blank
        {QStringLiteral("a cat."), 2, 5, false},  // ends with "."
        {QStringLiteral("cat"), 0, 2, true},      // both text edges
        {QStringLiteral("cat dog"), 4, 6, true},  // at the end
        {QStringLiteral("cat dog"), 0, 2, true},  // at the start
        {QStringLiteral("cats"), 0, 2, false},
        {QStringLiteral("a cat."), -1, 4, false},
        {QStringLiteral("a cat."), 2, 6, false},
        {QStringLiteral("a cat."), 6, 6, false},
        {QStringLiteral("你好。世界"), 3, 4, true},  // CJK full stop borders it
        {QStringLiteral("你好世界"), 2, 3, false},
        {QString(), 0, 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(vektest::rowLabel(rows, r));
        EXPECT_EQ(XDelimiter::isWord(r.text, r.first, r.last, all), r.expected)
            << r.text.toStdString() << " " << r.first << ".." << r.last;
    }
    // With an empty set neither the blank nor the full stop counts as a border.
    EXPECT_FALSE(XDelimiter::isWord(QStringLiteral("a cat."), 2, 4, QString()));
}

TEST(XDelimiter, IsWordOnBytes) {
    const char* d = XDelimiter::pDelimASCII;
    const char mem[] = "a cat.";
    // Leaves out the terminating NUL of the array, so the memory ends at the full stop.
    const quint64 len = 6;
    EXPECT_TRUE(XDelimiter::isWord(mem, len, mem + 2, 3, d));
    EXPECT_FALSE(XDelimiter::isWord(mem, len, mem + 2, 2, d));  // "t" follows
    // The byte form does not look at the candidate itself.
    EXPECT_TRUE(XDelimiter::isWord(mem, len, mem + 2, 4, d));

    // The last byte of the memory directly after the candidate is read.
    const char tail[] = "catx";
    EXPECT_FALSE(XDelimiter::isWord(tail, 4, tail, 3, d));
    const char tail2[] = "cat.";
    EXPECT_TRUE(XDelimiter::isWord(tail2, 4, tail2, 3, d));
    // Same bytes as in the false case above, but with length 3 the "x" lies outside the memory and
    // must not count.
    EXPECT_TRUE(XDelimiter::isWord(tail, 3, tail, 3, d));  // memory ends: a blank stands in

    // A NUL byte counts as a delimiter.
    const char withNul[] = {'c', 'a', 't', '\0', 'x'};
    EXPECT_TRUE(XDelimiter::isWord(withNul, 5, withNul, 3, d));

    // Bad pointers and ranges give false.
    EXPECT_FALSE(XDelimiter::isWord(nullptr, len, mem, 1, d));
    EXPECT_FALSE(XDelimiter::isWord(mem, len, nullptr, 1, d));
    EXPECT_FALSE(XDelimiter::isWord(mem, len, mem, 1, nullptr));
    // The memory starts one byte after the candidate here.
    EXPECT_FALSE(XDelimiter::isWord(mem + 1, 5, mem, 1, d));    // before the memory
    // Offset 4 plus 3 bytes makes 7, one more than the length of 6.
    EXPECT_FALSE(XDelimiter::isWord(mem, len, mem + 4, 3, d));  // runs past the end
    EXPECT_FALSE(XDelimiter::isWord(mem, 2, mem, 3, d));        // longer than the memory
}
