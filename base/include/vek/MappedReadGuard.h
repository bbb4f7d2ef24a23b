#pragma once
// Reads of mapped files that survive the file shrinking underneath: a read of a page past the
// new end raises SIGBUS, which would end the process. runGuardedRead runs a function with a
// byte range armed on the calling thread; a SIGBUS on an address inside the range leaves the
// function by a jump and makes runGuardedRead return false. Faults on other addresses go on
// to the handler that was installed before ours. Guards nest and are per thread.
//
// Because of the jump, the function must not hold a lock or a local object with a destructor
// at any point where it reads the range. Keep containers and results outside (captured by
// reference); appending to them between reads is fine.
#include "vek/BaseExport.h"

#include <cstdint>

namespace vek {

VEK_BASE_EXPORT bool runGuardedRead(const void* begin, std::uint64_t length,
                                    void (*body)(void* context), void* context);

}  // namespace vek
