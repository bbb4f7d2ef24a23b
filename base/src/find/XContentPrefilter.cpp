// Raw-byte screening of files and paragraphs before they are decoded.
//
// Why skipping is safe: the evaluation decodes UTF-8 so that every valid character comes from
// exactly its shortest encoding and every invalid byte becomes U+FFFD. A term (no U+FFFD, no
// surrogates) that matches the decoded text therefore also matches the raw bytes, character
// by character, in one of the encodings of the characters it accepts there: itself, or
// without case every BMP character with the same case folding (what the case-blind matcher
// compares). A whole-word hit has a delimiter, a piece start or a piece end on either side;
// none of these is an ASCII byte outside the delimiters, except where a wrapped line piece
// begins, which only the File scope searches by itself. A regular expression is screened by
// the literal runs it cannot match without (see RegexNeeds). A term absent from a unit is not found there, so a
// unit that lacks a term of every way the expression gives marks gives none.
#include "vek/XContentPrefilter.h"

#include "RegexNeeds.h"

#include "vek/XContentFilter.h"
#include "vek/XDelimiter.h"
#include "vek/XSymbol.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define VEK_SCREEN_AVX2 1
#include <immintrin.h>
#endif

namespace vek {
namespace find {

namespace {

// BMP characters grouped by their case folding: sorted (fold, character) pairs.
struct FoldTable {
    std::vector<std::pair<char16_t, char16_t>> byFold;
    FoldTable() {
        byFold.reserve(0x10000 - 0x800);
        for (unsigned c = 0; c < 0x10000; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF) continue;
            const uint folded = QChar::toCaseFolded(c);
            if (folded > 0xFFFF) continue;  // never for BMP characters; kept apart if it were
            byFold.emplace_back(static_cast<char16_t>(folded), static_cast<char16_t>(c));
        }
        std::sort(byFold.begin(), byFold.end());
    }
};

const FoldTable& foldTable() {
    static const FoldTable table;
    return table;
}

QByteArray utf8Of(char16_t c) { return QString(QChar(c)).toUtf8(); }

// Rough commonness of a byte in text; the rarest byte of a needle anchors its search.
int rarity(unsigned char b) {
    static const char common[] = " etaoinsrhldcumfpgwybvkxjqz";
    if (b >= 0x80) return (b == 0xD0 || b == 0xD1) ? 0 : 25;
    const char lower = static_cast<char>((b >= 'A' && b <= 'Z') ? b + 32 : b);
    const char* at = std::strchr(common, lower);
    if (at != nullptr && lower != '\0')
        return static_cast<int>(at - common) + ((b >= 'A' && b <= 'Z') ? 5 : 0);
    return 30;
}

// ASCII bytes that are neither delimiters nor line ends (a CRLF's carriage return counts as one):
// a whole word never touches them.
struct WordBytes {
    std::array<bool, 256> is{};
    WordBytes() {
        for (int c = 0; c < 0x80; ++c) {
            const QChar ch(static_cast<ushort>(c));
            is[static_cast<std::size_t>(c)] = c != '\n' && c != '\r' &&
                                              !XDelimiter::sDelimAll.contains(ch) &&
                                              !XDelimiter::sDelimAll_Sentence.contains(ch);
        }
    }
};

const WordBytes& wordBytes() {
    static const WordBytes table;
    return table;
}

}  // namespace

namespace {

// The ways an expression can give marks, found by walking its symbols as the evaluation does
// (XContentFilter::walk: left to right; a failed AND, a NOT that meets its term after an AND
// and an OR with marks settle their level and skip the rest of it through its ")") for every
// choice of found and not found terms. A way is the set of needles of the terms it found: a
// unit lacking one of them cannot go that way. A term not found needs nothing, so a NOT term
// never makes a unit needed.
class Ways {
public:
    Ways(const std::vector<XSymbol>& expression, const std::vector<int>& needles, bool file)
        : symbols(expression), needleOf(needles), fileScope(file) {}

    // False when the walk has more paths than are worth following.
    bool collect(std::vector<std::uint64_t>& ways) {
        std::vector<End> ends;
        if (!walk(0, 0, ends)) return false;
        for (const End& e : ends)
            if (e.marks) ways.push_back(e.needs);
        return true;
    }

private:
    struct End {
        int at;               // the read position after the level
        std::uint64_t needs;  // needles of the terms found on the way
        bool marks;
    };
    struct State {
        int at;
        std::uint64_t needs;
        bool acc, first, andPending, notPending;
    };

