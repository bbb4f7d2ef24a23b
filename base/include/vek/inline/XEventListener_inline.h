#pragma once
// Members of vek::XEventListener; included by "vek/XEventListener.h".
#include "vek/XEventListener.h"  // on its own too, so the header stands alone
#include "vek/XMutexLocker.h"

#include <utility>

namespace vek {

template <typename T>
XEventListener<T>::XEventListener() {
    enable(true);
}

template <typename T>
XEventListener<T>::XEventListener(XEventListener&& other) {
    // Stays disabled until enable(true).
    XMutexLocker lock(&other.mutex_);
    callbacks_.swap(other.callbacks_);
    std::swap(lastId_, other.lastId_);
}

template <typename T>
unsigned int XEventListener<T>::addListener(const T& callback) {
    XMutexLocker lock(&mutex_);
    const unsigned int id = lastId_ + 1;
    if (callbacks_.count(id) != 0) return lastId_;
    callbacks_.emplace(id, callback);
    lastId_ = id;
    return id;
}

template <typename T>
unsigned int XEventListener<T>::set(const T& callback) {
    XMutexLocker lock(&mutex_);
    callbacks_.clear();
    return addListener(callback);
}

template <typename T>
bool XEventListener<T>::removeListener(unsigned int id) {
    XMutexLocker lock(&mutex_);
    return callbacks_.erase(id) != 0;
}

template <typename T>
template <typename... Args>
typename listenerdetail::FireResult<Args...>::type XEventListener<T>::fire(Args&&... args) {
    callAll(args...);
    if constexpr (!std::is_void_v<typename listenerdetail::FireResult<Args...>::type>) {
        return (args, ...);
    }
}

template <typename T>
template <typename... Args>
void XEventListener<T>::callAll(Args&... args) {
    if (!isEnabled()) return;
    XMutexLocker lock(&mutex_);
    // Walk by id, not by iterator: a callback may remove itself or others meanwhile, and one
    // it adds has the highest id, so it is reached at the end of this walk.
    auto it = callbacks_.begin();
    while (it != callbacks_.end()) {
        const unsigned int id = it->first;
        if (it->second) {
            T callback = it->second;
            callback(args...);
        }
        it = callbacks_.upper_bound(id);
    }
}

template <typename T>
bool XEventListener<T>::isEmpty() const {
    XMutexLocker lock(&mutex_);
    return callbacks_.empty();
}

template <typename T>
std::vector<T> XEventListener<T>::snapshot() const {
    XMutexLocker lock(&mutex_);
    std::vector<T> copies;
    copies.reserve(callbacks_.size());
    for (const auto& entry : callbacks_)
        if (entry.second) copies.push_back(entry.second);
    return copies;
}

template <typename T>
unsigned int XEventListener<T>::count() const {
    XMutexLocker lock(&mutex_);
    return static_cast<unsigned int>(callbacks_.size());
}

template <typename T>
unsigned int XEventListener<T>::lastId() const {
    XMutexLocker lock(&mutex_);
    return lastId_;
}

template <typename T>
void XEventListener<T>::exchange(XEventListener& other) {
    if (&other == this) return;
    // A fixed order keeps two threads exchanging the same pair from deadlocking.
    XEventListener* first = this < &other ? this : &other;
    XEventListener* second = this < &other ? &other : this;
    XMutexLocker lockFirst(&first->mutex_);
    XMutexLocker lockSecond(&second->mutex_);
    callbacks_.swap(other.callbacks_);
    std::swap(lastId_, other.lastId_);
}

}  // namespace vek
