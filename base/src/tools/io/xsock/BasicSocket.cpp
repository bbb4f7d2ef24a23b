/*
 * Gives Qt's plain and TLS sockets one blocking interface for connecting, reading lines, sending
 * text and closing. XSocket and XSocketSSL are Qt sockets and BasicSockets at once and pass
 * themselves to the BasicSocket constructor, so the stored pointer refers to the same object. The
 * static connectToHost resolves the name, connects, completes the TLS handshake if asked and
 * returns an open socket that the caller owns, or null after logging the reason. Sending goes
 * through writeBytes, which waits for the data to leave only when the flush flag is set.
 */
#include "vek/BasicSocket.h"

#include "vek/ExitHandling.h"
#include "vek/FormatHelpers.h"
#include "vek/HttpHeader.h"
#include "vek/VekTime.h"
#include "vek/inline/Logger_inline.h"

#include <QHostInfo>
#include <QSslError>
#include <QStringList>
#include <QUrl>

#include <limits>

namespace vek {

XAtomic<bool> BasicSocket::atomicFlagDebug(false);

namespace {

// A plain cast of 3000000000 could turn negative, and Qt's wait functions take -1 as no time
// limit. Such values become the largest int instead.
int toWaitMs(quint64 ms) {
    return ms > static_cast<quint64>(std::numeric_limits<int>::max())
               ? std::numeric_limits<int>::max()
               : static_cast<int>(ms);
}

// Writes and, with the flush flag, waits until the bytes have left.
bool writeBytes(BasicSocket& socket, const QByteArray& bytes, const char* writeFailed) {
    // Qt queues the bytes, so without the flush flag a true result means accepted for sending, not
    // sent.
    if (socket.getSocket()->write(bytes) == -1) {
        logErrorF(writeFailed);
        return false;
    }
    if (socket.atomicFlagFlush.get() && !socket.flushWrite(30000)) {
        logWarningF("BasicSocket::sendString, flushWrite timeout or socket closed !");
        return false;
    }
    return true;
}

}  // namespace

// An IPv4 address mapped into IPv6 prints as a prefix with colons followed by the dotted form, and
// the part after the last colon is that form. Plain IPv4 has no colon and is returned whole.
QString getIPFromHost(const QHostAddress& address) {
    const QString text = address.toString();
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    return colon > 0 ? text.mid(colon + 1) : text;
}

BasicSocket::BasicSocket(QTcpSocket* socket) : sock(socket) {
    if (!sock) VEK_NULL_FATAL(QStringLiteral("sock == NULL"));
    logDebugF("BasicSocket::BasicSocket");
}

// The socket is not deleted here, since in XSocket and XSocketSSL it is this very object.
BasicSocket::~BasicSocket() { logDebugF("BasicSocket::~BasicSocket"); }

// Gate for the methods that need a socket; once it has passed, they may use sock directly, as
// flushWrite and close do. isOpen and valid answer false for a null socket instead.
QTcpSocket* BasicSocket::checked() const {
    if (!sock) VEK_NULL_FATAL(QStringLiteral("sock == NULL"));
    return sock;
}

// The base version just warns, so a plain XSocket cannot start TLS; XSocketSSL supplies the
// working one.
void BasicSocket::connectToHostEncrypted(const QString&, quint16) {
    logWarningF("BasicSocket::connectToHostEncrypted - forbidden call !");
}

bool BasicSocket::canRead(int ms) { return checked()->waitForReadyRead(ms); }

bool BasicSocket::canWrite(int ms) { return checked()->waitForBytesWritten(ms); }

bool BasicSocket::flushWrite(int ms) {
    if (!checked()->isOpen()) return false;
    return sock->waitForBytesWritten(ms);
}

void BasicSocket::close(int ms) {
    if (!checked()->isOpen()) return;
    // Only a positive ms waits for pending bytes. Zero or a negative value goes straight to
    // closing and does not mean waiting without limit.
    if (ms > 0) sock->waitForBytesWritten(ms);
    sock->close();
}

void BasicSocket::connectToTheHost(const QHostAddress& address, quint16 port) {
    checked()->connectToHost(address, port, QIODevice::ReadWrite);
}

bool BasicSocket::waitForConnected(int ms) { return checked()->waitForConnected(ms); }

QAbstractSocket::SocketState BasicSocket::state() const { return checked()->state(); }

QString BasicSocket::errorString() const { return checked()->errorString(); }

QHostAddress BasicSocket::localAddress() const { return checked()->localAddress(); }

QHostAddress BasicSocket::peerAddress() const { return checked()->peerAddress(); }

bool BasicSocket::isOpen() const {
    if (!sock) {
        logErrorF("BasicSocket::isOpen, sock == nullptr");
        return false;
    }
    return sock->isOpen();
}

// Takes a pointer so that it can be asked about null, where a member call would not be allowed.
bool BasicSocket::valid(BasicSocket* socket) {
    return socket != nullptr && socket->sock != nullptr && socket->sock->isOpen();
}

// Does not wait for data, so an empty result can mean a blank line or nothing received yet;
// canRead does the waiting. A line longer than maxLen is cut and its rest stays for the next call.
QString BasicSocket::receiveString(int maxLen) {
    const QByteArray bytes = checked()->readLine(maxLen);
    // The text ends at the first zero byte, and what follows it in the line is dropped.
    const int zero = bytes.indexOf('\0');
    QString text = QString::fromLatin1(bytes.constData(), zero < 0 ? bytes.size() : zero);
    // The two-character ending is tested first, since removing just the line feed from "OK\r\n"
    // would leave the carriage return behind.
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    else if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

bool BasicSocket::sendString(const QString& text) {
    // writeBytes uses the socket pointer without testing it, so the test has to come first.
    checked();
    return writeBytes(*this, text.toLatin1(), "BasicSocket::sendString, sock->write failed !");
}

bool BasicSocket::sendStringCRLF(const QString& text) {
    checked();
    // Text and line end go out in one write, so nothing can be queued between them.
    return writeBytes(*this, text.toLatin1() + "\r\n",
                      "BasicSocket::sendStringCRLF, sock->write failed !");
}

bool BasicSocket::sendHttpHeader(const HttpHeader* header) {
    if (!header) {
        logErrorF("BasicSocket::sendHttpHeader, httpHeader == nullptr");
        return false;
    }
    return sendString(header->toStringCRLF());
}

BasicSocket* BasicSocket::connectToHost(const QString& host, quint16 port, bool ssl,
                                        quint64 timeoutMs) {
    if (atomicFlagDebug.get())
        logDebugF("BasicSocket::connectToHost, try to connect $:$, ssl:$, timeout:$", host, port,
                  ssl ? "true" : "false", format1000(static_cast<qint64>(timeoutMs)));
    // The lookup blocks and runs before the clock starts, so its duration is not part of
    // timeoutMs. For TLS the address only shows that the name resolves, because the connection is
    // made by name.
    const QHostInfo info = QHostInfo::fromName(host);
    const QHostAddress address =
        info.addresses().isEmpty() ? QHostAddress() : info.addresses().first();
    if (address.isNull()) {
        logErrorF("BasicSocket::connectToHost, cannot resolve '$'", host);
        return nullptr;
    }
    const std::uint64_t startMs = getMilliseconds();
    const int waitMs = toWaitMs(timeoutMs);
    BasicSocket* result = nullptr;
    XSocketSSL* sslSocket = nullptr;
    if (ssl) {
        sslSocket = new XSocketSSL();
        result = sslSocket;
        // Verified against the system's trusted certificates and the host name.
        sslSocket->connectToHostEncrypted(host, port);
    } else {
        auto* plain = new XSocket();
        result = plain;
        logTestF("normal sock, host '$'", address.toString());
        result->connectToTheHost(address, port);
    }
    if (!result->waitForConnected(waitMs)) {
        if (result->getSocket()->error() == QAbstractSocket::ConnectionRefusedError)
            logErrorF("BasicSocket::connectToHost, CONNECTION REFUSED");
        else
            logErrorF(
                "BasicSocket::connectToHost, socket $:$ not open - timout: $ ms reached, "
                "err:$, '$'",
                host, port, format1000(static_cast<qint64>(timeoutMs)),
                static_cast<int>(result->getSocket()->error()), result->errorString());
        delete result;
        return nullptr;
    }
    if (sslSocket) {
        const std::uint64_t spent = getMilliseconds() - startMs;
        // Connecting and handshake share one budget: with 5000 ms, of which connecting took 1200,
        // the handshake gets 3800. When nothing is left it gets 1, which keeps the wait positive
        // and short.
        const int remain =
            spent >= static_cast<std::uint64_t>(waitMs) ? 1 : waitMs - static_cast<int>(spent);
        if (!sslSocket->waitForEncrypted(remain)) {
            QStringList errors;
            for (const QSslError& e : sslSocket->sslHandshakeErrors()) errors << e.errorString();
            // A timeout or a closed connection leaves no TLS error to report, so the general
            // socket error is used. The class prefix selects Qt's method over the one inherited
            // from BasicSocket.
            if (errors.isEmpty()) errors << sslSocket->QSslSocket::errorString();
            logErrorF("BasicSocket::connectToHost, TLS handshake with $:$ failed: $", host, port,
                      errors.join(QStringLiteral("; ")));
            delete result;
            return nullptr;
        }
    }
    if (!result->isOpen()) {
        logErrorF("BasicSocket::connectToHost, socket $:$ not open", host, port);
        delete result;
        return nullptr;
    }
    logInfoF("BasicSocket::connectToHost, socket $:$ open", host, port);
    return result;
}

BasicSocket* BasicSocket::connectToHost(const QUrl& url, quint64 timeoutMs) {
    if (!url.isValid()) {
        logWarningF("BasicSocket::connectToHost, url is not valid !");
        return nullptr;
    }
    const int urlPort = portOfUrl(url);
    // Must precede the cast below, which would turn -1 into port 65535.
    if (urlPort < 0) {
        logWarningF("BasicSocket::connectToHost, port '$'", -1);
        return nullptr;
    }
    // The scheme "https" alone selects TLS; other schemes get a plain socket.
    return connectToHost(url.host(QUrl::FullyDecoded), static_cast<quint16>(urlPort),
                         url.scheme() == QLatin1String("https"), timeoutMs);
}

// ---- the two sockets ----

XSocket::XSocket() : QTcpSocket(nullptr), BasicSocket(this) { logTestF("XSocket::XSocket"); }

XSocket::~XSocket() { logTestF("XSocket::~XSocket"); }

// Created without a Qt parent, so its holder must delete it, and it can be moved to another
// thread.
XSocketSSL::XSocketSSL() : QSslSocket(nullptr), BasicSocket(this) {
    logTestF("XSocketSSL::XSocketSSL");
}

XSocketSSL::~XSocketSSL() { logTestF("XSocketSSL::~XSocketSSL"); }

void XSocketSSL::connectToHostEncrypted(const QString& host, quint16 port) {
    // Starts connecting and returns; waitForEncrypted tells whether the handshake succeeded. The
    // class prefix is needed because this method hides Qt's.
    QSslSocket::connectToHostEncrypted(host, port, QIODevice::ReadWrite,
                                       QAbstractSocket::AnyIPProtocol);
}

}  // namespace vek