    static constexpr int kMaxSteps = 1 << 16;

    const std::vector<XSymbol>& symbols;
    const std::vector<int>& needleOf;  // by symbol: the needle of a term, -1 for none
    const bool fileScope;              // a NOT gives no mark of its own
    int steps = 0;

    int size() const { return static_cast<int>(symbols.size()); }

    // Past the rest of the level and its ")", as the evaluation skips it.
    int skipLevel(int at) const {
        int depth = 0;
        while (at < size()) {
            const XSymbol& s = symbols[static_cast<std::size_t>(at++)];
            if (s.isBracketOpen()) {
                ++depth;
            } else if (s.isBracketClose()) {
                if (depth == 0) break;
                --depth;
            }
        }
        return at;
    }

    // An operand found or not, as the evaluation combines it.
    void combine(State s, bool found, std::vector<State>& todo, std::vector<End>& ends) const {
        if (s.notPending) {
            if (found && s.andPending) {
                ends.push_back({skipLevel(s.at), s.needs, false});
                return;
            }
            if (!found) s.acc = s.acc || !fileScope;
        } else if (found) {
            s.acc = true;
        } else if (!s.first && s.andPending) {
            ends.push_back({skipLevel(s.at), s.needs, false});
            return;
        }
        s.first = s.andPending = s.notPending = false;
        todo.push_back(s);
    }

