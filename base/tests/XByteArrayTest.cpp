/*
 * Checks a byte array that adds an error word, big-endian integers, text views, packing and file
 * transfer to the usual byte operations. Packed data is an MD5 digest, a length and a zlib stream,
 * and unpacking tests the digest and the length before it inflates. Failures show as an empty
 * result or as false, often with an error word beside it, and the tests pin down which. File tests
 * work in a temporary folder of their own, and the one call that ends the process runs in a child.
 */
#include "LoggedTest.h"
#include "TestFiles.h"
#include "CaptureAppender.h"
#include "ChildProcess.h"
#include "vek/FileReader.h"
#include "vek/MD5.h"
#include "vek/XByteArray.h"
#include "vek/inline/Logger_inline.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <limits>
#include <string>
#include <utility>
#include <vector>

using vek::XByteArray;

// Tests that check log lines.
class XByteArrayCompressedLogged : public vektest::LoggedTest {};

namespace {

// The searches return an unsigned position, and 0 is a valid one, so the largest value stands for
// "no match".
constexpr std::uint64_t notFound = std::numeric_limits<std::uint64_t>::max();

// A sparse file: its size costs no disk and no memory until read.
bool makeSparse(const QString& p, qint64 size) {
    QFile f(p);
    return f.open(QIODevice::WriteOnly) && f.resize(size);
}

// A fixed seed gives the same bytes in each run, so a failure can be repeated.
QByteArray randomBytes(int n, quint32 seed) {
    QRandomGenerator gen(seed);
    QByteArray b(n, '\0');
    for (char& c : b) c = static_cast<char>(gen.bounded(256));
    return b;
}

}  // namespace

// ---- compressed form -----------------------------------------------------------------------

TEST(XByteArrayCompressed, RoundTrips) {
    QByteArray repetitive;
    // Only 17 different lines occur in 5000, which is why the packed form can be required to stay
    // below a tenth of the size.
    for (int i = 0; i < 5000; ++i) repetitive += "line " + QByteArray::number(i % 17) + "\n";
    // The zero run compresses about as far as zlib can.
    const QByteArray inputs[] = {QByteArray(), QByteArray("a"),        QByteArray("\0\0\0", 3),
                                 repetitive,   randomBytes(100000, 7), QByteArray(4 << 20, '\0')};
    for (const QByteArray& in : inputs) {
        SCOPED_TRACE(in.size());
        const XByteArray packed = XByteArray::compress(XByteArray(in));
        EXPECT_TRUE(packed.isOK());
        // The length behind the digest is big-endian.
        ASSERT_GE(packed.size(), 20);
        // Bytes 0 to 15 are the digest, 16 to 19 the length of the unpacked data, and the stream
        // follows, so no packed form is shorter than 20 bytes.
        EXPECT_EQ(XByteArray(packed.mid(16, 4)).readUInt32(), static_cast<unsigned>(in.size()));
        const XByteArray back = XByteArray::unCompress(packed);
        EXPECT_EQ(QByteArray(back), in);
    }
    EXPECT_LT(XByteArray::compress(XByteArray(repetitive)).size(), repetitive.size() / 10);
}

TEST(XByteArrayCompressed, EmptyInputIsTwentyFixedBytes) {
    // Unpacking these bytes gives an empty array, just as a failure does; the bytes alone do not
    // tell the two apart.
    const XByteArray packed = XByteArray::compress(XByteArray());
    // MD5 of four zero bytes, then the four zero bytes.
    EXPECT_EQ(packed.toHex(), QByteArray("f1d3ff8443297732862df21dc4e57262"
                                         "00000000"));
}

