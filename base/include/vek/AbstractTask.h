#pragma once
// Base of a unit of background work that other threads watch: state (initialized, busy,
// finished), an error code with fixed texts, a time-out on a stopwatch, a one-shot result
// holder to wait on with a deadline, and progress listeners that run in the GUI thread.
// Progress handed to the GUI thread reaches the task only while it exists: a call posted
// before the task was destroyed is skipped.
#include "vek/BaseExport.h"
#include "vek/XAtomic.h"
#include "vek/XEventListener.h"
#include "vek/XStopwatch.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>

namespace vek {

namespace detail {
struct AbstractTaskLife;
}

class VEK_BASE_EXPORT AbstractTask {
public:
    enum : std::uint32_t { INITIALIZED = 0, BUSY = 1, FINISHED = 2 };
    enum : std::int32_t {
        NO_ERROR = 0,
        TIMEOUT = 1,
        SIZE = 2,
        MEMORY = 3,
        FILE_NOT_FOUND = 4,
        READ = 5,
        READ_RESOURCE = 6,
        READ_EOF = 7,
        WRITE = 8,
        PARSER = 9,
        CANCEL = 10
    };
    using ProgressCallBack = std::function<void(std::uint32_t)>;
    using ProgressStringCallBack = std::function<void(const QString&)>;

    // Trace lines of construction, destruction, setCancel, setError and the waits.
    static XAtomic<bool> atomicFlagDebug;

    virtual ~AbstractTask();
    AbstractTask(const AbstractTask&) = delete;
    AbstractTask& operator=(const AbstractTask&) = delete;

    // "TASK is initialized", "TASK is ready:true" or "TASK is ready:false, error code:4,
    // error: 'FILE_NOT_FOUND'".
    virtual QString toString() const;

    std::uint32_t error() const { return std::uint32_t(error_.load()); }
    bool isError() const { return error_.load() != 0; }
    bool isCancelled() const { return error_.load() == CANCEL; }
    void setError(std::int32_t code);
    void setCancel();  // the work polls isCancelled and ends itself
    QString errorAsString() const { return errorToString(error_.load()); }
    static QString errorToString(std::int32_t code);

    std::uint32_t taskState() const { return taskState_.load(); }
    void setTaskState(std::uint32_t state) { taskState_.store(state); }
    bool isInitialized() const { return taskState_.load() == INITIALIZED; }
    bool isBusy() const { return taskState_.load() == BUSY; }
    bool isFinished() const { return taskState_.load() == FINISHED; }
    void finish();  // stops the stopwatch, state FINISHED

    std::uint64_t timeout() const { return timeout_.load(); }
    void setTimeout(std::uint64_t milliseconds) { timeout_.store(milliseconds); }
    bool timeIsUP() const;
    std::uint64_t elapsedTime() const;  // milliseconds from start to stop

    // True when the result is ready by the deadline; false on time-out, for a deferred
    // result and when no result holder is attached.
    bool wait_for_microseconds(std::uint64_t microseconds) const;
    bool wait_for_milliseconds(std::uint64_t milliseconds) const;
    // The stopwatch is stopped and the result ready without an error.
    bool isOK() const;

    // Calls the listeners in the GUI thread: at once there, posted from other threads.
    void fireProgress(std::uint32_t value);
    void fireProgressString(const QString& text);

    const XStopwatch& stopwatch() const { return stopwatch_; }
    XStopwatch& stopwatch() { return stopwatch_; }
    const std::shared_future<void>& result() const { return result_; }

    XEventListener<ProgressCallBack> listenerProgress;
    XEventListener<ProgressStringCallBack> listenerProgressString;

protected:
    AbstractTask();
    // The derived task attaches its result holder before it leaves INITIALIZED.
    void setResult(std::shared_future<void> result) { result_ = std::move(result); }

private:
    bool waitUntil(std::chrono::system_clock::time_point deadline) const;

    std::atomic<std::int32_t> error_{0};
    std::shared_future<void> result_;
    std::atomic<std::uint64_t> timeout_{0};
    std::atomic<std::uint32_t> taskState_{INITIALIZED};
    XStopwatch stopwatch_;
    std::shared_ptr<detail::AbstractTaskLife> life_;
};

}  // namespace vek
