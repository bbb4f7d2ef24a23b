#pragma once
// Starts pool tasks and plain functions on the toolkit's global pool or on a pool of its own.
#include "vek/BaseExport.h"

#include <QRunnable>
#include <QThreadPool>

#include <functional>

namespace vek {

class XLightweightThread;

// Runs one function on a pool thread.
class VEK_BASE_EXPORT XFunctionRunner : public QRunnable {
public:
    explicit XFunctionRunner(const std::function<void()>& function);
    XFunctionRunner(const XFunctionRunner& other);
    XFunctionRunner& operator=(const XFunctionRunner& other);
    ~XFunctionRunner() override;

    void run() override;

private:
    std::function<void()> _function;
};

class VEK_BASE_EXPORT XThreadPool : public QThreadPool {
public:
    XThreadPool();
    ~XThreadPool() override;

    // Wraps the function in an auto-deleting runner; the pointer is not used after it ran.
    XFunctionRunner* start(std::function<void()> function);
    XLightweightThread* start_lwThread(XLightweightThread* task, bool autoDelete);

    static XFunctionRunner* start_function_global(std::function<void()> function);
    // Runs the function on the global pool only where a thread is free now; false (the function
    // not run, nothing queued) when every thread is busy.
    static bool try_start_function_global(std::function<void()> function);
    static XLightweightThread* start_global(XLightweightThread* task, bool autoDelete);
    // Waits until the global pool has no active task, at most msTimeout ms (-1: for ever).
    static bool wait_for_all(int msTimeout);
};

}  // namespace vek