    bool walk(int at, std::uint64_t needs, std::vector<End>& ends) {
        std::vector<State> todo = {{at, needs, false, true, false, false}};
        while (!todo.empty()) {
            if (++steps > kMaxSteps) return false;
            State s = todo.back();
            todo.pop_back();
            if (s.at >= size()) {
                ends.push_back({s.at, s.needs, s.acc});
                continue;
            }
            const std::size_t index = static_cast<std::size_t>(s.at);
            const XSymbol& symbol = symbols[index];
            ++s.at;
            switch (symbol.type) {
            case XSymbol::BRACKET_OPEN: {
                std::vector<End> inner;
                if (!walk(s.at, s.needs, inner)) return false;
                for (const End& e : inner) {
                    State t = s;
                    t.at = e.at;
                    t.needs = e.needs;
                    combine(t, e.marks, todo, ends);
                }
                break;
            }
            case XSymbol::BRACKET_CLOSE: ends.push_back({s.at, s.needs, s.acc}); break;
            case XSymbol::FIND: {
                State found = s;
                if (needleOf[index] >= 0) found.needs |= std::uint64_t(1) << needleOf[index];
                combine(found, true, todo, ends);
                combine(s, false, todo, ends);
                break;
            }
            case XSymbol::OR:
                s.first = false;
                s.andPending = false;
                if (s.acc) {
                    ends.push_back({skipLevel(s.at), s.needs, true});
                } else {
                    s.first = true;
                    todo.push_back(s);
                }
                break;
            case XSymbol::AND:
                s.first = false;
                s.andPending = true;
                if (!s.acc)
                    ends.push_back({skipLevel(s.at), s.needs, false});
                else
                    todo.push_back(s);
                break;
            case XSymbol::NOT:
                s.first = false;
                s.notPending = true;
                todo.push_back(s);
                break;
            default: ends.push_back({s.at, s.needs, s.acc}); break;
            }
        }
        return true;
    }
};

}  // namespace

XContentPrefilter::XContentPrefilter(const XContentFilter& filter) {
    if (filter.is_reg_ex()) {
        std::vector<std::uint64_t> all;
        if (filter.regEx.isValid() &&
            addRegularExpression(filter.regEx.pattern(),
                                 static_cast<int>(filter.regEx.patternOptions()), all))
            keepSmallestWays(all);
        else
            clear();
        return;
    }
    // One needle per distinct term; a term without one (empty, or text the raw bytes need not
    // hold) may be found anywhere.
    std::vector<int> needleOf(filter.arSymbol.size(), -1);
    std::vector<const XSymbol*> terms;
    bool anyTerm = false;
    int depth = 0;
    int deepest = 0;
    everyTermScreened = true;
    for (std::size_t i = 0; i < filter.arSymbol.size(); ++i) {
        const XSymbol& s = filter.arSymbol[i];
        if (s.isBracketOpen()) deepest = std::max(deepest, ++depth);
        if (s.isBracketClose()) --depth;
        if (!s.isFind()) continue;
        anyTerm = true;
        // Whole words rely on piece starts, which wrapped pieces break in the File scope.
        const bool word = s.word && filter.scope != XContentFilter::File;
        for (std::size_t k = 0; k < terms.size() && needleOf[i] < 0; ++k)
            if (terms[k]->text == s.text && terms[k]->ignoreCase == s.ignoreCase &&
                (terms[k]->word && filter.scope != XContentFilter::File) == word)
                needleOf[i] = static_cast<int>(k);
        if (needleOf[i] >= 0) continue;
        if (terms.size() == kMaxNeedles) {
            clear();
            return;
        }
        if (addTerm(s.text, s.ignoreCase, word)) {
            needleOf[i] = static_cast<int>(terms.size());
            terms.push_back(&s);
        } else {
            everyTermScreened = false;
        }
    }
    // Deeper brackets stop the evaluation with an error, which it logs itself.
    if (!anyTerm || deepest > filter.limits.maxNesting) {
        clear();
        return;
    }
    Ways walk(filter.arSymbol, needleOf, filter.scope == XContentFilter::File);
    std::vector<std::uint64_t> all;
    if (!walk.collect(all)) {
        // Too many ways to follow. Marks then still need some term found, unless a NOT can
        // give one of its own: any needle keeps a unit.
        bool anyNot = false;
        for (const XSymbol& s : filter.arSymbol) anyNot = anyNot || s.is_op_NOT();
        if (!everyTermScreened || (anyNot && filter.scope != XContentFilter::File)) {
            clear();
            return;
        }
        for (std::size_t k = 0; k < terms.size(); ++k) all.push_back(std::uint64_t(1) << k);
    }
    keepSmallestWays(all);
}

// Only the smallest ways count; a way that needs nothing lets every unit through.
void XContentPrefilter::keepSmallestWays(std::vector<std::uint64_t>& all) {
    std::sort(all.begin(), all.end(), [](std::uint64_t a, std::uint64_t b) {
        return __builtin_popcountll(a) < __builtin_popcountll(b);
    });
    for (const std::uint64_t w : all) {
        if (w == 0) {
            clear();
            return;
        }
        bool covered = false;
        for (const std::uint64_t kept : ways) covered = covered || (kept & w) == kept;
        if (!covered) ways.push_back(w);
    }
    active = true;
}

void XContentPrefilter::clear() {
    needles.clear();
    ways.clear();
    longest = 0;
    active = false;
    everyTermScreened = false;
}

bool XContentPrefilter::addTerm(const QString& text, bool ignoreCase, bool word) {
    if (text.isEmpty()) return false;  // matches everywhere
    Needle n;
    n.word = word;
    for (const QChar c : text) {
        if (c.isSurrogate() || c.unicode() == 0xFFFD) return false;
        Unit u;
        if (!ignoreCase) {
            u.forms.push_back(utf8Of(c.unicode()));
        } else {
            const auto& byFold = foldTable().byFold;  // built on the first search without case
            const auto folded = static_cast<char16_t>(QChar::toCaseFolded(c.unicode()));
            auto range = std::equal_range(
                byFold.begin(), byFold.end(), std::make_pair(folded, char16_t(0)),
                [](const std::pair<char16_t, char16_t>& a, const std::pair<char16_t, char16_t>& b) {
                    return a.first < b.first;
                });
            for (auto it = range.first; it != range.second; ++it) {
                if (it->second == 0xFFFD) return false;
                u.forms.push_back(utf8Of(it->second));
            }
            if (u.forms.empty()) return false;
        }
        n.units.push_back(std::move(u));
    }
    addNeedle(std::move(n));
    return true;
}

// The needles of the literal runs a match needs, and the ways a match holds them.
bool XContentPrefilter::addRegularExpression(const QString& pattern, int options,
                                             std::vector<std::uint64_t>& found) {
    RegexNeeds needs;
    if (!readRegexNeeds(pattern, options, kMaxNeedles, needs)) return false;
    for (const RegexRun& run : needs.runs) {
        Needle needle;
        for (const RegexForms& forms : run) needle.units.push_back(Unit{forms});
        addNeedle(std::move(needle));
    }
    for (const std::vector<std::size_t>& way : needs.ways) {
        std::uint64_t bits = 0;
        for (const std::size_t k : way) bits |= std::uint64_t(1) << k;
        found.push_back(bits);
    }
    return true;
}

void XContentPrefilter::addNeedle(Needle n) {
    std::uint64_t length = 0;
    for (const Unit& u : n.units) {
        std::uint64_t widest = 0;
        for (const QByteArray& f : u.forms)
            widest = std::max<std::uint64_t>(widest, static_cast<std::uint64_t>(f.size()));
        length += widest;
    }
    longest = std::max(longest, length);
    // The long s, the Kelvin sign, the three-byte forms of Cyrillic letters and a class's rarer
    // members would otherwise anchor every search on their lead bytes beside the common ones.
    std::vector<int> widths;
    if (!n.units.empty())
        for (const QByteArray& f : n.units.front().forms)
            if (std::find(widths.begin(), widths.end(), f.size()) == widths.end())
                widths.push_back(f.size());
    if (widths.size() > 1) {
        for (const int width : widths) {
            Needle part;
            part.word = n.word;
            part.units = n.units;
            std::vector<QByteArray>& forms = part.units.front().forms;
            forms.erase(std::remove_if(forms.begin(), forms.end(),
                                       [&](const QByteArray& f) { return f.size() != width; }),
                        forms.end());
            prepare(part);
            n.byLength.push_back(std::move(part));
        }
    } else {
        prepare(n);
    }
    needles.push_back(std::move(n));
}

void XContentPrefilter::prepare(Needle& n) {
    bool single = true;
    for (const Unit& u : n.units) single = single && u.forms.size() == 1;
    if (single) {
        for (const Unit& u : n.units) n.plain += u.forms.front();
        int best = -1;
        for (int k = 0; k < n.plain.size(); ++k) {
            const int r = rarity(static_cast<unsigned char>(n.plain.at(k)));
            if (r > best) {
                best = r;
                n.anchor = k;
            }
        }
    }
    // Choices: anchor on the byte position (at a fixed distance from the start) whose byte
    // set is smallest and rarest; the first byte of the first unit is always such a position.
    // The positions with few bytes are kept as candidates for the probe pair.
    struct Place {
        Needle::Probe probe;
        int score;
    };
    std::vector<Place> places;
    int bestScore = -1000;
    std::uint64_t offset = 0;
    for (const Unit& u : n.units) {
        const int width = u.forms.front().size();
        bool even = true;
        for (const QByteArray& f : u.forms) even = even && f.size() == width;
        for (int j = 0; j < (even ? width : 1); ++j) {
            std::array<bool, 256> set{};
            int count = 0;
            int rarest = 1000;
            for (const QByteArray& f : u.forms) {
                const auto b = static_cast<unsigned char>(f.at(j));
                if (!set[b]) ++count;
                set[b] = true;
                rarest = std::min(rarest, rarity(b));
            }
            const int score = rarest - 12 * (count - 1);
            if (count <= static_cast<int>(Needle::Probe().keys.size())) {
                Place place{{offset + static_cast<std::uint64_t>(j), 0, {}}, score};
                for (int b = 0; b < 256; ++b)
                    if (set[static_cast<std::size_t>(b)])
                        place.probe.keys[static_cast<std::size_t>(place.probe.count++)] =
                            static_cast<unsigned char>(b);
                places.push_back(place);
            } else {
                // A run of consecutive bytes ([0-9]) is tested as a range, as good a probe as
                // its commonest byte.
                int lo = 0;
                while (!set[static_cast<std::size_t>(lo)]) ++lo;
                int hi = 255;
                while (!set[static_cast<std::size_t>(hi)]) --hi;
                if (hi - lo + 1 == count) {
                    int commonest = 1000;
                    for (int b = lo; b <= hi; ++b)
                        commonest = std::min(commonest, rarity(static_cast<unsigned char>(b)));
                    Place place{{offset + static_cast<std::uint64_t>(j), 0, {}}, commonest - 4};
                    place.probe.keys[0] = static_cast<unsigned char>(lo);
                    place.probe.keys[1] = static_cast<unsigned char>(hi - lo);
                    places.push_back(place);
                }
            }
            if (score > bestScore) {
                bestScore = score;
                n.anchorBytes = set;
                n.anchorCount = count;
                n.anchorOffset = offset + static_cast<std::uint64_t>(j);
                int k = 0;
                for (int b = 0; b < 256 && k < static_cast<int>(n.anchorKeys.size()); ++b)
                    if (set[static_cast<std::size_t>(b)])
                        n.anchorKeys[static_cast<std::size_t>(k++)] = static_cast<unsigned char>(b);
            }
        }
        if (!even) break;  // later offsets vary
        offset += static_cast<std::uint64_t>(width);
    }
    // The probe pair: the two best places, the second as far from the first as ties allow.
    if (places.size() >= 2) {
        auto first = places.begin();
        for (auto it = places.begin(); it != places.end(); ++it)
            if (it->score > first->score) first = it;
        auto distance = [&](const Place& q) {
            return q.probe.offset > first->probe.offset ? q.probe.offset - first->probe.offset
                                                        : first->probe.offset - q.probe.offset;
        };
        auto second = places.end();
        for (auto it = places.begin(); it != places.end(); ++it) {
            if (it == first) continue;
            if (second == places.end() || it->score > second->score ||
                (it->score == second->score && distance(*it) > distance(*second)))
                second = it;
        }
        n.probes = {first->probe, second->probe};
        n.paired = true;
    }
}

namespace {

// The checks of one candidate start. Free functions rather than members: an exported member is
// called through the PLT and never inlined into the search loops that call it per candidate.
inline bool boundaryOk(const unsigned char* p, std::uint64_t size, std::uint64_t at,
                       std::uint64_t length) {
    const auto& word = wordBytes().is;
    if (at > 0 && word[p[at - 1]]) return false;
    if (at + length < size && word[p[at + length]]) return false;
    return true;
}

template <class Needle>
bool unitsAt(const Needle& n, const unsigned char* p, std::uint64_t rest, std::uint64_t* length) {
    std::uint64_t used = 0;
    for (const auto& u : n.units) {
        bool matched = false;
        // UTF-8 forms are prefix-free: at most one form fits here.
        for (const QByteArray& f : u.forms) {
            const auto fl = static_cast<std::uint64_t>(f.size());
            const auto* fd = reinterpret_cast<const unsigned char*>(f.constData());
            if (fl > rest - used) continue;
            std::uint64_t k = 0;
            while (k < fl && p[used + k] == fd[k]) ++k;
            if (k == fl) {
                used += fl;
                matched = true;
                break;
            }
        }
        if (!matched) return false;
    }
    *length = used;
    return true;
}

template <class Needle>
inline bool matchAt(const Needle& n, const unsigned char* p, std::uint64_t size,
                    std::uint64_t start) {
    if (!n.plain.isEmpty()) {
        const auto len = static_cast<std::uint64_t>(n.plain.size());
        return size - start >= len &&
               std::memcmp(p + start, n.plain.constData(), static_cast<std::size_t>(len)) == 0 &&
               (!n.word || boundaryOk(p, size, start, len));
    }
    std::uint64_t length = 0;
    return unitsAt(n, p + start, size - start, &length) &&
           (!n.word || boundaryOk(p, size, start, length));
}

}  // namespace

namespace {

// False candidates of the anchor alone before the probe pair takes over the buffer: a rare
// anchor keeps memchr's pace, a common one stops paying a call per candidate.
constexpr int kAnchorMisses = 16;

std::atomic<bool> wideWanted{true};

std::uint64_t& passedOnThisThread() {
    static thread_local std::uint64_t passed = 0;
    return passed;
}

bool processorHasAvx2() {
#if defined(VEK_SCREEN_AVX2)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
#else
    return false;
#endif
}

// The bytes of one probe: where they sit after a candidate start, and which they may be.
struct ProbeBytes {
    std::uint64_t offset;
    const unsigned char* keys;
    int count;
};

#if defined(VEK_SCREEN_AVX2)
__attribute__((target("avx2"))) inline __m256i probeHits32(const unsigned char* q,
                                                           const __m256i* keys, int count) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
    if (count == 0) {
        const __m256i d = _mm256_sub_epi8(v, keys[0]);
        return _mm256_cmpeq_epi8(_mm256_min_epu8(d, keys[1]), d);
    }
    __m256i hit = _mm256_cmpeq_epi8(v, keys[0]);
    for (int k = 1; k < count; ++k) hit = _mm256_or_si256(hit, _mm256_cmpeq_epi8(v, keys[k]));
    return hit;
}

// Candidate starts from s on, 32 at a time, while 32 of them and the probes' span fit; s is
// left at the first start not looked at. True as soon as check accepts one.
template <class Check>
__attribute__((target("avx2"))) bool pairedSteps32(const unsigned char* p, std::uint64_t size,
                                                   std::uint64_t& s, const ProbeBytes& a,
                                                   const ProbeBytes& b, const Check& check) {
    const std::uint64_t span = std::max(a.offset, b.offset);
    __m256i keysA[4], keysB[4];
    for (int k = 0; k < 4; ++k) {
        keysA[k] = _mm256_set1_epi8(static_cast<char>(a.keys[k]));
        keysB[k] = _mm256_set1_epi8(static_cast<char>(b.keys[k]));
    }
    while (s < size && size - s >= span + 32) {
        auto m = static_cast<unsigned int>(
            _mm256_movemask_epi8(_mm256_and_si256(probeHits32(p + s + a.offset, keysA, a.count),
                                                  probeHits32(p + s + b.offset, keysB, b.count))));
        while (m != 0) {
            if (check(s + static_cast<unsigned int>(__builtin_ctz(m)))) return true;
            m &= m - 1;
        }
        s += 32;
    }
    return false;
}
#endif

}  // namespace

