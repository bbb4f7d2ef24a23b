#pragma once
// The process heap behind vek::MemoryAllocator, and advice on how large fresh blocks are backed.
#include <cstdint>

namespace vek {
namespace platform {

// Null when the heap cannot supply the block.
void* heapAlloc(uint64_t size);
// False for a null block.
bool heapFree(void* block);

// Hands the free memory the heap still holds back to the system. The heap keeps what a large
// structure of many small blocks freed, in every thread's arena, until then.
void releaseFreeHeap();

// Asks the system to back the whole 2 MiB pages inside the block with huge pages once they are
// touched: a large fresh block then costs a few hundred page faults instead of one per 4 KiB.
// No effect where the system has none.
void adviseHugePages(void* block, uint64_t size);
// Makes the pages of the range resident and writable now, faulting them in on the calling
// thread; false where the system cannot (then the first write faults them in as usual).
bool populateForWrite(void* begin, uint64_t size);

}  // namespace platform
}  // namespace vek
