/*
 * Counts the one- to four-byte UTF-8 sequences in a buffer, together with line feeds and a leading
 * byte order mark, and derives which sequence length prevails. analyze walks the bytes and fills
 * the counters; getTheMostSignifcantType, get_factor_for_gui and toString only read them, so their
 * answers describe the buffer analyzed last. XUtf8_Info goes the other way and turns one character
 * into its UTF-8 bytes for display.
 */
#include "vek/XUTF8_Detector.h"

#include "vek/Entities.h"
#include "vek/ExitHandling.h"
#include "vek/FormatHelpers.h"
#include "vek/inline/Logger_inline.h"

#include <cstring>

namespace vek {

namespace {

// Kept out of analyze so that no text object lives in its frame while it reads: analyze may
// run under a mapped-read guard.
void logShortened(std::uint64_t n, std::uint64_t len) {
    logDebugF("UTF8_Detector::analyze, len > lenTmp, $ > $, set len to $", n, len, len);
}

void logEmpty() { logDebugF("UTF8_Detector::analyze, empty string"); }

// States of the walk: which bytes the open sequence still expects.
enum State : unsigned char {
    NEUTRAL,
    EXPECT_LAST_OF_2,    // one continuation completes a 2-byte sequence
    EXPECT_SECOND_OF_3,  // second byte of a 3-byte sequence, range in lo/hi
    EXPECT_LAST_OF_3,
    EXPECT_SECOND_OF_4,  // range in lo/hi
    EXPECT_THIRD_OF_4,
    EXPECT_LAST_OF_4
};

}  // namespace

// With n == 0 the buffer must be zero-terminated, since strlen then finds its length. Otherwise
// the first zero byte within n ends the text: five bytes with a zero at index 2 give len 2.
void XUTF8_Detector::analyze(const unsigned char* p, std::uint64_t n) {
    if (p == nullptr)
        nullPointerHandling("tools/xmem/line/XUTF8_Detector", __LINE__,
                            QStringLiteral("pBuf == NULL"));
    nBytes = static_cast<unsigned int>(n);
    // Cleared ahead of the early return below, so an empty buffer reports zeros and not the counts
    // of the previous call.
    nAscii = nByte2 = nByte3 = nByte4 = nLineFeeds = 0;
    if (n >= 3) hasBOM = p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF;

    std::uint64_t len = 0;
    if (n == 0) {
        len = std::strlen(reinterpret_cast<const char*>(p));
    } else {
        const void* nul = std::memchr(p, 0, n);
        len = nul == nullptr
                  ? n
                  : static_cast<std::uint64_t>(static_cast<const unsigned char*>(nul) - p);
        if (len < n) logShortened(n, len);
    }
    if (len == 0) {
        logEmpty();
        return;
    }

    // The walk counts in locals and stores them after the loop, so a walk that is cut short leaves
    // the fields at zero.
    unsigned int ascii = 0, b2 = 0, b3 = 0, b4 = 0, lf = 0;
    State state = NEUTRAL;
    unsigned char lo = 0x80, hi = 0xBF;
    for (const unsigned char* q = p; q != p + len; ++q) {
        const unsigned char b = *q;
        if (b < 0x80) {
            ++ascii;
            if (b == 0x0A) ++lf;
            continue;
        }
        switch (state) {
        case NEUTRAL:
            // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so they are not leads. A
            // stray continuation byte matches no branch and is passed over.
            if (b >= 0xC2 && b <= 0xDF) {
                state = EXPECT_LAST_OF_2;
            } else if (b >= 0xE0 && b <= 0xEF) {
                state = EXPECT_SECOND_OF_3;
                // After 0xE0 a second byte below 0xA0 would be an overlong form, and after 0xED
                // one above 0x9F would code a surrogate. For E2 82 AC the range is 80 to BF, 82
                // fits, and AC then raises b3 by one.
                lo = b == 0xE0 ? 0xA0 : 0x80;
                hi = b == 0xED ? 0x9F : 0xBF;
            } else if (b >= 0xF0 && b <= 0xF4) {
                state = EXPECT_SECOND_OF_4;
                // After 0xF0 a second byte below 0x90 would code a value that already fits in
                // three bytes.
                lo = b == 0xF0 ? 0x90 : 0x80;
                hi = 0xBF;
            }
            break;
        case EXPECT_LAST_OF_2:
            // The ASCII branch took everything below 0x80, so the upper bound alone proves a
            // continuation byte; the same holds for the other checks against 0xBF.
            if (b <= 0xBF) ++b2;
            state = NEUTRAL;
            break;
        case EXPECT_SECOND_OF_3: state = (b >= lo && b <= hi) ? EXPECT_LAST_OF_3 : NEUTRAL; break;
        case EXPECT_LAST_OF_3:
            if (b <= 0xBF) ++b3;
            state = NEUTRAL;
            break;
        case EXPECT_SECOND_OF_4: state = (b >= lo && b <= hi) ? EXPECT_THIRD_OF_4 : NEUTRAL; break;
        case EXPECT_THIRD_OF_4: state = b <= 0xBF ? EXPECT_LAST_OF_4 : NEUTRAL; break;
        case EXPECT_LAST_OF_4:
            if (b <= 0xBF) ++b4;
            state = NEUTRAL;
            break;
        }
    }
    nAscii = ascii;
    nByte2 = b2;
    nByte3 = b3;
    nByte4 = b4;
    nLineFeeds = lf;
}

// The comparisons are strict, so a tie goes to the shorter encoding: 4 ASCII, 4 two-byte and 5
// three-byte characters give BYTE3_ENCODED, but with only 4 three-byte ones the answer stays
// ASCII_ENCODED.
XUTF8_Detector::UTF_TYPE::Utf XUTF8_Detector::getTheMostSignifcantType() const {
    UTF_TYPE::Utf type = nAscii > 0 ? UTF_TYPE::ASCII_ENCODED : UTF_TYPE::UTF_NOT_DETECTED;
    unsigned int m = nAscii;
    if (nByte2 > m) {
        type = UTF_TYPE::BYTE2_ENCODED;
        m = nByte2;
    }
    if (nByte3 > m) {
        type = UTF_TYPE::BYTE3_ENCODED;
        m = nByte3;
    }
    if (nByte4 > m) type = UTF_TYPE::BYTE4_ENCODED;
    return type;
}

int XUTF8_Detector::get_factor_for_gui() const {
    const UTF_TYPE::Utf type = getTheMostSignifcantType();
    // Only the undetected case is replaced by 1; the other types return their own enum value.
    return type == UTF_TYPE::UTF_NOT_DETECTED ? 1 : static_cast<int>(type);
}

QString XUTF8_Detector::utfTypeToString(UTF_TYPE::Utf type) {
    switch (type) {
    case UTF_TYPE::UTF_NOT_DETECTED: return QStringLiteral("UTF_NOT_DETECTED");
    case UTF_TYPE::ASCII_ENCODED: return QStringLiteral("ASCII_ENCODED");
    case UTF_TYPE::BYTE2_ENCODED: return QStringLiteral("BYTE2_ENCODED");
    case UTF_TYPE::BYTE3_ENCODED: return QStringLiteral("BYTE3_ENCODED");
    case UTF_TYPE::BYTE4_ENCODED: return QStringLiteral("BYTE4_ENCODED");
    }
    // Reached only by a value that matches none of the enumerators above.
    return QStringLiteral("UTF_MYSTERIOUS");
}

QString XUTF8_Detector::toString() const {
    QString s =
        xprintF("$ Characters, LF:$, Type is:$, { ", format1000(count_detected_characters()),
                nLineFeeds, utfTypeToString(getTheMostSignifcantType()));
    if (nAscii > 0) s += QLatin1String("1 ");
    if (nByte2 > 0) s += QLatin1String("2 ");
    if (nByte3 > 0) s += QLatin1String("3 ");
    if (nByte4 > 0) s += QLatin1String("4 ");
    s += QLatin1String("}, {");
    s += xprintF("1-byte-enc:$, 2-bytes-enc:$, 3-bytes-enc:$, 4-bytes-enc:$", nAscii, nByte2,
                 nByte3, nByte4);
    s += QLatin1String(" }");
    return s;
}

// code packs the UTF-8 bytes, first byte highest, and is not the Unicode code point: U+00E9
// encodes as C3 A9, so hex becomes "C3 A9 " with a trailing blank and code becomes 0xC3A9, or
// 50089.
void XUtf8_Info::decode() {
    code = 0;
    hex.clear();
    const QByteArray bytes = QString(ch).toUtf8();
    for (const char c : bytes) {
        // Plain char may be signed; without the cast a byte such as 0xC3 would be sign-extended
        // and spoil both results.
        const auto b = static_cast<unsigned char>(c);
        hex += QStringLiteral("%1 ").arg(b, 2, 16, QLatin1Char('0')).toUpper();
        code = (code << 8) | b;
    }
}

QString XUtf8_Info::toHTML() const { return encode_char(ch); }

QString XUtf8_Info::toString() const {
    return xprintF("'$', hex:$, dec:$", QString(ch), hex, format1000(code));
}

}  // namespace vek
