// The operating-system sockets over POSIX: blocking sockets with receive and send time-outs,
// connects bounded by a wait, every descriptor close-on-exec, no SIGPIPE on a closed peer.
#include "vek/WinSocket.h"

#include "vek/ExitHandling.h"
#include "vek/VekTime.h"
#include "vek/XMem.h"
#include "vek/inline/Logger_inline.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace vek {

namespace {

// A handle made here is a non-negative descriptor widened to 64 bits, so narrowing it gives the
// same descriptor back.
int fdOf(std::uint64_t handle) { return static_cast<int>(handle); }

// Nothing to start on this system; the guard keeps the one-time start of the interface.
void startSocketLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {});
}

// Reads the flags first and changes O_NONBLOCK alone, so the other status flags survive. Returns
// -1 with errno set when either fcntl call fails.
int setBlocking(int fd, bool blocking) {
    const int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0) return -1;
    const int wanted = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    return ::fcntl(fd, F_SETFL, wanted);
}

// The text is copied into a QString at once, because strerror may reuse its buffer on the next
// call.
QString errnoMessage(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// Handle 0 means "no socket" to the callers; a descriptor 0 (standard input closed) moves up.
int aboveZero(int fd) {
    // A negative descriptor passes through as well, so callers wrap the creating call and test the
    // result once.
    if (fd != 0) return fd;
    // Takes the lowest free descriptor from 1 upwards: with 1 and 2 in use, 0 becomes 3. A plain
    // dup would drop the close-on-exec flag.
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 1);
    ::close(fd);
    return moved;
}

}  // namespace

// ---- connected socket ----

WinSocket::WinSocket(std::uint64_t handle) : sock(handle) {}

WinSocket::~WinSocket() {
    if (sock != 0) close();
}

// Returns the number of bytes read, which may be fewer than asked for. A time-out, an error and a
// connection ended by the peer all give -1; 0 comes back only when length is 0.
int WinSocket::receive(void* buffer, int length, int flags) {
    if (sock == 0 || length < 0) return -1;
    ssize_t r;
    // A signal that interrupts the wait is no failure. The call is repeated, and the receive
    // time-out starts afresh.
    do {
        r = ::recv(fdOf(sock), buffer, static_cast<size_t>(length), flags);
    } while (r < 0 && errno == EINTR);
    if (r < 0) {
        // Copied before logging, which could change errno.
        const int err = errno;
        if (err == EAGAIN || err == EWOULDBLOCK) return -1;  // the receive time-out
        logErrorF("WinSocket::receive, NOT TIMEOUT, result == -1, problem,WSAGetLastError, err:$",
                  err);
        return -1;
    }
    if (r == 0 && length > 0) {
        logErrorF("WinSocket::receive, result == 0, problem,WSAGetLastError, err:$", errno);
        return -1;
    }
    return static_cast<int>(r);
}

// May accept only part of the data; the return value is the count taken, and writeAll() loops over
// the rest. Writing to a closed peer gives -1 with EPIPE, since MSG_NOSIGNAL holds back the signal
// that would end the process.
int WinSocket::send(const void* data, int length, int flags) {
    if (sock == 0 || length < 0) return -1;
    ssize_t r;
    do {
        r = ::send(fdOf(sock), data, static_cast<size_t>(length), flags | MSG_NOSIGNAL);
    } while (r < 0 && errno == EINTR);
    return static_cast<int>(r);
}

void WinSocket::setTimeoutOption(unsigned int sec, unsigned int ms, bool forReceive) {
    if (sock == 0) return;
    // Both parts are joined and split again because tv_usec must stay below one million: sec 1 and
    // ms 2500 make 3500, thus 3 s and 500000 us. The 64-bit sum keeps sec * 1000 from overflowing.
    // A total of 0 means no time-out to the system, so calls then block without limit.
    const std::uint64_t total = static_cast<std::uint64_t>(sec) * 1000u + ms;
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(total / 1000u);
    tv.tv_usec = static_cast<suseconds_t>((total % 1000u) * 1000u);
    const int r = ::setsockopt(fdOf(sock), SOL_SOCKET, forReceive ? SO_RCVTIMEO : SO_SNDTIMEO,
                               &tv, sizeof(tv));
    if (r != 0) {
        logErrorF("WinSocket::setTimeoutOption, sec:$, ms:$ result == -1, problem,WSAGetLastError, "
                  "err:$",
                  sec, ms, errno);
        return;
    }
    // Recorded only once the system has accepted the value; a send time-out is not kept.
    if (forReceive) receiveTimeoutMs = static_cast<unsigned int>(total);
}

