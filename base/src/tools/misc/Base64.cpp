/*
 * Converts text to Base64 and back by way of its UTF-8 bytes, and copies text into a char buffer
 * of fixed size.
 */
#include "vek/Base64.h"

#include <QByteArray>
#include <QString>

namespace vek {

QString base64_encode(const QString& text) { return QString::fromLatin1(text.toUtf8().toBase64()); }

QString base64_decode(const QString& text) {
    return QString::fromUtf8(QByteArray::fromBase64(text.toUtf8()));
}

char* qStringTo_char_buffer(const QString& text, char* buffer, int size) {
    if (!buffer || size < 1) return buffer;
    // One place is kept for the zero: size 4 takes three characters, each cut to its low byte.
    const int n = text.length() < size - 1 ? text.length() : size - 1;
    const QChar* units = text.constData();
    for (int i = 0; i < n; ++i) buffer[i] = static_cast<char>(units[i].unicode() & 0xFF);
    buffer[n] = 0;
    return buffer;
}

}  // namespace vek
