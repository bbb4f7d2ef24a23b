#include "vek/XLightweightThread.h"

#include "vek/GuiThread.h"
#include "vek/VekTime.h"
#include "vek/inline/Logger_inline.h"

#include "tools/thread/SanitizerOrder.h"

#include <QMutex>
#include <QThread>

namespace vek {

// Lets firings posted to the GUI thread find out whether their task still exists. The task
// clears the pointer under the mutex when it goes away, so a firing never runs on a freed task
// and the task is not freed while one of its firings runs.
struct XLightweightThread::Guard {
    QRecursiveMutex mutex;
    XLightweightThread* task = nullptr;

    void fire(bool started) {
        QMutexLocker lock(&mutex);
        if (task == nullptr) return;
        if (started)
            task->listenerStarted.fire();
        else
            task->listenerFinished.fire();
    }
};

XLightweightThread::XLightweightThread() : _guard(std::make_shared<Guard>()) {
    _guard->task = this;
    // Set without notifying anybody: emit-changes is still off.
    setInitialized(true);
}

XLightweightThread::XLightweightThread(XLightweightThread&& other)
    : QRunnable(),
      AbstractThread(),
      listenerStarted(std::move(other.listenerStarted)),
      listenerFinished(std::move(other.listenerFinished)),
      _guard(std::make_shared<Guard>()) {
    _guard->task = this;
    // A moved-into list stays disabled until enabled; this task's lists are usable at once.
    listenerStarted.enable(true);
    listenerFinished.enable(true);
}

XLightweightThread& XLightweightThread::operator=(XLightweightThread&& other) {
    if (this != &other) {
        listenerStarted.exchange(other.listenerStarted);
        listenerFinished.exchange(other.listenerFinished);
    }
    return *this;
}

XLightweightThread::~XLightweightThread() {
    // Waits for a firing that runs in the GUI thread right now; later ones find no task.
    QMutexLocker lock(&_guard->mutex);
    _guard->task = nullptr;
}

void XLightweightThread::run() {
    sanitizer::taken(this);
    setFinished(false);
    setRunning(true);
    runCustom();
    setRunning(false);
    setFinished(true);
    sanitizer::handedOver(sanitizer::poolRunsEnded());
    // The last touch of the task: a waiter may free it from here on.
    int pending = _pendingRuns.load();
    while (pending > 0 && !_pendingRuns.compare_exchange_weak(pending, pending - 1)) {
    }
}

bool XLightweightThread::wait_left(int ms) const {
    const std::uint64_t until = getMicroseconds() + static_cast<std::uint64_t>(ms) * 1000u;
    // The tail of a run takes microseconds: yield first, then sleep for a longer run.
    for (int polls = 0; !is_left(); ++polls) {
        if (ms >= 0 && getMicroseconds() >= until) return false;
        if (polls < 100)
            QThread::yieldCurrentThread();
        else
            QThread::msleep(1);
    }
    return true;
}

void XLightweightThread::runCustom() { logDebugF("XLightweightThread::run_custom, override me"); }

void XLightweightThread::reuse() {
    setFinished(false);
    setRunning(false);
}

void XLightweightThread::prepareListener(bool on) {
    if (on) {
        std::shared_ptr<Guard> guard = _guard;
        _idListener = _state.listenerChanged.set(
            [this, guard](const BitFlags<unsigned int>&, const BitFlags<unsigned int>&) {
                const unsigned int word = _state.flags();
                if (word & FINISHED) qt::run_in_Gui_Thread([guard] { guard->fire(false); }, 0);
                if (word & RUNNING) qt::run_in_Gui_Thread([guard] { guard->fire(true); }, 0);
            });
        return;
    }
    if (_state.listenerChanged.removeListener(_idListener))
        logDebugF("XLightweightThread::prepareListener, listener removed");
}

void XLightweightThread::enableListener(bool on) { _state.setEmitChanges(on); }

QString XLightweightThread::toString() const { return AbstractThread::toString(); }

}  // namespace vek
