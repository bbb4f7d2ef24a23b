/*
 * Real TCP connections over loopback show what the socket classes return, store and log when a
 * peer sends, stays silent or closes. Most tests open a Pair, let its server side write bytes or
 * close, and then read on the client side in the same thread; this works because the kernel
 * buffers what was sent. Many failures show only in the log, so a capture logger is flushed and
 * then searched for the message. The one failure that ends the process runs in a child.
 */
#include "CaptureAppender.h"
#include "ChildProcess.h"
#include "Loopback.h"
#include "vek/HttpHeader.h"
#include "vek/ReadStream.h"
#include "vek/WinSocket.h"
#include "vek/XMem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QUrl>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

using vek::ServerSocket;
using vek::Socket;

namespace {

// A server bound and listening on a free loopback port, with one connected pair.
struct Pair {
    std::unique_ptr<ServerSocket> server;
    std::unique_ptr<Socket> client;
    std::unique_ptr<Socket> peer;  // the server's side
    int port = 0;

    // The order matters: once the server listens, the kernel completes the client's connection by
    // itself, so connect and accept can follow each other in one thread. If any step fails the
    // result is false, and the caller must not use the pair.
    bool open() {
        port = vektest::freeLoopbackPort();
        server.reset(Socket::createServerSocket());
        if (!server->bind(port, QStringLiteral("127.0.0.1"))) return false;
        server->listen(4);
        client.reset(Socket::createSocket(QStringLiteral("127.0.0.1"), port));
        if (!client) return false;
        bool timedOut = false;
        peer.reset(server->accept(&timedOut));
        return peer != nullptr;
    }
    void send(const QByteArray& bytes) {
        // A failed ASSERT leaves only this method, not the test that called it; the test goes on
        // with the failure recorded.
        ASSERT_EQ(peer->send(bytes.constData(), bytes.size(), 0), bytes.size());
    }
};

// The count includes the request line but not the closing blank line: lines(4) is the GET line, K1
// to K3 and then the blank line.
QString lines(int count) {
    QString text = QStringLiteral("GET / HTTP/1.1\r\n");
    for (int i = 1; i < count; ++i) text += QStringLiteral("K%1: v\r\n").arg(i);
    return text + QStringLiteral("\r\n");
}

int openDescriptors() {
    return QDir(QStringLiteral("/proc/self/fd"))
        .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
        .size();
}

}  // namespace

TEST(OsSocket, ReceiveStringCases) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool closeAfter;
        int result;
        bool timedOut;
        const char* text;
    };
    // The result is the length in characters, not bytes: "a\xC3\xA4" is three bytes but gives 2. A
    // line starting with 0xC3 gives that byte as a signed value, 195 - 256 = -61, with the
    // time-out flag set. The flag also separates the two closes: it is set only when no byte came
    // before the end.
    const Case cases[] = {
        {"CR LF", "abc\r\n", false, 3, false, "abc"},
        {"LF", "abc\nrest", false, 3, false, "abc"},
        {"blank line", "\r\n", false, 0, false, ""},
        {"UTF-8 inside", "a\xC3\xA4\n", false, 2, false, "a\xC3\xA4"},
        {"high first byte", "\xC3\xA4\n", false, -61, true, "unchanged"},
        {"close in the line", "ab", true, -1, false, "unchanged"},
        {"close before a byte", "", true, -1, true, "unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pair pair;
        ASSERT_TRUE(pair.open());
        if (!c.bytes.isEmpty()) pair.send(c.bytes);
        if (c.closeAfter) pair.peer->close();
        QString out = QStringLiteral("unchanged");
        // Starts as the opposite of the expected value, so a call that never writes the flag
        // fails.
        bool timedOut = !c.timedOut;
        EXPECT_EQ(pair.client->receiveString(out, timedOut, 4096, true), c.result);
        EXPECT_EQ(timedOut, c.timedOut);
        EXPECT_EQ(out, QString::fromUtf8(c.text));
    }
}

