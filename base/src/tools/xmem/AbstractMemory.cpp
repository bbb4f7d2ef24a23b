/*
 * Copies into, fills, digests, compares and prints a memory block that is reached through mem()
 * and length(). Both are asked again on each call, so nothing here depends on an earlier look at
 * the block. The writers stay inside the current length and do not resize the block. Text output
 * runs from the toString variants through the error check in toString to dumpBytes, which reads
 * the bytes.
 */
#include "vek/AbstractMemory.h"

#include "MemorySupport.h"
#include "vek/ArrayTools.h"
#include "vek/FormatHelpers.h"
#include "vek/MD5.h"
#include "vek/XByteArray.h"
#include "vek/inline/Logger_inline.h"

#include <QBuffer>
#include <QString>

#include <cstring>

namespace vek {

AbstractMemory::~AbstractMemory() = default;

// Overwrites the start of the block; bytes beyond size keep their old values. A null src is
// refused even when size is 0.
bool AbstractMemory::setMem(const void* src, std::uint64_t size) {
    if (src == nullptr) {
        logErrorF("AbstractMemory::set_mem_file, pMem == null");
        return false;
    }
    if (size > length()) {
        logErrorF("AbstractMemory::set_mem_file, sz > length(), $ > $", size, length());
        return false;
    }
    // An empty block may have a null mem(), and memcpy must not get a null pointer even for zero
    // bytes.
    if (size != 0) std::memcpy(mem(), src, size);
    return true;
}

// The terminator counts against the length: "abc" needs 4 bytes with it and 3 without.
bool AbstractMemory::setString(const char* text, bool withTerminator) {
    if (text == nullptr) {
        logErrorF("AbstractMemory::setString, pMem == null");
        return false;
    }
    return setMem(text, std::strlen(text) + (withTerminator ? 1 : 0));
}

// Characters outside Latin-1 do not survive the conversion, and setString measures with strlen, so
// a NUL inside text ends the copy.
bool AbstractMemory::setQString(const QString& text) {
    const QByteArray latin1 = text.toLatin1();
    return setString(latin1.constData(), true);
}

void AbstractMemory::fill(char c) {
    if (mem() != nullptr && length() != 0) std::memset(mem(), c, length());
}

void AbstractMemory::fillPattern(const QString& pattern) {
    if (mem() == nullptr || pattern.isEmpty()) return;
    const QByteArray bytes = pattern.toLatin1();
    const std::uint64_t n = length();
    const std::uint64_t m = static_cast<std::uint64_t>(bytes.size());
    char* p = mem();
    // The pattern restarts every m bytes and may be cut at the end: "abc" over 7 bytes gives
    // "abcabca". The isEmpty test above keeps m from being 0.
    for (std::uint64_t i = 0; i < n; ++i) p[i] = bytes.at(static_cast<int>(i % m));
}

int AbstractMemory::charAt(unsigned int pos) const {
    const char* p = mem();
    if (p == nullptr) {
        logErrorF("AbstractMemory::charAt, mem() == nullptr");
        return -1;
    }
    const std::uint64_t n = length();
    if (n == 0) {
        logErrorF("AbstractMemory::charAt, length() == nullptr");
        return 0;
    }
    // The signed cast makes the result the same on platforms where plain char is unsigned: byte
    // 0x41 gives 65, byte 0xFF gives -1.
    if (pos < n) return static_cast<signed char>(p[pos]);
    logErrorF("AbstractMemory::charAt, rnage problem, valid range 0-$, position to read:$", n, pos);
    return 0;
}

MD5 AbstractMemory::createMD5() const {
    if (mem() == nullptr) {
        logErrorF("AbstractMemory::createMD5, mem() == nullptr");
        return MD5();
    }
    if (length() == 0) {
        logErrorF("AbstractMemory::createMD5, length() == 0");
        return MD5();
    }
    return memoryDigest(mem(), length());
}

// Equality is judged by MD5 digests, so both blocks are read in full and no byte position of a
// difference is known. An empty block equals nothing, not even another empty one.
bool AbstractMemory::hasSameContents(const AbstractMemory& other) const {
    if (mem() == nullptr) {
        logErrorF("AbstractMemory::hasSameContents, mem() == nullptr");
        return false;
    }
    if (length() == 0) {
        logErrorF("AbstractMemory::hasSameContents, length() == 0");
        return false;
    }
    return createMD5() == other.createMD5();
}

void AbstractMemory::show(unsigned int indent) const {
    logDebugF(indent, toString(5, 5, false, true, false));
}

QString AbstractMemory::toString(std::uint64_t head, std::uint64_t tail, bool ascii, bool hex,
                                 bool md5) const {
    // With an error set, the bytes are not touched and the error text takes the place of the dump.
    if (!isOK()) return xprintF("AbstractMemory, error:$", errAsString());
    return dumpBytes(head, tail, ascii, hex, md5);
}

QString AbstractMemory::dumpBytes(std::uint64_t head, std::uint64_t tail, bool ascii, bool hex,
                                  bool md5) const {
    const char* p = mem();
    if (p == nullptr) return QStringLiteral("mem() == nullptr");
    const std::uint64_t n = length();
    if (n == 0) return QStringLiteral("length() == 0");
    // QByteArray takes an int length, so the size has to be checked before the cast below.
    if (n <= static_cast<std::uint64_t>(maxByteArraySize)) {
        // A view of the bytes, not a copy.
        const QByteArray view = QByteArray::fromRawData(p, static_cast<int>(n));
        return ArrayTools::qByteArrayToString(view, head, tail, ascii, hex, md5, 0, 0,
                                              QStringLiteral(","));
    }
    // Beyond what a byte array can view: the count and the digest only.
    QString out = xprintF("[$] = (too large to show) ", format1000(static_cast<qint64>(n)));
    if (md5) out += xprintF("MD5{$} ", memoryDigest(p, n).toString());
    return out;
}

std::string AbstractMemory::toStdString(std::uint64_t head, std::uint64_t tail, bool ascii,
                                        bool hex, bool md5) const {
    return toString(head, tail, ascii, hex, md5).toStdString();
}

// The copy comes from new[], so the caller owns it and must release it with delete[]. A null or
// empty block gives nullptr.
const char* AbstractMemory::memCopy() const {
    const char* p = mem();
    if (p == nullptr) {
        logErrorF("AbstractMemory::memCopy, mem() == nullptr");
        return nullptr;
    }
    const std::uint64_t n = length();
    if (n == 0) {
        logErrorF("AbstractMemory::memCopy, length() == 0");
        return nullptr;
    }
    char* copy = new char[n];
    std::memcpy(copy, p, n);
    return copy;
}

char* AbstractMemory::memCopy() {
    // The cast to const picks the const overload; without it this method would call itself
    // forever. Dropping const from the result is valid because the copy is fresh, writable memory.
    return const_cast<char*>(static_cast<const AbstractMemory*>(this)->memCopy());
}

bool AbstractMemory::writeToQBuffer(QBuffer& buffer) const {
    const char* p = mem();
    const std::uint64_t n = length();
    if (p == nullptr || n == 0) return false;
    if (n > static_cast<std::uint64_t>(maxByteArraySize)) {
        logErrorF("AbstractMemory::writeToQBuffer, $ bytes do not fit a byte array", n);
        return false;
    }
    // QBuffer makes its own copy, so the block may change afterwards. The buffer must be closed,
    // because QBuffer refuses setData while it is open.
    buffer.setData(p, static_cast<int>(n));
    return true;
}

QString AbstractMemory::toString_ASC_Hex_MD5(std::uint64_t head, std::uint64_t tail) const {
    return toString(head, tail, true, true, true);
}

QString AbstractMemory::toString_Hex_MD5(std::uint64_t head, std::uint64_t tail) const {
    return toString(head, tail, false, true, true);
}

QString AbstractMemory::toString_MD5() const { return toString(5, 5, false, false, true); }

}  // namespace vek
