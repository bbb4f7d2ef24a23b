#pragma once
// A connected socket on the operating system's socket interface: blocking calls, no event
// loop. Also a byte source, so a ReadStream can read from it.
#include "vek/AbstractReceiver.h"
#include "vek/BaseExport.h"
#include "vek/XByteArray.h"
#include "vek/XError.h"

#include <QString>

#include <cstdint>

class QUrl;

namespace vek {

class XMem;
struct ServerSocket;
struct HttpHeader;

// A received line with its error state (TIMEOUT, EOF, TRUNCATE).
struct VEK_BASE_EXPORT SockString : public XError {
    QString text;

    SockString() = default;
    SockString(const SockString&) = default;
    SockString& operator=(const SockString&) = default;
    ~SockString() override;

    operator const QString&() const { return text; }
    bool contains(const QString& key) const { return isOK() && text.contains(key); }
    bool isEmpty() const { return text.isEmpty(); }
    int len() const { return text.length(); }
};

struct VEK_BASE_EXPORT Socket : public AbstractReceiver {
    // Longest wait of createSocket for the connection.
    static constexpr int CONNECT_TIMEOUT_MS = 2000;
    // Receive time-out of every socket createSocket and accept make; 0 removes it.
    static constexpr unsigned int DEFAULT_RECEIVE_TIMEOUT_MS = 30000;
    // Line limits of the byte-wise readers.
    static constexpr int RECEIVE_STRING_MAX = 4000;
    static constexpr int SOCK_STRING_MAX = 4095;
    // Lines of a header block: fewer than this.
    static constexpr int MAX_HEADER_LINES = 50;

    Socket();
    Socket(const Socket& other);
    Socket& operator=(const Socket& other);
    ~Socket() override;

    int receive(void* buffer, int length, int flags) override;  // placeholder: 0
    int closeReceiver() override;

    virtual bool receiveMemBlock(XMem& block, int ms) = 0;
    virtual bool sendMemBlock(XMem& block, int ms) = 0;
    // One line without CR and LF; its length, or a negative value with timedOut set when
    // nothing came, or -1 with timedOut false when the line broke off.
    virtual int receiveString(QString& out, bool& timedOut, std::uint64_t maxLen, bool flag);
    virtual QString readHttpHeader();
    virtual SockString readSockString();
    virtual SockString readSockHttpHeader();
    virtual XByteArray read(unsigned int n, int ms) = 0;
    virtual XByteArray readAll(int ms) = 0;
    virtual bool writeAll(const XByteArray& bytes, int ms) = 0;
    virtual int send(const void* data, int length, int flags);  // placeholder: 0
    virtual bool sendByte(unsigned int value);
    // One byte as 0 to 255 with a receive time-out of ms (-1: none); -1 on failure.
    virtual int readByte(int ms);
    virtual void setTimeoutOption(unsigned int sec, unsigned int ms, bool forReceive);
    virtual bool isValid() const;
    virtual int close() = 0;
    virtual void setNonblocking();
    virtual QString toString() const;

    QString getIP() const { return ip; }
    void setIP(const char* text) { ip = QString::fromLatin1(text); }
    int getPort() const { return port; }
    void setPort(int p) { port = p; }
    int sendString(const QString& text, int unused = 0);
    void setTimeoutMilliSeconds(unsigned int ms, bool forReceive) {
        setTimeoutOption(ms / 1000, ms % 1000, forReceive);
    }

    // A connected socket, or null. The scheme of a URL only chooses the port.
    static Socket* createSocket(const QString& host, int port);
    static Socket* createSocket(const QUrl& url);
    static ServerSocket* createServerSocket();

protected:
    friend struct HttpHeader;

    // While one is alive, every byte read gives up at the deadline; the receive time-out set
    // before comes back at its end.
    class ReadDeadline {
    public:
        ReadDeadline(Socket& socket, int ms);
        ~ReadDeadline();
        ReadDeadline(const ReadDeadline&) = delete;
        ReadDeadline& operator=(const ReadDeadline&) = delete;
        bool passed() const;

    private:
        Socket& socket_;
        unsigned int savedTimeoutMs_;
    };

    // The receive time-out last set (ms); kept by the implementations of setTimeoutOption.
    unsigned int receiveTimeoutMs = 0;

    QString ip;
    int port = 0;

private:
    int receiveOneByte(unsigned char* byte);
    // Reads one line into buffer (at most limit bytes); see readSockString for the codes.
    enum class LineEnd { Line, NothingCame, BrokeOff, Full };
    LineEnd receiveLine(QByteArray& buffer, int limit, int& firstResult);

    std::uint64_t deadlineMs_ = 0;  // 0: none
};

}  // namespace vek
