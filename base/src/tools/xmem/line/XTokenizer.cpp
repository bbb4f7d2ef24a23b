/*
 * Cuts a text into tokens, held as QStringRef views, and lets a caller pick them by index or read
 * them in sequence. buildToken fills the list; nextToken, nextInt and nextDouble then walk it
 * through readIndex, which moves even in const methods. The tokens point into the caller's string
 * instead of copying it, so that string must stay alive and unchanged while they are in use.
 * Reading past the end yields an empty token rather than failing. The static tests classify a
 * single token and need no tokenizer.
 */
#include "vek/XTokenizer.h"

#include "vek/FormatHelpers.h"
#include "vek/inline/Logger_inline.h"

namespace vek {

namespace {
// Out-of-range access hands out these; callers may read them from any tokenizer.
QStringRef emptyTokenMutable;
const QStringRef emptyTokenConst;
}  // namespace

XTokenizer::XTokenizer(const QString& text, const QString& delimiters, bool keepDelimiters,
                       bool keepQuotes) {
    buildToken(text, delimiters, keepDelimiters, keepQuotes);
}

// The source is cleared and rewound so that it ends as an empty tokenizer, not with a position
// into tokens it no longer has.
XTokenizer::XTokenizer(XTokenizer&& other) noexcept
    : tokens(std::move(other.tokens)), readIndex(other.readIndex) {
    other.tokens.clear();
    other.readIndex = 0;
}

XTokenizer& XTokenizer::operator=(XTokenizer&& other) noexcept {
    if (this != &other) {
        tokens = std::move(other.tokens);
        readIndex = other.readIndex;
        other.tokens.clear();
        other.readIndex = 0;
    }
    return *this;
}

// Each run of non-delimiters becomes one token: a,b split at the comma gives a and b, with the
// comma between them if keepDelimiters is set. Neighbouring delimiters produce no empty tokens.
// With keepQuotes a closed quoted run stays whole, quotes included, even when it holds delimiters.
unsigned XTokenizer::buildToken(const QString& text, const QString& delimiters, bool keepDelimiters,
                                bool keepQuotes) {
    tokens.clear();
    const int n = text.size();
    bool inToken = false;
    int start = 0;
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (keepQuotes && c == QLatin1Char('"')) {
            // The quoted run replaces whatever token was in progress.
            start = i;
            const int close = text.indexOf(QLatin1Char('"'), i + 1);
            if (close < 0) break;  // unterminated: only a token in progress survives
            tokens.push_back(text.midRef(start, close - start + 1));
            inToken = false;
            // Resume at the closing quote; the loop's ++i then steps over it, so it cannot open
            // another run.
            i = close;
        } else if (!delimiters.contains(c)) {
            if (!inToken) {
                start = i;
                inToken = true;
            }
        } else {
            if (inToken) {
                tokens.push_back(text.midRef(start, i - start));
                inToken = false;
            }
            if (keepDelimiters) tokens.push_back(text.midRef(i, 1));
        }
    }
    // A text that does not end in a delimiter still has its last token open here.
    if (inToken) tokens.push_back(text.midRef(start));
    return size();
}

void XTokenizer::remove_White_Space_Token() {
    Tokens kept;
    kept.reserve(tokens.size());
    for (const QStringRef& t : tokens) {
        if (!is_WhiteSpace(t)) kept.push_back(t);
    }
    tokens.swap(kept);
    // Dropping tokens shifts the indexes, so the old position would mean a different token.
    readIndex = 0;
}

// toString makes a copy, so the set stays usable after the source text is gone; equal tokens
// collapse into one entry.
void XTokenizer::fill(std::set<QString>& set) const {
    for (const QStringRef& t : tokens) set.insert(t.toString());
}

QStringRef& XTokenizer::tokenAt(unsigned i) {
    return i < tokens.size() ? tokens[i] : emptyTokenMutable;
}

const QStringRef& XTokenizer::tokenAt(unsigned i) const {
    return i < tokens.size() ? tokens[i] : emptyTokenConst;
}

const QStringRef& XTokenizer::lastToken() const {
    return tokens.empty() ? emptyTokenConst : tokens.back();
}

