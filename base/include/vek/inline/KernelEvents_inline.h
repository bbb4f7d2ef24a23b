/*
 * Carries a payload inside a kernel event until runMethod passes it to the stored function; the
 * destructor calls received() whether or not that happened.
 */
#pragma once
// Template of the kernel event that carries data; included by "vek/KernelEvents.h".
#include "vek/KernelEvents.h"
#include "vek/inline/Logger_inline.h"

#include <utility>

namespace vek {

template <typename T>
VekKernelEvent<T>::VekKernelEvent(T&& payload, std::function<void(T&&)> function)
    : KernelEvents(QEvent::Type(EV_TYPE_GENERIC)),
      data(std::move(payload)),
      fuData(std::move(function)) {}

template <typename T>
VekKernelEvent<T>::~VekKernelEvent() {
    received();
    if (isDebug()) logDebugF("VekKernelEvent::~VekKernelEvent");
}

template <typename T>
void VekKernelEvent<T>::runMethod() {
    if (!fuData) {
        logErrorF("VekKernelEvent::runMethod, fuData == nullptr");
        return;
    }
    // Moves the payload out, so data is left in its moved-from state and the function should run
    // once per event.
    fuData(std::move(data));
    if (isDebug()) logDebugF("VekKernelEvent::~runMethod");
}

}  // namespace vek
