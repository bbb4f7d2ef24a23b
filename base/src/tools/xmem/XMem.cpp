/*
 * Owns a block of heap bytes and offers it as raw data, zero-terminated text, a packed list of
 * strings or the contents of a file. length_ counts the bytes in use and capacity_ those
 * allocated; shrinking and clear() lower only length_. Growth goes through resize(), which on a
 * failed allocation logs and leaves the block as it was, so callers compare length_ with the size
 * they asked for. A number drawn from a shared counter marks a block; moves and _assign hand it
 * on, while plain copies draw a new one.
 */
#include "vek/XMem.h"

#include "MemorySupport.h"
#include "vek/ExitHandling.h"
#include "vek/FormatHelpers.h"
#include "vek/Logger.h"
#include "vek/XByteArray.h"
#include "vek/XRamInfo.h"
#include "vek/inline/Logger_inline.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <atomic>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace vek {

namespace {
// Atomic, so blocks built at the same time in different threads do not draw the same number.
std::atomic<unsigned int> blockCounter{0};

// Above this a text block is reported on standard output (it is stored all the same).
constexpr std::uint64_t bigTextBytes = std::uint64_t(8) << 30;
}  // namespace

unsigned int XMem::drawNumber() { return blockCounter.fetch_add(1); }

XMem::XMem() : number_(drawNumber()) {
    if (isDebug()) logDebugF("XMem::XMem");
}

XMem::XMem(std::uint64_t size, int fill) {
    resize(size);
    // Skipped when the allocation failed, as length_ then differs from size. A negative fill means
    // zeros here, whereas in reAlloc -1 leaves the bytes alone.
    if (length_ == size && size != 0) std::memset(data_, fill >= 0 ? (fill & 0xFF) : 0, size);
    if (isDebug()) logDebugF("XMem::XMem ( sz:$ )", size);
    number_ = drawNumber();
}

XMem::XMem(const char* text) {
    setString(text);
    number_ = drawNumber();
    if (isDebug()) logDebugF("XMem::XMem ( const char *pStr )");
}

XMem::XMem(const std::string& text) {
    setString(text.c_str());
    number_ = drawNumber();
    if (isDebug()) logDebugF("XMem::XMem ( std::string )");
}

XMem::XMem(const QByteArray& bytes) : number_(drawNumber()) {
    set_raw_data(bytes);
    if (isDebug()) logDebugF("XMem::XMem ( const QByteArray & ar )");
}

XMem::XMem(const QString& text) {
    // The temporary from toUtf8() lives until the end of this statement, which is long enough
    // because setString copies the bytes.
    setString(text.toUtf8().constData());
    number_ = drawNumber();
    if (isDebug()) logDebugF("XMem::XMem ( QString )");
}

// Copies the contents only: the new block has its own number and does not take over the error
// state. _assign is the method that takes both.
XMem::XMem(const XMem& other) : AbstractMemory(), number_(drawNumber()) {
    if (isDebug()) logDebugF("XMem::XMem ( const XMem & mem )");
    resize(other.length_);
    if (length_ != 0) std::memcpy(data_, other.data_, length_);
}

