// The per-thread forms of a regular expression, and the reading of a pattern for whether it
// keeps to one line.
//
// Pieces joined by line feeds give each piece its own matches when no match can hold a line
// feed: every try then ends before the next piece, and what a try sees of the line feed
// around it (a non-word character for \b and \B, the line's start or end for "^" and "$" in
// the multi-line form) is what it sees at the ends of the piece on its own. Lookbehinds that
// hold no line feed cannot reach past it either. Where the pattern could hold or look past
// a line feed in any way not plainly understood, pieces are matched one by one.
#include "RegexCompiled.h"

#include <QRegularExpressionMatchIterator>
#include <QStringList>

#include <algorithm>
#include <array>
#include <vector>

namespace vek {
namespace find {

namespace {

// The engine's line ends are line feeds alone ("." stops at them, "^" and "$" meet no
// carriage return); its build may choose others, and then no pieces are joined.
bool lineFeedsEndLines() {
    static const bool only = [] {
        const QRegularExpression line(QStringLiteral("^.+$"), QRegularExpression::MultilineOption);
        QStringList found;
        QRegularExpressionMatchIterator it = line.globalMatch(QStringLiteral("a\rb\nc"));
        while (it.hasNext()) found << it.next().captured();
        return found == QStringList{QStringLiteral("a\rb"), QStringLiteral("c")};
    }();
    return only;
}

bool isAsciiLetterOrDigit(QChar c) {
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

// Reads a pattern token by token; each reader answers false for a part that could hold or
// look past a line feed, or that it does not plainly understand.
class LineReader {
public:
    explicit LineReader(const QString& pattern) : p(pattern), n(pattern.size()) {}

    bool whole() {
        int depth = 0;
        while (i < n) {
            const QChar c = p.at(i);
            if (c == QLatin1Char('\n')) return false;
            if (c == QLatin1Char('\\')) {
                if (!escape(false, nullptr)) return false;
            } else if (c == QLatin1Char('[')) {
                if (!charClass()) return false;
            } else if (c == QLatin1Char('(')) {
                if (!group()) return false;
                ++depth;
            } else if (c == QLatin1Char(')')) {
                if (--depth < 0) return false;
                ++i;
            } else {
                // Literals, ".", "|", "^", "$" and quantifiers: none holds a line feed.
                ++i;
            }
        }
        return depth == 0;
    }

private:
    const QString& p;
    const int n;
    int i = 0;

    bool at(int k, char c) const { return k < n && p.at(k) == QLatin1Char(c); }

    // An escape at i; in a class, code gets the character it stands for (-1: a set of them).
    bool escape(bool inClass, int* code) {
        if (i + 1 >= n) return false;
        const QChar e = p.at(i + 1);
        i += 2;
        if (code != nullptr) *code = -1;
        if (!isAsciiLetterOrDigit(e)) {  // a symbol as itself
            if (e == QLatin1Char('\n')) return false;
            if (code != nullptr) *code = e.unicode();
            return true;
        }
        switch (e.unicode()) {
        case 'd':
        case 'w':
        case 'h': return true;
        case 't':
        case 'r':
        case 'f':
        case 'e':
        case 'a': {
            static const std::array<std::pair<char, int>, 5> codes = {
                {{'t', 9}, {'r', 13}, {'f', 12}, {'e', 27}, {'a', 7}}};
            for (const auto& known : codes)
                if (code != nullptr && e == QLatin1Char(known.first)) *code = known.second;
            return true;
        }
        case 'b':
        case 'B': return !inClass;  // in a class \b is a character of its own
        case 'E': return !inClass;
        case 'Q': return !inClass && quoted();
        case 'p': return !inClass && property();
        default: return false;
        }
    }

    // After \Q: literal up to \E or the end.
    bool quoted() {
        while (i < n && !(at(i, '\\') && at(i + 1, 'E'))) {
            if (at(i, '\n')) return false;
            ++i;
        }
        if (i < n) i += 2;
        return true;
    }

    // After \p: a general category (letters, marks, numbers, punctuation, symbols), which
    // holds no control character.
    bool property() {
        QString name;
        if (at(i, '{')) {
            const int close = p.indexOf(QLatin1Char('}'), i);
            if (close < 0) return false;
            name = p.mid(i + 1, close - i - 1);
            i = close + 1;
        } else if (i < n) {
            name = p.at(i);
            ++i;
        }
        static const QStringList categories = QStringLiteral(
                                                  "L L& Lu Ll Lt Lm Lo M Mn Mc Me N Nd Nl No "
                                                  "P Pc Pd Ps Pe Pi Pf Po S Sm Sc Sk So")
                                                  .split(QLatin1Char(' '));
        return categories.contains(name);
    }

    // "[...]" that is not negated and holds characters, ranges without the line feed and
    // classes of word characters, digits, letters and the like.
    bool charClass() {
        ++i;
        if (at(i, '^')) return false;
        int previous = -1;  // the last single character, a range's possible start
        bool first = true;
        while (i < n && (first || !at(i, ']'))) {
            first = false;
            const QChar c = p.at(i);
            if (c == QLatin1Char('[') && (at(i + 1, ':') || at(i + 1, '.') || at(i + 1, '='))) {
                if (!posixClass()) return false;
                previous = -1;
                continue;
            }
            if (c == QLatin1Char('-') && previous >= 0 && i + 1 < n && !at(i + 1, ']')) {
                ++i;
                int last = -1;
                if (at(i, '\\')) {
                    if (!escape(true, &last)) return false;
                } else if (at(i, '[')) {
                    return false;
                } else {
                    last = p.at(i).unicode();
                    ++i;
                }
                if (last < 0 || (previous <= '\n' && last >= '\n')) return false;
                previous = -1;
                continue;
            }
            if (c == QLatin1Char('\\')) {
                if (!escape(true, &previous)) return false;
                continue;
            }
            if (c == QLatin1Char('\n')) return false;
            previous = c.unicode();
            ++i;
        }
        if (i >= n) return false;
        ++i;
        return true;
    }

    // "[:name:]" inside a class, for the named sets without line feeds.
    bool posixClass() {
        if (!at(i + 1, ':')) return false;
        const int close = p.indexOf(QStringLiteral(":]"), i + 2);
        if (close < 0) return false;
        const QString name = p.mid(i + 2, close - i - 2);
        static const QStringList sets =
            QStringLiteral("alnum alpha blank digit graph lower print punct upper word xdigit")
                .split(QLatin1Char(' '));
        if (!sets.contains(name)) return false;
        i = close + 2;
        return true;
    }

    // "(" and what follows it up to the group's content: plain, non-capturing, named, atomic
    // and branch-reset groups, lookarounds, comments and the options i, n, U and J.
    bool group() {
        ++i;
        if (at(i, '*')) return false;  // verbs
        if (!at(i, '?')) return true;
        ++i;
        if (i >= n) return false;
        const ushort k = p.at(i).unicode();
        if (k == ':' || k == '|' || k == '>' || k == '=' || k == '!') {
            ++i;
            return true;
        }
        if (k == '<' && (at(i + 1, '=') || at(i + 1, '!'))) {
            i += 2;
            return true;
        }
        if (k == '<' || k == '\'' || (k == 'P' && at(i + 1, '<'))) {  // a named group
            const char close = k == '\'' ? '\'' : '>';
            const int end = p.indexOf(QLatin1Char(close), i + 1);
            if (end < 0) return false;
            i = end + 1;
            return true;
        }
        if (k == '#') {  // a comment, read as an empty group
            const int end = p.indexOf(QLatin1Char(')'), i);
            if (end < 0) return false;
            i = end;
            return true;
        }
        for (; i < n; ++i) {
            const QChar o = p.at(i);
            if (o == QLatin1Char(':')) {
                ++i;
                return true;
            }
            if (o == QLatin1Char(')')) return true;  // for the rest of the group
            if (!QStringLiteral("inUJ-").contains(o)) return false;
        }
        return false;
    }
};

}  // namespace

bool keepsToLines(const QString& pattern, int options) {
    // Options that leave line feeds alone; the joined form adds the multi-line one.
    const int plain = static_cast<int>(
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DontCaptureOption |
        QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::MultilineOption |
        QRegularExpression::InvertedGreedinessOption);
    if ((options & ~plain) != 0 || !lineFeedsEndLines()) return false;
    return LineReader(pattern).whole();
}

bool asciiKeepsMatches(const QString& pattern, int options) {
    bool caseless = (options & QRegularExpression::CaseInsensitiveOption) != 0;
    bool caseClass = false;  // [:lower:] or [:upper:], plain or negated
    const int n = pattern.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\\')) {
            if (i + 1 < n && pattern.at(i + 1) == QLatin1Char('R')) return false;
            ++i;  // the escaped character is no start of a group or class
        } else if (c == QLatin1Char('(') && i + 1 < n && pattern.at(i + 1) == QLatin1Char('?')) {
            // Option letters up to ":" or ")"; an "i" among them, set or unset, counts.
            for (int k = i + 2;
                 k < n && (pattern.at(k).isLetter() || pattern.at(k) == QLatin1Char('-') ||
                           pattern.at(k) == QLatin1Char('^'));
                 ++k)
                if (pattern.at(k) == QLatin1Char('i')) caseless = true;
        } else if (c == QLatin1Char('[') && i + 1 < n && pattern.at(i + 1) == QLatin1Char(':')) {
            const int close = pattern.indexOf(QStringLiteral(":]"), i + 2);
            QString name = close < 0 ? QString() : pattern.mid(i + 2, close - i - 2);
            if (name.startsWith(QLatin1Char('^'))) name.remove(0, 1);
            if (name == QLatin1String("lower") || name == QLatin1String("upper")) caseClass = true;
        }
    }
    return !(caseless && caseClass);
}

std::shared_ptr<const RegexCompiled> RegexCompiled::forThread(const QRegularExpression& re) {
    // The most recently used first.
    thread_local std::vector<std::shared_ptr<const RegexCompiled>> kept;
    constexpr std::size_t most = 4;
    const int options = static_cast<int>(re.patternOptions());
    const QString pattern = re.pattern();
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if ((*it)->options != options || (*it)->pattern != pattern) continue;
        std::rotate(kept.begin(), it, it + 1);
        return kept.front();
    }
    auto compiled = std::make_shared<RegexCompiled>();
    compiled->pattern = pattern;
    compiled->options = options;
    const auto exact = re.patternOptions();
    const bool asciiForm = asciiKeepsMatches(pattern, options);
    const auto ascii = exact & ~QRegularExpression::UseUnicodePropertiesOption;
    compiled->exactPiece = QRegularExpression(pattern, exact);
    compiled->asciiPiece = asciiForm ? QRegularExpression(pattern, ascii) : compiled->exactPiece;
    compiled->joins = keepsToLines(pattern, options);
    if (compiled->joins) {
        compiled->exactJoined =
            QRegularExpression(pattern, exact | QRegularExpression::MultilineOption);
        compiled->asciiJoined =
            asciiForm ? QRegularExpression(pattern, ascii | QRegularExpression::MultilineOption)
                      : compiled->exactJoined;
    }
    if (kept.size() >= most) kept.pop_back();
    kept.insert(kept.begin(), std::move(compiled));
    return kept.front();
}

}  // namespace find
}  // namespace vek
