/*
 * Supplies the socket base class and the line and header readers built on receive. The base
 * receive and send only log and return 0, so a derived class has to do the real transfer. A header
 * reader first sets a ReadDeadline, then gathers lines up to the blank one, and receiveOneByte
 * shortens each wait to the time that is left. HttpHeader::fromSocketClassic runs the same kind of
 * loop and gives the block to fromString.
 */
#include "vek/Socket.h"

#include "vek/ExitHandling.h"
#include "vek/HttpHeader.h"
#include "vek/ServerSocket.h"
#include "vek/VekTime.h"
#include "vek/inline/Logger_inline.h"

#include <QUrl>

#include <cstring>

namespace vek {

SockString::~SockString() = default;

ServerSocket::~ServerSocket() = default;

namespace {

// The stored bytes up to the first zero byte, read as UTF-8.
QString lineText(const QByteArray& bytes) {
    const int zero = bytes.indexOf('\0');
    return QString::fromUtf8(bytes.constData(), zero < 0 ? bytes.size() : zero);
}

// A receive result as the original byte-wise readers see it: a byte as signed 8-bit value,
// 0 for nothing read, a failure as it is.
int signedValue(int r, unsigned char byte) {
    // The byte E9 becomes -23, and the readers' cast to char stores the same bits again. FF
    // becomes -1 and therefore ends a line like a failed receive.
    return r > 0 ? static_cast<int>(static_cast<signed char>(byte)) : r;
}

const QString kCRLF = QStringLiteral("\r\n");

}  // namespace

Socket::Socket() { logDebugF("Socket::Socket"); }

// Only ip and port are taken over; a deadline running on the other socket does not apply to the
// copy.
Socket::Socket(const Socket& other) : AbstractReceiver(other), ip(other.ip), port(other.port) {}

Socket& Socket::operator=(const Socket& other) {
    ip = other.ip;
    port = other.port;
    return *this;
}

Socket::~Socket() { logDebugF("Socket::~Socket"); }

int Socket::receive(void*, int, int) {
    logDebugF("Socket::receive, overwrite me");
    return 0;
}

int Socket::closeReceiver() { return close(); }

int Socket::send(const void*, int, int) {
    logDebugF("Socket::send, overwrite me");
    return 0;
}

bool Socket::sendByte(unsigned int value) {
    const unsigned char byte = static_cast<unsigned char>(value & 0xFF);
    return send(&byte, 1, 0) == 1;
}

int Socket::readByte(int ms) {
    // A negative time counts as 0. The value is split for setTimeoutOption: 2500 gives 2 and 500.
    const unsigned int wait = ms < 0 ? 0u : static_cast<unsigned int>(ms);
    setTimeoutOption(wait / 1000, wait % 1000, true);
    unsigned char byte = 0;
    const int r = receive(&byte, 1, 0);
    // Bytes come back as 0 to 255, so -1 is free to mean that nothing was read or that receive
    // failed.
    return r > 0 ? byte : -1;
}

void Socket::setTimeoutOption(unsigned int, unsigned int, bool) {}

bool Socket::isValid() const { return false; }

void Socket::setNonblocking() {}

QString Socket::toString() const { return QStringLiteral("Socket"); }

int Socket::sendString(const QString& text, int) {
    // Sends one byte per character; characters outside Latin-1 are lost.
    const QByteArray bytes = text.toLatin1();
    return send(bytes.constData(), bytes.size(), 0);
}

// ---- deadline of a header read ----

Socket::ReadDeadline::ReadDeadline(Socket& socket, int ms)
    : socket_(socket), savedTimeoutMs_(socket.receiveTimeoutMs) {
    // A limit of 0 or less becomes 1, so the deadline passes almost at once. A stored 0 would mean
    // that no deadline is set.
    socket_.deadlineMs_ = getMilliseconds() + static_cast<std::uint64_t>(ms > 0 ? ms : 1);
}

// Puts back the timeout that receiveOneByte has been shortening. The deadline goes to 0 and not to
// an earlier one, so use only one ReadDeadline per socket at a time.
Socket::ReadDeadline::~ReadDeadline() {
    socket_.deadlineMs_ = 0;
    socket_.setTimeoutMilliSeconds(savedTimeoutMs_, true);
}

bool Socket::ReadDeadline::passed() const {
    return socket_.deadlineMs_ != 0 && getMilliseconds() >= socket_.deadlineMs_;
}

int Socket::receiveOneByte(unsigned char* byte) {
    if (deadlineMs_ != 0) {
        const std::uint64_t now = getMilliseconds();
        if (now >= deadlineMs_) return -1;
        // Each wait gets only what remains of the whole block's time.
        const std::uint64_t remain = deadlineMs_ - now;
        // remain is at least 1 here, because a deadline already reached returned above. With 12000
        // of 30000 ms used, the next wait is set to 18000.
        setTimeoutMilliSeconds(static_cast<unsigned int>(remain), true);
    }
    return receive(byte, 1, 0);
}

// ---- line readers ----

int Socket::receiveString(QString& out, bool& timedOut, std::uint64_t, bool) {
    // Callers must look at both results: timedOut tells of a failure or a byte from 0x80 up at the
    // very start of a line, while a failure inside a line returns -1 with timedOut false.
    timedOut = false;
    QByteArray stored;
    unsigned char byte = 0;
    int r = receiveOneByte(&byte);
    if (r < 0) {
        timedOut = true;
        return r;
    }
    if (r > 0 && byte >= 0x80) {
        timedOut = true;
        return signedValue(r, byte);
    }
    int value = signedValue(r, byte);
    for (int received = 1;; ++received) {
        if (value == '\n') break;
        if (value != '\r') stored.append(static_cast<char>(value));
        // received counts CRs too, so the limit also ends a run of bytes that are not stored. The
        // cut line is returned as a normal one and the rest stays for the next call.
        if (received >= RECEIVE_STRING_MAX) {
            logErrorF("Socket::receiveString, should not be here, len >= 4000");
            break;
        }
        r = receiveOneByte(&byte);
        value = signedValue(r, byte);
        if (value == -1) {
            logErrorF("Socket::receiveString, r == -1");
            timedOut = false;
            return -1;
        }
    }
    out = lineText(stored);
    return out.length();
}

// Works like receiveString but puts the outcome into the result: timeout for a failure on the
// first byte, truncated with the text kept, or EOF without text when the line breaks off.
SockString Socket::readSockString() {
    SockString result;
    QByteArray stored;
    unsigned char byte = 0;
    int r = receiveOneByte(&byte);
    if (r < 0 || (r > 0 && byte >= 0x80)) {
        result.setVekErrorTimeout();
        return result;
    }
    int value = signedValue(r, byte);
    for (int received = 1;; ++received) {
        if (value == '\n') break;
        if (value != '\r') stored.append(static_cast<char>(value));
        if (received >= SOCK_STRING_MAX) {
            logErrorF("Socket::receiveString, should not be here, len >= $", SOCK_STRING_MAX + 1);
            result.setVekTruncate();
            result.text = lineText(stored);
            return result;
        }
        r = receiveOneByte(&byte);
        value = signedValue(r, byte);
        if (value == -1) {
            logErrorF("Socket::receiveString, r == -1");
            result.setVekEOF();
            return result;
        }
    }
    result.text = lineText(stored);
    return result;
}

// The text holds the lines gathered so far even after an error. The closing blank line is added
// only on success.
SockString Socket::readSockHttpHeader() {
    // One deadline for the whole block: a peer sending a byte now and then cannot hold it.
    ReadDeadline deadline(*this, HttpHeader::readDeadlineMs.get());
    SockString result = readSockString();
    QString collected;
    int lines = 0;
    while (result.isOK() && !result.text.isEmpty()) {
        // The line just read is dropped; the result holds MAX_HEADER_LINES - 1 lines and is marked
        // as truncated.
        if (lines == MAX_HEADER_LINES - 1) {
            logWarningF("Socket::readSockHttpHeader, more than $ lines, truncated", lines);
            result.clearError();
            result.setVekTruncate();
            result.text = collected;
            return result;
        }
        collected += result.text + kCRLF;
        ++lines;
        result = readSockString();
    }
    // When the deadline passes inside a line, readSockString sees only a failed receive and
    // reports EOF. This turns it into the timeout it was.
    if (!result.isOK() && deadline.passed()) {
        logWarningF("Socket::readSockHttpHeader, timeout");
        result.clearError();
        result.setVekErrorTimeout();
    }
    if (result.isOK()) collected += kCRLF;
    result.text = collected;
    return result;
}

// Gives an empty string on failure, never a partial block. A blank line at the start gives a lone
// CRLF.
QString Socket::readHttpHeader() {
    ReadDeadline deadline(*this, HttpHeader::readDeadlineMs.get());
    QString line;
    bool timedOut = false;
    receiveString(line, timedOut, 4096, true);
    if (timedOut || deadline.passed()) {
        logWarningF("Socket::readHttpHeader, timeout");
        return QString();
    }
    if (line.isEmpty()) return kCRLF;
    QString collected;
    int lines = 0;
    for (;;) {
        collected += line + kCRLF;
        ++lines;
        // receiveString does not touch its text when it fails, so the previous line would still be
        // there.
        line.clear();
        const int r = receiveString(line, timedOut, 4096, true);
        if (timedOut || deadline.passed()) {
            logWarningF("Socket::readHttpHeader , timeout,2");
            return QString();
        }
        // A line broken off by a failed receive is no blank line: the block is incomplete.
        if (r < 0) {
            logWarningF("Socket::readHttpHeader, connection lost inside a line");
            return QString();
        }
        if (line.isEmpty()) break;
        // Tested after the blank line check, so MAX_HEADER_LINES - 1 lines followed by a blank one
        // still pass; one more line fails the whole block.
        if (lines == MAX_HEADER_LINES - 1) {
            logWarningF("Socket::readHttpHeader, read 3.... ?");
            return QString();
        }
    }
    return collected + kCRLF;
}

// Returns false both when reading fails and when fromString rejects the block. Nothing is parsed
// before the blank line has arrived, so a failed read leaves the header unchanged.
bool HttpHeader::fromSocketClassic(Socket* socket) {
    if (!socket) VEK_NULL_FATAL(QStringLiteral("socket == NULL"));
    Socket::ReadDeadline deadline(*socket, readDeadlineMs.get());
    QString line;
    bool timedOut = false;
    socket->receiveString(line, timedOut, 4096, true);
    if (timedOut || deadline.passed()) {
        logWarningF("HttpHeader::fromSocketClassic , timeout");
        return false;
    }
    // The first line is empty in this case, which fromString reports as false.
    if (line.isEmpty()) return fromString(kCRLF);
    QString collected;
    int lines = 0;
    for (;;) {
        collected += line + kCRLF;
        ++lines;
        line.clear();
        const int r = socket->receiveString(line, timedOut, 4096, true);
        if (timedOut || deadline.passed()) {
            logWarningF("HttpHeader::fromSocketClassic , timeout,2");
            return false;
        }
        if (r < 0) {
            logWarningF("HttpHeader::fromSocketClassic, connection lost inside a line");
            return false;
        }
        if (line.isEmpty()) break;
        if (lines == MAX_SOCKET_LINES - 1) {
            logWarningF("HttpHeader::fromSocketClassic, read 3.... ?");
            return false;
        }
    }
    return fromString(collected + kCRLF);
}

Socket* Socket::createSocket(const QUrl& url) {
    if (!url.isValid()) {
        logWarningF("Socket::createSocket, url is not valid !");
        return nullptr;
    }
    const int urlPort = portOfUrl(url);
    // For example an ftp URL without a port: portOfUrl knows defaults for http and https only.
    if (urlPort < 0) {
        logWarningF("BasicSocket::connectToHost, port '$'", -1);
        return nullptr;
    }
    return createSocket(url.host(QUrl::FullyDecoded), urlPort);
}

}  // namespace vek