TEST_F(XByteArrayCompressedLogged, EveryFlippedByteIsRejected) {
    const XByteArray packed =
        XByteArray::compress(XByteArray(QByteArray("some text to pack, some text")));
    // The loop runs through the digest, the length and the stream. The digest covers all that
    // follows it, so damage in any of the three makes the comparison fail.
    for (int i = 0; i < packed.size(); ++i) {
        XByteArray damaged(packed);
        // The writing access detaches the copy from packed, so each round damages exactly one
        // byte. XOR with a nonzero value always changes it.
        damaged.mem()[i] = static_cast<char>(damaged.mem()[i] ^ 0x20);
        EXPECT_TRUE(XByteArray::unCompress(damaged).isEmpty()) << "byte " << i;
    }
    // A marker line after the last flip: once it has arrived, the earlier messages are in the log
    // too and can be counted, one for each flip.
    vek::logTestF("flips done");
    ASSERT_TRUE(log->waitFor(QStringLiteral("flips done")));
    EXPECT_EQ(
        log->count(QStringLiteral("XByteArray::unCompress, CHECKSUM-ERROR, return empty array!")),
        packed.size());
    EXPECT_EQ(QByteArray(XByteArray::unCompress(packed)),
              QByteArray("some text to pack, some text"));
    // Fifteen bytes cannot even hold the digest. These calls come after the count, so they cannot
    // disturb it.
    EXPECT_TRUE(XByteArray::unCompress(XByteArray(packed.left(15))).isEmpty());
    EXPECT_TRUE(XByteArray::unCompress(XByteArray()).isEmpty());
}

TEST(XByteArrayCompressed, StoredLengthBeyondTheStreamIsRefused) {
    // A well-formed digest over a length the zlib stream cannot produce: refused before the
    // inflater allocates it.
    QByteArray body = qCompress(QByteArray("abc"), -1);
    // The four bytes claim 0x7FFFFF00 = 2147483392 bytes, while the stream holds three.
    body[0] = '\x7F';
    body[1] = '\xFF';
    body[2] = '\xFF';
    body[3] = '\x00';
    // The digest is computed after the change and therefore matches; only the check of the length
    // against the stream can refuse this input.
    const XByteArray forged(vek::MD5::md5_16(body) + body);
    EXPECT_TRUE(XByteArray::unCompress(forged).isEmpty());
}

// ---- integers, texts and views -------------------------------------------------------------

TEST(XByteArray, BigEndianIntegers) {
    XByteArray a;
    a.writeUInt32(0x01020304u);
    a.writeUInt16(0xA0B0);
    a.writeUInt8(0xFF);
    a.writePadByte();
    a.writePadBytes(2);
    EXPECT_EQ(a.toHex(' '), QByteArray("01 02 03 04 a0 b0 ff 00 00 00"));
    // Writes append at the end, but a read starts at the first byte and there is no read position,
    // so reading twice gives the same number.
    EXPECT_EQ(a.readUInt32(), 0x01020304u);

    const XByteArray b(QByteArray("\x12\x34", 2));
    EXPECT_EQ(b.readUInt16(), 0x1234);
    EXPECT_EQ(b.size(), 2);         // reads remove nothing
    // An array that is too short reads as 0, the same as a stored zero; callers must check the
    // size if the difference matters.
    EXPECT_EQ(b.readUInt32(), 0u);  // too short
    EXPECT_EQ(XByteArray(QByteArray("\x12", 1)).readUInt16(), 0);
    EXPECT_EQ(XByteArray(QByteArray("\xFF\xFF\xFF\xFF", 4)).readUInt32(), 0xFFFFFFFFu);
}

TEST(XByteArray, TextConversions) {
    const struct {
        const char* name;
        XByteArray bytes;
        QByteArray expected;
    } cases[] = {
        {"lines with CR LF",
         XByteArray::fromStringLines({QStringLiteral("a"), QStringLiteral("b")}, true),
         QByteArray("a\r\nb\r\n")},
        {"lines with LF", XByteArray::fromStringLines({QStringLiteral("a"), QString()}, false),
         QByteArray("a\n\n")},
        {"no lines", XByteArray::fromStringLines({}, true), QByteArray()},
        {"UTF-8 of a text with line feeds",
         XByteArray::from_QString_UTF8(QStringLiteral("\u00e4\n\nb\n")),
         QByteArray("\xC3\xA4\n\nb\n")},
        {"std::string up to its zero byte",
         [] {
             XByteArray a(QByteArray("x"));
             // The string has five characters, but only "ab" before its zero byte is appended.
             a += std::string("ab\0cd", 5);
             a.appendStdString("e");
             return a;
         }(),
         QByteArray("xabe")},
        {"QString appended as UTF-8",
         [] {
             XByteArray a;
             a += QStringLiteral("\u00e4");
             // The flag adds a line feed after the text.
             a.writeQStringUTF8(QStringLiteral("b"), true);
             a.writeQStringUTF8(QStringLiteral("c"), false);
             return a;
         }(),
         QByteArray("\xC3\xA4"
                    "b\nc")},
        {"erase",
         [] {
             XByteArray a(QByteArray("abcdef"));
             // The arguments are a position and a count: three bytes from index 1 leave "aef". As
             // a range from 1 to 3 it would leave "adef".
             a.erase(1, 3);
             return a;
         }(),
         QByteArray("aef")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QByteArray(c.bytes), c.expected);
    }
}

