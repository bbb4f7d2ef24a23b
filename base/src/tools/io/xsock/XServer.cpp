/*
 * Accepts TCP connections and hands them out as BasicSockets, using TLS when sslConfiguration is
 * set. Qt calls incomingConnection for a new connection, which wraps the descriptor and queues the
 * socket; pollForNextSocket takes it out and binds it to the calling thread. setupSSLConfig
 * prepares a TLS configuration from certificate and key files.
 */
#include "vek/XServer.h"

#include "vek/BasicSocket.h"
#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QThread>

namespace vek {

XServer::XServer() : QTcpServer(nullptr) { logDebugF("XServer::XServer"); }

XServer::~XServer() { logDebugF("XServer::~XServer"); }

bool XServer::listen(const QHostAddress& address, quint16 port) {
    return QTcpServer::listen(address, port);
}

void XServer::incomingConnection(qintptr descriptor) {
    QTcpSocket* socket = nullptr;
    XSocketSSL* sslSocket = nullptr;
    if (sslConfiguration) {
        sslSocket = new XSocketSSL();
        sslSocket->setSslConfiguration(*sslConfiguration);
        socket = sslSocket;
    } else {
        socket = new XSocket();
    }
    // Has to come before the address queries and startServerEncryption, which need a connected
    // socket.
    socket->setSocketDescriptor(descriptor, QAbstractSocket::ConnectedState, QIODevice::ReadWrite);
    auto* basSock = dynamic_cast<BasicSocket*>(socket);
    if (!basSock) VEK_NULL_FATAL(QStringLiteral("basSock == NULL"));
    const QString local = basSock->ipLocal();
    const QString peer = basSock->ipPeer();
    // Only starts the handshake; its completion is not awaited here.
    if (sslSocket) sslSocket->startServerEncryption();
    logDebugF("XServer::incomingConnection, local '$', peer '$', ssl:$", local, peer,
              sslConfiguration ? "true" : "false");
    // No thread affinity: the thread that takes the socket from the server adopts it.
    socket->moveToThread(nullptr);
    addPendingConnection(socket);
}

// Waits up to ms only when the queue is empty. Null means that no usable connection came;
// otherwise the caller owns the socket, which has no Qt parent.
BasicSocket* XServer::pollForNextSocket(int ms) {
    if (!hasPendingConnections() && !waitForNewConnection(ms)) return nullptr;
    QTcpSocket* socket = nextPendingConnection();
    if (!socket) return nullptr;
    // Qt normally lets only an object's own thread move it away. Pulling it in from here works
    // because incomingConnection left it without a thread.
    socket->moveToThread(QThread::currentThread());
    auto* basSock = dynamic_cast<BasicSocket*>(socket);
    if (!basSock) {
        delete socket;  // not one of ours: nobody else would free it
        return nullptr;
    }
    return basSock;
}

// The configuration is touched only after both files were read and parsed, so on failure it keeps
// its former contents.
bool XServer::setupSSLConfig(QSslConfiguration& config, const QString& certFile,
                             const QString& keyFile) {
    QFile cf(certFile);
    if (!cf.open(QIODevice::ReadOnly)) {
        logErrorF("XServer::setupSSLConfig cannot open sslCertFile $", certFile);
        return false;
    }
    const QSslCertificate certificate(&cf, QSsl::Pem);
    cf.close();
    QFile kf(keyFile);
    if (!kf.open(QIODevice::ReadOnly)) {
        logErrorF("XServer::setupSSLConfig cannot open sslKeyFile $", keyFile);
        return false;
    }
    const QSslKey key(&kf, QSsl::Rsa, QSsl::Pem, QSsl::PrivateKey);
    kf.close();
    // Unreadable PEM data raises no error in the constructors above; it shows up as a null
    // certificate or key.
    if (certificate.isNull()) {
        logErrorF("XServer::setupSSLConfig no valid certificate in $", certFile);
        return false;
    }
    if (key.isNull()) {
        logErrorF("XServer::setupSSLConfig no valid RSA key in $", keyFile);
        return false;
    }
    config.setLocalCertificate(certificate);
    config.setPrivateKey(key);
    // Clients are not asked for a certificate.
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    config.setProtocol(QSsl::SecureProtocols);
    return true;
}

}  // namespace vek
