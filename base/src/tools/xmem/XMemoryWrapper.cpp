/*
 * Lets memory that belongs to someone else be read and written as a QIODevice. start_ and size_
 * fix the window, and current_ moves through it with reads, writes and seeks; the window does not
 * grow. The byte array, digest and text cover the bytes from the start up to the current position,
 * so they show what has been written so far and change after a seek. The wrapped memory must
 * outlive the wrapper and stay at its address.
 */
#include "vek/XMemoryWrapper.h"

#include "MemorySupport.h"
#include "vek/ExitHandling.h"
#include "vek/XByteArray.h"
#include "vek/XMem.h"
#include "vek/XStringStream.h"
#include "vek/inline/Logger_inline.h"

#include <cstring>

namespace vek {

XMemoryWrapper::XMemoryWrapper() = default;

XMemoryWrapper::XMemoryWrapper(XMem& block, QIODevice::OpenMode mode) {
    if (block.mem() == nullptr) {
        logWarningF("XMemoryWrapper::XMemoryWrapper, pMem == nullptr");
        return;
    }
    // The raw pointer is kept, so the block must not be grown while it is wrapped: a reallocation
    // would free the memory behind it.
    start_ = current_ = block.mem();
    size_ = static_cast<qint64>(block.length());
    openWith(mode);
}

XMemoryWrapper::XMemoryWrapper(XByteArray& array, QIODevice::OpenMode mode) {
    // data() detaches shared bytes, so writes never reach another array.
    start_ = current_ = array.data();
    size_ = array.size();
    openWith(mode);
}

XMemoryWrapper::XMemoryWrapper(void* data, std::uint64_t size, QIODevice::OpenMode mode) {
    if (data == nullptr) {
        logWarningF("XMemoryWrapper::XMemoryWrapper, mem == NULL, size:$", size);
        return;
    }
    start_ = current_ = static_cast<char*>(data);
    size_ = static_cast<qint64>(size);
    openWith(mode);
}

// Takes over the window and the position, but not the open mode: the new wrapper starts closed and
// needs open() before use.
XMemoryWrapper::XMemoryWrapper(XMemoryWrapper&& other) : QIODevice(), AbstractMemory() {
    takeFrom(other);
}

XMemoryWrapper& XMemoryWrapper::operator=(XMemoryWrapper&& other) {
    if (this != &other) takeFrom(other);
    return *this;
}

XMemoryWrapper::~XMemoryWrapper() {
    if (isOpen()) close();
}

void XMemoryWrapper::takeFrom(XMemoryWrapper& other) {
    if (other.start_ == nullptr) logWarningF("XMemoryWrapper, move from a wrapper without memory");
    start_ = other.start_;
    current_ = other.current_;
    size_ = other.size_;
    other.start_ = other.current_ = nullptr;
    other.size_ = 0;
    if (isOpen()) QIODevice::seek(pos());  // keep the toolkit's position in step
}

void XMemoryWrapper::openWith(QIODevice::OpenMode mode) {
    // NotOpen lets a caller wrap the memory now and call open() later.
    if (mode == QIODevice::NotOpen) return;
    if (!open(mode))
        logErrorF("XMemoryWrapper::XMemoryWrapper, cannot open device, err:$", errorString());
}

bool XMemoryWrapper::open(QIODevice::OpenMode mode) {
    // With its own buffer QIODevice may fetch more than the caller asked for, and current_ would
    // run ahead. Unbuffered, reading 10 of 1000 bytes leaves pos() at 10, which the results built
    // on pos() need.
    return QIODevice::open(mode | QIODevice::Unbuffered);
}

qint64 XMemoryWrapper::pos() const { return current_ - start_; }

qint64 XMemoryWrapper::size() const { return size_; }

bool XMemoryWrapper::seek(qint64 p) {
    if (!isOpen()) {
        logErrorF("XMemoryWrapper::seek, device not open");
        return false;
    }
    // The current pointer never leaves the wrapped memory.
    if (p < 0 || p > size_) {
        logErrorF("XMemoryWrapper::seek, position $ outside 0..$", p, size_);
        return false;
    }
    current_ = start_ + p;
    // QIODevice keeps a position of its own, so both have to be moved.
    return QIODevice::seek(p);
}

bool XMemoryWrapper::atEnd() const {
    if (size_ - pos() > 0) return false;
    logDebugF("XMemoryWrapper::atEnd");
    return true;
}

bool XMemoryWrapper::reset() {
    if (!isOpen()) {
        logErrorF("XMemoryWrapper::reset, device not open");
        return false;
    }
    current_ = start_;
    return QIODevice::reset();
}

qint64 XMemoryWrapper::bytesAvailable() const {
    logDebugF("XMemoryWrapper::bytesAvailable");
    return size_ - pos();
}

// Gives what is left when more is asked for: with 30 bytes left, a request for 100 returns 30 and
// the next one -1. A request for 0 bytes before the end returns 0, so it is not taken for the end.
qint64 XMemoryWrapper::readData(char* data, qint64 maxSize) {
    if (data == nullptr) VEK_NULL_FATAL(QStringLiteral("data == NULL"));
    const qint64 rest = restSize();
    if (rest <= 0) {
        logWarningF("XMemoryWrapper::readData, EOF");
        return -1;
    }
    const qint64 n = maxSize < rest ? maxSize : rest;
    if (n <= 0) return 0;
    std::memcpy(data, current_, static_cast<std::size_t>(n));
    current_ += n;
    return n;
}

// Writes everything or nothing. In a window of 10 bytes at position 8, two bytes fit, while three
// give -1 and leave memory and position unchanged.
qint64 XMemoryWrapper::writeData(const char* data, qint64 length) {
    const qint64 rest = restSize();
    if (rest < length) {
        logErrorF("XMemoryWrapper::writeData, want to write:$ bytes but only:$ free bytes left",
                  length, rest);
        return -1;
    }
    if (length <= 0) return 0;
    std::memcpy(current_, data, static_cast<std::size_t>(length));
    current_ += length;
    return length;
}

// Must be called before seeking back, as the position marks the end of the result: after 50 bytes
// are written and seek(20) it covers 20, and after reset() it is empty and logged.
XByteArray XMemoryWrapper::createByteArray() const {
    if (!isOpen()) {
        logErrorF("XMemoryWrapper::createByteArray, XMemoryWrapper is not open!");
        return XByteArray();
    }
    if (!isOK()) {
        logErrorF("XMemoryWrapper::createByteArray, error: '$'", errAsString());
        return XByteArray();
    }
    if (start_ == nullptr) {
        logErrorF("XMemoryWrapper::createByteArray, no memory");
        return XByteArray();
    }
    if (size_ == 0) {
        logErrorF("XMemoryWrapper::createByteArray, length() == 0");
        return XByteArray();
    }
    const qint64 n = pos();
    if (n == 0) {
        logErrorF("XMemoryWrapper::createByteArray, posMemory() == 0");
        return XByteArray();
    }
    // Checked before the cast to int below, which would cut off a larger count.
    if (n > maxByteArraySize) {
        logErrorF("XMemoryWrapper::createByteArray, $ bytes do not fit a byte array", n);
        return XByteArray();
    }
    return XByteArray(start_, static_cast<int>(n));
}

// Covers the same bytes as createByteArray but works on a closed wrapper too. At position 0 the
// digest is taken over no bytes.
MD5 XMemoryWrapper::createMD5() const {
    if (start_ == nullptr) {
        logErrorF("XMemoryWrapper::createMD5, no memory");
        return MD5();
    }
    if (size_ == 0) {
        logErrorF("XMemoryWrapper::createMD5, length() == 0");
        return MD5();
    }
    return memoryDigest(start_, static_cast<std::uint64_t>(pos()));
}

// Problems are returned as the text itself, so the caller gets something to show in each case.
QString XMemoryWrapper::toString(std::uint64_t head, std::uint64_t tail, bool ascii, bool hex,
                                 bool md5) const {
    if (!isOpen()) return QStringLiteral("XMemoryWrapper is not open!");
    if (!isOK()) return xprintF("XMemoryWrapper, error:$", errAsString());
    if (start_ == nullptr) return QStringLiteral("XMemoryWrapper, no memory");
    if (size_ == 0) return QStringLiteral("XMemoryWrapper, length() == 0");
    // The bytes so far, seen through a view that does not copy them.
    const XByteArray view = XByteArray::fromMem(start_, static_cast<std::uint64_t>(pos()));
    return view.toString(head, tail, ascii, hex, md5);
}

// Reads from the current position to the end of the window and leaves the position there. Texts
// written one after another are not told apart, since writeString stores no length or terminator.
QString XMemoryWrapper::readString() { return QString::fromUtf8(readAll()); }

bool XMemoryWrapper::writeString(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // The comparison is in UTF-8 bytes, not characters. A text that does not fit makes write()
    // return -1, so the result is false and nothing is stored.
    return write(bytes) == bytes.size();
}

}  // namespace vek
