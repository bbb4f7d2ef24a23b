/*
 * Checks how a text is split at a set of delimiter characters and how the tokens are then read.
 * Two ways of reading are covered: a cursor that each next call advances, and access by index that
 * leaves the cursor alone. They differ on tokens that are no numbers, where cursor readers return
 * the caller's default and indexed readers return 0. Further tests cover locale independence,
 * copies and moves, and the separate static splitter for quoted text.
 */
#include "vek/Tokenizer.h"

#include "Locale.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

// Reads by index, so a tokenizer passed in keeps its cursor; the remain() check in the scan test
// depends on that.
QStringList tokensOf(const vek::Tokenizer& t) {
    QStringList list;
    for (unsigned int i = 0; i < t.size(); ++i) list << t.tokenAt(i);
    return list;
}

struct ScanCase {
    QString text;
    QString delimiters;
    // When true, each delimiter character becomes a token of its own; when false, delimiters are
    // dropped.
    bool keep;
    QStringList expected;
};

TEST(Tokenizer, ScanSplitsAtDelimiterBytes) {
    // Delimiters form a set of single characters, not one separator string: with ", " either a
    // comma or a space splits, so "x, 10 ,y" gives x, 10 and y. Neighbouring delimiters produce no
    // empty token in either mode, and an empty set leaves the text whole.
    const ScanCase cases[] = {
        {"a,,b", ",", false, {"a", "b"}},
        {"a,,b", ",", true, {"a", ",", ",", "b"}},
        {",a,", ",", true, {",", "a", ","}},
        {",a,", ",", false, {"a"}},
        {"abc", "", false, {"abc"}},
        {"abc", "", true, {"abc"}},
        {"", ",", true, {}},
        {",,,", ",", false, {}},
        {"x, 10 ,y", ", ", false, {"x", "10", "y"}},
        {"k=v;w", "=;", true, {"k", "=", "v", ";", "w"}},
        // Multi-byte characters pass whole between ASCII delimiters.
        {QStringLiteral("Grüße,日本,ö"),
         ",",
         false,
         {QStringLiteral("Grüße"), QStringLiteral("日本"), QStringLiteral("ö")}},
        {QStringLiteral("run \"a b\" c"), "\"", true, {"run ", "\"", "a b", "\"", " c"}},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " at '" + c.delimiters.toStdString() + "'");
        const vek::Tokenizer t(c.text, c.delimiters, c.keep);
        EXPECT_EQ(tokensOf(t), c.expected);
        EXPECT_EQ(t.remain(), t.size());
        // True means that no token is left to read, so before the first read it holds just for an
        // empty scan.
        EXPECT_EQ(t.isLastToken(), c.expected.isEmpty());
    }
}

TEST(Tokenizer, ReadingInOrderAndPastTheEnd) {
    // The object is const, yet its next calls move the cursor; const does not mean that reading
    // leaves it unchanged.
    const vek::Tokenizer t("12x 5 -1.5e3 nan", " ");
    EXPECT_FALSE(t.isNextToken_a_Number());  // "12x"
    EXPECT_EQ(t.nextInt(7), 7);              // does not convert: default, cursor moves on
    EXPECT_TRUE(t.isPeekNextToken("5"));
    // The whole token must match, not just its beginning.
    EXPECT_FALSE(t.isPeekNextToken("5 "));
    EXPECT_TRUE(t.isNextToken_a_Number());
    EXPECT_EQ(t.nextUInt(9), 5u);
    EXPECT_TRUE(t.isNextToken_a_Number());  // "-1.5e3"
    EXPECT_FLOAT_EQ(t.nextFloat(0.f), -1500.f);
    EXPECT_FALSE(t.isNextToken_a_Number());  // "nan": a letter first
    EXPECT_EQ(t.peekNextToken(), "nan");
    EXPECT_EQ(t.nextToken(), "nan");
    EXPECT_TRUE(t.isLastToken());
    EXPECT_EQ(t.remain(), 0u);
    // Reading past the end is allowed: it yields an empty string or the caller's default, and
    // remain() stays at 0 and does not wrap.
    EXPECT_EQ(t.nextToken(), QString());
    EXPECT_EQ(t.remain(), 0u);
    EXPECT_EQ(t.nextLong(-3), -3);
    EXPECT_EQ(t.nextULong(4), 4u);
    EXPECT_FALSE(t.isNextToken_a_Number());
    t.reset();
    EXPECT_EQ(t.remain(), 4u);
    EXPECT_EQ(t.nextToken(), "12x");
}

TEST(Tokenizer, TypedReadersConvertOrFallBack) {
    struct Case {
        QString token;
        int asInt;        // nextInt(-7)
        unsigned asUInt;  // nextUInt(7)
        qint64 asLong;    // nextLong(-7)
        quint64 asULong;  // nextULong(7)
    };
    // The rows sit at the type limits: 2147483648 is 2^31, too large for int but fine for
    // unsigned; 4294967296 is 2^32 and fits only the 64-bit readers; 9223372036854775808 is 2^63
    // and fits only nextULong. A negative number makes the unsigned readers fall back instead of
    // wrapping, and hexadecimal text is not converted.
    const Case cases[] = {
        {"42", 42, 42u, 42, 42u},
        {"-5", -5, 7u, -5, 7u},
        {"+8", 8, 8u, 8, 8u},
        {"2147483648", -7, 2147483648u, 2147483648LL, 2147483648ULL},
        {"4294967296", -7, 7u, 4294967296LL, 4294967296ULL},
        {"9223372036854775808", -7, 7u, -7, 9223372036854775808ULL},
        {"0x10", -7, 7u, -7, 7u},
        {"1.5", -7, 7u, -7, 7u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token.toStdString());
        // Each reader consumes one token even when it falls back, so the token is repeated once
        // for each of the four readers.
        const vek::Tokenizer t(c.token + " " + c.token + " " + c.token + " " + c.token, " ");
        EXPECT_EQ(t.nextInt(-7), c.asInt);
        EXPECT_EQ(t.nextUInt(7), c.asUInt);
        EXPECT_EQ(t.nextLong(-7), c.asLong);
        EXPECT_EQ(t.nextULong(7), c.asULong);
        EXPECT_TRUE(t.isLastToken());
    }
}

