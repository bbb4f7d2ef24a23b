#pragma once
// Splits a text into tokens at delimiter characters. Tokens are views into the caller's text,
// which must outlive the tokenizer's tokens and stay unchanged.
#include "vek/BaseExport.h"

#include <QString>
#include <QStringRef>

#include <set>
#include <vector>

namespace vek {

class VEK_BASE_EXPORT XTokenizer {
public:
    using Tokens = std::vector<QStringRef>;

    XTokenizer() = default;
    XTokenizer(const QString& text, const QString& delimiters, bool keepDelimiters,
               bool keepQuotes);
    XTokenizer(const XTokenizer&) = default;
    XTokenizer(XTokenizer&& other) noexcept;
    XTokenizer& operator=(const XTokenizer&) = default;
    XTokenizer& operator=(XTokenizer&& other) noexcept;
    ~XTokenizer() = default;

    // Replaces the tokens; the read index stays. With keepDelimiters every delimiter becomes a
    // one-character token; with keepQuotes a double-quoted run is one token, quotes included.
    unsigned buildToken(const QString& text, const QString& delimiters, bool keepDelimiters,
                        bool keepQuotes);
    void remove_White_Space_Token();
    void fill(std::set<QString>& set) const;

    // Out-of-range indexes give a shared empty token.
    QStringRef& tokenAt(unsigned i);
    const QStringRef& tokenAt(unsigned i) const;
    QStringRef& operator[](unsigned i) { return tokenAt(i); }
    const QStringRef& operator[](unsigned i) const { return tokenAt(i); }
    QString stringAt(unsigned i) const { return tokenAt(i).toString(); }
    const QStringRef& firstToken() const { return tokenAt(0); }
    const QStringRef& lastToken() const;
    const QStringRef& currentToken(unsigned offset = 0) const;

    // Reading walks the read index, also on a const tokenizer.
    const QStringRef& nextToken() const;
    void putBack() const {
        if (readIndex > 0) --readIndex;
    }
    void seekHome() const { readIndex = 0; }
    void reset() const { readIndex = 0; }
    bool hasMoreToken() const { return readIndex < static_cast<int>(tokens.size()); }
    explicit operator bool() const { return hasMoreToken(); }
    unsigned size() const { return static_cast<unsigned>(tokens.size()); }
    int rest() const { return static_cast<int>(tokens.size()) - readIndex; }
    Tokens::const_iterator begin() const { return tokens.begin(); }
    Tokens::const_iterator end() const { return tokens.end(); }
    const Tokens& get_token_direct() const { return tokens; }

    bool is_Next_Token(const QString& s) const { return currentToken(0) == s; }
    int nextInt() const;        // 0 and an ERROR line for a non-number
    double nextDouble() const;  // 0 and an ERROR line for a non-number

    // Token tests; the member forms test the token at read index + offset.
    static bool is_Number(const QStringRef& token);
    static bool is_RealNumber(const QStringRef& token);
    static bool is_String(const QStringRef& token);
    static bool is_One_of_these_Chars(const QStringRef& token, const QString& chars);
    static bool is_Operator(const QStringRef& token, const QString& chars) {
        return is_One_of_these_Chars(token, chars);
    }
    static bool is_Bracket_open(const QStringRef& token, const QString& chars) {
        return is_One_of_these_Chars(token, chars);
    }
    static bool is_Bracket_close(const QStringRef& token, const QString& chars) {
        return is_One_of_these_Chars(token, chars);
    }
    static bool is_WhiteSpace(const QStringRef& token);

    bool is_Number(unsigned offset = 0) const { return is_Number(currentToken(offset)); }
    bool is_RealNumber(unsigned offset = 0) const { return is_RealNumber(currentToken(offset)); }
    bool is_String(unsigned offset = 0) const { return is_String(currentToken(offset)); }
    bool is_One_of_these_Chars(const QString& chars, unsigned offset = 0) const {
        return is_One_of_these_Chars(currentToken(offset), chars);
    }
    bool is_Operator(const QString& chars, unsigned offset = 0) const {
        return is_One_of_these_Chars(currentToken(offset), chars);
    }
    bool is_Bracket_open(const QString& chars, unsigned offset = 0) const {
        return is_One_of_these_Chars(currentToken(offset), chars);
    }
    bool is_Bracket_close(const QString& chars, unsigned offset = 0) const {
        return is_One_of_these_Chars(currentToken(offset), chars);
    }
    // Takes an absolute token index, not an offset.
    bool is_WhiteSpace(unsigned index) const { return is_WhiteSpace(tokenAt(index)); }

    // A quoted token without its quotes; any other token unchanged.
    static QStringRef get_String(const QStringRef& token);
    static QString removeWhitespace(const QString& s);

    void show(unsigned indent, bool detailed) const;

private:
    Tokens tokens;
    mutable int readIndex = 0;
};

}  // namespace vek
