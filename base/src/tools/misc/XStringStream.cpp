/*
 * A QTextStream that can own its memory buffer, and the helpers that write text with "$" marks.
 * The default constructor creates the buffer, toString reads back what was written, and the
 * destructor frees it. The functions at the end write the plain text between marks and stop at
 * each mark, so that their caller can put a value there.
 */
#include "vek/XStringStream.h"

#include "vek/inline/Logger_inline.h"

#include <QBuffer>
#include <QTextCodec>

#include <cstring>

namespace vek {

namespace {
QTextCodec* utf8Codec() {
    // Looked up once and then shared; Qt owns the codec, so it must not be deleted here.
    static QTextCodec* const codec = QTextCodec::codecForMib(106);  // UTF-8
    return codec;
}
}  // namespace

const QTextStream::RealNumberNotation XStringStream::defaultNumberNotation =
    QTextStream::FixedNotation;

XStringStream::XStringStream() : ownBuffer_(new QBuffer) {
    ownBuffer_->open(QIODevice::ReadWrite);
    setDevice(ownBuffer_);
    setCodec(utf8Codec());
    setRealNumberNotation(defaultNumberNotation);
}

XStringStream::XStringStream(QString& target) : QTextStream(&target, QIODevice::ReadWrite) {
    setCodec(utf8Codec());
    setRealNumberNotation(defaultNumberNotation);
}

XStringStream::XStringStream(QIODevice* device) : QTextStream(device) {
    setCodec(utf8Codec());
    setRealNumberNotation(defaultNumberNotation);
}

// The constructors that take an open mode leave codec and number notation as QTextStream sets
// them.
XStringStream::XStringStream(const QByteArray& array, QIODevice::OpenMode mode)
    : QTextStream(array, mode) {}

XStringStream::XStringStream(QByteArray* array, QIODevice::OpenMode mode)
    : QTextStream(array, mode) {}

XStringStream::XStringStream(FILE* file, QIODevice::OpenMode mode) : QTextStream(file, mode) {}

XStringStream::XStringStream(QString* target, QIODevice::OpenMode mode)
    : QTextStream(target, mode) {}

XStringStream::~XStringStream() {
    if (ownBuffer_ != nullptr) {
        // Pending text is flushed while the buffer still exists. The device is then detached
        // before the delete, so the base class destructor finds no dangling pointer.
        flush();
        setDevice(nullptr);
        delete ownBuffer_;
    }
}

QString XStringStream::toString() {
    // QTextStream holds written text back, so without the flush the end could be missing. Reading
    // to the end leaves the position there, and later writes to the own buffer append.
    flush();
    seek(0);
    return readAll();
}

bool XStringStream::isOK() const { return status() == QTextStream::Ok; }

QString XStringStream::statusToString() const {
    switch (status()) {
    case QTextStream::Ok: return QStringLiteral("Ok");
    case QTextStream::ReadPastEnd: return QStringLiteral("ReadPastEnd");
    case QTextStream::ReadCorruptData: return QStringLiteral("ReadCorruptData");
    case QTextStream::WriteFailed: return QStringLiteral("WriteFailed");
    }
    // Reached only by a value outside the enum.
    return QStringLiteral("unknown");
}

void XStringStream::showStatus(unsigned int indent) {
    logDebugF(indent, "XStringStream, Status:$", statusToString());
}

XStringStream& XStringStream::appendF(const char* text) {
    if (text != nullptr) *this << QLatin1String(text);
    return *this;
}

QString xspace(int count) { return count > 0 ? QString(count, QLatin1Char(' ')) : QString(); }

// With no arguments to insert, a "$" stays in the text. A null format gives a null string.
QString xprintF(const char* format) {
    return format != nullptr ? QString::fromUtf8(format) : QString();
}

void dollarFormatToStream(QTextStream& stream, const char* format) {
    if (format != nullptr && *format != 0) stream << QString::fromUtf8(format);
}

namespace dollar {

// For "size:$ ok" it writes "size:" and returns the address of the "$"; without a mark it writes
// everything and returns the address of the closing zero. The caller tells the two apart by the
// character there. The format must not be null.
const char* writeUntilMark(QTextStream& stream, const char* format) {
    const char* mark = std::strchr(format, '$');
    const char* end = mark != nullptr ? mark : format + std::strlen(format);
    // "$" never occurs inside a UTF-8 sequence, so every run between marks decodes whole.
    if (end != format) stream << QString::fromUtf8(format, int(end - format));
    return end;
}

void writeCText(QTextStream& stream, const char* text) {
    if (text == nullptr) {
        stream << QStringLiteral("nullptr");
    } else {
        stream << QString::fromUtf8(text);
    }
}

}  // namespace dollar

}  // namespace vek
