/*
 * Frames byte arrays between zero bytes, with an optional digest, and offers checksum, removal,
 * test data and dump helpers. For a frame the digest text is appended first, then the whole is
 * stuffed so that it holds no zero byte, and a zero is put at each end; unframing goes the same
 * way back. The dumps share elide(), which picks the bytes to show and calls back for each byte,
 * separator and gap. The text itself is built by qByteArray_to_hex_string(), qByteArrayToString()
 * and showText(), and the show functions log the results of the last two.
 */
#include "vek/ArrayTools.h"

#include "vek/FormatHelpers.h"
#include "vek/MD5.h"
#include "vek/MersenneTwister.h"
#include "vek/Vector3.h"
#include "vek/inline/Logger_inline.h"

#include <cstdio>

namespace vek {

namespace {
const QString kMarker = QStringLiteral(" .. ");

// The check text of the framing: the digest text of md5FromQByteArray.
QByteArray checkText(const QByteArray& data) {
    return MD5::md5FromQByteArray(data, false).toLatin1();
}

// Measured once on empty data, which works because the digest text has the same length for any
// input.
int checkLength() {
    static const int length = checkText(QByteArray()).size();
    return length;
}

// Elision shared by all dumps: bytes [0, head) + marker + [n - tail, n), or all n bytes.
template <typename Put, typename Sep, typename Mark>
void elide(size_t n, size_t head, size_t tail, Put put, Sep separator, Mark marker) {
    auto one = [&](size_t i) {
        put(i);
        // Only the last byte of the data goes without a separator; the last byte before the gap
        // still gets one.
        if (i != n - 1) separator(i);
    };
    // Ten bytes with head 2 and tail 2 give bytes 0 and 1, the marker, then 8 and 9. With head 6
    // and tail 4 nothing would be left out, so all ten are shown without a marker.
    if (head + tail < n) {
        for (size_t i = 0; i < head; ++i) one(i);
        marker();
        for (size_t i = n - tail; i < n; ++i) one(i);
    } else {
        for (size_t i = 0; i < n; ++i) one(i);
    }
}

QString hex2(uchar b) {
    char buf[4];
    std::snprintf(buf, sizeof(buf), "%02X", b);
    return QString::fromLatin1(buf, 2);
}

// Control characters become dots, so a line break in the data cannot split the log line. Bytes
// from 0x80 up are shown as Latin-1.
QChar asChar(uchar b) {
    return b < 0x20 ? QLatin1Char('.') : QChar(QLatin1Char(static_cast<char>(b)));
}

// A maxLen of 0 means no limit.
size_t shownCount(const QByteArray& a, size_t maxLen) {
    const auto size = static_cast<size_t>(a.size());
    return (maxLen == 0 || maxLen >= size) ? size : maxLen;
}

QString md5Upper(const QByteArray& a) {
    return MD5::md5FromBuffer(a.constData(), static_cast<uint32_t>(a.size()));
}
}  // namespace

// Consistent Overhead Byte Stuffing. Each block starts with a code one higher than its count of
// nonzero bytes, and the code's position takes the place of a zero: 11 00 22 becomes 02 11 02 22.
// dst must hold len + len / 254 + 1 bytes and be separate from src. Empty input gives the single
// byte 01.
size_t ArrayTools::stuffData(const uchar* src, size_t len, uchar* dst) {
    uchar* out = dst;
    uchar* codePos = out++;
    uchar code = 1;
    for (size_t i = 0; i < len; ++i) {
        const uchar b = src[i];
        if (b) {
            *out++ = b;
            ++code;
        }
        // A block ends at a zero or after 254 nonzero bytes. In the second case the code is 0xFF,
        // which tells the reader that no zero follows.
        if (!b || code == 0xFF) {
            *codePos = code;
            code = 1;
            codePos = out;
            // A full block at the very end gets no further block.
            if (!b || i + 1 < len) ++out;
        }
    }
    const size_t length = static_cast<size_t>(out - dst);
    // After a full block at the very end, codePos equals out and lies beyond the result, so
    // nothing is written: 254 nonzero bytes give 255 bytes, not 256.
    if (codePos < out) *codePos = code;
    return length;
}

// Reverses stuffData() and returns the length written, which is at most len. The zero between two
// blocks is written when the next block starts, because the last block stands for none; after a
// 0xFF block it is left out. 02 11 02 22 gives 11 00 22.
size_t ArrayTools::unStuffData(const uchar* src, size_t len, uchar* dst) {
    size_t in = 0, out = 0;
    bool first = true;
    uchar previous = 0;
    while (in < len) {
        const uchar code = src[in++];
        if (code == 0) break;
        if (!first && previous != 0xFF) dst[out++] = 0;
        first = false;
        previous = code;
        // A code that promises more bytes than are left ends at the end of the input instead of
        // reading past it.
        for (uchar k = 1; k < code && in < len; ++k) dst[out++] = src[in++];
    }
    return out;
}

void ArrayTools::stuffToQByteArray(const QByteArray& in, QByteArray& out) {
    const auto n = static_cast<size_t>(in.size());
    // Worst case of one code per 254 bytes plus one: 508 bytes reserve 508 + 2 + 1 = 511. in and
    // out must be different arrays, since out is resized before in is read.
    out.resize(static_cast<int>(n + n / 254 + 1));
    const size_t length = stuffData(reinterpret_cast<const uchar*>(in.constData()), n,
                                    reinterpret_cast<uchar*>(out.data()));
    out.resize(static_cast<int>(length));
}

void ArrayTools::unStuffQData(const QByteArray& in, QByteArray& out) {
    out.resize(in.size());
    const size_t length =
        unStuffData(reinterpret_cast<const uchar*>(in.constData()), static_cast<size_t>(in.size()),
                    reinterpret_cast<uchar*>(out.data()));
    out.resize(static_cast<int>(length));
}

// The bytes 11 00 22 become 00 02 11 02 22 00. A receiver can find the ends by looking for zeros,
// as none occur in between.
QByteArray ArrayTools::frameQByteArray(const QByteArray& data) {
    QByteArray stuffed;
    stuffToQByteArray(data, stuffed);
    QByteArray framed;
    framed.reserve(stuffed.size() + 2);
    framed.append('\0');
    framed.append(stuffed);
    framed.append('\0');
    return framed;
}

QByteArray ArrayTools::frameQByteArray_MD5(const QByteArray& data) {
    // The digest is stuffed along with the data, so it is covered by the same framing.
    return frameQByteArray(data + checkText(data));
}

QByteArray ArrayTools::unFrameQByteArray(const QByteArray& framed) {
    if (framed.isEmpty()) {
        logWarningF("ArrayTools::unFrameQByteArray, arSrcFramed.size() == 0");
        return QByteArray();
    }
    QByteArray stuffed = framed;
    // Stuffed data holds no zeros, so removing them all takes away just the delimiters. Pass one
    // frame at a time, because the border between two would vanish.
    stuffed.replace(QByteArray(1, '\0'), QByteArray());
    QByteArray out;
    unStuffQData(stuffed, out);
    return out;
}

bool ArrayTools::unFrameQByteArray_MD5(const QByteArray& framed, QByteArray& out) {
    const QByteArray all = unFrameQByteArray(framed);
    const int checkLen = checkLength();
    // At least one data byte is needed besides the digest, so a frame made from empty data is
    // refused.
    if (all.size() <= checkLen) return false;
    const QByteArray data = all.left(all.size() - checkLen);
    const QByteArray received = all.right(checkLen);
    if (checkText(data) != received) {
        logErrorF("ArrayTools::unFrameQByteArray_MD5, CHECKSUM problems");
        return false;
    }
    // Adds to whatever out already holds; on failure out is not touched.
    out.append(data);
    return true;
}

// Appends the byte that brings the sum of all bytes to 0 modulo 256: for 10 20 in hex the sum is
// 30 and D0 is appended.
void ArrayTools::addChecksumByte(QByteArray& a) {
    uchar sum = 0;
    for (const char c : qAsConst(a)) sum = static_cast<uchar>(sum + static_cast<uchar>(c));
    a.append(static_cast<char>(static_cast<uchar>(0u - sum)));
}

QByteArray ArrayTools::arRemove(QByteArray& a, unsigned pos, unsigned len) {
    if (len == 0) {
        logErrorF("ArrayTools::arRemove, len == 0");
        return QByteArray();
    }
    const auto size = static_cast<uint64_t>(a.size());
    // Added in 64 bits, because in 32 bits pos 5 with len 4294967295 would wrap to 4 and pass the
    // test.
    if (pos >= size || static_cast<uint64_t>(pos) + len > size) {
        logErrorF("ArrayTools::arRemove, posMemory:$, ar.size():$", pos, a.size());
        return QByteArray();
    }
    QByteArray removed = a.mid(static_cast<int>(pos), static_cast<int>(len));
    a.remove(static_cast<int>(pos), static_cast<int>(len));
    return removed;
}

QByteArray ArrayTools::arRemoveAll(QByteArray& a) {
    // QByteArray shares its data between copies, so this is cheap, and clear() only lets go of a's
    // share.
    QByteArray copy = a;
    a.clear();
    return copy;
}

// Makes the same range test as arRemove() without changing the array. A len of 0 is logged, while
// a range that does not fit just gives false.
bool ArrayTools::canRemove(QByteArray& a, unsigned pos, unsigned len) {
    if (len == 0) {
        logErrorF("ArrayTools::arRemove, len == 0");
        return false;
    }
    const auto size = static_cast<uint64_t>(a.size());
    return pos < size && static_cast<uint64_t>(pos) + len <= size;
}

unsigned ArrayTools::countCharsOf(const QByteArray& a, char c) {
    return static_cast<unsigned>(a.count(c));
}

// Repeats the alphabet: index 0 is A, 25 is Z and 26 is A again.
QByteArray ArrayTools::createQByteArrayABC(size_t n) {
    QByteArray a(static_cast<int>(n), Qt::Uninitialized);
    for (size_t i = 0; i < n; ++i) a[static_cast<int>(i)] = static_cast<char>(65 + i % 26);
    return a;
}

QByteArray ArrayTools::randQByteArray(size_t n, unsigned lo, unsigned hi) {
    QByteArray a;
    randomfillQByteArray(a, n, lo, hi);
    return a;
}

void ArrayTools::randomfillQByteArray(QByteArray& a, size_t n, unsigned lo, unsigned hi) {
    libraryRandom().fillQByteArray(a, n, lo, hi);
}

QString ArrayTools::toStringHelper(const Vector3& v) { return v.toString(false); }

QString ArrayTools::qByteArray_to_hex_string(const QByteArray& a, size_t head, size_t tail,
                                             size_t maxLen) {
    // maxLen cuts first, and head and tail apply to the rest: 1000 bytes with maxLen 100, head 4
    // and tail 4 show bytes 0 to 3 and 96 to 99.
    const size_t n = shownCount(a, maxLen);
    const auto* bytes = reinterpret_cast<const uchar*>(a.constData());
    QString hex;
    elide(
        n, head, tail, [&](size_t i) { hex += hex2(bytes[i]); },
        [&](size_t) { hex += QLatin1Char(' '); }, [&]() { hex += kMarker; });
    return hex;
}

QString ArrayTools::qByteArrayToString(const QByteArray& a, size_t head, size_t tail,
                                       bool showChars, bool showHex, bool showMd5, size_t maxLen,
                                       unsigned groupSize, const QString& groupSeparator) {
    const size_t n = shownCount(a, maxLen);
    const auto* bytes = reinterpret_cast<const uchar*>(a.constData());
    QString hex, chars;
    elide(
        n, head, tail,
        [&](size_t i) {
            hex += hex2(bytes[i]);
            chars += asChar(bytes[i]);
        },
        [&](size_t i) {
            // Groups are counted from the start of the data, also in the tail, so with size 4 the
            // separator follows bytes 3, 7, 11 and so on. Sizes 0 and 1 give plain spaces.
            if (groupSize >= 2 && (i + 1) % groupSize == 0)
                hex += groupSeparator;
            else
                hex += QLatin1Char(' ');
        },
        [&]() {
            hex += kMarker;
            chars += kMarker;
        });
    // This is the number of bytes after the maxLen cut, whereas the digest below covers the whole
    // array.
    QString s = xprintF("[$] = ", format1000(static_cast<int64_t>(n)));
    if (showChars) s += xprintF("{$} ", chars);
    if (showHex) s += xprintF("HEX{$} ", hex);
    if (showMd5) s += xprintF("MD5{$} ", md5Upper(a));
    return s;
}

void ArrayTools::showQByteArray(const QByteArray& a, size_t head, size_t tail, bool showChars,
                                bool showHex, bool showMd5, unsigned groupSize,
                                const QString& groupSeparator) {
    showQByteArray(0, a, head, tail, showChars, showHex, showMd5, groupSize, groupSeparator);
}

void ArrayTools::showQByteArray(unsigned indent, const QByteArray& a, size_t head, size_t tail,
                                bool showChars, bool showHex, bool showMd5, unsigned groupSize,
                                const QString& groupSeparator) {
    logTestF(indent, "$",
             qByteArrayToString(a, head, tail, showChars, showHex, showMd5, 0, groupSize,
                                groupSeparator));
}

void ArrayTools::showArray(const void* data, size_t len, size_t head, size_t tail, bool showChars,
                           bool showHex, bool showMd5, unsigned groupSize,
                           const QString& groupSeparator) {
    showArray(0, data, len, head, tail, showChars, showHex, showMd5, groupSize, groupSeparator);
}

void ArrayTools::showArray(unsigned indent, const void* data, size_t len, size_t head, size_t tail,
                           bool showChars, bool showHex, bool showMd5, unsigned groupSize,
                           const QString& groupSeparator) {
    // fromRawData() does not copy, so data must stay valid until the call returns; by then the
    // text has been built.
    const QByteArray raw =
        QByteArray::fromRawData(static_cast<const char*>(data), static_cast<int>(len));
    showQByteArray(indent, raw, head, tail, showChars, showHex, showMd5, groupSize, groupSeparator);
}

void ArrayTools::show_array(const void* data, size_t len, size_t head, size_t tail, unsigned flags,
                            unsigned groupSize, const QString& groupSeparator) {
    show_array(0, data, len, head, tail, flags, groupSize, groupSeparator);
}

void ArrayTools::show_array(unsigned indent, const void* data, size_t len, size_t head, size_t tail,
                            unsigned flags, unsigned groupSize, const QString& groupSeparator) {
    // Only these three flags count here; DEC and BITS have an effect in showText() alone.
    showArray(indent, data, len, head, tail, (flags & CHARS) != 0, (flags & HEX) != 0,
              (flags & MD5SUM) != 0, groupSize, groupSeparator);
}

// Builds all four forms in one pass over the shown bytes, and the flags then choose which are put
// out. The length and the digest refer to the whole array, even if the middle is elided.
QString ArrayTools::showText(const QByteArray& a, unsigned flags, size_t head, size_t tail) {
    const auto n = static_cast<size_t>(a.size());
    const auto* bytes = reinterpret_cast<const uchar*>(a.constData());
    QString chars, hex, dec, bits;
    elide(
        n, head, tail,
        [&](size_t i) {
            const uchar b = bytes[i];
            chars += asChar(b);
            hex += hex2(b);
            char buf[8];
            std::snprintf(buf, sizeof(buf), "%03d", b);
            dec += QLatin1String(buf);
            // The lowest bit comes first, so the value 5 is shown as *.*.....
            for (int bit = 0; bit < 8; ++bit)
                bits += (b >> bit) & 1 ? QLatin1Char('*') : QLatin1Char('.');
        },
        [&](size_t) {
            hex += QLatin1Char(' ');
            dec += QLatin1Char(' ');
            bits += QLatin1Char('|');
        },
        [&]() {
            chars += kMarker;
            hex += kMarker;
            dec += kMarker;
            bits += kMarker;
        });
    QString s = xprintF("[$] = ", format1000(static_cast<int64_t>(n)));
    if (flags & CHARS) s += xprintF("ASC{$} ", chars);
    if (flags & HEX) s += xprintF("HEX{$} ", hex);
    if (flags & DEC) s += xprintF("DEC{$} ", dec);
    if (flags & BITS) s += xprintF("BIN{$} ", bits);
    if (flags & MD5SUM) s += xprintF("MD5{$} ", md5Upper(a));
    return s;
}

void ArrayTools::show(unsigned indent, unsigned level, const QByteArray& a, unsigned flags,
                      size_t head, size_t tail) {
    logMessageF(level, indent, "$", showText(a, flags, head, tail));
}

void ArrayTools::show(unsigned indent, const QByteArray& a, unsigned flags, size_t head,
                      size_t tail) {
    show(indent, 0x40, a, flags, head, tail);
}

void ArrayTools::show(const QByteArray& a, unsigned flags, size_t head, size_t tail) {
    show(0, 0x40, a, flags, head, tail);
}

}  // namespace vek
