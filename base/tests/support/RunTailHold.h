#pragma once
// Holds a pool task's run in its tail: the change callback of its FINISHED bit runs in the pool
// thread after the bit is visible and before the run has left the task. A test can then look
// at the task while the pool thread still uses it, and let it go on.
#include "vek/AbstractThread.h"
#include "vek/BitFlags.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace vektest {

class RunTailHold {
public:
    // Switches the task's change callbacks on; only FINISHED being set is held.
    template <class Task>
    void attach(Task& task) {
        task.bits().listenerChanged +=
            [this](const vek::BitFlags<unsigned int>&, const vek::BitFlags<unsigned int>& after) {
                if (after.isFlag(vek::AbstractThread::FINISHED)) hold();
            };
        task.enableListener(true);
    }
    // True once a run is held (at most 30 s).
    bool waitHeld() {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [this] { return held_; });
    }
    void release() {
        std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    void hold() {
        std::unique_lock<std::mutex> lock(mutex_);
        held_ = true;
        changed_.notify_all();
        changed_.wait_for(lock, std::chrono::seconds(30), [this] { return released_; });
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool released_ = false;
};

}  // namespace vektest
