/*
 * Keeps a list of choices and the index of the chosen one in a single comma-separated text, such
 * as "1,red,green". A leading number is the index and not an entry. The methods split the text
 * anew at each call, and setIndex rewrites it.
 */
#include "vek/StringEnum.h"

#include "vek/Tokenizer.h"
#include "vek/inline/Logger_inline.h"

#include <QStringList>

namespace vek {

namespace {
QString comma() { return QStringLiteral(","); }

// The index piece of the entries and of setIndex: not empty, not beginning with a letter,
// a real number as a whole.
bool isIndexPiece(const Tokenizer& pieces) {
    // The test looks at the next piece, so the tokenizer is first set back to its start.
    pieces.reset();
    return pieces.isNextToken_a_Number();
}
}  // namespace

StringEnum::StringEnum(const QStringList& entries) : text_(entries.join(comma())) {}

StringEnum::~StringEnum() = default;

std::vector<QString> StringEnum::getVectorStrings() const {
    const Tokenizer pieces(text_, comma());
    std::vector<QString> entries;
    for (unsigned int i = isIndexPiece(pieces) ? 1 : 0; i < pieces.size(); ++i)
        entries.push_back(pieces.tokenAt(i).trimmed());
    return entries;
}

// Gives -1 if the first piece does not begin with a digit, and 0 if it does but is no whole int:
// "2,a,b" gives 2, "2.5,a,b" gives 0.
int StringEnum::index() const {
    const Tokenizer pieces(text_, comma());
    if (pieces.size() == 0) return -1;
    const QString first = pieces.tokenAt(0);
    if (first.isEmpty() || !first.at(0).isDigit()) return -1;
    bool ok = false;
    const int value = first.toInt(&ok, 10);
    return ok ? value : 0;
}

// The index counts the entries after the index piece: "1,red,green" gives "green", "2,red,green" a
// null string.
QString StringEnum::enumStr() const {
    const int i = index();
    const std::vector<QString> entries = getVectorStrings();
    if (i < 0 || static_cast<std::size_t>(i) >= entries.size()) return QString();
    return entries[static_cast<std::size_t>(i)];
}

void StringEnum::setIndex(int i) {
    if (i < 0) {
        logWarningF("StringEnum::setIndex, index:$", i);
        return;
    }
    const Tokenizer pieces(text_, comma());
    QStringList kept;
    const bool hasIndex = isIndexPiece(pieces);
    for (unsigned int k = hasIndex ? 1 : 0; k < pieces.size(); ++k) kept.append(pieces.tokenAt(k));
    text_ = hasIndex ? QString::number(i) + comma() + kept.join(comma()) : kept.join(comma());
}

void StringEnum::show(unsigned int indent) const {
    const std::vector<QString> entries = getVectorStrings();
    logDebugF(indent, "StringEnum, size:$, index:$", static_cast<int>(entries.size()), index());
    for (const QString& e : entries) logDebugF(indent + 4, "'$'", e);
}

}  // namespace vek