const QStringRef& XTokenizer::currentToken(unsigned offset) const {
    // The 64-bit sum keeps a large offset from wrapping round to a valid index.
    const qint64 index = static_cast<qint64>(readIndex) + offset;
    if (index < 0 || index >= static_cast<qint64>(tokens.size())) return emptyTokenConst;
    return tokens[static_cast<size_t>(index)];
}

const QStringRef& XTokenizer::nextToken() const {
    const QStringRef& t = currentToken(0);
    // The position advances past the end as well; currentToken's range check turns that into empty
    // tokens.
    ++readIndex;
    return t;
}

// The token is consumed even if it does not parse. A result of 0 can be a real zero or a failure,
// and only the log tells them apart.
int XTokenizer::nextInt() const {
    const QStringRef& t = nextToken();
    bool ok = false;
    const int v = t.toInt(&ok, 10);
    if (!ok) {
        logErrorF("XTokenizer::nextInt, token '$' is not a number", t.toString());
        return 0;
    }
    return v;
}

double XTokenizer::nextDouble() const {
    const QStringRef& t = nextToken();
    bool ok = false;
    const double v = t.toDouble(&ok);  // always the C locale
    if (!ok) {
        logErrorF("XTokenizer::nextDouble, token '$' is not a 'real' number", t.toString());
        return 0;
    }
    return v;
}

bool XTokenizer::is_Number(const QStringRef& token) {
    bool ok = false;
    token.toInt(&ok, 10);
    return ok;
}

bool XTokenizer::is_RealNumber(const QStringRef& token) {
    bool ok = false;
    token.toDouble(&ok);
    return ok;
}

bool XTokenizer::is_String(const QStringRef& token) {
    return !token.isEmpty() && token.front() == QLatin1Char('"') &&
           token.back() == QLatin1Char('"');
}

bool XTokenizer::is_One_of_these_Chars(const QStringRef& token, const QString& chars) {
    return token.size() == 1 && chars.contains(token.at(0));
}

// An empty token passes, because the loop finds nothing to reject; a line break does not.
bool XTokenizer::is_WhiteSpace(const QStringRef& token) {
    for (const QChar c : token) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t')) return false;
    }
    return true;
}

// Strips one quote from each end: a quoted ab has four characters and yields mid(1, 2). A lone
// quote also passes is_String, its front and back being the same character, hence the separate
// case for sizes below 2.
QStringRef XTokenizer::get_String(const QStringRef& token) {
    if (!is_String(token)) return token;
    return token.size() < 2 ? token.left(0) : token.mid(1, token.size() - 2);
}

QString XTokenizer::removeWhitespace(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') &&
            c != QLatin1Char('\r'))
            out.append(c);
    }
    return out;
}

namespace {
// The order decides: an integer also parses as a real, so 12 must meet the NUMBER test first,
// while 1.5 falls through to REAL NUMBER. A single minus parses as neither and ends as OPERATOR,
// but -5 is a NUMBER.
const char* tokenKind(const QStringRef& t) {
    if (XTokenizer::is_String(t)) return "STRING";
    if (XTokenizer::is_Number(t)) return "NUMBER";
    if (XTokenizer::is_RealNumber(t)) return "REAL NUMBER";
    if (XTokenizer::is_One_of_these_Chars(t, QStringLiteral("{(["))) return "BRACKET OPEN";
    if (XTokenizer::is_One_of_these_Chars(t, QStringLiteral("})]"))) return "BRACKET CLOSE";
    if (XTokenizer::is_One_of_these_Chars(t, QStringLiteral("+-*/^~"))) return "OPERATOR";
    return "OTHER";
}
}  // namespace

void XTokenizer::show(unsigned indent, bool detailed) const {
    logDebugF(indent, "Token:$", size());
    for (unsigned i = 0; i < size(); ++i) {
        const QStringRef& t = tokens[i];
        if (detailed)
            logDebugF(4, "[$] = '$' -  $", formatFillZero(2, i), t.toString(), tokenKind(t));
        else
            logDebugF(4, "[$] = '$'", i, t.toString());
    }
}

}  // namespace vek