TEST(OsSocket, SockStringsAndHeaderBlocks) {
    vektest::CaptureLogger log;
    Pair pair;
    ASSERT_TRUE(pair.open());
    // One read takes at most 4095 characters. The other 905 stay in the socket and come back as a
    // line of their own, so a truncated result means that the next read continues the same line.
    pair.send(QByteArray(5000, 'a') + "\n");
    vek::SockString s = pair.client->readSockString();
    EXPECT_TRUE(s.isVekTruncate());
    EXPECT_EQ(s.len(), 4095);
    s = pair.client->readSockString();  // the rest of that line
    EXPECT_TRUE(s.isOK());
    EXPECT_EQ(s.len(), 5000 - 4095);
    EXPECT_TRUE(s.contains(QStringLiteral("aaa")));

    const QString block = QStringLiteral("GET /x HTTP/1.1\r\nA: 1\r\nB: 2\r\n\r\n");
    pair.send(block.toLatin1());
    EXPECT_EQ(pair.client->readHttpHeader(), block);
    pair.send(block.toLatin1());
    s = pair.client->readSockHttpHeader();
    EXPECT_TRUE(s.isOK());
    EXPECT_EQ(s.text, block);

    pair.send(lines(60).toLatin1());
    s = pair.client->readSockHttpHeader();
    EXPECT_TRUE(s.isVekTruncate());
    // The truncated result keeps the 49 lines read so far instead of dropping them.
    EXPECT_EQ(s.text.count(QStringLiteral("\r\n")), 49);
    log.flush();
    EXPECT_TRUE(
        log->contains(QStringLiteral("Socket::receiveString, should not be here, len >= 4096")));
    EXPECT_TRUE(log->contains(QStringLiteral("Socket::readSockHttpHeader, more than 49 lines")));

    // The peer goes away in the middle of a line.
    pair.send("GET");
    pair.peer->close();
    // With the loop below this makes up to 12 reads, enough to get past 11 waiting lines and reach
    // the unfinished "GET".
    s = pair.client->readSockString();
    // 11 lines of the 60 are still waiting: they come first.
    for (int i = 0; i < 11 && s.isOK(); ++i) s = pair.client->readSockString();
    EXPECT_TRUE(s.isVekEOF());
    // The three letters that did arrive are not handed out, because their line never ended.
    EXPECT_TRUE(s.isEmpty());
}

TEST(OsSocket, HeaderLineLimits) {
    struct Case {
        int lines;
        bool classicOk;  // fromSocketClassic
        bool readOk;     // readHttpHeader gives the block
    };
    // The rows sit on both sides of each limit: fromSocketClassic takes 29 lines but not 30,
    // readHttpHeader 49 but not 50.
    const Case cases[] = {{4, true, true},
                          {29, true, true},
                          {30, false, true},
                          {49, false, true},
                          {50, false, false}};
    vektest::CaptureLogger log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        // Flushing before clearing keeps messages of the previous row from turning up in this one.
        log.flush();
        log->clear();
        Pair pair;
        ASSERT_TRUE(pair.open());
        pair.send(lines(c.lines).toLatin1());
        vek::HttpHeader h;
        EXPECT_EQ(h.fromSocketClassic(pair.client.get()), c.classicOk);
        if (c.classicOk) {
            // The request line is no attribute, so 4 lines give 3.
            EXPECT_EQ(h.countAttributes(), static_cast<quint32>(c.lines - 1));
        }
        // The first reader has consumed its bytes, or part of them when it gave up, so the second
        // one gets a fresh connection.
        Pair second;
        ASSERT_TRUE(second.open());
        second.send(lines(c.lines).toLatin1());
        EXPECT_EQ(second.client->readHttpHeader(), c.readOk ? lines(c.lines) : QString());
        log.flush();
        if (!c.classicOk) {
            EXPECT_TRUE(
                log->contains(QStringLiteral("HttpHeader::fromSocketClassic, read 3.... ?")));
        }
        if (!c.readOk) {
            EXPECT_TRUE(log->contains(QStringLiteral("Socket::readHttpHeader, read 3.... ?")));
        }
    }
}

