#pragma once
// A segment of the toolkit's inter-process shared memory that is also a memory block: any
// block can be written into a segment and a segment read into any block. Every copy into or
// out of the segment holds the segment's system-wide lock; a copy whose lock fails is refused.
#include "vek/AbstractMemory.h"
#include "vek/BaseExport.h"

#include <QSharedMemory>

#include <cstdint>

class QObject;
class QString;

namespace vek {

class XByteArray;

class VEK_BASE_EXPORT XSharedMemory : public QSharedMemory, public AbstractMemory {
public:
    XSharedMemory(const QString& key, QObject* parent);
    XSharedMemory();
    ~XSharedMemory() override;
    XSharedMemory(const XSharedMemory&) = delete;
    XSharedMemory& operator=(const XSharedMemory&) = delete;

    const char* mem() const override;  // null when not attached
    char* mem() override;
    std::uint64_t length() const override;  // 0 when not attached
    // A copy of the segment's bytes; empty (ERROR line) when detached, failed or not lockable.
    XByteArray createByteArray() const override;

    bool createMem(std::uint32_t size, QSharedMemory::AccessMode accessMode);
    // A new segment exactly as long as the source, filled with it; false for an empty source.
    bool writeCreateMem(const AbstractMemory& source);
    // The source's bytes to the start of an attached segment at least as long; the bytes
    // behind them keep their contents.
    bool writeMem(const AbstractMemory& source);
    // The whole attached segment through the target's setMem.
    bool readMem(AbstractMemory& target);

    // "attached, size:1.024" or "not attached", then ", <error text>" when the toolkit has one.
    QString toString() const;
    using AbstractMemory::toString;
};

// Holds the segment's system-wide lock for its lifetime. isLocked() tells whether the lock was
// taken; the copies of XSharedMemory refuse to go on without it.
class VEK_BASE_EXPORT XLockerSharedMem {
public:
    static constexpr bool work = true;

    explicit XLockerSharedMem(XSharedMemory& memory);
    ~XLockerSharedMem();
    XLockerSharedMem(const XLockerSharedMem&) = delete;
    XLockerSharedMem& operator=(const XLockerSharedMem&) = delete;

    bool isLocked() const { return locked_; }

private:
    XSharedMemory& memory_;
    bool locked_ = false;
};

}  // namespace vek
