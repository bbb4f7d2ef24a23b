// What a regular expression's matches need, read from its pattern: groups, optional parts,
// alternations, classes, options, escapes, quantifiers and assertions.
#include "find/RegexNeeds.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using vek::find::RegexNeeds;
using vek::find::RegexRun;
using vek::find::readRegexNeeds;

namespace regexneeds {

// A run as text: a character with one form as itself, one with several as [forms].
std::string spell(const RegexRun& run) {
    std::string out;
    for (const auto& forms : run) {
        if (forms.size() == 1) {
            out += forms.front().toStdString();
            continue;
        }
        out += '[';
        for (const QByteArray& f : forms) out += f.toStdString();
        out += ']';
    }
    return out;
}

// The ways as text: runs of a way joined by " & ", ways by " | "; "-" when nothing is read.
std::string needsOf(const char* pattern, int options = 0) {
    RegexNeeds needs;
    if (!readRegexNeeds(QString::fromUtf8(pattern), options, 64, needs)) return "-";
    std::string out;
    for (const auto& way : needs.ways) {
        if (!out.empty()) out += " | ";
        std::string runs;
        for (const std::size_t k : way) {
            if (!runs.empty()) runs += " & ";
            runs += spell(needs.runs[k]);
        }
        out += runs;
    }
    return out;
}

}  // namespace regexneeds

TEST(RegexNeeds, ReadsWhatEveryMatchHolds) {
    using regexneeds::needsOf;
    struct Row {
        const char* pattern;
        const char* needs;
    };
    const std::vector<Row> rows = {
        {"abc", "abc"},
        // Optional parts split a run; what they hold is not needed.
        {"mutex_(un)?lock\\(", "mutex_ & lock("},
        {"colou?r", "colo & r"},
        {"ab*c", "a & c"},
        {"a{0,3}b", "b"},
        {"a{0}b", "b"},
        // A group that must match joins its neighbours; alternatives keep what they share.
        {"pthread_mutex_(lock|unlock)\\(",
         "pthread_mutex_ & lock( | pthread_mutex_ & unlock & lock("},
        {"(?:ab)c", "abc"},
        {"(?<name>ab)c", "abc"},
        {"(?P<name>ab)c", "abc"},
        {"(?'name'ab)c", "abc"},
        {"(?>ab)c", "abc"},
        {"((ab)c)d", "abcd"},
        {"a(b|c)d", "a[bc]d"},
        {"(foo|bar)baz", "foo & baz | bar & baz"},
        // Repeated at least once: needed once; a fixed count is written out.
        {"(ab)+c", "abc"},
        {"a{2}b", "aab"},
        {"a{2,}b", "ab"},
        {"x+?y", "xy"},
        {"x++y", "xy"},
        // A top-level alternation gives a way per branch.
        {"foo|bar", "foo | bar"},
        {"foo|bar|ba", "foo | bar | ba"},
        // A branch that needs nothing, and a pattern that may match without any literal.
        {"foo|", "-"},
        {"foo|b?", "-"},
        {"x*", "-"},
        {".+", "-"},
        {"\\d+", "-"},
        // Classes: ASCII members are the forms of one character; others need nothing.
        {"[0-9]\\.[0-9]", "[0123456789].[0123456789]"},
        {"q[ab]z", "q[ab]z"},
        {"q[^ab]z", "q & z"},
        {"q[\\d]z", "q & z"},
        {"q[[:alpha:]]z", "q & z"},
        {"q[]a]z", "q[]a]z"},
        {"q[a-]z", "q[-a]z"},
        // Escapes: symbols are themselves, classes and assertions need nothing.
        {"\\bfoo\\b", "foo"},
        {"a\\.b", "a.b"},
        {"a\\w+b", "a & b"},
        {"a\\tb", "a & b"},
        {"a\\x41b", "a & b"},
        {"a\\x{41}b", "a & b"},
        {"a\\p{L}b", "a & b"},
        {"a\\pLb", "a & b"},
        {"a\\Kb", "a & b"},
        // Quoted text is itself; a quantifier after \E repeats its last character.
        {"\\Qa.b*\\E", "a.b*"},
        {"\\Qa.b\\E+c", "a.b & bc"},
        {"\\Qa.b\\E?c", "a. & c"},
        {"\\Qab", "ab"},
        // Back references and octal codes need nothing, with all their digits.
        {"(ab)\\1c", "ab & c"},
        {"(ab)\\g{1}c", "ab & c"},
        {"(?<n>ab)\\k<n>c", "ab & c"},
        {"a\\12b", "a & b"},
        // Assertions need nothing of their own.
        {"(?=foo)bar", "bar"},
        {"(?!foo)bar", "bar"},
        {"(?<=foo)bar", "bar"},
        {"(?<!foo)bar", "bar"},
        {"^abc$", "abc"},
        // Comments and options in place join their neighbours.
        {"ab(?#note)c", "abc"},
        {"ab(?m)c", "abc"},
        // Without case: every character the engine takes for a letter.
        {"(?i)ab", "[Aa][Bb]"},
        {"a(?i)b", "a[Bb]"},
        {"a(?i:b)c", "a[Bb]c"},
        {"(?i)a(?-i)b", "[Aa]b"},
        {"(?i)q[ab]", "[Qq][AaBb]"},
        // An option set in one branch holds in the next; the group's own holds there too.
        {"(a(?i)b|c)d", "a[Bb] & d | [Cc] & d"},
        {"(?i)(a(?-i)b|c)d", "[Aa]b & [Dd] | [Cc] & [Dd]"},
        // What is not followed turns the reading off.
        {"(?x)a b", "-"},
        {"(*UTF)abc", "-"},
        {"(?(1)a|b)c", "-"},
        {"(a)(?1)", "-"},
        {"a{,3}b", "-"},
        {"a{x}", "-"},
        {"q[[.a.]]", "-"},
        // U+FFFD stands for invalid bytes too: never needed.
        {"a\xEF\xBF\xBD"
         "b",
         "a & b"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pattern);
        if (QRegularExpression(QString::fromUtf8(row.pattern)).isValid())
            EXPECT_EQ(needsOf(row.pattern), row.needs);
        else
            EXPECT_EQ(std::string(row.needs), "-") << "not a valid pattern";
    }
    // The options: without case is followed, extended syntax is not.
    EXPECT_EQ(needsOf("ab", QRegularExpression::CaseInsensitiveOption), "[Aa][Bb]");
    EXPECT_EQ(needsOf("ab", QRegularExpression::MultilineOption), "ab");
    EXPECT_EQ(needsOf("ab", QRegularExpression::ExtendedPatternSyntaxOption), "-");
}

