/*
 * Extends QDataStream with typed values, length-prefixed UTF-8 strings and raw blocks whose 64-bit
 * lengths exceed what Qt's int-based calls accept. A value is stored as a category byte, a short
 * type name and a payload that the type supporter writes and reads. Strings and blocks all pass
 * through writeBigData() and readBigData(), which split the work into chunks. Lengths found in the
 * data are compared with the bytes left in the device before memory is allocated for them, and a
 * bad one sets the stream status to ReadCorruptData. Writing and reading must keep the same field
 * order, since the format has no field markers.
 */
#include "vek/XDataStream.h"

#include "vek/AbstractMemory.h"
#include "vek/ExitHandling.h"
#include "vek/XMem.h"
#include "vek/XTypeSupporter.h"
#include "vek/XVal.h"
#include "vek/inline/Logger_inline.h"

#include <QByteArray>
#include <QIODevice>

#include <climits>

namespace vek {

std::atomic<bool> XDataStream::atomicFlagDebug{false};
std::atomic<bool> XDataStream::atomicConsiderByteOrder{false};

XDataStream::XDataStream(QIODevice* device, const XTypeSupporter* supporter)
    : QDataStream(device), supporter_(supporter) {
    setup();
}

XDataStream::XDataStream(QByteArray* array, QIODevice::OpenMode mode,
                         const XTypeSupporter* supporter)
    : QDataStream(array, mode), supporter_(supporter) {
    setup();
}

XDataStream::XDataStream(const QByteArray& array, const XTypeSupporter* supporter)
    : QDataStream(array), supporter_(supporter) {
    setup();
}

XDataStream::XDataStream(const XTypeSupporter* supporter) : supporter_(supporter) { setup(); }

XDataStream::~XDataStream() = default;

// Pins the Qt serialization format, so data does not depend on the default of the Qt version in
// use. Each constructor must call this before the stream is used.
void XDataStream::setup() { setVersion(FORMAT_VERSION); }

const XTypeSupporter& XDataStream::typeSupporter() const {
    // The supporter is held as a plain pointer, so one passed in must outlive the stream; without
    // one, the basic types apply.
    return supporter_ != nullptr ? *supporter_ : XTypeSupporter::basicTypes();
}

// Writes the header that readVal() expects: category, then type name, then payload. The result is
// the supporter's verdict on the payload.
bool XDataStream::writeVal(const XVal& value) {
    *this << qint8(value.getCategory());
    write_short_UTF8_String(value.getType());
    return typeSupporter().writeVal(*this, value);
}

// Reads into a fresh value and moves it to the caller's only after all checks pass, so on failure
// the caller's value stays as it was.
bool XDataStream::readVal(XVal& value) {
    qint8 category = 0;
    *this >> category;
    const QString type = readShortString();
    // The stream keeps its first error status, so this one test covers both header reads, and also
    // an error left over from an earlier read.
    if (status() != Ok || category < CAT_SIMPLE || category > CAT_LINK) {
        logErrorF("XDataStream::readVal, damaged value header, category $", int(category));
        markCorrupt();
        return false;
    }
    const XTypeSupporter& sup = typeSupporter();
    XVal fresh;
    if (!sup.readVal(*this, type, fresh) || status() != Ok) {
        logErrorF("XDataStream::readVal, type problems <$>, typeSupporter@$", type, sup.getName());
        markCorrupt();
        return false;
    }
    // The supporter marks trees, arrays and links itself; a byte saying otherwise is damage.
    if (fresh.getCategory() != CAT_SIMPLE && fresh.getCategory() != std::uint8_t(category)) {
        logErrorF("XDataStream::readVal, <$> stored with category $", type, int(category));
        markCorrupt();
        return false;
    }
    fresh.setCategory(std::uint8_t(category));
    value = std::move(fresh);
    return true;
}

qint64 XDataStream::bytesRemaining() const {
    const QIODevice* io = device();
    if (io == nullptr) return 0;
    // A sequential device such as a socket has no total size, so only the bytes that have already
    // arrived count.
    if (io->isSequential()) return io->bytesAvailable();
    // For example, size 100 at position 40 leaves 60; a position beyond the end would give a
    // negative number and is reported as 0.
    const qint64 rest = io->size() - io->pos();
    return rest > 0 ? rest : 0;
}

void XDataStream::markCorrupt() {
    // QDataStream ignores setStatus() while an error is already set, so the old status must be
    // cleared for ReadCorruptData to take effect.
    resetStatus();
    setStatus(ReadCorruptData);
}

// ---- strings -------------------------------------------------------------------------------

void XDataStream::write_UTF8_String(const QString& text) {
    // The stored count is in UTF-8 bytes, not characters: a single "é" is written as the count 2
    // in eight bytes, followed by two bytes of text.
    const QByteArray bytes = text.toUtf8();
    writeCount(bytes.size());
    const qint64 written = writeBigData(bytes.constData(), bytes.size());
    if (written != bytes.size()) {
        logErrorF("XDataStream::write_UTF8_String, $ of $ bytes written", written, bytes.size());
        setStatus(WriteFailed);
    }
}

void XDataStream::write_short_UTF8_String(const QString& text) {
    QByteArray bytes = text.toUtf8();
    // The limit also applies to encoded bytes: 200 characters of two bytes each make 400 bytes and
    // get cut, although the text has only 200 characters. The length must fit the single byte
    // written below.
    if (bytes.size() > SHORT_STRING_MAX) {
        logWarningF("XDataStream::write_short_UTF8_String, str.length() > 254, $ > 254, cut now",
                    text.length());
        bytes.truncate(SHORT_STRING_MAX);
    }
    *this << quint8(bytes.size());
    const qint64 written = writeBigData(bytes.constData(), bytes.size());
    if (written != bytes.size()) {
        logErrorF("XDataStream::write_short_UTF8_String, $ of $ bytes written", written,
                  bytes.size());
        setStatus(WriteFailed);
    }
}

// Shared tail of both string readers, which differ only in the width of the length field. The name
// passed in serves the log message alone.
QString XDataStream::readUtf8(qint64 n, const char* who) {
    // One byte more than the text, so that it always ends with a zero byte.
    if (n < 0 || n > bytesRemaining() || n >= INT_MAX) {
        logErrorF("XDataStream::$, damaged length $, $ bytes left", who, n, bytesRemaining());
        markCorrupt();
        return QString();
    }
    if (n == 0) return QString();
    QByteArray buffer(int(n) + 1, '\0');
    readBigData(buffer.data(), n);
    return QString::fromUtf8(buffer.constData());
}

QString XDataStream::readString() {
    const qint64 n = readCount();
    // After a failed count read there is no usable length, so the text is not attempted.
    if (status() != Ok) return QString();
    return readUtf8(n, "readString");
}

QString XDataStream::readShortString() {
    quint8 n = 0;
    *this >> n;
    if (status() != Ok) return QString();
    return readUtf8(n, "readShortString");
}

// Counts take a full 64 bits on the stream; readCount() must read the same width.
void XDataStream::writeCount(qint64 n) { *this << n; }

qint64 XDataStream::readCount() {
    qint64 n = 0;
    *this >> n;
    return n;
}

// ---- raw blocks ----------------------------------------------------------------------------

qint64 XDataStream::writeBigData(const void* data, qint64 length) {
    // Returns the number of bytes written, or -1 for a negative length or a device error. A short
    // write is logged and shows up as a result smaller than the length, so callers must compare
    // the two.
    if (length < 0) {
        logErrorF("XDataStream::writeBigData, len:$ < 0", length);
        return -1;
    }
    // Tested before the pointer, so an empty block may come with a null pointer.
    if (length == 0) return 0;
    if (data == nullptr) VEK_NULL_FATAL(QStringLiteral("pData == NULL"));
    const char* p = static_cast<const char*>(data);
    qint64 written = 0;
    // If CHUNK were 1000, a length of 2500 would give two full chunks and a rest of 500, written
    // from offset 2000.
    const qint64 chunks = length / CHUNK;
    const qint64 rest = length % CHUNK;
    for (qint64 i = 0; i < chunks; ++i) {
        // The explicit QDataStream:: matters: this class has its own writeRawData(), which logs an
        // error when called.
        const int w = QDataStream::writeRawData(p + i * CHUNK, int(CHUNK));
        if (w < 0) {
            logErrorF("XDataStream::writeBigData failed");
            return -1;
        }
        written += w;
    }
    if (rest != 0) {
        const int w = QDataStream::writeRawData(p + chunks * CHUNK, int(rest));
        if (w < 0) {
            logErrorF("XDataStream::writeBigData,REST failed");
            return -1;
        }
        written += w;
    }
    if (written != length) {
        logErrorF("XDataStream::writeBigData, bytesWritten:$, len:$", written, length);
    }
    return written;
}

qint64 XDataStream::writeBigData(const AbstractMemory& memory) {
    return writeBigData(memory.mem(), qint64(memory.length()));
}

qint64 XDataStream::readBigData(void* data, qint64 length) {
    // A length larger than what is left is refused before the target is touched, and the stream is
    // marked corrupt.
    if (length < 0 || length > bytesRemaining()) {
        logErrorF("XDataStream::readBigData, len:$ refused, $ bytes left", length,
                  bytesRemaining());
        markCorrupt();
        return -1;
    }
    if (length == 0) return 0;
    if (data == nullptr) VEK_NULL_FATAL(QStringLiteral("pData == NULL"));
    char* p = static_cast<char*>(data);
    qint64 bytesRead = 0;
    const qint64 chunks = length / CHUNK;
    const qint64 rest = length % CHUNK;
    for (qint64 i = 0; i < chunks; ++i) {
        // Each chunk goes to its fixed offset in the target, and the qualified call again avoids
        // this class's logging version.
        const int r = QDataStream::readRawData(p + i * CHUNK, int(CHUNK));
        if (r < 0) {
            logErrorF("XDataStream::readBigData failed");
            return -1;
        }
        bytesRead += r;
    }
    if (rest != 0) {
        const int r = QDataStream::readRawData(p + chunks * CHUNK, int(rest));
        if (r < 0) {
            logErrorF("XDataStream::readBigData,REST failed");
            return -1;
        }
        bytesRead += r;
    }
    if (bytesRead != length) {
        logErrorF("XDataStream::readBigData, bytesRead:$, len:$", bytesRead, length);
    }
    return bytesRead;
}

XMem XDataStream::readBigData(qint64 length) {
    // Checked here as well as in the overload called below, because the allocation comes first: a
    // damaged length must not trigger a huge memory request.
    if (length < 0 || length > bytesRemaining()) {
        logErrorF("XDataStream::readBigData, len:$ refused, $ bytes left", length,
                  bytesRemaining());
        markCorrupt();
        return XMem();
    }
    XMem block(std::uint64_t(length), 0);
    readBigData(block.mem(), length);
    return block;
}

// Moves forward without a buffer, in steps that fit Qt's int parameter. Unlike readBigData(), it
// does not compare the length with the bytes left; passing the end shows up as a result smaller
// than the length.
qint64 XDataStream::skipBigData(qint64 length) {
    if (length < 0) {
        logErrorF("XDataStream::skipBigData, len:$ < 0", length);
        return -1;
    }
    qint64 skipped = 0;
    const qint64 chunks = length / SKIP_CHUNK;
    const qint64 rest = length % SKIP_CHUNK;
    for (qint64 i = 0; i < chunks; ++i) {
        const int s = QDataStream::skipRawData(int(SKIP_CHUNK));
        if (s < 0) {
            logErrorF("XDataStream::skipBigData failed");
            return -1;
        }
        skipped += s;
    }
    if (rest != 0) {
        const int s = QDataStream::skipRawData(int(rest));
        if (s < 0) {
            logErrorF("XDataStream::skipBigData,REST failed");
            return -1;
        }
        skipped += s;
    }
    if (skipped != length) {
        logErrorF("XDataStream::skipBigData, bytesSkipped:$, len:$", skipped, length);
    }
    return skipped;
}

// Hides the Qt method of the same name to reveal callers that bypass readBigData(); the read is
// still carried out. The Qt method is not virtual, so calls through a QDataStream reference do not
// come here.
int XDataStream::readRawData(char* s, int len) {
    logErrorF("XDataStream::readRawData, should NOT be here, len:$", len);
    return QDataStream::readRawData(s, len);
}

int XDataStream::writeRawData(const char* s, int len) {
    logErrorF("XDataStream::writeRawData, should NOT be here, len:$", len);
    return QDataStream::writeRawData(s, len);
}

int XDataStream::skipRawData(int len) {
    logErrorF("XDataStream::skipRawData, should NOT be here, len:$", len);
    return QDataStream::skipRawData(len);
}

}  // namespace vek
