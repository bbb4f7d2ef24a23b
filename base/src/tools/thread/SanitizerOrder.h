#pragma once
// Orders the toolkit makes in code the thread sanitizer cannot see (the toolkit library is not
// instrumented): a pool's hand-over of a task to its thread, the wait for a pool to run dry,
// an event posted to the GUI thread. Without these marks every such hand-over reads as a data
// race. They cost nothing outside the thread-sanitizer build.

#include "ThreadSanitizer.h"

#if defined(VEK_THREAD_SANITIZER)
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#endif

namespace vek::sanitizer {

// The thread that hands over: everything it did before comes before what the receiver does
// after taken(key).
inline void handedOver(const void* key) {
#if defined(VEK_THREAD_SANITIZER)
    __tsan_release(const_cast<void*>(key));
#else
    (void)key;
#endif
}

inline void taken(const void* key) {
#if defined(VEK_THREAD_SANITIZER)
    __tsan_acquire(const_cast<void*>(key));
#else
    (void)key;
#endif
}

// Every pool run hands over to this key at its end; a wait for a pool to run dry takes it.
inline const void* poolRunsEnded() {
    static const char key = 0;
    return &key;
}

}  // namespace vek::sanitizer
