// The content evaluation, with its screening on and off, against a reference of its own, built
// from the expression language's rules rather than from the evaluation's steps. An expression
// is read into a tree of bracket levels; a level is a row of clauses split at its "|"s, and
// each clause is judged as a whole: it fails when an "&" stands where the clause has no mark
// yet, or when an operand an "&" asks for is missing (a negated one: present); otherwise its
// marks are those of its operands found, and a NOT mark per negated operand that is missing
// (none in the File scope). The level's value is that of its first clause that fails (no
// marks) or has marks. Hits are found by a search of its own: without case by the characters'
// case folding, whole words between delimiters. Every expression of up to 7 symbols over two
// plain terms, "&", "|", "~", "(" and ")" (up to 5 over a case-blind term and a whole-word
// term) is evaluated over a table of texts in every scope; regular expressions are checked
// against a matcher of their own.
#include "vek/XByteArray.h"
#include "vek/XContentFilter.h"
#include "vek/XLineReaderDA.h"
#include "vek/XRamLayer.h"

#include <QChar>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

using vek::XLineReaderDA;
using vek::find::XContentFilter;
using vek::find::XRam;
using vek::find::XRamLayer;

namespace refeval {

using Mark = std::tuple<int, int, int>;  // start, end, category
using Marks = std::vector<Mark>;

// A search term as typed and as searched; 'a' and 'b' stand for the two of a case.
struct Term {
    std::string typed;
    std::string text;
    bool ignoreCase;
    bool word;
};

struct TermPair {
    const char* name;
    Term a, b;
    std::size_t maxSymbols;  // the longest expressions tried with them
};

// The operators are tried at length with plain terms; with the others, their search and
// screening in shorter expressions.
const std::vector<TermPair>& termPairs() {
    static const std::vector<TermPair> pairs = {
        {"plain terms", {"cat", "cat", false, false}, {"dog", "dog", false, false}, 7},
        {"a case-blind term and a whole word",
         {"sKy{i}", "sKy", true, false},
         {"dog{w}", "dog", false, true},
         5},
    };
    return pairs;
}

// One level of brackets: terms, operators and the levels of inner brackets, in order.
struct Node {
    char symbol;  // 'a', 'b', '&', '|', '~', or '(' for a bracket
    std::vector<Node> inside;
};

// A level up to its ")" (read with it) or the end; a ")" at the top ends the expression.
std::vector<Node> readLevel(const std::string& symbols, std::size_t& at) {
    std::vector<Node> level;
    while (at < symbols.size()) {
        const char c = symbols[at++];
        if (c == ')') break;
        Node node{c, {}};
        if (c == '(') node.inside = readLevel(symbols, at);
        level.push_back(std::move(node));
    }
    return level;
}

// A paragraph or a sentence: its bytes and where they start in the text.
struct Piece {
    std::string text;
    int pos;
};

// The word delimiters: the ASCII set (the texts hold no other).
bool isDelimiter(QChar c) {
    static const QString delimiters = QStringLiteral(" \t{,;:./}()[]@\\+-*%^#!?<>|&~=\"'`");
    return delimiters.contains(c);
}

// The hits of a term in a piece, overlapping ones too: each covers the characters it matched.
Marks hitsIn(const Term& term, const std::string& bytes, int pos) {
    const QString text = QString::fromStdString(bytes);
    const QString wanted = QString::fromStdString(term.text);
    std::vector<int> offset;  // byte offset of each character, one more for the end
    int b = 0;
    for (const QChar c : text) {
        offset.push_back(b);
        b += c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 ? 2 : 3;
    }
    offset.push_back(b);
    // A line's carriage return is where its text ends for a whole word.
    const int end = text.endsWith(QLatin1Char('\r')) ? text.size() - 1 : text.size();
    const auto same = [&](QChar x, QChar y) {
        return term.ignoreCase ? x.toCaseFolded() == y.toCaseFolded() : x == y;
    };
    Marks out;
    const int n = wanted.size();
    for (int i = 0; n > 0 && i + n <= text.size(); ++i) {
        bool match = true;
        for (int k = 0; k < n && match; ++k) match = same(text.at(i + k), wanted.at(k));
        if (!match) continue;
        if (term.word &&
            (i + n > end || isDelimiter(text.at(i)) || isDelimiter(text.at(i + n - 1)) ||
             (i > 0 && !isDelimiter(text.at(i - 1))) ||
             (i + n < end && !isDelimiter(text.at(i + n)))))
            continue;
        out.emplace_back(pos + offset[static_cast<std::size_t>(i)],
                         pos + offset[static_cast<std::size_t>(i + n)],
                         static_cast<int>(XRam::SEARCH_RESULT));
    }
    return out;
}

// A unit the expression is judged in (a piece, or the whole file) with the operands of the two
// terms: the piece's hits, or in the File scope the hits of every line.
struct Unit {
    Marks a, b;
    bool notMarks;  // false in the File scope: a NOT gives no mark
    int pos, len;   // the piece, for its NOT mark
};

// The marks of one operand added to others: a mark whose start and end are there already is not
// added again.
void merge(Marks& acc, const Marks& operand) {
    const Marks before = acc;
    for (const Mark& m : operand) {
        const bool held = std::any_of(before.begin(), before.end(), [&](const Mark& h) {
            return std::get<0>(h) == std::get<0>(m) && std::get<1>(h) == std::get<1>(m);
        });
        if (!held) acc.push_back(m);
    }
}

Marks evaluate(const std::vector<Node>& level, const Unit& unit);

// An operand of a clause with what stands before it: a "~" since the operand before it in the
// level (a "|" does not end it), an "&" since the operand before it in the clause.
struct Operand {
    const Node* node;
    bool negated;
    bool asked;
    Marks value;
};

// A clause: its operands, and per "&" in it the number of operands before that "&".
struct Clause {
    std::vector<Operand> operands;
    std::vector<std::size_t> ands;
};

std::vector<Clause> clausesOf(const std::vector<Node>& level, const Unit& unit) {
    std::vector<Clause> clauses(1);
    bool negated = false;
    bool asked = false;
    for (const Node& node : level) {
        switch (node.symbol) {
        case '|':
            clauses.emplace_back();
            asked = false;
            break;
        case '&':
            clauses.back().ands.push_back(clauses.back().operands.size());
            asked = true;
            break;
        case '~': negated = true; break;
        default: {
            Marks value = node.symbol == '('   ? evaluate(node.inside, unit)
                          : node.symbol == 'a' ? unit.a
                                               : unit.b;
            clauses.back().operands.push_back({&node, negated, asked, std::move(value)});
            negated = asked = false;
        }
        }
    }
    return clauses;
}

// What an operand adds to its clause's marks: its own when found, a NOT mark when negated and
// missing (outside the File scope).
Marks added(const Operand& o, const Unit& unit) {
    if (!o.negated) return o.value;
    if (o.value.empty() && unit.notMarks)
        return {Mark(unit.pos, unit.pos + unit.len, static_cast<int>(XRam::SEARCH_RESULT_NOT))};
    return {};
}

bool fails(const Clause& clause, const Unit& unit) {
    // An operand asked for by "&" must be there (a negated one must not).
    for (const Operand& o : clause.operands)
        if (o.asked && o.negated == !o.value.empty()) return true;
    // An "&" needs marks before it.
    for (const std::size_t before : clause.ands) {
        bool any = false;
        for (std::size_t k = 0; k < before; ++k)
            any = any || !added(clause.operands[k], unit).empty();
        if (!any) return true;
    }
    return false;
}

Marks evaluate(const std::vector<Node>& level, const Unit& unit) {
    for (const Clause& clause : clausesOf(level, unit)) {
        if (fails(clause, unit)) return {};
        Marks marks;
        for (const Operand& o : clause.operands) {
            const Marks m = added(o, unit);
            if (o.negated)
                marks.insert(marks.end(), m.begin(), m.end());
            else
                merge(marks, m);
        }
        if (!marks.empty()) return marks;
    }
    return {};
}

// Paragraphs: the lines without their line end ("\n"; a carriage return stays), empty ones left
// out.
std::vector<Piece> paragraphsOf(const std::string& text) {
    std::vector<Piece> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) out.push_back({text.substr(start, end - start), static_cast<int>(start)});
        start = end + 1;
    }
    return out;
}

