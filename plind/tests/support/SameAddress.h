#pragma once
// One object at a fixed address, and a fresh one built in its place after the first is gone.
// A posted call or a binding that outlived the first object and still lands there reaches
// the second, where a plain check sees it; without the second it would touch freed memory,
// which only the sanitizer build notices. The allocator reuses addresses in the same way.
#include <new>
#include <utility>

namespace vektest {

template <class T>
class SameAddress {
public:
    SameAddress() = default;
    SameAddress(const SameAddress&) = delete;
    SameAddress& operator=(const SameAddress&) = delete;
    ~SameAddress() { destroy(); }

    // Ends the object held (if any) and builds a new one at the same address.
    template <class... Args>
    T* make(Args&&... args) {
        destroy();
        object_ = new (storage_) T(std::forward<Args>(args)...);
        return object_;
    }
    void destroy() {
        if (object_ == nullptr) return;
        // Built as exactly T: the call needs no virtual destructor.
        object_->T::~T();
        object_ = nullptr;
    }

private:
    alignas(T) unsigned char storage_[sizeof(T)];
    T* object_ = nullptr;
};

}  // namespace vektest
