/*
 * Exercises the memory block XMem, and XByteArray where the two differ, by comparing bytes,
 * lengths, error words and files with literal values. A typical test builds a block, runs an
 * operation and reads the result back through bytesOf(). The error word stays set until something
 * clears or replaces it, so many checks start with a fresh block. Tests that touch files get their
 * own temporary folder from the fixture. The file size limit is set in a child process, because it
 * would otherwise hold for the whole test program.
 */
#include "ChildProcess.h"
#include "tools/xmem/MemorySupport.h"
#include "vek/MD5.h"
#include "vek/XByteArray.h"
#include "vek/XMem.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QResource>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>

#include <csignal>
#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <utility>

#include <sys/resource.h>

using vek::XByteArray;
using vek::XMem;

using vektest::makeFifo;

namespace {

// Copies by length() and not up to a zero byte, so terminators and embedded zeros take part in
// each comparison. A block without a buffer and a cleared one both give an empty array; tests that
// must tell them apart look at mem().
QByteArray bytesOf(const XMem& m) {
    return m.mem() == nullptr ? QByteArray() : QByteArray(m.mem(), static_cast<int>(m.length()));
}

// Builds the 8-byte count and length fields of the string array format, with the same byte order
// on every host. le64(2) is 02 followed by seven zero bytes.
QByteArray le64(qint64 v) {
    QByteArray b(8, '\0');
    qToLittleEndian<qint64>(v, b.data());
    return b;
}

}  // namespace

// ---- contents through the lifecycle ----------------------------------------------------------

TEST(XMem, DefaultBlockHasNoBufferAndRefusesAccess) {
    XMem m;
    EXPECT_EQ(m.mem(), nullptr);
    EXPECT_FALSE(m.isValid());
    EXPECT_TRUE(m.isEmpty());
    EXPECT_FALSE(static_cast<bool>(m));
    EXPECT_TRUE(m.get_string().isEmpty());
    EXPECT_TRUE(m.get_string_array().isEmpty());
    EXPECT_TRUE(m.createByteArray().isEmpty());
    EXPECT_EQ(m.toString(5, 5, true, true, true), QStringLiteral("mem() == nullptr"));

    // The 'x' is a marker: a refused read must leave the caller's variable as it was.
    char c = 'x';
    EXPECT_FALSE(m.charAtPos(c, 0));
    EXPECT_TRUE(m.isVekError(vek::VEK_ERROR_NOT_INITIALIZED));
    EXPECT_EQ(c, 'x');

    QTemporaryDir dir;
    // m already carries NOT_INITIALIZED from the read above, so a fresh block is needed to show
    // that the save itself sets the code.
    XMem save;
    EXPECT_FALSE(save.saveToFile(dir.filePath(QStringLiteral("a")), 0));
    EXPECT_TRUE(save.isVekError(vek::VEK_ERROR_NOT_INITIALIZED));
    XMem saveMem;
    EXPECT_FALSE(saveMem.saveMem(dir.filePath(QStringLiteral("b"))));
    EXPECT_TRUE(saveMem.isVekError(vek::VEK_ERROR_NOT_INITIALIZED));
    // The refusal has to come before the target is created, otherwise an empty file would be left
    // behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("b"))));
}

