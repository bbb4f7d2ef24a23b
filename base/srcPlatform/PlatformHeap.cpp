#include "PlatformHeap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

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

void releaseFreeHeap() { malloc_trim(0); }

void adviseHugePages(void* block, uint64_t size) {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t huge = std::uintptr_t(2) << 20;
    const auto b = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (b + huge - 1) & ~(huge - 1);
    const std::uintptr_t last = (b + static_cast<std::uintptr_t>(size)) & ~(huge - 1);
    if (block != nullptr && last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)block;
    (void)size;
#endif
}

bool populateForWrite(void* begin, uint64_t size) {
    if (begin == nullptr || size == 0) return true;
    // The range is widened to whole pages; pages shared with a neighbour are only touched.
    static const long pageSize = sysconf(_SC_PAGESIZE);
    const auto page = static_cast<std::uintptr_t>(pageSize > 0 ? pageSize : 4096);
    const auto b = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t first = b & ~(page - 1);
    const std::uintptr_t end = b + static_cast<std::uintptr_t>(size);
    return madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE) == 0;
}

}  // namespace platform
}  // namespace vek
