#pragma once
// Reads a memory block line by line into a line buffer of fixed size without copying the
// block; lines come out as NUL-terminated texts. Reads of the block are guarded, so a mapped
// file that shrinks underneath ends the reading with an ERROR line instead of the process.
#include "vek/BaseExport.h"

#include <QString>

#include <cstdint>
#include <vector>

class QFileInfo;

namespace vek {

class AbstractMemory;
class XUTF8_Detector;

class VEK_BASE_EXPORT XLineReader {
public:
    XLineReader();
    // A maximum below 2 is refused with an ERROR line; the reader stays without memory.
    XLineReader(const AbstractMemory& memory, std::uint64_t maxLineLength);
    // A line buffer must never be shared by two readers.
    XLineReader(const XLineReader&) = delete;
    XLineReader& operator=(const XLineReader&) = delete;
    virtual ~XLineReader();

    // The memory is not owned and must outlive the reader; reading starts at its first byte.
    void setMemory(const AbstractMemory* mem, std::uint64_t sz);
    bool setMaxLineLength(std::uint64_t sz);
    std::uint64_t maxLineLength() const { return maxLength; }

    // The next line (CR LF or LF removed), or null at the end. Lines longer than the maximum
    // come out in pieces of maximum - 1 bytes. Valid until the next call.
    const char* nextLine() const;
    void seekHome();

    std::uint64_t posMemory() const { return static_cast<std::uint64_t>(pCur - pMem); }
    const char* getMemory() const { return pMem; }
    std::uint64_t getMemorySize() const { return static_cast<std::uint64_t>(pEnd - pMem); }
    std::uint64_t length() const { return getMemorySize(); }
    const char* getMemoryLastPosition() const { return pEnd; }
    bool isValid() const { return memory != nullptr && getMemorySize() > 1; }
    bool isValidPos(std::uint64_t pos) const { return memory != nullptr && pos < getMemorySize(); }

    // UTF-8 of the bytes [posStart, posEnd), clamped to the memory.
    QString midString(unsigned int posStart, unsigned int posEnd) const;
    // Statistics of the first n bytes (n lowered to the memory's length).
    XUTF8_Detector detect_UTF8(std::uint64_t n) const;

    // flags: 1 skips lines that begin with "#", 2 skips empty lines.
    static std::vector<QString> all_lines_from_file(const QFileInfo& file, unsigned int flags,
                                                    std::uint64_t maxLineLength);
    static std::vector<QString> all_lines_from_file(const QString& path, unsigned int flags,
                                                    std::uint64_t maxLineLength);

private:
    friend class XLineReaderDA;

    // Forgets the memory; every query then answers null, 0 or empty.
    void releaseMemory() const;
    // A read of the memory failed (a mapped file shrank): logs and forgets the memory.
    void memoryFault(const char* where) const;
    // The mapped file's name for log lines, or "memory block".
    QString memoryName() const;

    // nextLine and a failed read change the reader even through a const reference.
    mutable char* pLine = nullptr;
    mutable const char* pMem = nullptr;
    mutable const char* pCur = nullptr;
    mutable const char* pEnd = nullptr;
    mutable const AbstractMemory* memory = nullptr;
    std::uint64_t maxLength = 0;
};

}  // namespace vek