// Each row builds its block in a function and hands it back by value. An error word set on the way
// travels with a move, so the isOK() check in the loop also covers the steps inside the function.
TEST(XMem, ContentsThroughConstructionAndReallocation) {
    struct Case {
        const char* name;
        std::function<XMem()> make;
        QByteArray expected;
    };
    const Case cases[] = {
        {"XMem(4, -1)", [] { return XMem(4, -1); }, QByteArray(4, '\0')},
        {"XMem(4, 0x141)", [] { return XMem(4, 0x141); }, QByteArray(4, 'A')},
        {"XMem(0, 7) has no buffer", [] { return XMem(0, 7); }, QByteArray()},
        {"reAlloc(6, -1) adds zeros",
         [] {
             // The fill value is cut to its low byte: 0x141 becomes 0x41, which is 'A'. In
             // reAlloc() the value -1 is special, as it keeps the old bytes and zeroes only the
             // new ones, here four 'A' and two zeros.
             XMem m(4, 0x141);
             m.reAlloc(6, -1);
             return m;
         },
         QByteArray("AAAA\0\0", 6)},
        {"reAlloc(6, 0) zeroes all",
         [] {
             XMem m(4, 0x141);
             // A fill of 0 is not the same as -1: it overwrites the kept bytes too.
             m.reAlloc(6, 0);
             return m;
         },
         QByteArray(6, '\0')},
        {"reAlloc(3, -2) fills 0xFE",
         [] {
             XMem m(4, 0x141);
             // Only -1 has the special meaning. -2 is an ordinary fill whose low byte is 0xFE, and
             // it replaces all three remaining bytes.
             m.reAlloc(3, -2);
             return m;
         },
         QByteArray(3, '\xFE')},
        {"shrink then grow zero-fills the regrown part",
         [] {
             XMem m(4, 0x141);
             // Bytes 1 and 2 held 'A' before the shrink. They must come back as zeros, so old
             // contents may not reappear even if the buffer was kept.
             m.reAlloc(1, -1);
             m.reAlloc(3, -1);
             return m;
         },
         QByteArray("A\0\0", 3)},
        {"text and terminator", [] { return XMem("abc"); }, QByteArray("abc", 4)},
        {"std::string up to its zero byte", [] { return XMem(std::string("ab\0cd", 5)); },
         QByteArray("ab", 3)},
        {"QString as UTF-8", [] { return XMem(QStringLiteral("\u00e4")); },
         QByteArray("\xC3\xA4", 3)},
        {"QByteArray raw", [] { return XMem(QByteArray("a\0b", 3)); }, QByteArray("a\0b", 3)},
        {"append_raw_data",
         [] {
             XMem m(QByteArray("ab"));
             m.append_raw_data(QByteArray("cd"));
             return m;
         },
         QByteArray("abcd")},
        {"append of its own bytes",
         [] {
             XMem m(QByteArray("abcdefgh"));
             // The source lies inside the block that has to grow from 8 to 11 bytes. If the buffer
             // moves, the old one must stay readable until bytes 2 to 4 are copied.
             m.append_raw_data(m.mem() + 2, 3);
             return m;
         },
         QByteArray("abcdefghcde")},
        {"set_raw_data from its own bytes",
         [] {
             XMem m(QByteArray("abcdefgh"));
             // Bytes 5 to 7 become the whole contents. Releasing or overwriting the buffer before
             // they are copied would destroy the source.
             m.set_raw_data(m.mem() + 5, 3);
             return m;
         },
         QByteArray("fgh")},
        {"setMem replaces and takes the new size",
         [] {
             XMem m(QByteArray("abcdef"));
             m.setMem("xy", 2);
             return m;
         },
         QByteArray("xy")},
        {"setString(text, false) replaces without terminator",
         [] {
             XMem m(QByteArray("abcdef"));
             // With false the length is 2; the default would add a zero byte and make it 3.
             m.setString("xy", false);
             return m;
         },
         QByteArray("xy")},
        {"setQString writes Latin-1 and a terminator",
         [] {
             XMem m;
             // U+00E4 becomes the single byte E4 here, while the QString constructor above writes
             // the two UTF-8 bytes C3 A4. With 'b' and the terminator that makes 3 bytes.
             m.setQString(QStringLiteral("\u00e4b"));
             return m;
         },
         QByteArray("\xE4"
                    "b",
                    3)},
        {"fillPattern repeats",
         [] {
             XMem m(5, 0);
             // Five bytes are no multiple of the two-byte pattern, so the last repeat is cut off
             // after its 'a'.
             m.fillPattern(QStringLiteral("ab"));
             return m;
         },
         QByteArray("ababa")},
        {"empty fillPattern leaves the bytes",
         [] {
             XMem m(3, 0x141);
             // An empty pattern has nothing to repeat and must neither loop forever nor clear the
             // block.
             m.fillPattern(QString());
             return m;
         },
         QByteArray("AAA")},
        {"fill",
         [] {
             XMem m(3, 0);
             m.fill('z');
             return m;
         },
         QByteArray("zzz")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const XMem m = c.make();
        EXPECT_EQ(bytesOf(m), c.expected);
        EXPECT_EQ(m.length(), static_cast<std::uint64_t>(c.expected.size()));
        EXPECT_TRUE(m.isOK());
    }
}

TEST(XMem, ClearKeepsTheBufferAndTellsTheTwoRangeErrorsApart) {
    XMem m(QByteArray("abc"));
    m.setVekError(vek::VEK_ERROR_EOF);
    // Comparing the address before and after shows that clear() keeps the allocation and only
    // resets the length and the error word.
    const char* buffer = m.mem();
    m.clear();
    EXPECT_EQ(m.mem(), buffer);
    EXPECT_EQ(m.length(), 0u);
    EXPECT_TRUE(m.isOK());

    char c = 0;
    // After clear() a read counts as not initialized although a buffer exists, while a write at
    // the same index is out of range. The second failure replaces the code of the first.
    EXPECT_FALSE(m.charAtPos(c, 0));
    EXPECT_TRUE(m.isVekError(vek::VEK_ERROR_NOT_INITIALIZED));
    EXPECT_FALSE(m.setCharAtPos('x', 0));
    EXPECT_TRUE(m.isVekError(vek::VEK_ERROR_OUT_OF_RANGE));

    XMem n(QByteArray("abc"));
    // With three bytes, index 2 is the last valid one and index 3 the first that is refused.
    EXPECT_TRUE(n.setCharAtPos('X', 2));
    EXPECT_TRUE(n.charAtPos(c, 2));
    EXPECT_EQ(c, 'X');
    EXPECT_FALSE(n.charAtPos(c, 3));
    EXPECT_TRUE(n.isVekError(vek::VEK_ERROR_OUT_OF_RANGE));
    // A later success leaves the earlier code in place.
    EXPECT_TRUE(n.charAtPos(c, 0));
    EXPECT_TRUE(n.isVekError(vek::VEK_ERROR_OUT_OF_RANGE));
    // The conversion to bool also looks at the error word: n still has its buffer and bytes but
    // counts as false.
    EXPECT_FALSE(static_cast<bool>(n));
}

TEST(XMem, TextsAndTheirLengths) {
    XMem m;
    m.setString("");
    // An empty text still stores its terminator, hence length 1 with a string length of 0.
    EXPECT_EQ(m.length(), 1u);
    EXPECT_EQ(m.get_string(), QString());
    EXPECT_EQ(m.stringLen(), 0u);

    m.setString(QStringLiteral("gr\u00fc\u00dfe"));
    EXPECT_EQ(m.get_string(), QStringLiteral("gr\u00fc\u00dfe"));
    // Counted in UTF-8 bytes, not characters: g, r and e take one byte each, the two other letters
    // two each, 3 + 4 = 7.
    EXPECT_EQ(m.stringLen(), 7u);

    // The cast selects the char pointer overload, since setString() also accepts a QString.
    m.setString(static_cast<const char*>(nullptr));
    EXPECT_TRUE(m.isEmpty());

    // No zero byte in the used length: the count stops there.
    XMem raw(QByteArray("abc"));
    EXPECT_EQ(raw.stringLen(), 0u);
    XMem none;
    EXPECT_EQ(none.stringLen(), 0u);
}

TEST(XMem, ByteAccessOfTheCommonServices) {
    XMem m(QByteArray("\x41\xFF", 2));
    EXPECT_EQ(m.charAt(0), 0x41);
    EXPECT_EQ(m.charAt(1), -1);  // the same value as the missing-memory result
    // An index past the end gives 0 and a missing buffer gives -1. Both can also be stored bytes,
    // so a caller who must know the difference needs charAtPos() and its return value.
    EXPECT_EQ(m.charAt(2), 0);
    XMem none;
    EXPECT_EQ(none.charAt(0), -1);
    XMem cleared(QByteArray("a"));
    cleared.clear();
    EXPECT_EQ(cleared.charAt(0), 0);

    // The base copy-in never grows a block: an XByteArray keeps its size.
    XByteArray array(QByteArray("abcd"));
    // Six bytes do not fit into four, and the copy is refused as a whole instead of being cut. A
    // shorter copy overwrites the front and keeps the tail, which gives "12cd" below.
    EXPECT_FALSE(array.setMem("123456", 6));
    EXPECT_EQ(QByteArray(array), QByteArray("abcd"));
    EXPECT_TRUE(array.setMem("12", 2));
    EXPECT_EQ(QByteArray(array), QByteArray("12cd"));
    EXPECT_FALSE(array.setMem(nullptr, 1));

    // The caller owns the copy and must free it with delete[]. Null comes back when there are no
    // bytes to copy, both without a buffer and after clear().
    const char* copy = m.memCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, m.mem());
    EXPECT_EQ(std::memcmp(copy, "\x41\xFF", 2), 0);
    delete[] copy;
    EXPECT_EQ(none.memCopy(), nullptr);
    EXPECT_EQ(cleared.memCopy(), nullptr);

    // The buffer is passed without being opened first, so callers need not prepare it.
    QBuffer buffer;
    EXPECT_TRUE(m.writeToQBuffer(buffer));
    EXPECT_EQ(buffer.data(), QByteArray("\x41\xFF", 2));
    EXPECT_FALSE(none.writeToQBuffer(buffer));
}

