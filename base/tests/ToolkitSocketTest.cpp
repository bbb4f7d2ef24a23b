/*
 * Runs the socket, server and HTTP header classes against real connections on the loopback
 * address. In most tests the test thread plays the server and a second thread plays the client,
 * because the calls block and each side needs the other to make progress. Results written by a
 * client thread are read only after the block that owns the thread has ended. The TLS tests create
 * a fresh certificate with the openssl program and skip themselves when that is not possible.
 * Failures are checked through the captured log as well as the return values.
 */
#include "CaptureAppender.h"
#include "ChildProcess.h"
#include "Loopback.h"
#include "vek/BasicSocket.h"
#include "vek/HttpHeader.h"
#include "vek/XServer.h"

#include <gtest/gtest.h>

#include <QSslCertificate>
#include <QElapsedTimer>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <atomic>
#include <memory>

using vek::BasicSocket;
using vek::XServer;

namespace {

// Waits until the peer closed (bounded in time); what it sent stays buffered.
void waitForClose(BasicSocket* socket, int ms = 10000) {
    QTcpSocket* s = socket->getSocket();
    // The timer covers the whole wait: each round passes only the remaining time on, so a peer
    // that keeps sending small pieces cannot extend it.
    QElapsedTimer t;
    t.start();
    while (s->state() == QAbstractSocket::ConnectedState && t.elapsed() < ms)
        s->waitForReadyRead(static_cast<int>(ms - t.elapsed()));
}

// A client on its own thread that connects to the port and sends the pieces with a pause
// between them, then stays until released or 5 s have passed.
struct Sender {
    // Set by the test thread and polled by the client thread, hence atomic. It is declared before
    // the thread, so it still exists while the thread member is destroyed.
    std::atomic<bool> release{false};
    std::unique_ptr<vektest::PeerThread> thread;

    Sender(quint16 port, QList<QByteArray> pieces, int pauseMs = 0) {
        thread = std::make_unique<vektest::PeerThread>([this, port, pieces, pauseMs] {
            // The socket is created, used and destroyed inside the thread, because a Qt socket
            // belongs to the thread that made it.
            std::unique_ptr<BasicSocket> s(
                BasicSocket::connectToHost(QStringLiteral("127.0.0.1"), port, false, 5000));
            if (!s) return;
            s->atomicFlagFlush = true;
            for (const QByteArray& piece : pieces) {
                s->sendString(QString::fromLatin1(piece));
                if (pauseMs > 0) QThread::msleep(static_cast<unsigned long>(pauseMs));
            }
            // Keeps the connection open after the last piece, so a reader that waits for more
            // meets silence and not a closed connection. The wait is 500 rounds of 10 ms.
            for (int i = 0; i < 500 && !release; ++i) QThread::msleep(10);
            s->close(1000);
        });
    }
    // Lets the client leave its waiting loop early; without this every use would last the full 5
    // s.
    ~Sender() { release = true; }
};

// The count includes the request line but not the closing blank line: 29 gives the GET line and
// the attributes K1 to K28.
QByteArray headerLines(int count) {
    QByteArray text("GET / HTTP/1.1\r\n");
    for (int i = 1; i < count; ++i) text += "K" + QByteArray::number(i) + ": v\r\n";
    return text + "\r\n";
}

}  // namespace

TEST(ToolkitSocket, AddressTexts) {
    // An IPv4 address mapped into IPv6 is shortened to its plain IPv4 form, so both spellings of a
    // peer give the same text. A null address gives an empty one.
    EXPECT_EQ(vek::getIPFromHost(QHostAddress(QStringLiteral("::ffff:10.0.0.1"))),
              QStringLiteral("10.0.0.1"));
    EXPECT_EQ(vek::getIPFromHost(QHostAddress(QStringLiteral("10.0.0.1"))),
              QStringLiteral("10.0.0.1"));
    EXPECT_EQ(vek::getIPFromHost(QHostAddress()), QString());
}