TEST(OsSocket, OneDeadlineForTheWholeHeader) {
    // A static member, so the value also holds for tests that run later in the same process.
    vek::HttpHeader::readDeadlineMs = 400;
    vektest::CaptureLogger log;
    Pair pair;
    ASSERT_TRUE(pair.open());
    // A peer that sends part of a header and then stays silent.
    pair.send("GET / HTTP/1.1\r\nHost: a");
    vek::HttpHeader h;
    EXPECT_FALSE(h.fromSocketClassic(pair.client.get()));
    // This ends a line but not the header, as no blank line follows, so the next read waits until
    // its deadline too.
    pair.send("b\r\n");
    EXPECT_EQ(pair.client->readHttpHeader(), QString());
    EXPECT_EQ(pair.client->readHttpHeader(), QString());  // nothing at all
    log.flush();
    EXPECT_TRUE(log->contains(QStringLiteral("HttpHeader::fromSocketClassic , timeout,2")));
    EXPECT_TRUE(log->contains(QStringLiteral("Socket::readHttpHeader , timeout,2")));
    // Without the space before the comma this text is not part of the message checked above, so it
    // needs a log entry of its own.
    EXPECT_TRUE(log->contains(QStringLiteral("Socket::readHttpHeader, timeout")));

    // The socket stays usable after a header read gave up.
    pair.send("z");
    EXPECT_EQ(pair.client->readByte(2000), 'z');

    // The same for the block with error state. A watchdog closes the peer long after the
    // deadline, so a read without one ends too, with EOF instead of TIMEOUT.
    pair.send("GET / HTTP/1.1\r\nHost: a");
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate handles spurious wake-ups and a notification sent before the wait began.
        // The result is false only if 20 seconds pass with done still unset.
        if (!wake.wait_for(lock, std::chrono::seconds(20), [&] { return done; }))
            pair.peer->close();
    });
    const vek::SockString s = pair.client->readSockHttpHeader();
    {
        // done changes under the mutex, so the change cannot fall between the watchdog's check and
        // its sleep, where the notification would be lost.
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    wake.notify_one();
    // The thread uses locals by reference and must end before they do. For the same reason no
    // ASSERT may stand between its start and this join: returning early would destroy a running
    // thread object and terminate the process.
    watchdog.join();
    EXPECT_TRUE(s.isVekTimeout());
    // The complete line is kept and the unfinished "Host: a" is not, whereas readHttpHeader
    // returns nothing at all after a time-out.
    EXPECT_EQ(s.text, QStringLiteral("GET / HTTP/1.1\r\n"));
}

TEST(OsSocket, PeerClosingInsideALineFailsTheHeader) {
    vektest::CaptureLogger log;
    // Each reader gets a partial header and then the peer goes away: no block, no success.
    const QByteArray partial = "GET / HTTP/1.1\r\nHost: a";
    {
        Pair pair;
        ASSERT_TRUE(pair.open());
        pair.send(partial);
        pair.peer->close();
        EXPECT_EQ(pair.client->readHttpHeader(), QString());
    }
    {
        Pair pair;
        ASSERT_TRUE(pair.open());
        pair.send(partial);
        pair.peer->close();
        vek::HttpHeader h;
        EXPECT_FALSE(h.fromSocketClassic(pair.client.get()));
    }
    {
        Pair pair;
        ASSERT_TRUE(pair.open());
        pair.send(partial);
        pair.peer->close();
        const vek::SockString s = pair.client->readSockHttpHeader();
        EXPECT_FALSE(s.isOK());
    }
}

TEST(OsSocket, ConnectFailures) {
    vektest::CaptureLogger log;
    const int closedPort = vektest::freeLoopbackPort();
    EXPECT_EQ(Socket::createSocket(QStringLiteral("127.0.0.1"), closedPort), nullptr);
    // The URL names no port and ftp gets no default, so the port stays -1, which the log check
    // below looks for.
    EXPECT_EQ(Socket::createSocket(QUrl(QStringLiteral("ftp://127.0.0.1/x"))), nullptr);
    EXPECT_EQ(Socket::createSocket(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort))),
              nullptr);
    log.flush();
    // Two of the attempts reach this port, one by host and port and one by URL, and each logs the
    // failure once.
    EXPECT_EQ(
        log->count(
            QStringLiteral("Socket::createSocket, 127.0.0.1:%1 FD_ISSET failed").arg(closedPort)),
        2);
    EXPECT_TRUE(log->contains(QStringLiteral("BasicSocket::connectToHost, port '-1'")));
    // https only picks the port; the connection would be plain TCP.
    log->clear();
    EXPECT_EQ(Socket::createSocket(QUrl(QStringLiteral("https://127.0.0.1/"))), nullptr);
    log.flush();
    EXPECT_TRUE(
        log->contains(QStringLiteral("Socket::createSocket, 127.0.0.1:443 FD_ISSET failed")));

    Pair pair;
    ASSERT_TRUE(pair.open());
    // Nobody accepts this connection. It succeeds because the listening server's backlog takes it.
    std::unique_ptr<Socket> byUrl(
        Socket::createSocket(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(pair.port))));
    ASSERT_NE(byUrl, nullptr);
}