TEST(XMem, DigestAndComparison) {
    const XMem a(QByteArray("abc"));
    const XMem b(QByteArray("abc"));
    const XMem c(QByteArray("abd"));
    // This is the published MD5 test value for "abc", so the digest is checked against the
    // standard and not just against itself. The hex digits are upper case.
    EXPECT_EQ(a.createMD5().toString(), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    EXPECT_TRUE(a.hasSameContents(b));
    EXPECT_FALSE(a.hasSameContents(c));
    const XMem none;
    // Without a buffer the digest is left unfinished, and such a block equals nothing, not even
    // itself. Callers cannot use hasSameContents() to find out that two blocks are both empty.
    EXPECT_FALSE(none.createMD5().isFinalized());
    EXPECT_FALSE(none.hasSameContents(none));
    EXPECT_FALSE(a.hasSameContents(none));
}

// Blocks of 4 GiB and more go into the digest in pieces; the pieces must add up to the
// digest of the whole.
TEST(XMem, DigestInPiecesEqualsTheWhole) {
    QByteArray bytes;
    // The low byte of i * 31 + 7 repeats only after 256 steps, so neighbouring pieces differ and a
    // swap of two of them would change the digest.
    for (int i = 0; i < 1000; ++i) bytes.append(static_cast<char>(i * 31 + 7));
    const QString whole = vek::MD5::md5FromBuffer(bytes.constData(), 1000);
    // The sizes cover single bytes, a size that leaves a remainder (1000 = 142 * 7 + 6), MD5's own
    // 64-byte block, a last piece of one byte, one exact piece, and a piece larger than the data.
    for (std::uint64_t piece : {1u, 7u, 64u, 999u, 1000u, 5000u}) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(vek::memoryDigest(bytes.constData(), 1000, piece).toString(), whole);
    }
}

