#pragma once
// The listening side of the operating-system sockets.
#include "vek/BaseExport.h"
#include "vek/Socket.h"

namespace vek {

struct VEK_BASE_EXPORT ServerSocket : public Socket {
    ServerSocket() = default;
    ServerSocket(const ServerSocket&) = default;
    ServerSocket& operator=(const ServerSocket&) = default;
    ~ServerSocket() override;

    // A listener sends and receives nothing itself.
    bool receiveMemBlock(XMem&, int) override { return false; }
    bool sendMemBlock(XMem&, int) override { return false; }
    bool writeAll(const XByteArray&, int) override { return false; }
    XByteArray read(unsigned int, int) override { return XByteArray(); }
    XByteArray readAll(int) override { return XByteArray(); }

    // The next connection (owned by the caller), or null.
    virtual Socket* accept(bool* timedOut) = 0;
    virtual bool bind(int port, const QString& address) = 0;
    virtual void listen(int backlog) = 0;
};

}  // namespace vek
