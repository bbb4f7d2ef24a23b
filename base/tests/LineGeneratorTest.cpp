// The generator of test lines: reproducible lines of the documented shape in every range,
// degenerate parameters without a crash, and the log dump of a line list.
#include "LoggedTest.h"
#include "CaptureAppender.h"
#include "FindTestLog.h"
#include "vek/XLineGenerator.h"

#include <gtest/gtest.h>

#include <QStringList>

using vek::XLineGenerator;
using Params = vek::XLineGenerator::Params;
using findtest::loggedLines;

// Tests that check log lines.
class LineGeneratorLogged : public vektest::LoggedTest {};

namespace {

// Lengths of the runs of non-blank characters before the final ending.
QList<int> runLengths(const QString& line) {
    QList<int> lengths;
    // The final ending is cut off first, so "ABC DE." gives 3 and 2. Two blanks in a row would add
    // a length of 0, which the lower bounds in the test would catch.
    for (const QString& word : line.left(line.size() - 1).split(QLatin1Char(' ')))
        lengths.append(word.size());
    return lengths;
}

}  // namespace

TEST(LineGenerator, DefaultLinesAreReproducibleAndOfTheDocumentedShape) {
    XLineGenerator first;
    XLineGenerator second;
    const Params params;
    // Each generator keeps its own state, so equal lines from two fresh objects show that the
    // default seed is fixed and that nothing is shared between them.
    const std::vector<QString> a = first.genLines(40, params);
    const std::vector<QString> b = second.genLines(40, params);
    ASSERT_EQ(a.size(), 40u);
    EXPECT_EQ(a, b);

    for (const QString& line : a) {
        SCOPED_TRACE(line.toStdString());
        ASSERT_EQ(line.size(), 80);
        EXPECT_TRUE(QStringLiteral(".!?").contains(line.back()));
        EXPECT_NE(line.at(78), QLatin1Char(' '));  // the ending follows a letter
        // Letters run A, B, C, ... across words, starting again at A on every line.
        char expected = 'A';
        // Blanks are skipped without advancing the expected letter, so a word ending in F must be
        // followed by one starting with G. Index 79 holds the ending and is left out.
        for (int i = 0; i < 79; ++i) {
            if (line.at(i) == QLatin1Char(' ')) continue;
            ASSERT_EQ(line.at(i), QLatin1Char(expected)) << i;
            expected = expected == 'Z' ? 'A' : static_cast<char>(expected + 1);
        }
        const QList<int> runs = runLengths(line);
        // With two runs or more, the first one is closed by a blank and not by the end of the
        // line, so its bounds can be checked.
        ASSERT_GE(runs.size(), 2);
        // The default wordLen is 12. The first word has 2 to 12 letters; a later word counts its
        // leading blank as one of its positions, which leaves 1 to 11 letters.
        EXPECT_GE(runs.first(), 2);
        EXPECT_LE(runs.first(), 12);
        // The last run may be cut short by the end of the line.
        for (int k = 1; k < runs.size() - 1; ++k) {
            EXPECT_GE(runs[k], 1) << k;
            EXPECT_LE(runs[k], 11) << k;
        }
    }
    // The lines differ among themselves: the word lengths are drawn.
    EXPECT_NE(a[0], a[1]);

    // Seeded from the clock, another sequence.
    XLineGenerator clocked(true);
    Params random;
    // In sequence mode two lines can differ only in where the blanks stand. Random letters make an
    // accidental match between the two seeds practically impossible.
    random.sequence = false;
    EXPECT_NE(clocked.genLine(random), XLineGenerator().genLine(random));
}

