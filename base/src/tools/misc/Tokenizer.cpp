/*
 * Splits text into tokens at single-byte delimiters and hands them out in two ways. The next and
 * peek methods work at a cursor, which moves even in const methods, while the At methods read by
 * index and leave it alone. A separate pass on top of the same scan separates quoted from unquoted
 * parts.
 */
#include "vek/Tokenizer.h"

#include "vek/inline/Logger_inline.h"

#include <QByteArray>

#include <utility>

namespace vek {

Tokenizer::Tokenizer(const QString& text, const QString& delimiters, bool keepDelimiters) {
    scan(text, delimiters, keepDelimiters);
}

// The source is emptied and its cursor reset, so it is left as a valid tokenizer without tokens.
Tokenizer::Tokenizer(Tokenizer&& other) noexcept
    : cursor(other.cursor), tokens(std::move(other.tokens)) {
    other.tokens.clear();
    other.cursor = 0;
}

Tokenizer& Tokenizer::operator=(Tokenizer&& other) noexcept {
    if (this != &other) {
        cursor = other.cursor;
        tokens = std::move(other.tokens);
        other.tokens.clear();
        other.cursor = 0;
    }
    return *this;
}

// Works on the UTF-8 bytes. An ASCII delimiter cannot match inside a multi-byte character, whose
// bytes are all above 0x7F.
void Tokenizer::scan(const QString& text, const QString& delimiters, bool keepDelimiters) {
    cursor = 0;
    const QByteArray bytes = text.toUtf8();
    bool isDelimiter[256] = {};
    const QByteArray delimiterBytes = delimiters.toUtf8();
    for (char c : delimiterBytes) isDelimiter[static_cast<unsigned char>(c)] = true;

    const int n = bytes.size();
    int start = 0;
    // Without delimiters the whole text becomes one token, added after the loop.
    if (!delimiterBytes.isEmpty()) {
        for (int i = 0; i < n; ++i) {
            const char c = bytes[i];
            if (!isDelimiter[static_cast<unsigned char>(c)]) continue;
            // Empty pieces are not stored: "a,,b" gives "a" and "b", or "a", ",", ",", "b" when
            // delimiters are kept.
            if (i > start)
                tokens.push_back(QString::fromUtf8(bytes.constData() + start, i - start));
            if (keepDelimiters) tokens.push_back(QString::fromUtf8(&c, 1));
            start = i + 1;
        }
    }
    if (start < n) tokens.push_back(QString::fromUtf8(bytes.constData() + start, n - start));
}

// Null at the end of the tokens; the readers below rely on this instead of checking the cursor
// themselves.
const QString* Tokenizer::current() const {
    return cursor < tokens.size() ? &tokens[cursor] : nullptr;
}

// At the end it returns a null string and the cursor stays, so further calls are harmless.
QString Tokenizer::nextToken() const {
    const QString* token = current();
    if (token == nullptr) return QString();
    ++cursor;
    return *token;
}

QString Tokenizer::peekNextToken() const {
    const QString* token = current();
    return token != nullptr ? *token : QString();
}

bool Tokenizer::isPeekNextToken(const QString& s) const {
    const QString* token = current();
    return token != nullptr && *token == s;
}

bool Tokenizer::isNextToken_a_Number() const {
    const QString* token = current();
    if (token == nullptr || token->isEmpty() || token->at(0).isLetter()) return false;
    bool ok = false;
    token->toDouble(&ok);  // QString conversions always use the C locale
    return ok;
}

namespace {
// Reads the token at the cursor with convert(token, &ok), moving past it when there is one.
template <typename T, typename Convert>
T readNext(const QString* token, unsigned int& cursor, T def, Convert convert) {
    if (token == nullptr) return def;
    // Moves on before converting, so an unreadable token is used up as well. For "5", "x", "7"
    // three calls of nextInt(-1) give 5, -1 and 7; a fourth gives -1 and moves nothing.
    ++cursor;
    bool ok = false;
    const T value = convert(*token, &ok);
    return ok ? value : def;
}
}  // namespace

int Tokenizer::nextInt(int def) const {
    return readNext(current(), cursor, def,
                    [](const QString& s, bool* ok) { return s.toInt(ok, 10); });
}

unsigned int Tokenizer::nextUInt(unsigned int def) const {
    return readNext(current(), cursor, def,
                    [](const QString& s, bool* ok) { return s.toUInt(ok, 10); });
}

qint64 Tokenizer::nextLong(qint64 def) const {
    return readNext(current(), cursor, def,
                    [](const QString& s, bool* ok) { return s.toLongLong(ok, 10); });
}

quint64 Tokenizer::nextULong(quint64 def) const {
    return readNext(current(), cursor, def,
                    [](const QString& s, bool* ok) { return s.toULongLong(ok, 10); });
}

float Tokenizer::nextFloat(float def) const {
    return readNext(current(), cursor, def,
                    [](const QString& s, bool* ok) { return s.toFloat(ok); });
}

QString Tokenizer::tokenAt(unsigned int i) const {
    return i < tokens.size() ? tokens[i] : QString();
}

// Unlike nextInt, the default stands in only for a missing or empty token. Text that is no number
// gives 0, which is what toInt returns on failure. The three methods below follow the same rule.
int Tokenizer::intAt(unsigned int i, int def) const {
    if (i >= tokens.size() || tokens[i].isEmpty()) return def;
    return tokens[i].toInt(nullptr, 10);
}

unsigned int Tokenizer::uintAt(unsigned int i, unsigned int def) const {
    if (i >= tokens.size() || tokens[i].isEmpty()) return def;
    return tokens[i].toUInt(nullptr, 10);
}

qint64 Tokenizer::LONG_at(unsigned int i, qint64 def) const {
    if (i >= tokens.size() || tokens[i].isEmpty()) return def;
    return tokens[i].toLongLong(nullptr, 10);
}

quint64 Tokenizer::ULONG_at(unsigned int i, quint64 def) const {
    if (i >= tokens.size() || tokens[i].isEmpty()) return def;
    return tokens[i].toULongLong(nullptr, 10);
}

// Copies all tokens from the first one, wherever the cursor stands; they are dequeued in text
// order.
QQueue<QString> Tokenizer::getQueue() const {
    QQueue<QString> queue;
    for (const QString& token : tokens) queue.enqueue(token);
    return queue;
}

// Tokens are pushed in text order, so the last one is popped first.
QStack<QString> Tokenizer::getStack() const {
    QStack<QString> stack;
    for (const QString& token : tokens) stack.push(token);
    return stack;
}

void Tokenizer::show(unsigned int indent) const {
    logTestF(indent, "Tokenizer, size:$", size());
    for (unsigned int i = 0; i < size(); ++i) logTestF(indent + 4, "[$] = '$'", i, tokens[i]);
}

// Delimiters are kept so that a quote listed among them arrives as its own token and toggles the
// state. With the quote as the only delimiter, say "hi you" gives say, unquoted, and hi you,
// quoted. Quoted text is added when its closing quote is reached.
std::vector<TokenString> Tokenizer::get_token_strings(const QString& text,
                                                      const QString& delimiters) {
    const Tokenizer tokenizer(text, delimiters, true);
    std::vector<TokenString> parts;
    bool insideQuotes = false;
    const QString quote = QStringLiteral("\"");
    QString previous;
    for (const QString& token : tokenizer.tokens) {
        if (token == quote) {
            if (insideQuotes) {
                // Adjacent quotes: the token before is the opening quote itself, so empty.
                parts.push_back(TokenString{previous == quote ? QString() : previous, true});
                insideQuotes = false;
            } else {
                insideQuotes = true;
            }
        } else if (!insideQuotes) {
            // Only text outside quotes is trimmed; quoted text keeps its blanks.
            parts.push_back(TokenString{token.trimmed(), false});
        }
        // Set for quotes too, which is how the closing quote recognises an empty pair.
        previous = token;
    }
    return parts;
}

}  // namespace vek