// Sentences of a paragraph: each ends after ".", "!" or "?"; the rest is one more.
std::vector<Piece> sentencesOf(const Piece& paragraph) {
    std::vector<Piece> out;
    std::size_t a = 0;
    for (std::size_t i = 0; i < paragraph.text.size(); ++i) {
        const char c = paragraph.text[i];
        if (c != '.' && c != '!' && c != '?') continue;
        out.push_back({paragraph.text.substr(a, i + 1 - a), paragraph.pos + static_cast<int>(a)});
        a = i + 1;
    }
    if (a < paragraph.text.size())
        out.push_back({paragraph.text.substr(a), paragraph.pos + static_cast<int>(a)});
    return out;
}

// The pieces a scope judges on their own (File and Paragraph scope: the paragraphs).
std::vector<Piece> piecesOf(const std::string& text, XContentFilter::Scope scope) {
    std::vector<Piece> out;
    for (const Piece& paragraph : paragraphsOf(text)) {
        if (scope != XContentFilter::Sentence) {
            out.push_back(paragraph);
            continue;
        }
        for (const Piece& s : sentencesOf(paragraph)) out.push_back(s);
    }
    return out;
}

// A text cut into the units of a scope with the hits of a pair of terms.
std::vector<Unit> unitsOf(const std::string& text, XContentFilter::Scope scope,
                          const TermPair& terms) {
    std::vector<Unit> units;
    if (scope == XContentFilter::File) {
        Unit file{{}, {}, false, 0, 0};
        for (const Piece& line : paragraphsOf(text)) {
            const Marks a = hitsIn(terms.a, line.text, line.pos);
            const Marks b = hitsIn(terms.b, line.text, line.pos);
            file.a.insert(file.a.end(), a.begin(), a.end());
            file.b.insert(file.b.end(), b.begin(), b.end());
        }
        units.push_back(file);
        return units;
    }
    for (const Piece& p : piecesOf(text, scope))
        units.push_back({hitsIn(terms.a, p.text, p.pos), hitsIn(terms.b, p.text, p.pos), true,
                         p.pos, static_cast<int>(p.text.size())});
    return units;
}

