// Shared memory segments as memory blocks: creation, copies in and out under the segment's
// lock, a second object on the same key, and the refusals of a detached object.
#include "CaptureAppender.h"
#include "TestFiles.h"
#include "vek/XByteArray.h"
#include "vek/XMem.h"
#include "vek/XSharedMemory.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

#include <gtest/gtest.h>

using vek::XByteArray;
using vek::XMem;
using vek::XSharedMemory;

namespace {

// Segments outlive a crashed test on some systems; a key of its own per run keeps runs apart.
QString uniqueKey(const char* what) {
    return QStringLiteral("vek-test-shm-%1-%2-%3")
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::system()->generate64(), 0, 16)
        .arg(QLatin1String(what));
}

// System V keys hold only 16 bits of the key file's inode, so a block that a killed program
// left behind can own the key of a fresh name. Such a name is passed over for the next one;
// every other failure is the test's. The key files of taken names (the toolkit keeps them) go
// at the end: removed at once, their inodes could come back for the next name.
::testing::AssertionResult createUnderAFreeKey(XSharedMemory& segment, const char* what,
                                               const QByteArray& bytes) {
    QStringList taken;
    ::testing::AssertionResult result = ::testing::AssertionFailure() << "no free key in 20 names";
    for (int attempt = 0; attempt < 20; ++attempt) {
        segment.setKey(uniqueKey(what));
        if (segment.writeCreateMem(vektest::memOf(bytes))) {
            result = ::testing::AssertionSuccess();
            break;
        }
        if (segment.error() != QSharedMemory::AlreadyExists) {
            result = ::testing::AssertionFailure() << segment.toString().toStdString();
            break;
        }
        taken << segment.nativeKey();
    }
    for (const QString& file : taken) QFile::remove(file);
    return result;
}

QByteArray bytesOf(const XSharedMemory& segment) {
    return QByteArray(segment.mem(), int(segment.length()));
}

}  // namespace

TEST(SharedMemory, EmptySourceCreatesNothing) {
    vektest::CaptureLogger log;
    const QString key = uniqueKey("empty");
    XSharedMemory writer(key, nullptr);
    EXPECT_FALSE(writer.writeCreateMem(XMem()));
    EXPECT_FALSE(writer.isAttached());
    XSharedMemory reader(key, nullptr);
    EXPECT_FALSE(reader.attach());  // no segment exists for the key
    EXPECT_EQ(log->count(QStringLiteral("XSharedMemory::writeCreateMem")), 0);
}

TEST(SharedMemory, SecondObjectAttachesAndReadsTheBytes) {
    vektest::CaptureLogger log;
    const QByteArray payload = QByteArrayLiteral("shared \x00 bytes \xff end");
    XSharedMemory writer;
    ASSERT_TRUE(createUnderAFreeKey(writer, "share", payload));
    const QString key = writer.key();
    EXPECT_TRUE(writer.isAttached());
    EXPECT_EQ(writer.toString(), QStringLiteral("attached, size:%1").arg(writer.size()));
    EXPECT_TRUE(log->waitFor(
        QStringLiteral("XSharedMemory::writeCreateMem, size is now:%1").arg(writer.size())));

    XSharedMemory reader(key, nullptr);
    ASSERT_TRUE(reader.attach());
    ASSERT_GE(reader.length(), std::uint64_t(payload.size()));
    EXPECT_EQ(bytesOf(reader).left(payload.size()), payload);

    // An owned block takes the whole segment, as long as the segment says.
    XMem target;
    ASSERT_TRUE(reader.readMem(target));
    EXPECT_EQ(target.length(), reader.length());
    EXPECT_EQ(QByteArray(target.mem(), payload.size()), payload);

    const XByteArray copy = reader.createByteArray();
    EXPECT_EQ(copy.left(payload.size()), payload);
    EXPECT_EQ(std::uint64_t(copy.size()), reader.length());

    // What one object writes, the other sees.
    ASSERT_TRUE(reader.writeMem(vektest::memOf(QByteArrayLiteral("SHARED"))));
    EXPECT_EQ(bytesOf(writer).left(payload.size()), QByteArray("SHARED") + payload.mid(6));
}