TEST(XMem, TextDumps) {
    const XMem m(QByteArray("AB\x01", 3));
    // Three bytes fit into the limits of 5 and 5, so nothing is left out. The unprintable 01
    // appears as a dot in the text and as 01 in the hex part.
    EXPECT_EQ(m.toString(5, 5, true, true, false), QStringLiteral("[3] = {AB.} HEX{41 42 01} "));
    EXPECT_EQ(m.toString_MD5(), QStringLiteral("[3] = MD5{") +
                                    vek::MD5::md5FromBuffer("AB\x01", 3) + QStringLiteral("} "));

    const XMem longer(QByteArray("abcdefghij"));
    // The first two numbers limit the bytes shown at the front and at the end: 2 + 3 is less than
    // 10, so "ab" and "hij" remain with dots between them.
    EXPECT_EQ(longer.toString(2, 3, true, true, false),
              QStringLiteral("[10] = {ab .. hij} HEX{61 62  .. 68 69 6A} "));
    EXPECT_EQ(longer.toStdString(2, 3, true, false, false), std::string("[10] = {ab .. hij} "));

    XMem cleared(QByteArray("a"));
    cleared.clear();
    EXPECT_EQ(cleared.toString(5, 5, true, true, true), QStringLiteral("length() == 0"));

    // The memory block shows no error line; a byte array does.
    XByteArray array(QByteArray("x"));
    array.setVekError(vek::VEK_ERROR_OUT_OF_RANGE);
    EXPECT_TRUE(array.toString(5, 5, true, true, true)
                    .startsWith(QStringLiteral("AbstractMemory, error:")));
    XMem flagged(QByteArray("x"));
    flagged.setVekError(vek::VEK_ERROR_OUT_OF_RANGE);
    EXPECT_EQ(flagged.toString(5, 5, true, false, false), QStringLiteral("[1] = {x} "));
}