TEST(ToolkitSocket, ServerListensOnLoopbackByDefault) {
    vektest::CaptureLogger log;
    XServer server;
    ASSERT_TRUE(server.listen());
    EXPECT_EQ(server.serverAddress(), QHostAddress(QHostAddress::LocalHost));
    // Nobody connects, so the poll must come back empty-handed after its timeout.
    EXPECT_EQ(server.pollForNextSocket(50), nullptr);
}

namespace {
// Queues plain toolkit sockets, as a server of another kind might.
class ForeignServer : public XServer {
public:
    // A QPointer becomes null when its object is deleted, which lets the test observe the deletion
    // without touching freed memory.
    QPointer<QTcpSocket> queued;

protected:
    void incomingConnection(qintptr descriptor) override {
        // Created without a parent, so no parent object would delete it later.
        auto* s = new QTcpSocket();
        s->setSocketDescriptor(descriptor);
        queued = s;
        addPendingConnection(s);
    }
};
}  // namespace

TEST(ToolkitSocket, ForeignPendingSocketsAreFreed) {
    ForeignServer server;
    ASSERT_TRUE(server.listen());
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    // Works on a single thread, because the system completes the connection for a listening port
    // before the server accepts it.
    ASSERT_TRUE(client.waitForConnected(5000));
    // The queued socket is not of the kind the server hands out, so the caller gets null and the
    // server has to dispose of it.
    EXPECT_EQ(server.pollForNextSocket(5000), nullptr);
    EXPECT_TRUE(server.queued.isNull());  // deleted, not leaked
}

TEST(ToolkitSocket, SendAndReceiveLines) {
    XServer server;
    ASSERT_TRUE(server.listen());
    const quint16 port = server.serverPort();
    QByteArray received;
    QStringList lines;
    {
        // Declared before the server's socket, so at the end of the block that socket goes first
        // and the thread after it.
        vektest::PeerThread client([port, &lines] {
            std::unique_ptr<BasicSocket> s(
                BasicSocket::connectToHost(QStringLiteral("127.0.0.1"), port, false, 5000));
            if (!s) return;
            EXPECT_FALSE(s->isSSL());
            EXPECT_TRUE(s->sendStringCRLF(QStringLiteral("x")));
            EXPECT_TRUE(s->flushWrite(5000));
            // The server answers three lines and closes.
            waitForClose(s.get(), 5000);
            // Four reads for three lines: CRLF and a bare LF both end a line, the last "abc" is
            // returned although nothing ends it, and the fourth read finds the buffer empty.
            for (int i = 0; i < 4; ++i) lines << s->receiveString(100);
        });
        std::unique_ptr<BasicSocket> in(server.pollForNextSocket(5000));
        ASSERT_NE(in, nullptr);
        EXPECT_TRUE(BasicSocket::valid(in.get()));
        EXPECT_EQ(in->ipPeer(), QStringLiteral("127.0.0.1"));
        QTcpSocket* s = in->getSocket();
        // Data may arrive in several parts, so this loops until the three expected bytes are
        // there, for at most 50 waits of 100 ms.
        for (int i = 0; i < 50 && s->bytesAvailable() < 3; ++i) s->waitForReadyRead(100);
        // Gives surplus bytes time to arrive; otherwise the check for exactly three bytes could
        // pass too early.
        QThread::msleep(50);
        s->waitForReadyRead(50);
        received = s->readAll();
        in->atomicFlagFlush = true;
        EXPECT_TRUE(in->sendString(QStringLiteral("abc\r\nabc\nabc")));
        in->close(5000);
        EXPECT_FALSE(BasicSocket::valid(in.get()));
    }
    EXPECT_EQ(received, QByteArray("x\r\n"));  // exactly three bytes
    EXPECT_EQ(lines, (QStringList{"abc", "abc", "abc", ""}));
}

