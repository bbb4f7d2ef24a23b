/*
 * Keeps one object of a chosen type on the heap behind an untyped pointer. setObject() copies it
 * in and setValMove() moves it in; both first release the old content and then pass on the
 * pointer, the type name and a destroyer that still knows the real type. as() is the way back to a
 * typed pointer.
 */
#pragma once
// Templates of the typed value and of its destroyer; included by "vek/XVal.h".
#include "vek/XDestructor.h"
#include "vek/XObject.h"
#include "vek/XVal.h"
#include "vek/inline/Logger_inline.h"
#include "vek/inline/XTypeName_inline.h"

#include <cstddef>
#include <type_traits>
#include <utility>

namespace vek {

template <typename T>
XDestructor* XDestructor::forObject(T* object) {
    // The lambda holds the typed pointer, because deleting through void* would not run T's
    // destructor.
    return new XDestructor(static_cast<void*>(object), [object]() {
        if (flagDebug) logTestF("...destroy Object of type '$'", xTypeName<T>());
        delete object;
    });
}

template <typename T>
XDestructor* XDestructor::forArray(T* elements) {
    return new XDestructor(static_cast<void*>(elements), [elements]() {
        if (flagDebug) logTestF("...destroy Array of type '$'", xTypeName<T>());
        // Must be delete[], to match an array made with new[].
        delete[] elements;
    });
}

namespace detail {
// The size of a T payload when its bytes may be read and written as plain data, else 0.
template <typename T>
constexpr std::size_t plainPayloadBytes() {
    return std::is_trivially_copyable_v<T> ? sizeof(T) : 0;
}
}  // namespace detail

template <typename T>
T* XVal::as() const {
    if constexpr (std::is_base_of_v<XObject, T>) {
        // The cast goes by the real class, so a derived object can also be had as its base.
        return dynamic_cast<T*>(object());
    } else {
        // Other types need the exact name, since a void* cannot be checked any further.
        if (object_ || val_ == nullptr || type_ != xTypeName<T>()) return nullptr;
        return static_cast<T*>(val_);
    }
}

template <typename T>
void XVal::setValMove(T&& object) {
    static_assert(!std::is_lvalue_reference_v<T>, "setValMove takes its object by move");
    using V = std::remove_cv_t<T>;
    _release("XVal::setValMove, destruc ????");
    V* p = new V(std::move(object));
    if constexpr (std::is_base_of_v<XObject, V>) {
        // Converted to XObject* while the type is still known, as the base part may lie at another
        // address than the whole object.
        _adopt(static_cast<XObject*>(p), true, XDestructor::forObject(p), xTypeName<V>(), 0);
    } else {
        _adopt(p, false, XDestructor::forObject(p), xTypeName<V>(), detail::plainPayloadBytes<V>());
    }
}

template <typename T>
void XVal::setObject(const T& object) {
    _release("XVal::setObject, destruc ????");
    T* p = new T(object);
    if constexpr (std::is_base_of_v<XObject, T>) {
        _adopt(static_cast<XObject*>(p), true, XDestructor::forObject(p), xTypeName<T>(), 0);
    } else {
        _adopt(p, false, XDestructor::forObject(p), xTypeName<T>(), detail::plainPayloadBytes<T>());
    }
}

}  // namespace vek
