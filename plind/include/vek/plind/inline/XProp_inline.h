#pragma once
// An observable value: listenerChanged fires with the new value after an assignment that
// changes it. The library uses it for bool (vek::XPropBool).
#include "vek/plind/PlindExport.h"
#include "vek/XEventListener.h"
#include "vek/XStringStream.h"
#include "vek/inline/Logger_inline.h"

#include <QString>

#include <functional>

namespace vek {

template <typename T>
class XProp {
public:
    XProp() : value() {}
    XProp(const T& v) : value(v) {}
    // Text is no value of the property: the value stays at its default.
    XProp(const char*) : value() { logErrorF("XProp_inline::XProp, SHOULD NOT BE HERE"); }
    ~XProp() = default;  // not virtual: properties are members, never deleted through a base
    XProp(const XProp&) = delete;
    XProp& operator=(const XProp&) = delete;

    XProp& operator=(const T& v) {
        logDebugF("XProp_inline::operator='$'", v);
        const bool changed = !(value == v);
        value = v;
        if (changed) {
            logDebugF(4, "XProp_inline::operator, FIRE EVENT");
            listenerChanged.fire(value);
        }
        return *this;
    }
    XProp& operator=(const char* text) {
        logErrorF("XProp_inline::operator=, pointer'$', SHOULD NOT BE HERE",
                  text != nullptr ? text : "");
        return *this;
    }
    // Takes the source's callbacks (the source gets these) and its value; nothing fires.
    XProp& operator=(XProp&& other) {
        listenerChanged.exchange(other.listenerChanged);
        value = other.value;
        return *this;
    }

    T get() const { return value; }
    virtual QString toString() const { return xprintF("$", value); }

    XEventListener<std::function<void(const T&)>> listenerChanged;

protected:
    T value;
};

extern template class VEK_PLIND_EXPORT XProp<bool>;

}  // namespace vek
