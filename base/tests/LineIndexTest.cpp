/*
 * Checks how bytes are cut into line entries and how rows, positions and text are looked up from
 * them. Test data is built in memory, written to a temporary file or wrapped as a memory block,
 * and indexed by a reader. The entries are then compared with hand-computed tables, with a plain
 * linear search, or with the index of a second reader. Order matters for a reader: it takes one
 * openFile call in its life, and setMemory only sets the bytes until re_load or indexHead builds
 * the entries. The last tests share finished indexes between views through a key made from the
 * file's present state.
 */
#include "ChildProcess.h"
#include "LineIndexEntries.h"
#include "vek/SharedLineIndex.h"
#include "vek/XLineInfo.h"
#include "vek/XLineReaderDA.h"
#include "vek/XMem.h"
#include "vek/XUTF8_Detector.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

using lineindextest::mixedBytes;
using lineindextest::sameEntries;
using vek::SharedLineIndex;
using vek::XLineInfo;
using vek::XLineReaderDA;

using vektest::makeFifo;
using vektest::memOf;
using vektest::writeFile;

namespace {

// The wanted fields of one entry. len leaves out the line end, lenWithLineEnd includes it, and
// wrapIndex counts the pieces within one line from 0. For "a\r\nb" the first entry has len 1 and
// lenWithLineEnd 3. A last line without a line feed is still credited with one, so "b" at 3 has
// lengths 1 and 2 although the file ends at 4.
struct Entry {
    std::uint64_t pos;
    unsigned int len;
    unsigned int lenWithLineEnd;
    unsigned int line;
    int wrapIndex;
    bool endsLine;
};

// Prints all the compared fields, so that a single failure message shows which of them differs.
QString describe(const XLineInfo& li) {
    return QStringLiteral("{pos %1 len %2 lwe %3 line %4 wrap %5 ends %6}")
        .arg(li.posMemory)
        .arg(li.len)
        .arg(li.lenWithLineEnd)
        .arg(li.lineNumber)
        .arg(li.wrapIndex)
        .arg(li.endsLine);
}

// The size check comes first because the loop indexes got by the positions of want. A failing
// ASSERT leaves just this helper; the calling test goes on.
void expectEntries(const std::vector<XLineInfo>& got, const std::vector<Entry>& want,
                   const char* name) {
    ASSERT_EQ(got.size(), want.size()) << name;
    for (size_t i = 0; i < want.size(); ++i) {
        const XLineInfo& g = got[i];
        const Entry& w = want[i];
        const bool same = g.posMemory == w.pos && g.len == w.len &&
                          g.lenWithLineEnd == w.lenWithLineEnd && g.lineNumber == w.line &&
                          g.wrapIndex == w.wrapIndex && g.endsLine == w.endsLine;
        EXPECT_TRUE(same) << name << " entry " << i << ": " << describe(g).toStdString();
    }
}

QByteArray letters(int n) { return QByteArray(n, 'x'); }

// Takes the array by value, so the caller's bytes stay as they are. The byte is replaced, not
// inserted: the length does not change.
QByteArray withByteAt(QByteArray bytes, int pos, char c) {
    bytes[pos] = c;
    return bytes;
}

// 25,000 euro signs (three bytes each) and a line feed.
QByteArray euros() {
    // 75,000 bytes plus the line feed. 65,536 is no multiple of three, so the cut has to move back
    // to 65,535, after 21,845 whole characters; 9,465 bytes remain for the second piece.
    QByteArray b;
    for (int i = 0; i < 25000; ++i) b += "\xE2\x82\xAC";
    return b + "\n";
}

// Letters with the ideographic full stop (three bytes) at 60,000.
QByteArray cjkStop() { return letters(60000) + QByteArray("\xE3\x80\x82") + letters(9997) + "\n"; }

}  // namespace

