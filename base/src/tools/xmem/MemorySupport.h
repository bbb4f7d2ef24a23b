#pragma once
// Helpers shared by the memory blocks (not exported): the digest of blocks of any size, the
// byte-array size limit, whole-file reads of regular files and resources, and saves through
// a temporary file.
#include "vek/MD5.h"

#include <QString>

#include <climits>
#include <cstdint>
#include <memory>

class QFile;

namespace vek {

namespace platform {
struct FileStream;
}

// The largest size a QByteArray can hold (its header and terminator come on top).
constexpr std::int64_t maxByteArraySize = INT_MAX - 64;

// Finalised MD5 of a block of any size: the digest takes at most 32-bit lengths at a time,
// so the bytes go in pieces.
inline MD5 memoryDigest(const char* p, std::uint64_t n,
                        std::uint64_t piece = std::uint64_t(1) << 30) {
    MD5 md5;
    while (n > 0) {
        const std::uint64_t k = n < piece ? n : piece;
        md5.update(p, static_cast<quint32>(k));
        p += k;
        n -= k;
    }
    md5.finalize();
    return md5;
}

// A file opened for reading: a resource (":" path) through QFile, anything else through the
// platform layer, which refuses FIFOs, devices and folders at once instead of blocking.
class ByteSource {
public:
    ByteSource();
    ~ByteSource();
    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;

    bool open(const QString& path);
    bool isResource() const { return resource_; }
    int error() const { return error_; }  // errno after a failed open or read (0: none)
    std::uint64_t size() const { return size_; }
    // Reads up to n bytes (fewer only at the end or on an error).
    std::uint64_t read(char* dst, std::uint64_t n);

private:
    bool resource_ = false;
    int error_ = 0;
    std::uint64_t size_ = 0;
    std::unique_ptr<QFile> file_;
    platform::FileStream* stream_ = nullptr;
};

// Outcome of saveBytes.
struct SaveResult {
    enum Status { OK, OPEN_FAILED, WRITE_FAILED, SHORT_WRITE } status = OK;
    std::int64_t written = 0;  // bytes the write reported, -1 for a failed write
    int error = 0;             // errno of the failure (EIO when the system gave none)
};

// Writes n bytes to a temporary file next to path and renames it over path; on any failure
// the old file stays as it was.
SaveResult saveBytes(const QString& path, const char* p, std::uint64_t n);

}  // namespace vek