std::uint64_t XContentPrefilter::bytesPassed() { return passedOnThisThread(); }

bool XContentPrefilter::wideStepsAvailable() {
    static const bool available = processorHasAvx2();
    return available;
}

void XContentPrefilter::setWideSteps(bool on) { wideWanted.store(on, std::memory_order_relaxed); }

bool XContentPrefilter::wideSteps() {
    return wideWanted.load(std::memory_order_relaxed) && wideStepsAvailable();
}

// Every start from `from` on whose bytes at both probe offsets are in their sets is checked.
// Each probe offset lies inside every match, so no match starts where those bytes are missing.
// The widest steps the processor has go first; narrower ones and single bytes take the rest.
bool XContentPrefilter::findPaired(const Needle& n, const unsigned char* p, std::uint64_t size,
                                   std::uint64_t from, std::uint64_t* at,
                                   std::uint64_t& passed) const {
    const Needle::Probe& a = n.probes[0];
    const Needle::Probe& b = n.probes[1];
    const std::uint64_t span = std::max(a.offset, b.offset);
    std::uint64_t s = from;
    const auto found = [&](std::uint64_t start) {
        if (!matchAt(n, p, size, start)) return false;
        *at = start;
        passed += start + 1 - from;
        return true;
    };
#if defined(VEK_SCREEN_AVX2)
    if (wideSteps()) {
        const ProbeBytes pa{a.offset, a.keys.data(), a.count};
        const ProbeBytes pb{b.offset, b.keys.data(), b.count};
        if (pairedSteps32(p, size, s, pa, pb, found)) return true;
    }
#endif
#if defined(__SSE2__)
    __m128i keysA[4], keysB[4];
    for (int k = 0; k < 4; ++k) {
        keysA[k] = _mm_set1_epi8(static_cast<char>(a.keys[static_cast<std::size_t>(k)]));
        keysB[k] = _mm_set1_epi8(static_cast<char>(b.keys[static_cast<std::size_t>(k)]));
    }
    const auto in = [](const unsigned char* q, const __m128i* keys, int count) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        if (count == 0) {
            const __m128i d = _mm_sub_epi8(v, keys[0]);
            return _mm_cmpeq_epi8(_mm_min_epu8(d, keys[1]), d);
        }
        __m128i hit = _mm_cmpeq_epi8(v, keys[0]);
        for (int k = 1; k < count; ++k) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, keys[k]));
        return hit;
    };
    while (s < size && size - s >= span + 16) {
        auto m = static_cast<unsigned int>(_mm_movemask_epi8(_mm_and_si128(
            in(p + s + a.offset, keysA, a.count), in(p + s + b.offset, keysB, b.count))));
        while (m != 0) {
            if (found(s + static_cast<unsigned int>(__builtin_ctz(m)))) return true;
            m &= m - 1;
        }
        s += 16;
    }
