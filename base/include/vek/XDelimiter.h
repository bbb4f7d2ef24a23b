#pragma once
// Word and sentence delimiter sets (ASCII and CJK) and the whole-word tests of the search.
#include "vek/BaseExport.h"

#include <QString>

#include <vector>

namespace vek {

struct VEK_BASE_EXPORT XDelimiter {
    // Blank, tab and the ASCII punctuation that ends a word (33 bytes, "/" twice).
    static const char* const pDelimASCII;
    static const char* const pDelimASCII_Sentence;  // ".!?"

    static const QString sDelimAscii;
    static const QString sDelimAscii_Sentence;
    static const QString sDelimChinese;                    // 15 CJK marks
    static const std::vector<const char*> arDelimChinese;  // the same marks as UTF-8
    static const QString sDelimAll;                        // ASCII then CJK, 48 characters
    static const QString sDelimAll_Sentence;               // ".!?" then CJK, 18 characters

    // Whether c is in sDelimAll_Sentence; ASCII and most other characters without a search.
    static bool isSentenceEnd(QChar c) {
        const char16_t u = c.unicode();
        if (u < 0x80) return u == '.' || u == '!' || u == '?';
        return u >= 0x201C && sDelimChinese.contains(c);
    }

    // The sets are constant; assigning one set holder to another changes nothing.
    XDelimiter& operator=(const XDelimiter&) { return *this; }
    XDelimiter& operator=(XDelimiter&&) { return *this; }

    // first and last are character indexes of the candidate (last inclusive). True when the
    // candidate neither starts nor ends with a delimiter and is bordered by delimiters or by
    // the text's edges.
    static bool isWord(const QString& text, int first, int last, const QString& delimiters);

    // Byte form: the wordLength bytes at pWord inside pMem. Only the bytes around the
    // candidate are tested (a blank stands in beyond the memory's edges).
    static bool isWord(const char* pMem, quint64 memLength, const char* pWord, quint64 wordLength,
                       const char* pDelim);
};

}  // namespace vek
