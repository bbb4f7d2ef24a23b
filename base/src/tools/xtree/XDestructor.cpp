/*
 * Runs a stored cleanup callback when kill() is called, then nulls the payload so that a second
 * kill() does nothing. Destroying the object does not run the callback.
 */
#include "vek/XDestructor.h"

#include "vek/inline/Logger_inline.h"

#include <utility>

namespace vek {

bool XDestructor::flagDebug = false;

XDestructor::XDestructor() = default;

XDestructor::XDestructor(void* payload, std::function<void()> destroy)
    : payload_(payload), destroy_(std::move(destroy)) {}

XDestructor::~XDestructor() {
    if (flagDebug) logDebugF(4, "XDestructor::~XDestructor");
}

void XDestructor::kill() {
    if (payload_ == nullptr) {
        if (flagDebug) logDebugF(4, "XDestructor::kill, p == nullptr");
        return;
    }
    if (flagDebug) logDebugF(4, "XDestructor::kill, call destroy()");
    if (destroy_) destroy_();
    payload_ = nullptr;
}

// Disarms a later kill() without running the callback.
void XDestructor::setNull() { payload_ = nullptr; }

}  // namespace vek