TEST(LineGenerator, ShortLinesAndTheEmptyFirstRun) {
    XLineGenerator gen;
    Params p;
    // One position is only enough for the ending, so no letter is written.
    p.lineLen = 1;
    const QString one = gen.genLine(p);
    ASSERT_EQ(one.size(), 1);
    EXPECT_TRUE(QStringLiteral(".!?").contains(one.at(0)));

    p.lineLen = 2;
    const QString two = gen.genLine(p);
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two.at(0), QLatin1Char('A'));
    EXPECT_TRUE(QStringLiteral(".!?").contains(two.at(1)));

    // wordLen 0: a delimiter first, then runs of two (the delimiter counts as the first).
    p.lineLen = 10;
    p.wordLen = 0;
    const QString zero = gen.genLine(p);
    // Four runs of a blank and a letter fill 8 of the 9 positions before the ending. The ninth
    // takes the letter E where the next blank would stand, so that the ending still follows a
    // letter.
    EXPECT_EQ(zero.left(9), QStringLiteral(" A B C DE"));
}

TEST(LineGenerator, RangesDelimitersAndEndings) {
    // The range from first to last is inclusive and tells letters from delimiters in the loop
    // below. The language is a plain number, so that a value outside the known ones can be tried
    // too.
    struct Case {
        const char* name;
        std::uint32_t lang;
        bool uppercase;
        bool sequence;
        std::uint32_t delimiter;
        std::uint32_t ending;
        char16_t first;
        char16_t last;
        QString delimiters;  // characters allowed between letters
        QString endings;
    };
    const QString blank = QStringLiteral(" ");
    const Case cases[] = {
        // Random mode always separates with blanks, whatever the set.
        {"random ascii, set 1", XLineGenerator::ASCII, true, false, 1, 0, 'A', 'Z', blank,
         XLineGenerator::sLineEndingASCII},
        {"random lower case", XLineGenerator::ASCII, false, false, 3, 2, 'a', 'z', blank,
         XLineGenerator::sLineEndingExt},
        {"sequence greek, set 1", XLineGenerator::GREEK, true, true, 1, 1, 0x0391, 0x03C9,
         XLineGenerator::sWordDelimiterASCII, XLineGenerator::sLineEndingChin},
        {"sequence chinese small, set 2", XLineGenerator::CHINESE_SMALL, true, true, 2, 1, 0x4F00,
         0x520F, XLineGenerator::sWordDelimiterChin, XLineGenerator::sLineEndingChin},
        {"random chinese full", XLineGenerator::CHINESE_FULL, true, false, 3, 2, 0x4E00, 0x9FFF,
         blank, XLineGenerator::sLineEndingExt},
        {"unknown range counts as ascii", 17, true, true, 3, 0, 'A', 'Z',
         XLineGenerator::sWordDelimiterExt, XLineGenerator::sLineEndingASCII},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XLineGenerator gen;
        Params p;
        p.lineLen = 200;
        p.lang = c.lang;
        p.uppercase = c.uppercase;
        p.sequence = c.sequence;
        p.wordDelimiter = c.delimiter;
        p.sentenceEnding = c.ending;
        for (const QString& line : gen.genLines(20, p)) {
            ASSERT_EQ(line.size(), 200);
            EXPECT_TRUE(c.endings.contains(line.back()));
            int letters = 0;
            // The sequence starts again at the first letter of the range on every line, so the
            // expectation is reset for each line and not carried over.
            char16_t expected = c.first;
            for (int i = 0; i < 199; ++i) {
                const char16_t ch = line.at(i).unicode();
                // Whatever lies inside the range counts as a letter, everything else must come
                // from the delimiter set. This works only while no delimiter lies inside the
                // letter range of its case.
                if (ch >= c.first && ch <= c.last) {
                    ++letters;
                    if (c.sequence) {
                        EXPECT_EQ(ch, expected) << i;
                        // The wrap is reached for the 26 ASCII letters and the 57 Greek code
                        // points (0x0391 to 0x03C9). The small Chinese range has 784 code points,
                        // more than the 199 positions of a line, so there the sequence only rises.
                        expected = expected == c.last ? c.first : char16_t(expected + 1);
                    }
                } else {
                    EXPECT_TRUE(c.delimiters.contains(line.at(i))) << i << " " << int(ch);
                }
            }
            // Without this lower bound a line made of delimiters alone would pass the loop above.
            EXPECT_GT(letters, 150);
        }
    }
}