TEST(SharedMemory, SecondCreatorOfTheKeyFails) {
    vektest::CaptureLogger log;
    XSharedMemory first;
    ASSERT_TRUE(createUnderAFreeKey(first, "twice", "first"));
    XSharedMemory second(first.key(), nullptr);
    EXPECT_FALSE(second.writeCreateMem(vektest::memOf("second")));
    EXPECT_FALSE(second.isAttached());
    EXPECT_NE(second.error(), QSharedMemory::NoError);
    EXPECT_TRUE(log->waitFor(
        QStringLiteral("XSharedMemory::writeCreateMem, cannot create_growable shared memory 6 "
                       "bytes, err:") +
        second.errorString()));
    // The first segment keeps its contents.
    EXPECT_EQ(bytesOf(first).left(5), QByteArray("first"));
}

TEST(SharedMemory, WriteMemLongerAndShorterSources) {
    vektest::CaptureLogger log;
    XSharedMemory segment;
    ASSERT_TRUE(createUnderAFreeKey(segment, "write", "0123456789"));
    const int size = segment.size();
    const QByteArray before = bytesOf(segment);

    // One byte more than the segment holds: refused, nothing changes.
    EXPECT_FALSE(segment.writeMem(vektest::memOf(QByteArray(size + 1, 'x'))));
    EXPECT_EQ(bytesOf(segment), before);
    EXPECT_TRUE(log->waitFor(
        QStringLiteral("XSharedMemory::writeMem, xmem.size() > sharedMem.Size(), %1 > %2")
            .arg(size + 1)
            .arg(size)));

    // A shorter source overwrites only the leading bytes.
    ASSERT_TRUE(segment.writeMem(vektest::memOf("abc")));
    EXPECT_EQ(bytesOf(segment), QByteArray("abc") + before.mid(3));

    // Exactly as long fits.
    ASSERT_TRUE(segment.writeMem(vektest::memOf(QByteArray(size, 'z'))));
    EXPECT_EQ(bytesOf(segment), QByteArray(size, 'z'));
}

TEST(SharedMemory, DetachedObjectRefusesEveryCopy) {
    vektest::CaptureLogger log;
    XSharedMemory segment(uniqueKey("detached"), nullptr);
    XMem target(4, 'q');
    EXPECT_FALSE(segment.readMem(target));
    EXPECT_EQ(QByteArray(target.mem(), 4), QByteArray("qqqq"));
    EXPECT_FALSE(segment.writeMem(vektest::memOf("data")));
    EXPECT_TRUE(segment.createByteArray().isEmpty());
    EXPECT_EQ(segment.mem(), nullptr);
    EXPECT_EQ(segment.length(), 0u);
    EXPECT_EQ(segment.toString(), QStringLiteral("not attached"));
    EXPECT_TRUE(log->waitFor(QStringLiteral("XSharedMemory::createByteArray, not attached !")));
    EXPECT_EQ(log->count(QStringLiteral("XSharedMemory::readMem, NOT ATTACHED !, size:")), 1);
    EXPECT_EQ(log->count(QStringLiteral("XSharedMemory::writeMem, NOT ATTACHED !")), 1);

    // After a detach the same holds, and a failed attach shows its error text.
    ASSERT_TRUE(createUnderAFreeKey(segment, "detached", "data"));
    ASSERT_TRUE(segment.detach());
    EXPECT_FALSE(segment.readMem(target));
    EXPECT_TRUE(segment.toString().startsWith(QStringLiteral("not attached")));
    EXPECT_FALSE(segment.attach());  // the last detach removed the segment
    EXPECT_EQ(segment.toString(), QStringLiteral("not attached, ") + segment.errorString());
}

TEST(SharedMemory, ReadIntoATooSmallFixedBlockIsNoSuccess) {
    vektest::CaptureLogger log;
    XSharedMemory segment;
    ASSERT_TRUE(createUnderAFreeKey(segment, "small", "0123456789"));
    // A byte array does not grow through setMem: the read must say it failed.
    XByteArray small(2, 'a');
    EXPECT_FALSE(segment.readMem(small));
    EXPECT_EQ(QByteArray(small), QByteArray("aa"));
}

TEST(SharedMemory, LockerWithoutKeyWarnsAndHoldsNoLock) {
    vektest::CaptureLogger log;
    XSharedMemory segment;
    {
        vek::XLockerSharedMem locker(segment);
        EXPECT_FALSE(locker.isLocked());
    }
    EXPECT_TRUE(
        log->waitFor(QStringLiteral("XLockerSharedMem::XLockerSharedMem - locker problems, err:")));
    // Nothing was locked, so nothing is unlocked.
    EXPECT_EQ(log->count(QStringLiteral("un-locker problems")), 0);
    EXPECT_TRUE(vek::XLockerSharedMem::work);
}
