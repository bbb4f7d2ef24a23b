#pragma once
// Reads bytes, blocks and lines (CR LF or LF) from any byte source, one chunk at a time.
#include "vek/BaseExport.h"

#include <QString>

#include <cstdint>

namespace vek {

class AbstractReceiver;

class VEK_BASE_EXPORT ReadStream {
public:
    // Without a receiver the zero-filled buffer of size bytes is the data.
    ReadStream(AbstractReceiver* source, std::uint64_t size);
    // Two streams must never own the same buffers.
    ReadStream(const ReadStream&) = delete;
    ReadStream& operator=(const ReadStream&) = delete;
    virtual ~ReadStream();

    // The next byte as 0 to 255; -1 only at the end of the data.
    int readByte();
    // Copies up to n bytes of the current chunk (never refills); -1 for a negative n.
    int read(void* data, int n);
    // The next line without CR and LF; a byte of 0x80 or above, or the end of the data, gives
    // the empty text with error set. A line longer than the chunk size comes in pieces.
    QString readString(bool& error);

    bool canReceive() const { return cursor < end; }
    int countCanRead() const { return static_cast<int>(end - cursor); }
    std::uint64_t pos() const { return static_cast<std::uint64_t>(cursor - start - 1); }
    std::uint64_t size() const { return bufferSize; }
    void reset() { cursor = start; }

    // For tests of a stream without a receiver.
    void fill(char c);
    void fill_0123456789();
    void fill_ABC();

private:
    bool refill();

    AbstractReceiver* receiver;  // not owned
    std::uint64_t bufferSize;
    unsigned char* start;
    unsigned char* cursor;
    unsigned char* end;
    unsigned char* lineBuffer;
};

}  // namespace vek
