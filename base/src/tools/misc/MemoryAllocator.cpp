/*
 * Wraps the platform heap and keeps a process-wide atomic count of the bytes handed out.
 */
#include "vek/MemoryAllocator.h"

#include "PlatformHeap.h"
#include "vek/inline/Logger_inline.h"

#include <atomic>

namespace vek {

namespace {
// Blocks come and go on many threads.
std::atomic<uint64_t> allocatedBytes{0};
}  // namespace

void* MemoryAllocator::getMemory(uint64_t size) {
    void* block = platform::heapAlloc(size);
    if (!block) {
        logErrorF("MemoryAllocator::getMemory, sz:$ Problems", size);
        return nullptr;
    }
    allocatedBytes.fetch_add(size);
    return block;
}

// The block's own size is not looked up: pass the size given to getMemory, or the unsigned total
// drifts. A failed free leaves the total unchanged.
bool MemoryAllocator::freeMemory(void* p, uint64_t size) {
    if (!platform::heapFree(p)) {
        logErrorF("MemoryAllocator::freeMemory Problems");
        return false;
    }
    allocatedBytes.fetch_sub(size);
    return true;
}

uint64_t MemoryAllocator::allocatedMemory() { return allocatedBytes.load(); }

}  // namespace vek