// Returns -1 when no socket is open, so a second call does no harm to other descriptors.
int WinSocket::close() {
    if (sock == 0) return -1;
    const int r = ::close(fdOf(sock));
    if (r != 0) logErrorF("WinSocket::close, problem, err:$", errno);
    // Cleared even when ::close failed: the number may already belong to a descriptor opened by
    // another thread, and a retry would close that one.
    sock = 0;
    return r;
}

// The caller gets no failure result: a missing socket or a refused mode change ends in
// fatalExit().
void WinSocket::setNonblocking() {
    if (sock != 0 && setBlocking(fdOf(sock), true) == 0) {
        logDebugF("WinSocket::setNonblocking - OK");
        return;
    }
    logErrorF("WinSocket::setNonblocking - problems");
    fatalExit(EXIT_VEK_GENERAL);
}

// True does not mean that data arrived. A time-out and an ended connection also return true and
// are told apart by the error set in the block; false stands for a block already in error, no
// socket, or another receive error.
bool WinSocket::receiveMemBlock(XMem& block, int ms) {
    if (block.isError()) {
        logErrorF("WinSocket::receiveMemBlock, mem:$", block.toString(5, 5, false, true, false));
        return false;
    }
    if (sock == 0) {
        block.setVekError(VEK_ERROR_NOT_INITIALIZED);
        logErrorF("WinSocket::receiveMemBlock, sock == 0!!!");
        return false;
    }
    setTimeoutMilliSeconds(static_cast<unsigned int>(ms), true);
    const std::size_t length = static_cast<std::size_t>(block.length());
    ssize_t r;
    do {
        r = ::recv(fdOf(sock), block.mem(), length, 0);
    } while (r < 0 && errno == EINTR);
    if (r == 0) {
        logWarningF("WinSocket::receiveMemBlock, result == 0");
        block.setVekError(VEK_ERROR_BUFFER_EMPTY);
        return true;
    }
    if (r > 0) return true;
    // Kept before the calls on the block, which could change errno.
    const int err = errno;
    block.setVekError(VEK_ERROR_TIMEOUT);
    if (err == EAGAIN || err == EWOULDBLOCK) return true;
    block.setErrno(err);
    logWarningF("WinSocket::receiveMemBlock, result == -1");
    return false;
}

// A send time-out returns false here with its errno in the block, whereas receiveMemBlock()
// returns true for a receive time-out.
bool WinSocket::sendMemBlock(XMem& block, int ms) {
    if (block.isError()) {
        logErrorF("WinSocket::sendMemBlock, mem:$", block.toString(5, 5, false, true, false));
        return false;
    }
    if (sock == 0) {
        block.setVekError(VEK_ERROR_NOT_INITIALIZED);
        logErrorF("WinSocket::sendMemBlock, sock == 0!!!");
        return false;
    }
    // With ms 0 the send time-out set earlier stays in force; receiveMemBlock() applies its value
    // even when it is 0.
    if (ms != 0) setTimeoutMilliSeconds(static_cast<unsigned int>(ms), false);
    ssize_t r;
    do {
        r = ::send(fdOf(sock), block.mem(), static_cast<std::size_t>(block.length()),
                   MSG_NOSIGNAL);
    } while (r < 0 && errno == EINTR);
    if (r < 0) {
        block.setErrno(errno);
        return false;
    }
    return true;
}

// Makes one receive, so the result holds between 0 and n bytes. It is empty for n 0, for an n that
// does not fit an int, and on time-out, error or an ended connection.
XByteArray WinSocket::read(unsigned int n, int ms) {
    XByteArray out;
    if (n == 0 || n > 0x7FFFFFFFu) return out;
    out.resize(static_cast<int>(n));
    setTimeoutMilliSeconds(static_cast<unsigned int>(ms < 0 ? 0 : ms), true);
    const int r = receive(out.data(), static_cast<int>(n), 0);
    // Cuts the buffer to what arrived: with n 100 and 40 bytes received, 40 remain. The -1 of a
    // failure becomes size 0.
    out.resize(r > 0 ? r : 0);
    return out;
}

// Collects until receive() reports a time-out, an error or the end of the connection, and keeps
// what came before that. The limit holds for one receive, not for the whole call: a peer that
// sends a byte shortly before each time-out keeps the loop going.
XByteArray WinSocket::readAll(int ms) {
    XByteArray out;
    setTimeoutMilliSeconds(static_cast<unsigned int>(ms < 0 ? 0 : ms), true);
    char chunk[4096];
    for (;;) {
        const int r = receive(chunk, sizeof(chunk), 0);
        if (r <= 0) break;
        out.append(chunk, r);
    }
    return out;
}

