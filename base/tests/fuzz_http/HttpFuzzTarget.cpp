// Fuzz target over everything that reads header text and lines from a peer: the header
// parsers, a read stream over chunks of any size, and the byte-wise line readers of the
// operating-system sockets fed by a socket that serves the input. Bad input must give false,
// an error flag or an empty text, never a crash, a hang or unbounded memory; the checks below
// abort (a finding) when a written header does not parse back to what was written.
#include "vek/HttpHeader.h"
#include "vek/ReadStream.h"
#include "vek/Socket.h"
#include "vek/XMem.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool ok, const char* what, const QByteArray& input) {
    if (ok) return;
    std::fprintf(stderr, "http fuzz: %s broken for input <<<%s>>>\n", what,
                 input.toPercentEncoding().constData());
    std::abort();
}

bool isAscii(const QByteArray& bytes) {
    return std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool holdsLineEnd(const QString& s) {
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
}

// Hands the bytes out in chunk sizes taken from the bytes themselves.
class ChunkReceiver : public vek::AbstractReceiver {
public:
    explicit ChunkReceiver(const QByteArray& bytes) : bytes_(bytes) {}
    int receive(void* buffer, int length, int) override {
        if (pos_ >= bytes_.size()) return 0;
        const int want = static_cast<unsigned char>(bytes_.at(turn_++ % bytes_.size())) % 17 + 1;
        const int n = std::min({length, want, bytes_.size() - pos_});
        std::memcpy(buffer, bytes_.constData() + pos_, static_cast<std::size_t>(n));
        pos_ += n;
        return n;
    }
    int closeReceiver() override { return 0; }

private:
    QByteArray bytes_;
    int pos_ = 0;
    int turn_ = 0;
};

// A connected socket whose peer sent the bytes and then closed.
class ServedSocket : public vek::Socket {
public:
    explicit ServedSocket(const QByteArray& bytes) : bytes_(bytes) {}
    int receive(void* buffer, int length, int) override {
        if (length <= 0 || pos_ >= bytes_.size()) return -1;
        const int n = std::min(length, bytes_.size() - pos_);
        std::memcpy(buffer, bytes_.constData() + pos_, static_cast<std::size_t>(n));
        pos_ += n;
        return n;
    }
    bool receiveMemBlock(vek::XMem&, int) override { return false; }
    bool sendMemBlock(vek::XMem&, int) override { return false; }
    vek::XByteArray read(unsigned int, int) override { return vek::XByteArray(); }
    vek::XByteArray readAll(int) override { return vek::XByteArray(); }
    bool writeAll(const vek::XByteArray&, int) override { return false; }
    int close() override { return 0; }

private:
    QByteArray bytes_;
    int pos_ = 0;
};

void headerRoundTrip(const QByteArray& input) {
    const QString text = QString::fromLatin1(input);
    vek::HttpHeader parsed;
    parsed.fromString(text);
    vek::HttpHeader more;
    more.fromStringWithoutFirstLine(text);
    more.addKeyVal(text);
    more.toStringCRLF();

    if (!isAscii(input) || parsed.firstLine.line.isEmpty()) return;
    const QString written = parsed.toStringCRLF();
    vek::HttpHeader again;
    again.fromString(written);
    check(again.firstLine.line == parsed.firstLine.line, "first line after writing", input);
    QMap<QString, QString> kept;
    const QMap<QString, QString>& fields = parsed.getAttributes();
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        if (!holdsLineEnd(it.key()) && !holdsLineEnd(it.value())) kept.insert(it.key(), it.value());
    check(again.getAttributes() == kept, "fields after writing", input);
}

void streamLines(const QByteArray& input) {
    ChunkReceiver source(input);
    const std::uint64_t size = input.isEmpty() ? 1 : static_cast<unsigned char>(input.at(0)) % 64 + 1;
    vek::ReadStream stream(&source, size);
    bool error = false;
    // Every call takes at least one byte or ends with the error, so this ends.
    for (int i = 0; i <= input.size() && !error; ++i) stream.readString(error);
    ChunkReceiver bytes(input);
    vek::ReadStream byteStream(&bytes, size);
    int count = 0;
    for (int c = byteStream.readByte(); c >= 0; c = byteStream.readByte()) {
        check(c <= 255, "byte range", input);
        ++count;
    }
    check(count == input.size(), "every byte read once", input);
}

void socketLines(const QByteArray& input) {
    {
        ServedSocket s(input);
        QString line;
        bool timedOut = false;
        for (int i = 0; i <= input.size(); ++i)
            if (s.receiveString(line, timedOut, 4096, true) < 0 && timedOut) break;
    }
    {
        ServedSocket s(input);
        for (int i = 0; i <= input.size(); ++i)
            if (s.readSockString().isVekTimeout()) break;
    }
    {
        ServedSocket s(input);
        const QString block = s.readHttpHeader();
        check(block.count(QStringLiteral("\r\n")) <= vek::Socket::MAX_HEADER_LINES, "header lines", input);
    }
    {
        ServedSocket s(input);
        const vek::SockString block = s.readSockHttpHeader();
        check(block.text.count(QStringLiteral("\r\n")) <= vek::Socket::MAX_HEADER_LINES, "header lines", input);
    }
    {
        ServedSocket s(input);
        vek::HttpHeader h;
        h.fromSocketClassic(&s);
        check(h.countAttributes() < static_cast<quint32>(vek::HttpHeader::MAX_SOCKET_LINES), "fields", input);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 65536) return 0;
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<int>(size));
    headerRoundTrip(input);
    streamLines(input);
    socketLines(input);
    return 0;
}