// ---- block numbers and error words ----------------------------------------------------------

TEST(XMem, BlockNumbersThroughCopiesAndMoves) {
    XMem a(QByteArray("abc"));
    const unsigned int na = a.getCounterMemBlock();
    // The error is set before the copies and moves below so that each of them shows whether it
    // carries the word along.
    a.setVekError(vek::VEK_ERROR_EOF);

    XMem copied(a);  // new number, error word 0
    EXPECT_NE(copied.getCounterMemBlock(), na);
    EXPECT_GT(copied.getCounterMemBlock(), na);
    EXPECT_TRUE(copied.isOK());
    EXPECT_EQ(bytesOf(copied), QByteArray("abc"));
    EXPECT_EQ(a.getCounterMemBlock(), na);

    XMem assigned(QByteArray("zz"));
    // A code other than that of a is used, so the check can tell a kept error word from a copied
    // one.
    assigned.setVekError(vek::VEK_ERROR_TIMEOUT);
    const unsigned int before = assigned.getCounterMemBlock();
    assigned = a;  // new number, own error word kept
    EXPECT_GT(assigned.getCounterMemBlock(), before);
    EXPECT_TRUE(assigned.isVekError(vek::VEK_ERROR_TIMEOUT));
    EXPECT_EQ(bytesOf(assigned), QByteArray("abc"));

    XMem moved(std::move(a));  // number and error word go along
    EXPECT_EQ(moved.getCounterMemBlock(), na);
    EXPECT_TRUE(moved.isVekError(vek::VEK_ERROR_EOF));
    EXPECT_EQ(bytesOf(moved), QByteArray("abc"));
    EXPECT_EQ(a.mem(), nullptr);  // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(a.isOK());
    // The source of a move loses its buffer and error but keeps its number, so for a while two
    // blocks answer with na. The number alone does not identify a living buffer.
    EXPECT_EQ(a.getCounterMemBlock(), na);

    XMem target(QByteArray("old"));
    // Unlike the copy assignment above, the move assignment gives up the target's own number and
    // error word and takes both from the source.
    target = std::move(moved);
    EXPECT_EQ(target.getCounterMemBlock(), na);
    EXPECT_TRUE(target.isVekError(vek::VEK_ERROR_EOF));
    EXPECT_EQ(moved.mem(), nullptr);  // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(moved.isOK());

    // copy(): the copy keeps the number and the error word, the original draws a new one.
    const XMem dup = target.copy();
    EXPECT_EQ(dup.getCounterMemBlock(), na);
    EXPECT_TRUE(dup.isVekError(vek::VEK_ERROR_EOF));
    EXPECT_EQ(bytesOf(dup), QByteArray("abc"));
    EXPECT_GT(target.getCounterMemBlock(), na);
    XMem next;
    // Numbers come from one running counter. Creating another block between copy() and this check
    // would break the + 1.
    EXPECT_EQ(next.getCounterMemBlock(), target.getCounterMemBlock() + 1);
}

// ---- string arrays -------------------------------------------------------------------------

TEST(XMem, StringArrayBytes) {
    XMem m;
    m.set_string_array(QStringList());
    // The format is a count of 8 bytes, then for each string a length of 8 bytes and its bytes
    // without terminator. An empty list is therefore just a zero count.
    EXPECT_EQ(bytesOf(m), QByteArray(8, '\0'));
    EXPECT_TRUE(m.get_string_array().isEmpty());

    m.set_string_array({QStringLiteral("a"), QString()});
    EXPECT_EQ(bytesOf(m), le64(2) + le64(1) + QByteArray("a") + le64(0));
    // 8 for the count, 8 + 1 for "a" and 8 for the empty string make 25.
    EXPECT_EQ(m.length(), 25u);
    EXPECT_EQ(m.get_string_array(), QStringList({QStringLiteral("a"), QString()}));

    const QStringList texts = {QStringLiteral("\u00e4\u00f6\u00fc"), QStringLiteral("x y"),
                               QStringLiteral("\u4e2d\u6587")};
    m.set_string_array(texts);
    EXPECT_EQ(m.get_string_array(), texts);
    m.append_string(QStringLiteral("tail"));  // appended, not counted
    // The reader stops after the counted strings, so bytes behind them are not an error.
    EXPECT_EQ(m.get_string_array(), texts);
}

