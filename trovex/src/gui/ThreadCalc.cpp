#include "gui/ThreadCalc.h"

#include "vek/XThreadPool.h"

#include <QRunnable>

namespace trovex {

ThreadCalc::ThreadCalc() { setAutoDelete(false); }

ThreadCalc::~ThreadCalc() = default;

void ThreadCalc::start_shared(const std::shared_ptr<ThreadCalc>& job) {
    job->reuse();
    // Marked running before the pool takes it, so that a poll right after the start sees it.
    job->setRunning(true);
    vek::XThreadPool::start_function_global([job] { static_cast<QRunnable&>(*job).run(); });
}

void ThreadCalc::runCustom() {
    // calc raises the run flag itself: a cancel before the pool took the job would be lost.
    if (!flagRun.get()) return;
    checkSum.calc(flagRun, percent);
}

}  // namespace trovex