Marks reference(const std::vector<Node>& tree, const std::vector<Unit>& units) {
    Marks out;
    for (const Unit& unit : units) {
        const Marks m = evaluate(tree, unit);
        out.insert(out.end(), m.begin(), m.end());
    }
    return out;
}

Marks reference(const std::vector<Node>& tree, const std::string& text, XContentFilter::Scope scope,
                const TermPair& terms = termPairs().front()) {
    return reference(tree, unitsOf(text, scope, terms));
}

// Every symbol sequence of 1 to maxSymbols symbols that the syntax check lets pass: no two
// terms in a row, as many ")" as "(" (in any order).
void everyExpression(std::string& symbols, int depth, std::size_t maxSymbols,
                     std::vector<std::string>& out) {
    if (!symbols.empty() && depth == 0) out.push_back(symbols);
    if (symbols.size() == maxSymbols) return;
    for (const char c : std::string("ab&|~()")) {
        const bool term = c == 'a' || c == 'b';
        if (term && !symbols.empty() && (symbols.back() == 'a' || symbols.back() == 'b')) continue;
        symbols.push_back(c);
        everyExpression(symbols, depth + (c == '(') - (c == ')'), maxSymbols, out);
        symbols.pop_back();
    }
}

std::string typed(const std::string& symbols, const TermPair& terms) {
    std::string out;
    for (const char c : symbols) {
        if (!out.empty()) out += ' ';
        out += c == 'a' ? terms.a.typed : c == 'b' ? terms.b.typed : std::string(1, c);
    }
    return out;
}

