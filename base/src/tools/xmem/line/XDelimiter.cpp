#include "vek/XDelimiter.h"

#include "vek/inline/Logger_inline.h"

#include <cstdint>
#include <cstring>

namespace vek {

// The sets themselves start with the library's other statics (VekStatics.cpp).

bool XDelimiter::isWord(const QString& text, int first, int last, const QString& delimiters) {
    const int len = text.size();
    if (first < 0 || first >= len || last < 0 || last >= len || delimiters.isEmpty()) return false;
    if (delimiters.contains(text.at(first)) || delimiters.contains(text.at(last))) return false;
    const QChar before = first == 0 ? delimiters.at(0) : text.at(first - 1);
    const QChar after = last == len - 1 ? delimiters.at(0) : text.at(last + 1);
    return delimiters.contains(before) && delimiters.contains(after);
}

bool XDelimiter::isWord(const char* pMem, quint64 memLength, const char* pWord, quint64 wordLength,
                        const char* pDelim) {
    if (pMem == nullptr) {
        logErrorF("XDelimiter::isWord, pMem == nullptr");
        return false;
    }
    if (pWord == nullptr) {
        logErrorF("XDelimiter::isWord, pWord == nullptr");
        return false;
    }
    if (pDelim == nullptr) {
        logErrorF("XDelimiter::isWord, pDelim == nullptr");
        return false;
    }
    // Compared as addresses: the candidate must lie wholly inside the memory.
    const std::uintptr_t mem = reinterpret_cast<std::uintptr_t>(pMem);
    const std::uintptr_t word = reinterpret_cast<std::uintptr_t>(pWord);
    if (word < mem || wordLength > memLength || word - mem > memLength - wordLength) {
        logErrorF("XDelimiter::isWord, range !");
        return false;
    }
    const quint64 offset = word - mem;
    const char before = offset == 0 ? ' ' : pMem[offset - 1];
    const char after = offset + wordLength < memLength ? pMem[offset + wordLength] : ' ';
    // strchr also finds the terminator, so a NUL byte counts as a delimiter.
    return std::strchr(pDelim, before) != nullptr && std::strchr(pDelim, after) != nullptr;
}

}  // namespace vek
