#include "vek/XFunctionWorker.h"

#include "vek/inline/Logger_inline.h"

#include "tools/thread/SanitizerOrder.h"

namespace vek {

XFunctionWorker::XFunctionWorker() = default;

XFunctionWorker::~XFunctionWorker() {
    stopThread();
    wait();
}

void XFunctionWorker::setWorker(std::function<int()> function) {
    {
        QMutexLocker lock(&_mutex);
        _function = std::move(function);
    }
    _watcher.set_flags(1);
}

std::function<int()> XFunctionWorker::worker() {
    QMutexLocker lock(&_mutex);
    return _function;
}

void XFunctionWorker::startThreadInitial() {
    _running = true;
    start(QThread::InheritPriority);
}

void XFunctionWorker::stopThread() {
    _running = false;
    _watcher.set_flags(1);
}

bool XFunctionWorker::isWorking() { return _running && bool(worker()); }

void XFunctionWorker::run() {
    if (_trace) logDebugF("XFunctionWorker::run");
    while (_running) {
        // Called outside the mutex, so the function may replace itself.
        const std::function<int()> current = worker();
        if (current) {
            current();
            if (_trace) logDebugF("XFunctionWorker::run, after 'work'");
            continue;
        }
        // Returns at once when a wake-up came before the wait, so none is lost.
        _watcher.wait_until_bit_is_set(1);
        _watcher.set_flags(0);
        if (_trace) logDebugF("XFunctionWorker::run, after state change");
    }
    if (_trace) logDebugF("XFunctionWorker::~run");
    // Taken by the join (QThread::wait), which ends in the toolkit's own code.
    sanitizer::handedOver(this);
}

}  // namespace vek
