#pragma once
// Size information of a writing: the number of bytes, their MD5 (a digest of sixteen zero
// bytes means none) and the microseconds the writing took.
#include "vek/BaseExport.h"
#include "vek/MD5.h"

#include <cstdint>

class QString;

namespace vek {

class XTree;
class XTypeSupporter;

class VEK_BASE_EXPORT XRamInfo {
public:
    XRamInfo() = default;
    XRamInfo(const MD5& digest, std::int64_t bytes, std::uint64_t microseconds)
        : md5(digest), size(bytes), time(microseconds) {}

    explicit operator bool() const { return size != 0; }
    bool isValid() const { return size != 0; }
    bool hasDigest() const;

    // Same size, and no digest on either side or the same digest on both; times do not count.
    bool operator==(const XRamInfo& other) const;
    bool operator!=(const XRamInfo& other) const { return !(*this == other); }

    // "size:1.234, md5-sum:AB CD .." or "size:1.234 bytes"; withTime adds the time and the
    // writings per second.
    QString toString(bool withTime) const;

    // Writes the tree's binary form into a counting device.
    static XRamInfo ramInfoFromTree(const XTree& tree, const XTypeSupporter& supporter,
                                    bool withMD5);
    // Size, digest and time of size bytes at data.
    static XRamInfo ramInfoFromRawMemory(const void* data, std::uint64_t size);

    MD5 md5;
    std::int64_t size = 0;
    std::uint64_t time = 0;
};

}  // namespace vek
