/*
 * Lets threads sleep until another thread changes a flag word. The setters change the word under
 * mutex_ and wake the waiters; a waiter tests its condition under the same mutex, which the wait
 * releases while it sleeps, so a change cannot fall unnoticed between test and sleep.
 */
#include "vek/AtomicBitsWatcher.h"

#include "vek/inline/Logger_inline.h"

namespace vek {

AtomicBitsWatcher::AtomicBitsWatcher(unsigned int word) : bits_(word) {}

AtomicBitsWatcher::~AtomicBitsWatcher() = default;

void AtomicBitsWatcher::set_flag(unsigned int mask, bool on) {
    QMutexLocker lock(&mutex_);
    bits_.setFlag(mask, on);
    // Wakes even if nothing changed; the waiters test their condition again.
    condition_.wakeAll();
}

void AtomicBitsWatcher::set_flags(unsigned int word) {
    QMutexLocker lock(&mutex_);
    const unsigned int before = bits_.flags();
    // Passes false for notify, so no listener runs while mutex_ is held.
    bits_.set_flags(word, false);
    if (before != word) condition_.wakeAll();
}

void AtomicBitsWatcher::set_bit_number(unsigned int bitNumber, bool on) {
    QMutexLocker lock(&mutex_);
    const unsigned int before = bits_.flags();
    // setBitNumber returns the new word, so an unchanged bit or a number above 31 wakes nobody.
    if (bits_.setBitNumber(bitNumber, on, false) != before) condition_.wakeAll();
}

unsigned int AtomicBitsWatcher::get_flags() {
    QMutexLocker lock(&mutex_);
    return bits_.flags();
}

bool AtomicBitsWatcher::is_flag(unsigned int mask) {
    QMutexLocker lock(&mutex_);
    return bits_.isFlag(mask);
}

QString AtomicBitsWatcher::toString() {
    QMutexLocker lock(&mutex_);
    return bits_.toString();
}

void AtomicBitsWatcher::reset() {
    QMutexLocker lock(&mutex_);
    atomicFlagStop.store(false);
    bits_ = 0u;
}

void AtomicBitsWatcher::stop() {
    QMutexLocker lock(&mutex_);
    atomicFlagStop.store(true);
    condition_.wakeAll();
}

void AtomicBitsWatcher::wait_stateChange() {
    QMutexLocker lock(&mutex_);
    const unsigned int start = bits_.flags();
    while (bits_.flags() == start) condition_.wait(&mutex_);
}

// Returns when the bits are set or after stop, so the caller has to check which it was.
void AtomicBitsWatcher::wait_until_bit_is_set(unsigned int mask) {
    QMutexLocker lock(&mutex_);
    while (!bits_.isFlag(mask) && !atomicFlagStop.load()) condition_.wait(&mutex_);
    if (atomicFlagStop.load()) {
        logDebugF("AtomicBitsWatcher::wait_until_bit_is_set - atomicFlagStop == true !");
    }
}

}  // namespace vek