TEST(XMem, DamagedStringArraysGiveAnEmptyList) {
    // Each row breaks one rule of the format. With the huge length, adding it to the read position
    // would overflow, so it has to be compared with the bytes that remain. In the last row the
    // first string is intact, yet the result is empty: a list is read completely or not at all.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"shorter than a count", QByteArray(5, '\1')},
        {"count 1000 over 3 bytes", le64(1000) + QByteArray("abc")},
        {"negative length", le64(1) + le64(-5) + QByteArray("abcdef")},
        {"length past the end", le64(1) + le64(7) + QByteArray("abc")},
        {"huge length", le64(1) + le64(std::numeric_limits<qint64>::max()) + QByteArray("abc")},
        {"second string missing", le64(2) + le64(1) + QByteArray("a")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const XMem m(c.bytes);
        EXPECT_TRUE(m.get_string_array().isEmpty());
    }
    // A count of 0 or below is an empty list, whatever follows.
    EXPECT_TRUE(XMem(le64(-3) + QByteArray("xyz")).get_string_array().isEmpty());
}

// ---- files ---------------------------------------------------------------------------------

class XMemFiles : public ::testing::Test {
protected:
    // A fatal failure in SetUp() keeps the test body from running, so no test works with an
    // unusable folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(XMemFiles, SaveAndLoadRoundTrip) {
    QByteArray payload;
    // 70000 bytes go past 64 KiB, and the values run through all 256 byte values, zero included,
    // so neither a short read nor a stop at a zero byte would pass.
    for (int i = 0; i < 70000; ++i) payload.append(static_cast<char>(i * 7));
    XMem m(payload);
    const QString p = path(QStringLiteral("block.bin"));
    ASSERT_TRUE(m.saveMem(p));
    EXPECT_EQ(vektest::readFile(p), payload);

    XMem loaded;
    ASSERT_TRUE(loaded.loadMem(p));
    EXPECT_EQ(bytesOf(loaded), payload);
    EXPECT_TRUE(loaded.isOK());

    XMem whole;
    // A size of 0 stands for the whole file, here and in saveToFile().
    ASSERT_TRUE(whole.loadFromFile(p, 0));
    EXPECT_EQ(bytesOf(whole), payload);
    XMem part;
    ASSERT_TRUE(part.loadFromFile(p, 10));
    EXPECT_EQ(bytesOf(part), payload.left(10));
    XMem more;  // a part larger than the file gives the whole file
    ASSERT_TRUE(more.loadFromFile(p, 1000000));
    EXPECT_EQ(bytesOf(more), payload);

    XMem first(payload);
    // The three bytes replace a file of 70000; nothing of its old tail may remain.
    ASSERT_TRUE(first.saveToFile(p, 3));
    EXPECT_EQ(vektest::readFile(p), payload.left(3));
    ASSERT_TRUE(first.saveToFile(p, 0));
    EXPECT_EQ(vektest::readFile(p), payload);

    vektest::writeFile(path(QStringLiteral("t.txt")), "line");
    XMem text;
    ASSERT_TRUE(text.loadFromFileAsString(path(QStringLiteral("t.txt"))));
    // Loading as a string adds the terminator that the file lacks: 4 + 1 bytes.
    EXPECT_EQ(bytesOf(text), QByteArray("line", 5));
    EXPECT_EQ(text.get_string(), QStringLiteral("line"));
    // The leftover files are only the saved ones: no temporary file stays behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(XMemFiles, SaveWithTooManyBytesLeavesTheOldFile) {
    const QString p = path(QStringLiteral("keep.bin"));
    vektest::writeFile(p, "previous contents");
    XMem m(QByteArray("abc"));
    // The block has three bytes, so four cannot be written. The size has to be checked before the
    // old file is touched.
    EXPECT_FALSE(m.saveToFile(p, 4));
    EXPECT_TRUE(m.isVekError(vek::VEK_ERROR_OUT_OF_RANGE));
    EXPECT_EQ(vektest::readFile(p), QByteArray("previous contents"));
}