Marks layerMarks(const XRamLayer& layer) {
    Marks out;
    for (const XRam& m : layer) out.emplace_back(m.start, m.end, m.category);
    return out;
}

// A text indexed once, for every expression.
struct Indexed {
    std::string text;
    QByteArray bytes;
    std::unique_ptr<vek::XByteArray> block;
    std::unique_ptr<XLineReaderDA> reader;
    explicit Indexed(std::string t)
        : text(std::move(t)),
          bytes(QByteArray::fromStdString(text)),
          block(new vek::XByteArray(bytes)),
          reader(new XLineReaderDA(*block, 65536, true)) {}
};

std::string show(const Marks& marks) {
    std::string out;
    for (const Mark& m : marks)
        out += "(" + std::to_string(std::get<0>(m)) + "," + std::to_string(std::get<1>(m)) + "," +
               std::to_string(std::get<2>(m)) + ")";
    return out.empty() ? "none" : out;
}

// Pieces with either term, both, neither, a term twice, a term filling the whole piece, a
// carriage return and a last line without its end; the case-blind term in other cases and in
// its rarer forms (the long s, the Kelvin sign); the whole word inside words, beside "_" and
// between delimiters.
const char* const kParagraphs =
    "cat dog\ncat\ndog\nfish\n\ndog cat. fish! cat dog? dog\ncatdog.\r\n"
    "SKY hotdog\n\xC5\xBF\x6By dogs. (dog)\ns\xE2\x84\xAAy!dog_\r\nsky\n"
    "dog dog. cat";

// Files with each mix of the terms.
const std::vector<const char*>& fileTexts() {
    static const std::vector<const char*> texts = {
        "fish\n",
        "cat \xC5\xBF\x4By\n",
        "dog hotdog\n",
        "cat Sky\n-dog.\n",
    };
    return texts;
}

}  // namespace refeval

