#pragma once
#include "vek/BaseExport.h"

#include <QQueue>
#include <QStack>
#include <QString>

#include <vector>

namespace vek {

// One part of a text split by Tokenizer::get_token_strings.
struct TokenString {
    QString text;         // trimmed for a plain part, exact for a quoted part
    bool quoted = false;  // the part stood between two double quotes
};

// Splits a text at a set of ASCII delimiter characters and hands the tokens out through a
// read cursor. Runs of delimiters never give empty tokens. The cursor moves even in the
// constant readers, so a tokenizer belongs to one thread at a time.
class VEK_BASE_EXPORT Tokenizer {
public:
    Tokenizer() = default;
    Tokenizer(const QString& text, const QString& delimiters, bool keepDelimiters = false);
    Tokenizer(const Tokenizer& other) = default;
    Tokenizer(Tokenizer&& other) noexcept;
    Tokenizer& operator=(const Tokenizer& other) = default;
    Tokenizer& operator=(Tokenizer&& other) noexcept;
    ~Tokenizer() = default;

    // Appends the tokens of text and rewinds the cursor. With keepDelimiters every delimiter
    // occurrence becomes a one-character token of its own.
    void scan(const QString& text, const QString& delimiters, bool keepDelimiters = false);

    unsigned int size() const { return static_cast<unsigned int>(tokens.size()); }
    void reset() const { cursor = 0; }
    unsigned int remain() const { return cursor < size() ? size() - cursor : 0; }
    bool hasMoreToken() const { return cursor < size(); }
    bool isLastToken() const { return cursor >= size(); }

    // Reading in order; past the end: empty text or def, cursor unchanged. A token that does
    // not convert gives def, and the cursor has moved past it all the same.
    QString nextToken() const;
    QString peekNextToken() const;
    bool isPeekNextToken(const QString& s) const;
    bool isNextToken_a_Number() const;
    int nextInt(int def) const;
    unsigned int nextUInt(unsigned int def) const;
    qint64 nextLong(qint64 def) const;
    quint64 nextULong(quint64 def) const;
    float nextFloat(float def) const;

    // Reading by index, cursor untouched; def for a missing or empty token, 0 for a token that
    // is not a number.
    QString tokenAt(unsigned int i) const;
    QString operator[](unsigned int i) const { return tokenAt(i); }
    int intAt(unsigned int i, int def) const;
    unsigned int uintAt(unsigned int i, unsigned int def) const;
    qint64 LONG_at(unsigned int i, qint64 def) const;
    quint64 ULONG_at(unsigned int i, quint64 def) const;

    // Every token from the first, whatever the cursor: queue front and stack bottom are the
    // first token.
    QQueue<QString> getQueue() const;
    QStack<QString> getStack() const;

    void show(unsigned int indent) const;  // logs the tokens at TEST level
    void printSpace(unsigned int indent) const {}

    // Splits text into plain and double-quoted parts (the double quote must be among the
    // delimiters); an unclosed quote drops the rest of the text.
    static std::vector<TokenString> get_token_strings(const QString& text,
                                                      const QString& delimiters);

private:
    const QString* current() const;

    mutable unsigned int cursor = 0;
    std::vector<QString> tokens;
};

}  // namespace vek