TEST(XByteArray, TextViewStopsAtTheFirstZeroByte) {
    // The explicit length keeps the zero byte and the "cd" behind it in the array. The text
    // functions see only "ab", so "cd" is not found although its bytes are there.
    const XByteArray a(QByteArray("ab\0cd", 5));
    EXPECT_EQ(a.toStdString(), std::string("ab"));
    EXPECT_EQ(a.toQString(), QStringLiteral("ab"));
    EXPECT_EQ(a.find(QStringLiteral("cd")), notFound);
    EXPECT_EQ(a.find(QStringLiteral("b")), 1u);
    EXPECT_EQ(a.find(QString()), 0u);
    // An empty search text matches at the end of the text view, 2, not at the array size of 5.
    EXPECT_EQ(a.rfind(QString()), 2u);
    EXPECT_EQ(a.substr(1, 10), std::string("b"));
    EXPECT_EQ(a.substr(2, 1), std::string());  // past the text
    // A start outside the text gives an empty string, where std::string::substr would throw.
    EXPECT_EQ(a.substr(-1, 1), std::string());

    // Every byte one Latin-1 character: UTF-8 is not decoded.
    EXPECT_EQ(XByteArray(QByteArray("\xC3\xA4")).toQString(), QString::fromUtf16(u"\u00C3\u00A4"));

    const XByteArray t(QByteArray("  abcabc"));
    EXPECT_EQ(t.find(QStringLiteral("bc")), 3u);
    EXPECT_EQ(t.rfind(QStringLiteral("bc")), 6u);
    EXPECT_EQ(t.rfind(QStringLiteral("x")), notFound);
    // The argument is a set of characters, not a word: the blanks at 0 and 1 and the a at 2 are
    // skipped, and the b at 3 is the result.
    EXPECT_EQ(t.find_first_not_of(QStringLiteral(" a")), 3u);
    EXPECT_EQ(t.find_first_not_of(QStringLiteral(" abc")), notFound);
    EXPECT_EQ(XByteArray().find_first_not_of(QStringLiteral("x")), notFound);
}

TEST(XByteArray, SplitKeepsTheBytesOfThePieces) {
    const XByteArray a(QByteArray(",,a b,\xC3\xA4,,c\0,d", 14));
    // Comma and blank each separate on their own, and runs of them produce no empty pieces. The
    // scan ends at the zero byte after c, so the d behind it is lost.
    const std::vector<XByteArray> pieces = a.splitX(QStringLiteral(", "));
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(QByteArray(pieces[0]), QByteArray("a"));
    EXPECT_EQ(QByteArray(pieces[1]), QByteArray("b"));
    EXPECT_EQ(QByteArray(pieces[2]), QByteArray("\xC3\xA4"));
    EXPECT_EQ(QByteArray(pieces[3]), QByteArray("c"));
    EXPECT_TRUE(XByteArray().splitX(QStringLiteral(",")).empty());
}

// ---- value behaviour -----------------------------------------------------------------------

TEST(XByteArray, SharingErrorWordsAndComparison) {
    XByteArray a(QByteArray("abc"));
    a.setVekError(vek::VEK_ERROR_EOF);
    const XByteArray copy(a);
    EXPECT_EQ(copy.constData(), a.constData());  // shared until written
    EXPECT_TRUE(copy.isVekEOF());

    XByteArray assigned;
    assigned = a;
    EXPECT_TRUE(assigned.isVekEOF());
    // The error word of the earlier assignment remains, so new data alone does not make the array
    // OK again.
    assigned = QByteArray("xyz");  // bytes only
    EXPECT_TRUE(assigned.isVekEOF());
    EXPECT_EQ(QByteArray(assigned), QByteArray("xyz"));

    XByteArray moved(std::move(assigned));
    EXPECT_TRUE(moved.isVekEOF());
    EXPECT_EQ(QByteArray(moved), QByteArray("xyz"));

    // Makes an array with the same bytes and a clear error word. The comparisons below ignore the
    // error word, so it still equals a.
    const XByteArray fresh = a.createByteArray();
    EXPECT_TRUE(fresh.isOK());
    EXPECT_TRUE(fresh == a);
    EXPECT_FALSE(fresh != a);
    EXPECT_TRUE(XByteArray(QByteArray("abd")) != a);
    EXPECT_TRUE(XByteArray(QByteArray("ab")) != a);

    // The array is true only with bytes in it and no error; either an error or emptiness makes it
    // false.
    EXPECT_FALSE(static_cast<bool>(a));  // error word set
    EXPECT_TRUE(static_cast<bool>(fresh));
    EXPECT_FALSE(static_cast<bool>(XByteArray()));
    EXPECT_TRUE(XByteArray().empty());
    EXPECT_EQ(static_cast<const char*>(fresh), fresh.mem());

    EXPECT_EQ(fresh.md5String(), vek::MD5::md5FromQByteArray(QByteArray("abc"), true));
}

