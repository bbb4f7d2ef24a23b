/*
 * Gives access to a file's bytes through a memory mapping, as a raw pointer, byte array, digest,
 * text or heap copy. The steps have an order: mapReadOnly or mapReadWrite opens the file, the
 * first mem() makes the mapping, and unMap or the destructor ends both. pMap and mapSize record
 * what was mapped, while length() asks for the file's present size. The copying and hashing
 * methods take the smaller of the two and read under guardedRead, so a file cut short meanwhile
 * ends in a logged failure.
 */
#include "vek/XFileMapper.h"

#include "MemorySupport.h"
#include "RegularFileOpen.h"
#include "vek/MD5.h"
#include "vek/QtConversions.h"
#include "vek/XByteArray.h"
#include "vek/inline/Logger_inline.h"
#include "vek/inline/MappedReadGuard_inline.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace vek {

XFileMapper::XFileMapper() : file(new QFile) {
    if (isDebug()) logDebugF("XFileMapper::XFileMapper");
}

XFileMapper::XFileMapper(const QFileInfo& info, QObject*)
    : file(new QFile), name(info.absoluteFilePath()) {
    if (isDebug()) logDebugF("XFileMapper::XFileMapper, fi:'$'", qt::toString(info));
}

XFileMapper::XFileMapper(const QString& fileName, QObject*) : file(new QFile), name(fileName) {
    if (isDebug()) logDebugF("XFileMapper::XFileMapper, sFilename:'$'", fileName);
}

XFileMapper::~XFileMapper() {
    // unMap logs an error when nothing is mapped, hence the test. A file that was opened but not
    // mapped is closed when the QFile is deleted.
    if (pMap != nullptr) unMap();
    if (isDebug()) logDebugF("XFileMapper::~XFileMapper");
    delete file;
}

// Opens without mapping; that waits for mem(). A second open is refused until unMap has closed the
// file. The text in who names the public method in the log.
bool XFileMapper::open(bool readWrite, const char* who) {
    if (pMap != nullptr) {
        logErrorF("XFileMapper::$, already mapped !", who);
        return false;
    }
    if (file->isOpen()) {
        logErrorF("XFileMapper::$, already open, not mapped yet !", who);
        return false;
    }
    bool notRegular = false;
    const bool ok = openRegularFile(
        *file, name, readWrite ? QIODevice::ReadWrite : QIODevice::ReadOnly, &notRegular);
    if (notRegular) logErrorF("XFileMapper::$, <<<$>>> is not a regular file", who, name);
    return ok;
}

bool XFileMapper::mapReadOnly() { return open(false, "mapReadOnly"); }

bool XFileMapper::mapReadWrite() { return open(true, "mapReadWrite"); }

// Serves both mem() overloads. The mapping is made once and reused; while pMap is null, as for an
// empty file, the next call tries again.
char* XFileMapper::map() const {
    if (isDebug()) logDebugF("XFileMapper::mem");
    if (!file->isOpen()) {
        logErrorF("XFileMapper::mem, forgot to call 'mapReadOnly' ?");
        return nullptr;
    }
    if (pMap == nullptr) {
        const qint64 size = file->size();
        if (size > 0) {
            pMap = file->map(0, size);
            if (pMap != nullptr) mapSize = static_cast<std::uint64_t>(size);
        }
    }
    return reinterpret_cast<char*>(pMap);
}

const char* XFileMapper::mem() const { return map(); }

char* XFileMapper::mem() { return map(); }

std::uint64_t XFileMapper::length() const {
    const qint64 size = file->isOpen() ? file->size() : QFileInfo(name).size();
    return size > 0 ? static_cast<std::uint64_t>(size) : 0;
}

// With 8192 bytes mapped, a file cut to 5000 gives 5000 and one grown to 10000 still gives 8192.
// After unMap the result is 0.
std::uint64_t XFileMapper::readableLength() const {
    const std::uint64_t size = length();
    return size < mapSize ? size : mapSize;
}

// The file can still shrink between the caller's size check and the memcpy, so the copy itself is
// guarded. n must not exceed mapSize. After false the target may be partly filled, and callers
// drop it.
bool XFileMapper::guardedCopy(char* target, std::uint64_t n, const char* who) const {
    const char* source = reinterpret_cast<const char*>(pMap);
    if (guardedRead(source, mapSize, [&] { std::memcpy(target, source, n); })) return true;
    logErrorF("XFileMapper::$, <<<$>>> cannot be read any more (file shrunk?)", who, name);
    return false;
}

