#pragma once
// One entry of the line index: a line, or a piece of a line longer than the maximum, as byte
// positions into the memory; and the conversions between UTF-8 bytes and characters.
#include "vek/BaseExport.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class QStringRef;

namespace vek {

struct VEK_BASE_EXPORT XLineInfo {
    std::uint64_t posMemory = 0;      // first byte, from the start of the memory
    unsigned int len = 0;             // bytes without the line end
    unsigned int lenWithLineEnd = 0;  // bytes up to whatever follows the entry
    unsigned int lineNumber = 0;      // physical line, 0 for the first
    int wrapIndex = -1;               // place among the pieces; -1 when not wrapped
    bool endsLine = false;            // the entry ends its physical line

    // posMemory <= pos <= posMemory + len.
    bool isInRange(std::uint64_t pos) const { return pos >= posMemory && pos - posMemory <= len; }
    bool containsRange(std::uint64_t a, std::uint64_t b) const {
        return isInRange(a) && isInRange(b);
    }
    int getRelPos(std::uint64_t pos) const {
        return isInRange(pos) ? static_cast<int>(pos - posMemory) : -1;
    }
    int posEnd() const { return static_cast<int>(posMemory + len); }
    // lenWithLineEnd 0 stands for len.
    void setLengths(unsigned int length, unsigned int lengthWithLineEnd) {
        len = length;
        lenWithLineEnd = lengthWithLineEnd == 0 ? length : lengthWithLineEnd;
    }
    bool isValid() const { return lenWithLineEnd > 0; }
    explicit operator bool() const { return isValid(); }
    QString toString() const;

    // Characters are UTF-16 code units of the toolkit's strings.
    static int countBytes(const QString& s);
    static int countBytes(QChar c);
    static QByteArray get_UTF8_Bytes(const QString& s);
    static QByteArray get_UTF8_Bytes(QChar c);
    // UTF-8 bytes of the len characters of s from pos; -1 with a log line when out of range.
    static int get_UTF8_Bytes_CountFromString(const QString& s, unsigned int pos, unsigned int len);
    // Characters that the first countBytes bytes of the UTF-8 form decode to; -1 with a log
    // line when more bytes are asked than there are.
    static int get_UTF8_Chars_CountFromBytes(const QString& s, unsigned int countBytes);
    static int get_UTF8_Chars_CountFromBytes(const QStringRef& s, unsigned int countBytes);
    static int get_UTF8_Chars_CountFromBytes(const char* p, unsigned int n);
    // max 0 stands for 8: the first max characters and "...".
    static QString elidedText(const QString& s, unsigned int max);
};

}  // namespace vek
