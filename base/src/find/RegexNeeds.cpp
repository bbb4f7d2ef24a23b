// Reading a regular expression (the syntax of the engine behind QRegularExpression) for the
// literal runs its matches hold.
//
// Each part of the pattern is read into a Piece: either exact (every match of it is one run,
// character by character), or what every match of it holds (ways of runs) together with the
// runs every match begins and ends with, so that parts in a row join across their seam. A
// part that is not plainly understood needs nothing: requiring less never changes what is
// found. A match lies inside one paragraph of decoded text, whose characters come from their
// UTF-8 forms in the bytes, U+FFFD excepted (invalid bytes decode to it).
#include "RegexNeeds.h"

#include <QRegularExpression>
#include <QRegularExpressionMatchIterator>
#include <QVector>

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <utility>

namespace vek {
namespace find {

namespace {

using Way = std::vector<RegexRun>;  // runs a match holds together
using Need = std::vector<Way>;      // a match holds the runs of one way; an empty way: nothing

// A character (a class, a character without case) with more forms than this is not screened.
constexpr std::size_t maxForms = 64;
// Ways of one part beyond this are not followed: its need is weakened.
constexpr std::size_t maxWays = 32;
// A counted repeat of an exact part is written out up to this many characters.
constexpr std::size_t maxRepeatUnits = 64;
// Counts above this are read as this many; any count above 0 keeps the part required.
constexpr int maxCount = 100000;

Need nothingNeeded() { return {Way{}}; }

bool needsNothing(const Need& need) {
    if (need.empty()) return true;
    for (const Way& w : need)
        if (w.empty()) return true;
    return false;
}

// Bytes every match of a run holds: each character's shortest form.
int weight(const RegexRun& run) {
    int w = 0;
    for (const RegexForms& forms : run) {
        int shortest = 4;
        for (const QByteArray& f : forms) shortest = std::min(shortest, static_cast<int>(f.size()));
        w += shortest;
    }
    return w;
}

// How much a need narrows: its weakest way, each way as strong as its heaviest run.
int strength(const Need& need) {
    if (needsNothing(need)) return 0;
    int weakest = -1;
    for (const Way& w : need) {
        int heaviest = 0;
        for (const RegexRun& r : w) heaviest = std::max(heaviest, weight(r));
        weakest = weakest < 0 ? heaviest : std::min(weakest, heaviest);
    }
    return weakest;
}

// Every text holding big holds small: small lies in big, character by character.
bool within(const RegexRun& small, const RegexRun& big) {
    if (small.size() > big.size()) return false;
    for (std::size_t at = 0; at + small.size() <= big.size(); ++at)
        if (std::equal(small.begin(), small.end(), big.begin() + static_cast<std::ptrdiff_t>(at)))
            return true;
    return false;
}

// A run added to a way; runs that another one holds are left out.
void addRun(Way& way, const RegexRun& run) {
    if (run.empty()) return;
    for (const RegexRun& r : way)
        if (within(run, r)) return;
    way.erase(
        std::remove_if(way.begin(), way.end(), [&](const RegexRun& r) { return within(r, run); }),
        way.end());
    way.push_back(run);
}

// Both needs at once: each way of one with each way of the other. Too many, and the stronger
// need stands for both.
Need both(const Need& a, const Need& b) {
    if (needsNothing(a)) return b;
    if (needsNothing(b)) return a;
    if (a.size() * b.size() > maxWays) return strength(a) >= strength(b) ? a : b;
    Need out;
    for (const Way& wa : a) {
        for (const Way& wb : b) {
            Way w = wa;
            for (const RegexRun& r : wb) addRun(w, r);
            out.push_back(std::move(w));
        }
    }
    return out;
}

// Either need: the ways of both. Too many, and nothing is needed.
Need either(const Need& a, const Need& b) {
    if (needsNothing(a) || needsNothing(b)) return nothingNeeded();
    Need out = a;
    for (const Way& w : b)
        if (std::find(out.begin(), out.end(), w) == out.end()) out.push_back(w);
    if (out.size() > maxWays) return nothingNeeded();
    return out;
}

struct Piece {
    bool exact = false;           // every match is run
    RegexRun run;                 // exact: the whole match
    RegexRun first, last;         // otherwise: runs every match begins and ends with
    Need need = nothingNeeded();  // otherwise: what every match holds (first and last too)
};

Piece exactly(RegexRun run) {
    Piece p;
    p.exact = true;
    p.run = std::move(run);
    return p;
}

Need needOf(const Piece& p) {
    if (!p.exact) return p.need;
    if (p.run.empty()) return nothingNeeded();
    return {Way{p.run}};
}

RegexRun joined(RegexRun a, const RegexRun& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// x followed by y: what both need, and the run across their seam.
Piece inRow(Piece x, const Piece& y) {
    if (x.exact && y.exact) {
        x.run.insert(x.run.end(), y.run.begin(), y.run.end());
        return x;
    }
    Piece p;
    p.first = x.exact ? joined(x.run, y.first) : x.first;
    p.last = y.exact ? joined(x.last, y.run) : y.last;
    const RegexRun seam = joined(x.exact ? x.run : x.last, y.exact ? y.run : y.first);
    p.need = both(needOf(x), needOf(y));
    if (!seam.empty()) p.need = both(p.need, {Way{seam}});
    return p;
}

RegexRun commonStart(const RegexRun& a, const RegexRun& b) {
    std::size_t k = 0;
    while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
    return RegexRun(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(k));
}

RegexRun commonEnd(const RegexRun& a, const RegexRun& b) {
    std::size_t k = 0;
    while (k < a.size() && k < b.size() && a[a.size() - 1 - k] == b[b.size() - 1 - k]) ++k;
    return RegexRun(a.end() - static_cast<std::ptrdiff_t>(k), a.end());
}

// x or y: the ways of both, and what both begin and end with. Two single characters make one
// with the forms of both.
Piece oneOf(const Piece& x, const Piece& y) {
    if (x.exact && y.exact) {
        if (x.run == y.run) return x;
        if (x.run.size() == 1 && y.run.size() == 1) {
            RegexForms forms = x.run.front();
            for (const QByteArray& f : y.run.front())
                if (std::find(forms.begin(), forms.end(), f) == forms.end()) forms.push_back(f);
            if (forms.size() <= maxForms) return exactly({forms});
        }
    }
    Piece p;
    p.need = either(needOf(x), needOf(y));
    p.first = commonStart(x.exact ? x.run : x.first, y.exact ? y.run : y.first);
    p.last = commonEnd(x.exact ? x.run : x.last, y.exact ? y.run : y.last);
    return p;
}

// x at least minimum times; exactly that often when fixed.
Piece repeated(const Piece& x, int minimum, bool fixed) {
    if (minimum <= 0) return Piece();
    if (x.exact && fixed && x.run.size() * static_cast<std::size_t>(minimum) <= maxRepeatUnits) {
        RegexRun run;
        for (int k = 0; k < minimum; ++k) run.insert(run.end(), x.run.begin(), x.run.end());
        return exactly(run);
    }
    Piece p;
    p.need = needOf(x);
    p.first = x.exact ? x.run : x.first;
    p.last = x.exact ? x.run : x.last;
    return p;
}

// The characters the engine itself matches for c when it compares without case: its caseless
// sets need not be the toolkit's case folding. Every character of the first two planes is
// offered (no cased letter lies beyond them); the answer is kept per character. No forms: c
// is not screened.
RegexForms caselessForms(uint c, int options) {
    static std::mutex lock;
    static std::map<std::pair<uint, int>, RegexForms> known;
    const std::lock_guard<std::mutex> hold(lock);
    const auto key = std::make_pair(c, options);
    const auto it = known.find(key);
    if (it != known.end()) return it->second;
    static const QString everyCharacter = [] {
        QString s;
        for (uint u = 1; u < 0x20000; ++u) {
            if (u >= 0xD800 && u <= 0xDFFF) continue;
            if (QChar::requiresSurrogates(u)) {
                s += QChar(QChar::highSurrogate(u));
                s += QChar(QChar::lowSurrogate(u));
            } else {
                s += QChar(static_cast<ushort>(u));
            }
        }
        return s;
    }();
    const QRegularExpression probe(
        QRegularExpression::escape(QString::fromUcs4(&c, 1)),
        QRegularExpression::PatternOptions(options) | QRegularExpression::CaseInsensitiveOption);
    RegexForms forms;
    bool single = true;
    QRegularExpressionMatchIterator m = probe.globalMatch(everyCharacter);
    while (single && m.hasNext()) {
        const QString hit = m.next().captured();
        const QVector<uint> points = hit.toUcs4();
        single = points.size() == 1 && points.front() != 0xFFFD;
        forms.push_back(hit.toUtf8());
    }
    if (!single || forms.empty() || forms.size() > maxForms) forms.clear();
    known.emplace(key, forms);
    return forms;
}

bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

bool isHexDigit(QChar c) {
    const ushort u = c.unicode();
    return isDigit(c) || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// Reads a pattern by recursive descent. Each reader answers false where the pattern is not
// followed (the screening is then off) and leaves i past what it read.
class Reader {
public:
    Reader(const QString& pattern, bool withoutCase, int probeOptions)
        : p(pattern), n(pattern.size()), caseless(withoutCase), options(probeOptions) {}

    bool whole(Piece& out) { return alternatives(out) && i == n; }

private:
    const QString& p;
    const int n;
    int i = 0;
    bool caseless;         // literals compare without case
    const int options;     // the pattern's options that the caseless probe keeps
    bool quoting = false;  // inside \Q...\E

    bool at(int k, char c) const { return k < n && p.at(k) == QLatin1Char(c); }
    bool digitAt(int k) const { return k < n && isDigit(p.at(k)); }
    bool quantifierAt(int k) const { return k < n && QStringLiteral("*+?{").contains(p.at(k)); }
    bool skipPast(char close) {
        while (i < n && p.at(i) != QLatin1Char(close)) ++i;
        if (i >= n) return false;
        ++i;
        return true;
    }

    // Alternatives up to the group's ")" or the end. An option set in one alternative carries
    // into the next (the engine's rule); each also keeps the group's own, so "without case"
    // is read wherever either reading has it.
    bool alternatives(Piece& out) {
        const bool groupCaseless = caseless;
        bool firstOne = true;
        for (;;) {
            // Exact items in a row are joined before they meet the rest.
            Piece branch = exactly({});
            Piece literals = exactly({});
            while (i < n &&
                   (quoting || (p.at(i) != QLatin1Char('|') && p.at(i) != QLatin1Char(')')))) {
                Piece item;
                if (!readItem(item)) return false;
                if (item.exact) {
                    literals = inRow(std::move(literals), item);
                    continue;
                }
                branch = inRow(inRow(std::move(branch), literals), item);
                literals = exactly({});
            }
            branch = inRow(std::move(branch), literals);
            out = firstOne ? std::move(branch) : oneOf(out, branch);
            firstOne = false;
            if (!at(i, '|')) return true;
            ++i;
            caseless = caseless || groupCaseless;
        }
    }

    // An atom and its quantifier, with a lazy or possessive mark.
    bool readItem(Piece& out) {
        if (!readAtom(out)) return false;
        if (quoting || i >= n) return true;
        int minimum = 1;
        bool fixed = false;
        const QChar c = p.at(i);
        if (c == QLatin1Char('*') || c == QLatin1Char('?')) {
            minimum = 0;
            ++i;
        } else if (c == QLatin1Char('+')) {
            ++i;
        } else if (c == QLatin1Char('{')) {
            int j = i + 1;
            if (!digitAt(j)) return false;  // a brace that is no count: not followed
            int low = 0;
            for (; digitAt(j); ++j) low = std::min(low * 10 + (p.at(j).unicode() - '0'), maxCount);
            fixed = low < maxCount;
            if (at(j, ',')) {
                ++j;
                int high = 0;
                fixed = fixed && digitAt(j);
                for (; digitAt(j); ++j)
                    high = std::min(high * 10 + (p.at(j).unicode() - '0'), maxCount);
                fixed = fixed && high == low;
            }
            if (!at(j, '}')) return false;
            minimum = low;
            i = j + 1;
        } else {
            return true;
        }
        if (at(i, '?') || at(i, '+')) ++i;
        if (quantifierAt(i)) return false;
        out = repeated(out, minimum, fixed);
        return true;
    }

    bool readAtom(Piece& out) {
        if (quoting) return readQuoted(out);
        switch (p.at(i).unicode()) {
        case '\\': return readEscape(out);
        case '[': return readClass(out);
        case '(': return readGroup(out);
        case '.':
        case '^':
        case '$':
            ++i;
            out = Piece();
            return true;
        case '*':
        case '+':
        case '?':
        case '{':
        case '|':
        case ')': return false;
        default: return readLiteral(out);
        }
    }

    // One character as itself.
    bool readLiteral(Piece& out) {
        uint c = p.at(i).unicode();
        if (p.at(i).isHighSurrogate()) {
            if (i + 1 >= n || !p.at(i + 1).isLowSurrogate()) return false;
            c = QChar::surrogateToUcs4(p.at(i), p.at(i + 1));
            i += 2;
        } else {
            if (p.at(i).isSurrogate()) return false;
            ++i;
        }
        out = Piece();
        if (c == 0xFFFD) return true;
        RegexForms forms;
        if (caseless)
            forms = caselessForms(c, options);
        else
            forms.push_back(QString::fromUcs4(&c, 1).toUtf8());
        if (!forms.empty()) out = exactly({forms});
        return true;
    }

    // Inside \Q...\E every character is itself. The \E after a character is read with it, so
    // that a quantifier after the \E repeats that character.
    bool readQuoted(Piece& out) {
        if (at(i, '\\') && at(i + 1, 'E')) {
            i += 2;
            quoting = false;
            out = exactly({});
            return !quantifierAt(i);  // it would repeat what came before the \Q
        }
        if (!readLiteral(out)) return false;
        if (at(i, '\\') && at(i + 1, 'E')) {
            i += 2;
            quoting = false;
        }
        return true;
    }

    bool readEscape(Piece& out) {
        if (i + 1 >= n) return false;
        const QChar e = p.at(i + 1);
        const ushort u = e.unicode();
        if (u >= 0x80 || !e.isLetterOrNumber()) {  // an escaped symbol is itself
            ++i;
            return readLiteral(out);
        }
        // Most escapes match what no literal run describes (or are assertions, or control
        // characters read here as unknown).
        out = Piece();
        i += 2;
        switch (u) {
        case 'd':
        case 'D':
        case 'w':
        case 'W':
        case 's':
        case 'S':
        case 'h':
        case 'H':
        case 'v':
        case 'V':
        case 'R':
        case 'X':
        case 'C':
        case 'b':
        case 'B':
        case 'A':
        case 'z':
        case 'Z':
        case 'G':
        case 'K':
        case 'a':
        case 'e':
        case 'f':
        case 'n':
        case 'r':
        case 't': return true;
        case 'N': return !at(i, '{');
        case 'p':
        case 'P':
            if (at(i, '{')) return skipPast('}');
            if (i < n && p.at(i).unicode() < 0x80 && p.at(i).isLetter()) {
                ++i;
                return true;
            }
            return false;
        case 'x':
            if (at(i, '{')) return skipPast('}');
            for (int k = 0; k < 2 && i < n && isHexDigit(p.at(i)); ++k) ++i;
            return true;
        case 'o': return at(i, '{') && skipPast('}');
        case 'c':
            if (i >= n) return false;
            ++i;
            return true;
        case 'g':
        case 'k':
            if (at(i, '{')) return skipPast('}');
            if (at(i, '<')) return skipPast('>');
            if (at(i, '\'')) {
                ++i;
                return skipPast('\'');
            }
            if (u == 'k') return false;
            if (at(i, '+') || at(i, '-')) ++i;
            if (!digitAt(i)) return false;
            while (digitAt(i)) ++i;
            return true;
        case 'Q':
            quoting = true;
            out = exactly({});
            return true;
        case 'E':  // outside a quote it is nothing
            out = exactly({});
            return !quantifierAt(i);
        default:
            // A back reference or an octal code: all its digits, never fewer.
            if (u >= '0' && u <= '9') {
                while (digitAt(i)) ++i;
                return true;
            }
            return false;
        }
    }

    // "[...]": a class of ASCII characters and ranges gives its members as the forms of one
    // character; any other class (negated, with escapes, named classes or other characters)
    // matches what no literal run describes.
    bool readClass(Piece& out) {
        int j = i + 1;
        const bool negated = at(j, '^');
        if (negated) ++j;
        const int first = j;
        if (at(j, ']')) ++j;
        bool simple = !negated;
        while (j < n && p.at(j) != QLatin1Char(']')) {
            if (p.at(j) == QLatin1Char('\\')) {
                if (at(j + 1, 'Q') || at(j + 1, 'E')) return false;
                simple = false;
                j += 2;
            } else if (p.at(j) == QLatin1Char('[') && at(j + 1, ':')) {
                // "[:name:]": its "]" is the first one after it.
                int close = j + 2;
                while (close < n && p.at(close) != QLatin1Char(']') &&
                       p.at(close) != QLatin1Char('\\'))
                    ++close;
                if (!at(close, ']') || close - 1 < j + 2 || !at(close - 1, ':')) return false;
                simple = false;
                j = close + 1;
            } else if (p.at(j) == QLatin1Char('[') && (at(j + 1, '.') || at(j + 1, '='))) {
                return false;
            } else {
                if (p.at(j).unicode() >= 0x80) simple = false;
                ++j;
            }
        }
        if (j >= n) return false;
        i = j + 1;
        out = Piece();
        if (!simple) return true;
        std::array<bool, 128> member{};
        for (int k = first; k < j; ++k) {
            const ushort lo = p.at(k).unicode();
            if (k + 2 < j && p.at(k + 1) == QLatin1Char('-')) {
                const ushort hi = p.at(k + 2).unicode();
                if (hi < lo) return false;
                for (ushort v = lo; v <= hi; ++v) member[v] = true;
                k += 2;
            } else {
                member[lo] = true;
            }
        }
        RegexForms forms;
        for (uint b = 0; b < 128; ++b) {
            if (!member[b]) continue;
            if (!caseless) {
                forms.push_back(QByteArray(1, static_cast<char>(b)));
                continue;
            }
            const RegexForms blind = caselessForms(b, options);
            if (blind.empty()) return true;
            for (const QByteArray& f : blind)
                if (std::find(forms.begin(), forms.end(), f) == forms.end()) forms.push_back(f);
        }
        if (!forms.empty() && forms.size() <= maxForms) out = exactly({forms});
        return true;
    }

    bool readGroup(Piece& out) {
        ++i;
        if (at(i, '*')) return false;  // verbs and the like
        bool assertion = false;
        if (at(i, '?')) {
            ++i;
            if (i >= n) return false;
            const ushort k = p.at(i).unicode();
            if (k == ':' || k == '|' || k == '>') {
                ++i;
            } else if (k == '=' || k == '!') {
                ++i;
                assertion = true;
            } else if (k == '<' && (at(i + 1, '=') || at(i + 1, '!'))) {
                i += 2;
                assertion = true;
            } else if (k == '<' || (k == 'P' && at(i + 1, '<'))) {  // named
                if (!skipPast('>')) return false;
            } else if (k == '\'') {
                ++i;
                if (!skipPast('\'')) return false;
            } else if (k == 'P' && (at(i + 1, '=') || at(i + 1, '>'))) {  // by name
                out = Piece();
                return skipPast(')');
            } else if (k == '#') {  // a comment
                out = exactly({});
                return skipPast(')') && !quantifierAt(i);
            } else {
                return readOptions(out);
            }
        }
        const bool outer = caseless;
        Piece inner;
        if (!alternatives(inner) || !at(i, ')')) return false;
        ++i;
        caseless = outer;
        out = assertion ? Piece() : std::move(inner);
        return true;
    }

    // "(?i)", "(?-i)", "(?i:...)" and the like. Only the options that leave literals as they
    // are, and the one without case, are followed.
    bool readOptions(Piece& out) {
        bool on = true;
        bool blind = caseless;
        for (; i < n; ++i) {
            const QChar k = p.at(i);
            if (k == QLatin1Char(')') || k == QLatin1Char(':')) break;
            if (k == QLatin1Char('-')) {
                if (!on) return false;
                on = false;
            } else if (k == QLatin1Char('i')) {
                blind = on;
            } else if (!QStringLiteral("msnUJ").contains(k)) {
                return false;
            }
        }
        if (i >= n) return false;
        if (p.at(i) == QLatin1Char(')')) {  // for the rest of the enclosing group
            ++i;
            caseless = blind;
            out = exactly({});
            return !quantifierAt(i);
        }
        ++i;
        const bool outer = caseless;
        caseless = blind;
        Piece inner;
        if (!alternatives(inner) || !at(i, ')')) return false;
        ++i;
        caseless = outer;
        out = std::move(inner);
        return true;
    }
};

}  // namespace

bool readRegexNeeds(const QString& pattern, int options, std::size_t maxRuns, RegexNeeds& out) {
    // Options that leave literal characters as they are; without case is followed.
    const int plain = static_cast<int>(
        QRegularExpression::DontCaptureOption | QRegularExpression::UseUnicodePropertiesOption |
        QRegularExpression::MultilineOption | QRegularExpression::DotMatchesEverythingOption |
        QRegularExpression::InvertedGreedinessOption);
    const int blind = static_cast<int>(QRegularExpression::CaseInsensitiveOption);
    if ((options & ~(plain | blind)) != 0) return false;
    Reader reader(pattern, (options & blind) != 0,
                  options & static_cast<int>(QRegularExpression::UseUnicodePropertiesOption));
    Piece whole;
    if (!reader.whole(whole)) return false;
    const Need need = needOf(whole);
    if (needsNothing(need)) return false;
    RegexNeeds found;
    for (const Way& w : need)
        for (const RegexRun& r : w)
            if (std::find(found.runs.begin(), found.runs.end(), r) == found.runs.end())
                found.runs.push_back(r);
    if (found.runs.size() > maxRuns) return false;
    // The longest run is looked for first: the one a text most likely lacks.
    std::stable_sort(found.runs.begin(), found.runs.end(),
                     [](const RegexRun& a, const RegexRun& b) { return weight(a) > weight(b); });
    for (const Way& w : need) {
        std::vector<std::size_t> way;
        for (const RegexRun& r : w)
            way.push_back(static_cast<std::size_t>(
                std::find(found.runs.begin(), found.runs.end(), r) - found.runs.begin()));
        found.ways.push_back(std::move(way));
    }
    out = std::move(found);
    return true;
}

}  // namespace find
}  // namespace vek
