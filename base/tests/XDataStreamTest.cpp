// The data stream of the binary tree form: strings with 64-bit and 8-bit lengths, raw blocks
// in 1 MiB chunks, and damaged lengths.
#include "XTreeTestLog.h"
#include "XStreamDevices.h"
#include "vek/XByteArray.h"
#include "vek/XDataStream.h"
#include "vek/XMem.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace xtreetest;
using vek::XDataStream;

namespace {

// Pins the stream's byte format by writing into memory, comparing the result with hex literals and
// reading it back. This helper runs a callback against a write stream over a local array and
// returns the bytes, so only those bytes pass from writer to reader. Where the size of device
// calls or a failing device matters, a LimitedBuffer replaces the array. LogWatch collects the log
// lines of a call, to be checked next to its status or result.
QByteArray written(const std::function<void(XDataStream&)>& write) {
    QByteArray bytes;
    XDataStream stream(&bytes, QIODevice::WriteOnly, nullptr);
    write(stream);
    return bytes;
}

// fromHex skips characters that are not hex digits, so the spaces in the literals only group the
// bytes.
QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

}  // namespace

TEST(XDataStream, FormatVersionAndByteOrder) {
    QByteArray bytes;
    XDataStream stream(&bytes, QIODevice::WriteOnly, nullptr);
    EXPECT_EQ(stream.version(), 17);
    EXPECT_EQ(stream.byteOrder(), QDataStream::BigEndian);
    EXPECT_EQ(stream.floatingPointPrecision(), QDataStream::DoublePrecision);
    EXPECT_EQ(stream.supporter(), nullptr);
    // Two different low bytes show both the width of eight bytes and the order, most significant
    // first.
    stream.writeCount(0x0102);
    EXPECT_EQ(bytes, hex("0000000000000102"));

    const XDataStream reader(bytes, nullptr);
    EXPECT_EQ(reader.version(), 17);
    EXPECT_FALSE(reader.isSkipReading());
}

