#pragma once
// A flag word behind a mutex with which a thread sleeps until bits change.
#include "vek/AtomicBits.h"
#include "vek/BaseExport.h"

#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <atomic>

namespace vek {

class VEK_BASE_EXPORT AtomicBitsWatcher {
public:
    explicit AtomicBitsWatcher(unsigned int word = 0);
    virtual ~AtomicBitsWatcher();
    AtomicBitsWatcher(const AtomicBitsWatcher&) = delete;
    AtomicBitsWatcher& operator=(const AtomicBitsWatcher&) = delete;

    // Wakes all waiters, changed or not.
    void set_flag(unsigned int mask, bool on);
    // Wake all waiters only when the word changed.
    void set_flags(unsigned int word);
    void set_bit_number(unsigned int bitNumber, bool on);

    unsigned int get_flags();
    bool is_flag(unsigned int mask);  // any bit
    QString toString();

    bool is_running() const { return !atomicFlagStop.load(); }
    void reset();  // running again, word 0, nobody woken
    void stop();   // wakes all waiters

    // Waits until the word differs from the word at the call; stop() does not end it.
    void wait_stateChange();
    // Waits until any bit of the mask is set or the watcher is stopped.
    void wait_until_bit_is_set(unsigned int mask);

    QMutex* get_mutex() { return &mutex_; }

private:
    AtomicBits bits_;
    std::atomic<bool> atomicFlagStop{false};
    QMutex mutex_;
    QWaitCondition condition_;
};

}  // namespace vek
