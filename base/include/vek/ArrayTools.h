/*
 * Packs byte arrays into frames and back, edits them in place and renders them as text. COBS
 * stuffing rewrites the data without zero bytes, which leaves zero free as a frame boundary, and
 * unstuffing restores them. A frame built with the MD5 check belongs with the MD5 unframing
 * method, because the plain one has no way to report a mismatch. The methods are static and the
 * class declares no data, so no object is needed.
 */
#pragma once
// Byte arrays: framing with byte stuffing (COBS) and an optional MD5 check, checksum byte,
// range removal, test data and text dumps.
#include "vek/BaseExport.h"

#include <QByteArray>
#include <QString>
#include <cstddef>

namespace vek {

class Vector3;

class VEK_BASE_EXPORT ArrayTools {
public:
    // Dump parts of show / show_array.
    enum : unsigned { HEX = 0x02, CHARS = 0x04, DEC = 0x08, BITS = 0x10, MD5SUM = 0x20 };

    // dst must hold len + len / 254 + 1 bytes.
    static size_t stuffData(const uchar* src, size_t len, uchar* dst);
    // dst must hold len bytes.
    static size_t unStuffData(const uchar* src, size_t len, uchar* dst);
    // By the size rule for stuffed data, 254 input bytes can need 254 + 1 + 1 = 256 bytes, and an
    // empty input still needs 1.
    static void stuffToQByteArray(const QByteArray& in, QByteArray& out);
    static void unStuffQData(const QByteArray& in, QByteArray& out);

    static QByteArray frameQByteArray(const QByteArray& data);
    static QByteArray frameQByteArray_MD5(const QByteArray& data);
    // The returned array is the only result, so an empty one does not tell the caller whether the
    // payload was empty or nothing could be unpacked.
    static QByteArray unFrameQByteArray(const QByteArray& framed);
    // Appends the payload to out only when the check matches.
    static bool unFrameQByteArray_MD5(const QByteArray& framed, QByteArray& out);

    static void addChecksumByte(QByteArray& a);

    // Position and length are unsigned, so a negative argument arrives as a huge value: -1 becomes
    // 4294967295.
    static QByteArray arRemove(QByteArray& a, unsigned pos, unsigned len);
    static QByteArray arRemoveFromBegin(QByteArray& a, unsigned len) { return arRemove(a, 0, len); }
    static QByteArray arRemoveAll(QByteArray& a);
    static bool canRemove(QByteArray& a, unsigned pos, unsigned len);
    // Tests the same range, starting at 0, that arRemoveFromBegin passes on, so the two calls take
    // the same len.
    static bool canRemoveFromBegin(QByteArray& a, unsigned len) { return canRemove(a, 0, len); }
    static unsigned countCharsOf(const QByteArray& a, char c);

    static QByteArray createQByteArrayABC(size_t n);
    // The bounds are wider than an element: a byte holds 0 to 255, so larger values cannot appear
    // in the array as such.
    static QByteArray randQByteArray(size_t n, unsigned lo, unsigned hi);
    static void randomfillQByteArray(QByteArray& a, size_t n, unsigned lo, unsigned hi);
    static QString toStringHelper(const Vector3& v);

    static QString qByteArray_to_hex_string(const QByteArray& a, size_t head, size_t tail,
                                            size_t maxLen = 0);
    static QString qByteArrayToString(const QByteArray& a, size_t head, size_t tail, bool showChars,
                                      bool showHex, bool showMd5, size_t maxLen, unsigned groupSize,
                                      const QString& groupSeparator);

    static void showQByteArray(const QByteArray& a, size_t head, size_t tail, bool showChars,
                               bool showHex, bool showMd5, unsigned groupSize,
                               const QString& groupSeparator);
    static void showQByteArray(unsigned indent, const QByteArray& a, size_t head, size_t tail,
                               bool showChars, bool showHex, bool showMd5, unsigned groupSize,
                               const QString& groupSeparator);
    // The raw pointer carries no size, so the caller must pass a len that data really covers.
    static void showArray(const void* data, size_t len, size_t head, size_t tail, bool showChars,
                          bool showHex, bool showMd5, unsigned groupSize,
                          const QString& groupSeparator);
    static void showArray(unsigned indent, const void* data, size_t len, size_t head, size_t tail,
                          bool showChars, bool showHex, bool showMd5, unsigned groupSize,
                          const QString& groupSeparator);
    // The dump parts are combined with a bitwise or: HEX | MD5SUM is 0x02 | 0x20 = 0x22.
    static void show_array(const void* data, size_t len, size_t head, size_t tail, unsigned flags,
                           unsigned groupSize, const QString& groupSeparator);
    static void show_array(unsigned indent, const void* data, size_t len, size_t head, size_t tail,
                           unsigned flags, unsigned groupSize, const QString& groupSeparator);

    // The five-part dump, logged at the given level bit.
    static void show(unsigned indent, unsigned level, const QByteArray& a, unsigned flags,
                     size_t head, size_t tail);
    // Here flags comes before head and tail, while show_array takes it after them. These are all
    // unsigned integers, so swapped arguments still compile.
    static void show(unsigned indent, const QByteArray& a, unsigned flags, size_t head,
                     size_t tail);
    static void show(const QByteArray& a, unsigned flags, size_t head, size_t tail);
    // The text that show logs.
    static QString showText(const QByteArray& a, unsigned flags, size_t head, size_t tail);
};

}  // namespace vek
