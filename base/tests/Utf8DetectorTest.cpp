/*
 * Feeds short byte strings to a UTF-8 detector and checks its counters, the dominant type it
 * derives from them, its BOM flag and its one-line text. The last test covers a separate record
 * that turns one QChar into hex text, a number and HTML. One detector serves several analyses in a
 * row, because each run replaces the counts while the BOM flag can outlive a short input. Inputs
 * are written as byte escapes, so the results do not depend on the encoding of the source.
 */
#include "TableRows.h"
#include "vek/XUTF8_Detector.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

using vek::XUTF8_Detector;
using vek::XUtf8_Info;
using Utf = vek::XUTF8_Detector::UTF_TYPE;

TEST(Utf8Detector, ByteTable) {
    struct Row {
        const char* name;
        QByteArray bytes;
        // Expected numbers of complete sequences by length, not of bytes: the BOM's three bytes
        // add one to b3. A line feed counts twice, in ascii and in lf, which is why "BOM, A, LF"
        // has ascii 2 and lf 1.
        unsigned ascii, b2, b3, b4, lf;
        bool bom;
        Utf::Utf type;
        int factor;
    };
    // An ASCII byte leaves an open sequence open: in C3 41 A9 the 41 is counted and C3 still pairs
    // with A9. A second start byte is different: in C3 C3 A9 it closes the first without opening
    // its own, so A9 is left over and nothing is counted.
    const Row rows[] = {
        {"BOM, A, LF", QByteArray("\xEF\xBB\xBF\x41\x0A"), 2, 0, 1, 0, 1, true, Utf::ASCII_ENCODED,
         1},
        {"ASCII inside a sequence", QByteArray("\xC3\x41\xA9"), 1, 1, 0, 0, 0, false,
         Utf::ASCII_ENCODED, 1},
        {"second start byte ends the first", QByteArray("\xC3\xC3\xA9"), 0, 0, 0, 0, 0, false,
         Utf::UTF_NOT_DETECTED, 1},
        {"overlong E0 80 80", QByteArray("\xE0\x80\x80"), 0, 0, 0, 0, 0, false,
         Utf::UTF_NOT_DETECTED, 1},
        {"surrogate ED A0 80", QByteArray("\xED\xA0\x80"), 0, 0, 0, 0, 0, false,
         Utf::UTF_NOT_DETECTED, 1},
        {"F4 90 80 80 counts", QByteArray("\xF4\x90\x80\x80"), 0, 0, 0, 1, 0, false,
         Utf::BYTE4_ENCODED, 4},
        {"F0 needs 90 or more", QByteArray("\xF0\x8F\x80\x80"), 0, 0, 0, 0, 0, false,
         Utf::UTF_NOT_DETECTED, 1},
        {"tie goes to ASCII", QByteArray("a\xC3\xA9"), 1, 1, 0, 0, 0, false, Utf::ASCII_ENCODED, 1},
        {"two 2-byte beat one ASCII", QByteArray("a\xC3\xA9\xC3\xA4"), 1, 2, 0, 0, 0, false,
         Utf::BYTE2_ENCODED, 2},
        {"three-byte text", QByteArray("\xE2\x82\xAC\xE2\x82\xAC"), 0, 0, 2, 0, 0, false,
         Utf::BYTE3_ENCODED, 3},
        {"sequence open at the end", QByteArray("ab\xE2\x82"), 2, 0, 0, 0, 0, false,
         Utf::ASCII_ENCODED, 1},
        {"stray continuation bytes", QByteArray("\x80\xBF\xC1\xF5\xFF"), 0, 0, 0, 0, 0, false,
         Utf::UTF_NOT_DETECTED, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(vektest::rowLabel(rows, r));
        // A fresh detector for each row, since the BOM flag of an earlier row could survive an
        // input of fewer than 3 bytes.
        XUTF8_Detector d;
        d.analyze(r.bytes.constData(), static_cast<std::uint64_t>(r.bytes.size()));
        EXPECT_EQ(d.countAscii(), r.ascii) << r.name;
        EXPECT_EQ(d.count2ByteEncodings(), r.b2) << r.name;
        EXPECT_EQ(d.count3ByteEncodings(), r.b3) << r.name;
        EXPECT_EQ(d.count4ByteEncodings(), r.b4) << r.name;
        EXPECT_EQ(d.countLineFeeds(), r.lf) << r.name;
        EXPECT_EQ(d.is_urf8_bom(), r.bom) << r.name;
        EXPECT_EQ(d.getTheMostSignifcantType(), r.type) << r.name;
        EXPECT_EQ(d.get_factor_for_gui(), r.factor) << r.name;
        EXPECT_EQ(d.countBytes(), static_cast<unsigned>(r.bytes.size())) << r.name;
    }
}

TEST(Utf8Detector, NulByteShortensAndCountsStayConsistent) {
    const char bytes[] = {'a', 'b', 'c', '\0', 'd', 'e'};
    XUTF8_Detector d;
    d.analyze(bytes, 6);
    EXPECT_EQ(d.countAscii(), 3u);
    EXPECT_EQ(d.countBytes(), 6u);
    // Bytes minus characters: 6 given, 3 counted before the zero byte stopped the scan.
    EXPECT_EQ(d.count_un_detected_bytes(), 3u);

    // n 0: a NUL-terminated text.
    d.analyze("xy\n", 0);
    EXPECT_EQ(d.countAscii(), 3u);
    EXPECT_EQ(d.countLineFeeds(), 1u);
    // countBytes repeats the length argument, so it stays 0 although three characters were read.
    EXPECT_EQ(d.countBytes(), 0u);

    // Two three-byte sequences: 6 bytes, 2 characters.
    d.analyze("\xE2\x82\xAC\xE2\x82\xAC", 6);
    EXPECT_EQ(d.count_detected_characters(), 2u);
    // The difference is 6 - 2 = 4 although every byte belongs to a complete sequence; the value is
    // not a count of bad bytes when longer sequences occur.
    EXPECT_EQ(d.count_un_detected_bytes(), 4u);

    // A new analysis replaces the counts; fewer than 3 bytes keep the BOM flag.
    d.analyze("\xEF\xBB\xBF", 3);
    EXPECT_TRUE(d.is_urf8_bom());
    d.analyze("ab", 2);
    EXPECT_TRUE(d.is_urf8_bom());
    EXPECT_EQ(d.count3ByteEncodings(), 0u);
    d.analyze("abc", 3);
    EXPECT_FALSE(d.is_urf8_bom());
}

TEST(Utf8Detector, TextsAndFirstBytes) {
    XUTF8_Detector d;
    EXPECT_EQ(d.toString(),
              QStringLiteral("0 Characters, LF:0, Type is:UTF_NOT_DETECTED, { }, {1-byte-enc:0, "
                             "2-bytes-enc:0, 3-bytes-enc:0, 4-bytes-enc:0 }"));
    // Seven bytes give four characters: two ASCII, one of two bytes, one of three. The braces list
    // the sequence lengths that occurred.
    d.analyze("a\n\xC3\xA9\xE2\x82\xAC", 7);
    EXPECT_EQ(d.toString(),
              QStringLiteral("4 Characters, LF:1, Type is:ASCII_ENCODED, { 1 2 3 }, {1-byte-enc:2, "
                             "2-bytes-enc:1, 3-bytes-enc:1, 4-bytes-enc:0 }"));
    EXPECT_EQ(XUTF8_Detector::utfTypeToString(static_cast<Utf::Utf>(9)),
              QStringLiteral("UTF_MYSTERIOUS"));
    EXPECT_TRUE(d.isValid());

    // The values sit at the edges of the ranges 00-7F, C2-DF, E0-EF and F0-F4. C0 and C1 could
    // only begin overlong forms, and F5 upwards would exceed U+10FFFF.
    for (int b : {0x00, 0x41, 0x7F, 0xC2, 0xDF, 0xE0, 0xEF, 0xF0, 0xF4})
        EXPECT_TRUE(XUTF8_Detector::matchFirstByteOfSequences(static_cast<unsigned char>(b))) << b;
    for (int b : {0x80, 0xBF, 0xC0, 0xC1, 0xF5, 0xFF})
        EXPECT_FALSE(XUTF8_Detector::matchFirstByteOfSequences(static_cast<unsigned char>(b))) << b;
}

TEST(Utf8Detector, CharacterInfo) {
    XUtf8_Info info;
    EXPECT_TRUE(info.hex.isEmpty());
    EXPECT_EQ(info.code, 0u);
    info.ch = QChar(0x00E9);
    info.decode();
    EXPECT_EQ(info.hex, QStringLiteral("C3 A9 "));
    // The code is the UTF-8 bytes read as one big-endian number, not the code point: C3 A9 gives
    // 50089, while the HTML form uses 233.
    EXPECT_EQ(info.code, 0xC3A9u);
    EXPECT_EQ(info.toHTML(), QStringLiteral("&#233;"));
    EXPECT_EQ(info.toString(), QString::fromUtf8("'\xC3\xA9', hex:C3 A9 , dec:50.089"));

    info.ch = QChar(0x20AC);  // euro sign, three bytes
    // Decoding again replaces the hex text instead of appending to it.
    info.decode();
    EXPECT_EQ(info.hex, QStringLiteral("E2 82 AC "));
    EXPECT_EQ(info.code, 0xE282ACu);
    info.ch = QLatin1Char('A');
    info.decode();
    EXPECT_EQ(info.hex, QStringLiteral("41 "));
    EXPECT_EQ(info.code, 0x41u);
}