TEST(XDataStream, StringEncodings) {
    struct Case {
        const char* what;
        QString text;
        const char* longForm;
        const char* shortForm;
    };
    // The length counts UTF-8 bytes, not characters: the last text has two characters, C3A4 and
    // E282AC, and so length 5.
    const Case cases[] = {
        {"ascii", "ab", "0000000000000002 6162", "02 6162"},
        {"empty", "", "0000000000000000", "00"},
        {"null", QString(), "0000000000000000", "00"},
        {"two-byte and three-byte", QString::fromUtf8("\xC3\xA4\xE2\x82\xAC"),
         "0000000000000005 C3A4E282AC", "05 C3A4E282AC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray longBytes = written([&](XDataStream& s) { s.write_UTF8_String(c.text); });
        EXPECT_EQ(longBytes.toHex(), hex(c.longForm).toHex());
        const QByteArray shortBytes =
            written([&](XDataStream& s) { s.write_short_UTF8_String(c.text); });
        EXPECT_EQ(shortBytes.toHex(), hex(c.shortForm).toHex());

        XDataStream longReader(longBytes, nullptr);
        // QString's == treats null and empty as equal, so the null case passes although its bytes
        // hold no trace of null.
        EXPECT_EQ(longReader.readString(), c.text);
        EXPECT_EQ(longReader.status(), QDataStream::Ok);
        XDataStream shortReader(shortBytes, nullptr);
        EXPECT_EQ(shortReader.readShortString(), c.text);
    }
}

TEST(XDataStream, AZeroCharacterEndsTheText) {
    const QString text = QString("ab") + QChar(0) + QString("cd");
    const QByteArray bytes = written([&](XDataStream& s) {
        s.write_UTF8_String(text);
        s.write_UTF8_String("next");
    });
    EXPECT_EQ(bytes.left(8), hex("0000000000000005"));
    XDataStream reader(bytes, nullptr);
    EXPECT_EQ(reader.readString(), "ab");
    // A reader that stopped at the zero would take this length from the rest of the first text.
    EXPECT_EQ(reader.readString(), "next") << "all five bytes were consumed";
}

TEST(XDataStream, ShortStringsAreCutAt254Bytes) {
    LogWatch log;
    QByteArray bytes;
    Lines lines = log.run([&] {
        bytes = written([](XDataStream& s) { s.write_short_UTF8_String(QString(300, 'x')); });
    });
    EXPECT_TRUE(lines.has(
        WRN, "XDataStream::write_short_UTF8_String, str.length() > 254, 300 > 254, cut now"))
        << lines.dump();
    // One length byte plus 254 text bytes; fatal on mismatch, as the next line indexes the array.
    ASSERT_EQ(bytes.size(), 255);
    EXPECT_EQ(quint8(bytes[0]), 254);
    XDataStream reader(bytes, nullptr);
    EXPECT_EQ(reader.readShortString(), QString(254, 'x'));

    // The length in the line counts UTF-16 units; the cut counts bytes.
    const QString umlauts(200, QChar(0xE4));
    lines = log.run(
        [&] { bytes = written([&](XDataStream& s) { s.write_short_UTF8_String(umlauts); }); });
    EXPECT_TRUE(lines.has(
        WRN, "XDataStream::write_short_UTF8_String, str.length() > 254, 200 > 254, cut now"));
    // 200 characters of two bytes each are 400 bytes; the cut to 254 leaves 127 whole characters.
    EXPECT_EQ(quint8(bytes[0]), 254);
    XDataStream umlautReader(bytes, nullptr);
    EXPECT_EQ(umlautReader.readShortString(), umlauts.left(127));
}

TEST(XDataStream, DamagedLengthsGiveEmptyResultsWithoutAllocating) {
    LogWatch log;
    struct Case {
        const char* what;
        QByteArray bytes;
        bool shortForm;
    };
    // FFFFFFFFFFFFFFFB is -5 as a signed count. The third case claims 3 bytes where 2 are left,
    // and the short form claims C8, which is 200, where 3 are left.
    const Case cases[] = {
        {"2^62 bytes", hex("4000000000000000 0102"), false},
        {"negative", hex("FFFFFFFFFFFFFFFB 0102"), false},
        {"one byte more than left", hex("0000000000000003 6162"), false},
        {"short form beyond the data", hex("C8 616263"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XDataStream reader(c.bytes, nullptr);
        const Lines lines = log.run([&] {
            EXPECT_TRUE((c.shortForm ? reader.readShortString() : reader.readString()).isEmpty());
        });
        EXPECT_EQ(reader.status(), QDataStream::ReadCorruptData);
        ASSERT_EQ(lines.all.size(), 1) << lines.dump();
        EXPECT_EQ(lines.all[0].level, ERR);
        EXPECT_TRUE(lines.all[0].text.contains("damaged length")) << lines.dump();
    }

    // Blocks: the same check.
    const QByteArray ten(10, 'z');
    XDataStream blockReader(ten, nullptr);
    const vek::XMem huge = blockReader.readBigData(qint64(1) << 50);
    EXPECT_TRUE(huge.isEmpty());
    EXPECT_EQ(blockReader.status(), QDataStream::ReadCorruptData);
    XDataStream rawReader(ten, nullptr);
    char buffer[16] = {};
    // The buffer has room for 11 bytes, so it is the ten bytes in the stream that make this fail;
    // the answer is -1, not a short count.
    EXPECT_EQ(rawReader.readBigData(buffer, 11), -1);
    EXPECT_EQ(rawReader.readBigData(buffer, -1), -1);
    XDataStream fitReader(ten, nullptr);
    // The limit itself is allowed: ten bytes asked, ten left.
    const vek::XMem fits = fitReader.readBigData(10);
    EXPECT_EQ(QByteArray(fits.mem(), int(fits.length())), ten);
    EXPECT_EQ(fitReader.status(), QDataStream::Ok);

    // A stream without data reads nothing and does not crash.
    XDataStream unbound(nullptr);
    EXPECT_TRUE(unbound.readString().isEmpty());
    EXPECT_EQ(unbound.bytesRemaining(), 0);
}

TEST(XDataStream, BigBlocksMoveInMebibyteChunks) {
    QByteArray data(2500000, '\0');
    // i * 7 alone repeats every 256 bytes; the shifted index changes the pattern each 2048 bytes,
    // so neighbouring stretches differ.
    for (int i = 0; i < data.size(); ++i) data[i] = char((i * 7) ^ (i >> 11));

    xtreetest::LimitedBuffer out;
    out.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    {
        XDataStream stream(&out, nullptr);
        EXPECT_EQ(stream.writeBigData(data.constData(), data.size()), data.size());
    }
    // 2500000 = 2 * 1048576 + 402848, so two full chunks and a remainder.
    EXPECT_EQ(out.writes, (QList<qint64>{1048576, 1048576, 402848}));
    EXPECT_EQ(out.buffer(), data);

    xtreetest::LimitedBuffer in;
    in.setData(out.buffer());
    // Unbuffered, because QIODevice's own read buffer would otherwise influence the sizes seen in
    // the reads list.
    in.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    XDataStream reader(&in, nullptr);
    QByteArray back(data.size(), '\0');
    EXPECT_EQ(reader.readBigData(back.data(), back.size()), data.size());
    EXPECT_EQ(back, data);
    EXPECT_EQ(in.reads, (QList<qint64>{1048576, 1048576, 402848}));

    // A memory block goes the same way.
    vek::XByteArray block(data.left(3000000));
    QByteArray copy;
    XDataStream blockWriter(&copy, QIODevice::WriteOnly, nullptr);
    // left(3000000) asks for more than there is and gives all 2500000 bytes, hence this result.
    EXPECT_EQ(blockWriter.writeBigData(block), data.size());
    EXPECT_EQ(copy, data);
}

TEST(XDataStream, SkipBigData) {
    LogWatch log;
    const QByteArray bytes = hex("0102030405060708090A");
    XDataStream reader(bytes, nullptr);
    EXPECT_EQ(reader.skipBigData(4), 4);
    quint8 next = 0;
    reader >> next;
    EXPECT_EQ(next, 5);
    // Four bytes skipped and one read leave five, so a skip of 20 answers 5, the bytes really
    // passed, and logs the shortfall.
    const Lines lines = log.run([&] { EXPECT_EQ(reader.skipBigData(20), 5); });
    EXPECT_TRUE(lines.has(ERR, "XDataStream::skipBigData, bytesSkipped:5, len:20")) << lines.dump();
    EXPECT_EQ(reader.skipBigData(-1), -1);
}

TEST(XDataStream, ShortWritesAreFailuresNotSuccess) {
    LogWatch log;
    xtreetest::LimitedBuffer full;
    full.writeLimit = 12;
    full.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    XDataStream stream(&full, nullptr);
    // The string needs 8 length bytes and 23 text bytes, 31 in all, more than the limit of 12.
    const Lines lines = log.run([&] { stream.write_UTF8_String("a text longer than four"); });
    EXPECT_EQ(stream.status(), QDataStream::WriteFailed);
    EXPECT_GE(lines.count("XDataStream::write_UTF8_String"), 1) << lines.dump();

    xtreetest::LimitedBuffer none;
    none.writeLimit = 0;
    none.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    XDataStream blocked(&none, nullptr);
    const Lines blockedLines = log.run([&] {
        // A device that takes nothing gives -1, not a count of 0.
        EXPECT_EQ(blocked.writeBigData("abc", 3), -1);
        blocked.write_short_UTF8_String("abc");
    });
    EXPECT_TRUE(blockedLines.has(ERR, "XDataStream::writeBigData,REST failed"))
        << blockedLines.dump();
    EXPECT_EQ(blocked.status(), QDataStream::WriteFailed);
}