TEST_F(LineGeneratorLogged, ValuesOutsideTheAllowedOnesGiveAnEmptyLine) {
    struct Case {
        const char* name;
        std::uint32_t lineLen;
        std::uint32_t wordLen;
        std::uint32_t delimiter;
        std::uint32_t ending;
    };
    // Each row spoils one value and keeps the others at 80, 12, 0 and 0, so a refusal can be
    // traced to that value. A wordLen of 1 is refused although 0 is accepted, as the test of short
    // lines shows.
    const Case cases[] = {{"wordLen 1", 80, 1, 0, 0},
                          {"lineLen 0", 0, 12, 0, 0},
                          {"delimiter set 4", 80, 12, 4, 0},
                          {"ending set 3", 80, 12, 0, 3},
                          {"huge line", 0xFFFFFFFFu, 12, 0, 0}};
    XLineGenerator gen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Params p;
        p.lineLen = c.lineLen;
        p.wordLen = c.wordLen;
        p.wordDelimiter = c.delimiter;
        p.sentenceEnding = c.ending;
        p.sequence = true;  // the mode that draws from the delimiter set
        EXPECT_TRUE(gen.genLine(p).isEmpty());
        // Random mode separates words with blanks whatever the set, yet a set number outside the
        // allowed ones must be refused here as well.
        p.sequence = false;
        EXPECT_TRUE(gen.genLine(p).isEmpty());
    }
    // The casts form enum values that have no enumerator, which is the only way to hand these
    // getters a set number they do not know.
    EXPECT_TRUE(
        XLineGenerator::getWordDelimiter(static_cast<XLineGenerator::WORD_DELIMITER::WordDelim>(4))
            .isEmpty());
    EXPECT_TRUE(
        XLineGenerator::getSentenceEnding(static_cast<XLineGenerator::SENTENCE_ENDING::SE>(3))
            .isEmpty());
    int errors = 0;
    for (const auto& line : loggedLines(log))
        if (line.level == vek::LOG_ERROR) ++errors;
    // Each refusal logs exactly one error: five cases in two modes make 10, and the two getters
    // add 2, so 12 in all.
    EXPECT_EQ(errors, 2 * 5 + 2);
    // A good line still comes after all that.
    EXPECT_EQ(gen.genLine(Params()).size(), 80);
}

TEST(LineGenerator, SetsAndTexts) {
    EXPECT_EQ(XLineGenerator::sWordDelimiterASCII.size(), 27);
    EXPECT_EQ(XLineGenerator::getWordDelimiter(XLineGenerator::WORD_DELIMITER::SPACE_ONLY),
              QStringLiteral(" "));
    EXPECT_EQ(XLineGenerator::getWordDelimiter(XLineGenerator::WORD_DELIMITER::EXT).size(), 35);
    EXPECT_EQ(XLineGenerator::getWordDelimiter(XLineGenerator::WORD_DELIMITER::CHIN),
              QStringLiteral("\uFF0E\u3002\u2026"));
    EXPECT_EQ(XLineGenerator::getSentenceEnding(XLineGenerator::SENTENCE_ENDING::EXT),
              QStringLiteral(".!?\uFF0E\u3002\u2026\u2026"));

    // The text ends with a comma and a blank, which belong to the expected result.
    EXPECT_EQ(
        Params().toString(),
        QStringLiteral("lineLen:80, wordLen:12, uppercase:true, sequence:true, lang:ASCII, "));
    Params p;
    p.lineLen = 7;
    p.wordLen = 3;
    p.uppercase = false;
    p.sequence = false;
    p.lang = XLineGenerator::GREEK;
    // The delimiter set does not appear in the text, so changing it must leave the output below
    // without a trace of it.
    p.wordDelimiter = 2;
    EXPECT_EQ(
        p.toString(),
        QStringLiteral("lineLen:7, wordLen:3, uppercase:false, sequence:false, lang:GREEK, "));

    struct Elide {
        unsigned head, tail;
        const char* expected;
    };
    // The text has 10 characters. 3 + 3 is less, so the middle is replaced by dots; 5 + 5 and 9 +
    // 4 cover it all, so it comes back whole with no character doubled. With 0 and 0 only the dots
    // remain.
    for (const Elide& e : {Elide{3, 3, "012...789"}, Elide{5, 5, "0123456789"},
                           Elide{9, 4, "0123456789"}, Elide{0, 2, "...89"}, Elide{0, 0, "..."}})
        EXPECT_EQ(XLineGenerator::elidedLine(QStringLiteral("0123456789"), e.head, e.tail),
                  QLatin1String(e.expected));

    // The width counts digits and not the dots between groups of three: 42 with width 5 is padded
    // to 00042 and then written as "00.042".
    struct Index {
        std::size_t index;
        unsigned width;
        const char* expected;
    };
    for (const Index& i :
         {Index{42, 5, "00.042"}, Index{7, 2, "07"}, Index{12344, 5, "12.344"}, Index{3, 1, "3"},
          Index{1234567, 7, "1.234.567"}, Index{5, 6, "000.005"}})
        EXPECT_EQ(XLineGenerator::indexText(i.index, i.width), QLatin1String(i.expected));
}