TEST(ToolkitSocket, HeaderBlocksFromAPeer) {
    struct Case {
        const char* name;
        QList<QByteArray> pieces;
        int pauseMs;
        bool ok;
        const char* logText;
    };
    // The line limit lies between the first two rows: 29 lines pass and 30 fail. The number in the
    // log text tells the failures apart: 1 when nothing arrived, 2 when the peer fell silent after
    // a part, 3 for too many lines.
    const Case cases[] = {
        {"29 lines", {headerLines(29)}, 0, true, ""},
        {"30 lines", {headerLines(30)}, 0, false, "HttpHeader::fromSocket, read 3.... ?"},
        {"in pieces", {"GET /pi", "eces HT", "TP/1.1\r\nHost: a\r\n\r\n"}, 150, true, ""},
        {"silent after a part", {"GET / HTTP/1.1\r\nHo"}, 0, false,
         "HttpHeader::fromSocket, read 2.... ?"},
        {"silent", {}, 0, false, "HttpHeader::fromSocket, read 1.... ?"},
    };
    // Shortens the wait of the silent rows. It must stay well above the pauses in the "in pieces"
    // row, where 150 ms follow each of three pieces.
    vek::HttpHeader::readDeadlineMs = 1500;
    vektest::CaptureLogger log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Flushed before clearing, so that late messages of the previous row do not count for this
        // one.
        log.flush();
        log->clear();
        XServer server;
        ASSERT_TRUE(server.listen());
        // Declared after the server and before the accepted socket, so the socket is destroyed
        // first, then the client, then the server.
        Sender sender(server.serverPort(), c.pieces, c.pauseMs);
        std::unique_ptr<BasicSocket> in(server.pollForNextSocket(5000));
        ASSERT_NE(in, nullptr);
        vek::HttpHeader h;
        EXPECT_EQ(h.fromSocket(in.get(), false), c.ok);
        log.flush();
        // An empty text means that the row makes no demand on the log.
        if (*c.logText) { EXPECT_TRUE(log->contains(QString::fromLatin1(c.logText))); }
        if (QByteArray(c.name) == "in pieces") { EXPECT_EQ(h.getResource(), QStringLiteral("/pieces")); }
        // One less than the number of lines, since the request line is not an attribute.
        if (QByteArray(c.name) == "29 lines") { EXPECT_EQ(h.countAttributes(), 28u); }
    }
}

TEST(ToolkitSocket, LongLinesAndOneMoreLine) {
    XServer server;
    ASSERT_TRUE(server.listen());
    // With "A: " in front the line has 1503 bytes. The first 1024 hold 3 bytes of name and
    // separator and 1021 of the value; the other 479 form a line without a colon, which does not
    // make the header fail.
    const QByteArray longValue(1500, 'v');
    Sender sender(server.serverPort(),
                  {"GET / HTTP/1.1\r\nA: " + longValue + "\r\n\r\nbody line\r\n"});
    std::unique_ptr<BasicSocket> in(server.pollForNextSocket(5000));
    ASSERT_NE(in, nullptr);
    vek::HttpHeader h;
    // The long line is taken as two lines of at most 1,024 bytes; the second has no colon.
    EXPECT_TRUE(h.fromSocket(in.get(), true));
    EXPECT_EQ(h.getString(QStringLiteral("A"), QString()).size(), 1024 - 3);
    EXPECT_EQ(in->getSocket()->bytesAvailable(), 0);  // "body line" was read and dropped
}

TEST(ToolkitSocket, ConnectFailures) {
    vektest::CaptureLogger log;
    // Without a port in the address none is found for ftp, which the log shows as '-1'. The next
    // address fails earlier, as its bracket is never closed.
    EXPECT_EQ(BasicSocket::connectToHost(QUrl(QStringLiteral("ftp://127.0.0.1/x")), 1000), nullptr);
    EXPECT_EQ(BasicSocket::connectToHost(QUrl(QStringLiteral("http://[::1")), 1000), nullptr);
    // The port was free a moment ago, so nothing listens there and the connection is refused.
    const quint16 closed = vektest::freeLoopbackPort();
    EXPECT_EQ(BasicSocket::connectToHost(QStringLiteral("127.0.0.1"), closed, false, 5000), nullptr);
    // A name the resolver refuses before any lookup, so no query leaves the machine.
    const QString badName = QStringLiteral("bad..name");
    // Confirms that the name is refused locally; if it were not, the test would stop here before a
    // lookup is tried.
    ASSERT_TRUE(QUrl::toAce(badName).isEmpty());
    EXPECT_EQ(BasicSocket::connectToHost(badName, 80, false, 1000), nullptr);
    log.flush();
    EXPECT_TRUE(log->contains(QStringLiteral("BasicSocket::connectToHost, port '-1'")));
    EXPECT_TRUE(log->contains(QStringLiteral("BasicSocket::connectToHost, url is not valid !")));
    EXPECT_TRUE(log->contains(QStringLiteral("BasicSocket::connectToHost, CONNECTION REFUSED")));
    EXPECT_TRUE(log->contains(QStringLiteral("BasicSocket::connectToHost, cannot resolve 'bad..name'")));
}

