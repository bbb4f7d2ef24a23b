/*
 * Computes MD5 digests of known inputs through static helpers, constructors, piecewise updates and
 * file reading, and expects the same result from each route. An object takes data through its
 * update calls and has to be finalized before it yields a digest or compares equal to another;
 * later updates change nothing. Paths that cannot be read as regular files add no data, so they
 * end in the digest of empty input. A null buffer ends the process instead, which is why that case
 * runs in a child process.
 */
#include "ChildProcess.h"
#include "vek/MD5.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <iterator>

using vek::MD5;

using vektest::writeFile;

namespace {

struct RfcCase {
    const char* input;
    const char* digest;  // lower case, as published
};

// The test suite of RFC 1321, appendix A.5.
const RfcCase kRfc[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

// Puts a space between the digit pairs: "900150" becomes "90 01 50". No space follows the last
// pair, so 32 digits give 47 characters.
QString spaced(const QString& hex) {
    QString out;
    for (int i = 0; i < hex.size(); i += 2) {
        if (i > 0) out += QLatin1Char(' ');
        out += hex.midRef(i, 2);
    }
    return out;
}

const QString kEmptyDigest = QStringLiteral("D41D8CD98F00B204E9800998ECF8427E");

}  // namespace

TEST(Md5, RfcSuiteThroughEveryForm) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int n = 0;
    for (const RfcCase& c : kRfc) {
        const QByteArray data(c.input);
        const QString upper = QString::fromLatin1(c.digest).toUpper();
        const auto len = static_cast<quint32>(data.size());
        SCOPED_TRACE(c.input);

        EXPECT_EQ(MD5::md5FromBuffer(data.constData(), len), upper);
        EXPECT_EQ(MD5::md5FromBuffer(reinterpret_cast<const unsigned char*>(data.constData()), len),
                  upper);
        EXPECT_EQ(MD5::md5_from_Buffer(data.constData(), len).toString(), upper);
        // The flags choose upper case and spacing, in this order. With both off, the text has the
        // form of the published digests.
        EXPECT_EQ(MD5(data.constData(), len).hexdigest(false, false), QLatin1String(c.digest));
        EXPECT_EQ(MD5::md5FromString(QString::fromLatin1(c.input)), upper);
        EXPECT_EQ(MD5(QString::fromLatin1(c.input)).toString(), upper);
        // The flag has no influence on this text: both calls give upper case pairs separated by
        // spaces.
        EXPECT_EQ(MD5::md5FromQByteArray(data, false), spaced(upper));
        EXPECT_EQ(MD5::md5FromQByteArray(data, true), spaced(upper));
        // This form returns the sixteen raw bytes, so the published hex text is decoded before the
        // comparison.
        EXPECT_EQ(MD5::md5_16(data), QByteArray::fromHex(c.digest));

        MD5 byString;
        byString.updateString(c.input);
        EXPECT_EQ(byString.finalize().toString(), upper);

        // The counter gives each input its own file, so no case can read what an earlier one
        // wrote.
        const QString file = dir.filePath(QStringLiteral("rfc%1.txt").arg(n++));
        writeFile(file, data);
        EXPECT_EQ(MD5::md5FromFile(file), upper);
        // The overload for narrow strings needs the path in the encoding of the file system, which
        // encodeName provides.
        EXPECT_EQ(MD5::md5FromFile(QFile::encodeName(file).constData()), upper);
        MD5 viaUpdate;
        viaUpdate.updateFile(QFile::encodeName(file).constData());
        EXPECT_EQ(viaUpdate.finalize().toString(), upper);
    }
}

TEST(Md5, DataInPiecesAndLargeFiles) {
    QByteArray data(164, '\0');
    // Since 7 is odd and there are fewer than 256 bytes, no value repeats. A byte that is lost or
    // out of place therefore changes the data.
    for (int i = 0; i < data.size(); ++i) data[i] = char(i * 7 + 3);
    const MD5 whole(data.constData(), 164u);

    MD5 pieces;
    pieces.update(data.at(0));
    // One byte and 63 more fill exactly one 64-byte MD5 block. The last piece of 100 bytes holds
    // another full block and leaves 36 for finalize to pad.
    pieces.update(data.constData() + 1, 63u);
    pieces.update(reinterpret_cast<const unsigned char*>(data.constData()) + 64, 100u);
    EXPECT_TRUE(pieces.finalize().isSame(whole));

    // Several read blocks and a partial last one.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray big(3 * 65536 + 17, '\0');
    for (int i = 0; i < big.size(); ++i) big[i] = char((i * 131) >> 3);
    const QString file = dir.filePath(QStringLiteral("big.bin"));
    writeFile(file, big);
    EXPECT_EQ(MD5::md5FromFile(file), MD5::md5FromBuffer(big.constData(), quint32(big.size())));
}

