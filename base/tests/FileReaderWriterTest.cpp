/*
 * Checks the binary and text file reader and writer against real files in a temporary directory.
 * Most tests put bytes on disk with the writer or a plain helper and then read them back, and some
 * compare the raw bytes, so the stored form is pinned apart from the round trip. They also fix
 * state rules that callers depend on: a failed write closes the writer, a typed read that gets
 * nothing closes the reader, and the end flag of line reading survives a seek. Null pointers end
 * the process, so those cases run in child processes.
 */
#include "TableRows.h"
#include "TestFiles.h"
#include "ChildProcess.h"
#include "vek/FileReader.h"
#include "vek/FileWriter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

using vek::FileReader;
using vek::FileWriter;

namespace {

// GoogleTest builds a new fixture for each test, so tests share no files. The directory goes away
// with the fixture, after the readers and writers local to the test body.
class FileReaderWriter : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

}  // namespace

TEST_F(FileReaderWriter, BinaryFormBothWays) {
    const QString p = path(QStringLiteral("values.bin"));
    {
        FileWriter w;
        ASSERT_TRUE(w.open(p));
        EXPECT_TRUE(w.writeBool(true));
        EXPECT_TRUE(w.writeShort(-2));
        EXPECT_TRUE(w.writeInt(1));
        EXPECT_TRUE(w.writeLONG(qint64(1) << 40));
        EXPECT_TRUE(w.writeDouble(1.5));
        // 1 + 2 + 4 + 8 + 8 bytes: values are packed without padding or type tags.
        EXPECT_EQ(w.tell(), 23);
    }  // the destructor closes and flushes
    // Little-endian: -2 is fe ff, 1 << 40 sets the sixth of its eight bytes, and 1.5 is the IEEE
    // double 0x3FF8000000000000, lowest byte first.
    EXPECT_EQ(vektest::readFile(p).toHex(' '),
              QByteArray("01 fe ff 01 00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 00 f8 3f"));

    FileReader r(p);
    ASSERT_TRUE(r.isOpen());
    EXPECT_EQ(r.getFileLen(), 23);
    EXPECT_TRUE(r.readBool());
    EXPECT_EQ(r.readShort(), -2);
    EXPECT_EQ(r.readInt(), 1);
    EXPECT_EQ(r.readLONG(), qint64(1) << 40);
    EXPECT_EQ(r.readDouble(), 1.5);
    EXPECT_FALSE(r.canReadMore());
}

