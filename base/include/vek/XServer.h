#pragma once
// A listening server on the toolkit's network module; each accepted connection comes out as
// a BasicSocket owned by the caller.
#include "vek/BaseExport.h"

#include <QHostAddress>
#include <QString>
#include <QTcpServer>

class QSslConfiguration;

namespace vek {

class BasicSocket;

class VEK_BASE_EXPORT XServer : public QTcpServer {
public:
    // When set (not owned), accepted connections are TLS connections with it.
    QSslConfiguration* sslConfiguration = nullptr;

    XServer();
    ~XServer() override;

    // Listens on the given address, loopback unless told otherwise.
    bool listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);

    // The next accepted connection, waiting at most ms; null when none came.
    BasicSocket* pollForNextSocket(int ms);

    // A server TLS configuration from a PEM certificate and a PEM RSA key without pass phrase;
    // false (configuration unchanged) when a file cannot be read or holds no valid one.
    static bool setupSSLConfig(QSslConfiguration& config, const QString& certFile,
                               const QString& keyFile);

protected:
    void incomingConnection(qintptr descriptor) override;
};

}  // namespace vek
