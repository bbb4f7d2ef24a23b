/*
 * Generates lines of test text from a random generator and prints lists of lines in shortened
 * form. genLine() checks its parameters, picks a character range by language, then alternates runs
 * of characters with delimiters and closes with a sentence ending; genLines() repeats that. Random
 * choices all draw from the one generator held by the object, so the output depends on its seed
 * and on the order of calls. showLines() builds its output from indexText() and elidedLine().
 */
#include "vek/XLineGenerator.h"

#include "vek/MersenneTwister.h"
#include "vek/inline/Logger_inline.h"

namespace vek {

namespace {

const char* langName(std::uint32_t lang) {
    switch (lang) {
    case XLineGenerator::CHINESE_SMALL: return "CHINESE_SMALL";
    case XLineGenerator::CHINESE_FULL: return "CHINESE_FULL";
    case XLineGenerator::GREEK: return "GREEK";
    default: return "ASCII";
    }
}

struct CharRange {
    char16_t first;
    int size;
};

// Both ends of a range belong to it, hence the + 1: Greek runs from 0x0391 to 0x03C9, which is 56
// + 1 = 57 code points.
CharRange rangeOf(std::uint32_t lang, bool uppercase) {
    switch (lang) {
    case XLineGenerator::CHINESE_SMALL: return {0x4F00, 0x520F - 0x4F00 + 1};
    case XLineGenerator::CHINESE_FULL: return {0x4E00, 0x9FFF - 0x4E00 + 1};
    case XLineGenerator::GREEK: return {0x0391, 0x03C9 - 0x0391 + 1};
    default: return {static_cast<char16_t>(uppercase ? 'A' : 'a'), 26};
    }
}

constexpr std::uint32_t countWordDelims = 4;
// Far beyond any test line, well below what one text can hold.
constexpr std::uint32_t maxLineLen = 1u << 28;
constexpr std::uint32_t countSentenceEndings = 3;

}  // namespace

QString XLineGenerator::Params::toString() const {
    return xprintF("lineLen:$, ", lineLen) + xprintF("wordLen:$, ", wordLen) +
           xprintF("uppercase:$, ", uppercase) + xprintF("sequence:$, ", sequence) +
           xprintF("lang:$, ", langName(lang));
}

XLineGenerator::XLineGenerator(bool seedFromClock)
    : random(std::make_unique<MersenneTwister>(seedFromClock, 0x10000)) {}

XLineGenerator::~XLineGenerator() = default;

void XLineGenerator::iniRandom() { random->init(); }

// Dropping one bit leaves 31, so the int is never negative and a remainder of it can serve as an
// index.
int XLineGenerator::nextRandom() { return static_cast<int>(random->genrand_int32() >> 1); }

// The set must not be empty, or the remainder divides by zero.
QChar XLineGenerator::randChar(const QStringRef& set) { return set.at(nextRandom() % set.size()); }

QString XLineGenerator::genLine(const Params& params) {
    // wordLen 1 is refused because the divisor below would be 0. The two index checks protect the
    // array accesses further down.
    if (params.lineLen == 0 || params.lineLen > maxLineLen || params.wordLen == 1 ||
        params.wordDelimiter >= countWordDelims || params.sentenceEnding >= countSentenceEndings) {
        logErrorF(
            "XLineGenerator::genLine, values not allowed: $ wordDelimiter:$, "
            "sentenceEnding:$ - empty line",
            params.toString(), params.wordDelimiter, params.sentenceEnding);
        return QString();
    }
    const std::uint32_t lineLen = params.lineLen;
    QString line(static_cast<int>(lineLen), QLatin1Char('A'));
    QChar* out = line.data();

    const CharRange range = rangeOf(params.lang, params.uppercase);
    // wordLen 0 gives -1 here: a remainder of 0, so later runs have length 2. 64 bits, so
    // that any wordLen draws from 2..wordLen without overflow.
    const std::int64_t divisor = static_cast<std::int64_t>(params.wordLen) - 1;
    // With wordLen 5 the remainders 0..3 give runs of 2..5.
    auto drawRun = [&] { return static_cast<std::int64_t>(nextRandom()) % divisor + 2; };
    // With wordLen 0 the first run is empty, so a line of at least three characters starts with a
    // delimiter.
    std::int64_t w = params.wordLen == 0 ? 0 : drawRun();
    const QStringRef& delims = arWordDelims[params.wordDelimiter];
    const QStringRef& endings = arSentenceEnding[params.sentenceEnding];

    int next = 0;  // position in the range, sequence mode
    std::int64_t j = 0;
    for (std::uint32_t i = 0; i + 1 < lineLen; ++i, ++j) {
        // The second condition keeps a delimiter off the place just before the sentence ending; an
        // ordinary character goes there instead.
        if (j == w && i + 2 < lineLen) {
            out[i] = params.sequence ? randChar(delims) : QChar(QLatin1Char(' '));
            // The loop's ++j follows at once, so the delimiter counts as part of the new run: with
            // w = 4 the first word has four characters, but a later one has three.
            j = 0;
            w = drawRun();
        } else if (params.sequence) {
            out[i] = QChar(static_cast<char16_t>(range.first + next));
            // Sequence mode walks the range in order and wraps: after 'z' comes 'a' again.
            // Delimiters do not advance it, and each line starts over at the first character.
            if (++next == range.size) next = 0;
        } else {
            out[i] = QChar(static_cast<char16_t>(range.first + nextRandom() % range.size));
        }
    }
    // The ending counts towards lineLen. For lineLen 1 the loop does not run and the ending is the
    // whole line.
    out[lineLen - 1] = randChar(endings);
    return line;
}

// Parameters that genLine() refuses still give count entries, all empty, with one error logged for
// each.
std::vector<QString> XLineGenerator::genLines(unsigned count, const Params& params) {
    std::vector<QString> lines;
    lines.reserve(count);
    for (unsigned i = 0; i < count; ++i) lines.push_back(genLine(params));
    return lines;
}

QStringRef XLineGenerator::getWordDelimiter(WORD_DELIMITER::WordDelim index) {
    if (index >= countWordDelims) {
        logErrorF("XLineGenerator::getWordDelimiter, index $ out of range", index);
        return QStringRef();
    }
    return arWordDelims[index];
}

QStringRef XLineGenerator::getSentenceEnding(SENTENCE_ENDING::SE index) {
    if (index >= countSentenceEndings) {
        logErrorF("XLineGenerator::getSentenceEnding, index $ out of range", index);
        return QStringRef();
    }
    return arSentenceEnding[index];
}

QString XLineGenerator::elidedLine(const QString& s, unsigned head, unsigned tail) {
    // Summed in 64 bits so that large arguments cannot wrap. The three dots are not counted: 11
    // characters with head 5 and tail 5 become 13.
    if (std::uint64_t(head) + tail >= static_cast<std::uint64_t>(s.size())) return s;
    return s.left(static_cast<int>(head)) + QStringLiteral("...") + s.right(static_cast<int>(tail));
}

// Pads with zeros first and groups afterwards, so the padding is grouped too: index 1234 with
// width 6 gives "001.234".
QString XLineGenerator::indexText(std::size_t index, unsigned width) {
    QString digits = QString::number(static_cast<qulonglong>(index));
    if (static_cast<unsigned>(digits.size()) < width)
        digits.prepend(QString(static_cast<int>(width) - digits.size(), QLatin1Char('0')));
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (int k = 0; k < digits.size(); ++k) {
        const int fromRight = digits.size() - k;
        if (k > 0 && fromRight % 3 == 0) grouped += QLatin1Char('.');
        grouped += digits.at(k);
    }
    return grouped;
}

void XLineGenerator::showLines(unsigned indent, const std::vector<QString>& lines, unsigned head,
                               unsigned tail, unsigned elideHead, unsigned elideTail) {
    const unsigned width =
        lines.empty() ? 0 : static_cast<unsigned>(QString::number(qulonglong(lines.size())).size());
    const std::size_t count = lines.size();
    // Past this test count is at least head + tail, so count - tail below cannot wrap and no line
    // is shown twice. Ten lines with head 3 and tail 2 show 0..2, the dots, then 8..9.
    if (count < std::size_t(head) + tail) {
        for (std::size_t i = 0; i < count; ++i)
            logDebugF(indent, "[$] $   len:$", indexText(i, width),
                      elidedLine(lines[i], elideHead, elideTail), lines[i].size());
        return;
    }
    for (std::size_t i = 0; i < head; ++i)
        logDebugF(indent, "[$] $", indexText(i, width), elidedLine(lines[i], elideHead, elideTail));
    logDebugF(indent, "... ... ... ... ... ... ... ... ... ... .. .");
    for (std::size_t i = count - tail; i < count; ++i)
        logDebugF(indent, "[$] $", indexText(i, width), elidedLine(lines[i], elideHead, elideTail));
}

void XLineGenerator::showLines(const std::vector<QString>& lines, unsigned head, unsigned tail,
                               unsigned elideHead, unsigned elideTail) {
    showLines(0, lines, head, tail, elideHead, elideTail);
}

}  // namespace vek