// Runs each table row through a real file and checks three things: the exact entries, the two
// flags, and that the text read through the entries gives back the bytes.
TEST(LineIndex, FixturesFromFiles) {
    struct Fixture {
        const char* name;
        QByteArray bytes;
        std::uint64_t max;
        std::vector<Entry> entries;
        bool binary;
        bool wrappedExtended;
    };
    // A piece ends after the last blank within the maximum, else at the maximum. A blank at offset
    // 65,000 gives a first piece of 65,001 bytes; one at 65,536 is already the first byte too
    // many, so the cut stays at 65,536. The full stop at 60,000 takes three bytes, hence the cut
    // at 60,003. A CR between letters ends no line. The form feed at 1,000 makes the file binary,
    // the NUL at 1,024 does not.
    const std::vector<Fixture> fixtures = {
        {"two line feeds",
         "\n\n",
         65536,
         {{0, 0, 1, 0, 0, true}, {1, 0, 1, 1, 0, true}},
         false,
         false},
        {"a CR LF b",
         "a\r\nb",
         65536,
         {{0, 1, 3, 0, 0, true}, {3, 1, 2, 1, 0, true}},
         false,
         false},
        {"a CR b LF", "a\rb\n", 65536, {{0, 3, 4, 0, 0, true}}, false, false},
        {"final CR without LF is lost", "ab\r", 65536, {{0, 2, 4, 0, 0, true}}, false, false},
        {"70,000 letters",
         letters(70000) + "\n",
         65536,
         {{0, 65536, 65536, 0, 0, false}, {65536, 4464, 4465, 0, 1, true}},
         false,
         false},
        {"blank at 65,536",
         withByteAt(letters(70000), 65536, ' ') + "\n",
         65536,
         {{0, 65536, 65536, 0, 0, false}, {65536, 4464, 4465, 0, 1, true}},
         false,
         false},
        {"blank at 65,000",
         withByteAt(letters(70000), 65000, ' ') + "\n",
         65536,
         {{0, 65001, 65001, 0, 0, false}, {65001, 4999, 5000, 0, 1, true}},
         false,
         false},
        {"three-byte characters",
         euros(),
         65536,
         {{0, 65535, 65535, 0, 0, false}, {65535, 9465, 9466, 0, 1, true}},
         false,
         false},
        {"CJK full stop",
         cjkStop(),
         65536,
         {{0, 60003, 60003, 0, 0, false}, {60003, 9997, 9998, 0, 1, true}},
         false,
         true},
        {"words wrapped at blanks",
         "hello world foo\nx",
         6,
         {{0, 6, 6, 0, 0, false},
          {6, 6, 6, 0, 1, false},
          {12, 3, 4, 0, 2, true},
          {16, 1, 2, 1, 0, true}},
         false,
         false},
        {"escape makes it binary",
         "ab\x1B\xC3\xA4"
         "c\n",
         65536,
         {{0, 6, 7, 0, 0, true}},
         true,
         false},
        {"form feed at 1,000",
         withByteAt(letters(1100), 1000, '\f') + "\n",
         65536,
         {{0, 1100, 1101, 0, 0, true}},
         true,
         false},
        {"NUL after 1,024 bytes",
         withByteAt(letters(1100), 1024, '\0') + "\n",
         65536,
         {{0, 1100, 1101, 0, 0, true}},
         false,
         false},
    };

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int n = 0;
    for (const Fixture& f : fixtures) {
        const QString path = dir.filePath(QStringLiteral("f%1.txt").arg(n++));
        writeFile(path, f.bytes);
        XLineReaderDA reader;
        // A fresh reader for each row, since a reader cannot be opened twice. A failure here ends
        // the whole test, as no later check would mean anything without an index.
        ASSERT_TRUE(reader.openFile(path, f.max, true)) << f.name;
        expectEntries(reader.lineInfos(), f.entries, f.name);
        EXPECT_EQ(reader.isBinaryFile(), f.binary) << f.name;
        EXPECT_EQ(reader.isWrappedUTF8Extended(), f.wrappedExtended) << f.name;
        EXPECT_EQ(reader.getMemorySize(), static_cast<std::uint64_t>(f.bytes.size())) << f.name;
        EXPECT_EQ(reader.countAllBytes(), static_cast<std::uint64_t>(f.bytes.size())) << f.name;

        // The pieces cover every byte: their texts rebuild the file without line ends.
        if (!f.binary) {
            // Binary rows are left out because lineAt(row) shows dots for some of their bytes, so
            // the joined text could not equal the file.
            QByteArray joined;
            QByteArray expected;
            for (unsigned int i = 0; i < reader.countLines(); ++i) {
                const XLineInfo& li = reader.lineInfoAt(i);
                joined += reader.lineAt(i).toUtf8();
                expected += f.bytes.mid(static_cast<int>(li.posMemory), static_cast<int>(li.len));
                // U+FFFD is what Qt puts in place of invalid UTF-8. It would turn up here if a cut
                // fell inside a multi-byte character.
                EXPECT_FALSE(reader.lineAt(i).contains(QChar(0xFFFD))) << f.name << " piece " << i;
                // expected has just grown by this piece, so stepping back li.len from its end
                // gives the piece as a terminated string. In the row with a NUL this comparison
                // stops at the NUL; the joined text covers the bytes after it.
                EXPECT_STREQ(reader.cStringAt(li), expected.constData() + expected.size() - li.len)
                    << f.name;
            }
            EXPECT_EQ(joined, expected) << f.name;
        }
    }
}

// The blank at 100 separates the two ways to cut. Without wrapping it is ignored and every piece
// carries wrapIndex -1; with wrapping it ends the first piece.
TEST(LineIndex, WithoutWrappingPiecesAreExactlyTheMaximum) {
    const QByteArray bytes = withByteAt(letters(70000), 100, ' ') + "\n";
    vek::XMem mem = memOf(bytes);
    XLineReaderDA reader(mem, 65536, false);
    // Built with false as the last argument, the reader holds the bytes but no entries until one
    // of the create calls below scans them.
    EXPECT_EQ(reader.countLines(), 0u);
    expectEntries(reader.createLineInfos(false),
                  {{0, 65536, 65536, 0, -1, false}, {65536, 4464, 4465, 0, -1, true}},
                  "no wrapping");
    // The scan went to the end; a second call from there gives nothing.
    EXPECT_TRUE(reader.createLineInfos(false).empty());
    // With wrapping the first piece ends after the blank.
    reader.seekHome();
    // Needs the seekHome before it, as the scan goes on from the current position. The entries
    // land in lineInfos() and their number is returned. The first piece takes 101 bytes, the
    // second a full 65,536 up to 65,637, which leaves 4,363 letters of the 70,000.
    EXPECT_EQ(reader.create_internal_line_infos(), 3u);
    expectEntries(reader.lineInfos(),
                  {{0, 101, 101, 0, 0, false},
                   {101, 65536, 65536, 0, 1, false},
                   {65637, 4363, 4364, 0, 2, true}},
                  "wrapping");
}

