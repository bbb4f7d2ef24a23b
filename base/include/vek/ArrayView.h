#pragma once
// A read-only window on contiguous elements owned elsewhere: address and count, no copy.
#include <cstddef>

class QString;

namespace vek {

template <typename T>
class ArrayView {
public:
    ArrayView() = default;
    ArrayView(const T* data, std::size_t count) : data_(data), count_(count) {}

    const T* data() const { return data_; }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + count_; }

    // "[count] {addresses}" for a view of pointers; a longer view shows only its first leading
    // and last trailing ones, " ... " between them. In vek/inline/ArrayView_inline.h.
    QString toString(std::size_t leading, std::size_t trailing) const;

private:
    const T* data_ = nullptr;
    std::size_t count_ = 0;
};

}  // namespace vek