// Takes the buffer without copying. The source is left with no buffer and zero length and
// capacity, so its destructor frees nothing and it can be filled again.
XMem::XMem(XMem&& other) noexcept
    : AbstractMemory(),
      data_(std::exchange(other.data_, nullptr)),
      length_(std::exchange(other.length_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      number_(other.number_) {
    bitFlags() = other.bitFlags().flags();
    other.clearError();
    if (isDebug()) logDebugF("XMem::XMem( MOVE )");
}

XMem& XMem::operator=(const XMem& other) {
    if (isDebug()) logDebugF("XMem::operator= ( const XMem & mem )");
    if (&other == this) return *this;
    number_ = drawNumber();
    resize(other.length_);
    if (length_ != 0) std::memcpy(data_, other.data_, length_);
    return *this;
}

XMem& XMem::operator=(XMem&& other) noexcept {
    if (isDebug()) logDebugF("XMem::opertor = ( MOVE )");
    if (&other == this) return *this;
    // The self test above must come first: moving a block onto itself would otherwise free the
    // very buffer it is about to take.
    delete[] data_;
    data_ = std::exchange(other.data_, nullptr);
    length_ = std::exchange(other.length_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    number_ = other.number_;
    bitFlags() = other.bitFlags().flags();
    other.clearError();
    return *this;
}

XMem& XMem::operator=(const char* text) {
    setString(text);
    return *this;
}

XMem& XMem::operator=(const std::string& text) {
    setString(text.c_str());
    return *this;
}

XMem& XMem::operator=(const QString& text) {
    setString(text.toUtf8().constData());
    return *this;
}

XMem& XMem::operator=(const QByteArray& bytes) {
    set_raw_data(bytes);
    return *this;
}

XMem::~XMem() { delete[] data_; }

// Keeps the buffer and its capacity, so refilling up to that size needs no allocation.
void XMem::clear() {
    clearError();
    length_ = 0;
}

// Makes this block stand in for the other, with number and error state as well as bytes. copy()
// and the copying in XMemFile rely on this.
void XMem::_assign(const XMem& other) {
    if (isDebug()) logDebugF(4, "XMem::_assign");
    if (&other != this) {
        resize(other.length_);
        if (length_ != 0) std::memcpy(data_, other.data_, length_);
    }
    bitFlags() = other.bitFlags().flags();
    number_ = other.number_;
}

// Keeps length_ <= capacity_ and zeroes the bytes added behind the old length. With length 40 and
// capacity 100, resize(60) zeroes bytes 40 to 59 in place, while resize(150) allocates exactly
// 150, copies 40 and zeroes 110. A reallocation makes earlier pointers into the block invalid.
void XMem::resize(std::uint64_t size) {
    if (size > capacity_) {
        // nothrow turns a failed allocation into a null that can be logged. The old buffer is
        // freed only after its bytes are copied, so a failure loses nothing.
        char* grown = new (std::nothrow) char[size];
        if (grown == nullptr) {
            logErrorF("XMem, cannot allocate $ bytes, the block keeps its $ bytes", size, length_);
            return;
        }
        if (length_ != 0) std::memcpy(grown, data_, length_);
        std::memset(grown + length_, 0, size - length_);
        delete[] data_;
        data_ = grown;
        capacity_ = size;
    } else if (size > length_) {
        std::memset(data_ + length_, 0, size - length_);
    }
    length_ = size;
}

// A fill of -1 keeps the contents, which suits the loaders that overwrite them anyway. Another
// value is written over the whole block, old bytes included.
void XMem::reAlloc(std::uint64_t size, int fill) {
    if (isDebug()) logDebugF("XMem::reAlloc, sz:$", size);
    resize(size);
    if (fill != -1 && length_ != 0) std::memset(data_, fill & 0xFF, length_);
}

namespace {
// Source bytes that lie in the block's own buffer must survive its reallocation.
bool insideBuffer(const void* src, const char* data, std::uint64_t capacity) {
    const char* p = static_cast<const char*>(src);
    // Compared with the capacity and not the length, because bytes behind length_ are still part
    // of the buffer that a reallocation would free.
    return data != nullptr && p >= data && p < data + capacity;
}
}  // namespace

// Differs from set_raw_data in its answers: a null source or a failed allocation comes back as
// false.
bool XMem::setMem(const void* src, std::uint64_t size) {
    if (isDebug()) logDebugF("XMem::setMem, sz:$", size);
    if (src == nullptr) {
        logErrorF("AbstractMemory::setMem, pMem == null");
        return false;
    }
    if (isDebug()) logDebugF("XMem::reAlloc, sz:$", size);
    if (insideBuffer(src, data_, capacity_)) {
        // resize() may free the buffer src points into, or zero the part behind the old length, so
        // the bytes are set aside first.
        const std::vector<char> copy(static_cast<const char*>(src),
                                     static_cast<const char*>(src) + size);
        resize(size);
        if (length_ != size) return false;
        if (size != 0) std::memcpy(data_, copy.data(), size);
        return true;
    }
    resize(size);
    if (length_ != size) return false;
    if (size != 0) std::memcpy(data_, src, size);
    return true;
}

void XMem::set_raw_data(const QByteArray& bytes) {
    set_raw_data(bytes.constData(), static_cast<std::uint64_t>(bytes.size()));
}

void XMem::set_raw_data(const void* src, std::uint64_t size) {
    if (isDebug()) logDebugF("XMem::set_raw_data, sz:$", size);
    if (src == nullptr) VEK_NULL_FATAL(QStringLiteral("pMem == NULL"));
    if (insideBuffer(src, data_, capacity_)) {
        // Source and target may overlap, which memcpy does not allow. With src at data_ + 4 and
        // size 10, bytes 4 to 13 move to 0 to 9. The source range has to end within the buffer.
        std::memmove(data_, src, size);  // within the buffer: no growth needed
        length_ = size;
        return;
    }
    resize(size);
    if (length_ == size && size != 0) std::memcpy(data_, src, size);
}

void XMem::append_raw_data(const QByteArray& bytes) {
    append_raw_data(bytes.constData(), static_cast<std::uint64_t>(bytes.size()));
}

// Adds behind the current length: at length 8, five bytes land at 8 to 12. Growth is to the exact
// size, so an append beyond the capacity reallocates and copies the block. When that fails, the
// old contents stay.
void XMem::append_raw_data(const void* src, std::uint64_t size) {
    if (isDebug()) logDebugF("XMem::append_raw_data, sz:$", size);
    if (src == nullptr) VEK_NULL_FATAL(QStringLiteral("ppMem == NULL"));
    if (size == 0) return;
    const std::uint64_t old = length_;
    if (insideBuffer(src, data_, capacity_)) {
        // The source would be gone once resize() has replaced the buffer, so it is copied before
        // growing.
        const std::vector<char> copy(static_cast<const char*>(src),
                                     static_cast<const char*>(src) + size);
        resize(old + size);
        if (length_ == old + size) std::memcpy(data_ + old, copy.data(), size);
        return;
    }
    resize(old + size);
    if (length_ == old + size) std::memcpy(data_ + old, src, size);
}

// The terminating zero is stored and counted: "abc" gives length 4 and an empty text length 1,
// while null gives length 0.
void XMem::setString(const char* text) {
    // With the length at zero, resize() has no old bytes to carry into a new buffer, and a failed
    // allocation leaves an empty block instead of the former text.
    length_ = 0;
    if (text == nullptr) {
        logTestF("XMem::setString, pString == null");
        return;
    }
    const std::uint64_t n = std::strlen(text);
    if (n > bigTextBytes)
        Logger::printToCout(
            xprintF("XMem::setString, len > 8GB, len:$", format1000(static_cast<qint64>(n))));
    resize(n + 1);
    if (length_ == n + 1) std::memcpy(data_, text, n + 1);
}

// Passes through c_str() and strlen, so the stored text ends at the first zero byte.
void XMem::setString(const std::string& text) { setString(text.c_str()); }

void XMem::setString(const QString& text) { setString(text.toUtf8().constData()); }

// Counterpart of setString: the last byte is taken to be the terminator and dropped without being
// looked at, so the 4 bytes of "abc" give back 3 characters.
QString XMem::get_string() const {
    if (length_ == 0 || data_ == nullptr) return QString();
    const std::uint64_t n = length_ - 1;
    if (n > static_cast<std::uint64_t>(maxByteArraySize)) {
        logErrorF("XMem::get_string, $ bytes are too many for a text", n);
        return QString();
    }
    return QString::fromUtf8(data_, static_cast<int>(n));
}

// The search stops at length_, so a block without a zero byte is not overrun. Such a block gives
// 0, like an empty text, and only the warning tells them apart.
std::uint64_t XMem::stringLen() const {
    const void* zero = data_ != nullptr ? std::memchr(data_, 0, length_) : nullptr;
    if (zero != nullptr) return static_cast<std::uint64_t>(static_cast<const char*>(zero) - data_);
    logWarningF("XMem::stringLen - len is string len is bigger than capacity, return 0 now. $ > $",
                length_ + 1, length_);
    return 0;
}

// Writes one record: the length as 8 little-endian bytes, then the UTF-8 bytes without a
// terminator. The length counts bytes, not characters; "Hi" takes 8 + 2 = 10 bytes.
void XMem::append_string(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    const qint64 len = qToLittleEndian<qint64>(utf8.size());
    append_raw_data(&len, sizeof len);
    append_raw_data(utf8.constData(), static_cast<std::uint64_t>(utf8.size()));
}

// Replaces the contents by an 8-byte count and one record per string. The list "a", "bc" takes 8 +
// 9 + 10 = 27 bytes, an empty list just 8.
void XMem::set_string_array(const QStringList& list) {
    length_ = 0;
    const qint64 count = qToLittleEndian<qint64>(list.size());
    append_raw_data(&count, sizeof count);
    for (const QString& s : list) append_string(s);
}

// Reads what set_string_array wrote. The result is all or nothing: at the first damaged record the
// strings read so far are dropped and an empty list is returned. An empty block is a valid empty
// list.
QStringList XMem::get_string_array() const {
    QStringList list;
    if (length_ == 0) return list;
    if (length_ < sizeof(qint64)) {
        logErrorF("XMem::get_string_array, byteArray.size() < sizeof (long long)");
        return list;
    }
    const qint64 count = qFromLittleEndian<qint64>(data_);
    std::uint64_t pos = sizeof(qint64);
    for (qint64 i = 0; i < count; ++i) {
        // pos does not pass length_, because each step is checked before it is taken; the unsigned
        // difference therefore cannot wrap.
        if (length_ - pos < sizeof(qint64)) {
            logErrorF(
                "XMem::get_string_array, damaged block: string $ of $ has no length at "
                "byte $ of $",
                i, count, pos, length_);
            return QStringList();
        }
        // Strings of odd length put the next length field at an unaligned address, which
        // qFromLittleEndian can read.
        const qint64 len = qFromLittleEndian<qint64>(data_ + pos);
        pos += sizeof(qint64);
        // The sign is tested before the cast, which would turn -1 into a huge number. Comparing
        // with the bytes left avoids a sum pos + len that could overflow. In the 27-byte example
        // the first string has len 1 with 27 - 16 = 11 bytes left.
        if (len < 0 || static_cast<std::uint64_t>(len) > length_ - pos || len > maxByteArraySize) {
            logErrorF(
                "XMem::get_string_array, damaged block: string $ of $ has length $ at "
                "byte $ of $",
                i, count, len, pos, length_);
            return QStringList();
        }
        list.append(QString::fromUtf8(data_ + pos, static_cast<int>(len)));
        pos += static_cast<std::uint64_t>(len);
    }
    return list;
}

// On failure out stays untouched and the error word tells an empty block from a position behind
// the end.
bool XMem::charAtPos(char& out, std::uint64_t pos) {
    if (data_ == nullptr || length_ == 0) {
        setVekError(VEK_ERROR_NOT_INITIALIZED);
        return false;
    }
    if (pos >= length_) {
        setVekError(VEK_ERROR_OUT_OF_RANGE);
        return false;
    }
    out = data_[pos];
    return true;
}

// An empty block that still has its buffer reports out of range here; not initialized is kept for
// a missing buffer.
bool XMem::setCharAtPos(char c, std::uint64_t pos) {
    if (data_ == nullptr) {
        setVekError(VEK_ERROR_NOT_INITIALIZED);
        return false;
    }
    if (pos >= length_) {
        setVekError(VEK_ERROR_OUT_OF_RANGE);
        return false;
    }
    data_[pos] = c;
    return true;
}

// The returned block takes over number and error state, and this one draws a new number. That is
// why the method is not const.
XMem XMem::copy() {
    XMem result;
    result._assign(*this);
    number_ = drawNumber();
    return result;
}

XRamInfo XMem::createRamInfo() const { return XRamInfo::ramInfoFromRawMemory(mem(), length()); }

XByteArray XMem::createByteArray() const {
    if (data_ == nullptr) {
        logErrorF("XMem::createByteArray, mem() == nullptr");
        return XByteArray();
    }
    if (length_ == 0) {
        logErrorF("XMem::createByteArray, length() == 0");
        return XByteArray();
    }
    if (length_ > static_cast<std::uint64_t>(maxByteArraySize)) {
        logErrorF("XMem::createByteArray, $ bytes do not fit a byte array", length_);
        return XByteArray();
    }
    // QByteArray copies the bytes here, so the result does not depend on the life of this block.
    return XByteArray(QByteArray(data_, static_cast<int>(length_)));
}

QString XMem::toString(std::uint64_t head, std::uint64_t tail, bool ascii, bool hex,
                       bool md5) const {
    return dumpBytes(head, tail, ascii, hex, md5);
}

// ---- files ---------------------------------------------------------------------------------

bool XMem::loadFromFile(const QString& path, std::uint64_t szPart) {
    logInfoF("XMem::loadFromFile, # s:'$', szPart:$", path, szPart);
    return readFile(path, szPart, false);
}

bool XMem::loadFromFileAsString(const QString& path) { return readFile(path, 0, true); }

// Common part of both loaders. Text mode ignores szPart and asks for one byte more than the file
// holds, for the terminator. False comes back whenever no byte was read, so also for an empty
// file, though text mode then leaves a valid empty text of length 1.
bool XMem::readFile(const QString& path, std::uint64_t szPart, bool asString) {
    ByteSource source;
    if (!source.open(path)) {
        logErrorF("XMem::loadFromFile, cannot open file '$' for reading", path);
        setVekError(VEK_ERROR_CANNOT_READ_RESOURCE);
        return false;
    }
    std::uint64_t n = source.size();
    // szPart can only shorten the read: 0, or a value above the file size, means the whole file.
    if (!asString && szPart != 0 && szPart < n) n = szPart;
    reAlloc(asString ? n + 1 : n, -1);
    if (length_ != (asString ? n + 1 : n)) return false;  // allocation failed, logged
    const std::uint64_t got = n != 0 ? source.read(data_, n) : 0;
    // A file that shrank meanwhile gives what was there; no stale bytes behind it.
    length_ = asString ? got + 1 : got;
    if (asString) data_[got] = 0;
    return got > 0;
}

// Keeps the system's error code for a file that cannot be opened, where loadFromFile sets one
// fixed code. An empty file is logged as an error; an empty resource is not, but also ends in
// false.
bool XMem::loadMem(const QString& path) {
    ByteSource source;
    if (!source.open(path)) {
        logErrorF("XMem::loadFromFile, cannot open file '$' for reading", path);
        if (source.isResource())
            setVekError(VEK_ERROR_CANNOT_READ_RESOURCE);
        else
            bitFlags().setLowPart(static_cast<unsigned short>(source.error()));
        return false;
    }
    const std::uint64_t n = source.size();
    if (n == 0 && !source.isResource()) {
        logErrorF("XMem::loadFromFile, cannot open file '$' for reading, file is empty - 0 bytes",
                  path);
        setVekError(VEK_ERROR_CANNOT_READ_RESOURCE);
        return false;
    }
    reAlloc(n, -1);
    if (length_ != n) return false;
    const std::uint64_t got = n != 0 ? source.read(data_, n) : 0;
    length_ = got;
    return got > 0;
}

namespace {
// The log lines and the error word of a failed save.
bool reportSave(XError& error, const QString& path, const SaveResult& result, std::uint64_t wanted,
                bool openErrorIsResource) {
    // Both write failures break out to the shared line below that stores the error code. A failed
    // open returns by itself, because its code depends on the caller.
    switch (result.status) {
    case SaveResult::OK: return true;
    case SaveResult::OPEN_FAILED:
        logErrorF("XMem::saveToFile, cannot open file '$' for writing", path);
        if (openErrorIsResource)
            error.setVekError(VEK_ERROR_CANNOT_READ_RESOURCE);
        else
            error.bitFlags().setLowPart(static_cast<unsigned short>(result.error));
        return false;
    case SaveResult::WRITE_FAILED: logErrorF("XMem::saveToFile, problems saving '$'", path); break;
    case SaveResult::SHORT_WRITE:
        logErrorF("XMem::saveToFile, problems saving '$', ret:$, szToWrite:$", path, result.written,
                  wanted);
        break;
    }
    error.bitFlags().setLowPart(static_cast<unsigned short>(result.error));
    return false;
}
}  // namespace

bool XMem::saveMem(const QString& path) {
    if (data_ == nullptr || length_ == 0) {
        setVekError(VEK_ERROR_NOT_INITIALIZED);
        return false;
    }
    return reportSave(*this, path, saveBytes(path, data_, length_), length_, true);
}

bool XMem::saveToFile(const QString& path, std::uint64_t n) {
    if (data_ == nullptr || length_ == 0) {
        setVekError(VEK_ERROR_NOT_INITIALIZED);
        return false;
    }
    // Checked before the file is touched, so a refused request leaves an existing file as it was.
    // With 100 bytes held, n = 30 saves the first 30, n = 0 saves 100 and n = 101 is refused.
    if (n > length_) {
        logErrorF("XMem::saveToFile, '$', $ bytes wanted but the block holds $", path, n, length_);
        setVekError(VEK_ERROR_OUT_OF_RANGE);
        return false;
    }
    const std::uint64_t count = n != 0 ? n : length_;
    return reportSave(*this, path, saveBytes(path, data_, count), count, false);
}

}  // namespace vek