// The two forms of lineAt differ for a binary file: by row number it shows dots, by entry it
// decodes the bytes.
TEST(LineIndex, BinaryFileShowsDotsAndNonBinaryTextStaysUtf8) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bin.dat"));
    // The literal is split before the c because c is a hex digit and would be read as part of the
    // escape \xA4. The row form shows one dot per byte for the escape and the two bytes of the
    // character, three in all, and leaves 0x7F as it is.
    writeFile(path, QByteArray("ab\x1B\xC3\xA4"
                               "c\x7F\n",
                               8));
    XLineReaderDA reader;
    ASSERT_TRUE(reader.openFile(path, 65536, true));
    EXPECT_TRUE(reader.binaryFile);
    EXPECT_EQ(reader.lineAt(0u), QStringLiteral("ab...c\x7F"));
    // The entry form always decodes UTF-8.
    EXPECT_EQ(reader.lineAt(reader.lineInfoAt(0)), QString::fromUtf8("ab\x1B\xC3\xA4"
                                                                     "c\x7F"));
}

// A byte-order mark that opens the file is no part of the first row, in a binary file too;
// anywhere else it is a character of its row (U+FEFF), as the search takes it.
TEST(LineIndex, ByteOrderMarkOpensNoRowElsewhereItIsText) {
    const QByteArray mark = "\xEF\xBB\xBF";
    const QString feff(QChar(0xFEFF));
    // shown is the text by row number, decoded the text by entry. They differ only for the binary
    // cases, where a mark that counts as text appears as three dots, one per byte.
    struct Case {
        const char* name;
        QByteArray bytes;
        unsigned int row;
        QString shown;    // lineAt(row)
        QString decoded;  // lineAt(entry)
    };
    // With two marks only the first is skipped, so the row still starts with U+FEFF. A mark alone
    // leaves an empty row rather than no row.
    const Case cases[] = {
        {"text file", mark + "ab\n", 0, "ab", "ab"},
        {"binary file",
         mark + "a\x1B"
                "b\n",
         0, "a.b",
         QString::fromLatin1("a\x1B"
                             "b")},
        {"two marks", mark + mark + "ab\n", 0, feff + "ab", feff + "ab"},
        {"a mark alone", mark + "\n", 0, "", ""},
        {"on a later line", "x\n" + mark + "ab\n", 1, feff + "ab", feff + "ab"},
        {"on a later line, binary file", "\x1B\n" + mark + "ab\n", 1, "...ab", feff + "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mark.txt"));
        writeFile(path, c.bytes);
        XLineReaderDA reader;
        ASSERT_TRUE(reader.openFile(path, 65536, true));
        // Makes sure that the row exists, since a row past the end reads as empty text and could
        // hide a missing entry in the case that expects an empty one.
        ASSERT_GT(reader.countLines(), c.row);
        EXPECT_EQ(reader.lineAt(c.row), c.shown);
        EXPECT_EQ(reader.lineAt(reader.lineInfoAt(c.row)), c.decoded);
    }
    // Bytes of a text to its characters: a mark that is text counts as one.
    const QString text = feff + "ab";
    // Four bytes are the three of the mark and the one of a, hence two characters.
    EXPECT_EQ(XLineInfo::get_UTF8_Chars_CountFromBytes(text, 4), 2);
    EXPECT_EQ(XLineInfo::get_UTF8_Chars_CountFromBytes(mark.constData(), 3), 1);
}

// A row or entry outside the index gives an invalid entry, an empty text or -1, so callers may ask
// without checking the range first.
TEST(LineIndex, LookupsBeyondTheEntries) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    writeFile(path, "one\ntwo\n");
    XLineReaderDA reader;
    ASSERT_TRUE(reader.openFile(QFileInfo(path), 65536, true));
    ASSERT_EQ(reader.countLines(), 2u);
    const auto n = static_cast<unsigned int>(reader.countLines());
    EXPECT_FALSE(reader.lineInfoAt(n).isValid());
    EXPECT_FALSE(static_cast<bool>(reader.lineInfoAt(n)));
    EXPECT_EQ(reader.lineInfoAt(n).wrapIndex, -1);
    EXPECT_TRUE(reader.lineAt(n).isEmpty());
    EXPECT_EQ(reader.file_to_screen(n), -1);
    EXPECT_EQ(reader.file_to_screen(1), 1);
    EXPECT_EQ(reader.paragraphAt(1), QStringLiteral("two"));
    EXPECT_EQ(reader.getFile(), QFileInfo(path).absoluteFilePath());

    // An entry reaching past the memory is refused.
    XLineInfo outside;
    // The file has 8 bytes; this entry starts inside it but would end at 11.
    outside.posMemory = 6;
    outside.setLengths(5, 0);
    // A length with line end smaller than the length itself is raised to it, so lenWithLineEnd is
    // not below len.
    EXPECT_EQ(outside.lenWithLineEnd, 5u);
    EXPECT_TRUE(reader.lineAt(outside).isEmpty());
    EXPECT_STREQ(reader.cStringAt(outside), "");
    // Now the start itself lies past the end of the bytes, not just the end of the entry.
    outside.posMemory = 100;
    EXPECT_TRUE(reader.lineAt(outside).isEmpty());

    // An entry that is not one of the index, e.g. two lines joined into a paragraph.
    XLineInfo joined;
    joined.posMemory = 0;
    // Seven bytes are both words and the line feed between them; the eighth is the final line
    // feed. The text keeps the inner line feed because it is cut by position and length alone.
    joined.setLengths(7, 8);
    EXPECT_EQ(reader.lineAt(joined), QStringLiteral("one\ntwo"));
    EXPECT_STREQ(reader.cStringAt(joined), "one\ntwo");
}

