#include "PlatformHeap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace vek {
namespace platform {

void* heapAlloc(uint64_t size) {
    // No object can be larger than the address difference type; refuse before asking.
    if (size > static_cast<uint64_t>(PTRDIFF_MAX)) return nullptr;
    return std::malloc(static_cast<size_t>(size));
}

bool heapFree(void* block) {
    if (!block) return false;
    std::free(block);
    return true;
}

}  // namespace platform
}  // namespace vek
