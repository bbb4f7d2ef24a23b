#pragma once
// Byte-level text helpers shared by the logger, the formatters and the process tables: where a
// fixed buffer cuts UTF-8 text and how printf-style text is made independent of the user's locale.

#include <QString>

#include <cstdarg>
#include <cstddef>

namespace vek::textcut {

// Length of bytes[0, length) without a UTF-8 sequence that the cut at length left unfinished:
// the largest character boundary not beyond length. Text that is not UTF-8 is cut at length.
std::size_t utf8Boundary(const char* bytes, std::size_t length);

// Size of the buffers behind cLocaleFormat, the terminating zero included.
constexpr std::size_t formatBufferSize = 4096;

// printf into a formatBufferSize-byte buffer behind indent blanks (the blanks count toward the
// size) with the C locale's numbers; a cut drops a character the buffer could not hold whole.
// Null format or an encoding error: empty text.
QString cLocaleFormat(std::size_t indent, const char* format, va_list args);

}  // namespace vek::textcut