TEST(OsSocket, BytesBlocksAndStreams) {
    vektest::CaptureLogger log;
    Pair pair;
    ASSERT_TRUE(pair.open());
    EXPECT_EQ(pair.client->readByte(300), -1);  // silent peer
    // Only the low eight bits are sent, so 0x1FF arrives as 0xFF. It must read as 255, since -1
    // means that no byte came.
    EXPECT_TRUE(pair.peer->sendByte(0x1FF));
    EXPECT_EQ(pair.client->readByte(2000), 0xFF);

    vek::XMem out(QByteArray("block"));
    EXPECT_TRUE(pair.peer->sendMemBlock(out, 1000));
    vek::XMem in(5, 0);
    EXPECT_TRUE(pair.client->receiveMemBlock(in, 2000));
    EXPECT_TRUE(in.isOK());
    EXPECT_EQ(QByteArray(in.mem(), 5), QByteArray("block"));
    vek::XMem empty(5, 0);
    // The call returns true even on a time-out, so the return value is not enough: the state of
    // the block tells whether data came.
    EXPECT_TRUE(pair.client->receiveMemBlock(empty, 200));  // nothing came: a time-out
    EXPECT_TRUE(empty.isVekTimeout());

    pair.peer->sendString(QStringLiteral("one\r\ntwo\n"));
    vek::ReadStream stream(pair.client.get(), 64);
    bool error = false;
    EXPECT_EQ(stream.readString(error), QStringLiteral("one"));
    EXPECT_EQ(stream.readString(error), QStringLiteral("two"));

    // The stream has taken both lines before these bytes are sent, so it cannot have buffered any
    // of what is read directly from the socket below.
    EXPECT_TRUE(pair.peer->writeAll(vek::XByteArray(QByteArray("abcdef")), 1000));
    EXPECT_EQ(QByteArray(pair.client->read(3, 1000)), QByteArray("abc"));
    pair.peer->close();
    // The earlier read took exactly three bytes, and the peer's close marks the end for readAll
    // without discarding what was already sent.
    EXPECT_EQ(QByteArray(pair.client->readAll(1000)), QByteArray("def"));
    EXPECT_EQ(pair.peer->close(), -1);  // already closed
}

TEST(OsSocket, SendingToAClosedPeerFailsQuietly) {
    Pair pair;
    ASSERT_TRUE(pair.open());
    pair.peer.reset();  // closes the server's side
    int last = 0;
    // The first sends can still succeed, because they only hand bytes to the kernel. The error
    // shows once the other side has answered with a reset, hence the repeated tries with short
    // pauses.
    for (int i = 0; i < 50 && last >= 0; ++i) {
        last = pair.client->sendString(QStringLiteral("ping\r\n"));
        QThread::msleep(10);
    }
    EXPECT_EQ(last, -1);  // and no SIGPIPE ended the process
}

TEST(OsSocket, ServerBindsTheAddressItIsGiven) {
    vektest::CaptureLogger log;
    const int port = vektest::freeLoopbackPort(QHostAddress(QStringLiteral("127.0.0.2")));
    ASSERT_NE(port, 0);
    std::unique_ptr<ServerSocket> server(Socket::createServerSocket());
    ASSERT_TRUE(server->bind(port, QStringLiteral("127.0.0.2")));
    server->listen(4);
    // Changing the port after bind does not move the listener: the client still connects to the
    // old one, and only the accepted socket reports 4711.
    server->setPort(4711);
    std::unique_ptr<Socket> client(Socket::createSocket(QStringLiteral("127.0.0.2"), port));
    ASSERT_NE(client, nullptr);
    bool timedOut = true;
    std::unique_ptr<Socket> peer(server->accept(&timedOut));
    ASSERT_NE(peer, nullptr);
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(peer->getIP(), QStringLiteral("127.0.0.1"));  // the peer's own address
    EXPECT_EQ(peer->getPort(), 4711);
    // The same port on the neighbouring loopback address is refused, which shows that the server
    // did not bind to all addresses.
    EXPECT_EQ(Socket::createSocket(QStringLiteral("127.0.0.1"), port), nullptr);

    std::unique_ptr<ServerSocket> unreadable(Socket::createServerSocket());
    EXPECT_FALSE(unreadable->bind(port, QStringLiteral("not an address")));
}

