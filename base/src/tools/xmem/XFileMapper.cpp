#include "vek/XFileMapper.h"

#include "RegularFileOpen.h"
#include "vek/inline/Logger_inline.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace vek {

namespace {
QString describe(const QFileInfo& info) {
    return xprintF("$, size:$, modified:$", info.absoluteFilePath(), info.size(),
                   info.lastModified().toUTC().toString(Qt::ISODate));
}
}  // namespace

XFileMapper::XFileMapper() : file(new QFile) {
    if (isDebug()) logDebugF("XFileMapper::XFileMapper");
}

XFileMapper::XFileMapper(const QFileInfo& info, QObject*)
    : file(new QFile), name(info.absoluteFilePath()) {
    if (isDebug()) logDebugF("XFileMapper::XFileMapper, fi:'$'", describe(info));
}

XFileMapper::XFileMapper(const QString& fileName, QObject*) : file(new QFile), name(fileName) {
    if (isDebug()) logDebugF("XFileMapper::XFileMapper, sFilename:'$'", fileName);
}

XFileMapper::~XFileMapper() {
    if (pMap != nullptr) unMap();
    if (isDebug()) logDebugF("XFileMapper::~XFileMapper");
    delete file;
}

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
    const bool ok = openRegularFile(*file, name,
                                    readWrite ? QIODevice::ReadWrite : QIODevice::ReadOnly,
                                    &notRegular);
    if (notRegular) logErrorF("XFileMapper::$, <<<$>>> is not a regular file", who, name);
    return ok;
}

bool XFileMapper::mapReadOnly() { return open(false, "mapReadOnly"); }

bool XFileMapper::mapReadWrite() { return open(true, "mapReadWrite"); }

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
    return reinterpret_cast<const char*>(pMap) + size - 1;
}

bool XFileMapper::unMap() {
    if (pMap == nullptr) {
        logErrorF("XFileMapper::mapReadyOnly, was NOT mapped !");
        return false;
    }
    if (isDebug()) logDebugF("XFileMapper::mapReadyOnly, unMap !");
    file->unmap(pMap);
    pMap = nullptr;
    mapSize = 0;
    file->close();
    return true;
}

}  // namespace vek
