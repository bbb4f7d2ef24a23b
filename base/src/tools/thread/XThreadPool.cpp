/*
 * Wraps functions and lightweight tasks as runnables and queues them on this pool or on Qt's
 * global one. Each start passes the runnable to sanitizer::handedOver first, and
 * XFunctionRunner::run answers with sanitizer::taken. At the end of a run poolRunsEnded is handed
 * over, which the destructor and wait_for_all take after their wait.
 */
#include "vek/XThreadPool.h"

#include "vek/ExitHandling.h"
#include "vek/XLightweightThread.h"

#include "tools/thread/SanitizerOrder.h"

namespace vek {

XFunctionRunner::XFunctionRunner(const std::function<void()>& function) : _function(function) {}

// The base is built fresh rather than copied, so the auto-delete flag has to be carried over by
// hand.
XFunctionRunner::XFunctionRunner(const XFunctionRunner& other)
    : QRunnable(), _function(other._function) {
    setAutoDelete(other.autoDelete());
}

XFunctionRunner& XFunctionRunner::operator=(const XFunctionRunner& other) {
    _function = other._function;
    setAutoDelete(other.autoDelete());
    return *this;
}

XFunctionRunner::~XFunctionRunner() = default;

// An empty function throws std::bad_function_call here, as the caller was told.
void XFunctionRunner::run() {
    sanitizer::taken(this);
    _function();
    sanitizer::handedOver(sanitizer::poolRunsEnded());
}

XThreadPool::XThreadPool() : QThreadPool(nullptr) {}

XThreadPool::~XThreadPool() {
    // Waiting here, ahead of the wait in ~QThreadPool, puts the end of the runs before the taken
    // call below.
    waitForDone();
    sanitizer::taken(sanitizer::poolRunsEnded());
}

XFunctionRunner* XThreadPool::start(std::function<void()> function) {
    auto* runner = new XFunctionRunner(function);
    runner->setAutoDelete(true);
    sanitizer::handedOver(runner);
    QThreadPool::start(runner, 0);
    // The pool deletes the runner after its run, which may be over already, so callers must not
    // dereference this pointer.
    return runner;
}

XLightweightThread* XThreadPool::start_lwThread(XLightweightThread* task, bool autoDelete) {
    if (task == nullptr) nullPointerHandling("tools/thread/XThreadPool", 28, "lwThread == NULL");
    task->setAutoDelete(autoDelete);
    // Counted before the start, because the task can run and finish before QThreadPool::start
    // returns.
    ++task->_pendingRuns;
    sanitizer::handedOver(task);
    QThreadPool::start(task, 0);
    return task;
}

XFunctionRunner* XThreadPool::start_function_global(std::function<void()> function) {
    QThreadPool* daPool = QThreadPool::globalInstance();
    if (daPool == nullptr) nullPointerHandling("tools/thread/XThreadPool", 18, "daPool == NULL");
    auto* runner = new XFunctionRunner(function);
    runner->setAutoDelete(true);
    sanitizer::handedOver(runner);
    daPool->start(runner, 0);
    return runner;
}

bool XThreadPool::try_start_function_global(std::function<void()> function) {
    QThreadPool* daPool = QThreadPool::globalInstance();
    if (daPool == nullptr) return false;
    auto* runner = new XFunctionRunner(function);
    runner->setAutoDelete(true);
    sanitizer::handedOver(runner);
    // tryStart does not queue: with no thread free it returns false and the function is not run.
    if (daPool->tryStart(runner)) return true;
    delete runner;  // not taken: the pool owns it only once started
    return false;
}

XLightweightThread* XThreadPool::start_global(XLightweightThread* task, bool autoDelete) {
    if (task == nullptr) nullPointerHandling("tools/thread/XThreadPool", 37, "lwThread == NULL");
    task->setAutoDelete(autoDelete);
    QThreadPool* daPool = QThreadPool::globalInstance();
    if (daPool == nullptr) nullPointerHandling("tools/thread/XThreadPool", 45, "daPool == NULL");
    ++task->_pendingRuns;
    sanitizer::handedOver(task);
    daPool->start(task, 0);
    return task;
}

// Waits for everything in the global pool, whoever started it; false means the time ran out with
// work still active.
bool XThreadPool::wait_for_all(int msTimeout) {
    QThreadPool* daPool = QThreadPool::globalInstance();
    if (daPool == nullptr) return true;
    if (!daPool->waitForDone(msTimeout)) return false;
    sanitizer::taken(sanitizer::poolRunsEnded());
    return true;
}

}  // namespace vek
