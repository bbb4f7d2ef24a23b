/*
 * Finds a byte pattern in a memory block that needs no terminating zero. The public overloads
 * check the sizes and pick the exact or the case-blind scan; the word search repeats the plain
 * search until a hit stands between delimiters. Results point into the caller's buffer, or are
 * null.
 */
#include "vek/MemSearch.h"

#include "vek/XDelimiter.h"
#include "vek/inline/Logger_inline.h"

#include <QByteArray>
#include <QString>
#include <cstring>

namespace vek {

namespace {
// Folds only A to Z; bytes of multi-byte UTF-8 characters pass unchanged.
inline unsigned char lowerAscii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

// Needs 1 <= length <= size, which memSearch checks; otherwise size - length would wrap.
const char* searchExact(const char* buffer, uint64_t size, const char* pattern, uint64_t length) {
    const char first = pattern[0];
    const char* p = buffer;
    const char* last = buffer + (size - length);  // last possible start
    while (p <= last) {
        // Looks only at possible starts: with size 10, length 3 and p at offset 5, last is offset
        // 7 and 3 bytes are scanned.
        p = static_cast<const char*>(std::memchr(p, first, static_cast<size_t>(last - p) + 1));
        if (!p) return nullptr;
        if (std::memcmp(p + 1, pattern + 1, static_cast<size_t>(length - 1)) == 0) return p;
        ++p;
    }
    return nullptr;
}

const char* searchIgnoreCase(const char* buffer, uint64_t size, const char* pattern,
                             uint64_t length) {
    const auto* buf = reinterpret_cast<const unsigned char*>(buffer);
    const auto* pat = reinterpret_cast<const unsigned char*>(pattern);
    const unsigned char first = lowerAscii(pat[0]);
    const uint64_t lastStart = size - length;
    for (uint64_t i = 0; i <= lastStart; ++i) {
        if (lowerAscii(buf[i]) != first) continue;
        uint64_t k = 1;
        while (k < length && lowerAscii(buf[i + k]) == lowerAscii(pat[k])) ++k;
        if (k == length) return buffer + i;
    }
    return nullptr;
}
}  // namespace

const char* memSearch(const char* buffer, uint64_t size, const char* pattern, uint64_t length,
                      bool ignoreCase) {
    if (length == 0) {
        logErrorF("vek::memSearch, lenSearch == 0");
        return nullptr;
    }
    if (size == 0) {
        logErrorF("vek::memSearch, memSize == 0");
        return nullptr;
    }
    if (size < length) {
        logWarningF("vek::memSearch, memSize < lenSearch");
        return nullptr;
    }
    if (!buffer || !pattern) return nullptr;
    return ignoreCase ? searchIgnoreCase(buffer, size, pattern, length)
                      : searchExact(buffer, size, pattern, length);
}

const char* memSearch(const char* buffer, uint64_t size, const QString& pattern, bool ignoreCase) {
    const QByteArray bytes = pattern.toUtf8();
    return memSearch(buffer, size, bytes.constData(), static_cast<uint64_t>(bytes.size()),
                     ignoreCase);
}

// After a rejected hit the search goes on one byte further, so overlapping hits are found too.
// isWord gets the whole buffer, not the rest, so it can still see the bytes before from.
const char* memSearchWord(const char* buffer, uint64_t size, const QString& word, bool ignoreCase) {
    const QByteArray bytes = (ignoreCase ? word.toLower() : word).toUtf8();
    const auto length = static_cast<uint64_t>(bytes.size());
    const char* from = buffer;
    uint64_t rest = size;
    while (true) {
        const char* hit = memSearch(from, rest, bytes.constData(), length, ignoreCase);
        if (!hit) return nullptr;
        const auto pos = static_cast<uint64_t>(hit - buffer);
        if (XDelimiter::isWord(buffer, size, hit, length, XDelimiter::pDelimASCII)) return hit;
        from = hit + 1;
        // With size 20 and a hit at offset 5, the search resumes at offset 6 with 14 bytes.
        rest = size - (pos + 1);
        // Ends here quietly; memSearch would log a message for a rest that is too short.
        if (rest < length) return nullptr;
    }
}

}  // namespace vek
