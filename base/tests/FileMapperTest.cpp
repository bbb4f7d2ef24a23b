/*
 * Exercises lazy file mapping, the guess whether a file is text, and memory blocks filled from
 * files, against small files written to a temporary directory that goes away with each test.
 * Mapping takes two steps: a mapReadOnly or mapReadWrite call opens the file, and the first mem()
 * call does the mapping, so the checks follow that order closely. Named pipes, directories and
 * missing paths are tried on each of the reading roads, because opening a pipe can block until its
 * other end appears. The tests share no state and can run in any order.
 */
#include "TableRows.h"
#include "ChildProcess.h"
#include "vek/IsTextFile.h"
#include "vek/MD5.h"
#include "vek/XByteArray.h"
#include "vek/XFileMapper.h"
#include "vek/XMemFile.h"
#include "vek/XMimeType.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>
#include <memory>

using vek::XFileMapper;

using vektest::makeFifo;
using vektest::readFile;
using vektest::writeFile;

namespace {

// Takes the array by value, so writing to it leaves the caller's array as it was and one base text
// can serve several rows. The position must lie inside the array: the table uses 1023 and 1024
// with 1100 letters.
QByteArray withByteAt(QByteArray bytes, int pos, char c) {
    bytes[pos] = c;
    return bytes;
}

}  // namespace

// Walks one mapper through its states: named, open, mapped, closed, open again. The order of the
// calls is the subject here, since the same call gives a different answer in each state.
TEST(FileMapper, ReadOrderAndRefusals) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("m.txt"));
    writeFile(path, "mapped bytes");

    XFileMapper mapper(path);
    EXPECT_TRUE(mapper.isFileName(path));
    // The name is compared with case, so the upper-case path is a different file to the mapper.
    EXPECT_FALSE(mapper.isFileName(path.toUpper()));
    EXPECT_EQ(mapper.mem(), nullptr);  // "forgot to call 'mapReadOnly'"
    EXPECT_EQ(mapper.length(), 12u);   // known from the name alone
    EXPECT_EQ(mapper.lastChar(), nullptr);

    ASSERT_TRUE(mapper.mapReadOnly());
    EXPECT_FALSE(mapper.isMapped());
    EXPECT_FALSE(mapper.mapReadOnly());  // open, not mapped yet: refused
    EXPECT_FALSE(mapper.unMap());        // nothing mapped; the file stays open
    // This first mem() call makes the mapping; isMapped() was false just before it although the
    // file was open.
    const char* p = mapper.mem();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(mapper.isMapped());
    EXPECT_EQ(mapper.mem(), p);  // mapped once
    // The length is given because the file's 12 bytes hold no terminating zero.
    EXPECT_EQ(QByteArray(p, 12), QByteArray("mapped bytes"));
    EXPECT_EQ(*mapper.lastChar(), 's');
    EXPECT_FALSE(mapper.mapReadOnly());
    EXPECT_FALSE(mapper.mapReadWrite());

    const vek::XByteArray copy = mapper.createByteArray();
    EXPECT_EQ(QByteArray(copy), QByteArray("mapped bytes"));
    EXPECT_EQ(mapper.createMD5(), vek::MD5(QStringLiteral("mapped bytes")));
    // memCopy hands over an array the caller must release, which the array form of unique_ptr does
    // with delete[]. The cast makes the call go through a const reference.
    std::unique_ptr<const char[]> raw(static_cast<const XFileMapper&>(mapper).memCopy());
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(std::memcmp(raw.get(), "mapped bytes", 12), 0);
    // The same rendering as any block holding these bytes.
    EXPECT_EQ(mapper.toString(3, 2, true, true, true),
              vek::XByteArray(QByteArray("mapped bytes")).toString(3, 2, true, true, true));
    EXPECT_TRUE(
        mapper.toString(3, 2, true, false, false).startsWith(QStringLiteral("[12] = {map")));
    // Positions count from 0: "mapped" fills 0 to 5, the blank is 6, so 7 is the b.
    EXPECT_EQ(mapper.charAt(7), 'b');

    // With a mapping in place unMap succeeds and also closes the file, unlike the refused call
    // above that left it open. A later mem() therefore has nothing to map and returns null.
    EXPECT_TRUE(mapper.unMap());
    EXPECT_FALSE(mapper.isMapped());
    EXPECT_EQ(mapper.mem(), nullptr);
    EXPECT_TRUE(mapper.createByteArray().isEmpty());
    // Closed again: a new round works.
    ASSERT_TRUE(mapper.mapReadOnly());
    EXPECT_NE(mapper.mem(), nullptr);
}

