#pragma once
// A dedicated thread that calls its worker's work() back to back and sleeps while it has none.
#include "vek/AtomicBitsWatcher.h"
#include "vek/BaseExport.h"
#include "vek/XAtomic.h"

#include <QMutex>
#include <QThread>

#include <atomic>

namespace vek {

class VEK_BASE_EXPORT XWorker {
public:
    XWorker();
    virtual ~XWorker();
    // One step of work; it blocks or sleeps between steps itself. The default sleeps 1000 ms.
    virtual int work();

    static XAtomic<bool> atomicDebugFlag;
};

class VEK_BASE_EXPORT XThreadWorker : public QThread {
public:
    XThreadWorker();
    // Stops the loop and waits for it: a running toolkit thread must not be destroyed.
    ~XThreadWorker() override;

    // Not owned; null lets the loop sleep.
    void setWorker(XWorker* worker);
    XWorker* worker();

    void startThreadInitial();
    // msWait 0: no waiting; otherwise warns when the thread has not ended within msWait ms.
    void stopThread(unsigned long msWait);
    bool isWorking();
    void moveQObject_to_this(QObject* object);

    void setTrace(bool on) { _trace = on; }

protected:
    void run() override;

private:
    QMutex _mutex;
    XWorker* _worker = nullptr;
    AtomicBitsWatcher _watcher{0};
    std::atomic<bool> _running{false};
    std::atomic<bool> _trace{false};
};

}  // namespace vek