// ---- TLS ----

namespace {

struct TlsFiles {
    // The directory and the files in it are removed with this object, so it has to outlive each
    // use of the paths.
    QTemporaryDir dir;
    QString cert;
    QString key;
    QString skip;  // why TLS cannot be tested here

    TlsFiles() {
        if (!QSslSocket::supportsSsl()) {
            skip = QStringLiteral("the toolkit has no TLS support here");
            return;
        }
        const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (openssl.isEmpty()) {
            skip = QStringLiteral("openssl is not installed (apt-get install openssl)");
            return;
        }
        cert = dir.filePath(QStringLiteral("cert.pem"));
        key = dir.filePath(QStringLiteral("key.pem"));
        const vektest::ChildResult r = vektest::runProcess(
            openssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                      "-days", "1", "-subj", "/CN=localhost", "-addext",
                      "subjectAltName=DNS:localhost,DNS:127.0.0.1,IP:127.0.0.1"});
        if (r.exitCode != 0) skip = QStringLiteral("openssl failed: ") + r.all();
    }
};

// A TLS server on the calling thread: accepts one client, finishes the handshake, reads a
// line and answers it. Returns the line (empty when the handshake failed).
QString serveOnce(XServer& server) {
    std::unique_ptr<BasicSocket> in(server.pollForNextSocket(10000));
    // A text of its own, so that a missing client is not mistaken for a failed handshake, which
    // returns an empty string.
    if (!in) return QStringLiteral("no client");
    auto* ssl = dynamic_cast<QSslSocket*>(in->getSocket());
    // The accepted socket starts out unencrypted and the handshake still has to finish, so no line
    // is read before this wait succeeds.
    if (!ssl || !in->isSSL() || !ssl->waitForEncrypted(10000)) return QString();
    QString line;
    // Waits for a complete line, up to 100 rounds of 100 ms, since decrypted data can arrive in
    // parts.
    for (int i = 0; i < 100 && !ssl->canReadLine(); ++i) ssl->waitForReadyRead(100);
    line = in->receiveString(100);
    in->atomicFlagFlush = true;
    in->sendStringCRLF(QStringLiteral("re: ") + line);
    in->close(5000);
    return line;
}

}  // namespace

TEST(ToolkitSocketTls, TrustedCertificateRoundTrip) {
    TlsFiles files;
    if (!files.skip.isEmpty()) GTEST_SKIP() << qPrintable(files.skip);
    // The client trusts the test certificate through the default configuration only.
    QSslConfiguration defaults = QSslConfiguration::defaultConfiguration();
    // Appends to the existing list and does not replace it. The default configuration applies to
    // the whole process, so the client thread picks it up without any TLS setting of its own.
    defaults.setCaCertificates(defaults.caCertificates() +
                               QSslCertificate::fromPath(files.cert));
    QSslConfiguration::setDefaultConfiguration(defaults);

    QSslConfiguration config;
    ASSERT_TRUE(XServer::setupSSLConfig(config, files.cert, files.key));
    XServer server;
    // The server keeps a pointer, so the configuration is declared before it and outlives it.
    server.sslConfiguration = &config;
    ASSERT_TRUE(server.listen());
    const quint16 port = server.serverPort();
    QString answer;
    QString got;
    {
        vektest::PeerThread client([port, &answer] {
            std::unique_ptr<BasicSocket> s(BasicSocket::connectToHost(
                QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(port)), 10000));
            if (!s) return;
            EXPECT_TRUE(s->isSSL());
            s->atomicFlagFlush = true;
            s->sendStringCRLF(QStringLiteral("hello"));
            QTcpSocket* t = s->getSocket();
            for (int i = 0; i < 100 && !t->canReadLine(); ++i) t->waitForReadyRead(100);
            answer = s->receiveString(100);
        });
        got = serveOnce(server);
    }
    EXPECT_EQ(got, QStringLiteral("hello"));
    EXPECT_EQ(answer, QStringLiteral("re: hello"));
}

