#pragma once
// A keyed store of named values that announces every change to its listeners in the GUI
// thread, whatever thread made the change.
#include "vek/XAtomic.h"
#include "vek/XEventListener.h"
#include "vek/plind/PlindExport.h"

#include <QMap>
#include <QMutex>
#include <QVariant>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace vek {

class VEK_PLIND_EXPORT AbstractProperties {
public:
    // Switches the trace lines of every property store.
    static bool isDebug() { return atomicFlagDebug; }
    static void setDebug(bool flag) { atomicFlagDebug = flag; }

protected:
    static XAtomic<bool> atomicFlagDebug;
};

// The single property's trace switch; public, nothing reads it yet.
class VEK_PLIND_EXPORT AbstractProperty {
public:
    static XAtomic<bool> atomicFlagDebug;
};

// One property, copied at every hand-over.
template <class KEY>
struct XVekProperty {
    KEY key;
    QVariant value;
};

template <class KEY>
class XProperties : public AbstractProperties {
public:
    using Property = XVekProperty<KEY>;

    XProperties() = default;
    XProperties(const XProperties&) = delete;
    XProperties& operator=(const XProperties&) = delete;

    // Stores the property and fires the listeners with it, both in the GUI thread: from
    // another thread the call returns at once and the GUI thread does it later. More than ten
    // calls within one millisecond make the caller sleep 100 ms.
    void set(const KEY& key, const Property& property);

    // While off, changes are stored but not announced.
    void setNotify(bool on) { notify = on; }
    bool isNotify() const { return notify; }

    // A copy of the latest property per key.
    QMap<KEY, Property> getProperties() const;

    XEventListener<std::function<void(Property)>> listeners;

private:
    void store(const KEY& key, const Property& property);

    XAtomic<bool> notify{true};
    QMap<KEY, Property> properties;
    mutable QMutex mutex;
    std::atomic<std::uint64_t> callCounter{0};
    std::uint64_t lastCallTime = 0;
    // Tasks handed to the GUI thread hold it weakly: a store gone by then is left alone.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

}  // namespace vek

#include "vek/plind/inline/XProperties_inline.h"