#endif
    const auto inSet = [](const Needle::Probe& probe, unsigned char c) {
        if (probe.count == 0) return static_cast<unsigned char>(c - probe.keys[0]) <= probe.keys[1];
        for (int k = 0; k < probe.count; ++k)
            if (probe.keys[static_cast<std::size_t>(k)] == c) return true;
        return false;
    };
    for (; s < size && size - s > span; ++s)
        if (inSet(a, p[s + a.offset]) && inSet(b, p[s + b.offset]) && found(s)) return true;
    passed += size - from;
    return false;
}

std::uint64_t XContentPrefilter::find(const Needle& n, const unsigned char* block,
                                      std::uint64_t size, std::uint64_t from, Track& track) const {
    if (n.byLength.empty()) return findOne(n, block, size, from, track.part[0]);
    std::uint64_t best = size;
    for (std::size_t k = 0; k < n.byLength.size(); ++k) {
        // A start found before still ahead stands: nothing lies between from and it.
        if (!track.partSearched[k] || track.partAt[k] < from) {
            track.partAt[k] = findOne(n.byLength[k], block, size, from, track.part[k]);
            track.partSearched[k] = true;
        }
        best = std::min(best, track.partAt[k]);
    }
    return best;
}

std::uint64_t XContentPrefilter::findOne(const Needle& n, const unsigned char* block,
                                         std::uint64_t blockSize, std::uint64_t from,
                                         KeyPlaces& track) const {
    if (from >= blockSize) return blockSize;
    // The search runs on the bytes from `from` on; the track holds places in the block.
    const unsigned char* p = block + from;
    const std::uint64_t size = blockSize - from;
    std::uint64_t passed = 0;
    const auto found = [&](std::uint64_t start) {
        passedOnThisThread() += passed;
        return from + start;
    };
    const auto none = [&] {
        passedOnThisThread() += passed;
        return blockSize;
    };
    int misses = 0;
    std::uint64_t at = 0;
    if (!n.plain.isEmpty()) {
        const auto len = static_cast<std::uint64_t>(n.plain.size());
        if (size < len) return none();
        const auto* pat = reinterpret_cast<const unsigned char*>(n.plain.constData());
        const auto anchor = static_cast<std::uint64_t>(n.anchor);
        const unsigned char key = pat[anchor];
        // Candidate starts are 0..size-len; the anchor byte sits at start+anchor.
        const unsigned char* next = p + anchor;
        const unsigned char* last = p + (size - len) + anchor;
        while (next <= last) {
            const auto* hit = static_cast<const unsigned char*>(
                std::memchr(next, key, static_cast<std::size_t>(last - next) + 1));
            passed += static_cast<std::uint64_t>((hit == nullptr ? last : hit) - next) + 1;
            if (hit == nullptr) return none();
            const std::uint64_t start = static_cast<std::uint64_t>(hit - p) - anchor;
            if (matchAt(n, p, size, start)) return found(start);
            if (n.paired && ++misses > kAnchorMisses)
                return findPaired(n, p, size, start + 1, &at, passed) ? found(at) : none();
            next = hit + 1;
        }
        return none();
    }
    // Anchor positions run from anchorOffset; a candidate starts anchorOffset bytes before.
    // A few anchor bytes are each found with memchr; the next place of every one is kept in
    // the track, in the block's places.
    constexpr int kFew = 4;
    const unsigned char* keys = n.anchorKeys.data();
    const int keyCount = n.anchorCount <= kFew ? n.anchorCount : 0;
    std::uint64_t i = n.anchorOffset;
    while (i < size) {
        if (keyCount > 0) {
            std::uint64_t best = blockSize;
            for (std::size_t k = 0; k < static_cast<std::size_t>(keyCount); ++k) {
                std::uint64_t& next = track.keyAt[k];
                if (!track.keySearched[k] || next < from + i) {
                    const auto* hit = static_cast<const unsigned char*>(
                        std::memchr(p + i, keys[k], static_cast<std::size_t>(size - i)));
                    next = hit == nullptr ? blockSize : static_cast<std::uint64_t>(hit - block);
                    passed += (hit == nullptr ? size : static_cast<std::uint64_t>(hit - p) + 1) - i;
                    track.keySearched[k] = true;
                }
                best = std::min(best, next);
            }
            if (best >= blockSize) return none();
            i = best - from;
        } else {
            const std::uint64_t was = i;
            while (i < size && !n.anchorBytes[p[i]]) ++i;
            passed += i - was + (i < size ? 1 : 0);
            if (i >= size) return none();
        }
        const std::uint64_t start = i - n.anchorOffset;
        if (matchAt(n, p, size, start)) return found(start);
        if (n.paired && ++misses > kAnchorMisses)
            return findPaired(n, p, size, start + 1, &at, passed) ? found(at) : none();
        ++i;
    }
    return none();
}

