#include "vek/XThread.h"

#include "HelperThread.h"
#include "vek/Platform.h"
#include "vek/VekTime.h"
#include "vek/XStringStream.h"
#include "vek/inline/Logger_inline.h"

#include "tools/thread/SanitizerOrder.h"

namespace vek {

HelperThread::~HelperThread() = default;

void HelperThread::run() {
    _owner->setRunning(true);
    _owner->setJoined(false);
    _owner->_threadId.store(getCurrentThreadID());
    _begun.release();
    _owner->run();
    _owner->setRunning(false);
    _owner->setFinished(true);
    _owner->afterRun();
    // Taken by the join (QThread::wait), which ends in the toolkit's own code.
    sanitizer::handedOver(this);
}

XThread::XThread() { setInitialized(true); }

XThread::~XThread() { stopJoin(); }

QString XThread::toString() const { return xprintF("XTHREAD [$]", _threadId.load()); }

void XThread::start() {
    QMutexLocker lock(&_mutex);
    if (_thread != nullptr) {
        if (isRunning()) return;
        if (isFinished() && !isJoined()) return;
        // Ended but never joined and not marked finished cannot happen; join stale ones.
        joinThread();
    }
    _thread = new HelperThread(this);
    _thread->start(QThread::InheritPriority);
    _thread->waitBegun();
}

bool XThread::isOwnThread() const {
    // _thread does not change while its own thread runs, so this read needs no lock.
    return _thread != nullptr && QThread::currentThread() == _thread;
}

void XThread::stop() {
    // From its own work: stopJoin may hold the mutex while it waits for this very thread.
    if (isOwnThread()) {
        setRunning(false);
        return;
    }
    QMutexLocker lock(&_mutex);
    if (_thread != nullptr && isRunning()) setRunning(false);
}

void XThread::join() {
    // A thread cannot wait for itself.
    if (isOwnThread()) return;
    QMutexLocker lock(&_mutex);
    if (_thread == nullptr || isRunning() || isJoined()) return;
    joinThread();
}

void XThread::stopJoin() {
    // From its own work (a fatal path ending the process, say) only the stop is possible.
    if (isOwnThread()) {
        setRunning(false);
        return;
    }
    QMutexLocker lock(&_mutex);
    if (_thread == nullptr) return;
    if (isRunning()) {
        setRunning(false);
        joinThread();
    } else if (!isJoined()) {
        joinThread();
    }
}

void XThread::joinThread() {
    _thread->wait();
    delete _thread;
    _thread = nullptr;
    setJoined(true);
}

void XThread::run() {
    logDebugF("XThread::run - overwrite me");
    while (isRunning()) {
        xSleep(1000);
        logDebugF("XThread::run, *this thread has _threadId:$", _threadId.load());
    }
    logDebugF("XThread::~run - overwrite me");
}

}  // namespace vek