// The one attempt is used up by a failed open as well as by a successful one, and closeFile does
// not give it back. To open another file, make a new reader.
TEST(LineIndex, OpensOnceOnlyRegularNonEmptyFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString text = dir.filePath(QStringLiteral("t.txt"));
    const QString empty = dir.filePath(QStringLiteral("empty.txt"));
    writeFile(text, "x\n");
    writeFile(empty, "");

    XLineReaderDA emptyReader;
    EXPECT_FALSE(emptyReader.openFile(empty, 65536, true));
    EXPECT_FALSE(emptyReader.openFile(text, 65536, true));  // already tried once

    XLineReaderDA reader;
    ASSERT_TRUE(reader.openFile(text, 65536, true));
    EXPECT_FALSE(reader.openFile(text, 65536, true));
    reader.closeFile();
    EXPECT_FALSE(reader.openFile(text, 65536, true));

    XLineReaderDA missing;
    EXPECT_FALSE(missing.openFile(dir.filePath(QStringLiteral("nope")), 65536, true));

    XLineReaderDA folder;
    EXPECT_FALSE(folder.openFile(dir.path(), 65536, true));

    // A maximum below 2 would never advance.
    for (std::uint64_t max : {0u, 1u}) {
        XLineReaderDA small;
        EXPECT_FALSE(small.openFile(text, max, true));
        EXPECT_EQ(small.countLines(), 0u);
        EXPECT_EQ(small.getMemorySize(), 0u);
        // The constructor has no result to report the refusal with, so it shows in a reader
        // without entries and without bytes.
        vek::XMem mem = memOf("a\nb\n");
        XLineReaderDA fromMemory(mem, max, true);
        EXPECT_EQ(fromMemory.countLines(), 0u);
        EXPECT_EQ(fromMemory.getMemorySize(), 0u);
    }
}

TEST(LineIndex, FifoIsRefusedAtOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_TRUE(makeFifo(fifo));
    // Opening a FIFO for reading would wait for a writer; the test hangs if it is not refused.
    XLineReaderDA reader;
    EXPECT_FALSE(reader.openFile(fifo, 65536, true));
    EXPECT_EQ(reader.countLines(), 0u);
}

// Closing drops the bytes but not the entries. Rows can still be counted, while each read of text
// through the remaining entries must give an empty result instead of touching the old memory.
TEST(LineIndex, CloseFileForgetsTheBytes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("c.txt"));
    writeFile(path, "alpha\nbeta\n");
    XLineReaderDA reader;
    ASSERT_TRUE(reader.openFile(path, 65536, true));
    EXPECT_TRUE(reader.isOpen());
    EXPECT_NE(reader.getMemory(), nullptr);
    EXPECT_EQ(reader.toString(false), QStringLiteral("lines:2"));
    // 11 bytes in all, less two line feeds, leave 9 in the lines; the longest is alpha with 5.
    EXPECT_EQ(reader.toString(true),
              QStringLiteral("lines:2, bytesTotal:11, bytesInLines:9, longestLine:5"));
    EXPECT_EQ(reader.midString(6, 10), QStringLiteral("beta"));
    EXPECT_EQ(reader.detect_UTF8(100).countLineFeeds(), 2u);

    reader.closeFile();
    EXPECT_FALSE(reader.isOpen());
    EXPECT_EQ(reader.getMemory(), nullptr);
    EXPECT_EQ(reader.countLines(), 2u);  // the entries stay
    EXPECT_TRUE(reader.lineAt(0u).isEmpty());
    EXPECT_TRUE(reader.lineAt(reader.lineInfoAt(1)).isEmpty());
    EXPECT_STREQ(reader.cStringAt(reader.lineInfoAt(1)), "");
    EXPECT_TRUE(reader.midString(0, 4).isEmpty());
    EXPECT_EQ(reader.detect_UTF8(100).countBytes(), 0u);
    EXPECT_EQ(reader.toString(false), QStringLiteral("not open (XLineReaderDA)"));
    // With no bytes left there is nothing to build from, and the entries of the closed file must
    // survive the call.
    reader.re_load(65536);
    EXPECT_EQ(reader.countLines(), 2u);
}

// In memory mode setMemory builds nothing: the reader counts as open but has no rows until
// re_load.
TEST(LineIndex, MemoryModeAndReload) {
    vek::XMem mem = memOf("hello world foo\n");
    XLineReaderDA reader;
    reader.setMemory(mem, 65536);
    EXPECT_EQ(reader.countLines(), 0u);
    EXPECT_TRUE(reader.isOpen());
    // getMemory and countAllBytes answer for a file. With a memory block they give null and 0
    // although isOpen is true, so neither can serve as a test for having bytes.
    EXPECT_EQ(reader.getMemory(), nullptr);
    EXPECT_EQ(reader.countAllBytes(), 0u);
    EXPECT_EQ(reader.toString(false), QStringLiteral("file ???"));
    reader.re_load(65536);
    ASSERT_EQ(reader.countLines(), 1u);
    EXPECT_EQ(reader.longestLine(), 15u);
    EXPECT_EQ(reader.lineAt(0u), QStringLiteral("hello world foo"));

    // Narrower view: the viewer re-indexes with a smaller maximum.
    reader.re_load(6);
    // The pieces are "hello ", "world " and "foo". The blank belongs to the piece it ends, so the
    // longest is 6 and not 5.
    ASSERT_EQ(reader.countLines(), 3u);
    EXPECT_EQ(reader.longestLine(), 6u);
    EXPECT_EQ(reader.lineAt(1u), QStringLiteral("world "));
    EXPECT_EQ(reader.file_to_screen(2), 0);

    // A maximum below 2 is refused and the old one stays.
    reader.re_load(1);
    EXPECT_EQ(reader.countLines(), 3u);
}

