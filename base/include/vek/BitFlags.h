#pragma once
// A plain word of flag bits; change listeners of vek::AtomicBits receive the word before and
// after a change as two of these.

namespace vek {

template <typename T>
class BitFlags {
public:
    BitFlags(T word = T()) : word_(word) {}
    T flags() const { return word_; }
    operator T() const { return word_; }
    // True when any bit of the mask is set.
    bool isFlag(T mask) const { return (word_ & mask) != 0; }
    bool isZeroFlags() const { return word_ == 0; }

private:
    T word_;
};

}  // namespace vek
