#pragma once
// A UTF-8 byte-order mark (EF BB BF) that opens a file is no part of its first line's text, in
// a file taken for binary too: the search's words and anchors, the text view's first row and
// the characters under its marks all begin after it, so a search and the view count the same
// columns. Marks stay file byte offsets; the same bytes anywhere else are text.
#include "vek/BaseExport.h"
#include "vek/XLineInfo.h"

#include <QString>

namespace vek {

// The length of such a mark at the start of the entry: 3, or 0. bytes are the entry's bytes
// (at least its first min(len, 3)).
VEK_BASE_EXPORT unsigned int byteOrderMarkLength(const XLineInfo& entry, const char* bytes);

// Moves bytes and the entry past such a mark; else leaves both as they are.
VEK_BASE_EXPORT void skipByteOrderMark(const char*& bytes, XLineInfo& entry);

// The n bytes decoded as UTF-8, a mark at their start kept as U+FEFF: the toolkit's decoder
// drops it, wherever the bytes come from.
VEK_BASE_EXPORT QString fromUtf8KeepingMark(const char* bytes, int n);

}  // namespace vek