TEST_F(XMemFiles, SaveIntoAMissingFolderFails) {
    XMem m(QByteArray("abc"));
    EXPECT_FALSE(m.saveMem(path(QStringLiteral("no/such/file"))));
    // The two save functions report the same cause differently: saveMem() with a library code,
    // saveToFile() with a system errno. isVekError() without an argument tells which kind the word
    // holds.
    EXPECT_TRUE(m.isVekError(vek::VEK_ERROR_CANNOT_READ_RESOURCE));
    XMem n(QByteArray("abc"));
    EXPECT_FALSE(n.saveToFile(path(QStringLiteral("no/such/file")), 0));
    EXPECT_TRUE(n.isError());
    EXPECT_FALSE(n.isVekError());  // an errno
}

TEST_F(XMemFiles, LoadFailures) {
    const QString empty = path(QStringLiteral("empty"));
    vektest::writeFile(empty, QByteArray());

    XMem a;
    // An empty file gives false but no error, so the return value alone does not mean failure.
    // loadMem() treats the same file as an error.
    EXPECT_FALSE(a.loadFromFile(empty, 0));
    EXPECT_TRUE(a.isOK());

    XMem b;
    EXPECT_FALSE(b.loadMem(empty));
    EXPECT_TRUE(b.isVekError(vek::VEK_ERROR_CANNOT_READ_RESOURCE));

    XMem c;
    EXPECT_FALSE(c.loadFromFile(path(QStringLiteral("missing")), 0));
    EXPECT_TRUE(c.isVekError(vek::VEK_ERROR_CANNOT_READ_RESOURCE));

    XMem d;
    EXPECT_FALSE(d.loadMem(path(QStringLiteral("missing"))));
    // For a missing file loadMem() keeps the system's errno, while loadFromFile() above sets a
    // library code.
    EXPECT_EQ(d.getErrno(), ENOENT);

    XMem e;
    EXPECT_FALSE(e.loadFromFile(dir.path(), 0));  // a folder is not read
}

TEST_F(XMemFiles, AFifoIsRefusedAtOnce) {
    const QString fifo = path(QStringLiteral("fifo"));
    ASSERT_TRUE(makeFifo(fifo));
    // Nobody writes to it: a reader that opened it would wait forever.
    XMem a;
    EXPECT_FALSE(a.loadFromFile(fifo, 0));
    EXPECT_TRUE(a.isError());
    XMem b;
    EXPECT_FALSE(b.loadMem(fifo));
    EXPECT_TRUE(b.isError());
    XMem c;
    EXPECT_FALSE(c.loadFromFileAsString(fifo));
}

