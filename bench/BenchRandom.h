#pragma once
// Seeded xorshift generator for the benchmarks' data: the same seed writes the same files.
#include <cstdint>

namespace bench {

struct Random {
    std::uint64_t s;
    explicit Random(std::uint64_t seed = 0x9E3779B97F4A7C15ull) : s(seed | 1) {}
    std::uint64_t next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
};

}  // namespace bench