// Compares the lookup by position with a search through all entries from the front, for every
// position of the text and a few beyond both ends.
TEST(LineIndex, PositionLookupsEqualTheLinearRule) {
    // Short maximum so that many wrapped pieces share their border bytes.
    QByteArray bytes;
    // The words have no blanks between them, so long lines are cut at exactly the maximum of 9. CR
    // LF, plain line feeds and some empty lines alternate to vary the line ends.
    for (int i = 0; i < 40; ++i) {
        bytes += QByteArray("word").repeated(i % 7) + "x" + QByteArray(i % 5, 'y');
        bytes += (i % 3 == 0) ? "\r\n" : "\n";
        if (i % 11 == 0) bytes += "\n";
    }
    bytes += "tail without line feed";
    vek::XMem mem = memOf(bytes);
    XLineReaderDA reader(mem, 9, true);
    const std::vector<XLineInfo>& entries = reader.lineInfos();
    ASSERT_GT(entries.size(), 60u);

    // Counts positions that more than one entry claims. The range of an entry includes the
    // position just after its text: a wrapped piece of 9 bytes at 0 covers 0 to 9, and the next
    // piece starts at 9.
    int shared = 0;
    for (int pos = -3; pos <= bytes.size() + 3; ++pos) {
        // A negative position becomes a huge unsigned number here, which lies in no entry, so the
        // linear rule finds nothing for it.
        const auto p = static_cast<std::uint64_t>(static_cast<std::int64_t>(pos));
        const XLineInfo* linear = nullptr;
        int hits = 0;
        for (const XLineInfo& li : entries) {
            if (li.isInRange(p)) {
                // Where two entries claim a position the earlier one counts; the reader's lookup
                // has to choose the same.
                if (linear == nullptr) linear = &li;
                ++hits;
            }
        }
        if (hits > 1) ++shared;
        const XLineInfo got = reader.lineInfoAtRamPos(pos);
        if (linear == nullptr) {
            EXPECT_FALSE(got.isValid()) << pos;
            EXPECT_TRUE(reader.lineAtRamPos(pos).isEmpty()) << pos;
        } else {
            EXPECT_EQ(got.posMemory, linear->posMemory) << pos;
            EXPECT_EQ(got.len, linear->len) << pos;
            EXPECT_EQ(reader.lineAtRamPos(pos), reader.lineAt(*linear)) << pos;
        }
    }
    EXPECT_GT(shared, 10);  // the fixture does exercise the first-entry rule

    // Works out the line of each entry independently, by counting how often the line number has
    // risen so far. Wrapped pieces repeat the number and so do not add to the count.
    int count = 0;
    unsigned int highest = 0;
    for (unsigned int i = 0; i < entries.size(); ++i) {
        if (entries[i].lineNumber > highest) {
            highest = entries[i].lineNumber;
            ++count;
        }
        EXPECT_EQ(reader.file_to_screen(i), count) << i;
    }
}

// The text has two characters in three bytes, so each helper must keep the two counts apart.
TEST(LineIndex, Utf8HelpersOnAWithAcute) {
    const QString s = QString::fromUtf8("a\xC3\xA9");
    EXPECT_EQ(XLineInfo::countBytes(s), 3);
    EXPECT_EQ(XLineInfo::countBytes(s.at(1)), 2);
    EXPECT_EQ(XLineInfo::get_UTF8_Bytes(s.at(1)), QByteArray("\xC3\xA9"));
    // Two bytes end in the middle of the second character; a character that has been started
    // counts in full.
    EXPECT_EQ(XLineInfo::get_UTF8_Chars_CountFromBytes(s, 2), 2);
    EXPECT_EQ(XLineInfo::get_UTF8_Chars_CountFromBytes(s, 3), 2);
    // More bytes than the text has give -1, but an empty text gives 0 whatever the number asked
    // for.
    EXPECT_EQ(XLineInfo::get_UTF8_Chars_CountFromBytes(s, 4), -1);
    EXPECT_EQ(XLineInfo::get_UTF8_Chars_CountFromBytes(QString(), 4), 0);
    EXPECT_EQ(XLineInfo::get_UTF8_Chars_CountFromBytes(s.midRef(1), 2), 1);
    EXPECT_EQ(XLineInfo::get_UTF8_Chars_CountFromBytes("a\xC3\xA9", 2), 2);
    EXPECT_EQ(XLineInfo::get_UTF8_Bytes_CountFromString(s, 1, 1), 2);
    EXPECT_EQ(XLineInfo::get_UTF8_Bytes_CountFromString(s, 0, 2), 3);
    // Asking for no characters gives 0 even when the start is past the end. The next two calls ask
    // for a character that is not there and get -1.
    EXPECT_EQ(XLineInfo::get_UTF8_Bytes_CountFromString(s, 5, 0), 0);
    EXPECT_EQ(XLineInfo::get_UTF8_Bytes_CountFromString(s, 2, 1), -1);
    EXPECT_EQ(XLineInfo::get_UTF8_Bytes_CountFromString(s, 1, 2), -1);
    // A limit of 0 does not give an empty text: eight characters and the dots remain.
    EXPECT_EQ(XLineInfo::elidedText(QStringLiteral("abcdefghij"), 0),
              QStringLiteral("abcdefgh..."));
    EXPECT_EQ(XLineInfo::elidedText(QStringLiteral("abc"), 3), QStringLiteral("abc"));

    XLineInfo li;
    li.posMemory = 1234;
    li.setLengths(10, 11);
    li.lineNumber = 1500;
    li.wrapIndex = 2;
    li.endsLine = true;
    // The end is inclusive: 1234 plus the length 10 is 1244, the position just after the text. A
    // position before the start gives -1 from getRelPos.
    EXPECT_TRUE(li.isInRange(1244));
    EXPECT_FALSE(li.isInRange(1245));
    EXPECT_EQ(li.getRelPos(1240), 6);
    EXPECT_EQ(li.getRelPos(1000), -1);
    EXPECT_EQ(li.posEnd(), 1244);
    EXPECT_EQ(li.toString(),
              QStringLiteral("{ [1.500/2] 1.234/1.244 => LEN:10,(11), FULL-LINE, LF:true }"));
    // Without a wrap index the part after the slash is left out of the printed line number.
    li.wrapIndex = -1;
    EXPECT_EQ(li.toString(),
              QStringLiteral("{ [1.500] 1.234/1.244 => LEN:10,(11), WRAPPED-LINE, LF:true }"));
}

