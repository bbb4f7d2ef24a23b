/*
 * Checks byte-array helpers: zero-free stuffing, frames between zero bytes with or without an MD5
 * check, a checksum byte, removal of ranges and the text dumps. The parts build on each other:
 * stuffing takes the zeros out of the data, so a zero can mark the ends of a frame, and the
 * checked frame adds a digest that must match before anything reaches the output. Most tests run
 * tables of literal bytes, so a change of the byte format or of the dump text shows up here. Sizes
 * around 254 matter most, as that is the longest run one stuffed block can hold.
 */
#include "TableRows.h"
#include "vek/ArrayTools.h"

#include <QByteArray>

#include <gtest/gtest.h>

using vek::ArrayTools;

namespace {
// Turns hex digits into bytes, which lets the tables hold zero bytes that a plain C string would
// end at.
QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

QByteArray stuff(const QByteArray& in) {
    QByteArray out;
    ArrayTools::stuffToQByteArray(in, out);
    return out;
}

QByteArray unStuff(const QByteArray& in) {
    QByteArray out;
    ArrayTools::unStuffQData(in, out);
    return out;
}
}  // namespace

// Each block starts with a code byte that counts itself and the data bytes up to the next zero.
// For 11 22 00 33 the first block is 03 11 22, the zero itself is dropped, and 02 33 ends the
// data. The code ff stands for 254 data bytes with no zero after them.
TEST(ArrayTools, ByteStuffing) {
    struct Case {
        QByteArray in, stuffed;
    };
    // These two lengths sit on either side of the block limit: 253 bytes still get the code fe,
    // 254 bytes get ff. A zero after a full block needs a block of its own, hence the 01 01 at the
    // end of that row.
    const QByteArray ones254(254, '\x01');
    const QByteArray ones253(253, '\x01');
    const Case cases[] = {
        {hex("11220033"), hex("0311220233")},
        {hex("00"), hex("0101")},
        {QByteArray(), hex("01")},
        {hex("0000"), hex("010101")},
        {hex("11"), hex("0211")},
        {hex("1100"), hex("021101")},
        {ones254, hex("ff") + ones254},  // a full block at the end: nothing more
        {ones253, hex("fe") + ones253},
        {ones254 + hex("00"), hex("ff") + ones254 + hex("0101")},
        {ones254 + hex("02"), hex("ff") + ones254 + hex("0202")},
        {ones254 + ones254, hex("ff") + ones254 + hex("ff") + ones254},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        const QByteArray s = stuff(c.in);
        EXPECT_EQ(s, c.stuffed) << c.in.toHex().toStdString();
        EXPECT_FALSE(s.contains('\0'));
        // The bound callers must allow for: one code byte for each full 254 bytes and one more.
        // For 253 bytes it is 254 and is reached; for 254 bytes it is 256 while 255 are used.
        EXPECT_LE(size_t(s.size()), size_t(c.in.size()) + size_t(c.in.size()) / 254 + 1);
        // Decodes the literal from the table and not the result above, so an error made alike in
        // both directions cannot cancel itself out.
        EXPECT_EQ(unStuff(c.stuffed), c.in) << c.stuffed.toHex().toStdString();
    }
}

// Raw stuffing writes exactly the documented bound, never beyond.
TEST(ArrayTools, RawStuffingStaysInItsBuffers) {
    // The lengths cover nothing, one byte, both sides of the first block limit, two full blocks
    // and a longer run.
    for (int n : {0, 1, 253, 254, 255, 508, 1000}) {
        QByteArray in(n, '\x07');
        const size_t bound = size_t(n) + size_t(n) / 254 + 1;
        // The raw calls get no size for the target, so the caller must provide the room. One extra
        // byte of 0xEE behind the bound shows an overrun; the data is all 07 and cannot imitate it
        // by chance.
        std::vector<uchar> dst(bound + 1, 0xEE);
        const size_t len = ArrayTools::stuffData(reinterpret_cast<const uchar*>(in.constData()),
                                                 size_t(n), dst.data());
        EXPECT_LE(len, bound);
        EXPECT_EQ(dst[bound], 0xEE) << n;
        // Decoding never needs more room than its input, because each block loses its code byte
        // and gains at most one zero. The guard therefore stands right behind len bytes.
        std::vector<uchar> back(len + 1, 0xEE);
        EXPECT_EQ(ArrayTools::unStuffData(dst.data(), len, back.data()), size_t(n));
        EXPECT_EQ(back[len], 0xEE);
    }
}

