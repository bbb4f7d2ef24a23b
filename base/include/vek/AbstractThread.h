#pragma once
// State record of pool tasks and dedicated threads: INITIALIZED, RUNNING, FINISHED, JOINED.
#include "vek/AtomicBits.h"
#include "vek/BaseExport.h"

#include <QString>

namespace vek {

class VEK_BASE_EXPORT AbstractThread {
public:
    enum : unsigned int { INITIALIZED = 0x1, RUNNING = 0x2, FINISHED = 0x4, JOINED = 0x8 };

    AbstractThread() = default;

    virtual QString toString() const;

    void setInitialized(bool on) { _state.setFlag(INITIALIZED, on); }
    void setRunning(bool on) { _state.setFlag(RUNNING, on); }
    void setFinished(bool on) { _state.setFlag(FINISHED, on); }

    bool isInitialized() const { return _state.isFlag(INITIALIZED); }
    bool isRunning() const { return _state.isFlag(RUNNING); }
    bool isFinished() const { return _state.isFlag(FINISHED); }
    bool isJoined() const { return _state.isFlag(JOINED); }

    AtomicBits& bits() { return _state; }
    const AtomicBits& bits() const { return _state; }

    // Sleeps up to ms milliseconds, returning early as soon as RUNNING is clear.
    void break_sleep(unsigned int ms) const;

protected:
    // The record is never deleted through this base.
    ~AbstractThread() = default;

    void setJoined(bool on) { _state.setFlag(JOINED, on); }

    AtomicBits _state{0};
};

}  // namespace vek
