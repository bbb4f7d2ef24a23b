#include "vek/ByteOrderMark.h"

#include <cstring>

namespace vek {

namespace {
constexpr char kMark[] = "\xEF\xBB\xBF";
constexpr unsigned int kMarkBytes = 3;
}  // namespace

// Whether the line index took the file for binary does not count: that guess looks at the
// first KiB only, and a stray control byte there must not move the first line's columns.
unsigned int byteOrderMarkLength(const XLineInfo& entry, const char* bytes) {
    if (entry.posMemory != 0 || entry.len < kMarkBytes || bytes == nullptr) return 0;
    return std::memcmp(bytes, kMark, kMarkBytes) == 0 ? kMarkBytes : 0;
}

void skipByteOrderMark(const char*& bytes, XLineInfo& entry) {
    const unsigned int n = byteOrderMarkLength(entry, bytes);
    if (n == 0) return;
    bytes += n;
    entry.posMemory += n;
    entry.len -= n;
    entry.lenWithLineEnd -= n;
}

QString fromUtf8KeepingMark(const char* bytes, int n) {
    QString text = QString::fromUtf8(bytes, n);
    if (n >= static_cast<int>(kMarkBytes) && std::memcmp(bytes, kMark, kMarkBytes) == 0)
        text.prepend(QChar(0xFEFF));
    return text;
}

}  // namespace vek
