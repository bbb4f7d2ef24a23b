/*
 * Checks how a ReadStream delivers bytes, blocks and lines from a buffer of fixed size, which it
 * refills from a receiver or, without one, reads as it stands. An in-memory receiver with a chosen
 * chunk size puts the refills at awkward places, and ReceiverFile is tested alone and behind a
 * stream. Receivers used by a stream are locals declared before it, so they outlive it. Captured
 * log lines are looked at only after a flush.
 */
#include "CaptureAppender.h"
#include "TestFiles.h"
#include "vek/ReadStream.h"
#include "vek/ReceiverFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <memory>

using vek::ReadStream;
using vek::ReceiverFile;

namespace {

// Hands out fixed bytes in chunks of at most chunk bytes; counts its deletion.
class ChunkReceiver : public vek::AbstractReceiver {
public:
    // The counter is optional and belongs to the caller; it must outlive the receiver, whose
    // destructor increments it.
    ChunkReceiver(QByteArray bytes, int chunk, int* deleted = nullptr)
        : bytes_(std::move(bytes)), chunk_(chunk), deleted_(deleted) {}
    ~ChunkReceiver() override {
        if (deleted_) ++*deleted_;
    }
    int receive(void* buffer, int length, int) override {
        // The least of the caller's room, the chunk limit and the bytes left. Seven bytes with a
        // chunk of 3 and room for 16 come as 3, 3, 1 and then 0 for the end.
        const int n = std::min({length, chunk_, bytes_.size() - pos_});
        if (n <= 0) return 0;
        std::memcpy(buffer, bytes_.constData() + pos_, static_cast<size_t>(n));
        pos_ += n;
        return n;
    }
    int closeReceiver() override { return 0; }

private:
    QByteArray bytes_;
    int chunk_;
    int pos_ = 0;
    int* deleted_;
};

}  // namespace

TEST(ReadStream, WithoutReceiverReadsItsOwnBuffer) {
    ReadStream zeros(nullptr, 8);
    EXPECT_EQ(zeros.size(), 8u);
    // The position is the index of the last byte read, so before the first read it is one below
    // zero, wrapped to the largest unsigned value.
    EXPECT_EQ(zeros.pos(), ~0ull);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(zeros.readByte(), 0);
    EXPECT_EQ(zeros.readByte(), -1);

    ReadStream letters(nullptr, 8);
    letters.fill_ABC();
    QByteArray got;
    for (int c = letters.readByte(); c >= 0; c = letters.readByte()) got.append(char(c));
    EXPECT_EQ(got, QByteArray("ABCDEFGH"));
    // The loop's ninth read failed with -1 and did not move the position past the last byte.
    EXPECT_EQ(letters.pos(), 7u);
    // Rewinds without clearing: the letters can be read a second time.
    letters.reset();
    EXPECT_EQ(letters.countCanRead(), 8);
    char block[20] = {};
    EXPECT_EQ(letters.read(block, 20), 8);  // only what the chunk holds
    EXPECT_EQ(QByteArray(block, 8), QByteArray("ABCDEFGH"));
    // An exhausted buffer gives 0; -1 is kept for an invalid count, as checked below.
    EXPECT_EQ(letters.read(block, 3), 0);
    EXPECT_FALSE(letters.canReceive());

    ReadStream digits(nullptr, 12);
    digits.fill_0123456789();
    QByteArray d(12, '\0');
    EXPECT_EQ(digits.read(d.data(), 12), 12);
    EXPECT_EQ(d, QByteArray("012345678901"));
    // Filling also rewinds: the stream had been read to its end, yet the next byte is available.
    digits.fill('x');
    EXPECT_EQ(digits.readByte(), 'x');

    vektest::CaptureLogger log;
    EXPECT_EQ(digits.read(block, -1), -1);
    log.flush();
    EXPECT_TRUE(log->contains(QStringLiteral("ReadStream::read, n == -1")));
}

TEST(ReadStream, LinesComeWholeWhateverTheChunks) {
    // A chunk of 3 ends between the carriage return and the line feed, a chunk of 1 refills for
    // each byte, and 100 holds the whole text.
    for (int chunk : {1, 3, 100}) {
        SCOPED_TRACE(chunk);
        ChunkReceiver source(QByteArray("ab\r\ncd\n"), chunk);
        ReadStream stream(&source, 16);
        // Starts as true to show that a successful read clears it.
        bool error = true;
        EXPECT_EQ(stream.readString(error), QStringLiteral("ab"));
        EXPECT_FALSE(error);
        EXPECT_EQ(stream.readString(error), QStringLiteral("cd"));
        EXPECT_FALSE(error);
        // A null QString equals an empty one, so only the error flag tells the end of the data
        // from an empty line.
        EXPECT_EQ(stream.readString(error), QString());
        EXPECT_TRUE(error);
    }
}