TEST_F(LineGeneratorLogged, ShowLinesLogsAllOrHeadAndTail) {
    std::vector<QString> lines;
    for (int i = 0; i < 10; ++i) lines.push_back(QStringLiteral("line number %1").arg(i));

    const std::vector<QString> five(lines.begin(), lines.begin() + 5);
    // The first pair of numbers chooses lines, the second pair characters. Head 3 and tail 3 cover
    // all five lines, so no separator appears; 4 and 1 shorten the 13 characters of each text to
    // "line...0" and so on, and the full length is added.
    XLineGenerator::showLines(five, 3, 3, 4, 1);
    // Here 3 + 3 leaves four of the ten lines out, so a separator stands in their place. The texts
    // fit into 100 + 100 characters and are logged whole, without a length.
    XLineGenerator::showLines(2, lines, 3, 3, 100, 100);
    XLineGenerator::showLines(std::vector<QString>(), 0, 0, 1, 1);
    std::vector<QString> many(12345, QStringLiteral("x"));
    XLineGenerator::showLines(many, 1, 1, 1, 1);

    QList<vektest::ExpectedLine> expected;
    // The index is as wide as the number of lines: one digit for 5 lines, two for 10 although the
    // last index is 9, and five for 12345. The third field is 2 only for the call that passes 2 as
    // its first argument.
    for (int i = 0; i < 5; ++i)
        expected.append({vek::LOG_DEBUG, QStringLiteral("[%1] line...%1   len:13").arg(i), 0});
    for (int i : {0, 1, 2})
        expected.append({vek::LOG_DEBUG, QStringLiteral("[0%1] line number %1").arg(i), 2});
    expected.append(
        {vek::LOG_DEBUG, QStringLiteral("... ... ... ... ... ... ... ... ... ... .. ."), 2});
    for (int i : {7, 8, 9})
        expected.append({vek::LOG_DEBUG, QStringLiteral("[0%1] line number %1").arg(i), 2});
    // An empty list with no head or tail: only the separator.
    expected.append(
        {vek::LOG_DEBUG, QStringLiteral("... ... ... ... ... ... ... ... ... ... .. ."), 0});
    expected.append({vek::LOG_DEBUG, QStringLiteral("[00.000] x"), 0});
    expected.append(
        {vek::LOG_DEBUG, QStringLiteral("... ... ... ... ... ... ... ... ... ... .. ."), 0});
    expected.append({vek::LOG_DEBUG, QStringLiteral("[12.344] x"), 0});
    vektest::expectLinesInOrder(log, expected, true);
    const auto all = loggedLines(log);
    // Equal counts rule out log lines beyond the listed ones.
    EXPECT_EQ(all.size(), expected.size());
}
