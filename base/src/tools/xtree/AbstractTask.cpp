/*
 * Holds the state that a background task shares with the code watching it: an error code, a run
 * state, a stopwatch, a timeout and a future for the result. finish() stops the clock and marks
 * the end, after which isOK() can give a meaningful answer. Progress travels the other way, from
 * the task through a call posted to the GUI thread to the listeners. Such a call can outlive the
 * task, so it goes through a separately owned life object instead of the task pointer.
 */
#include "vek/AbstractTask.h"

#include "vek/GuiThread.h"
#include "vek/inline/Logger_inline.h"

#include <mutex>

namespace vek {

namespace detail {
// Reached by progress calls posted to the GUI thread; the task clears the target when it is
// destroyed, so a late call finds nothing to fire.
struct AbstractTaskLife {
    // Recursive, so a listener that destroys the task inside the GUI call can enter the
    // destructor's lock on the same thread without deadlock.
    std::recursive_mutex mutex;
    AbstractTask* target;
    explicit AbstractTaskLife(AbstractTask* task) : target(task) {}
};
}  // namespace detail

AbstractTask::AbstractTask() : life_(std::make_shared<detail::AbstractTaskLife>(this)) {
    if (atomicFlagDebug) logDebugF("AbstractTask::AbstractTask()");
}

AbstractTask::~AbstractTask() {
    if (atomicFlagDebug) logDebugF("AbstractTask::~AbstractTask()");
    // Waits for a progress call running in the GUI thread, then shuts out later ones.
    std::lock_guard<std::recursive_mutex> lock(life_->mutex);
    life_->target = nullptr;
}

void AbstractTask::setError(std::int32_t code) {
    if (atomicFlagDebug) logDebugF("AbstractTask::setError:$", code);
    error_.store(code);
}

void AbstractTask::setCancel() {
    if (atomicFlagDebug) logDebugF("AbstractTask::setCancel");
    // Only records the code; nothing here interrupts a running thread.
    setError(CANCEL);
}

QString AbstractTask::errorToString(std::int32_t code) {
    switch (code) {
    case TIMEOUT: return QStringLiteral("TIMEOUT");
    case SIZE: return QStringLiteral("SIZE");
    case MEMORY: return QStringLiteral("MEMORY");
    case FILE_NOT_FOUND: return QStringLiteral("FILE_NOT_FOUND");
    case READ: return QStringLiteral("READ");
    case READ_RESOURCE: return QStringLiteral("READ_RESOURCE");
    case READ_EOF: return QStringLiteral("READ_EOF");
    case WRITE: return QStringLiteral("WRITE");
    case PARSER: return QStringLiteral("PARSER");
    case CANCEL: return QStringLiteral("CANCEL");
    default: return xprintF("UNKNOWN-TASK-ERROR:$", code);
    }
}

void AbstractTask::finish() {
    stopwatch_.stop();
    taskState_.store(FINISHED);
}

bool AbstractTask::timeIsUP() const {
    // The limit itself counts as expired: with a timeout of 500 ms, 499 gives false and 500 gives
    // true.
    return stopwatch_.delta_now_milliSeconds() >= timeout_.load();
}

std::uint64_t AbstractTask::elapsedTime() const { return stopwatch_.elapsed_time_milliSeconds(); }

bool AbstractTask::waitUntil(std::chrono::system_clock::time_point deadline) const {
    if (!result_.valid()) return false;  // nothing attached: never ready
    // A deferred future reports neither ready nor timeout, so it counts as not ready too.
    return result_.wait_until(deadline) == std::future_status::ready;
}

bool AbstractTask::wait_for_microseconds(std::uint64_t microseconds) const {
    return waitUntil(std::chrono::system_clock::now() + std::chrono::microseconds(microseconds));
}

bool AbstractTask::wait_for_milliseconds(std::uint64_t milliseconds) const {
    if (atomicFlagDebug) logDebugF("AbstractTask::wait_for_milliseconds, ms:$", milliseconds);
    return waitUntil(std::chrono::system_clock::now() + std::chrono::milliseconds(milliseconds));
}

// Needs finish() first: while the stopwatch runs, the answer is false whatever the error code
// says.
bool AbstractTask::isOK() const {
    if (!stopwatch_.isStopped()) {
        logErrorF("AbstractTask::isOK(), !stopwatch.isStopped()");
        stopwatch_.show(4);
        return false;
    }
    // A stopped clock does not prove that the future is ready, so it gets a few microseconds to
    // become so.
    if (!wait_for_microseconds(3)) return false;
    return error_.load() == 0;
}

namespace {
// Posts one call of a task's listeners to the GUI thread; a task destroyed meanwhile is skipped.
template <typename CallBack, typename Value>
void fireInGuiThread(const std::shared_ptr<detail::AbstractTaskLife>& task,
                     XEventListener<CallBack> AbstractTask::*listeners, Value value) {
    // The posted call holds only a weak reference, so a waiting call does not keep the life object
    // in memory.
    std::weak_ptr<detail::AbstractTaskLife> weak = task;
    qt::run_in_Gui_Thread(
        [weak, listeners, value]() {
            // Declared before the lock, so it is released after it and the mutex still exists when
            // it is unlocked.
            const std::shared_ptr<detail::AbstractTaskLife> life = weak.lock();
            if (!life) return;
            std::lock_guard<std::recursive_mutex> lock(life->mutex);
            if (life->target == nullptr) return;
            // The member pointer is applied only now, once the target is known to exist and the
            // lock keeps its destructor waiting.
            XEventListener<CallBack>& list = life->target->*listeners;
            if (list.isEnabled()) list.fire(value);
        },
        0);
}
}  // namespace

void AbstractTask::fireProgress(std::uint32_t value) {
    fireInGuiThread(life_, &AbstractTask::listenerProgress, value);
}

void AbstractTask::fireProgressString(const QString& text) {
    // The text is captured by value, because the caller's string may be gone when the GUI thread
    // runs the call.
    fireInGuiThread(life_, &AbstractTask::listenerProgressString, text);
}

QString AbstractTask::toString() const {
    if (taskState_.load() == INITIALIZED) return QStringLiteral("TASK is initialized");
    const QString ready =
        wait_for_microseconds(1) ? QStringLiteral("true") : QStringLiteral("false");
    const std::int32_t code = error_.load();
    if (code <= 0) return QStringLiteral("TASK is ready:") + ready;
    return xprintF("TASK is ready:$, error code:$, error: '$'", ready, code, errorToString(code));
}

}  // namespace vek
