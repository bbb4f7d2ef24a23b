#pragma once
// An unbuffered I/O device over memory it does not own (a block's buffer, a byte array's
// bytes, a mapped file, any raw buffer), and at the same time a memory block. Reads and
// writes stay inside the wrapped bytes; the size never changes. The memory must outlive the
// wrapper and must not move while wrapped.
#include "vek/AbstractMemory.h"
#include "vek/BaseExport.h"
#include "vek/XAtomic.h"

#include <QIODevice>

#include <cstdint>

namespace vek {

class XMem;

class VEK_BASE_EXPORT XMemoryWrapper : public QIODevice, public AbstractMemory {
public:
    XMemoryWrapper();
    // Over the block's used bytes; a block without buffer gives a closed wrapper (WARN).
    XMemoryWrapper(XMem& block, QIODevice::OpenMode mode);
    // Over the array's bytes (a shared array takes its private copy first).
    XMemoryWrapper(XByteArray& array, QIODevice::OpenMode mode);
    // Null data gives a wrapper without memory (WARN).
    XMemoryWrapper(void* data, std::uint64_t size, QIODevice::OpenMode mode);
    // The new wrapper is closed and takes the memory; the other is left without memory.
    XMemoryWrapper(XMemoryWrapper&& other);
    // Takes the memory; the open state of this wrapper stays as it was.
    XMemoryWrapper& operator=(XMemoryWrapper&& other);
    XMemoryWrapper(const XMemoryWrapper&) = delete;
    XMemoryWrapper& operator=(const XMemoryWrapper&) = delete;
    ~XMemoryWrapper() override;

    // Always adds Unbuffered: bytes move straight between the caller and the memory.
    bool open(QIODevice::OpenMode mode) override;
    qint64 pos() const override;
    qint64 size() const override;
    // Positions outside 0..size() are refused.
    bool seek(qint64 p) override;
    bool atEnd() const override;
    bool reset() override;
    qint64 bytesAvailable() const override;

    // Null without memory.
    const char* mem() const override { return start_; }
    char* mem() override { return start_; }
    std::uint64_t length() const override { return static_cast<std::uint64_t>(size_); }
    // Copy of the bytes before the position (those written or read so far).
    XByteArray createByteArray() const override;
    // Digest of the bytes before the position.
    MD5 createMD5() const override;
    QString toString(std::uint64_t head, std::uint64_t tail, bool ascii, bool hex,
                     bool md5) const override;

    // Everything from the position to the end, as UTF-8.
    QString readString();
    // The UTF-8 bytes of the text.
    bool writeString(const QString& text);

    static XAtomic<bool> atomicFlagDebug;
    static bool isDebug() { return atomicFlagDebug.get(); }
    static void setDebug(bool on) { atomicFlagDebug.set(on); }

protected:
    // -1 at the end (WARN), else the bytes copied.
    qint64 readData(char* data, qint64 maxSize) override;
    // -1 (ERROR) when the bytes do not fit behind the position; nothing is written then.
    qint64 writeData(const char* data, qint64 length) override;
    qint64 restSize() const { return size_ - pos(); }

private:
    void openWith(QIODevice::OpenMode mode);
    void takeFrom(XMemoryWrapper& other);

    char* start_ = nullptr;
    char* current_ = nullptr;
    qint64 size_ = 0;
};

}  // namespace vek
