/*
 * Formats printf-style text into a fixed buffer and cuts it without splitting a UTF-8 character.
 */
#include "TextCut.h"

#include "CNumericLocale.h"

#include <cstdio>
#include <cstring>

namespace vek::textcut {

// Steps back over continuation bytes to the lead byte and compares how many it needs. For 'a',
// 0xE2, 0x82 the lead needs 2 but has 1, so the result is 1.
std::size_t utf8Boundary(const char* bytes, std::size_t length) {
    std::size_t lead = length;
    std::size_t continuation = 0;
    while (lead > 0 && continuation < 4 &&
           (static_cast<unsigned char>(bytes[lead - 1]) & 0xC0) == 0x80) {
        --lead;
        ++continuation;
    }
    if (lead == 0) return length;
    const unsigned char c = static_cast<unsigned char>(bytes[lead - 1]);
    const std::size_t needed = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (needed == 0) return length;
    return continuation >= needed ? length : lead - 1;
}

QString cLocaleFormat(std::size_t indent, const char* format, va_list args) {
    if (format == nullptr) return QString();
    char buffer[formatBufferSize];
    const std::size_t blanks = indent < sizeof buffer - 1 ? indent : sizeof buffer - 1;
    std::memset(buffer, ' ', blanks);
    int written = 0;
    {
        const platform::CNumericLocale cLocale;
        written = std::vsnprintf(buffer + blanks, sizeof buffer - blanks, format, args);
    }
    if (written < 0) return QString();
    std::size_t length = blanks + static_cast<std::size_t>(written);
    // vsnprintf returns the length the full text would have had, so a cut shows as a length the
    // buffer cannot hold. At most 4095 bytes remain.
    if (length >= sizeof buffer) length = utf8Boundary(buffer, sizeof buffer - 1);
    return QString::fromUtf8(buffer, static_cast<int>(length));
}

}  // namespace vek::textcut
