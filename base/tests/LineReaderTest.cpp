/*
 * Checks how XLineReader cuts a block of bytes into lines and how it behaves at the edges of that
 * block. The table tests build a block with memOf, drain the reader through allLines and compare
 * the pieces, then rewind it with seekHome and read again. The reader returns the block's own
 * address from getMemory, so each block is declared before its reader and outlives it. Further
 * tests look at byte ranges with midString and detect_UTF8, and the last one reads whole files
 * from a temporary directory.
 */
#include "ChildProcess.h"
#include "vek/XLineReader.h"
#include "vek/XMem.h"
#include "vek/XUTF8_Detector.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <cstring>
#include <vector>

using vek::XLineReader;

using vektest::makeFifo;
using vektest::memOf;
using vektest::writeFile;

namespace {

// Every line nextLine hands out, as bytes.
QList<QByteArray> allLines(const XLineReader& reader) {
    // An empty line comes back as a pointer to an empty text, so only nullptr ends the loop.
    // QByteArray(line) copies up to the first NUL, which is why a NUL inside a line shortens its
    // entry.
    QList<QByteArray> lines;
    while (const char* line = reader.nextLine()) lines.append(QByteArray(line));
    return lines;
}

}  // namespace

TEST(LineReader, NextLineTable) {
    struct Row {
        const char* name;
        QByteArray bytes;
        std::uint64_t max;
        QList<QByteArray> lines;
    };
    // With max 4, "0123456789" and its LF give three pieces of three characters; the LF then ends
    // the piece "9" without adding an empty line. The NUL row passes its size 5 explicitly,
    // because the literal alone would stop after "a".
    const Row rows[] = {
        {"CR LF and a last line without LF", "ab\r\nc", 16, {"ab", "c"}},
        {"long line with LF comes in pieces of max - 1",
         "0123456789\nz\n",
         4,
         {"012", "345", "678", "9", "z"}},
        {"last line without LF comes in pieces of max", "0123456789", 4, {"0123", "4567", "89"}},
        {"one line feed", "\n", 16, {""}},
        {"CR without LF stays in the text", "a\rb\r", 16, {"a\rb\r"}},
        {"empty lines", "\n\r\nx\n\n", 16, {"", "", "x", ""}},
        {"max 2", "abc\n", 2, {"a", "b", "c"}},
        {"NUL ends the text early", QByteArray("a\0b\nc", 5), 16, {"a", "c"}},
    };
    for (const Row& r : rows) {
        vek::XMem mem = memOf(r.bytes);
        XLineReader reader(mem, r.max);
        EXPECT_EQ(allLines(reader), r.lines) << r.name;
        // The end is stable: a further call after the first nullptr gives nullptr again.
        EXPECT_EQ(reader.nextLine(), nullptr) << r.name;
        // The position counts consumed bytes, including CR, LF and NUL, not characters handed out:
        // "ab\r\nc" ends at 5 although only three characters were returned.
        EXPECT_EQ(reader.posMemory(), static_cast<std::uint64_t>(r.bytes.size())) << r.name;
        reader.seekHome();
        EXPECT_EQ(reader.posMemory(), 0u) << r.name;
        EXPECT_EQ(allLines(reader), r.lines) << r.name << " after seekHome";
    }
}

TEST(LineReader, StateAndMaximum) {
    XLineReader empty;
    EXPECT_EQ(empty.nextLine(), nullptr);
    EXPECT_EQ(empty.getMemory(), nullptr);
    EXPECT_EQ(empty.getMemorySize(), 0u);
    EXPECT_FALSE(empty.isValid());
    EXPECT_FALSE(empty.isValidPos(0));
    empty.seekHome();  // logs only
    EXPECT_EQ(empty.detect_UTF8(10).countBytes(), 0u);
    EXPECT_TRUE(empty.midString(0, 4).isEmpty());  // no memory: empty, not a process end

    vek::XMem one = memOf("x");
    XLineReader single(one, 16);
    EXPECT_FALSE(single.isValid());  // one byte is not valid
    // Position checks depend on the length alone, so offset 0 is valid here even though the reader
    // as a whole is not.
    EXPECT_TRUE(single.isValidPos(0));
    EXPECT_FALSE(single.isValidPos(1));

    vek::XMem mem = memOf("first\nsecond\n");
    XLineReader reader(mem, 16);
    EXPECT_TRUE(reader.isValid());
    EXPECT_EQ(reader.getMemory(), mem.mem());
    // "first\n" has 6 bytes and "second\n" has 7, so the last position is 13, one past the final
    // LF at offset 12.
    EXPECT_EQ(reader.getMemoryLastPosition(), mem.mem() + 13);
    // A refused maximum must leave the old one in force, hence the check for 16 after both calls.
    EXPECT_FALSE(reader.setMaxLineLength(1));
    EXPECT_FALSE(reader.setMaxLineLength(0));
    EXPECT_EQ(reader.maxLineLength(), 16u);
    EXPECT_TRUE(reader.setMaxLineLength(16));
    EXPECT_TRUE(reader.setMaxLineLength(4));
    // With max 4 there is room for three characters of a line that ends in LF, so "first" starts
    // with "fir".
    EXPECT_EQ(QByteArray(reader.nextLine()), QByteArray("fir"));

    // Another block: reading starts at its first byte.
    vek::XMem other = memOf("z\n");
    // The switch happens in the middle of "first"; the rest "st" must not appear in the next line.
    reader.setMemory(&other, 8);
    EXPECT_EQ(QByteArray(reader.nextLine()), QByteArray("z"));
    EXPECT_EQ(reader.nextLine(), nullptr);

    // A maximum below 2 would loop for ever: refused, the reader stays without memory.
    for (std::uint64_t max : {0u, 1u}) {
        XLineReader small(mem, max);
        EXPECT_EQ(small.getMemory(), nullptr);
        EXPECT_EQ(small.nextLine(), nullptr);
        // On the first pass the reader still holds the other block, so this also shows that a
        // refused setMemory drops the earlier memory instead of keeping it.
        reader.setMemory(&mem, max);
        EXPECT_EQ(reader.getMemory(), nullptr);
        EXPECT_EQ(reader.nextLine(), nullptr);
    }
}