bool XContentPrefilter::mayMatch(const char* bytes, std::uint64_t size) const {
    if (!active) return true;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    // Needles are looked for one at a time, only as long as some way is still open.
    std::uint64_t present = 0;
    std::uint64_t absent = 0;
    for (;;) {
        std::uint64_t next = 0;
        for (const std::uint64_t w : ways) {
            if ((w & absent) != 0) continue;
            const std::uint64_t missing = w & ~present;
            if (missing == 0) return true;
            if (next == 0) next = missing & (~missing + 1);
        }
        if (next == 0) return false;
        const auto k = static_cast<std::size_t>(__builtin_ctzll(next));
        Track track;
        (find(needles[k], p, size, 0, track) < size ? present : absent) |= next;
    }
}

bool XContentPrefilter::mayHoldTerm(const char* bytes, std::uint64_t size) const {
    if (!active || !everyTermScreened) return true;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    for (const Needle& n : needles) {
        Track track;
        if (find(n, p, size, 0, track) < size) return true;
    }
    return false;
}

XContentPrefilter::Starts::Starts(const XContentPrefilter& of, const char* block,
                                  std::uint64_t blockSize)
    : screen(of), bytes(reinterpret_cast<const unsigned char*>(block)), size(blockSize) {
    std::uint64_t wanted = 0;
    for (const std::uint64_t w : screen.ways) wanted |= w;
    for (std::size_t k = 0; k < screen.needles.size(); ++k)
        if ((wanted & (std::uint64_t(1) << k)) != 0) searched.push_back(k);
    tracks.resize(searched.size());
    ahead.assign(searched.size(), 0);
}

