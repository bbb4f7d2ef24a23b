#pragma once
// Text stream of the framework and the "$" formatter: every "$" of a format takes the next
// argument; once the arguments are used up the rest of the format is copied unchanged.
#include "vek/BaseExport.h"

#include <QIODevice>
#include <QString>
#include <QTextStream>

#include <cstdio>

class QBuffer;

namespace vek {

class VEK_BASE_EXPORT XStringStream : public QTextStream {
public:
    // Real numbers are written in fixed notation with six decimals.
    static const QTextStream::RealNumberNotation defaultNumberNotation;

    XStringStream();  // own buffer, read and write
    explicit XStringStream(QString& target);
    explicit XStringStream(QIODevice* device);
    XStringStream(const QByteArray& array, QIODevice::OpenMode mode);
    XStringStream(QByteArray* array, QIODevice::OpenMode mode);
    XStringStream(FILE* file, QIODevice::OpenMode mode);
    XStringStream(QString* target, QIODevice::OpenMode mode);
    ~XStringStream() override;

    XStringStream(const XStringStream&) = delete;
    XStringStream& operator=(const XStringStream&) = delete;

    // Everything written so far; may be called any number of times.
    QString toString();
    bool isOK() const;
    // "Ok", "ReadPastEnd", "ReadCorruptData", "WriteFailed" or "unknown".
    QString statusToString() const;
    void showStatus(unsigned int indent);
    // Writes a C text byte by byte as Latin-1 characters; null writes nothing.
    XStringStream& appendF(const char* text);

private:
    QBuffer* ownBuffer_ = nullptr;
};

// A string of count blanks; the tree writers indent with it.
VEK_BASE_EXPORT QString xspace(int count);

// The format alone: decoded as UTF-8, "$" untouched; null gives an empty string.
VEK_BASE_EXPORT QString xprintF(const char* format);

// Writes the rest of a format unchanged (no arguments left).
VEK_BASE_EXPORT void dollarFormatToStream(QTextStream& stream, const char* format);

template <typename T, typename... Rest>
void dollarFormatToStream(QTextStream& stream, const char* format, T&& first, Rest&&... rest);

template <typename T, typename... Rest>
QString xprintF(const char* format, T&& first, Rest&&... rest);

}  // namespace vek

#include "vek/inline/XStringStream_inline.h"
