#pragma once
// Byte search in memory (mapped files), optionally blind to ASCII letter case, and by whole word.
#include "vek/BaseExport.h"

#include <cstdint>

class QString;

namespace vek {

// Pointer to the first match in the buffer, or null.
VEK_BASE_EXPORT const char* memSearch(const char* buffer, uint64_t size, const char* pattern,
                                      uint64_t length, bool ignoreCase);
VEK_BASE_EXPORT const char* memSearch(const char* buffer, uint64_t size, const QString& pattern,
                                      bool ignoreCase);
// The first match with delimiters (or the buffer's ends) on both sides.
VEK_BASE_EXPORT const char* memSearchWord(const char* buffer, uint64_t size, const QString& word,
                                          bool ignoreCase);

}  // namespace vek
