#pragma once
// VEK_THREAD_SANITIZER: this translation unit is built with the thread sanitizer. gcc says so with
// __SANITIZE_THREAD__; clang before version 18 only through __has_feature.

#if defined(__SANITIZE_THREAD__)
#define VEK_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VEK_THREAD_SANITIZER 1
#endif
#endif
