#pragma once
// A dedicated thread that calls its function back to back and sleeps while it has none.
#include "vek/AtomicBitsWatcher.h"
#include "vek/BaseExport.h"

#include <QMutex>
#include <QThread>

#include <atomic>
#include <functional>

namespace vek {

class VEK_BASE_EXPORT XFunctionWorker : public QThread {
public:
    XFunctionWorker();
    // Stops the loop and waits for it: a running toolkit thread must not be destroyed.
    ~XFunctionWorker() override;

    // An empty function lets the loop sleep.
    void setWorker(std::function<int()> function);
    std::function<int()> worker();

    void startThreadInitial();
    void stopThread();
    bool isWorking();

    void setTrace(bool on) { _trace = on; }

protected:
    void run() override;

private:
    std::atomic<bool> _trace{false};
    QMutex _mutex;
    std::function<int()> _function;
    AtomicBitsWatcher _watcher{0};
    std::atomic<bool> _running{false};
};

}  // namespace vek