// Repeats send() until everything is taken: if 6000 of 10000 bytes go first, the next call starts
// at offset 6000 with 4000 left. On false a part may already have been sent. Empty input succeeds
// without a send, and ms 0 or below keeps the present time-out.
bool WinSocket::writeAll(const XByteArray& bytes, int ms) {
    if (ms > 0) setTimeoutMilliSeconds(static_cast<unsigned int>(ms), false);
    int done = 0;
    while (done < bytes.size()) {
        const int r = send(bytes.constData() + done, bytes.size() - done, 0);
        if (r <= 0) return false;
        done += r;
    }
    return true;
}

// ---- factories ----

Socket* Socket::createSocket(const QString& host, int port) {
    startSocketLibrary();
    const QByteArray hostName = host.toLatin1();

    const int fd = aboveZero(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP));
    if (fd < 0) {
        logErrorF("Socket::createSocket, socket failed, $", errnoMessage(errno));
        logErrorF("Socket::createSocket, $:$", host, port);
        return nullptr;
    }
    // Non-blocking for the connect alone, so that connect returns at once and the poll below sets
    // the limit.
    int r = setBlocking(fd, false);
    if (r != 0) logErrorF("ioctlsocket failed with error: $", r);

    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* answer = nullptr;
    // The lookup blocks for as long as the resolver takes; CONNECT_TIMEOUT_MS does not cover it.
    const int lookup = ::getaddrinfo(hostName.constData(), nullptr, &hints, &answer);
    if (lookup != 0 || answer == nullptr) {
        logErrorF("Socket::createSocket, host_info == NULL, $",
                  QString::fromLocal8Bit(::gai_strerror(lookup)));
        logErrorF("Socket::createSocket, $:$", host, port);
        if (answer) ::freeaddrinfo(answer);
        ::close(fd);
        return nullptr;
    }
    // Copied because the list is freed next. The AF_INET hint makes the answer a sockaddr_in, and
    // only the first address is tried.
    sockaddr_in target{};
    std::memcpy(&target, answer->ai_addr, sizeof(target));
    ::freeaddrinfo(answer);
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<std::uint16_t>(port));

    bool failed = false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) != 0 &&
        errno != EINPROGRESS)
        failed = true;  // refused at once: nothing left to wait for

    // Blocking again before the wait: poll works in either mode, and the receive and send
    // time-outs need a blocking socket.
    r = setBlocking(fd, true);
    if (r != 0) logErrorF("Socket::createSocket, $:$ ioctlsocket failed with error: $", host, port, r);

    if (!failed) {
        pollfd p{fd, POLLOUT, 0};
        int ready;
        do {
            ready = ::poll(&p, 1, CONNECT_TIMEOUT_MS);
        } while (ready < 0 && errno == EINTR);
        // A failed connect also reports writable here; the socket's own error tells.
        int soError = 0;
        socklen_t len = sizeof(soError);
        // A ready of 0 is the time-out and a negative one a poll error; only a writable socket is
        // asked for its error, such as a refused connection.
        if (ready <= 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len) != 0 ||
            soError != 0)
            failed = true;
    }
    if (failed) {
        logErrorF("Socket::createSocket, $:$ FD_ISSET failed", host, port);
        ::close(fd);
        return nullptr;
    }
    // From here the object owns the descriptor, and the caller owns the object.
    auto* socket = new WinSocket(static_cast<std::uint64_t>(fd));
    socket->setTimeoutMilliSeconds(DEFAULT_RECEIVE_TIMEOUT_MS, true);
    return socket;
}

// The socket returned is not open yet: bind(), listen() and accept() have to follow in that order.
// The caller owns it.
ServerSocket* Socket::createServerSocket() {
    startSocketLibrary();
    return new WinServerSocket();
}

// ---- listening socket ----

WinServerSocket::~WinServerSocket() {
    if (sock != 0) close();
}

