#include "vek/XLightweightThread.h"

#include "vek/GuiThread.h"
#include "vek/inline/Logger_inline.h"

#include <QMutex>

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
    setFinished(false);
    setRunning(true);
    runCustom();
    setRunning(false);
    setFinished(true);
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
