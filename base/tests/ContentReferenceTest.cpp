// The content evaluation and its screening against a reference of their own: a small
// evaluator that builds the bracket tree of an expression and evaluates it level by level, as
// the expression language defines (left to right without precedence, a NOT mark per piece,
// none in the File scope), with the hits found by plain string search. Every expression of up
// to 7 symbols over two terms, "&", "|", "~", "(" and ")" is evaluated over a table of texts
// in every scope: the walk must give the reference's marks, with the screening on and off, and
// a text or paragraph the screening skips must have none.
#include "vek/XByteArray.h"
#include "vek/XContentFilter.h"
#include "vek/XLineReaderDA.h"
#include "vek/XRamLayer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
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

// The two terms; 'a' and 'b' stand for them in an expression's symbols.
const std::string termA = "cat";
const std::string termB = "dog";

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

Marks hitsIn(const std::string& term, const std::string& text, int pos) {
    Marks out;
    for (std::size_t at = text.find(term); at != std::string::npos; at = text.find(term, at + 1))
        out.emplace_back(pos + static_cast<int>(at), pos + static_cast<int>(at + term.size()),
                         static_cast<int>(XRam::SEARCH_RESULT));
    return out;
}

// A unit the expression is judged in (a piece, or the whole file) with the operands of the two
// terms: the piece's hits, or in the File scope the hits of every line.
struct Unit {
    Marks a, b;
    bool notMarks;  // false in the File scope: a NOT gives no mark
    int pos, len;   // the piece, for its NOT mark
};

// Marks whose start and end are held already are not added again.
void merge(Marks& acc, const Marks& operand) {
    const Marks before = acc;
    for (const Mark& m : operand) {
        bool held = false;
        for (const Mark& h : before)
            held = held || (std::get<0>(h) == std::get<0>(m) && std::get<1>(h) == std::get<1>(m));
        if (!held) acc.push_back(m);
    }
}

