#pragma once
// A whole file as a memory block through the toolkit's file mapping, mapped on first access.
// Only regular files are opened. The services that copy or scan the mapped bytes are guarded:
// when the file shrinks underneath they answer empty with an ERROR line naming the file
// instead of ending the process. The mapping stays (other readers may hold its pointer); the
// owner decides when to unMap.
#include "vek/AbstractMemory.h"
#include "vek/BaseExport.h"

#include <QString>

#include <cstdint>

class QFile;
class QFileInfo;
class QObject;

namespace vek {

class VEK_BASE_EXPORT XFileMapper : public AbstractMemory {
public:
    XFileMapper();
    // The mapper owns its file object; parent is accepted for the callers' form only.
    explicit XFileMapper(const QFileInfo& info, QObject* parent = nullptr);
    explicit XFileMapper(const QString& fileName, QObject* parent = nullptr);
    XFileMapper(const XFileMapper&) = delete;
    XFileMapper& operator=(const XFileMapper&) = delete;
    ~XFileMapper() override;

    // The mapped bytes; maps the opened file on first use. Null when not open or refused.
    const char* mem() const override;
    char* mem() override;
    // The file's current size in bytes.
    std::uint64_t length() const override;
    // A copy of the mapped bytes (at most length(), at most the mapping); empty unmapped.
    XByteArray createByteArray() const override;
    MD5 createMD5() const override;
    QString toString(std::uint64_t head, std::uint64_t tail, bool ascii, bool hex,
                     bool md5) const override;
    const char* memCopy() const override;
    char* memCopy() override;

    QString fileName() const { return name; }
    void setFileName(const QString& fileName) { name = fileName; }
    bool isFileName(const QString& fileName) const { return name == fileName; }

    // Open the file (read-only, or read-write creating it); nothing is mapped yet. Refused
    // with an ERROR line when already open or mapped, or when the path is no regular file.
    bool mapReadOnly();
    bool mapReadWrite();

    bool isMapped() const { return pMap != nullptr; }
    // Length of the current mapping (0 without one).
    std::uint64_t mappedLength() const { return mapSize; }
    // Resizes the file; an existing mapping is not renewed.
    bool resize(std::int64_t size);
    // The last mapped byte, or null.
    const char* lastChar() const;
    // Releases the mapping and closes the file.
    bool unMap();

private:
    bool open(bool readWrite, const char* who);
    char* map() const;
    // Bytes that can be read now: the file's size, but no more than is mapped.
    std::uint64_t readableLength() const;
    // Copies n mapped bytes under the guard; false (with the ERROR line) when the file shrank.
    bool guardedCopy(char* target, std::uint64_t n, const char* who) const;

    QFile* file;
    QString name;
    mutable unsigned char* pMap = nullptr;
    mutable std::uint64_t mapSize = 0;
};

}  // namespace vek
