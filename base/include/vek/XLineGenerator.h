#pragma once
// Lines of artificial text (letters grouped into words, a sentence ending at the end of each
// line) in ASCII, Greek or CJK ranges: test data for the line index, the viewer and the
// search. A generator not seeded from the clock gives the same lines on every run.
#include "vek/BaseExport.h"

#include <QString>
#include <QStringRef>

#include <cstdint>
#include <memory>
#include <vector>

namespace vek {

class MersenneTwister;

class VEK_BASE_EXPORT XLineGenerator {
public:
    struct WORD_DELIMITER {
        enum WordDelim : std::uint32_t { SPACE_ONLY = 0, ASCII = 1, CHIN = 2, EXT = 3 };
    };
    struct SENTENCE_ENDING {
        enum SE : std::uint32_t { ASCII = 0, CHIN = 1, EXT = 2 };
    };
    enum LANG : std::uint32_t { ASCII = 0, CHINESE_SMALL = 1, CHINESE_FULL = 2, GREEK = 3 };

    struct VEK_BASE_EXPORT Params {
        std::uint32_t lineLen = 80;  // at least 1
        std::uint32_t wordLen = 12;  // runs of 2 to wordLen; 0 starts with a delimiter; not 1
        bool uppercase = true;       // ASCII only
        bool sequence = true;        // letters in order instead of at random
        std::uint32_t lang = ASCII;  // LANG; other values count as ASCII
        std::uint32_t wordDelimiter = WORD_DELIMITER::SPACE_ONLY;
        std::uint32_t sentenceEnding = SENTENCE_ENDING::ASCII;

        // The five first fields, e.g. "lineLen:80, wordLen:12, uppercase:true, ...".
        QString toString() const;
    };

    static const QString sLineEndingASCII;
    static const QString sLineEndingChin;
    static const QString sLineEndingExt;
    static const QString sWordDelimiterSpaceOnly;
    static const QString sWordDelimiterASCII;
    static const QString sWordDelimiterChin;
    static const QString sWordDelimiterExt;
    static const QStringRef arWordDelims[4];
    static const QStringRef arSentenceEnding[3];

    explicit XLineGenerator(bool seedFromClock = false);
    XLineGenerator(const XLineGenerator&) = delete;
    XLineGenerator& operator=(const XLineGenerator&) = delete;
    ~XLineGenerator();

    // Seeds the generator again from the clock.
    void iniRandom();

    // One line. Values outside the allowed ones (lineLen 0, wordLen 1, set indexes beyond
    // the sets) give an empty line and an ERROR line.
    QString genLine(const Params& params);
    std::vector<QString> genLines(unsigned count, const Params& params);

    // A view of the chosen set; empty (with an ERROR line) for an index beyond the sets.
    static QStringRef getWordDelimiter(WORD_DELIMITER::WordDelim index);
    static QStringRef getSentenceEnding(SENTENCE_ENDING::SE index);

    // s itself when head + tail covers it, else its head, "..." and its tail.
    static QString elidedLine(const QString& s, unsigned head, unsigned tail);

    // Logs the lines at DEBUG: all of them with their lengths when there are fewer than
    // head + tail, else the first head and the last tail lines around a separator.
    static void showLines(unsigned indent, const std::vector<QString>& lines, unsigned head,
                          unsigned tail, unsigned elideHead, unsigned elideTail);
    static void showLines(const std::vector<QString>& lines, unsigned head, unsigned tail,
                          unsigned elideHead, unsigned elideTail);

    // The index text of showLines: width digits with leading zeros, "." between groups of
    // three counted from the right (42 of width 5 is "00.042").
    static QString indexText(std::size_t index, unsigned width);

private:
    int nextRandom();
    QChar randChar(const QStringRef& set);

    std::unique_ptr<MersenneTwister> random;
};

}  // namespace vek
