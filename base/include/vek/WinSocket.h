#pragma once
// A connected socket of the operating system (the name stays from the first platform).
#include "vek/BaseExport.h"
#include "vek/ServerSocket.h"
#include "vek/Socket.h"

#include <cstdint>

namespace vek {

struct VEK_BASE_EXPORT WinSocket : public Socket {
    std::uint64_t sock = 0;  // system handle; 0: none

    explicit WinSocket(std::uint64_t handle);
    WinSocket(const WinSocket&) = delete;
    WinSocket& operator=(const WinSocket&) = delete;
    ~WinSocket() override;

    // Never 0: a closed peer gives -1 with an ERROR line; a receive time-out -1 silently.
    int receive(void* buffer, int length, int flags) override;
    bool receiveMemBlock(XMem& block, int ms) override;
    bool sendMemBlock(XMem& block, int ms) override;
    XByteArray read(unsigned int n, int ms) override;
    XByteArray readAll(int ms) override;
    bool writeAll(const XByteArray& bytes, int ms) override;
    // A closed peer gives -1, never a signal.
    int send(const void* data, int length, int flags) override;
    void setTimeoutOption(unsigned int sec, unsigned int ms, bool forReceive) override;
    int close() override;
    void setNonblocking() override;  // makes the socket blocking
};

struct VEK_BASE_EXPORT WinServerSocket : public ServerSocket {
    unsigned char address[16] = {};  // the IPv4 address given to bind
    std::uint64_t sock = 0;          // listening handle; 0 before bind
    std::uint64_t acceptTimeoutMs = 1000;

    WinServerSocket() = default;
    WinServerSocket(const WinServerSocket&) = delete;
    WinServerSocket& operator=(const WinServerSocket&) = delete;
    ~WinServerSocket() override;  // closes an open socket

    Socket* accept(bool* timedOut) override;
    // Binds the given IPv4 address; an empty text binds 127.0.0.1.
    bool bind(int port, const QString& addressText) override;
    void listen(int backlog) override;
    void setTimeoutOption(unsigned int sec, unsigned int ms, bool forReceive) override;
    int close() override;
    void setNonblocking() override;  // makes the socket blocking
};

}  // namespace vek