// Walks a large index once and predicts from each entry where the next must start and which
// numbers it must carry.
TEST(LineIndex, LargeMixedFileIsCoveredWithoutGapOrOverlap) {
    // Several MiB: short lines, long lines with and without blanks, CR LF, multi-byte text.
    QByteArray bytes;
    // The lines of 70,000 bytes and more have no blank to cut at, those of 99,000 bytes do, and
    // those of 100,000 bytes mix two- and three-byte characters, so cuts must move to a character
    // border. Each line ends in a line feed, which the check of the total size relies on.
    for (int i = 0; bytes.size() < (5 << 20); ++i) {
        switch (i % 5) {
        case 0: bytes += "short line " + QByteArray::number(i) + "\n"; break;
        case 1: bytes += QByteArray(70000 + i % 13, 'L') + "\r\n"; break;
        case 2: bytes += QByteArray("long words ").repeated(9000) + "\n"; break;
        case 3: bytes += QByteArray("\xC3\xA4\xE2\x82\xAC").repeated(20000) + "\n"; break;
        default: bytes += "\n"; break;
        }
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("mixed.txt"));
    writeFile(path, bytes);
    XLineReaderDA reader;
    ASSERT_TRUE(reader.openFile(path, 65536, true));
    const std::vector<XLineInfo>& entries = reader.lineInfos();
    ASSERT_FALSE(entries.empty());

    std::uint64_t pos = 0;
    unsigned int line = 0;
    int wrap = 0;
    int lineEnds = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const XLineInfo& li = entries[i];
        // Equality rules out both a gap and an overlap, as pos is the sum of all the lengths
        // before this entry.
        ASSERT_EQ(li.posMemory, pos) << i;
        ASSERT_EQ(li.lineNumber, line) << i;
        ASSERT_EQ(li.wrapIndex, wrap) << i;
        ASSERT_LE(li.len, 65536u) << i;
        // An empty line has len 0 but still its line feed. An entry of no bytes at all would keep
        // the walk in place.
        ASSERT_GE(li.lenWithLineEnd, 1u) << i;
        // Pieces never start inside a character.
        ASSERT_TRUE(vek::XUTF8_Detector::matchFirstByteOfSequences(
            static_cast<unsigned char>(bytes.at(static_cast<int>(pos)))))
            << i;
        pos += li.lenWithLineEnd;
        if (li.endsLine) {
            ++line;
            wrap = 0;
            ++lineEnds;
        } else {
            ++wrap;
        }
    }
    // Holds because the file ends with a line feed; an unterminated last line would add one byte
    // that the file does not have.
    EXPECT_EQ(pos, static_cast<std::uint64_t>(bytes.size()));
    EXPECT_EQ(lineEnds, bytes.count('\n'));

    // Counted without an index: as many entries as the index holds, the same binary guess;
    // also with a last line without a line feed, and for a binary start.
    const std::vector<QByteArray> variants = {bytes, bytes + QByteArray(70000, 'T'),
                                              "\x01\x02bin\nary" + bytes};
    // The second variant appends 70,000 letters without a line feed, which make two more entries
    // of 65,536 and 4,464 letters. Only the third has a start that counts as binary.
    for (std::size_t v = 0; v < variants.size(); ++v) {
        const QString file = dir.filePath(QStringLiteral("counted%1.txt").arg(v));
        writeFile(file, variants[v]);
        XLineReaderDA indexed;
        ASSERT_TRUE(indexed.openFile(file, 65536, true));
        XLineReaderDA counting;
        // Opened with false, the reader builds no entries. countEntries scans the bytes for the
        // number alone, and countLines must still be 0 afterwards.
        ASSERT_TRUE(counting.openFile(file, 65536, false));
        std::uint64_t count = 0;
        ASSERT_TRUE(counting.countEntries(count)) << v;
        EXPECT_EQ(count, indexed.countLines()) << v;
        EXPECT_EQ(counting.countLines(), 0u) << v;
        EXPECT_EQ(counting.isBinaryFile(), indexed.isBinaryFile()) << v;
        EXPECT_EQ(counting.isBinaryFile(), v == 2) << v;
    }
}