TEST(ToolkitSocketTls, UntrustedCertificateIsRefused) {
    TlsFiles files;
    if (!files.skip.isEmpty()) GTEST_SKIP() << qPrintable(files.skip);
    vektest::CaptureLogger log;
    QSslConfiguration config;
    ASSERT_TRUE(XServer::setupSSLConfig(config, files.cert, files.key));
    XServer server;
    server.sslConfiguration = &config;
    ASSERT_TRUE(server.listen());
    const quint16 port = server.serverPort();
    // Starts as true, so the test also fails if the client thread never reports a result.
    bool connected = true;
    {
        vektest::PeerThread client([port, &connected] {
            std::unique_ptr<BasicSocket> s(
                BasicSocket::connectToHost(QStringLiteral("127.0.0.1"), port, true, 10000));
            connected = s != nullptr;
        });
        // Empty means that a client did connect but the handshake broke on the server side too.
        EXPECT_EQ(serveOnce(server), QString());
    }
    EXPECT_FALSE(connected);
    log.flush();
    EXPECT_TRUE(log->contains(
        QStringLiteral("BasicSocket::connectToHost, TLS handshake with 127.0.0.1:%1 failed:").arg(port)));
    EXPECT_TRUE(log->contains(QStringLiteral("self-signed")));  // the reason is named
}

TEST(ToolkitSocketTls, ServerConfigurationFromFiles) {
    TlsFiles files;
    if (!files.skip.isEmpty()) GTEST_SKIP() << qPrintable(files.skip);
    vektest::CaptureLogger log;
    const QString garbage = files.dir.filePath(QStringLiteral("garbage.pem"));
    {
        // The block closes the file, which writes its content out before setupSSLConfig reads it.
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("-----BEGIN CERTIFICATE-----\nnot base64 at all\n-----END CERTIFICATE-----\n");
    }
    const QString missing = files.dir.filePath(QStringLiteral("missing.pem"));
    // Each row spoils one of the two files, either missing or unreadable as PEM, and leaves the
    // other intact. The log is not cleared between rows, so the four texts have to differ.
    const struct {
        QString cert;
        QString key;
        const char* logText;
    } bad[] = {
        {files.cert, missing, "XServer::setupSSLConfig cannot open sslKeyFile"},
        {missing, files.key, "XServer::setupSSLConfig cannot open sslCertFile"},
        {garbage, files.key, "XServer::setupSSLConfig no valid certificate in"},
        {files.cert, garbage, "XServer::setupSSLConfig no valid RSA key in"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.logText);
        QSslConfiguration config;
        // A value unlike the default makes a configuration that was reset by the failed call
        // differ from the saved copy.
        config.setPeerVerifyDepth(3);
        const QSslConfiguration before = config;
        EXPECT_FALSE(XServer::setupSSLConfig(config, b.cert, b.key));
        // A failed setup must leave the caller's configuration untouched, even when one of the two
        // files could be read.
        EXPECT_TRUE(config == before);
        log.flush();
        EXPECT_TRUE(log->contains(QString::fromLatin1(b.logText)));
    }
    QSslConfiguration good;
    ASSERT_TRUE(XServer::setupSSLConfig(good, files.cert, files.key));
    EXPECT_FALSE(good.localCertificate().isNull());
    EXPECT_FALSE(good.privateKey().isNull());
    // The server does not ask its clients for certificates.
    EXPECT_EQ(good.peerVerifyMode(), QSslSocket::VerifyNone);
    EXPECT_EQ(good.protocol(), QSsl::SecureProtocols);
}
