// Reading a header block from a toolkit socket: lines are taken only when whole, so a line
// that arrives in pieces is joined, and one deadline bounds the whole block.
#include "vek/BasicSocket.h"
#include "vek/ExitHandling.h"
#include "vek/HttpHeader.h"
#include "vek/VekTime.h"
#include "vek/inline/Logger_inline.h"

namespace vek {

namespace {

class LineReader {
public:
    LineReader(QTcpSocket* socket, int deadlineMs)
        : socket_(socket), deadline_(getMilliseconds() + static_cast<std::uint64_t>(deadlineMs)) {}

    // A line without its line end once it ended in LF, reached the longest line length, or
    // the peer closed; false when none came before the deadline.
    bool next(QString& line) {
        for (;;) {
            if (socket_->canReadLine() ||
                socket_->bytesAvailable() >= HttpHeader::MAX_SOCKET_LINE_BYTES)
                return take(socket_->readLine(HttpHeader::MAX_SOCKET_LINE_BYTES + 1), line);
            if (socket_->state() != QAbstractSocket::ConnectedState) {
                if (socket_->bytesAvailable() > 0) return take(socket_->readAll(), line);
                return false;
            }
            const std::uint64_t now = getMilliseconds();
            if (now >= deadline_) return false;
            const std::uint64_t remain = deadline_ - now;
            if (!socket_->waitForReadyRead(static_cast<int>(remain)) &&
                socket_->state() == QAbstractSocket::ConnectedState)
                return false;
        }
    }

private:
    static bool take(const QByteArray& bytes, QString& line) {
        const int zero = bytes.indexOf('\0');
        line = QString::fromLatin1(bytes.constData(), zero < 0 ? bytes.size() : zero);
        if (line.endsWith(QLatin1String("\r\n")))
            line.chop(2);
        else if (line.endsWith(QLatin1Char('\n')))
            line.chop(1);
        return true;
    }

    QTcpSocket* socket_;
    std::uint64_t deadline_;
};

}  // namespace

bool HttpHeader::fromSocket(BasicSocket* socket, bool readOneMoreLine) {
    if (!socket || !socket->getSocket()) VEK_NULL_FATAL(QStringLiteral("socket == NULL"));
    LineReader reader(socket->getSocket(), readDeadlineMs.get());
    QString line;
    if (!reader.next(line)) {
        logWarningF("HttpHeader::fromSocket, read 1.... ?");
        return false;
    }
    QString collected;
    int lines = 0;
    while (!line.isEmpty()) {
        if (lines == MAX_SOCKET_LINES - 1) {
            logWarningF("HttpHeader::fromSocket, read 3.... ?");
            return false;
        }
        collected += line + QStringLiteral("\r\n");
        ++lines;
        if (!reader.next(line)) {
            logWarningF("HttpHeader::fromSocket, read 2.... ?");
            return false;
        }
    }
    collected += QStringLiteral("\r\n");
    if (readOneMoreLine) {
        QString dropped;
        if (!reader.next(dropped)) {
            logWarningF("HttpHeader::fromSocket, read 3.... ?");
            return false;
        }
    }
    return fromString(collected);
}

}  // namespace vek
