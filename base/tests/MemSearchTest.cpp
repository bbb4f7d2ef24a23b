/*
 * Searches byte buffers for a pattern, exactly, blind to case or as a whole word, and checks where
 * the first match starts. The search returns a pointer into the buffer or null, which a small
 * helper turns into an offset for the tables. Sizes are passed explicitly, so they and not a
 * closing zero byte set the limit.
 */
#include "TableRows.h"
#include "vek/MemSearch.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <cstring>

namespace {
// The hit must point into the same buffer, or the subtraction has no meaning. Real offsets start
// at 0, so -1 is free to stand for no match.
long long at(const char* buffer, const char* hit) { return hit ? hit - buffer : -1; }
}  // namespace

TEST(MemSearch, FindsFirstMatch) {
    struct Case {
        const char* buffer;
        const char* pattern;
        bool ignoreCase;
        long long pos;
    };
    // In "aaab" the pattern "aab" first fails at offset 2. The match begins at 1, so the search
    // has to step back and may not continue from the byte that failed.
    const Case cases[] = {
        {"xab", "ab", false, 1},    {"ab", "ab", false, 0},      {"aaab", "aab", false, 1},
        {"ABCabc", "abc", true, 0}, {"ABCabc", "abc", false, 3}, {"abcABC", "ABC", true, 0},
        {"xyz", "a", false, -1},    {"ab", "abc", false, -1},    {"a-Zz", "zZ", true, 2},
        {"abcab", "b", false, 1},   {"aaaa", "aaaa", false, 0},  {"aaa!", "!", false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        const auto size = uint64_t(std::strlen(c.buffer));
        const auto len = uint64_t(std::strlen(c.pattern));
        EXPECT_EQ(at(c.buffer, vek::memSearch(c.buffer, size, c.pattern, len, c.ignoreCase)), c.pos)
            << c.buffer << " / " << c.pattern;
    }
    // The match may not run past the given size.
    const char* text = "abcd";
    // The pattern starts at offset 2 and needs the byte at 3, which lies outside the size of 3.
    EXPECT_EQ(vek::memSearch(text, 3, "cd", 2, false), nullptr);
    // Bytes beyond ASCII compare exactly, also blind to case.
    const QByteArray utf8 = QString::fromUtf8("xÄy").toUtf8();
    // Positions count bytes, not characters: the match begins at 1, after the single byte of "x",
    // and covers the two bytes of the umlaut.
    EXPECT_EQ(at(utf8.constData(), vek::memSearch(utf8.constData(), uint64_t(utf8.size()),
                                                  QString::fromUtf8("Äy"), true)),
              1);
    EXPECT_EQ(
        vek::memSearch(utf8.constData(), uint64_t(utf8.size()), QString::fromUtf8("äy"), true),
        nullptr);
}

TEST(MemSearch, RefusesEmptyInput) {
    const char* text = "abc";
    // An empty pattern is no match, rather than a match at the start.
    EXPECT_EQ(vek::memSearch(text, 3, "a", 0, false), nullptr);
    EXPECT_EQ(vek::memSearch(text, 0, "a", 1, false), nullptr);
    // The text does hold "abc", but two bytes of it are offered, fewer than the pattern needs.
    EXPECT_EQ(vek::memSearch(text, 2, "abc", 3, false), nullptr);
    EXPECT_EQ(vek::memSearch(text, 3, QString(), false), nullptr);
}

TEST(MemSearch, WholeWords) {
    struct Case {
        const char* buffer;
        const char* word;
        bool ignoreCase;
        long long pos;
    };
    // A hit inside a longer word must not end the search: in "concat cat" the one at 3 follows an
    // "n", so the answer is 7. Punctuation and both ends of the buffer count as word limits.
    const Case cases[] = {
        {"concat cat", "cat", false, 7}, {"cat.", "cat", false, 0},
        {"cats", "cat", false, -1},      {"(Cat)", "cat", true, 1},
        {"(Cat)", "cat", false, -1},     {"bobcat", "cat", false, -1},
        {"cat", "cat", false, 0},        {"xcat cat", "cat", false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        const auto size = uint64_t(std::strlen(c.buffer));
        EXPECT_EQ(at(c.buffer,
                     vek::memSearchWord(c.buffer, size, QString::fromLatin1(c.word), c.ignoreCase)),
                  c.pos)
            << c.buffer << " / " << c.word;
    }
}
