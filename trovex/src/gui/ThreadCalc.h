#pragma once
// One checksum job of the properties window as a pool task: the job, whether the user chose
// its algorithm, and the run flag and percent shared with the pool thread.
#include "vek/CheckSum.h"
#include "vek/XAtomic.h"
#include "vek/XLightweightThread.h"

#include <memory>

namespace trovex {

class ThreadCalc : public vek::XLightweightThread {
public:
    ThreadCalc();
    ~ThreadCalc() override;

    // Runs the task on the global pool; the pool keeps the job alive until it ends, so the
    // window may go first.
    static void start_shared(const std::shared_ptr<ThreadCalc>& job);

    vek::CheckSum checkSum;
    vek::XAtomic<bool> flagEnabled{false};
    vek::XAtomic<bool> flagRun{false};
    vek::XAtomic<int> percent{0};

protected:
    void runCustom() override;
};

}  // namespace trovex
