#pragma once
// Base64 of texts for the attribute forms (not exported): the UTF-8 bytes of a text, and
// back, the decoder skipping characters outside the alphabet and the text ending at the
// first zero byte.
#include <QByteArray>
#include <QString>

namespace vek {

inline QString encodeBase64Text(const QString& text) {
    return QString::fromLatin1(text.toUtf8().toBase64());
}

inline QByteArray decodeBase64Bytes(const QString& base64) {
    return QByteArray::fromBase64(base64.toLatin1());
}

inline QString decodeBase64Text(const QString& base64) {
    QByteArray bytes = decodeBase64Bytes(base64);
    const int zero = bytes.indexOf('\0');
    if (zero >= 0) bytes.truncate(zero);
    return QString::fromUtf8(bytes);
}

}  // namespace vek