TEST(FileMapper, OneByteFileAndEmptyFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString one = dir.filePath(QStringLiteral("one"));
    const QString empty = dir.filePath(QStringLiteral("empty"));
    writeFile(one, "Z");
    writeFile(empty, "");

    // Braces are needed: with parentheses this would declare a function taking a QFileInfo named
    // one, not a mapper.
    XFileMapper a{QFileInfo(one)};
    ASSERT_TRUE(a.mapReadOnly());
    const char* p = a.mem();
    ASSERT_NE(p, nullptr);
    // The last character sits at length - 1, which is 0 for one byte, so both pointers are equal.
    EXPECT_EQ(a.lastChar(), p);

    // An empty file opens successfully but has nothing to map. A null mem() after a successful
    // open thus means no bytes, not a failed open.
    XFileMapper e(empty);
    ASSERT_TRUE(e.mapReadOnly());
    EXPECT_EQ(e.mem(), nullptr);
    EXPECT_EQ(e.length(), 0u);
    EXPECT_FALSE(e.isMapped());
}

TEST(FileMapper, OnlyRegularFilesAreOpened) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_TRUE(makeFifo(fifo));
    // Opening a FIFO would wait for its other end: the test would hang here.
    XFileMapper pipe(fifo);
    EXPECT_FALSE(pipe.mapReadOnly());
    EXPECT_FALSE(pipe.mapReadWrite());
    EXPECT_EQ(pipe.mem(), nullptr);

    XFileMapper folder(dir.path());
    EXPECT_FALSE(folder.mapReadOnly());
    EXPECT_FALSE(folder.mapReadWrite());

    // Opening for reading must not create the file, in contrast to mapReadWrite, which does so for
    // a new path.
    XFileMapper missing(dir.filePath(QStringLiteral("missing")));
    EXPECT_FALSE(missing.mapReadOnly());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing"))));

    XFileMapper unnamed;
    EXPECT_FALSE(unnamed.mapReadOnly());
}

TEST(FileMapper, WriteInPlaceThroughAReadWriteMapping) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("out.bin"));
    {
        // The inner block ends the writer's life before the file is read back below.
        XFileMapper writer;
        writer.setFileName(path);
        ASSERT_TRUE(writer.mapReadWrite());  // creates the file
        // The new file has no bytes, and an empty file gives no mapping, so it must get its size
        // before the first mem() call.
        ASSERT_TRUE(writer.resize(6));
        ASSERT_NE(writer.mem(), nullptr);
        EXPECT_TRUE(writer.setMem("abcdef", 6));
        // Eight bytes do not fit the six mapped ones. The block is refused as a whole, not cut:
        // the contents are still "abcdef" further down.
        EXPECT_FALSE(writer.setMem("toolong!", 8));
        // A resize after mapping leaves the mapping as it was.
        ASSERT_TRUE(writer.resize(10));
        // From here the two lengths differ: length() follows the file, now 10, while the mapping
        // keeps 6. lastChar() goes by the mapping, so it gives index 5, the f, not the zero at
        // index 9.
        EXPECT_EQ(writer.length(), 10u);
        EXPECT_EQ(writer.mappedLength(), 6u);
        EXPECT_EQ(*writer.lastChar(), 'f');
        EXPECT_EQ(QByteArray(writer.createByteArray()), QByteArray("abcdef"));
    }  // the destructor unmaps and closes
    // The four bytes added by the second resize read as zeros; the explicit 10 keeps them in the
    // expected array, which would otherwise end at the first zero.
    EXPECT_EQ(readFile(path), QByteArray("abcdef\0\0\0\0", 10));
}

