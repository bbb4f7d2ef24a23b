#pragma once
// The process heap behind vek::MemoryAllocator.
#include <cstdint>

namespace vek {
namespace platform {

// Null when the heap cannot supply the block.
void* heapAlloc(uint64_t size);
// False for a null block.
bool heapFree(void* block);

}  // namespace platform
}  // namespace vek
