#pragma once
// A content filter's regular expression compiled for the thread that matches with it, in the
// forms the evaluation needs. One compiled pattern shared by the search threads makes every
// match contend for it; each thread compiles its own once per pattern instead.
#include "vek/BaseExport.h"

#include <QRegularExpression>
#include <QString>

#include <memory>

namespace vek {
namespace find {

class VEK_BASE_EXPORT RegexCompiled {
public:
    // The forms of re for the calling thread, compiled when first matched. The thread keeps
    // those of its last few patterns (several windows may search at once); what is handed out
    // stays as it is while it is held.
    static std::shared_ptr<const RegexCompiled> forThread(const QRegularExpression& re);

    // The form for one piece of text. A text all of ASCII gets the form without Unicode
    // properties where the pattern finds the same matches in it so (see asciiKeepsMatches):
    // much faster, since the engine can then skip ahead to the characters a match may start
    // with.
    const QRegularExpression& piece(bool ascii) const { return ascii ? asciiPiece : exactPiece; }

    // Whether pieces may be matched joined by line feeds in one subject: no match then holds
    // a line feed, and each piece's matches are those it has on its own (see keepsToLines).
    bool joinsPieces() const { return joins; }
    // The form for pieces joined so (only when joinsPieces): "^" and "$" stand at each
    // piece's start and end.
    const QRegularExpression& joined(bool ascii) const { return ascii ? asciiJoined : exactJoined; }

private:
    QString pattern;
    int options = -1;
    bool joins = false;
    QRegularExpression exactPiece, asciiPiece, exactJoined, asciiJoined;
};

// Whether the pattern finds in a text all of ASCII the same matches without Unicode properties
// as with them. The properties change \d, \s, \w, \b and the POSIX classes, which mean the same
// on ASCII but for [:lower:] and [:upper:] without case (with the properties they keep to their
// case, without them they take both); and the engine builds \R before a class of spaces
// differently in the two forms, finding other matches on control characters. Either answers
// false. Exported for the tests only.
VEK_BASE_EXPORT bool asciiKeepsMatches(const QString& pattern, int options);

// Whether matching texts joined by line feeds finds in each text exactly the matches it has
// on its own: the pattern is read for a match that could hold a line feed or look past one
// (a negated class, \s, \R, "." that matches every character, a code given by number, ...),
// and any part not plainly understood answers false. Exported for the tests only.
VEK_BASE_EXPORT bool keepsToLines(const QString& pattern, int options);

}  // namespace find
}  // namespace vek