// Writes each row's bytes to a file and checks the guess through both overloads, by path and by
// QFileInfo.
TEST(IsTextFile, Table) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Longer than 1,024 bytes, so that a control byte can be placed on either side of that limit.
    const QByteArray letters(1100, 'a');
    struct Row {
        const char* name;
        QByteArray bytes;
        bool text;
    };
    // Index 1023 is the 1,024th byte and still counts against the file; index 1024 is past the
    // examined part and does not. Rows with a zero byte inside pass their length, or the array
    // would stop at it. The umlauts literal is split after \x9F because the following e would be
    // read as one more hex digit.
    const Row rows[] = {
        {"one zero byte", QByteArray(1, '\0'), false},
        {"the letter A", "A", true},
        {"umlauts",
         "Gr\xC3\xBC\xC3\x9F"
         "e aus K\xC3\xB6ln\r\n\tund \xC3\xA4\b",
         true},
        {"Latin-1 bytes", "caf\xE9\n", true},
        {"form feed as 1,024th byte", withByteAt(letters, 1023, '\f'), false},
        {"form feed as 1,025th byte", withByteAt(letters, 1024, '\f'), true},
        {"escape", "text\x1B[0m", false},
        {"vertical tab", "a\vb", false},
        {"DEL is text", "a\x7F", true},
        {"<!xml start wins", QByteArray("<!xml ver\0sion", 14), true},
        {"<!DOCTYPE start wins", QByteArray("<!DOCTYPE \x01html", 15), true},
        {"<?xml is examined", QByteArray("<?xml ver\0sion", 14), false},
        {"<!xml needs more than 8 bytes", QByteArray("<!xml\0", 6), false},
        {"empty", "", false},
    };
    // Gives each row its own file, t0 to t13, so no row reads bytes left by another.
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(vektest::rowLabel(rows, r));
        const QString path = dir.filePath(QStringLiteral("t%1").arg(n++));
        writeFile(path, r.bytes);
        EXPECT_EQ(vek::is_text_file(path), r.text) << r.name;
        EXPECT_EQ(vek::is_text_file(QFileInfo(path)), r.text) << r.name;
    }
    EXPECT_FALSE(vek::is_text_file(dir.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(vek::is_text_file(dir.path()));

    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_TRUE(makeFifo(fifo));
    EXPECT_FALSE(vek::is_text_file(fifo));
}

TEST(MemFile, FromFileEndsInOneNulCharacter) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ab = dir.filePath(QStringLiteral("ab.txt"));
    writeFile(ab, "ab");
    const QString text = vek::XMemFile::fromFile(ab);
    ASSERT_EQ(text.size(), 3);
    // The closing NUL is part of the string and counts in its size: two letters give size 3. Code
    // that compares or joins the result has to allow for it.
    EXPECT_EQ(text, QString::fromUtf8("ab", 2) + QChar(0));
    EXPECT_EQ(vek::XMemFile::fromFile(QFileInfo(ab)), text);
    const QString utf8 = dir.filePath(QStringLiteral("u.txt"));
    writeFile(utf8, "gr\xC3\xBC\xC3\x9F");
    // The bytes are decoded as UTF-8: six of them become four characters, then the NUL follows.
    EXPECT_EQ(vek::XMemFile::fromFile(utf8), QString::fromUtf8("gr\xC3\xBC\xC3\x9F") + QChar(0));

    const QString empty = dir.filePath(QStringLiteral("empty.txt"));
    writeFile(empty, "");
    // No NUL is added here. An empty file and one that cannot be read give the same empty string,
    // so the result alone does not tell them apart.
    EXPECT_TRUE(vek::XMemFile::fromFile(empty).isEmpty());
    EXPECT_TRUE(vek::XMemFile::fromFile(dir.filePath(QStringLiteral("none"))).isEmpty());
    EXPECT_TRUE(vek::XMemFile::fromFile(dir.path()).isEmpty());
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_TRUE(makeFifo(fifo));
    EXPECT_TRUE(vek::XMemFile::fromFile(fifo).isEmpty());  // must not wait for a writer
}

// The second argument limits the bytes read, and 0 means the whole file. Only the whole load is
// seen to set the MIME type and its url.
TEST(MemFile, LoadFromFileSetsTheMimeTypeOnlyForWholeFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath(QStringLiteral("Picture.PNG"));
    // Eight signature bytes and 15 more make the 23 checked below.
    writeFile(png, QByteArray("\x89PNG\r\n\x1A\n-and-more-bytes"));
    const QString txt = dir.filePath(QStringLiteral("notes.txt"));
    writeFile(txt, "plain text");

    vek::XMemFile file;
    EXPECT_FALSE(file.hasMimeType());
    ASSERT_TRUE(file.loadFromFile(png, 0));
    EXPECT_EQ(file.length(), 23u);
    EXPECT_TRUE(file.hasMimeType());
    EXPECT_EQ(file.getMimeType().type(), QStringLiteral("image"));
    EXPECT_EQ(file.getMimeType().subType(), QStringLiteral("png"));
    EXPECT_EQ(file.getMimeType().url(), png);

    // A part of another file: the bytes change, the MIME type stays.
    ASSERT_TRUE(file.loadFromFile(txt, 5));
    EXPECT_EQ(QByteArray(file.mem(), static_cast<int>(file.length())), QByteArray("plain"));
    EXPECT_EQ(file.getMimeType().subType(), QStringLiteral("png"));
    // A limit above the file's size is no error: the ten bytes there are loaded.
    ASSERT_TRUE(file.loadFromFile(txt, 100));
    EXPECT_EQ(file.asString(), QStringLiteral("plain text"));

    vek::XMemFile failed;
    EXPECT_FALSE(failed.loadFromFile(dir.filePath(QStringLiteral("missing.png")), 0));
    EXPECT_TRUE(failed.isVekError(vek::VEK_ERROR_CANNOT_READ_RESOURCE));
    vek::XMemFile emptyOne;
    const QString empty = dir.filePath(QStringLiteral("empty.bin"));
    writeFile(empty, "");
    // Loading nothing returns false yet sets no error, while a missing file does set one. Callers
    // need isOK() to tell the two apart.
    EXPECT_FALSE(emptyOne.loadFromFile(empty, 0));
    EXPECT_TRUE(emptyOne.isOK());
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_TRUE(makeFifo(fifo));
    vek::XMemFile fromFifo;
    EXPECT_FALSE(fromFifo.loadFromFile(fifo, 0));
    EXPECT_FALSE(fromFifo.loadFromFile(fifo, 10));
}

