#pragma once
// Base64 of texts (RFC 4648, UTF-8 bytes) and the copy of a text into a C buffer.
#include "vek/BaseExport.h"

class QString;

namespace vek {

VEK_BASE_EXPORT QString base64_encode(const QString& text);
VEK_BASE_EXPORT QString base64_decode(const QString& text);

// Copies at most size - 1 UTF-16 units, each cut to its low byte, and a terminating zero.
VEK_BASE_EXPORT char* qStringTo_char_buffer(const QString& text, char* buffer, int size);

}  // namespace vek