TEST(Tokenizer, IndexedReadersGiveZeroForNonNumbers) {
    // Empty tokens exist only when a caller scans twice; indexed readers treat them as missing.
    const vek::Tokenizer t("12x,34", ",");
    EXPECT_EQ(t.intAt(0, 7), 0);  // present but not a number
    EXPECT_EQ(t.intAt(1, 7), 34);
    EXPECT_EQ(t.intAt(5, 7), 7);  // out of range
    EXPECT_EQ(t.uintAt(0, 7u), 0u);
    EXPECT_EQ(t.LONG_at(1, -1), 34);
    EXPECT_EQ(t.ULONG_at(2, 9u), 9u);
    EXPECT_EQ(t[1], "34");
    EXPECT_EQ(t[2], QString());
    EXPECT_EQ(t.remain(), 2u);  // the cursor was not used
}

TEST(Tokenizer, NumbersIgnoreTheUserLocale) {
    // A decimal-comma locale, when one is installed, must not change how tokens read.
    const bool switched = vektest::setDecimalCommaLocale();
    const vek::Tokenizer t("1.5 2,5", " ");
    EXPECT_TRUE(t.isNextToken_a_Number());
    EXPECT_FLOAT_EQ(t.nextFloat(0.f), 1.5f);
    // The space is the only delimiter, so "2,5" stays one token, and its comma must not pass as a
    // decimal point.
    EXPECT_FALSE(t.isNextToken_a_Number());
    EXPECT_FLOAT_EQ(t.nextFloat(9.f), 9.f);
    // Restored before the skip below, because GTEST_SKIP returns from the test and a changed
    // locale would reach later tests.
    vektest::resetLocale();
    if (!switched) GTEST_SKIP() << "no decimal-comma locale installed (de_DE.UTF-8); ran in C only";
}

TEST(Tokenizer, QueueStackAndRescan) {
    vek::Tokenizer t("a b c", " ");
    t.nextToken();
    // Both containers receive all tokens, including the one already read. The queue starts with
    // the first token and the stack has the last one on top.
    const QQueue<QString> queue = t.getQueue();
    const QStack<QString> stack = t.getStack();
    EXPECT_EQ(queue.head(), "a");
    EXPECT_EQ(queue.size(), 3);
    EXPECT_EQ(stack.top(), "c");
    t.scan("d", " ");  // appends and rewinds
    EXPECT_EQ(tokensOf(t), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(t.remain(), 4u);
}

TEST(Tokenizer, CopyAndMoveKeepTheCursor) {
    vek::Tokenizer source("a b c", " ");
    source.nextToken();
    // The copy starts at the source's position, after "a", and not at the beginning.
    const vek::Tokenizer copy(source);
    EXPECT_EQ(copy.nextToken(), "b");
    EXPECT_EQ(source.nextToken(), "b");  // the copy's cursor is its own

    vek::Tokenizer moved(std::move(source));
    EXPECT_EQ(moved.nextToken(), "c");
    EXPECT_EQ(source.size(), 0u);  // NOLINT: a moved-from tokenizer is empty
    EXPECT_EQ(source.remain(), 0u);
    EXPECT_TRUE(source.isLastToken());

    vek::Tokenizer assigned;
    assigned = std::move(moved);
    // The cursor moves along with the tokens: all three are present, but none is left to read.
    EXPECT_TRUE(assigned.isLastToken());
    EXPECT_EQ(assigned.size(), 3u);
    EXPECT_EQ(moved.size(), 0u);  // NOLINT
}

TEST(Tokenizer, TokenStringsSplitPlainAndQuotedParts) {
    struct Case {
        QString text;
        std::vector<vek::TokenString> expected;
    };
    // Plain parts are trimmed and quoted parts keep their spaces. An empty quoted part is kept,
    // while text after an unclosed quote is dropped. Blank text still gives one empty plain part,
    // but an empty text gives none.
    const Case cases[] = {
        {"run \"a b\" c", {{"run", false}, {"a b", true}, {"c", false}}},
        {"x \"\" y", {{"x", false}, {"", true}, {"y", false}}},
        {"\"\"", {{"", true}}},
        {"a \"unclosed rest", {{"a", false}}},
        {"   ", {{"", false}}},
        {"\" kept exactly \"", {{" kept exactly ", true}}},
        {"", {}},
        {"\"one\"\"two\"", {{"one", true}, {"two", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const std::vector<vek::TokenString> parts = vek::Tokenizer::get_token_strings(c.text, "\"");
        // Stops the test on a wrong count, since the loop below indexes both lists with the same
        // i.
        ASSERT_EQ(parts.size(), c.expected.size());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(parts[i].text, c.expected[i].text) << i;
            EXPECT_EQ(parts[i].quoted, c.expected[i].quoted) << i;
        }
    }
}

}  // namespace
