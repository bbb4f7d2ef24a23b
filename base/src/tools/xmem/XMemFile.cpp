#include "vek/XMemFile.h"

#include <utility>

namespace vek {

XMemFile::XMemFile(std::uint64_t size, int fill) : XMem(size, fill) {}

XMemFile::XMemFile(const XMemFile& other) : XMem() { _assign(other); }

XMemFile::XMemFile(XMemFile&& other) noexcept : XMem(std::move(other)) {}

XMemFile& XMemFile::operator=(const XMemFile& other) {
    _assign(other);
    return *this;
}

XMemFile& XMemFile::operator=(XMemFile&& other) noexcept {
    XMem::operator=(std::move(other));
    return *this;
}

XMemFile::~XMemFile() = default;

}  // namespace vek