// Broken input gives the bytes decoded so far and no error. In the second case the code 05
// promises four data bytes but only 11 follows, and that one is kept.
TEST(ArrayTools, DecodingStopsAtZeroCodeAndAtTheEnd) {
    EXPECT_EQ(unStuff(hex("0311220033")), hex("1122"));  // code 0 ends decoding
    EXPECT_EQ(unStuff(hex("0511")), hex("11"));          // input ends inside a block
    EXPECT_EQ(unStuff(QByteArray()), QByteArray());
}

// The frame is the stuffed data between two zeros. Reading skips any zeros in front, so a missing
// or repeated opening zero does no harm, and it stops at the first zero after the data.
TEST(ArrayTools, Framing) {
    const QByteArray payload = hex("11220033");
    EXPECT_EQ(ArrayTools::frameQByteArray(payload), hex("00031122023300"));
    for (const QByteArray& framed :
         {hex("00031122023300"), hex("000000031122023300"), hex("0311220233000000")})
        EXPECT_EQ(ArrayTools::unFrameQByteArray(framed), payload) << framed.toHex().toStdString();
    EXPECT_EQ(ArrayTools::unFrameQByteArray(QByteArray()), QByteArray());
    EXPECT_EQ(ArrayTools::unFrameQByteArray(hex("0000")), QByteArray());
}

TEST(ArrayTools, FramingWithCheck) {
    // The 600 bytes make the payload longer than two full blocks, and the zero near its start must
    // vanish in the stuffing. The count below then finds just the two zeros of the frame.
    const QByteArray payload = hex("11220033") + QByteArray(600, 'x');
    const QByteArray framed = ArrayTools::frameQByteArray_MD5(payload);
    EXPECT_EQ(framed.front(), '\0');
    EXPECT_EQ(framed.back(), '\0');
    EXPECT_EQ(framed.count('\0'), 2);

    // The output starts filled to show that a good frame is appended to it and does not replace
    // it.
    QByteArray out("keep");
    EXPECT_TRUE(ArrayTools::unFrameQByteArray_MD5(framed, out));
    EXPECT_EQ(out, QByteArray("keep") + payload);

    // A payload byte changed after framing: refused, out unchanged.
    QByteArray damaged = framed;
    // The byte is set to 'y' or 'x', whichever differs from the old value. Neither is zero, so the
    // change cannot add a frame end and cut the data at that place.
    damaged[10] = damaged[10] == 'x' ? 'y' : 'x';
    QByteArray untouched("keep");
    EXPECT_FALSE(ArrayTools::unFrameQByteArray_MD5(damaged, untouched));
    EXPECT_EQ(untouched, QByteArray("keep"));

    // An empty payload cannot pass; neither can a frame cut short.
    QByteArray none;
    // The refused calls share one output array, which must still be empty after the last of them.
    EXPECT_FALSE(
        ArrayTools::unFrameQByteArray_MD5(ArrayTools::frameQByteArray_MD5(QByteArray()), none));
    EXPECT_FALSE(ArrayTools::unFrameQByteArray_MD5(framed.left(framed.size() / 2), none));
    EXPECT_FALSE(ArrayTools::unFrameQByteArray_MD5(QByteArray(), none));
    EXPECT_TRUE(none.isEmpty());

    // A one-byte payload round-trips.
    QByteArray one;
    // The single byte is a zero, the one value that may not appear inside a frame.
    EXPECT_TRUE(ArrayTools::unFrameQByteArray_MD5(ArrayTools::frameQByteArray_MD5(hex("00")), one));
    EXPECT_EQ(one, hex("00"));
}

