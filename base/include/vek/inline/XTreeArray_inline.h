/*
 * Creates a typed C++ array behind an untyped pointer and hands it out again. createArray()
 * records the type name with the elements, and getArrayAs() and getPointers() go by that name.
 */
#pragma once
// Templates of the typed array; included by "vek/XTreeArray.h".
#include "vek/XDestructor.h"
#include "vek/XTreeArray.h"
#include "vek/XVal.h"

#include <type_traits>

namespace vek {

class XTree;

template <typename T>
T* XTreeArray::getArrayAs() const {
    // The name must match exactly, so an array of a derived class is not returned as an array of
    // its base.
    if (ar_ == nullptr || type_ != xTypeName<T>()) return nullptr;
    return static_cast<T*>(ar_);
}

template <typename T>
T* XTreeArray::createArray(std::uint64_t n) {
    _deleteContents();
    T* elements = new T[n]();
    ElementAt elementAt = nullptr;
    if constexpr (std::is_base_of_v<XObject, T>) {
        elementAt = [](void* base, std::uint64_t i) -> XObject* {
            // Stepping as T* uses the real element size; the result is then converted to XObject*.
            return static_cast<T*>(base) + i;
        };
    }
    _adopt(elements, n, xTypeName<T>(), XDestructor::forArray(elements), elementAt, sizeof(T));
    if constexpr (std::is_base_of_v<XTree, T>) {
        if (n > 0) {
            category_ = CAT_TREE;
            for (std::uint64_t i = 0; i < n; ++i) elements[i].setParent(this);
        }
    }
    return elements;
}

template <typename T>
std::vector<T*> XTreeArray::getPointers() const {
    std::vector<T*> result;
    T* elements = getArrayAs<T>();
    if (elements == nullptr) return result;
    result.reserve(count_);
    for (std::uint64_t i = 0; i < count_; ++i) result.push_back(elements + i);
    return result;
}

}  // namespace vek