// Without case, a character's forms are those the engine matches: the Kelvin sign for k, the
// long s for s, each in its UTF-8 form.
TEST(RegexNeeds, CaselessFormsAreTheEnginesOwn) {
    RegexNeeds needs;
    ASSERT_TRUE(readRegexNeeds(QStringLiteral("(?i)ks"), 0, 64, needs));
    ASSERT_EQ(needs.runs.size(), 1u);
    const RegexRun& run = needs.runs.front();
    ASSERT_EQ(run.size(), 2u);
    for (std::size_t k = 0; k < run.size(); ++k) {
        const QString letter = k == 0 ? QStringLiteral("k") : QStringLiteral("s");
        const QRegularExpression rx(letter, QRegularExpression::CaseInsensitiveOption);
        // Every form of the run matches the letter without case, and every character of the
        // first planes that does so is a form.
        int matching = 0;
        for (uint u = 1; u < 0x20000; ++u) {
            if (u >= 0xD800 && u <= 0xDFFF) continue;
            const QString c = QString::fromUcs4(&u, 1);
            const bool form = std::find(run[k].begin(), run[k].end(), c.toUtf8()) != run[k].end();
            EXPECT_EQ(rx.match(c).hasMatch(), form) << u;
            matching += form ? 1 : 0;
        }
        EXPECT_GE(matching, 2);
    }
}