// The added byte is whatever brings the sum of all bytes to zero modulo 256. For 01 02 03 the sum
// is 06, so fa is added: 06 + fa = 100 hex, and the low byte is 0. An empty array sums to zero
// already and gets a 00.
TEST(ArrayTools, ChecksumByteMakesTheSumZero) {
    for (const QByteArray& in :
         {hex("010203"), QByteArray(), hex("ff"), hex("80800101"), QByteArray(1000, '\x55')}) {
        QByteArray a = in;
        ArrayTools::addChecksumByte(a);
        ASSERT_EQ(a.size(), in.size() + 1);
        uchar sum = 0;
        // The casts keep the sum in eight bits, and going through uchar stops bytes from 80 hex up
        // from counting as negative where char is signed.
        for (char c : a) sum = uchar(sum + uchar(c));
        EXPECT_EQ(sum, 0) << in.toHex().toStdString();
    }
    QByteArray a = hex("010203");
    ArrayTools::addChecksumByte(a);
    EXPECT_EQ(a, hex("010203fa"));
}

// A range is taken out whole or not at all: a refused call returns an empty array and leaves the
// source as it was. In the last row pos + len would wrap to 0 in 32 bits and look like a valid
// end.
TEST(ArrayTools, RemoveRanges) {
    struct Case {
        unsigned pos, len;
        QByteArray removed, left;
        bool can;
    };
    const QByteArray src = hex("0a0b0c0d");
    const Case cases[] = {
        {1, 2, hex("0b0c"), hex("0a0d"), true},     {0, 4, src, QByteArray(), true},
        {3, 1, hex("0d"), hex("0a0b0c"), true},     {0, 0, QByteArray(), src, false},  // len 0
        {4, 1, QByteArray(), src, false},            // pos at the end
        {2, 3, QByteArray(), src, false},            // past the end: rejected, array whole
        {1, 0xFFFFFFFFu, QByteArray(), src, false},  // no wrap of pos + len
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        QByteArray a = src;
        // Asked before the removal, as arRemove shortens the same array.
        EXPECT_EQ(ArrayTools::canRemove(a, c.pos, c.len), c.can) << c.pos << "," << c.len;
        EXPECT_EQ(ArrayTools::arRemove(a, c.pos, c.len), c.removed) << c.pos << "," << c.len;
        EXPECT_EQ(a, c.left) << c.pos << "," << c.len;
    }
    // The calls build on each other: after two bytes are taken, 0c 0d are left, so two more can go
    // but not three.
    QByteArray a = src;
    EXPECT_EQ(ArrayTools::arRemoveFromBegin(a, 2), hex("0a0b"));
    EXPECT_TRUE(ArrayTools::canRemoveFromBegin(a, 2));
    EXPECT_FALSE(ArrayTools::canRemoveFromBegin(a, 3));
    EXPECT_EQ(ArrayTools::arRemoveAll(a), hex("0c0d"));
    EXPECT_TRUE(a.isEmpty());
}

