#pragma once
// A dedicated toolkit thread with start, cooperative stop (clearing RUNNING) and join.
#include "vek/AbstractThread.h"
#include "vek/BaseExport.h"

#include <QMutex>

#include <atomic>

namespace vek {

class HelperThread;

class VEK_BASE_EXPORT XThread : public AbstractThread {
public:
    XThread();
    XThread(const XThread&) = delete;
    XThread& operator=(const XThread&) = delete;

    QString toString() const override;
    // Stops and joins. A derived class whose run() reads its own members stops and joins in
    // its own destructor, before those members go away.
    virtual ~XThread();

    virtual void start();
    virtual void stop();
    virtual void join();
    virtual void stopJoin();

    unsigned int threadID() const { return _threadId.load(); }

protected:
    virtual void run();
    virtual void afterRun() {}

private:
    friend class HelperThread;
    bool isOwnThread() const;
    void joinThread();

    std::atomic<unsigned int> _threadId{0};
    HelperThread* _thread = nullptr;
    QMutex _mutex;
};

}  // namespace vek
