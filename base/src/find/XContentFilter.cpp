/*
 * Turns a search text into a compiled regular expression or a flat list of symbols, and provides
 * the cursor that reads the list. For an expression, createSymbols splits the text into tokens,
 * maps them to symbols, checks their order and brackets, and then strips quotes from the terms.
 * The reading methods share indexSymbol, which moves even in const calls: a walk must start by
 * setting it to 0, and two walks over one object at a time would disturb each other.
 */
#include "vek/XContentFilter.h"

#include "vek/XTokenizer.h"
#include "vek/inline/Logger_inline.h"

namespace vek {
namespace find {

namespace {

// Handed out for reads past the end; never written.
const XSymbol standByNext(XSymbol::INVALID);
const XSymbol standByCurrent(XSymbol::INVALID);

// The character | is not among these, so it means OR only where it stands as a token of its own.
const QString& expressionDelimiters() {
    static const QString delimiters = QStringLiteral(" \t,{}+~!&()");
    return delimiters;
}

}  // namespace

bool XContentFilter::createSymbols(const QString& text, bool regularExpression) {
    clear();
    pattern = text;
    regExMode = regularExpression;
    if (regExMode) {
        // Case-sensitive; \w, \b, \d and \s follow Unicode, so words of every script count.
        regEx = QRegularExpression(text, QRegularExpression::UseUnicodePropertiesOption);
        // No symbols are made in this mode; arSymbol stays empty from clear().
        return regEx.isValid();
    }

    XTokenizer tokens(text, expressionDelimiters(), true, true);
    tokens.remove_White_Space_Token();
    const unsigned n = tokens.size();
    const QLatin1Char open('('), close(')');
    for (unsigned i = 0; i < n; ++i) {
        const QStringRef& token = tokens.tokenAt(i);
        if (token.size() == 1 && token.at(0) == open) {
            arSymbol.emplace_back(XSymbol::BRACKET_OPEN);
        } else if (token.size() == 1 && token.at(0) == close) {
            arSymbol.emplace_back(XSymbol::BRACKET_CLOSE);
        } else if (token == QLatin1String("|")) {
            arSymbol.emplace_back(XSymbol::OR);
        } else if (token == QLatin1String("&")) {
            arSymbol.emplace_back(XSymbol::AND);
        } else if (token == QLatin1String("~")) {
            arSymbol.emplace_back(XSymbol::NOT);
        } else {
            XSymbol symbol(XSymbol::FIND, token.toString());
            // Options belong to the term before them: the tokens foo { i , 2 } give one FIND
            // symbol with ignoreCase set and countMinimum 2. Adding 2 to i skips the term and the
            // brace, and the break leaves i on the closing brace, which the outer loop then steps
            // over.
            if (i + 1 < n && tokens.tokenAt(i + 1) == QLatin1String("{")) {
                for (i += 2; i < n; ++i) {
                    const QStringRef& option = tokens.tokenAt(i);
                    if (option == QLatin1String("}")) break;
                    if (option == QLatin1String(",")) continue;
                    if (option == QLatin1String("i")) {
                        symbol.ignoreCase = true;
                    } else if (option == QLatin1String("w")) {
                        symbol.word = true;
                    } else if (XTokenizer::is_Number(option)) {
                        bool ok = false;
                        const uint count = option.toUInt(&ok, 10);
                        // A negative number does not read as unsigned and gives no minimum.
                        symbol.countMinimum = ok ? static_cast<qint32>(count) : 0;
                    } else {
                        logErrorF(
                            "XContentFilter::createSymbols, symbol '$' inside { } is forbidden",
                            option.toString());
                        return false;
                    }
                }
            }
            arSymbol.push_back(std::move(symbol));
        }
    }

    indexSymbol = 0;
    const bool result = checkSyntaxExt();
    // The quote removal starts at indexSymbol, so a cursor left further on would let earlier terms
    // keep their quotes. It runs even when the check failed.
    indexSymbol = 0;
    remove_Char34_from_FindString();
    indexSymbol = 0;
    return result;
}

bool XContentFilter::checkSyntaxExt() {
    indexSymbol = 0;
    int depth = 0;
    bool lastWasTerm = false;
    while (has_more_symbols()) {
        // This moves the cursor on, so current_symbol(0) below means the symbol after this one.
        const XSymbol& symbol = next_symbol();
        switch (symbol.type) {
        case XSymbol::BRACKET_OPEN:
            current_symbol(0);  // only logs when the bracket ends the expression
            ++depth;
            lastWasTerm = false;
            break;
        case XSymbol::BRACKET_CLOSE:
            --depth;
            lastWasTerm = false;
            break;
        case XSymbol::FIND:
            // Two terms need an operator between them: "a b" fails here, while "a & b" passes
            // because AND resets lastWasTerm.
            if (lastWasTerm) {
                logDebugF("XContentFilter::checkSyntax - 2 Finder tokens not allowed");
                indexSymbol = 0;
                return false;
            }
            lastWasTerm = true;
            break;
        default: lastWasTerm = false; break;
        }
    }
    indexSymbol = 0;
    // For "(a & b" the depth ends at 1, and the expression is refused.
    if (depth == 0) return true;
    logErrorF("Brackets open/close must be symmetric +( -) => 0, but we have:$", depth);
    return false;
}

// Leaves regExMode and regEx as they are; createSymbols sets the mode right after this call, and
// regEx only in that mode.
void XContentFilter::clear() {
    pattern.clear();
    arSymbol.clear();
    indexSymbol = 0;
}

// For symbols this tells only that a text was given; the verdict on its syntax is the return value
// of createSymbols.
bool XContentFilter::isValid() const { return regExMode ? regEx.isValid() : !pattern.isEmpty(); }

bool XContentFilter::hasContents() const {
    return regExMode ? !regEx.pattern().isEmpty() : !arSymbol.empty();
}

QString XContentFilter::scope_to_string(int value) {
    switch (value) {
    case File: return QStringLiteral("File");
    case Paragraph: return QStringLiteral("Paragraph");
    case Sentence: return QStringLiteral("Sentence");
    default: return QStringLiteral("unknown");
    }
}

QString XContentFilter::toString() const {
    if (regExMode)
        return xprintF("scope:$, reg-ex pattern '$'", scope_as_string(), regEx.pattern());
    return xprintF("scope:$, pattern '$'", scope_as_string(), pattern);
}

void XContentFilter::show(unsigned indent) const {
    if (regExMode) {
        if (regEx.isValid())
            logDebugF(indent, "XContentFilter::show, Scope:'$', reg ex:'$'", scope_as_string(),
                      regEx.pattern());
        else
            logWarningF(indent, "XContentFilter::show, Scope:'$', reg ex:'$' NOT VALID",
                        scope_as_string(), regEx.pattern());
        return;
    }
    logDebugF(indent, "XContentFilter::show, Scope:'$', symbols:$", scope_as_string(), size());
    for (int i = 0; i < size(); ++i)
        logDebugF(indent + 4, "[$] => $", i, arSymbol[static_cast<size_t>(i)].toString());
}

// Past the end the cursor stays put and an INVALID symbol is returned with an ERROR in the log, so
// loops ask has_more_symbols first. The reference points into arSymbol and ends when the list is
// changed.
const XSymbol& XContentFilter::next_symbol() const {
    if (indexSymbol < 0 || indexSymbol >= size()) {
        logErrorF("Group::next_symbol, index: $, must be 0 ... $", indexSymbol, size() - 1);
        return standByNext;
    }
    return arSymbol[static_cast<size_t>(indexSymbol++)];
}

// Looks without moving the cursor. After next_symbol has returned symbol 2, indexSymbol is 3:
// offset 0 gives symbol 3 and offset -1 gives symbol 2 again.
const XSymbol& XContentFilter::current_symbol(int offset) const {
    // 64 bits: no offset can overflow the sum.
    const qint64 index = static_cast<qint64>(indexSymbol) + offset;
    if (index < 0 || index >= size()) {
        logErrorF("Group::next_symbol, index:$, index+offset: $, must be 0 ... $", indexSymbol,
                  index, size() - 1);
        return standByCurrent;
    }
    return arSymbol[static_cast<size_t>(index)];
}

// Reads through the next closing bracket and tells whether the symbols are then used up. A closing
// bracket already at the cursor is left unread.
bool XContentFilter::eat_symbols_to_close_bracket() {
    if (current_symbol(0).isBracketClose()) return !has_more_symbols();
    while (has_more_symbols()) {
        if (next_symbol().isBracketClose()) break;
    }
    return !has_more_symbols();
}

void XContentFilter::remove_Char34_from_FindString() {
    const QLatin1Char quote('"');
    if (indexSymbol < 0) indexSymbol = 0;
    for (size_t i = static_cast<size_t>(indexSymbol); i < arSymbol.size(); ++i) {
        XSymbol& symbol = arSymbol[i];
        // The size check keeps a lone quote, which both starts and ends with one, as a term to
        // search for. A quoted a b has 5 characters, and mid(1, 3) leaves the inner 3.
        if (symbol.isFind() && symbol.text.size() > 1 && symbol.text.startsWith(quote) &&
            symbol.text.endsWith(quote))
            symbol.text = symbol.text.mid(1, symbol.text.size() - 2);
    }
    indexSymbol = 0;
}

}  // namespace find
}  // namespace vek