TEST(ReadStream, HighBytesAndLongLines) {
    bool error = false;
    {
        // A byte above 127 makes the line fail as a whole; the letters before it are not returned.
        // The literal is split because the c would otherwise count as a digit of the hex escape.
        ChunkReceiver source(QByteArray("ab\xC3\xA4" "c\n"), 3);
        ReadStream stream(&source, 16);
        EXPECT_EQ(stream.readString(error), QString());
        EXPECT_TRUE(error);
    }
    {
        ChunkReceiver source(QByteArray("\xFF\x80" "a"), 16);
        ReadStream stream(&source, 16);
        EXPECT_EQ(stream.readByte(), 255);  // never mistaken for the end
        EXPECT_EQ(stream.readByte(), 128);
        EXPECT_EQ(stream.readByte(), 'a');
        EXPECT_EQ(stream.readByte(), -1);
    }
    vektest::CaptureLogger log;
    ChunkReceiver source(QByteArray("abcdefghij\nxy\n"), 4);
    // The size also limits a line to 4 characters. The byte that shows a line is too long is
    // consumed and lost: e after abcd, j after fghi. The line feed then comes first and gives an
    // empty line. Two cuts make the two log entries.
    ReadStream stream(&source, 4);
    EXPECT_EQ(stream.readString(error), QStringLiteral("abcd"));
    EXPECT_FALSE(error);
    EXPECT_EQ(stream.readString(error), QStringLiteral("fghi"));  // 'e' was the byte in hand
    EXPECT_EQ(stream.readString(error), QStringLiteral(""));
    EXPECT_EQ(stream.readString(error), QStringLiteral("xy"));
    log.flush();
    EXPECT_EQ(log->count(QStringLiteral("string tooo long:4")), 2);
}

TEST(ReadStream, DeletedThroughTheReceiverInterface) {
    int deleted = 0;
    // Deleting through the base pointer reaches the derived destructor only because the base's is
    // virtual.
    std::unique_ptr<vek::AbstractReceiver> source(new ChunkReceiver("x", 1, &deleted));
    source.reset();
    EXPECT_EQ(deleted, 1);
    std::unique_ptr<vek::AbstractReceiver> file(new ReceiverFile());
    file.reset();  // the sanitizer checks the size of what is freed
}

TEST(ReceiverFile, HandsOutTheFileInChunks) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A Cyrillic name: the file is opened by its encoded name, not a Latin-1 one.
    const QString path = dir.filePath(QStringLiteral("данные.bin"));
    vektest::writeFile(path, QByteArray("0123456789"));
    ReceiverFile file;
    ASSERT_TRUE(file.openFile(path));
    char buffer[8];
    EXPECT_EQ(file.receive(buffer, 4, 0), 4);
    EXPECT_EQ(QByteArray(buffer, 4), QByteArray("0123"));
    EXPECT_EQ(file.receive(buffer, 4, 0), 4);
    EXPECT_EQ(file.receive(buffer, 4, 0), 2);
    EXPECT_EQ(QByteArray(buffer, 2), QByteArray("89"));
    // At the end of the file this receiver answers -1, where the in-memory one above answers 0; a
    // stream has to take both as the end.
    EXPECT_EQ(file.receive(buffer, 4, 0), -1);
    EXPECT_EQ(file.closeReceiver(), 0);

    // Through a stream, line by line.
    const QString lines = dir.filePath(QStringLiteral("lines.txt"));
    vektest::writeFile(lines, QByteArray("one\r\ntwo\nthree\n"));
    ReceiverFile source;
    ASSERT_TRUE(source.openFile(lines));
    // The first chunk is "one" with its carriage return, so the line feed comes with the next.
    // "three" is one letter over the limit: its last e is lost and an empty line follows.
    ReadStream stream(&source, 4);
    bool error = false;
    EXPECT_EQ(stream.readString(error), QStringLiteral("one"));
    EXPECT_EQ(stream.readString(error), QStringLiteral("two"));
    EXPECT_EQ(stream.readString(error), QStringLiteral("thre"));
    EXPECT_EQ(stream.readString(error), QStringLiteral(""));
    EXPECT_EQ(stream.readString(error), QString());
    EXPECT_TRUE(error);
}

TEST(ReceiverFile, MissingFileAndFailedRead) {
    vektest::CaptureLogger log;
    ReceiverFile missing;
    EXPECT_FALSE(missing.openFile(QStringLiteral("/nonexistent")));
    char buffer[4];
    // Without an open file the answer is the same -1 as at the end of one.
    EXPECT_EQ(missing.receive(buffer, 4, 0), -1);
    log.flush();
    EXPECT_TRUE(log->contains(QStringLiteral("ReceiverFile::open, problems open file '/nonexistent'")));

    // A folder opens with the C library but cannot be read: the receiver gives 0 after its
    // waits and closes itself.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("sub"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // A static setting shared by all receivers; it shortens the waits after a failed read so the
    // test stays quick.
    ReceiverFile::failedReadWaitMs = 10;
    ReceiverFile broken;
    if (!broken.openFile(folder)) GTEST_SKIP() << "the C library refuses to open a folder here";
    // A folder's length is its size on disk, so there is something "left" to read.
    const int r = broken.receive(buffer, 4, 0);
    // With no length reported, the folder looks like a file already at its end, and the failing
    // read is never tried.
    if (r == -1) GTEST_SKIP() << "the folder reports no length here";
    EXPECT_EQ(r, 0);
    EXPECT_EQ(broken.receive(buffer, 4, 0), -1);  // closed now
    log.flush();
    EXPECT_TRUE(log->contains(QStringLiteral("try to close file")));
}
