#pragma once
// Blocking TCP and TLS sockets on the toolkit's network module, for worker threads without an
// event loop: line-wise sending and receiving, waits with time-outs, addresses.
#include "vek/BaseExport.h"
#include "vek/XAtomic.h"

#include <QHostAddress>
#include <QSslSocket>
#include <QString>
#include <QTcpSocket>

class QUrl;

namespace vek {

struct HttpHeader;

// The address as text; of an IPv4-mapped IPv6 address its IPv4 part.
VEK_BASE_EXPORT QString getIPFromHost(const QHostAddress& address);

class VEK_BASE_EXPORT BasicSocket {
public:
    static XAtomic<bool> atomicFlagDebug;  // logs each connect attempt

    explicit BasicSocket(QTcpSocket* socket);
    BasicSocket(const BasicSocket&) = default;
    BasicSocket& operator=(const BasicSocket&) = default;
    virtual ~BasicSocket();

    virtual bool isSSL() const = 0;
    virtual void connectToHostEncrypted(const QString& host, quint16 port);

    QTcpSocket* getSocket() const { return sock; }
    bool canRead(int ms);
    bool flushRead(int ms) { return canRead(ms); }
    bool canWrite(int ms);
    bool flushWrite(int ms);
    void close(int ms);
    void connectToTheHost(const QHostAddress& address, quint16 port);
    bool waitForConnected(int ms);
    QAbstractSocket::SocketState state() const;
    QString errorString() const;
    QHostAddress localAddress() const;
    QHostAddress peerAddress() const;
    QString ipLocal() const { return getIPFromHost(localAddress()); }
    QString ipPeer() const { return getIPFromHost(peerAddress()); }
    bool isOpen() const;
    static bool valid(BasicSocket* socket);

    // One buffered line without its line end (does not wait).
    QString receiveString(int maxLen);
    // Latin-1 bytes; with the flush flag each send waits until the bytes are written.
    bool sendString(const QString& text);
    bool sendStringCRLF(const QString& text);
    bool sendHttpHeader(const HttpHeader* header);

    // A connected socket owned by the caller, or null. TLS connections verify the peer's
    // certificate and host name and are returned only after the handshake.
    static BasicSocket* connectToHost(const QString& host, quint16 port, bool ssl,
                                      quint64 timeoutMs);
    static BasicSocket* connectToHost(const QUrl& url, quint64 timeoutMs);

    XAtomic<bool> atomicFlagFlush;

protected:
    QTcpSocket* sock;  // not owned

private:
    QTcpSocket* checked() const;
};

class VEK_BASE_EXPORT XSocket : public QTcpSocket, public BasicSocket {
public:
    XSocket();
    ~XSocket() override;
    bool isSSL() const override { return false; }
};

class VEK_BASE_EXPORT XSocketSSL : public QSslSocket, public BasicSocket {
public:
    XSocketSSL();
    ~XSocketSSL() override;
    bool isSSL() const override { return true; }
    void connectToHostEncrypted(const QString& host, quint16 port) override;
};

}  // namespace vek