TEST(ArrayTools, CountAndTestData) {
    EXPECT_EQ(ArrayTools::countCharsOf(QByteArray("a,b,,c"), ','), 3u);
    EXPECT_EQ(ArrayTools::countCharsOf(QByteArray(), ','), 0u);
    // The letters start again after Z, so 28 bytes are the alphabet followed by A and B.
    const QByteArray abc = ArrayTools::createQByteArrayABC(28);
    EXPECT_EQ(abc.size(), 28);
    EXPECT_TRUE(abc.startsWith("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    EXPECT_TRUE(abc.endsWith("ZAB"));
    EXPECT_TRUE(ArrayTools::createQByteArrayABC(0).isEmpty());

    const QByteArray r = ArrayTools::randQByteArray(500, 'a', 'f');
    ASSERT_EQ(r.size(), 500);
    for (char c : r) EXPECT_TRUE(c >= 'a' && c <= 'f');
    // The fill appends its three bytes behind the one already there, which gives four.
    QByteArray filled("x");
    ArrayTools::randomfillQByteArray(filled, 3, 0, 255);
    EXPECT_EQ(filled.size(), 4);
}

// The numbers after the array are the bytes shown at the start, the bytes shown at the end and a
// length limit. Of 60 bytes the first 50 and the last 5 appear, and 50 to 54 are left out.
TEST(ArrayTools, HexDumpElision) {
    QByteArray sixty;
    for (int i = 0; i < 60; ++i) sixty.append(char(i));
    const QString dump = ArrayTools::qByteArray_to_hex_string(sixty, 50, 5, 0);
    QString want;
    for (int i = 0; i < 50; ++i) want += QString::asprintf("%02X ", i);
    want += " .. 37 38 39 3A 3B";
    EXPECT_EQ(dump, want);

    struct Case {
        QByteArray a;
        size_t head, tail, maxLen;
        QString want;
    };
    // A limit of 0 means none. With a limit of 2 the array counts as 01 02 only, so a head of 10
    // covers it and no gap is shown. In front of a gap two blanks meet, one from the last byte and
    // one from the gap mark.
    const Case cases[] = {
        {hex("0102ff"), 10, 10, 0, "01 02 FF"}, {hex("0102ff"), 1, 1, 0, "01  .. FF"},
        {hex("0102ff"), 1, 0, 0, "01  .. "},    {hex("0102ff"), 0, 0, 2, " .. "},
        {hex("0102ff"), 10, 10, 2, "01 02"},    {QByteArray(), 5, 5, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArrayTools::qByteArray_to_hex_string(c.a, c.head, c.tail, c.maxLen), c.want)
            << c.a.toHex().toStdString() << " " << c.head << "/" << c.tail << "/" << c.maxLen;
}

// The first row shows the unprintable byte 01 as a dot in the text part. In the second a length
// limit of 1 makes the count read [1], yet the digest still covers three bytes.
TEST(ArrayTools, TextDump) {
    const QByteArray abc = hex("414201");
    EXPECT_EQ(ArrayTools::qByteArrayToString(abc, 10, 10, true, true, false, 0, 0, " "),
              QStringLiteral("[3] = {AB.} HEX{41 42 01} "));
    // MD5 of the whole array, even when the shown part is shorter.
    EXPECT_EQ(ArrayTools::qByteArrayToString(abc, 10, 10, false, false, true, 1, 0, " "),
              QStringLiteral("[1] = MD5{FA003F8550108731DEC194A19139463F} "));
    // Groups of two with a separator; elided bytes in both texts.
    EXPECT_EQ(ArrayTools::qByteArrayToString(QByteArray("abcdef"), 10, 10, true, true, false, 0, 2,
                                             " | "),
              QStringLiteral("[6] = {abcdef} HEX{61 62 | 63 64 | 65 66} "));
    EXPECT_EQ(
        ArrayTools::qByteArrayToString(QByteArray("abcdef"), 2, 1, true, true, false, 0, 0, " "),
        QStringLiteral("[6] = {ab .. f} HEX{61 62  .. 66} "));
    // The count is grouped by thousands; Latin-1 bytes show as their characters.
    const QString big = ArrayTools::qByteArrayToString(QByteArray(1234, '\xE4'), 1, 1, true, false,
                                                       false, 0, 0, " ");
    EXPECT_EQ(big, QStringLiteral("[1.234] = {") + QChar(0xE4) + " .. " + QChar(0xE4) + "} ");
}

// The parts wanted are or-ed flags, so their order in the text is fixed and does not follow the
// call. Bits are written lowest first: 01 gives a star at the left end and 80 one at the right
// end. Decimal values are padded to three digits.
TEST(ArrayTools, FivePartDump) {
    EXPECT_EQ(ArrayTools::showText(hex("01"), ArrayTools::BITS, 10, 10),
              QStringLiteral("[1] = BIN{*.......} "));
    EXPECT_EQ(ArrayTools::showText(hex("0180"), 0x04 | 0x02 | 0x08 | 0x10, 10, 10),
              QStringLiteral("[2] = ASC{.") + QChar(0x80) +
                  "} HEX{01 80} DEC{001 128} BIN{*.......|.......*} ");
    const QString md5 = ArrayTools::showText(QByteArray("abc"), ArrayTools::MD5SUM, 10, 10);
    EXPECT_EQ(md5, QStringLiteral("[3] = MD5{900150983CD24FB0D6963F7D28E17F72} "));
    EXPECT_EQ(ArrayTools::showText(QByteArray("abcd"), ArrayTools::DEC, 1, 1),
              QStringLiteral("[4] = DEC{097  .. 100} "));
}
