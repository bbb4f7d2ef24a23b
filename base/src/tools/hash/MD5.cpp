/*
 * Computes MD5 digests over text, memory and files, in one call or piece by piece. Bytes pass
 * through update, which gathers them into 64-byte blocks for transform to fold into state;
 * finalize then adds padding and the message length and writes digest. The finalized flag divides
 * the two phases: until it is set the hex getters have no digest to show, and afterwards update
 * ignores further input. The md5From helpers wrap both phases around a temporary object.
 */
#include "vek/MD5.h"

#include "PlatformFile.h"
#include "vek/FileTools.h"
#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"

#include <QFile>

#include <cstring>
#include <vector>

namespace vek {

namespace {
// The bytes after the first are zero. A length of 64 is enough because finalize takes between 1
// and 64 of them.
const unsigned char PADDING[64] = {0x80};

QString hexOf(const unsigned char* bytes, bool upperCase, bool blanks) {
    static const char upper[] = "0123456789ABCDEF";
    static const char lower[] = "0123456789abcdef";
    const char* digits = upperCase ? upper : lower;
    QString out;
    // 16 bytes give 32 digits, and the 15 blanks between them make 47.
    out.reserve(blanks ? 47 : 32);
    for (int i = 0; i < 16; ++i) {
        if (blanks && i > 0) out.append(QLatin1Char(' '));
        out.append(QLatin1Char(digits[bytes[i] >> 4]));
        out.append(QLatin1Char(digits[bytes[i] & 0x0F]));
    }
    return out;
}
}  // namespace

MD5::MD5() { init(); }

MD5::MD5(const QString& text) {
    init();
    const QByteArray bytes = text.toUtf8();
    update(bytes.constData(), static_cast<quint32>(bytes.size()));
    finalize();
}

// Adopts a finished 16-byte digest without hashing it, and sets finalized so that later update
// calls cannot alter it.
MD5::MD5(const unsigned char* digest16) {
    init();
    if (digest16 == nullptr) VEK_NULL_FATAL("digest == NULL");
    std::memcpy(digest, digest16, sizeof digest);
    finalized = true;
}

MD5::MD5(const unsigned char* input, quint32 length) {
    init();
    if (input == nullptr) VEK_NULL_FATAL("buf == NULL");
    update(input, length);
    finalize();
}

// A const char pointer with a length also lands here, because it converts to a void pointer but
// not to an unsigned char pointer.
MD5::MD5(const void* input, quint32 length)
    : MD5(static_cast<const unsigned char*>(input), length) {}

void MD5::init() {
    finalized = false;
    std::memset(buffer, 0, sizeof buffer);
    std::memset(digest, 0, sizeof digest);
    // count holds the message length in bits as one 64-bit number, low word first.
    count[0] = 0;
    count[1] = 0;
    state[0] = 0x67452301;
    state[1] = 0xefcdab89;
    state[2] = 0x98badcfe;
    state[3] = 0x10325476;
}

void MD5::update(char c) {
    const unsigned char b = static_cast<unsigned char>(c);
    update(&b, 1);
}

void MD5::update(const char* input, quint32 length) {
    update(reinterpret_cast<const unsigned char*>(input), length);
}

void MD5::update(const unsigned char* input, quint32 length) {
    if (length == 0) return;
    if (input == nullptr) VEK_NULL_FATAL("input == NULL");
    if (finalized) return;  // a finished digest no longer changes

    // The bit count divided by 8, modulo 64, is the fill level of buffer: after 10 bytes count[0]
    // is 80 and index is 10. It must be taken before count grows.
    quint32 index = (count[0] >> 3) & 0x3F;
    // An unsigned sum smaller than what was added has wrapped, so a carry goes to the high word:
    // 0xFFFFFFF8 plus 8 gives 0.
    if ((count[0] += (length << 3)) < (length << 3)) count[1]++;
    // Adds the three top bits that the shift by 3 pushed out; a length of 0x20000000 adds 0 to the
    // low word and 1 here.
    count[1] += (length >> 29);

    const quint32 partLen = 64 - index;
    quint32 i = 0;
    // With index 60 and length 100, 4 bytes complete the buffered block, one block is hashed
    // directly from input, and the remaining 32 bytes go to the start of buffer. Input too short
    // to complete the block is only appended at index.
    if (length >= partLen) {
        std::memcpy(&buffer[index], input, partLen);
        transform(buffer);
        for (i = partLen; i + 63 < length; i += 64) transform(&input[i]);
        index = 0;
    }
    std::memcpy(&buffer[index], &input[i], length - i);
}

// Hashes the Latin-1 bytes, while the constructor taking a QString hashes UTF-8. The two agree for
// ASCII text but not for a letter such as é, which is one byte here and two there.
void MD5::updateString(const QString& text) {
    if (text.isEmpty()) return;
    const QByteArray bytes = text.toLatin1();
    update(bytes.constData(), static_cast<quint32>(bytes.size()));
}

void MD5::updateString(const char* text) {
    if (text == nullptr) return;
    update(text, static_cast<quint32>(std::strlen(text)));
}

void MD5::updateFile(const char* path) { addMD5FromFile(path, *this); }

// Closes the message and may be called repeatedly, since a second call returns at once with the
// digest unchanged.
MD5& MD5::finalize() {
    if (finalized) return *this;
    unsigned char bits[8];
    // The length must be saved before padding, because the update calls below also add to count.
    encode(bits, count, 8);
    const quint32 index = (count[0] >> 3) & 0x3F;
    // Pads until 8 bytes are left in a block: index 10 gives 46, index 55 gives 1, and index 56
    // gives 64, running into another block. At least one byte is always added.
    const quint32 padLen = index < 56 ? 56 - index : 120 - index;
    update(PADDING, padLen);
    // These 8 bytes fill the block exactly, so update runs transform and state is final before it
    // is encoded.
    update(bits, 8);
    encode(digest, state, 16);
    std::memset(buffer, 0, sizeof buffer);
    count[0] = 0;
    count[1] = 0;
    finalized = true;
    return *this;
}

// Before finalize the caller gets a marker text; hexDigest returns an empty array in the same
// case.
QString MD5::hexdigest(bool upperCase, bool blanks) const {
    if (!finalized) return QStringLiteral("MD5-NOT-FINALIZED");
    return hexOf(digest, upperCase, blanks);
}

QByteArray MD5::hexDigest(bool blanks) const {
    if (!finalized) return QByteArray();
    return hexOf(digest, true, blanks).toLatin1();
}

QString MD5::toString() const { return hexdigest(true, false); }

bool MD5::isSame(const MD5& other) const {
    return finalized && std::memcmp(digest, other.digest, sizeof digest) == 0;
}

// Marks the object as finished with 16 zero bytes, so hexdigest shows zeros and update adds
// nothing.
void MD5::setInvalid() {
    std::memset(digest, 0, sizeof digest);
    finalized = true;
}

QString MD5::md5FromBuffer(const unsigned char* input, quint32 length) {
    if (input == nullptr) VEK_NULL_FATAL("pBuffer == NULL");
    return MD5(input, length).toString();
}

QString MD5::md5FromBuffer(const char* input, quint32 length) {
    return md5FromBuffer(reinterpret_cast<const unsigned char*>(input), length);
}

MD5 MD5::md5_from_Buffer(const unsigned char* input, quint32 length) {
    if (input == nullptr) VEK_NULL_FATAL("pBuffer == NULL");
    return MD5(input, length);
}

MD5 MD5::md5_from_Buffer(const char* input, quint32 length) {
    return md5_from_Buffer(reinterpret_cast<const unsigned char*>(input), length);
}

QString MD5::md5FromString(const QString& text) { return MD5(text).toString(); }

QString MD5::md5FromQByteArray(const QByteArray& data, bool) {
    return MD5(data.constData(), static_cast<quint32>(data.size())).hexdigest(true, true);
}

// Returns the 16 raw digest bytes, not hex. The QByteArray constructor copies them, so they
// outlive the local md5.
QByteArray MD5::md5_16(const QByteArray& data) {
    const MD5 md5(data.constData(), static_cast<quint32>(data.size()));
    return QByteArray(reinterpret_cast<const char*>(md5.getDigest()), 16);
}

// A file that cannot be opened adds nothing, so the result is then the digest of zero bytes and
// only the log tells the difference.
QString MD5::md5FromFile(const char* path) {
    if (path == nullptr) VEK_NULL_FATAL("pFile == NULL");
    MD5 md5;
    addMD5FromFile(path, md5);
    return md5.finalize().toString();
}

QString MD5::md5FromFile(const QString& path) {
    return md5FromFile(QFile::encodeName(path).constData());
}

QString MD5::bytes16AsHex(const unsigned char* digest16) {
    if (digest16 == nullptr) VEK_NULL_FATAL("digest == NULL");
    return hexOf(digest16, false, false);
}

// Feeds the file into md5 without finalizing it, so a caller can combine several files or other
// data in one digest.
void MD5::addMD5FromFile(const char* path, MD5& md5) {
    if (path == nullptr) return;
    const QString name = QFile::decodeName(path);
    if (!fileExists(name)) {
        logWarningF("MD5::addMD5FromFile, '$' is no readable file, nothing added", name);
        return;
    }
    int err = 0;
    platform::FileStream* s = platform::streamOpenRead(QByteArray(path), &err);
    if (s == nullptr) {
        logWarningF("MD5::addMD5FromFile, '$' cannot be opened, nothing added, errno:$", name, err);
        return;
    }
    const qint64 length = platform::streamSize(s);
    std::vector<unsigned char> block(65536);
    qint64 done = 0;
    // Reads no further than the size taken after opening, and stops earlier if a read yields
    // nothing. A file of 150000 bytes arrives as 65536, 65536 and 18928.
    while (done < length) {
        const std::size_t want =
            static_cast<std::size_t>(qMin<qint64>(length - done, qint64(block.size())));
        const std::size_t n = platform::streamRead(s, block.data(), want, &err);
        if (n == 0) break;
        md5.update(block.data(), static_cast<quint32>(n));
        done += static_cast<qint64>(n);
    }
    platform::streamClose(s, nullptr);
}

// Writes each word with its lowest byte first, whatever the byte order of the machine: 0x67452301
// becomes 01 23 45 67. length counts bytes and must be a multiple of 4.
void MD5::encode(unsigned char* output, const quint32* input, quint32 length) {
    for (quint32 i = 0, j = 0; j < length; ++i, j += 4) {
        output[j] = static_cast<unsigned char>(input[i] & 0xff);
        output[j + 1] = static_cast<unsigned char>((input[i] >> 8) & 0xff);
        output[j + 2] = static_cast<unsigned char>((input[i] >> 16) & 0xff);
        output[j + 3] = static_cast<unsigned char>((input[i] >> 24) & 0xff);
    }
}

// Reverses encode. The casts to quint32 come before the shifts so that a high byte is not moved
// into the sign bit of an int.
void MD5::decode(quint32* output, const unsigned char* input, quint32 length) {
    for (quint32 i = 0, j = 0; j < length; ++i, j += 4) {
        output[i] = quint32(input[j]) | (quint32(input[j + 1]) << 8) |
                    (quint32(input[j + 2]) << 16) | (quint32(input[j + 3]) << 24);
    }
}

// Mixes one block into state. Each round uses all 16 words once: round 1 in order, round 2 from
// word 1 in steps of 5, round 3 from word 5 in steps of 3, round 4 from word 0 in steps of 7,
// modulo 16. Each call builds on the words changed before it, so the order is fixed.
void MD5::transform(const unsigned char block[64]) {
    quint32 a = state[0], b = state[1], c = state[2], d = state[3], x[16];
    decode(x, block, 64);

    // Round 1
    FF(a, b, c, d, x[0], 7, 0xd76aa478);
    FF(d, a, b, c, x[1], 12, 0xe8c7b756);
    FF(c, d, a, b, x[2], 17, 0x242070db);
    FF(b, c, d, a, x[3], 22, 0xc1bdceee);
    FF(a, b, c, d, x[4], 7, 0xf57c0faf);
    FF(d, a, b, c, x[5], 12, 0x4787c62a);
    FF(c, d, a, b, x[6], 17, 0xa8304613);
    FF(b, c, d, a, x[7], 22, 0xfd469501);
    FF(a, b, c, d, x[8], 7, 0x698098d8);
    FF(d, a, b, c, x[9], 12, 0x8b44f7af);
    FF(c, d, a, b, x[10], 17, 0xffff5bb1);
    FF(b, c, d, a, x[11], 22, 0x895cd7be);
    FF(a, b, c, d, x[12], 7, 0x6b901122);
    FF(d, a, b, c, x[13], 12, 0xfd987193);
    FF(c, d, a, b, x[14], 17, 0xa679438e);
    FF(b, c, d, a, x[15], 22, 0x49b40821);

    // Round 2
    GG(a, b, c, d, x[1], 5, 0xf61e2562);
    GG(d, a, b, c, x[6], 9, 0xc040b340);
    GG(c, d, a, b, x[11], 14, 0x265e5a51);
    GG(b, c, d, a, x[0], 20, 0xe9b6c7aa);
    GG(a, b, c, d, x[5], 5, 0xd62f105d);
    GG(d, a, b, c, x[10], 9, 0x02441453);
    GG(c, d, a, b, x[15], 14, 0xd8a1e681);
    GG(b, c, d, a, x[4], 20, 0xe7d3fbc8);
    GG(a, b, c, d, x[9], 5, 0x21e1cde6);
    GG(d, a, b, c, x[14], 9, 0xc33707d6);
    GG(c, d, a, b, x[3], 14, 0xf4d50d87);
    GG(b, c, d, a, x[8], 20, 0x455a14ed);
    GG(a, b, c, d, x[13], 5, 0xa9e3e905);
    GG(d, a, b, c, x[2], 9, 0xfcefa3f8);
    GG(c, d, a, b, x[7], 14, 0x676f02d9);
    GG(b, c, d, a, x[12], 20, 0x8d2a4c8a);

    // Round 3
    HH(a, b, c, d, x[5], 4, 0xfffa3942);
    HH(d, a, b, c, x[8], 11, 0x8771f681);
    HH(c, d, a, b, x[11], 16, 0x6d9d6122);
    HH(b, c, d, a, x[14], 23, 0xfde5380c);
    HH(a, b, c, d, x[1], 4, 0xa4beea44);
    HH(d, a, b, c, x[4], 11, 0x4bdecfa9);
    HH(c, d, a, b, x[7], 16, 0xf6bb4b60);
    HH(b, c, d, a, x[10], 23, 0xbebfbc70);
    HH(a, b, c, d, x[13], 4, 0x289b7ec6);
    HH(d, a, b, c, x[0], 11, 0xeaa127fa);
    HH(c, d, a, b, x[3], 16, 0xd4ef3085);
    HH(b, c, d, a, x[6], 23, 0x04881d05);
    HH(a, b, c, d, x[9], 4, 0xd9d4d039);
    HH(d, a, b, c, x[12], 11, 0xe6db99e5);
    HH(c, d, a, b, x[15], 16, 0x1fa27cf8);
    HH(b, c, d, a, x[2], 23, 0xc4ac5665);

    // Round 4
    II(a, b, c, d, x[0], 6, 0xf4292244);
    II(d, a, b, c, x[7], 10, 0x432aff97);
    II(c, d, a, b, x[14], 15, 0xab9423a7);
    II(b, c, d, a, x[5], 21, 0xfc93a039);
    II(a, b, c, d, x[12], 6, 0x655b59c3);
    II(d, a, b, c, x[3], 10, 0x8f0ccc92);
    II(c, d, a, b, x[10], 15, 0xffeff47d);
    II(b, c, d, a, x[1], 21, 0x85845dd1);
    II(a, b, c, d, x[8], 6, 0x6fa87e4f);
    II(d, a, b, c, x[15], 10, 0xfe2ce6e0);
    II(c, d, a, b, x[6], 15, 0xa3014314);
    II(b, c, d, a, x[13], 21, 0x4e0811a1);
    II(a, b, c, d, x[4], 6, 0xf7537e82);
    II(d, a, b, c, x[11], 10, 0xbd3af235);
    II(c, d, a, b, x[2], 15, 0x2ad7d2bb);
    II(b, c, d, a, x[9], 21, 0xeb86d391);

    // Adding to the old state, instead of replacing it, chains this block to the ones before.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    std::memset(x, 0, sizeof x);
}

}  // namespace vek
