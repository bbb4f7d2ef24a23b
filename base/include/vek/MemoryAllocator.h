#pragma once
// Raw blocks from the process heap, counting the bytes handed out.
#include "vek/BaseExport.h"

#include <cstdint>

namespace vek {

class VEK_BASE_EXPORT MemoryAllocator {
public:
    // Null (and an ERROR line) when the heap cannot supply size bytes.
    static void* getMemory(uint64_t size);
    // The caller passes the size it requested.
    static bool freeMemory(void* p, uint64_t size);
    static uint64_t allocatedMemory();
};

}  // namespace vek