// Closes an earlier socket first, so after a failure none is open and listen() and accept()
// refuse. The address must be a numeric IPv4 one, as no name is looked up; an empty text means
// loopback, reachable from this machine only.
bool WinServerSocket::bind(int bindPort, const QString& addressText) {
    if (sock != 0) close();
    const QByteArray text =
        addressText.isEmpty() ? QByteArrayLiteral("127.0.0.1") : addressText.toLatin1();
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<std::uint16_t>(bindPort));
    if (::inet_pton(AF_INET, text.constData(), &local.sin_addr) != 1) {
        std::printf("Bind failed with error code : %d\n", EINVAL);
        std::fflush(stdout);
        return false;
    }
    std::memcpy(address, &local, sizeof(address));

    const int fd = aboveZero(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP));
    if (fd < 0) {
        std::printf("Bind failed with error code : %d\n", errno);
        std::fflush(stdout);
        return false;
    }
    // Lets a restarted server bind its port while old connections still linger in TIME_WAIT.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0) {
        const int err = errno;
        std::printf("Bind failed with error code : %d\n", err);
        std::fflush(stdout);
        ::close(fd);
        return false;
    }
    // Stored only after the bind worked; until then each failing path closes the descriptor
    // itself.
    sock = static_cast<std::uint64_t>(fd);
    return true;
}

// Failure is only logged, so the caller learns nothing of it from the call.
void WinServerSocket::listen(int backlog) {
    if (sock == 0 || ::listen(fdOf(sock), backlog) != 0) {
        logErrorF("WinServerSocket::listen == -1, connections:$", backlog);
        return;
    }
    logTestF("WinServerSocket::listen, OK");
}

// Waits by short polls with sleeps between them. Null means no socket, an error or a time-out, and
// only the last sets timedOut to true.
Socket* WinServerSocket::accept(bool* timedOut) {
    logDebugF("WinServerSocket::accept");
    if (timedOut) *timedOut = false;
    if (sock == 0) {
        logDebugF("WinServerSocket::accept - invalid");
        return nullptr;
    }
    const std::uint64_t startMs = getMilliseconds();
    pollfd p{fdOf(sock), POLLIN, 0};
    int ready = ::poll(&p, 1, 5);
    if (ready < 0 && errno != EINTR) {
        logErrorF("WinServerSocket::accept,A,  select function returned with error $", errno);
        return nullptr;
    }
    // An interrupted poll counts as not ready and goes round again. The limit is tested after a
    // sleep and a poll, so it is overrun: at 105 ms a round, a limit of 250 ms ends in the third
    // round, near 320 ms.
    while (ready <= 0) {
        xSleep(100);
        p.revents = 0;
        ready = ::poll(&p, 1, 5);
        if (ready < 0 && errno != EINTR) {
            logErrorF("WinServerSocket::accept,B,  select function returned with error $", errno);
            return nullptr;
        }
        if (ready <= 0 && getMilliseconds() - startMs >= acceptTimeoutMs) {
            logErrorF("WinServerSocket::accept, timeout $ ms reached", acceptTimeoutMs);
            if (timedOut) *timedOut = true;
            return nullptr;
        }
    }
    sockaddr_in peer{};
    socklen_t len = sizeof(peer);
    // The flag is set together with the accept, leaving no moment in which a forked child could
    // inherit the descriptor.
    const int fd =
        aboveZero(::accept4(fdOf(sock), reinterpret_cast<sockaddr*>(&peer), &len, SOCK_CLOEXEC));
    if (fd < 0) {
        logDebugF("WinServerSocket::accept - invalid");
        return nullptr;
    }
    auto* socket = new WinSocket(static_cast<std::uint64_t>(fd));
    char text[INET_ADDRSTRLEN] = {};
    if (::inet_ntop(AF_INET, &peer.sin_addr, text, sizeof(text))) socket->setIP(text);
    socket->setPort(port);
    socket->setTimeoutMilliSeconds(DEFAULT_RECEIVE_TIMEOUT_MS, true);
    logDebugF("WinServerSocket::~accept");
    return socket;
}

// Sets no option on the socket: the value is only kept for the waiting loop in accept(), and the
// direction argument is ignored.
void WinServerSocket::setTimeoutOption(unsigned int sec, unsigned int ms, bool) {
    logDebugF("WinServerSocket::setTimeoutOption, sec:$", sec);
    acceptTimeoutMs = static_cast<std::uint64_t>(sec) * 1000u + ms;
}

int WinServerSocket::close() {
    if (sock == 0) return -1;
    const int r = ::close(fdOf(sock));
    sock = 0;
    return r;
}

void WinServerSocket::setNonblocking() {
    logDebugF("WinServerSocket::setNonblocking");
    if (sock != 0 && setBlocking(fdOf(sock), true) == 0) {
        logDebugF("WinServerSocket::~setNonblocking - OK");
        return;
    }
    logErrorF("WinServerSocket::setNonblocking - problems");
    fatalExit(EXIT_VEK_GENERAL);
}

}  // namespace vek
