/*
 * Creates, copies and destroys a state machine whose copied state is its bits and its debug flag.
 */
#pragma once
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XStateMachine.h"

namespace vek {

template <typename T>
XStateMachine<T>::XStateMachine() = default;

// The XWorker base starts afresh and takes nothing from the source.
template <typename T>
XStateMachine<T>::XStateMachine(const XStateMachine& other)
    : XWorker(), flagDebug(other.flagDebug), bits(other.bits) {}

template <typename T>
XStateMachine<T>& XStateMachine<T>::operator=(const XStateMachine& other) {
    // The XWorker part of the target stays as it was.
    bits = other.bits;
    flagDebug = other.flagDebug;
    return *this;
}

template <typename T>
XStateMachine<T>::~XStateMachine() {
    if (XWorker::atomicDebugFlag) logDebugF("XStateMachine<T>::~XStateMachine()");
}

}  // namespace vek
