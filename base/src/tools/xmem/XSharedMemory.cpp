/*
 * Copies whole memory blocks into and out of a shared memory segment, holding the segment's lock
 * during each copy. writeCreateMem() creates a segment sized for its source and fills it, while
 * writeMem(), readMem() and createByteArray() need one that is already attached. The copying
 * methods check attachment and size first, then take an XLockerSharedMem, and copy nothing when
 * the lock fails. The locker gives the lock back at the end of its scope, so early returns need no
 * unlock of their own.
 */
#include "vek/XSharedMemory.h"

#include "vek/FormatHelpers.h"
#include "vek/LogLevel.h"
#include "vek/XByteArray.h"
#include "vek/inline/Logger_inline.h"

#include <QString>

#include <cstring>
#include <limits>

namespace vek {

namespace {

// Segment sizes are the toolkit's int; a longer block cannot be copied whole.
bool fitsSegment(const AbstractMemory& source, const char* where) {
    // The limit is 2147483647 bytes; past this check the callers may narrow the length to int
    // without loss.
    if (source.length() <= std::uint64_t(std::numeric_limits<int>::max())) return true;
    logErrorF("$, $ bytes do not fit a shared memory segment", where,
              format1000(qint64(source.length())));
    return false;
}

}  // namespace

XSharedMemory::XSharedMemory(const QString& key, QObject* parent) : QSharedMemory(key, parent) {
    if (isDebug()) logDebugF("XSharedMemory::XSharedMemory, key:'$'", key);
}

XSharedMemory::XSharedMemory() : QSharedMemory(nullptr) {
    if (isDebug()) logDebugF("XSharedMemory::XSharedMemory");
}

XSharedMemory::~XSharedMemory() {
    if (isAttached()) {
        if (isDebug()) logMessageF(LOG_DESTRUCT, "XSharedMemory::~XSharedMemory, detach");
        detach();
    } else if (isDebug()) {
        logMessageF(LOG_DESTRUCT, "XSharedMemory::~XSharedMemory");
    }
}

// Null while no segment is attached, as with the toolkit's own constData().
const char* XSharedMemory::mem() const { return static_cast<const char*>(constData()); }

char* XSharedMemory::mem() { return static_cast<char*>(data()); }

// Zero when detached, and a size that is not positive also becomes zero, so the unsigned result
// cannot wrap to a huge length.
std::uint64_t XSharedMemory::length() const {
    if (!isAttached()) return 0;
    const int n = size();
    return n > 0 ? std::uint64_t(n) : 0;
}

bool XSharedMemory::createMem(std::uint32_t size, QSharedMemory::AccessMode accessMode) {
    // create() takes an int: 3000000000 fits the parameter but would turn negative in the cast
    // below.
    if (size > std::uint32_t(std::numeric_limits<int>::max())) {
        logErrorF("XSharedMemory::createMem, $ bytes do not fit a shared memory segment",
                  format1000(qint64(size)));
        return false;
    }
    return create(int(size), accessMode);
}

bool XSharedMemory::writeCreateMem(const AbstractMemory& source) {
    // An empty source is refused without a log entry, since a segment of zero bytes cannot be
    // created.
    if (source.length() == 0) return false;
    if (!fitsSegment(source, "XSharedMemory::writeCreateMem")) return false;
    const int len = int(source.length());
    // Creating fails when a segment with this key already exists; to refill an attached one, use
    // writeMem().
    if (!create(len, QSharedMemory::ReadWrite)) {
        logErrorF(
            "XSharedMemory::writeCreateMem, cannot create_growable shared memory $ bytes, "
            "err:$",
            format1000(qint64(len)), errorString());
        return false;
    }
    XLockerSharedMem locker(*this);
    if (!locker.isLocked()) {
        logErrorF("XSharedMemory::writeCreateMem, segment not locked, nothing copied");
        return false;
    }
    std::memcpy(data(), source.mem(), std::size_t(len));
    logInfoF("XSharedMemory::writeCreateMem, size is now:$", size());
    return true;
}

bool XSharedMemory::writeMem(const AbstractMemory& source) {
    if (!isAttached()) {
        logErrorF("XSharedMemory::writeMem, NOT ATTACHED !");
        return false;
    }
    if (!fitsSegment(source, "XSharedMemory::writeMem")) return false;
    const int len = int(source.length());
    // A shorter source is accepted and the bytes behind it stay as they were. readMem() still
    // hands out the whole segment: after writing 10 bytes into 100, a reader gets 100, so the real
    // length must be agreed on elsewhere.
    if (len > size()) {
        logErrorF("XSharedMemory::writeMem, xmem.size() > sharedMem.Size(), $ > $", len, size());
        return false;
    }
    XLockerSharedMem locker(*this);
    if (!locker.isLocked()) {
        logErrorF("XSharedMemory::writeMem, segment not locked, nothing copied");
        return false;
    }
    // An empty block may have a null mem(), and memcpy must not be given null even for zero bytes.
    if (len > 0) std::memcpy(data(), source.mem(), std::size_t(len));
    return true;
}

bool XSharedMemory::readMem(AbstractMemory& target) {
    if (!isAttached()) {
        logErrorF("XSharedMemory::readMem, NOT ATTACHED !, size:$", size());
        return false;
    }
    logDebugF("XSharedMemory::readMem, size:$", size());
    XLockerSharedMem locker(*this);
    if (!locker.isLocked()) {
        logErrorF("XSharedMemory::readMem, segment not locked, nothing copied");
        return false;
    }
    const void* pData = constData();
    if (pData == nullptr) {
        logErrorF("XSharedMemory::readMem, pData == nullptr !");
        return false;
    }
    // A target that cannot take the bytes reports it; that is no successful read.
    return target.setMem(pData, std::uint64_t(size()));
}

XByteArray XSharedMemory::createByteArray() const {
    if (!isAttached()) {
        logErrorF("XSharedMemory::createByteArray, not attached !");
        return XByteArray();
    }
    // Checked before locking, so that it sees the error recorded by earlier operations and not one
    // from the lock call.
    if (error() != QSharedMemory::NoError) {
        logErrorF("XSharedMemory::createByteArray, shared error:$", int(error()));
        return XByteArray();
    }
    // Locking changes only the toolkit's lock state, not the segment's bytes.
    XLockerSharedMem locker(const_cast<XSharedMemory&>(*this));
    if (!locker.isLocked()) {
        logErrorF("XSharedMemory::createByteArray, segment not locked, nothing copied");
        return XByteArray();
    }
    XByteArray bytes;
    // The copy is made while the locker is still in scope; the lock is released only after the
    // return value is set up.
    if (mem() != nullptr) bytes.setMemory(mem(), length());
    return bytes;
}

QString XSharedMemory::toString() const {
    QString text = isAttached() ? QStringLiteral("attached, size:") + format1000(qint64(size()))
                                : QStringLiteral("not attached");
    if (error() != QSharedMemory::NoError) text += QStringLiteral(", ") + errorString();
    return text;
}

// A failed lock is only logged here. The constructor cannot refuse, so callers must ask isLocked()
// before they touch the bytes.
XLockerSharedMem::XLockerSharedMem(XSharedMemory& memory) : memory_(memory) {
    locked_ = memory_.lock();
    if (!locked_) {
        logWarningF(4, "XLockerSharedMem::XLockerSharedMem - locker problems, err:$",
                    memory_.errorString());
    }
}

// Unlocks only what this object locked. It holds a mere reference, so the segment object must
// outlive it.
XLockerSharedMem::~XLockerSharedMem() {
    if (!locked_) return;
    if (!memory_.unlock()) {
        logWarningF(4, "XLockerSharedMem::~XLockerSharedMem - un-locker problems, err:$",
                    memory_.errorString());
    }
}

}  // namespace vek