TEST(OsSocket, AcceptWithoutClientTimesOut) {
    vektest::CaptureLogger log;
    std::unique_ptr<ServerSocket> server(Socket::createServerSocket());
    // An empty address is accepted here, unlike the unreadable one in the test above.
    ASSERT_TRUE(server->bind(vektest::freeLoopbackPort(), QString()));
    server->listen(1);
    bool timedOut = false;
    // No time-out has been set yet, so this wait uses the default of 1000 ms named in the first
    // log message.
    EXPECT_EQ(server->accept(&timedOut), nullptr);
    EXPECT_TRUE(timedOut);
    server->setTimeoutMilliSeconds(250, true);
    timedOut = false;
    EXPECT_EQ(server->accept(&timedOut), nullptr);
    EXPECT_TRUE(timedOut);
    log.flush();
    EXPECT_TRUE(log->contains(QStringLiteral("WinServerSocket::accept, timeout 1000 ms reached")));
    EXPECT_TRUE(log->contains(QStringLiteral("WinServerSocket::accept, timeout 250 ms reached")));
    EXPECT_EQ(server->close(), 0);
    EXPECT_EQ(server->close(), -1);
}

TEST(OsSocket, PortInUseAndDescriptorsStayBalanced) {
    // Port 0 lets the system choose a free port, which stays occupied while this server lives.
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    std::unique_ptr<ServerSocket> taken(Socket::createServerSocket());
    EXPECT_FALSE(taken->bind(other.serverPort(), QStringLiteral("127.0.0.1")));

    const int port = vektest::freeLoopbackPort();
    std::unique_ptr<ServerSocket> server(Socket::createServerSocket());
    ASSERT_TRUE(server->bind(port, QStringLiteral("127.0.0.1")));
    server->listen(8);
    // Warm up once, so lazily opened descriptors of the libraries are not counted.
    {
        std::unique_ptr<Socket> c(Socket::createSocket(QStringLiteral("127.0.0.1"), port));
        // The time-out flag is optional: accept takes a null pointer when the caller does not need
        // it.
        std::unique_ptr<Socket> p(server->accept(nullptr));
    }
    const int before = openDescriptors();
    for (int i = 0; i < 200; ++i) {
        std::unique_ptr<Socket> c(Socket::createSocket(QStringLiteral("127.0.0.1"), port));
        ASSERT_NE(c, nullptr);
        std::unique_ptr<Socket> p(server->accept(nullptr));
        ASSERT_NE(p, nullptr);
        // The client side is closed by hand before its destructor runs, the peer by its destructor
        // alone, so both ways of releasing a socket are used.
        EXPECT_EQ(c->close(), 0);
    }
    Socket::createSocket(QStringLiteral("127.0.0.1"), vektest::freeLoopbackPort());  // refused
    EXPECT_EQ(openDescriptors(), before);
}

VEK_TEST_CHILD(osSocketBlockingModeFails) {
    // Sends the log to the console, so that the parent can find the message in the child's output.
    vektest::startConsoleLogger();
    vek::WinSocket broken(987654);  // no such descriptor
    broken.setNonblocking();
    return 0;
}

TEST(OsSocket, BlockingModeFailureEndsTheProcess) {
    const vektest::ChildResult r = vektest::runChild("osSocketBlockingModeFails");
    EXPECT_EQ(r.exitCode, 1);
    // Together with exit code 1 this tells a deliberate exit from a death by signal or abort.
    EXPECT_FALSE(r.crashed);
    EXPECT_TRUE(r.all().contains(QStringLiteral("WinSocket::setNonblocking - problems")));
}