// The first page of an index: the first entries of the full index, covering the head's bytes;
// entries built off the reader and adopted read as those the reader builds itself.
TEST(LineIndexHead, HeadEntriesAreTheFirstOfTheFullIndexAndCoverTheHeadBytes) {
    struct Input {
        const char* name;
        QByteArray bytes;
    };
    const Input inputs[] = {
        {"mixed", mixedBytes(1)},
        {"CR LF lines", QByteArray("0123456789\r\n").repeated(50000)},
        {"one long line", QByteArray("words and more ").repeated(40000)},
        {"CJK stops in long lines",
         (QByteArray(500, 'x') + "\xE3\x80\x82" + QByteArray(300, 'y') + "\n").repeated(600)},
    };
    const std::uint64_t maxima[] = {100, 65536};
    // A head of 1 must give exactly the first entry, since the second cannot start before 1. The
    // neighbours 4,095 and 4,096 would show a limit that is off by one.
    const std::uint64_t heads[] = {1, 4095, 4096, 100000};
    for (const Input& in : inputs) {
        SCOPED_TRACE(in.name);
        const vek::XMem mem = vektest::memOf(in.bytes);
        const auto size = static_cast<std::uint64_t>(in.bytes.size());
        for (const std::uint64_t max : maxima) {
            SCOPED_TRACE(max);
            XLineReaderDA full;
            full.setMemory(mem, max);
            ASSERT_TRUE(full.re_load(max));
            const std::vector<XLineInfo>& all = full.lineInfos();

            // Built off the reader, the whole index is the reader's own.
            std::vector<XLineInfo> whole;
            // indexBytes needs no reader: it fills whole and sets this flag, which must agree with
            // the flag of a reader that scanned the same bytes.
            bool extended = false;
            ASSERT_EQ(
                XLineReaderDA::indexBytes(in.bytes.constData(), size, max, 0, {}, whole, extended),
                XLineReaderDA::Scanned::Done);
            EXPECT_TRUE(sameEntries(whole, all));
            EXPECT_EQ(extended, full.isWrappedUTF8Extended());

            for (const std::uint64_t head : heads) {
                SCOPED_TRACE(head);
                XLineReaderDA first;
                first.setMemory(mem, max);
                ASSERT_TRUE(first.indexHead(max, head));
                const std::vector<XLineInfo>& part = first.lineInfos();
                ASSERT_FALSE(part.empty());
                ASSERT_LE(part.size(), all.size());
                EXPECT_TRUE(sameEntries(part, {all.begin(), all.begin() + part.size()}));
                // Every byte before the head is in an entry of it; no entry starts past it.
                EXPECT_LT(part.back().posMemory, head);
                // Entries follow each other without gaps, so when the next one starts at or after
                // head, all bytes before head are covered. With lines of 12 bytes and a head of
                // 4,096 the last entry starts at 4,092 and the next would start at 4,104.
                if (part.size() < all.size()) {
                    EXPECT_GE(all[part.size()].posMemory, head);
                }
                EXPECT_EQ(first.lineAt(0), full.lineAt(0));

                // The full entries adopted afterwards read as the full index.
                std::vector<XLineInfo> rest = whole;
                first.adoptIndex(std::move(rest), max, extended);
                ASSERT_EQ(first.countLines(), all.size());
                const auto last = static_cast<unsigned int>(all.size() - 1);
                // The last row is beyond a short head, so it can be read only through the adopted
                // entries. The longest line and the line numbers must likewise follow the full
                // index and not keep the values of the head.
                EXPECT_EQ(first.lineAt(last), full.lineAt(last));
                EXPECT_EQ(first.longestLine(), full.longestLine());
                EXPECT_EQ(first.file_to_screen(last), full.file_to_screen(last));
            }
        }
    }
}

// Plays a view and a separate build that use the same mapped bytes while the file shrinks under
// them.
TEST(LineIndexHead, HeldBytesStayReadableAfterAFaultDropsTheIndex) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("shrinks.txt"));
    vektest::writeFile(path, QByteArray("a line of text\n").repeated(100000));
    XLineReaderDA reader;
    ASSERT_TRUE(reader.openFile(path, 65536, true));
    // Pointer and size are taken before the cut, because the reader gives up its pointer once a
    // read has failed.
    const char* bytes = reader.indexedBytes();
    const std::uint64_t size = reader.getMemorySize();
    const auto lastRow = static_cast<unsigned int>(reader.countLines() - 1);
    // Keeps the bytes mapped after the reader has dropped them, so that the pointer above stays
    // usable for the build until releaseBytes. Without the hold the build could read memory that
    // is no longer mapped.
    reader.holdBytes();
    // 1,500,000 bytes shrink to 10. The last row then lies on a page wholly past the end of the
    // file, and reading such a page of a mapping raises a fault.
    ASSERT_TRUE(QFile::resize(path, 10));
    // The view's read fails: its entries go, the bytes count as gone ...
    EXPECT_TRUE(reader.lineAt(lastRow).isEmpty());
    EXPECT_EQ(reader.countLines(), 0u);
    EXPECT_EQ(reader.indexedBytes(), nullptr);
    EXPECT_FALSE(reader.isOpen());
    // ... while a build over the held bytes ends with a fault instead of a crash.
    std::vector<XLineInfo> entries;
    bool extended = false;
    EXPECT_EQ(XLineReaderDA::indexBytes(bytes, size, 65536, 0, {}, entries, extended),
              XLineReaderDA::Scanned::Fault);
    // Entries found before the fault are not handed out, so a caller cannot take a part for the
    // whole index.
    EXPECT_TRUE(entries.empty());
    reader.releaseBytes();
}

