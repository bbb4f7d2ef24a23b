#pragma once
// A state word with its own bits for background jobs: INITIALIZED, RUNNING, CANCELLED, ERROR,
// FINISHED.
#include "vek/AtomicBits.h"
#include "vek/BaseExport.h"

#include <QString>

namespace vek {

struct VEK_BASE_EXPORT BaseThreadState {
    enum : unsigned int {
        INITIALIZED = 0x2,
        RUNNING = 0x4,
        CANCELLED = 0x8,
        ERROR = 0x10,
        FINISHED = 0x20
    };

    void set_initialized(bool on) { state.setFlag(INITIALIZED, on); }
    void set_running(bool on) { state.setFlag(RUNNING, on); }
    void set_cancelled(bool on) { state.setFlag(CANCELLED, on); }
    void set_error(bool on) { state.setFlag(ERROR, on); }
    void set_finished(bool on) { state.setFlag(FINISHED, on); }

    bool is_initialized() const { return state.isFlag(INITIALIZED); }
    bool is_running() const { return state.isFlag(RUNNING); }
    bool is_cancelled() const { return state.isFlag(CANCELLED); }
    bool is_error() const { return state.isFlag(ERROR); }
    bool is_finished() const { return state.isFlag(FINISHED); }

    // The word becomes 0 without notification.
    void reset_flags() { state.reset_flags(false); }

    QString toString() const { return bit_flags_as_string(state); }
    static QString bit_flags_as_string(const AtomicBits& bits);

    AtomicBits state{0};
};

class VEK_BASE_EXPORT BaseThread : public BaseThreadState {
public:
    // Sleeps up to ms milliseconds, returning early as soon as RUNNING is clear.
    void sleep_breakable(unsigned int ms) const;
    static bool wait_for_all(int msTimeout);
};

}  // namespace vek