TEST(MemFile, ReplacingTheContentsClearsTheMimeType) {
    const vek::XMimeType png = vek::XMimeType::fromFileExtension(QStringLiteral("png"));
    ASSERT_TRUE(png.hasType());
    struct Step {
        const char* name;
        // A plain function pointer suffices because the lambdas below capture nothing.
        void (*run)(vek::XMemFile&);
    };
    const Step steps[] = {
        {"setString", [](vek::XMemFile& f) { f.setString("text"); }},
        {"set_raw_data", [](vek::XMemFile& f) { f.set_raw_data("raw", 3); }},
        {"set_raw_data of a byte array",
         [](vek::XMemFile& f) { f.set_raw_data(QByteArray("ba")); }},
        {"clear", [](vek::XMemFile& f) { f.clear(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(vektest::rowLabel(steps, step));
        // A fresh block per step, with its type set and checked first, so a cleared type can only
        // come from the step itself.
        vek::XMemFile file(QByteArray("bytes"));
        file.setMimeType(png);
        ASSERT_TRUE(file.hasMimeType());
        step.run(file);
        EXPECT_FALSE(file.hasMimeType()) << step.name;
    }
}

TEST(MemFile, CopiesAndMovesCarryBytesMimeTypeAndNumber) {
    vek::XMemFile original(QByteArray("content"));
    original.setMimeType(vek::XMimeType::fromFileExtension(QStringLiteral("png")));
    original.setVekError(vek::VEK_ERROR_OUT_OF_RANGE);
    // Kept in a variable because original is moved from later, while the number is still compared
    // after that.
    const unsigned int number = original.getCounterMemBlock();

    const vek::XMemFile copy(original);
    EXPECT_EQ(copy.getCounterMemBlock(), number);
    EXPECT_EQ(copy.asString(), QStringLiteral("content"));
    EXPECT_TRUE(copy.isVekError(vek::VEK_ERROR_OUT_OF_RANGE));
    EXPECT_EQ(copy.getMimeType().subType(), QStringLiteral("png"));
    // Different addresses show that the copy holds its own bytes.
    EXPECT_NE(copy.mem(), original.mem());

    vek::XMemFile assigned;
    assigned = original;
    EXPECT_EQ(assigned.getCounterMemBlock(), number);
    EXPECT_EQ(assigned.asString(), QStringLiteral("content"));
    EXPECT_TRUE(assigned.hasMimeType());

    vek::XMemFile moved(std::move(original));
    EXPECT_EQ(moved.getCounterMemBlock(), number);
    EXPECT_EQ(moved.asString(), QStringLiteral("content"));
    EXPECT_TRUE(moved.isVekError(vek::VEK_ERROR_OUT_OF_RANGE));
    EXPECT_TRUE(moved.hasMimeType());
    // The move takes the bytes and the error along, leaving the source with a null pointer and no
    // error.
    EXPECT_EQ(original.mem(), nullptr);
    EXPECT_TRUE(original.isOK());

    // Starts with contents and a number of its own, both of which the move assignment must
    // replace.
    vek::XMemFile target(QByteArray("old"));
    target = std::move(moved);
    EXPECT_EQ(target.getCounterMemBlock(), number);
    EXPECT_EQ(target.asString(), QStringLiteral("content"));
    EXPECT_TRUE(target.hasMimeType());
    EXPECT_TRUE(moved.isOK());

    // Every other constructor draws a number and starts without a MIME type.
    const vek::XMemFile a("zero-terminated");
    const vek::XMemFile b(std::string("std"));
    const vek::XMemFile c(QStringLiteral("text"));
    const vek::XMemFile d(4, 0x41);
    EXPECT_FALSE(a.hasMimeType() || b.hasMimeType() || c.hasMimeType() || d.hasMimeType());
    // The terminating zero is counted: 15 characters and one zero byte.
    EXPECT_EQ(a.length(), 16u);
    EXPECT_EQ(d.asString(), QStringLiteral("AAAA"));
    EXPECT_NE(a.getCounterMemBlock(), b.getCounterMemBlock());
}
