#pragma once
// Test support for socket tests: loopback addresses only, every wait bounded.
#include <QHostAddress>
#include <QTcpServer>
#include <QThread>

#include <utility>

namespace vektest {

// A loopback port nobody listens on right now (the system picks it, then it is released).
inline quint16 freeLoopbackPort(const QHostAddress& address = QHostAddress::LocalHost) {
    QTcpServer probe;
    if (!probe.listen(address, 0)) return 0;
    return probe.serverPort();
}

// Runs a function on a thread of its own; the destructor waits for it (at most 20 s).
class PeerThread {
public:
    template <typename F>
    explicit PeerThread(F&& fn) : thread_(QThread::create(std::forward<F>(fn))) {
        thread_->start();
    }
    ~PeerThread() {
        thread_->wait(20000);
        delete thread_;
    }
    PeerThread(const PeerThread&) = delete;
    PeerThread& operator=(const PeerThread&) = delete;
    bool wait(unsigned long ms = 20000) { return thread_->wait(ms); }

private:
    QThread* thread_;
};

}  // namespace vektest
