/*
 * Converts between positions in UTF-16 text and lengths in UTF-8 bytes, and formats line entries
 * for logs. The counting functions encode or decode the text in question and measure the result,
 * so each call costs time in proportion to its length. Ranges beyond the text give -1, which
 * callers must tell apart from a count.
 */
#include "vek/XLineInfo.h"

#include "vek/ByteOrderMark.h"
#include "vek/ExitHandling.h"
#include "vek/FormatHelpers.h"
#include "vek/inline/Logger_inline.h"

#include <QStringRef>

namespace vek {

QString XLineInfo::toString() const {
    QString number = format1000(lineNumber);
    if (wrapIndex > 0) number += QLatin1Char('/') + QString::number(wrapIndex);
    return xprintF("{ [$] $/$ => LEN:$,($), $, LF:$ }", number,
                   format1000(static_cast<qint64>(posMemory)),
                   format1000(static_cast<qint64>(posMemory + len)), format1000(len),
                   format1000(lenWithLineEnd),
                   wrapIndex < 0 ? QStringLiteral("WRAPPED-LINE") : QStringLiteral("FULL-LINE"),
                   endsLine ? QStringLiteral("true") : QStringLiteral("false"));
}

int XLineInfo::countBytes(const QString& s) { return s.toUtf8().size(); }

int XLineInfo::countBytes(QChar c) { return QString(c).toUtf8().size(); }

QByteArray XLineInfo::get_UTF8_Bytes(const QString& s) { return s.toUtf8(); }

QByteArray XLineInfo::get_UTF8_Bytes(QChar c) { return QString(c).toUtf8(); }

int XLineInfo::get_UTF8_Bytes_CountFromString(const QString& s, unsigned int pos,
                                              unsigned int len) {
    // Tested before the position, so an empty range is accepted even at or behind the end of the
    // text.
    if (len == 0) return 0;
    if (static_cast<int>(pos) >= s.length()) {
        logErrorF("XLineInfo::get_UTF8_Bytes_CountFromString, pos >= s.length(), $ >= $", pos,
                  s.length());
        return -1;
    }
    // The message says ">=" although only an end beyond the text is refused.
    if (static_cast<qint64>(pos) + len > s.length()) {
        logErrorF("XLineInfo::get_UTF8_Bytes_CountFromString, (pos+len) >= s.length(), ($+$) >= $",
                  pos, len, s.length());
        return -1;
    }
    return s.midRef(static_cast<int>(pos), static_cast<int>(len)).toUtf8().size();
}

int XLineInfo::get_UTF8_Chars_CountFromBytes(const QString& s, unsigned int countBytes) {
    // An empty string gives 0 whatever countBytes is, whereas the QStringRef overload returns -1
    // for a count above 0.
    if (s.isEmpty()) return 0;
    return get_UTF8_Chars_CountFromBytes(QStringRef(&s), countBytes);
}

int XLineInfo::get_UTF8_Chars_CountFromBytes(const QStringRef& s, unsigned int countBytes) {
    const QByteArray bytes = s.toUtf8();
    if (countBytes > static_cast<unsigned int>(bytes.length())) {
        logWarningF(
            "XLineInfo::get_UTF8_Chars_CountFromBytes, countBytes >= (uint)ar.length(), $ >= $",
            countBytes, bytes.length());
        return -1;
    }
    // A plain fromUtf8() drops a leading byte-order mark, which would make the count one too
    // small. The result counts UTF-16 units: four bytes that encode one emoji give 2.
    return fromUtf8KeepingMark(bytes.constData(), static_cast<int>(countBytes)).length();
}

int XLineInfo::get_UTF8_Chars_CountFromBytes(const char* p, unsigned int n) {
    if (p == nullptr)
        nullPointerHandling("tools/xmem/line/XLineInfo", __LINE__, QStringLiteral("pMem == NULL"));
    return fromUtf8KeepingMark(p, static_cast<int>(n)).length();
}

QString XLineInfo::elidedText(const QString& s, unsigned int max) {
    // Zero selects a limit of 8. The dots come on top of the limit, so "abcdefghij" becomes
    // "abcdefgh...", 11 characters.
    if (max == 0) max = 8;
    if (max < static_cast<unsigned int>(s.length()))
        return s.left(static_cast<int>(max)) + QStringLiteral("...");
    return s;
}

}  // namespace vek