// One level: an AND after nothing, an OR after marks and a NOT whose term is there after an
// AND settle it; the rest of the level (up to its ")") is then not read.
Marks evaluate(const std::vector<Node>& level, const Unit& unit) {
    Marks acc;
    bool first = true;
    bool andPending = false;
    bool notPending = false;
    for (const Node& node : level) {
        Marks operand;
        switch (node.symbol) {
        case '&':
            first = false;
            andPending = true;
            if (acc.empty()) return acc;
            continue;
        case '|':
            first = false;
            andPending = false;
            if (!acc.empty()) return acc;
            first = true;
            continue;
        case '~':
            first = false;
            notPending = true;
            continue;
        case '(': operand = evaluate(node.inside, unit); break;
        default: operand = node.symbol == 'a' ? unit.a : unit.b; break;
        }
        const bool found = !operand.empty();
        if (notPending) {
            if (found && andPending) return {};
            if (!found && unit.notMarks)
                acc.emplace_back(unit.pos, unit.pos + unit.len,
                                 static_cast<int>(XRam::SEARCH_RESULT_NOT));
        } else if (found) {
            merge(acc, operand);
        } else if (!first && andPending) {
            return {};
        }
        first = andPending = notPending = false;
    }
    return acc;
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

// A text cut into the units of a scope; they do not depend on the expression.
std::vector<Unit> unitsOf(const std::string& text, XContentFilter::Scope scope) {
    std::vector<Unit> units;
    if (scope == XContentFilter::File) {
        Unit file{{}, {}, false, 0, 0};
        for (const Piece& line : paragraphsOf(text)) {
            const Marks a = hitsIn(termA, line.text, line.pos);
            const Marks b = hitsIn(termB, line.text, line.pos);
            file.a.insert(file.a.end(), a.begin(), a.end());
            file.b.insert(file.b.end(), b.begin(), b.end());
        }
        units.push_back(file);
        return units;
    }
    for (const Piece& paragraph : paragraphsOf(text)) {
        const std::vector<Piece> pieces = scope == XContentFilter::Sentence
                                              ? sentencesOf(paragraph)
                                              : std::vector<Piece>{paragraph};
        for (const Piece& p : pieces)
            units.push_back({hitsIn(termA, p.text, p.pos), hitsIn(termB, p.text, p.pos), true,
                             p.pos, static_cast<int>(p.text.size())});
    }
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

Marks reference(const std::vector<Node>& tree, const std::string& text,
                XContentFilter::Scope scope) {
    return reference(tree, unitsOf(text, scope));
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

std::string typed(const std::string& symbols) {
    std::string out;
    for (const char c : symbols) {
        if (!out.empty()) out += ' ';
        out += c == 'a' ? termA : c == 'b' ? termB : std::string(1, c);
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
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.symbols);
        std::size_t at = 0;
        const std::vector<refeval::Node> tree = refeval::readLevel(row.symbols, at);
        EXPECT_EQ(refeval::reference(tree, row.text, row.scope), row.expected);
    }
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
    // Pieces with either term, both, neither, a term twice, a term filling the whole piece, a
    // carriage return and a last line without its end; files with each mix of the terms.
    refeval::Indexed paragraphs(
        "cat dog\ncat\ndog\nfish\n\ndog cat. fish! cat dog? dog\ncatdog.\r\ndog dog. cat");
    std::vector<std::unique_ptr<refeval::Indexed>> files;
    for (const char* text : {"fish\n", "cat fish\n", "dog\n", "cat\ndog.\n"})
        files.emplace_back(new refeval::Indexed(text));
    const std::vector<refeval::Piece> lines = refeval::paragraphsOf(paragraphs.text);
    const auto P = XContentFilter::Paragraph;
    const auto S = XContentFilter::Sentence;
    const auto F = XContentFilter::File;
    // The units of every text in every scope, cut once.
    const std::vector<refeval::Unit> paragraphUnits[] = {refeval::unitsOf(paragraphs.text, P),
                                                         refeval::unitsOf(paragraphs.text, S)};
    std::vector<std::vector<refeval::Unit>> fileUnits[3];
    for (const auto& file : files)
        for (const auto scope : {P, S, F})
            fileUnits[scope].push_back(refeval::unitsOf(file->text, scope));
    int failures = 0;
    int skipped = 0;
    auto differ = [&](const std::string& what, const std::string& e, const refeval::Marks& got,
                      const refeval::Marks& expected) {
        if (got == expected) return;
        if (++failures <= 20)
            ADD_FAILURE() << what << " for \"" << e << "\": " << refeval::show(got)
                          << ", reference " << refeval::show(expected);
    };
    for (std::size_t k = static_cast<std::size_t>(GetParam()); k < expressions.size();
         k += shares) {
        const std::string& s = expressions[k];
        const std::string e = refeval::typed(s);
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
            // The walk, over the paragraphs, or file by file.
            f.prefilter = false;
            const refeval::Marks all =
                scope == F ? refeval::Marks() : refeval::reference(tree, paragraphUnits[scope - 1]);
            if (scope != F)
                differ(name, e, refeval::layerMarks(f.find(0, *paragraphs.reader)), all);
            std::vector<refeval::Marks> fileMarks;
            for (std::size_t i = 0; i < files.size(); ++i) {
                fileMarks.push_back(refeval::reference(tree, fileUnits[scope][i]));
                if (scope == F)
                    differ(name, e, refeval::layerMarks(f.find(0, *files[i]->reader)),
                           fileMarks.back());
            }
            // The screening: a text it skips has no marks, and in the scopes that have them,
            // nor has a paragraph it skips.
            f.prefilter = true;
            for (std::size_t i = 0; i < files.size(); ++i) {
                const QByteArray& bytes = files[i]->bytes;
                if (f.may_match(bytes.constData(), static_cast<std::uint64_t>(bytes.size())))
                    continue;
                ++skipped;
                differ(name + ", skipped file \"" + files[i]->text + "\"", e, {}, fileMarks[i]);
            }
            if (scope == F) continue;
            for (const refeval::Piece& line : lines) {
                if (f.may_match(line.text.data(), line.text.size())) continue;
                ++skipped;
                refeval::Marks expected;
                for (const refeval::Mark& m : all)
                    if (std::get<0>(m) >= line.pos &&
                        std::get<0>(m) < line.pos + static_cast<int>(line.text.size()))
                        expected.push_back(m);
                differ(name + ", skipped paragraph at " + std::to_string(line.pos), e, {},
                       expected);
            }
        }
    }
    EXPECT_EQ(failures, 0);
    // The screening says "no" often enough to be tested.
    EXPECT_GT(skipped, 10000);
}

INSTANTIATE_TEST_SUITE_P(Shares, ContentReferenceShare,
                         testing::Range(0, ContentReferenceShare::shares));
