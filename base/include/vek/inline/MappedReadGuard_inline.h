#pragma once
// Lambda form of runGuardedRead: guardedRead(p, n, [&] { ... read p[0..n) ... }).
#include "vek/MappedReadGuard.h"

#include <type_traits>

namespace vek {

template <typename F>
bool guardedRead(const void* begin, std::uint64_t length, F&& body) {
    using Body = std::remove_reference_t<F>;
    return runGuardedRead(
        begin, length, [](void* context) { (*static_cast<Body*>(context))(); },
        const_cast<void*>(static_cast<const void*>(&body)));
}

}  // namespace vek