TEST(Md5, TextFormsLatin1VersusUtf8) {
    const QString text = QStringLiteral("Grüße 日本");  // ü, ß in Latin-1; 日本 outside
    MD5 latin;
    // updateString turns a QString into Latin-1, where characters outside that set become question
    // marks. Different texts can therefore give the same digest on this route.
    latin.updateString(text);
    latin.finalize();
    // The literal is split because a hex escape takes in as many hex digits as follow; the "e"
    // would otherwise become part of \xDF.
    const QByteArray asLatin1 = QByteArray(
        "Gr\xFC\xDF"
        "e ??");
    EXPECT_TRUE(latin.isSame(MD5(asLatin1.constData(), quint32(asLatin1.size()))));

    const QByteArray utf8 = text.toUtf8();
    // The constructor and md5FromString use UTF-8 instead, so the same text has another digest
    // here than through updateString.
    EXPECT_EQ(MD5(text).toString(), MD5::md5FromBuffer(utf8.constData(), quint32(utf8.size())));
    EXPECT_EQ(MD5::md5FromString(text), MD5(text).toString());
    EXPECT_FALSE(latin.isSame(MD5(text)));

    MD5 nothing;
    nothing.updateString(QString());
    // A null pointer adds no data, just like a null QString. The cast selects the overload.
    nothing.updateString(static_cast<const char*>(nullptr));
    EXPECT_EQ(nothing.finalize().toString(), kEmptyDigest);
}

TEST(Md5, HexFormsAndComparisons) {
    const MD5 abc(QStringLiteral("abc"));
    EXPECT_EQ(abc.hexdigest(false, true),
              QStringLiteral("90 01 50 98 3c d2 4f b0 d6 96 3f 7d 28 e1 7f 72"));
    // 32 digits and 15 spaces between the 16 pairs make 47.
    EXPECT_EQ(abc.hexdigest(false, true).size(), 47);
    EXPECT_EQ(abc.hexdigest(true, false).size(), 32);
    // Despite the similar name, hexDigest returns bytes in upper case, and its one flag controls
    // the spaces.
    EXPECT_EQ(abc.hexDigest(true), QByteArray("90 01 50 98 3C D2 4F B0 D6 96 3F 7D 28 E1 7F 72"));
    EXPECT_EQ(abc.hexDigest(false), QByteArray("900150983CD24FB0D6963F7D28E17F72"));
    EXPECT_EQ(MD5::bytes16AsHex(abc.getDigest()),
              QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));

    unsigned char ff[16];
    std::fill(std::begin(ff), std::end(ff), 0xFF);
    EXPECT_EQ(MD5::bytes16AsHex(ff), QString(32, QLatin1Char('f')));

    MD5 fresh;
    // Before finalize the QString forms return this marker, while hexDigest returns an empty
    // array. Code that stores digests must not take the marker for one.
    EXPECT_EQ(fresh.hexdigest(true, false), QStringLiteral("MD5-NOT-FINALIZED"));
    EXPECT_EQ(fresh.toString(), QStringLiteral("MD5-NOT-FINALIZED"));
    EXPECT_TRUE(fresh.hexDigest(true).isEmpty());
    EXPECT_FALSE(fresh.isSame(abc));
    // An object that is not finalized is unequal even to itself, much like a NaN. Searching by
    // equality will not find it.
    EXPECT_FALSE(fresh == fresh);
    EXPECT_TRUE(fresh != abc);
    EXPECT_TRUE(fresh != fresh);

    // An object built from sixteen raw bytes counts as finalized at once.
    const MD5 given(abc.getDigest());
    EXPECT_TRUE(given.isSame(abc));
    EXPECT_TRUE(abc == given);
    EXPECT_FALSE(given != abc);
    EXPECT_TRUE(abc != MD5(QStringLiteral("abd")));

    // A finalized digest no longer changes.
    MD5 done(QStringLiteral("abc"));
    done.update("more", 4u);
    done.finalize();
    EXPECT_TRUE(done.isSame(abc));

    MD5 copy = abc;
    EXPECT_TRUE(copy == abc);

    MD5 invalid(QStringLiteral("abc"));
    invalid.setInvalid();
    // An invalid digest is sixteen zero bytes and still counts as finalized, so isFinalized does
    // not tell it from a computed one.
    EXPECT_EQ(invalid.toString(), QString(32, QLatin1Char('0')));
    EXPECT_TRUE(invalid.isFinalized());
}

TEST(Md5, MissingFifoAndFolderGiveTheEmptyDigest) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    // Asserted, because without the pipe the check below would merely repeat the one for a missing
    // file.
    ASSERT_EQ(vektest::runProcess(QStringLiteral("mkfifo"), {fifo}).exitCode, 0);
    EXPECT_EQ(MD5::md5FromFile(dir.filePath(QStringLiteral("missing"))), kEmptyDigest);
    EXPECT_EQ(MD5::md5FromFile(fifo), kEmptyDigest);  // refused without waiting for a writer
    EXPECT_EQ(MD5::md5FromFile(dir.path()), kEmptyDigest);
    MD5 nothing;
    // A null path leaves the given object as it was, so it can still be finalized.
    MD5::addMD5FromFile(nullptr, nothing);
    EXPECT_EQ(nothing.finalize().toString(), kEmptyDigest);
}

VEK_TEST_CHILD(md5NullBuffer) {
    // The cast selects the overload, and the length of 3 promises bytes that a null pointer cannot
    // have. If the call came back, the child would end with 0 and not the expected 1.
    MD5::md5FromBuffer(static_cast<const unsigned char*>(nullptr), 3u);
    return 0;
}

TEST(Md5, NullBufferIsABrokenInvariant) {
    const vektest::ChildResult r = vektest::runChild("md5NullBuffer");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.all().contains(QStringLiteral("pBuffer == NULL"))) << r.all().toStdString();
}
