/*
 * Runs an XWorker's work() over and over on a thread of its own, and parks on _watcher while no
 * worker is set. setWorker and stopThread change the state first and then set the flag, so the
 * woken loop sees the new state. The worker is not owned or deleted here.
 */
#include "vek/XThreadWorker.h"

#include "vek/VekTime.h"
#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"

#include "tools/thread/SanitizerOrder.h"

namespace vek {

XAtomic<bool> XWorker::atomicDebugFlag{false};

XWorker::XWorker() {
    if (atomicDebugFlag) logDebugF("XWorker::XWorker");
}

XWorker::~XWorker() {
    if (atomicDebugFlag) logDebugF("XWorker::~XWorker");
}

int XWorker::work() {
    xSleep(1000);
    logDebugF("XWork::work - overwrite me!");
    return 0;
}

XThreadWorker::XThreadWorker() = default;

XThreadWorker::~XThreadWorker() {
    // 0 skips the timed wait; the unlimited wait below keeps the members alive until run() has
    // left.
    stopThread(0);
    wait();
}

// Does not wait for a work() call in progress, so the previous worker must stay alive until that
// call has returned.
void XThreadWorker::setWorker(XWorker* worker) {
    {
        QMutexLocker lock(&_mutex);
        _worker = worker;
    }
    _watcher.set_flags(1);
}

XWorker* XThreadWorker::worker() {
    QMutexLocker lock(&_mutex);
    return _worker;
}

void XThreadWorker::startThreadInitial() {
    // Set before the start, since run() would otherwise find false and leave at once.
    _running = true;
    start(QThread::InheritPriority);
}

void XThreadWorker::stopThread(unsigned long msWait) {
    _running = false;
    _watcher.set_flags(1);
    if (msWait != 0 && !wait(msWait))
        logWarningF("XThreadWorker::stopThread, thread not really finished");
}

bool XThreadWorker::isWorking() { return _running && worker() != nullptr; }

void XThreadWorker::moveQObject_to_this(QObject* object) {
    if (object == nullptr)
        nullPointerHandling("tools/thread/worker/XThreadWorker", 52, "object == NULL");
    object->moveToThread(this);
}

void XThreadWorker::run() {
    if (_trace) logDebugF("XThreadWorker::run");
    while (_running) {
        XWorker* current = worker();
        if (current != nullptr) {
            current->work();
            continue;
        }
        // Returns at once when a wake-up came before the wait, so none is lost.
        _watcher.wait_until_bit_is_set(1);
        // Cleared before worker() is read again: a worker set just before this line is already
        // stored and gets picked up.
        _watcher.set_flags(0);
        if (_trace) logDebugF("XThreadWorker::run, after state change");
    }
    if (_trace) logDebugF("XThreadWorker::~run");
    // Taken by the join (QThread::wait), which ends in the toolkit's own code.
    sanitizer::handedOver(this);
}

}  // namespace vek