std::uint64_t XContentPrefilter::Starts::next(std::uint64_t from) {
    if (from >= size) return size;
    // The places kept hold for origins no earlier than the last one: an origin before it
    // starts the searches afresh.
    if (from < origin) {
        std::fill(tracks.begin(), tracks.end(), Track{});
        first = true;
    }
    origin = from;
    std::uint64_t best = size;
    for (std::size_t i = 0; i < searched.size(); ++i) {
        // A start found before still ahead stands: nothing lies between from and it.
        if (first || ahead[i] < from)
            ahead[i] = screen.find(screen.needles[searched[i]], bytes, size, from, tracks[i]);
        best = std::min(best, ahead[i]);
    }
    first = false;
    // Never an answer before from, whatever the places kept hold: a caller walking the block
    // from answer to answer always moves on (a wrong place costs a look, never an endless walk).
    return std::max(best, from);
}

bool XContentPrefilter::Blocks::feed(const char* bytes, std::uint64_t size) {
    if (!screen.active) return true;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    const auto open = [&] {
        for (const std::uint64_t w : screen.ways)
            if ((w & ~found) == 0) return true;
        return false;
    };
    std::uint64_t wanted = 0;
    for (const std::uint64_t w : screen.ways) wanted |= w;
    for (std::size_t k = 0; k < screen.needles.size(); ++k) {
        const std::uint64_t bit = std::uint64_t(1) << k;
        if ((wanted & bit) == 0 || (found & bit) != 0) continue;
        Track track;
        if (screen.find(screen.needles[k], p, size, 0, track) >= size) continue;
        found |= bit;
        if (open()) return true;
    }
    return false;
}

}  // namespace find
}  // namespace vek