TEST_F(FileReaderWriter, EveryTypedFormRoundTrips) {
    const QString p = path(QStringLiteral("all.bin"));
    FileWriter w;
    ASSERT_TRUE(w.open(p));
    // A byte above 0x7F shows sign errors: it must come back as 233 through readUChar.
    EXPECT_TRUE(w.writeChar('\xE9'));
    EXPECT_TRUE(w.writeShort(std::numeric_limits<short>::min()));
    EXPECT_TRUE(w.writeInt(std::numeric_limits<int>::min()));
    EXPECT_TRUE(w.writeUINT(0xDEADBEEFu));
    EXPECT_TRUE(w.writeLONG(std::numeric_limits<qint64>::min()));
    EXPECT_TRUE(w.writeFloat(-0.25f));
    EXPECT_TRUE(w.writeDouble(std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(w.writeString(QStringLiteral("Grüße €")));  // € is not Latin-1
    // A null string leaves just its terminator and reads back as empty; QString compares null and
    // empty as equal.
    EXPECT_TRUE(w.writeString(QString()));
    EXPECT_TRUE(w.writeBool(false));
    w.close();
    EXPECT_FALSE(w.isOpen());

    FileReader r(p);
    ASSERT_TRUE(r.isOpen());
    EXPECT_EQ(r.readUChar(), 0xE9);
    EXPECT_EQ(r.readShort(), std::numeric_limits<short>::min());
    EXPECT_EQ(r.readInt(), std::numeric_limits<int>::min());
    EXPECT_EQ(r.readUINT(), 0xDEADBEEFu);
    EXPECT_EQ(r.readLONG(), std::numeric_limits<qint64>::min());
    EXPECT_EQ(r.readFloat(), -0.25f);
    EXPECT_TRUE(std::isinf(r.readDouble()));
    EXPECT_EQ(r.readString(), QStringLiteral("Grüße ?"));
    EXPECT_EQ(r.readString(), QString());
    EXPECT_FALSE(r.readBool());
    EXPECT_EQ(r.tell(), r.getFileLen());

    // The same bytes read as unsigned forms.
    ASSERT_TRUE(r.seek(1));
    // Offset 1 follows the char byte. The short there is -32768, stored as 00 80, hence 0x8000
    // unsigned; the int follows at offset 3.
    EXPECT_EQ(r.readUShort(), 0x8000u);
    EXPECT_EQ(r.readUInt(), 0x80000000u);
    // 1 + 2 + 4 + 4 bytes precede the 64-bit value, whose minimum has just the top bit set.
    EXPECT_TRUE(r.seek(11));
    EXPECT_EQ(r.readULONG(), quint64(1) << 63);
    EXPECT_TRUE(r.seek(0));
    EXPECT_EQ(r.readChar(), '\xE9');
}

TEST_F(FileReaderWriter, BoolIsTrueOnlyForOne) {
    const QString p = path(QStringLiteral("bools.bin"));
    // The length is passed because a plain C string would end at the zero byte. 0x02 and 0xFF must
    // read as false: the rule is equality with 1, not non-zero.
    vektest::writeFile(p, QByteArray("\x01\x02\x00\xFF", 4));
    FileReader r(p);
    EXPECT_TRUE(r.readBool());
    EXPECT_FALSE(r.readBool());
    EXPECT_FALSE(r.readBool());
    EXPECT_FALSE(r.readBool());
}

TEST_F(FileReaderWriter, StringsAndLines) {
    const QString p = path(QStringLiteral("strings.bin"));
    {
        FileWriter w;
        ASSERT_TRUE(w.open(p));
        EXPECT_TRUE(w.writeString(QStringLiteral("abc")));
        EXPECT_TRUE(w.writeLineAscii(QStringLiteral("abc")));
    }
    // The two forms differ in their terminator: writeString adds a zero byte, writeLineAscii a
    // line feed.
    EXPECT_EQ(vektest::readFile(p), QByteArray("abc\0abc\n", 8));

    FileReader r(p);
    EXPECT_EQ(r.readString(), QStringLiteral("abc"));
    EXPECT_EQ(r.readAsciiLine(100), QStringLiteral("abc"));
    EXPECT_TRUE(r.readAsciiLine(100).isEmpty());
    EXPECT_TRUE(r.isEOF());
    EXPECT_TRUE(r.isOpen());  // a line read at the end only sets the flag

    // readString at the end of the file stops with what it has; the reader closes itself.
    const QString q = path(QStringLiteral("unterminated.bin"));
    vektest::writeFile(q, "xy");
    FileReader s(q);
    EXPECT_EQ(s.readString(), QStringLiteral("xy"));
    EXPECT_FALSE(s.isOpen());
}

TEST_F(FileReaderWriter, LineEndingsPiecesAndUtf8) {
    const QString p = path(QStringLiteral("lines.txt"));
    // The literal is split after \x9F because the e that follows would be taken as another hex
    // digit.
    vektest::writeFile(p,
                       "one\r\ntwo\rthree\nGr\xC3\xBC\xC3\x9F"
                       "e\nabcdefgh\nlast");
    FileReader r(p);
    EXPECT_EQ(r.readAsciiLine(100), QStringLiteral("one"));
    // A lone carriage return stays in the line; it is dropped when a line feed follows, as in the
    // first line.
    EXPECT_EQ(r.readAsciiLine(100), QStringLiteral("two\rthree"));
    EXPECT_EQ(r.readAsciiLine(100), QStringLiteral("Grüße"));
    // Long lines come in pieces of max - 3 bytes.
    EXPECT_EQ(r.readAsciiLine(6), QStringLiteral("abc"));
    EXPECT_EQ(r.readAsciiLine(6), QStringLiteral("def"));
    EXPECT_EQ(r.readAsciiLine(6), QStringLiteral("gh"));
    EXPECT_EQ(r.readAsciiLine(100), QStringLiteral("last"));
    // The last line has no line feed, and returning it does not set the flag. One more call, which
    // finds nothing, sets it; the flag is what tells the end from a blank line.
    EXPECT_FALSE(r.isEOF());
    EXPECT_TRUE(r.readAsciiLine(100).isEmpty());
    EXPECT_TRUE(r.isEOF());

    // Seeking does not clear the flag; open does.
    EXPECT_TRUE(r.seek(0));
    EXPECT_TRUE(r.isEOF());
    EXPECT_TRUE(r.readAsciiLine(100).isEmpty());
    ASSERT_TRUE(r.open(p));
    EXPECT_FALSE(r.isEOF());
    EXPECT_EQ(r.readAsciiLine(100), QStringLiteral("one"));

    // A maximum below 4 leaves no room for a byte: refused, not an endless loop.
    EXPECT_TRUE(r.readAsciiLine(3).isEmpty());
    QStringList list;
    EXPECT_EQ(r.readAllAsciiLines(list, 2, 0), 0);
}

TEST_F(FileReaderWriter, ReadAllAsciiLines) {
    const QString p = path(QStringLiteral("all.txt"));
    vektest::writeFile(p, "  x  \n\n# comment\n");
    struct Row {
        int flags;
        QStringList expected;
    };
    // Value 2 trims blanks, 4 drops empty lines and 8 drops lines starting with a hash sign. With
    // 2 + 4 the empty line goes and the comment stays; with 8 alone it is the other way round. The
    // final line feed adds no fourth entry.
    const Row rows[] = {
        {2 + 4 + 8, {"x"}},
        {0, {"  x  ", "", "# comment"}},
        {2, {"x", "", "# comment"}},
        {2 + 4, {"x", "# comment"}},
        {8, {"  x  ", ""}},
        {1 + 16, {"  x  ", "", "# comment"}},  // other bits mean nothing
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(vektest::rowLabel(rows, row));
        FileReader r(p);
        // The preset entry shows that lines are appended, while the return value counts just the
        // added ones.
        QStringList list{QStringLiteral("kept")};
        EXPECT_EQ(r.readAllAsciiLines(list, 100, row.flags), row.expected.size()) << row.flags;
        EXPECT_EQ(list, QStringList{QStringLiteral("kept")} + row.expected) << row.flags;
    }
    FileReader closed;
    QStringList list;
    EXPECT_EQ(closed.readAllAsciiLines(list, 100, 0), 0);
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(FileReaderWriter, LastLongAndWholeFileBuffers) {
    const QString seven = path(QStringLiteral("seven.bin"));
    vektest::writeFile(seven, QByteArray(7, 'x'));
    FileReader r7(seven);
    EXPECT_EQ(r7.readLastLONG(), -1);

    const QString twelve = path(QStringLiteral("twelve.bin"));
    vektest::writeFile(twelve, QByteArray("abcd") + QByteArray("\x01\0\0\0\0\0\0\0", 8));
    FileReader r12(twelve);
    EXPECT_EQ(r12.readLastLONG(), 1);

    const QString ten = path(QStringLiteral("ten.bin"));
    vektest::writeFile(ten, "0123456789");
    // The odd preset shows that the length is set to 0 on failure too.
    qint64 len = -5;
    // The limit is inclusive: ten bytes are refused with 9 and read with 10.
    char* none = FileReader::readBufferFromFile(ten, len, 9);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(len, 0);
    // The buffer belongs to the caller, who frees it with delete[], as this smart pointer does.
    std::unique_ptr<char[]> all(FileReader::readBufferFromFile(ten, len, 10));
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(len, 10);
    EXPECT_EQ(QByteArray(all.get(), int(len)), QByteArray("0123456789"));

    len = -5;
    EXPECT_EQ(FileReader::readBufferFromFile(path(QStringLiteral("missing")), len, 100), nullptr);
    EXPECT_EQ(len, 0);

    const QString empty = path(QStringLiteral("empty.bin"));
    vektest::writeFile(empty, QByteArray());
    std::unique_ptr<char[]> zero(FileReader::readBufferFromFile(empty, len, 10));
    // An empty file gives a non-null buffer, so the pointer and not the length tells success from
    // failure.
    EXPECT_NE(zero, nullptr);
    EXPECT_EQ(len, 0);
}

TEST_F(FileReaderWriter, Utf8PathsAndEmptyWrites) {
    const QString p = path(QStringLiteral("Данные 日本.bin"));
    FileWriter w;
    ASSERT_TRUE(w.open(p));
    // Writing zero bytes counts as success and must not close the writer as a failed write would.
    EXPECT_TRUE(w.write(QByteArray()));
    EXPECT_TRUE(w.isOpen());
    EXPECT_TRUE(w.writeInt(7));
    w.close();
    EXPECT_TRUE(QFile::exists(p));
    EXPECT_EQ(vektest::readFile(p), QByteArray("\x07\0\0\0", 4));

    FileReader r(p);
    ASSERT_TRUE(r.isOpen());
    EXPECT_EQ(r.getFileName(), p);
    EXPECT_EQ(r.toString(), p + QStringLiteral(", open, readPos:0"));
    EXPECT_EQ(r.readInt(), 7);
    r.close();
    EXPECT_EQ(r.toString(), p + QStringLiteral(", not open reading"));

    FileReader byBytes(QFile::encodeName(p).constData());
    EXPECT_TRUE(byBytes.isOpen());

    ASSERT_TRUE(w.open(p));  // truncates
    w.close();
    EXPECT_EQ(QFileInfo(p).size(), 0);
}

TEST_F(FileReaderWriter, ClosedAndFailedObjectsAnswerFalse) {
    FileReader missing(path(QStringLiteral("missing.bin")));
    EXPECT_FALSE(missing.isOpen());
    EXPECT_EQ(missing.getFileLen(), -1);
    EXPECT_FALSE(missing.seek(0));
    EXPECT_EQ(missing.tell(), -1);
    EXPECT_EQ(missing.getReadPos(), -1);
    EXPECT_FALSE(missing.canReadMore());
    EXPECT_EQ(missing.readInt(), 0);
    char buffer[4];
    EXPECT_EQ(missing.readBytes(buffer, 4), 0u);
    EXPECT_TRUE(missing.readAsciiLine(100).isEmpty());

    // Linux lets a directory be opened read-only, so a successful system call alone does not prove
    // a readable file.
    FileReader folder(dir.path());
    EXPECT_FALSE(folder.isOpen());

    FileWriter writer;
    EXPECT_FALSE(writer.open(path(QStringLiteral("no/such/folder/x.bin"))));
    EXPECT_FALSE(writer.writeInt(1));
    EXPECT_FALSE(writer.write(QByteArray("abc")));
    EXPECT_EQ(writer.tell(), -1);

    // Too few bytes for a typed read: 0, the reader stays open until a read gets nothing.
    const QString three = path(QStringLiteral("three.bin"));
    vektest::writeFile(three, "abc");
    FileReader r(three);
    // The three bytes are consumed although an int needs four, so the position moves to 3. The
    // next read gets no byte at all, and that closes the reader.
    EXPECT_EQ(r.readInt(), 0);
    EXPECT_TRUE(r.isOpen());
    EXPECT_EQ(r.tell(), 3);
    EXPECT_EQ(r.readLONG(), 0);
    EXPECT_FALSE(r.isOpen());
    EXPECT_FALSE(r.canReadMore());
}

TEST_F(FileReaderWriter, FifoIsRefusedWithoutBlocking) {
    const QString fifo = path(QStringLiteral("pipe"));
    // A plain open of a FIFO for reading waits for a writer. None comes here, so a blocking open
    // would hang the test instead of failing it.
    ASSERT_EQ(vektest::runProcess(QStringLiteral("mkfifo"), {fifo}).exitCode, 0);
    FileReader r;
    EXPECT_FALSE(r.open(fifo));
    EXPECT_FALSE(r.isOpen());
    qint64 len = -1;
    EXPECT_EQ(FileReader::readBufferFromFile(fifo, len, 100), nullptr);
    EXPECT_EQ(len, 0);

    // Without a reader at the other end the writer fails at once as well.
    FileWriter w;
    EXPECT_FALSE(w.open(fifo));
}

TEST_F(FileReaderWriter, ShortWriteToAFullDevice) {
    if (!QFile::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full";
    FileWriter w;
    ASSERT_TRUE(w.open(QStringLiteral("/dev/full")));
    const QByteArray mib(1 << 20, 'x');
    // The device accepts the open but refuses data as a full disk does. The failure closes the
    // writer, so later writes cannot carry on after a gap.
    EXPECT_FALSE(w.write(mib));
    EXPECT_FALSE(w.isOpen());
    EXPECT_FALSE(w.writeInt(1));
    EXPECT_FALSE(w.writeString(QStringLiteral("later")));
}

TEST_F(FileReaderWriter, SeekBeyondFourGigabytesInASparseFile) {
    const QString p = path(QStringLiteral("sparse.bin"));
    // 3 GiB is beyond a signed 32-bit offset and the 5 GiB below beyond an unsigned one, so a
    // position cut to 32 bits would show. The resize leaves a hole, which takes hardly any disk
    // space where the file system supports it.
    const qint64 threeGiB = qint64(3) << 30;
    {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(threeGiB));
        ASSERT_TRUE(f.seek(threeGiB));
        const char tail[8] = {42, 0, 0, 0, 0, 0, 0, 0};
        ASSERT_EQ(f.write(tail, 8), 8);
    }
    FileReader r(p);
    ASSERT_TRUE(r.isOpen());
    EXPECT_EQ(r.getFileLen(), threeGiB + 8);
    EXPECT_TRUE(r.seek(threeGiB));
    EXPECT_EQ(r.tell(), threeGiB);
    EXPECT_EQ(r.getReadPos(), threeGiB);
    EXPECT_TRUE(r.canReadMore());
    EXPECT_EQ(r.readLONG(), 42);
    EXPECT_EQ(r.tell(), threeGiB + 8);
    EXPECT_EQ(r.readLastLONG(), 42);
    EXPECT_TRUE(r.seek(qint64(5) << 30));  // past the end is allowed, reading there is not
    EXPECT_EQ(r.tell(), qint64(5) << 30);
    EXPECT_FALSE(r.seek(-1));
}

TEST_F(FileReaderWriter, StartedProgramsDoNotInheritOpenFiles) {
    const QString readPath = path(QStringLiteral("read-here.bin"));
    vektest::writeFile(readPath, "abc");
    FileReader r(readPath);
    FileWriter w;
    ASSERT_TRUE(r.isOpen());
    ASSERT_TRUE(w.open(path(QStringLiteral("written-here.bin"))));
    // In the child, /proc/self is ls itself, so it lists the targets of its own descriptors. Both
    // files must still be open here, or the check would prove nothing.
    const vektest::ChildResult ls =
        vektest::runProcess(QStringLiteral("ls"), {"-l", "/proc/self/fd/"});
    ASSERT_EQ(ls.exitCode, 0) << ls.all().toStdString();
    EXPECT_FALSE(ls.all().contains(QStringLiteral("read-here.bin"))) << ls.all().toStdString();
    EXPECT_FALSE(ls.all().contains(QStringLiteral("written-here.bin"))) << ls.all().toStdString();
}

VEK_TEST_CHILD(readerNullBuffer) {
    // The running program's own file exists, which gives the reader something to open without a
    // temporary directory.
    FileReader r(QCoreApplication::applicationFilePath());
    r.readBytes(nullptr, 4);
    return 0;
}

VEK_TEST_CHILD(writerNullBytes) {
    FileWriter w;
    // The writer is not open, so the null check has to come before the check for an open file.
    w.write(static_cast<const void*>(nullptr), 4);
    return 0;
}

// A child that survives its call returns 0, so exit code 1 together with the message shows that
// the null check ended it.
TEST(FileReaderWriterInvariants, NullBuffersEndTheProcess) {
    const vektest::ChildResult r = vektest::runChild("readerNullBuffer");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.all().contains(QStringLiteral("values == NULL"))) << r.all().toStdString();
    const vektest::ChildResult w = vektest::runChild("writerNullBytes");
    EXPECT_EQ(w.exitCode, 1);
    EXPECT_TRUE(w.all().contains(QStringLiteral("values == NULL"))) << w.all().toStdString();
}