// Does not map by itself: mem() must have succeeded before. createMD5 and memCopy call mem() on
// their own.
XByteArray XFileMapper::createByteArray() const {
    if (pMap == nullptr) {
        logErrorF("XFileMapper::createByteArray, NOT mapped - call");
        return XByteArray();
    }
    const std::uint64_t n = readableLength();
    if (n > static_cast<std::uint64_t>(maxByteArraySize)) {
        logErrorF("XFileMapper::createByteArray, $ bytes do not fit a byte array, <<<$>>>", n,
                  name);
        return XByteArray();
    }
    XByteArray copy;
    copy.resize(static_cast<int>(n));
    if (n != 0 && !guardedCopy(copy.data(), n, "createByteArray")) return XByteArray();
    return copy;
}

MD5 XFileMapper::createMD5() const {
    const char* p = mem();
    if (p == nullptr) {
        logErrorF("AbstractMemory::createMD5, mem() == nullptr");
        return MD5();
    }
    const std::uint64_t n = readableLength();
    if (n == 0) {
        logErrorF("AbstractMemory::createMD5, length() == 0");
        return MD5();
    }
    MD5 md5;
    const bool ok = guardedRead(p, mapSize, [&] {
        constexpr std::uint64_t piece = std::uint64_t(1) << 30;  // the digest takes 32 bits
        // 2.5 GiB go in as pieces of 1, 1 and 0.5 GiB. done stays below n inside the loop, so n -
        // done cannot wrap.
        for (std::uint64_t done = 0; done < n; done += piece)
            md5.update(p + done, static_cast<quint32>(n - done < piece ? n - done : piece));
    });
    if (!ok) {
        logErrorF("XFileMapper::createMD5, <<<$>>> cannot be read any more (file shrunk?)", name);
        return MD5();
    }
    md5.finalize();
    return md5;
}

QString XFileMapper::toString(std::uint64_t head, std::uint64_t tail, bool ascii, bool hex,
                              bool md5) const {
    if (!isOK()) return xprintF("AbstractMemory, error:$", errAsString());
    // This call also makes the mapping that createByteArray needs below.
    if (mem() == nullptr) return QStringLiteral("mem() == nullptr");
    if (length() == 0) return QStringLiteral("length() == 0");
    // The rendering builds texts while it reads; it runs on a guarded copy.
    const XByteArray copy = createByteArray();
    if (copy.isEmpty()) return QStringLiteral("length() == 0");
    return copy.toString(head, tail, ascii, hex, md5);
}

const char* XFileMapper::memCopy() const {
    if (mem() == nullptr) {
        logErrorF("AbstractMemory::memCopy, mem() == nullptr");
        return nullptr;
    }
    const std::uint64_t n = readableLength();
    if (n == 0) {
        logErrorF("AbstractMemory::memCopy, length() == 0");
        return nullptr;
    }
    // The caller owns the array and must free it with delete[]. No zero byte is added behind the
    // data.
    char* copy = new char[n];
    if (!guardedCopy(copy, n, "memCopy")) {
        delete[] copy;
        return nullptr;
    }
    return copy;
}

char* XFileMapper::memCopy() {
    // The cast to const selects the other overload; without it this method would call itself
    // forever.
    return const_cast<char*>(static_cast<const XFileMapper*>(this)->memCopy());
}

// An existing mapping keeps its mapSize, so added bytes become readable only after unMap and a new
// mapping.
bool XFileMapper::resize(std::int64_t size) {
    return file->isOpen() ? file->resize(size) : QFile::resize(name, size);
}

const char* XFileMapper::lastChar() const {
    if (pMap == nullptr) {
        logErrorF("XFileMapper::lastChar, pMap == nullptr");
        return nullptr;
    }
    std::uint64_t size = length();
    if (size == 0) {
        logErrorF("XFileMapper::lastChar, size() == 0");
        return nullptr;
    }
    // A file grown since the mapping still ends, for us, where the mapping ends.
    if (size > mapSize) size = mapSize;
    // Points into the mapping, so it is valid only until unMap. With 60 readable bytes it is
    // offset 59.
    return reinterpret_cast<const char*>(pMap) + size - 1;
}

bool XFileMapper::unMap() {
    if (pMap == nullptr) {
        logErrorF("XFileMapper::mapReadyOnly, was NOT mapped !");
        return false;
    }
    if (isDebug()) logDebugF("XFileMapper::mapReadyOnly, unMap !");
    file->unmap(pMap);
    // Clearing both fields and closing the file brings back the unopened state, in which open()
    // accepts a new call.
    pMap = nullptr;
    mapSize = 0;
    file->close();
    return true;
}

}  // namespace vek
