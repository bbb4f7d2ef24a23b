// The content expression: compiling text into symbols, the syntax check, the walk through the
// symbols and the texts of a filter.
#include "TableRows.h"
#include "LoggedTest.h"
#include "vek/XContentFilter.h"
#include "vek/XSymbol.h"

#include "FindTestLog.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

using vek::find::XContentFilter;
using vek::find::XSymbol;

namespace {

// Renders the compiled symbols in their order as one string list, so a row can compare a whole
// compile result at once. It reads arSymbol directly and not through next_symbol(), which would
// move the read position that the table test checks afterwards.
QStringList symbolTexts(const XContentFilter& filter) {
    QStringList texts;
    for (const XSymbol& s : filter.arSymbol) texts << s.toString();
    return texts;
}

}  // namespace

// Each row runs on its own filter and checks four things: the return value, the symbols left
// behind, the kept pattern and the read position. A false result does not mean an empty filter, so
// the symbols are compared on failure too.
TEST(ContentFilter, CompilerTable) {
    const struct {
        const char* text;
        bool result;
        // What remains in arSymbol after the call. A failed syntax check leaves the full list, as
        // "a b" does with both terms; a forbidden option stops the reading and leaves what came
        // before it, so "a & abc{i,w,j} | c" keeps only "a{}" and "&".
        QStringList symbols;
    } cases[] = {
        // Two terms need an operator between them.
        {"a b", false, {"a{}", "b{}"}},
        {"a & b", true, {"a{}", "&", "b{}"}},
        {"a&b", true, {"a{}", "&", "b{}"}},
        {"a | b", true, {"a{}", "|", "b{}"}},
        // The bar is no delimiter: only a bar standing alone is an operator.
        {"a|b", true, {"a|b{}"}},
        {"\"a b\"{i}", true, {"a b{i}"}},
        {"abc{w,i,3}", true, {"abc{w,i,countMinimum}"}},
        {"(a & ~b) | c", true, {"(", "a{}", "&", "~", "b{}", ")", "|", "c{}"}},
        // Quotes keep operators and brackets as terms.
        {"\"(\" & \"a|b\" ", true, {"({}", "&", "a|b{}"}},
        {"x{i} | y{w}", true, {"x{i}", "|", "y{w}"}},
        // Options that never reach "}" still count.
        {"abc{w", true, {"abc{w}"}},
        // Options are lower case and nothing else may stand between the braces.
        {"abc{x}", false, {}},
        {"abc{I}", false, {}},
        {"a & abc{i,w,j} | c", false, {"a{}", "&"}},
        {"(a | b", false, {"(", "a{}", "|", "b{}"}},
        // "+", "!" and "," are delimiters that become terms of their own.
        {"a+b", false, {"a{}", "+{}", "b{}"}},
        {"a ! b", false, {"a{}", "!{}", "b{}"}},
        // The check is lax: only adjacent terms and unbalanced brackets fail.
        {")a(", true, {")", "a{}", "("}},
        {"& a", true, {"&", "a{}"}},
        {"a |", true, {"a{}", "|"}},
        {"a & | b", true, {"a{}", "&", "|", "b{}"}},
        {"()", true, {"(", ")"}},
        {"", true, {}},
        {" \t ", true, {}},
        {"\"\"", true, {"{}"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        XContentFilter f;
        EXPECT_EQ(f.createSymbols(QString::fromUtf8(c.text), false), c.result) << c.text;
        EXPECT_EQ(symbolTexts(f), c.symbols) << c.text;
        // The pattern is the text as given, whether or not it compiled.
        EXPECT_EQ(f.pattern, QString::fromUtf8(c.text));
        // The position has to be back at the first symbol after every compile, failed ones
        // included, so a walk can start without a seekHome().
        EXPECT_EQ(f.indexSymbol, 0) << c.text;
        EXPECT_FALSE(f.is_reg_ex());
    }
}

// One filter is compiled three times. Each compile replaces the symbols of the one before, so
// index 0 is the first term of the latest text.
TEST(ContentFilter, TermOptions) {
    XContentFilter f;
    ASSERT_TRUE(f.createSymbols(QStringLiteral("abc{w,i,3}"), false));
    ASSERT_EQ(f.size(), 1);
    // This refers to an element of arSymbol and must not be read after the next createSymbols() on
    // the same filter; the later checks index the list afresh.
    const XSymbol& s = f.arSymbol[0];
    EXPECT_TRUE(s.isFind());
    EXPECT_EQ(s.text, QStringLiteral("abc"));
    EXPECT_TRUE(s.word);
    EXPECT_TRUE(s.ignoreCase);
    // toString() prints the word countMinimum in place of the number, so the value 3 shows up only
    // in this field.
    EXPECT_EQ(s.countMinimum, 3);

    // A negative count does not read as unsigned: no minimum.
    ASSERT_TRUE(f.createSymbols(QStringLiteral("abc{-3}"), false));
    EXPECT_EQ(f.arSymbol[0].countMinimum, 0);
    EXPECT_EQ(f.arSymbol[0].toString(), QStringLiteral("abc{}"));

    // Only the quotes around a whole term go; one inside stays.
    ASSERT_TRUE(f.createSymbols(QStringLiteral("\"a b\"{i} & x\"y"), false));
    // The quoted term with its options, the operator, and x"y as one term: the quote in the middle
    // neither splits the word nor starts a quoted stretch.
    ASSERT_EQ(f.size(), 3);
    EXPECT_EQ(f.arSymbol[0].text, QStringLiteral("a b"));
    EXPECT_TRUE(f.arSymbol[0].ignoreCase);
    EXPECT_FALSE(f.arSymbol[0].word);
}

// Follows one filter through four states: new, compiled from nothing, compiled from text, cleared.
// Among terms, isValid() asks for contents and not just for a compile that succeeded.
TEST(ContentFilter, EmptyAndCleared) {
    XContentFilter f;
    EXPECT_FALSE(f.isValid());
    EXPECT_FALSE(f.hasContents());
    EXPECT_EQ(f.scope, XContentFilter::Paragraph);

    // True says only that there was no syntax error. With no symbols the filter stays invalid,
    // unlike an empty regular expression, which counts as valid.
    ASSERT_TRUE(f.createSymbols(QString(), false));
    EXPECT_TRUE(f.isEmpty());
    EXPECT_FALSE(f.hasContents());
    EXPECT_FALSE(f.isValid());

    // Set to something other than the default Paragraph, so that a compile or clear() that reset
    // the scope would be noticed.
    f.scope = XContentFilter::Sentence;
    ASSERT_TRUE(f.createSymbols(QStringLiteral("a & b"), false));
    EXPECT_TRUE(f.isValid());
    EXPECT_TRUE(f.hasContents());
    // Compiling never changes the scope; clearing keeps scope and mode.
    EXPECT_EQ(f.scope, XContentFilter::Sentence);
    // Takes the position off 0; otherwise the check after clear() could not tell a reset from a
    // position that never moved.
    f.next_symbol();
    f.clear();
    EXPECT_TRUE(f.pattern.isEmpty());
    EXPECT_TRUE(f.isEmpty());
    EXPECT_EQ(f.indexSymbol, 0);
    EXPECT_EQ(f.scope, XContentFilter::Sentence);
}

// With true as second argument the text goes into regEx and arSymbol stays empty. Hence isEmpty()
// speaks of symbols only, while hasContents() and isValid() answer for both modes.
TEST(ContentFilter, RegularExpressionMode) {
    XContentFilter f;
    // The group is never closed, so the compile fails. The mode still switches, and is_reg_ex()
    // tells which kind was asked for even when isValid() is false.
    EXPECT_FALSE(f.createSymbols(QStringLiteral("a(b"), true));
    EXPECT_FALSE(f.isValid());
    EXPECT_TRUE(f.is_reg_ex());

    ASSERT_TRUE(f.createSymbols(QStringLiteral("b+"), true));
    EXPECT_TRUE(f.isEmpty());
    EXPECT_TRUE(f.hasContents());
    EXPECT_TRUE(f.isValid());
    // Case-sensitive; word characters of every script.
    EXPECT_TRUE(f.regEx.match(QStringLiteral("abbb")).hasMatch());
    EXPECT_FALSE(f.regEx.match(QStringLiteral("B")).hasMatch());
    // Compares the whole option set, so any further option, such as one that ignores case, fails
    // here as well.
    EXPECT_EQ(f.regEx.patternOptions(), QRegularExpression::UseUnicodePropertiesOption);

    // An empty expression is valid but has no contents.
    ASSERT_TRUE(f.createSymbols(QString(), true));
    EXPECT_FALSE(f.hasContents());

    // Back to terms: the old symbols went with clear().
    ASSERT_TRUE(f.createSymbols(QStringLiteral("a"), false));
    EXPECT_EQ(f.size(), 1);
    EXPECT_FALSE(f.is_reg_ex());
}

TEST(ContentFilter, Texts) {
    XContentFilter f;
    ASSERT_TRUE(f.createSymbols(QStringLiteral("a & b"), false));
    EXPECT_EQ(f.toString(), QStringLiteral("scope:Paragraph, pattern 'a & b'"));

    XContentFilter rx;
    rx.scope = XContentFilter::File;
    ASSERT_TRUE(rx.createSymbols(QStringLiteral("b+"), true));
    EXPECT_EQ(rx.toString(), QStringLiteral("scope:File, reg-ex pattern 'b+'"));

    // The function takes a plain number: 0, 1 and 2 have names, and a number on either side of
    // that range gives "unknown".
    EXPECT_EQ(XContentFilter::scope_to_string(0), QStringLiteral("File"));
    EXPECT_EQ(XContentFilter::scope_to_string(1), QStringLiteral("Paragraph"));
    EXPECT_EQ(XContentFilter::scope_to_string(2), QStringLiteral("Sentence"));
    EXPECT_EQ(XContentFilter::scope_to_string(7), QStringLiteral("unknown"));
    EXPECT_EQ(XContentFilter::scope_to_string(-1), QStringLiteral("unknown"));
}

// Symbols are built by hand here, without the compiler. Options print in the fixed order w, i,
// countMinimum, with commas only between those that are set: once word is off, the text starts
// with "i" and has no leading comma.
TEST(ContentFilter, SymbolTexts) {
    XSymbol term(XSymbol::FIND, QStringLiteral("abc"));
    EXPECT_EQ(term.toString(), QStringLiteral("abc{}"));
    term.word = true;
    term.ignoreCase = true;
    EXPECT_EQ(term.toString(), QStringLiteral("abc{w,i}"));
    term.word = false;
    term.countMinimum = 2;
    EXPECT_EQ(term.toString(), QStringLiteral("abc{i,countMinimum}"));

    const XSymbol invalid(XSymbol::INVALID);
    EXPECT_FALSE(invalid.isValid());
    // An INVALID symbol belongs to none of the three kinds, so code that asks for a term, an
    // operator or a bracket gets no each time.
    EXPECT_FALSE(invalid.isFind() || invalid.isOperator() || invalid.isBracket());
    EXPECT_TRUE(XSymbol(XSymbol::NOT).is_op_NOT());
    EXPECT_TRUE(XSymbol(XSymbol::NOT).isOperator());
    EXPECT_FALSE(XSymbol(XSymbol::BRACKET_OPEN).isOperator());
    EXPECT_TRUE(XSymbol(XSymbol::BRACKET_CLOSE).isBracket());
}

// The expression compiles to eight symbols: 0 "(", 1 "a", 2 "&", 3 "~", 4 "b", 5 ")", 6 "|", 7
// "c". The positions below refer to these.
TEST(ContentFilter, WalkAndCopies) {
    XContentFilter f;
    ASSERT_TRUE(f.createSymbols(QStringLiteral("(a & ~b) | c"), false));
    EXPECT_EQ(f.rest(), 8);
    // next_symbol() returns the symbol at the position and then steps on, so the position is now
    // 1. The offsets in the next three checks count from there: 0 is "a", 1 is "&", 2 is "~".
    // Looking ahead does not move the position, which is why two more reads end at 3.
    EXPECT_TRUE(f.next_symbol().isBracketOpen());
    EXPECT_TRUE(f.is_find(0));
    EXPECT_TRUE(f.is_operator_ext(1));
    EXPECT_EQ(f.current_symbol(2).type, XSymbol::NOT);
    f.next_symbol();
    f.next_symbol();
    EXPECT_EQ(f.indexSymbol, 3);

    // A copy carries the read position along.
    XContentFilter copy = f;
    EXPECT_EQ(copy.indexSymbol, 3);
    EXPECT_EQ(copy.next_symbol().type, XSymbol::NOT);
    EXPECT_EQ(f.indexSymbol, 3);  // the original stays where it was
    copy.seekHome();
    EXPECT_EQ(copy.indexSymbol, 0);
    EXPECT_TRUE(copy.next_symbol().isBracketOpen());

    // Even a read-only filter moves its read position.
    const XContentFilter& readOnly = f;
    // next_symbol() is callable on a const filter and still advances it. Two walks at the same
    // time therefore need a copy each; sharing one filter by const reference is not enough.
    EXPECT_EQ(readOnly.next_symbol().type, XSymbol::NOT);
    EXPECT_EQ(f.indexSymbol, 4);
}

TEST(ContentFilter, ReadsPastTheEnd) {
    XContentFilter f;
    ASSERT_TRUE(f.createSymbols(QStringLiteral("a | b"), false));
    while (f.has_more_symbols()) f.next_symbol();
    EXPECT_EQ(f.rest(), 0);
    const XSymbol& past = f.next_symbol();
    EXPECT_EQ(past.type, XSymbol::INVALID);
    EXPECT_TRUE(past.text.isEmpty());
    // The symbol handed out past the end has all options off and no text, so a caller that reads
    // its fields gets neutral values.
    EXPECT_FALSE(past.ignoreCase || past.word || past.countMinimum != 0);
    EXPECT_EQ(f.indexSymbol, 3);  // unchanged

    f.seekHome();
    // With the position at 0 and three symbols, the valid offsets are 0 to 2. One step outside on
    // either side and the largest 32-bit int all give INVALID, and none of them moves the
    // position.
    EXPECT_EQ(f.current_symbol(3).type, XSymbol::INVALID);
    EXPECT_EQ(f.current_symbol(-1).type, XSymbol::INVALID);
    EXPECT_EQ(f.current_symbol(2147483647).type, XSymbol::INVALID);
    EXPECT_EQ(f.current_symbol(2).text, QStringLiteral("b"));
    EXPECT_EQ(f.indexSymbol, 0);
}

// The symbols are 0 "(", 1 "a", 2 "|", 3 "b", 4 ")", 5 "&", 6 "c". The return value tells whether
// the end of the expression has been reached, not whether a bracket was found.
TEST(ContentFilter, SkipToCloseBracket) {
    XContentFilter f;
    ASSERT_TRUE(f.createSymbols(QStringLiteral("(a | b) & c"), false));
    f.next_symbol();
    f.next_symbol();
    // Consumes "| b )" and stops before "&".
    EXPECT_FALSE(f.eat_symbols_to_close_bracket());
    EXPECT_EQ(f.indexSymbol, 5);
    EXPECT_TRUE(f.current_symbol().is_op_AND());

    // Standing on ")": nothing is consumed.
    f.indexSymbol = 4;
    // The result is false because symbols remain from position 4 on; the ")" stays for the next
    // read.
    EXPECT_FALSE(f.eat_symbols_to_close_bracket());
    EXPECT_EQ(f.indexSymbol, 4);

    // No ")" follows: everything is consumed.
    ASSERT_TRUE(f.createSymbols(QStringLiteral("a | b & c"), false));
    f.next_symbol();
    // One read left the position at 1. The skip passes "|", "b", "&" and "c" and returns true at
    // 5, the number of symbols.
    EXPECT_TRUE(f.eat_symbols_to_close_bracket());
    EXPECT_EQ(f.indexSymbol, 5);
    // At the end already (an operator ended the expression).
    EXPECT_TRUE(f.eat_symbols_to_close_bracket());
    EXPECT_EQ(f.indexSymbol, 5);

    // The last ")" of the expression leaves the position at the end.
    ASSERT_TRUE(f.createSymbols(QStringLiteral("(a | b)"), false));
    f.next_symbol();
    // Starting on "a" at 1, the skip takes "a", "|", "b" and ")". It does find its bracket, yet
    // returns true since nothing is left after it.
    EXPECT_TRUE(f.eat_symbols_to_close_bracket());
}

using findtest::countLines;
using findtest::loggedLines;

// Tests that check log lines.
class ContentFilterLogged : public vektest::LoggedTest {};

// Four compiles fail, each for its own reason and with one log line. The log is read once after
// all of them, so the counts below cover the four together.
TEST_F(ContentFilterLogged, CompilerMessages) {
    XContentFilter f;
    EXPECT_FALSE(f.createSymbols(QStringLiteral("abc{x}"), false));
    EXPECT_FALSE(f.createSymbols(QStringLiteral("(a | b"), false));
    EXPECT_FALSE(f.createSymbols(QStringLiteral("a b"), false));
    EXPECT_FALSE(f.createSymbols(QStringLiteral("(a))"), false));
    const auto lines = loggedLines(log);
    EXPECT_EQ(countLines(lines, vek::LOG_ERROR,
                         "XContentFilter::createSymbols, symbol 'x' inside { } is forbidden"),
              1);
    // The number is open minus closed brackets. "(a | b" gives 1 and "(a))" gives 1 - 1 - 1 = -1,
    // so the two messages differ and each is counted once.
    EXPECT_EQ(countLines(lines, vek::LOG_ERROR,
                         "Brackets open/close must be symmetric +( -) => 0, but we have:1"),
              1);
    EXPECT_EQ(countLines(lines, vek::LOG_ERROR,
                         "Brackets open/close must be symmetric +( -) => 0, but we have:-1"),
              1);
    // Two adjacent terms are logged at DEBUG, while the forbidden option and the brackets are
    // logged at ERROR.
    EXPECT_EQ(countLines(lines, vek::LOG_DEBUG,
                         "XContentFilter::checkSyntax - 2 Finder tokens not allowed"),
              1);
    EXPECT_EQ(lines.size(), 4);
}

TEST_F(ContentFilterLogged, BracketAtTheEndIsLookedAt) {
    XContentFilter f;
    // The check looks past a final "(" and logs that read; the brackets then fail.
    EXPECT_FALSE(f.createSymbols(QStringLiteral("a & ("), false));
    const auto lines = loggedLines(log);
    // The symbols are "a", "&" and "(" at 0 to 2. Once "(" is read the position is 3, and the
    // check looks there with offset 0, hence the 3 twice in the first line.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].level, vek::LOG_ERROR);
    EXPECT_EQ(lines[0].text,
              QStringLiteral("Group::next_symbol, index:3, index+offset: 3, must be 0 ... 2"));
    EXPECT_EQ(lines[1].text,
              QStringLiteral("Brackets open/close must be symmetric +( -) => 0, but we have:1"));
}

// Both ways of reading log under the same name, next_symbol. Only the line from current_symbol()
// also gives index+offset, here 1 + 4 = 5.
TEST_F(ContentFilterLogged, ReadsPastTheEnd) {
    XContentFilter f;
    ASSERT_TRUE(f.createSymbols(QStringLiteral("a | b"), false));
    f.indexSymbol = 3;
    EXPECT_EQ(f.next_symbol().type, XSymbol::INVALID);
    f.indexSymbol = 1;
    EXPECT_EQ(f.current_symbol(4).type, XSymbol::INVALID);
    XContentFilter empty;
    EXPECT_EQ(empty.next_symbol().type, XSymbol::INVALID);
    const auto lines = loggedLines(log);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].text, QStringLiteral("Group::next_symbol, index: 3, must be 0 ... 2"));
    EXPECT_EQ(lines[1].text,
              QStringLiteral("Group::next_symbol, index:1, index+offset: 5, must be 0 ... 2"));
    // The upper bound printed is the size less one, so a filter without symbols reports the range
    // 0 ... -1.
    EXPECT_EQ(lines[2].text, QStringLiteral("Group::next_symbol, index: 0, must be 0 ... -1"));
    for (const auto& line : lines) EXPECT_EQ(line.level, vek::LOG_ERROR);
}

