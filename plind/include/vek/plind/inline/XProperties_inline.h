#pragma once
// Members of vek::XProperties<KEY>, for the files that instantiate it.
#include "vek/plind/XProperties.h"
#include "vek/GuiThread.h"
#include "vek/VekTime.h"
#include "vek/inline/Logger_inline.h"

#include <QMutexLocker>

namespace vek {

template <class KEY>
void XProperties<KEY>::set(const KEY& key, const Property& property) {
    // Flood guard: the time is taken before any pause, so the call after one falls in
    // another millisecond and starts counting again.
    const std::uint64_t now = getMilliseconds();
    const bool flood = now - lastCallTime < 1 && ++callCounter > 10;
    if (now - lastCallTime >= 1) callCounter = 0;
    lastCallTime = now;
    if (flood) {
        logWarningF(
            "XProperties<KEY>::setProperty, more than 10 Properties/Millisecond ! -  sleep for "
            "100 ms now");
        xSleep(100);
    }
    if (qt::is_Gui_Thread()) {
        if (isDebug()) logDebugF("XProperties::set, GUI thread");
        store(key, property);
        return;
    }
    if (isDebug()) logDebugF("XProperties::set, OTHER thread");
    std::weak_ptr<int> guard = alive;
    qt::run_in_Gui_Thread(
        [this, guard, key, property]() {
            if (guard.expired()) return;
            store(key, property);
        },
        0);
}

template <class KEY>
void XProperties<KEY>::store(const KEY& key, const Property& property) {
    {
        QMutexLocker lock(&mutex);
        properties.insert(key, property);
    }
    if (notify) listeners.fire(property);
}

template <class KEY>
QMap<KEY, XVekProperty<KEY>> XProperties<KEY>::getProperties() const {
    QMutexLocker lock(&mutex);
    return properties;
}

}  // namespace vek