TEST(XByteArray, FromMemWrapsWithoutCopying) {
    char buffer[] = "wrapped";
    // The array points into the caller's buffer, so the buffer has to live until the array is gone
    // or has taken its own copy.
    XByteArray a = XByteArray::fromMem(buffer, 7);
    // The cast selects the const mem(); the writing one would take a copy and the addresses would
    // differ.
    EXPECT_EQ(static_cast<const XByteArray&>(a).mem(), buffer);
    a.mem()[0] = 'W';  // a writing access takes a private copy first
    EXPECT_NE(a.constData(), buffer);
    EXPECT_EQ(QByteArray(a), QByteArray("Wrapped"));
    EXPECT_EQ(buffer[0], 'w');

    // Sizes a byte array cannot hold are refused, not cut.
    EXPECT_TRUE(XByteArray::fromMem(buffer, std::uint64_t(1) << 32).isEmpty());
    // Cut to 32 bits this size would be 7 and look valid, and the one before it would be 0.
    EXPECT_TRUE(XByteArray::fromMem(buffer, (std::uint64_t(1) << 32) + 7).isEmpty());

    XByteArray b;
    // Unlike fromMem, setMemory copies the bytes at once, so the buffer may go away afterwards.
    b.setMemory(buffer, 3);
    EXPECT_EQ(QByteArray(b), QByteArray("wra"));
    EXPECT_NE(b.constData(), buffer);
}

VEK_TEST_CHILD(byteArraySetMemoryNull) {
    XByteArray a;
    a.setMemory(nullptr, 1);
    // Reached only if setMemory returns; exit code 0 would then fail the parent's check for 1.
    return 0;
}

TEST(XByteArray, SetMemoryFromNullEndsTheProcess) {
    const vektest::ChildResult r = vektest::runChild("byteArraySetMemoryNull");
    EXPECT_EQ(r.exitCode, 1) << r.all().toStdString();
    EXPECT_TRUE(r.all().contains(QStringLiteral("pMem == NULL"))) << r.all().toStdString();
}

// ---- files ---------------------------------------------------------------------------------

class XByteArrayFiles : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(XByteArrayFiles, LoadWholeAndPart) {
    const QString p = path(QStringLiteral("five"));
    vektest::writeFile(p, "12345");

    XByteArray whole;
    // A count of 0 means the whole file; a positive count reads that many bytes from the start.
    ASSERT_TRUE(whole.loadFromFile(p, 0));
    EXPECT_EQ(QByteArray(whole), QByteArray("12345"));
    XByteArray part;
    ASSERT_TRUE(part.loadFromFile(p, 3));
    EXPECT_EQ(QByteArray(part), QByteArray("123"));

    XByteArray tooMuch;
    // Asking for more than the file holds fails as a whole instead of delivering the five bytes
    // there are.
    EXPECT_FALSE(tooMuch.loadFromFile(p, 10));
    EXPECT_TRUE(tooMuch.isVekNumberTooBig());

    XByteArray missing;
    EXPECT_FALSE(missing.loadFromFile(path(QStringLiteral("missing")), 0));
    // A missing file leaves the error word clear, unlike an empty one below, so the return value
    // has to be checked.
    EXPECT_TRUE(missing.isOK());

