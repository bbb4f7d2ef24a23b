#include "ChildProcess.h"
#include "vek/IsTextFile.h"
#include "vek/MD5.h"
#include "vek/XByteArray.h"
#include "vek/XFileMapper.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>
#include <memory>

using vek::XFileMapper;

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool makeFifo(const QString& path) {
    return vektest::runProcess(QStringLiteral("mkfifo"), {path}).exitCode == 0;
}

QByteArray withByteAt(QByteArray bytes, int pos, char c) {
    bytes[pos] = c;
    return bytes;
}

}  // namespace

TEST(FileMapper, ReadOrderAndRefusals) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("m.txt"));
    writeFile(path, "mapped bytes");

    XFileMapper mapper(path);
    EXPECT_TRUE(mapper.isFileName(path));
    EXPECT_FALSE(mapper.isFileName(path.toUpper()));
    EXPECT_EQ(mapper.mem(), nullptr);  // "forgot to call 'mapReadOnly'"
    EXPECT_EQ(mapper.length(), 12u);   // known from the name alone
    EXPECT_EQ(mapper.lastChar(), nullptr);

    ASSERT_TRUE(mapper.mapReadOnly());
    EXPECT_FALSE(mapper.isMapped());
    EXPECT_FALSE(mapper.mapReadOnly());  // open, not mapped yet: refused
    EXPECT_FALSE(mapper.unMap());        // nothing mapped; the file stays open
    const char* p = mapper.mem();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(mapper.isMapped());
    EXPECT_EQ(mapper.mem(), p);  // mapped once
    EXPECT_EQ(QByteArray(p, 12), QByteArray("mapped bytes"));
    EXPECT_EQ(*mapper.lastChar(), 's');
    EXPECT_FALSE(mapper.mapReadOnly());
    EXPECT_FALSE(mapper.mapReadWrite());

    const vek::XByteArray copy = mapper.createByteArray();
    EXPECT_EQ(QByteArray(copy), QByteArray("mapped bytes"));
    EXPECT_EQ(mapper.createMD5(), vek::MD5(QStringLiteral("mapped bytes")));
    std::unique_ptr<const char[]> raw(static_cast<const XFileMapper&>(mapper).memCopy());
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(std::memcmp(raw.get(), "mapped bytes", 12), 0);
    // The same rendering as any block holding these bytes.
    EXPECT_EQ(mapper.toString(3, 2, true, true, true),
              vek::XByteArray(QByteArray("mapped bytes")).toString(3, 2, true, true, true));
    EXPECT_TRUE(mapper.toString(3, 2, true, false, false).startsWith(QStringLiteral("[12] = {map")));
    EXPECT_EQ(mapper.charAt(7), 'b');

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

    XFileMapper a{QFileInfo(one)};
    ASSERT_TRUE(a.mapReadOnly());
    const char* p = a.mem();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(a.lastChar(), p);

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
        XFileMapper writer;
        writer.setFileName(path);
        ASSERT_TRUE(writer.mapReadWrite());  // creates the file
        ASSERT_TRUE(writer.resize(6));
        ASSERT_NE(writer.mem(), nullptr);
        EXPECT_TRUE(writer.setMem("abcdef", 6));
        EXPECT_FALSE(writer.setMem("toolong!", 8));
        // A resize after mapping leaves the mapping as it was.
        ASSERT_TRUE(writer.resize(10));
        EXPECT_EQ(writer.length(), 10u);
        EXPECT_EQ(writer.mappedLength(), 6u);
        EXPECT_EQ(*writer.lastChar(), 'f');
        EXPECT_EQ(QByteArray(writer.createByteArray()), QByteArray("abcdef"));
    }  // the destructor unmaps and closes
    EXPECT_EQ(readFile(path), QByteArray("abcdef\0\0\0\0", 10));
}

TEST(IsTextFile, Table) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray letters(1100, 'a');
    struct Row {
        const char* name;
        QByteArray bytes;
        bool text;
    };
    const Row rows[] = {
        {"one zero byte", QByteArray(1, '\0'), false},
        {"the letter A", "A", true},
        {"umlauts", "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln\r\n\tund \xC3\xA4\b", true},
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
    int n = 0;
    for (const Row& r : rows) {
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
