#pragma once
// One atomic value; the type of the framework's debug switches and stop flags.
#include <atomic>

namespace vek {

template <typename T>
class XAtomic {
public:
    XAtomic(T value = T()) : value_(value) {}
    XAtomic(const XAtomic& other) : value_(other.get()) {}
    XAtomic& operator=(const XAtomic& other) {
        set(other.get());
        return *this;
    }
    XAtomic& operator=(T value) {
        set(value);
        return *this;
    }

    T get() const { return value_.load(); }
    void set(T value) { value_.exchange(value); }
    T exchange(T value) { return value_.exchange(value); }
    operator T() const { return value_.load(); }

private:
    std::atomic<T> value_;
};

}  // namespace vek