// Six lines in all: a heading and three symbols for the first filter, then one line for each
// regular expression.
TEST_F(ContentFilterLogged, Show) {
    XContentFilter f;
    ASSERT_TRUE(f.createSymbols(QStringLiteral("a{i} | b"), false));
    // The argument is the indentation: the heading stands at 2 and the symbols four deeper, at 6.
    f.show(2);
    XContentFilter rx;
    ASSERT_TRUE(rx.createSymbols(QStringLiteral("b+"), true));
    rx.show(0);
    // The failed pattern is kept, so show() can still print it; it adds NOT VALID and raises the
    // level from DEBUG to WARN.
    EXPECT_FALSE(rx.createSymbols(QStringLiteral("a(b"), true));
    rx.show(0);
    const auto lines = loggedLines(log);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0].text, QStringLiteral("XContentFilter::show, Scope:'Paragraph', symbols:3"));
    EXPECT_EQ(lines[0].space, 2u);
    EXPECT_EQ(lines[1].text, QStringLiteral("[0] => a{i}"));
    EXPECT_EQ(lines[1].space, 6u);
    EXPECT_EQ(lines[3].text, QStringLiteral("[2] => b{}"));
    EXPECT_EQ(lines[4].text,
              QStringLiteral("XContentFilter::show, Scope:'Paragraph', reg ex:'b+'"));
    EXPECT_EQ(lines[4].level, vek::LOG_DEBUG);
    EXPECT_EQ(lines[5].text,
              QStringLiteral("XContentFilter::show, Scope:'Paragraph', reg ex:'a(b' NOT VALID"));
    EXPECT_EQ(lines[5].level, vek::LOG_WARN);
}