    vektest::writeFile(path(QStringLiteral("empty")), QByteArray());
    XByteArray empty;
    EXPECT_FALSE(empty.loadFromFile(path(QStringLiteral("empty")), 0));
    EXPECT_TRUE(empty.isVekError(vek::VEK_ERROR_CANNOT_READ_RESOURCE));

    const XByteArray loaded = XByteArray::load(p);
    EXPECT_EQ(QByteArray(loaded), QByteArray("12345"));
    EXPECT_TRUE(XByteArray::load(path(QStringLiteral("missing"))).isEmpty());
}

TEST_F(XByteArrayFiles, SpecialAndOversizedFilesAreRefused) {
    const QString fifo = path(QStringLiteral("fifo"));
    ASSERT_EQ(vektest::runProcess(QStringLiteral("mkfifo"), {fifo}).exitCode, 0);
    XByteArray a;
    // Opening a FIFO for reading normally blocks until a writer appears, so without a check of the
    // file type this test would hang.
    EXPECT_FALSE(a.loadFromFile(fifo, 0));  // at once: nobody writes to it
    EXPECT_TRUE(a.isError());
    EXPECT_TRUE(vek::FileReader::readXByteArrayFromFile(fifo, 1000).isEmpty());

    // Larger than a byte array holds: refused before anything is allocated.
    const QString big = path(QStringLiteral("big"));
    // 3 GiB is more than the 2147483647 that a signed 32-bit size can express.
    ASSERT_TRUE(makeSparse(big, (qint64(3) << 30)));
    XByteArray b;
    EXPECT_FALSE(b.loadFromFile(big, 0));
    EXPECT_TRUE(b.isVekNumberTooBig());
    EXPECT_TRUE(b.isEmpty());
    XByteArray c;
    // Cut to 32 bits, 5 GiB would become 1 GiB, which the file could deliver, so the count must be
    // checked at full width.
    EXPECT_FALSE(c.loadFromFile(big, qint64(5) << 30));
    EXPECT_TRUE(c.isVekNumberTooBig());
    EXPECT_TRUE(vek::FileReader::readXByteArrayFromFile(big, qint64(4) << 30).isEmpty());
}

TEST_F(XByteArrayFiles, SaveRoundTripAndRefusedCounts) {
    const QString p = path(QStringLiteral("out.bin"));
    XByteArray a(randomBytes(30000, 3));
    ASSERT_TRUE(a.saveToFile(p, 0));
    EXPECT_EQ(vektest::readFile(p), QByteArray(a));
    // Saving replaces the file: 30000 bytes shrink to 10 and no old tail remains.
    ASSERT_TRUE(a.saveToFile(p, 10));
    EXPECT_EQ(vektest::readFile(p), a.left(10));

    XByteArray small(QByteArray("abc"));
    EXPECT_FALSE(small.saveToFile(p, 4));
    EXPECT_TRUE(small.isVekError(vek::VEK_ERROR_OUT_OF_RANGE));
    // The count is refused before the file is opened for writing, otherwise the old content would
    // be gone.
    EXPECT_EQ(vektest::readFile(p), a.left(10));  // untouched

    XByteArray nowhere(QByteArray("abc"));
    // Missing folders are not created; the save fails and sets the error word.
    EXPECT_FALSE(nowhere.saveToFile(path(QStringLiteral("no/folder/x")), 0));
    EXPECT_TRUE(nowhere.isVekError(vek::VEK_ERROR_CANNOT_READ_RESOURCE));
}

TEST_F(XByteArrayFiles, WholeFileReadOfTheFileReader) {
    const QString p = path(QStringLiteral("data"));
    const QByteArray payload = randomBytes(5000, 11);
    vektest::writeFile(p, payload);
    EXPECT_EQ(QByteArray(vek::FileReader::readXByteArrayFromFile(p, 5000)), payload);
    // The number is an upper limit, not a count: a file one byte larger gives an empty array, not
    // its first 4999 bytes.
    EXPECT_TRUE(vek::FileReader::readXByteArrayFromFile(p, 4999).isEmpty());
    EXPECT_TRUE(
        vek::FileReader::readXByteArrayFromFile(path(QStringLiteral("none")), 10).isEmpty());
    vektest::writeFile(path(QStringLiteral("empty")), QByteArray());
    // An empty file looks the same as a missing or too large one to callers of this function.
    EXPECT_TRUE(
        vek::FileReader::readXByteArrayFromFile(path(QStringLiteral("empty")), 10).isEmpty());
}