// The reference itself, on the cases the expression language spells out.
TEST(ContentReference, ReferenceFollowsTheLanguage) {
    struct Row {
        const char* symbols;
        const char* text;
        XContentFilter::Scope scope;
        refeval::Marks expected;
    };
    const int hit = XRam::SEARCH_RESULT;
    const int notMark = XRam::SEARCH_RESULT_NOT;
    const auto P = XContentFilter::Paragraph;
    const auto F = XContentFilter::File;
    const std::vector<Row> rows = {
        {"a&b", "cat dog\ncat\n", P, {{0, 3, hit}, {4, 7, hit}}},
        {"a|b", "dog cat\n", P, {{4, 7, hit}}},
        {"~a", "dog\ncat\n", P, {{0, 3, notMark}}},
        {"~a", "dog\n", F, {}},
        {"a&~b", "cat\nx\n", F, {{0, 3, hit}}},
        {"a&~b", "cat\ndog\n", F, {}},
        // The walk never looks back.
        {"a&b|a", "cat\n", P, {}},
        // A NOT mark and a hit over the same bytes are one mark.
        {"~b&a", "cat\n", P, {{0, 3, notMark}}},
        // A bracket left early is left whole: the level around it goes on after its ")".
        {"(b&a)|a", "cat\n", P, {{0, 3, hit}}},
        // A ")" at the top ends the expression.
        {"b)(a", "cat\n", P, {}},
        // A "~" waits for its operand over a "|".
        {"b~|a", "cat\n", P, {}},
        {"b~|b", "cat\n", P, {{0, 3, notMark}}},
        // An "&" at a clause's start fails the level.
        {"b|&a", "cat\n", P, {}},
        // Without an operator between them, a missing operand is no failure.
        {"a(b)", "cat\n", P, {{0, 3, hit}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.symbols);
        std::size_t at = 0;
        const std::vector<refeval::Node> tree = refeval::readLevel(row.symbols, at);
        EXPECT_EQ(refeval::reference(tree, row.text, row.scope), row.expected);
    }
    // The reference's term search: case by the characters' folding, words between delimiters.
    const refeval::TermPair& pair = refeval::termPairs().back();
    EXPECT_EQ(refeval::hitsIn(pair.a, "SKY \xC5\xBFky s\xE2\x84\xAAy", 10),
              (refeval::Marks{{10, 13, hit}, {14, 18, hit}, {19, 24, hit}}));
    EXPECT_EQ(refeval::hitsIn(pair.b, "dog hotdog dogs dog_ (dog) dog\r", 0),
              (refeval::Marks{{0, 3, hit}, {22, 25, hit}, {27, 30, hit}}));
}

// The expressions are shared out over a few cases, which run side by side.
class ContentReferenceShare : public testing::TestWithParam<int> {
public:
    static constexpr int shares = 8;
};

TEST_P(ContentReferenceShare, EveryShortExpressionGivesTheReferenceMarks) {
    std::vector<std::string> expressions;
    std::string symbols;
    refeval::everyExpression(symbols, 0, 7, expressions);
    ASSERT_GT(expressions.size(), 100000u);
    refeval::Indexed paragraphs(refeval::kParagraphs);
    std::vector<std::unique_ptr<refeval::Indexed>> files;
    for (const char* text : refeval::fileTexts()) files.emplace_back(new refeval::Indexed(text));
    const auto P = XContentFilter::Paragraph;
    const auto S = XContentFilter::Sentence;
    const auto F = XContentFilter::File;
    int failures = 0;
    int skipped = 0;
    auto differ = [&](const std::string& what, const std::string& e, const refeval::Marks& got,
                      const refeval::Marks& expected) {
        if (got == expected) return;
        if (++failures <= 20)
            ADD_FAILURE() << what << " for \"" << e << "\": " << refeval::show(got)
                          << ", reference " << refeval::show(expected);
    };
    for (const refeval::TermPair& terms : refeval::termPairs()) {
        SCOPED_TRACE(terms.name);
        // The units of every text in every scope, cut once.
        const std::vector<refeval::Unit> paragraphUnits[] = {
            refeval::unitsOf(paragraphs.text, P, terms),
            refeval::unitsOf(paragraphs.text, S, terms)};
        std::vector<std::vector<refeval::Unit>> fileUnits[3];
        for (const auto& file : files)
            for (const auto scope : {P, S, F})
                fileUnits[scope].push_back(refeval::unitsOf(file->text, scope, terms));
        for (std::size_t k = static_cast<std::size_t>(GetParam()); k < expressions.size();
             k += shares) {
            const std::string& s = expressions[k];
            if (s.size() > terms.maxSymbols) continue;
            const std::string e = refeval::typed(s, terms);
            XContentFilter f;
            if (!f.createSymbols(QString::fromStdString(e), false)) {
                ADD_FAILURE() << "not compiled: " << e;
                continue;
            }
            std::size_t at = 0;
            const std::vector<refeval::Node> tree = refeval::readLevel(s, at);
            for (const auto scope : {P, S, F}) {
                f.scope = scope;
                const std::string name = XContentFilter::scope_to_string(scope).toStdString();
                const refeval::Marks all =
                    scope == F ? refeval::Marks()
                               : refeval::reference(tree, paragraphUnits[scope - 1]);
                std::vector<refeval::Marks> fileMarks;
                for (std::size_t i = 0; i < files.size(); ++i)
                    fileMarks.push_back(refeval::reference(tree, fileUnits[scope][i]));
                // The evaluation, over the paragraphs or file by file, screened and not.
                for (const bool screened : {false, true}) {
                    f.prefilter = screened;
                    const std::string how = name + (screened ? ", screened" : "");
                    if (scope != F)
                        differ(how, e, refeval::layerMarks(f.find(0, *paragraphs.reader)), all);
                    for (std::size_t i = 0; i < files.size(); ++i)
                        if (scope == F)
                            differ(how, e, refeval::layerMarks(f.find(0, *files[i]->reader)),
                                   fileMarks[i]);
                }
                // The screening alone: a text it skips has no marks.
                for (std::size_t i = 0; i < files.size(); ++i) {
                    const QByteArray& bytes = files[i]->bytes;
                    if (f.may_match(bytes.constData(), static_cast<std::uint64_t>(bytes.size())))
                        continue;
                    ++skipped;
                    differ(name + ", skipped file \"" + files[i]->text + "\"", e, {}, fileMarks[i]);
                }
            }
        }
    }
    EXPECT_EQ(failures, 0);
    // The screening says "no" often enough to be tested.
    EXPECT_GT(skipped, 10000);
}

INSTANTIATE_TEST_SUITE_P(Shares, ContentReferenceShare,
                         testing::Range(0, ContentReferenceShare::shares));

// Regular expressions in every scope, screened and not, against a matcher of their own: every
// match of the pattern in each paragraph (in each sentence in the Sentence scope), left to
// right without overlap.
TEST(ContentReference, RegularExpressionsGiveTheReferenceMarks) {
    struct Pattern {
        const char* ours;
        const char* bytes;  // the same for a matcher of bytes
    };
    const std::vector<Pattern> patterns = {
        {"ca?t", "ca?t"},
        {"[cd][ao][tg]", "[cd][ao][tg]"},
        {"dog|sky", "dog|sky"},
        {"(do|ca)[gt]s?", "(do|ca)[gt]s?"},
        {"c+a*t\\.", "c+a*t\\."},
        // A class with a member that is rare in text.
        {"[s\xC5\xBF]ky", "(?:s|\xC5\xBF)ky"},
        {"s[k\xE2\x84\xAA]y", "s(?:k|\xE2\x84\xAA)y"},
    };
    std::vector<std::unique_ptr<refeval::Indexed>> texts;
    texts.emplace_back(new refeval::Indexed(refeval::kParagraphs));
    for (const char* text : refeval::fileTexts()) texts.emplace_back(new refeval::Indexed(text));
    for (const Pattern& pattern : patterns) {
        SCOPED_TRACE(pattern.ours);
        XContentFilter f;
        ASSERT_TRUE(f.createSymbols(QString::fromUtf8(pattern.ours), true));
        const std::regex matcher(pattern.bytes);
        for (const auto& text : texts) {
            SCOPED_TRACE(text->text);
            for (const auto scope :
                 {XContentFilter::File, XContentFilter::Paragraph, XContentFilter::Sentence}) {
                SCOPED_TRACE(XContentFilter::scope_to_string(scope).toStdString());
                refeval::Marks expected;
                for (const refeval::Piece& piece : refeval::piecesOf(text->text, scope))
                    for (auto it =
                             std::sregex_iterator(piece.text.begin(), piece.text.end(), matcher);
                         it != std::sregex_iterator(); ++it)
                        expected.emplace_back(
                            piece.pos + static_cast<int>(it->position()),
                            piece.pos + static_cast<int>(it->position() + it->length()),
                            static_cast<int>(XRam::SEARCH_RESULT));
                f.scope = scope;
                for (const bool screened : {false, true}) {
                    f.prefilter = screened;
                    EXPECT_EQ(refeval::layerMarks(f.find(0, *text->reader)), expected)
                        << (screened ? "screened" : "not screened");
                }
            }
        }
    }
}