// A key holds the state of the file when keyOf was called. A new key for a changed file finds
// nothing, while the key made earlier still leads to the index it was added with.
TEST(SharedLineIndex, ViewsOfAnUnchangedFileFindItsIndexAChangedFileDoesNot) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("shared.txt"));
    const QByteArray text = QByteArray("some line\n").repeated(1000);
    vektest::writeFile(path, text);
    const QDateTime written = QFileInfo(path).lastModified();

    auto index = std::make_shared<XLineReaderDA>();
    ASSERT_TRUE(index->openFile(path, 65536, true));
    const SharedLineIndex::Key key = SharedLineIndex::keyOf(path, 65536);
    SharedLineIndex::add(key, index);
    // Relative or absolute, the same file.
    EXPECT_EQ(SharedLineIndex::find(SharedLineIndex::keyOf(path, 65536)), index);
    // A detour through /./ names the same file, so the key must not depend on how the path is
    // written.
    EXPECT_EQ(SharedLineIndex::find(SharedLineIndex::keyOf(
                  QDir(dir.path()).relativeFilePath(path).prepend(dir.path() + "/./"), 65536)),
              index);
    // The maximum is part of the key because the same bytes wrapped at 80 give other entries.
    EXPECT_EQ(SharedLineIndex::find(SharedLineIndex::keyOf(path, 80)), nullptr);
    EXPECT_EQ(SharedLineIndex::find(SharedLineIndex::keyOf(dir.filePath("other.txt"), 65536)),
              nullptr);

    struct Change {
        const char* name;
        QByteArray bytes;
        qint64 secondsLater;
    };
    // Each change differs from the first version in one respect only: the first in size with the
    // old time set again, the second in time with lines of the same length. So each of the two is
    // shown to count by itself.
    const Change changes[] = {
        {"a line more, same time", text + "another line\n", 0},
        {"same size, later", QByteArray("mome line\n").repeated(1000), 10},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        vektest::writeFile(path, c.bytes);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            file.setFileTime(written.addSecs(c.secondsLater), QFileDevice::FileModificationTime));
        file.close();
        EXPECT_EQ(SharedLineIndex::find(SharedLineIndex::keyOf(path, 65536)), nullptr);
    }

    // Under its key until the last holder lets it go.
    EXPECT_EQ(SharedLineIndex::find(key), index);
    // The shared list does not keep an index alive; with the last outside pointer gone the same
    // key finds nothing.
    index.reset();
    EXPECT_EQ(SharedLineIndex::find(key), nullptr);
}

// Size and modification time do not tell a file from its replacement: cp -p and rsync -t give
// the new file the old one's, and so does an edit within the time stamps' granularity.
TEST(SharedLineIndex, AReplacementOfTheSameSizeAndTimeGetsAnIndexOfItsOwn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("replaced.txt"));
    // Both texts have 1,000 lines of 9 bytes, so the sizes are equal while the first line tells
    // which bytes were indexed.
    const QByteArray before = QByteArray("old line\n").repeated(1000);
    const QByteArray after = QByteArray("new line\n").repeated(1000);
    // Whole seconds: set back, the time is the same to the nanosecond.
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1600000000);
    const auto setModified = [&at](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadWrite) && f.setFileTime(at, QFileDevice::FileModificationTime);
    };
    // Guards against an index without rows, so that a failed build shows as a different text in
    // the comparison.
    const auto firstLine = [](XLineReaderDA& reader) {
        return reader.countLines() > 0 ? reader.lineAt(0u) : QString();
    };
    struct Replacement {
        const char* name;
        bool renamedOver;  // a new file (rsync -t), else the same one rewritten (cp -p)
    };
    for (const Replacement r :
         {Replacement{"rewritten in place", false}, Replacement{"renamed over", true}}) {
        SCOPED_TRACE(r.name);
        vektest::writeFile(path, before);
        ASSERT_TRUE(setModified(path));
        auto index = std::make_shared<XLineReaderDA>();
        ASSERT_TRUE(index->openFile(path, 65536, true));
        // Taken before the file is replaced, since it must describe the old bytes. index stays
        // held to the end of the round, so a wrong match would really be found.
        const SharedLineIndex::Key old = SharedLineIndex::keyOf(path, 65536);
        SharedLineIndex::add(old, index);
        // Read here, not from the key under test: a key without it would wait forever.
        const qint64 changed = vektest::statusChangeNs(path);
        ASSERT_NE(changed, -1);

        if (r.renamedOver) {
            const QString fresh = dir.filePath(QStringLiteral("fresh.txt"));
            vektest::writeFile(fresh, after);
            // The time is set before the rename, so the file arrives under the path with the old
            // size and time already in place.
            ASSERT_TRUE(setModified(fresh));
            ASSERT_EQ(std::rename(QFile::encodeName(fresh).constData(),
                                  QFile::encodeName(path).constData()),
                      0);
        } else {
            vektest::writeFile(path, after);
            ASSERT_TRUE(setModified(path));
            // Setting the modification time back also updates the status-change time, which cannot
            // be set to a chosen value. It may move in coarse steps, so the call is repeated until
            // it differs from the one read before.
            ASSERT_TRUE(
                vektest::touchUntilStatusChanges(path, changed, [&] { return setModified(path); }));
        }
        const SharedLineIndex::Key now = SharedLineIndex::keyOf(path, 65536);
        ASSERT_TRUE(now.isValid());
        // These two checks prove the set-up: if size or time differed, the failed lookup below
        // would say nothing about replacements.
        ASSERT_EQ(now.size, old.size);
        ASSERT_EQ(now.modified, old.modified);
        EXPECT_EQ(SharedLineIndex::find(now), nullptr);

        // The next view indexes the new bytes and shares them from then on.
        auto second = std::make_shared<XLineReaderDA>();
        ASSERT_TRUE(second->openFile(path, 65536, true));
        EXPECT_EQ(firstLine(*second), QStringLiteral("new line"));
        SharedLineIndex::add(now, second);
        EXPECT_EQ(SharedLineIndex::find(SharedLineIndex::keyOf(path, 65536)), second);
        // Adding the new index must not displace the old one: views still holding the old bytes
        // keep finding theirs under the old key.
        EXPECT_EQ(SharedLineIndex::find(old), index);
    }
}