TEST_F(XMemFiles, CompiledInResources) {
    const QString rcc = QStandardPaths::findExecutable(QStringLiteral("rcc"));
    // Without the tool the test is skipped, not failed, as no resource file can be built.
    if (rcc.isEmpty()) GTEST_SKIP() << "the resource compiler rcc is not installed";
    vektest::writeFile(path(QStringLiteral("data.txt")), "resource bytes");
    vektest::writeFile(path(QStringLiteral("empty.txt")), QByteArray());
    // The file names are relative to the .qrc file, and the prefix makes them reachable as
    // ":/t/data.txt" and ":/t/empty.txt".
    vektest::writeFile(path(QStringLiteral("r.qrc")),
                       "<RCC><qresource prefix=\"/t\"><file>data.txt</file><file>empty.txt</file>"
                       "</qresource></RCC>");
    const QString out = path(QStringLiteral("r.rcc"));
    ASSERT_EQ(vektest::runProcess(rcc,
                                  {QStringLiteral("-binary"), path(QStringLiteral("r.qrc")),
                                   QStringLiteral("-o"), out},
                                  QProcessEnvironment(), dir.path())
                  .exitCode,
              0);
    // Paths starting with ":/" resolve only after this registration, so it has to come before the
    // first load.
    ASSERT_TRUE(QResource::registerResource(out));

    XMem a;
    ASSERT_TRUE(a.loadMem(QStringLiteral(":/t/data.txt")));
    EXPECT_EQ(bytesOf(a), QByteArray("resource bytes"));
    XMem b;
    ASSERT_TRUE(b.loadFromFile(QStringLiteral(":/t/data.txt"), 8));
    EXPECT_EQ(bytesOf(b), QByteArray("resource"));

    XMem empty;
    // An empty resource gives false without an error, whereas loadMem() on an empty file on disk
    // sets one.
    EXPECT_FALSE(empty.loadMem(QStringLiteral(":/t/empty.txt")));
    EXPECT_TRUE(empty.isOK());
    XMem missing;
    EXPECT_FALSE(missing.loadMem(QStringLiteral(":/t/none.txt")));
    EXPECT_TRUE(missing.isVekError(vek::VEK_ERROR_CANNOT_READ_RESOURCE));

    XByteArray array;
    // The byte array refuses a size beyond the 14 bytes there are. XMem takes the whole file in
    // that case, as the round trip test shows.
    EXPECT_FALSE(array.loadFromFile(QStringLiteral(":/t/data.txt"), 100));
    EXPECT_TRUE(array.isVekNumberTooBig());
    XByteArray whole = XByteArray::load(QStringLiteral(":/t/data.txt"));
    EXPECT_EQ(QByteArray(whole), QByteArray("resource bytes"));
    XByteArray none;
    EXPECT_FALSE(none.loadFromFile(QStringLiteral(":/t/none.txt"), 0));
    EXPECT_TRUE(none.isVekError(vek::VEK_ERROR_CANNOT_READ_RESOURCE));
    // The registration holds for the whole process and is undone before the folder with the file
    // disappears.
    QResource::unregisterResource(out);
}

// A save that the system stops half-way (file size limit): false with errno, old file whole.
VEK_TEST_CHILD(xmemSaveOverSizeLimit) {
    // The target and the kind are read from the end of argv, so whatever stands before them does
    // not matter. Exit codes name the step that went wrong: 90 arguments, 91 limit, 92 saveMem(),
    // 1 a save that claimed success, 2 a wrong errno.
    if (argc < 3) return 90;
    const QString target = QString::fromLocal8Bit(argv[argc - 2]);
    const bool byteArray = std::strcmp(argv[argc - 1], "array") == 0;
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with EFBIG, which the save must then report.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {};
    limit.rlim_cur = 4096;
    limit.rlim_max = 4096;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 91;

    // 100000 bytes are far above the limit of 4096, so the save is stopped after part of the data.
    const QByteArray payload(100000, 'n');
    bool ok = true;
    int err = 0;
    if (byteArray) {
        XByteArray a(payload);
        ok = a.saveToFile(target, 0);
        err = a.getErrno();
    } else {
        XMem m(payload);
        ok = m.saveToFile(target, 0);
        err = m.getErrno();
        // A second block starts without an error, so its EFBIG can only come from saveMem().
        XMem again(payload);
        if (again.saveMem(target) || again.getErrno() != EFBIG) return 92;
    }
    if (ok) return 1;
    if (err != EFBIG) return 2;
    return 0;
}

TEST_F(XMemFiles, ASaveStoppedBySizeLimitReportsFailure) {
    for (const char* kind : {"mem", "array"}) {
        SCOPED_TRACE(kind);
        const QString p = path(QStringLiteral("old.bin"));
        vektest::writeFile(p, "the old file");
        const vektest::ChildResult r =
            vektest::runChild("xmemSaveOverSizeLimit", {p, QString::fromLatin1(kind)});
        // A child killed by the signal would show up here as a crash and not as one of its exit
        // codes.
        EXPECT_FALSE(r.crashed) << r.all().toStdString();
        EXPECT_EQ(r.exitCode, 0) << r.all().toStdString();
        EXPECT_EQ(vektest::readFile(p), QByteArray("the old file"));
        // Only the old file may remain; whatever the failed save had begun to write must be gone.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    }
}
