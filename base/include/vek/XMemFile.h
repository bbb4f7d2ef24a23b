#pragma once
// A memory block standing for a file's contents; the content of log attachments.
#include "vek/BaseExport.h"
#include "vek/XMem.h"

#include <cstdint>

namespace vek {

class VEK_BASE_EXPORT XMemFile : public XMem {
public:
    XMemFile(std::uint64_t size = 0, int fill = -1);
    XMemFile(const XMemFile& other);  // bytes, error word and number
    XMemFile(XMemFile&& other) noexcept;
    XMemFile& operator=(const XMemFile& other);
    XMemFile& operator=(XMemFile&& other) noexcept;
    ~XMemFile() override;
};

}  // namespace vek
