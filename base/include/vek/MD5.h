#pragma once
// MD5 of RFC 1321 over buffers, texts and files, with hex text forms and comparison.
#include "vek/BaseExport.h"

#include <QByteArray>
#include <QString>

namespace vek {

class VEK_BASE_EXPORT MD5 {
public:
    MD5();
    explicit MD5(const QString& text);                 // UTF-8 bytes, finalized
    explicit MD5(const unsigned char* digest16);       // holds exactly these 16 bytes
    MD5(const unsigned char* buffer, quint32 length);  // finalized; null is a broken invariant
    MD5(const void* buffer, quint32 length);
    MD5(const MD5&) = default;
    MD5(MD5&&) = default;
    MD5& operator=(const MD5&) = default;
    MD5& operator=(MD5&&) = default;

    void update(char c);
    void update(const unsigned char* input, quint32 length);
    void update(const char* input, quint32 length);
    // The same text can hash differently here than in the QString constructor: U+00E9 goes in as
    // the single byte E9, there as C3 A9. Plain ASCII gives equal input.
    void updateString(const QString& text);  // Latin-1 bytes, others as "?"
    void updateString(const char* text);     // nothing for null
    void updateFile(const char* path);
    MD5& finalize();

    // Points at 16 raw bytes inside this object, without a terminator and without checking
    // finalized; the pointer must not outlive the object.
    const unsigned char* getDigest() const { return digest; }
    bool isFinalized() const { return finalized; }
    QString hexdigest(bool upperCase, bool blanks) const;
    QByteArray hexDigest(bool blanks) const;  // upper case; empty before finalize
    QString toString() const;
    bool isSame(const MD5& other) const;
    bool operator==(const MD5& other) const { return isSame(other); }
    bool operator!=(const MD5& other) const { return !isSame(other); }
    void setInvalid();

    static QString md5FromBuffer(const unsigned char* buffer, quint32 length);
    static QString md5FromBuffer(const char* buffer, quint32 length);
    static MD5 md5_from_Buffer(const unsigned char* buffer, quint32 length);
    static MD5 md5_from_Buffer(const char* buffer, quint32 length);
    static QString md5FromString(const QString& text);
    // The length comes from 32 hex digits plus 15 separators between the 16 bytes.
    static QString md5FromQByteArray(const QByteArray& data, bool flag);  // 47 characters
    static QByteArray md5_16(const QByteArray& data);
    // A missing, unreadable or non-regular file gives the digest of zero bytes and a WARN line.
    static QString md5FromFile(const char* path);
    static QString md5FromFile(const QString& path);
    static QString bytes16AsHex(const unsigned char* digest16);  // lower case
    static void addMD5FromFile(const char* path, MD5& md5);

private:
    void init();
    void transform(const unsigned char block[64]);
    static void decode(quint32* output, const unsigned char* input, quint32 length);
    static void encode(unsigned char* output, const quint32* input, quint32 length);

    // Bitwise choice: where a bit of x is 1 the result takes y, otherwise z. G chooses the same
    // way with z as selector between x and y.
    static quint32 F(quint32 x, quint32 y, quint32 z) { return (x & y) | (~x & z); }
    static quint32 G(quint32 x, quint32 y, quint32 z) { return (x & z) | (y & ~z); }
    static quint32 H(quint32 x, quint32 y, quint32 z) { return x ^ y ^ z; }
    static quint32 I(quint32 x, quint32 y, quint32 z) { return y ^ (x | ~z); }
    // n must stay within 1 to 31, as a shift by 32 is undefined. Example: 0x80000001 rotated by 4
    // gives 0x10 | 0x8 = 0x18.
    static quint32 rotate_left(quint32 x, int n) { return (x << n) | (x >> (32 - n)); }
    // One step updates a in place; the sums wrap modulo 2^32, which the algorithm relies on, and b
    // is added only after the rotation.
    static void FF(quint32& a, quint32 b, quint32 c, quint32 d, quint32 x, int s, quint32 ac) {
        a = rotate_left(a + F(b, c, d) + x + ac, s) + b;
    }
    static void GG(quint32& a, quint32 b, quint32 c, quint32 d, quint32 x, int s, quint32 ac) {
        a = rotate_left(a + G(b, c, d) + x + ac, s) + b;
    }
    static void HH(quint32& a, quint32 b, quint32 c, quint32 d, quint32 x, int s, quint32 ac) {
        a = rotate_left(a + H(b, c, d) + x + ac, s) + b;
    }
    static void II(quint32& a, quint32 b, quint32 c, quint32 d, quint32 x, int s, quint32 ac) {
        a = rotate_left(a + I(b, c, d) + x + ac, s) + b;
    }

    bool finalized = false;
    unsigned char buffer[64];
    quint32 count[2];
    quint32 state[4];
    unsigned char digest[16];
};

}  // namespace vek
