/*
 * Reads bytes and lines through a buffer that is refilled from a receiver, or from a plain memory
 * buffer when there is none. Unread bytes lie between cursor and end. readByte calls refill once
 * they are used up and readString is built on it, while read takes only what is already buffered.
 */
#include "vek/ReadStream.h"

#include "vek/AbstractReceiver.h"
#include "vek/inline/Logger_inline.h"

#include <cstddef>
#include <cstring>

namespace vek {

AbstractReceiver::~AbstractReceiver() = default;

ReadStream::ReadStream(AbstractReceiver* source, std::uint64_t size)
    : receiver(source),
      bufferSize(size),
      start(new unsigned char[size + 1]()),
      cursor(start),
      end(source ? start : start + size),
      lineBuffer(new unsigned char[size + 1]()) {}

ReadStream::~ReadStream() {
    delete[] start;
    delete[] lineBuffer;
}

bool ReadStream::refill() {
    // In memory mode the end of the buffer is the end of the data.
    if (!receiver) return false;
    cursor = start;
    // receive takes an int length, so a larger buffer is filled in part only.
    const int limit = bufferSize > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(bufferSize);
    const int r = receiver->receive(start, limit, 0);
    if (r <= 0) {
        end = start;
        return false;
    }
    end = start + r;
    return true;
}

int ReadStream::readByte() {
    if (cursor < end) return *cursor++;
    if (!refill()) return -1;
    return *cursor++;
}

int ReadStream::read(void* data, int n) {
    if (n < 0) {
        logErrorF("ReadStream::read, n == -1");
        return -1;
    }
    auto* out = static_cast<unsigned char*>(data);
    int count = 0;
    // Does not refill: the result may be smaller than n, and is 0 when the buffer is used up.
    while (count < n && static_cast<std::uint64_t>(count) < bufferSize && cursor < end)
        out[count++] = *cursor++;
    return count;
}

QString ReadStream::readString(bool& error) {
    error = false;
    std::memset(lineBuffer, 0, bufferSize);
    int c = readByte();
    // A failed read and a byte from 0x80 up are both errors, here and inside the line; the part
    // read so far is dropped.
    if (c < 0 || c >= 0x80) {
        error = true;
        return QString();
    }
    std::uint64_t stored = 0;
    for (;;) {
        // Tested before each store, so no byte is written past bufferSize.
        if (stored == bufferSize) {
            logWarningF("string tooo long:$", bufferSize);
            break;
        }
        if (c == '\n') break;
        if (c != '\r') lineBuffer[stored++] = static_cast<unsigned char>(c);
        c = readByte();
        if (c < 0 || c >= 0x80) {
            error = true;
            return QString();
        }
    }
    // Up to the first zero byte.
    const void* zero = std::memchr(lineBuffer, 0, stored);
    const auto len = zero ? static_cast<const unsigned char*>(zero) - lineBuffer
                          : static_cast<std::ptrdiff_t>(stored);
    return QString::fromUtf8(reinterpret_cast<const char*>(lineBuffer), static_cast<int>(len));
}

void ReadStream::fill(char c) {
    // The extra byte lies within the allocation of size + 1.
    std::memset(start, static_cast<unsigned char>(c), bufferSize + 1);
    cursor = start;
}

namespace {
// The byte at to is written too, which the spare byte of the buffer allows. With '0' and 10 the
// pattern runs from '0' to '9' and starts again.
void fillCycle(unsigned char* from, unsigned char* to, char first, int count) {
    int d = 0;
    for (unsigned char* p = from; p <= to; ++p) {
        *p = static_cast<unsigned char>(first + d);
        d = (d + 1) % count;
    }
}
}  // namespace

void ReadStream::fill_0123456789() {
    cursor = start;
    fillCycle(start, end, '0', 10);
}

void ReadStream::fill_ABC() {
    cursor = start;
    fillCycle(start, end, 'A', 26);
}

}  // namespace vek