TEST(LineReader, MidStringIsClampedToTheMemory) {
    vek::XMem mem = memOf("h\xC3\xA9llo world");
    XLineReader reader(mem, 64);
    struct Row {
        // Byte offsets, not characters, with end exclusive: 0 to 6 covers "h", the two bytes of
        // the accented letter, and "llo".
        unsigned start, end;
        QString text;
    };
    // The block has 12 bytes. An end of 1000 is lowered to 12, while a start at or after 12, or an
    // end not above the start, gives an empty text.
    const Row rows[] = {
        {0, 6, QString::fromUtf8("h\xC3\xA9llo")},
        {7, 12, QStringLiteral("world")},
        {7, 1000, QStringLiteral("world")},
        {12, 20, QString()},
        {500, 1000, QString()},
        {5, 5, QString()},
        {6, 2, QString()},
        {0, 0xFFFFFFFFu, QString::fromUtf8("h\xC3\xA9llo world")},
    };
    for (const Row& r : rows)
        EXPECT_EQ(reader.midString(r.start, r.end), r.text) << r.start << "-" << r.end;
}

TEST(LineReader, DetectUtf8OverTheFirstBytes) {
    vek::XMem mem = memOf("a\xC3\xA9\n\xE2\x82\xAC");
    XLineReader reader(mem, 64);
    vek::XUTF8_Detector all = reader.detect_UTF8(1000);  // lowered to the length
    EXPECT_EQ(all.countBytes(), 7u);
    EXPECT_EQ(all.count3ByteEncodings(), 1u);
    // Three bytes are "a" plus one complete two-byte character, so the cut does not split an
    // encoding.
    vek::XUTF8_Detector first = reader.detect_UTF8(3);
    EXPECT_EQ(first.countAscii(), 1u);
    EXPECT_EQ(first.count2ByteEncodings(), 1u);
    EXPECT_EQ(first.count3ByteEncodings(), 0u);
    // n 0 must not read a NUL-terminated text past the memory.
    EXPECT_EQ(reader.detect_UTF8(0).count_detected_characters(), 0u);

    vek::XMem empty(4, 0);
    empty.clear();  // a buffer, but no bytes
    // Without a non-null buffer the checks below would only repeat the case of a reader without
    // memory.
    ASSERT_NE(empty.mem(), nullptr);
    XLineReader overEmpty(empty, 64);
    const vek::XUTF8_Detector none = overEmpty.detect_UTF8(100);
    EXPECT_EQ(none.countBytes(), 0u);
    EXPECT_EQ(none.count_detected_characters(), 0u);
    EXPECT_EQ(overEmpty.nextLine(), nullptr);
}

TEST(LineReader, AllLinesFromFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    writeFile(path, "# comment\n\nfirst\r\n #kept\nlast \xC3\xA9");
    struct Row {
        // Bit 1 drops lines whose first character is '#', so " #kept" with its leading space
        // stays. Bit 2 drops empty lines, and 3 does both.
        unsigned flags;
        QStringList lines;
    };
    const Row rows[] = {
        {0,
         {QStringLiteral("# comment"), QString(), QStringLiteral("first"), QStringLiteral(" #kept"),
          QString::fromUtf8("last \xC3\xA9")}},
        {1,
         {QString(), QStringLiteral("first"), QStringLiteral(" #kept"),
          QString::fromUtf8("last \xC3\xA9")}},
        {2,
         {QStringLiteral("# comment"), QStringLiteral("first"), QStringLiteral(" #kept"),
          QString::fromUtf8("last \xC3\xA9")}},
        {3,
         {QStringLiteral("first"), QStringLiteral(" #kept"), QString::fromUtf8("last \xC3\xA9")}},
    };
    for (const Row& r : rows) {
        const std::vector<QString> got = XLineReader::all_lines_from_file(path, r.flags, 65536);
        EXPECT_EQ(QStringList(got.begin(), got.end()), r.lines) << r.flags;
    }
    const std::vector<QString> viaInfo =
        XLineReader::all_lines_from_file(QFileInfo(path), 3, 65536);
    EXPECT_EQ(viaInfo.size(), 3u);

    const QString empty = dir.filePath(QStringLiteral("empty.txt"));
    writeFile(empty, "");
    // An empty file, a missing one, a directory and a maximum below 2 all end in an empty list, so
    // a caller can't tell them apart by the result.
    EXPECT_TRUE(XLineReader::all_lines_from_file(empty, 0, 65536).empty());
    EXPECT_TRUE(
        XLineReader::all_lines_from_file(dir.filePath(QStringLiteral("none")), 0, 65536).empty());
    EXPECT_TRUE(XLineReader::all_lines_from_file(dir.path(), 0, 65536).empty());
    EXPECT_TRUE(XLineReader::all_lines_from_file(path, 0, 1).empty());

    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    // If the FIFO were not created, the next check would merely repeat the missing-file case.
    ASSERT_TRUE(makeFifo(fifo));
    // Would wait for a writer if the FIFO were opened.
    EXPECT_TRUE(XLineReader::all_lines_from_file(fifo, 0, 65536).empty());
}
