#pragma once
// The toolkit thread that runs the work of one vek::XThread.
#include <QSemaphore>
#include <QThread>

namespace vek {

class XThread;

class HelperThread : public QThread {
public:
    explicit HelperThread(XThread* owner) : _owner(owner) {}
    ~HelperThread() override;

    // Blocks until the new thread has marked its owner RUNNING, so a stop right after start
    // is never lost.
    void waitBegun() { _begun.acquire(); }

protected:
    void run() override;

private:
    XThread* _owner;
    QSemaphore _begun;
};

}  // namespace vek
