// The memory device, the counting device and size information.
#include "TableRows.h"
#include "XTreeTestLog.h"
#include "vek/MD5.h"
#include "vek/XByteArray.h"
#include "vek/XMem.h"
#include "vek/XMemoryWrapper.h"
#include "vek/XNullDevice.h"
#include "vek/XRamInfo.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <gtest/gtest.h>

using namespace xtreetest;
using vek::XByteArray;
using vek::XMem;
using vek::XMemoryWrapper;
using vek::XNullDevice;
using vek::XRamInfo;

namespace {

// The device calls a reader makes, reachable from the test.
class Wrapper : public XMemoryWrapper {
public:
    using XMemoryWrapper::XMemoryWrapper;
    using XMemoryWrapper::readData;
    using XMemoryWrapper::writeData;
};

// Makes the protected readData callable, so the test sees the answer of the device itself and not
// that of the checks QIODevice::read makes first.
class Counter : public XNullDevice {
public:
    using XNullDevice::XNullDevice;
    using XNullDevice::readData;
};

// Takes the digest from Qt, so the expected value does not depend on the MD5 class under test. The
// text is in upper case pairs separated by spaces, the form of hexdigest(true, true).
QString md5Hex(const QByteArray& bytes) {
    const QByteArray hex =
        QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper();
    QStringList pairs;
    for (int i = 0; i < hex.size(); i += 2) pairs << QString::fromLatin1(hex.mid(i, 2));
    return pairs.join(' ');
}

}  // namespace

TEST(MemoryWrapper, WritesStopAtTheEndOfTheMemory) {
    LogWatch log;
    char memory[10] = {};
    Wrapper device(memory, sizeof memory, QIODevice::WriteOnly);
    ASSERT_TRUE(device.isOpen());
    EXPECT_EQ(device.write("0123456789", 10), 10);
    EXPECT_TRUE(device.atEnd());
    // On a full device a write fails with -1 and an error line; it does not return 0 bytes
    // written.
    const Lines lines = log.run([&] { EXPECT_EQ(device.write("x", 1), -1); });
    EXPECT_TRUE(lines.has(
        ERR, "XMemoryWrapper::writeData, want to write:1 bytes but only:0 free bytes left"))
        << lines.dump();
    EXPECT_EQ(device.pos(), 10);
    EXPECT_EQ(QByteArray(memory, 10), QByteArray("0123456789"));

    // A write larger than the room left writes nothing at all.
    ASSERT_TRUE(device.seek(7));
    // From position 7 there is room for three bytes. Four are refused as a whole and the position
    // stays, while exactly three fit.
    EXPECT_EQ(device.write("abcd", 4), -1);
    EXPECT_EQ(device.pos(), 7);
    EXPECT_EQ(QByteArray(memory, 10), QByteArray("0123456789"));
    EXPECT_EQ(device.write("abc", 3), 3);
    EXPECT_EQ(QByteArray(memory, 10), QByteArray("0123456abc"));
}

TEST(MemoryWrapper, ReadsAndSeeksStayInsideTheMemory) {
    LogWatch log;
    char memory[] = "0123456789";
    // The array has eleven bytes with its closing zero. Passing 10 keeps that zero outside the
    // device.
    Wrapper device(memory, 10, QIODevice::ReadOnly);
    char buffer[16] = {};
    EXPECT_EQ(device.read(buffer, 4), 4);
    EXPECT_EQ(QByteArray(buffer, 4), QByteArray("0123"));
    EXPECT_EQ(device.read(buffer, 16), 6);  // only what is left
    EXPECT_EQ(device.pos(), 10);
    // Calls readData directly: at the end it answers -1 with a warning, not 0.
    const Lines atEnd = log.run([&] { EXPECT_EQ(device.readData(buffer, 1), -1); });
    EXPECT_TRUE(atEnd.has(WRN, "XMemoryWrapper::readData, EOF")) << atEnd.dump();

    struct Case {
        qint64 position;
        bool accepted;
    };
    // Positions from 0 up to and including the size are accepted, so 10 is valid as the end
    // although no byte can be read there. A refused seek must not move the device. The last row
    // leaves it at 3, which the checks below rely on: 10 - 3 = 7 bytes are available.
    for (const Case c : {Case{-1, false}, Case{11, false}, Case{1000, false}, Case{0, true},
                         Case{10, true}, Case{3, true}}) {
        const qint64 before = device.pos();
        EXPECT_EQ(device.seek(c.position), c.accepted) << c.position;
        EXPECT_EQ(device.pos(), c.accepted ? c.position : before) << c.position;
    }
    EXPECT_EQ(device.bytesAvailable(), 7);
    // Reads from the current position to the end, so reset is needed before the first bytes can be
    // read again.
    EXPECT_EQ(device.readString(), QString("3456789"));
    ASSERT_TRUE(device.reset());
    EXPECT_EQ(device.read(buffer, 2), 2);
    EXPECT_EQ(QByteArray(buffer, 2), QByteArray("01"));

    // With NotOpen the wrapper has its memory but stays closed, and seeking is refused with an
    // error line.
    Wrapper closed(memory, 10, QIODevice::NotOpen);
    const Lines notOpen = log.run([&] { EXPECT_FALSE(closed.seek(1)); });
    EXPECT_TRUE(notOpen.has(ERR, "XMemoryWrapper::seek, device not open")) << notOpen.dump();
}

TEST(MemoryWrapper, ByteArrayAndDigestCoverTheBytesSoFar) {
    LogWatch log;
    char memory[10] = {};
    XMemoryWrapper device(memory, sizeof memory, QIODevice::ReadWrite);
    XByteArray none;
    // The array covers the bytes from the start up to the current position. At position 0 there is
    // nothing to copy, which is reported as an error and gives an empty array.
    const Lines empty = log.run([&] { none = device.createByteArray(); });
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(empty.has(ERR, "XMemoryWrapper::createByteArray, posMemory() == 0"))
        << empty.dump();

    ASSERT_EQ(device.write("abcd", 4), 4);
    EXPECT_EQ(QByteArray(device.createByteArray()), QByteArray("abcd"));
    // The digest covers the same four bytes as the array, not the whole ten bytes of memory.
    EXPECT_EQ(device.createMD5().hexdigest(true, true), md5Hex("abcd"));
    EXPECT_TRUE(device.toString(5, 5, true, false, false).contains("abcd"));

    // Once an error is set, createByteArray returns nothing even though four bytes have been
    // written.
    device.setVekError(vek::VEK_ERROR_OUT_OF_RANGE);
    const Lines flagged = log.run([&] { EXPECT_TRUE(device.createByteArray().isEmpty()); });
    EXPECT_EQ(flagged.count("XMemoryWrapper::createByteArray, error: '"), 1) << flagged.dump();

    XMemoryWrapper closed(memory, sizeof memory, QIODevice::NotOpen);
    EXPECT_EQ(closed.toString(5, 5, true, true, true), QString("XMemoryWrapper is not open!"));
}

TEST(MemoryWrapper, MissingMemoryGivesAClosedDeviceNotAnExit) {
    LogWatch log;
    // A default XMem has no memory. The wrapper over it warns and stays closed, so callers have to
    // check isOpen after construction.
    XMem noBuffer;
    char buffer[4];
    Lines lines = log.run([&] {
        XMemoryWrapper overBlock(noBuffer, QIODevice::ReadOnly);
        EXPECT_FALSE(overBlock.isOpen());
        EXPECT_EQ(overBlock.read(buffer, 4), -1);  // the toolkit refuses a closed device
    });
    EXPECT_TRUE(lines.has(WRN, "XMemoryWrapper::XMemoryWrapper, pMem == nullptr")) << lines.dump();

    lines = log.run([&] {
        XMemoryWrapper overNull(nullptr, 10, QIODevice::ReadWrite);
        EXPECT_FALSE(overNull.isOpen());
        EXPECT_EQ(overNull.mem(), nullptr);
        // The size given was 10, but without memory the wrapper reports 0, so code that trusts
        // size does not touch the null pointer.
        EXPECT_EQ(overNull.size(), 0);
        EXPECT_FALSE(overNull.createMD5().isFinalized());
        // Moving a wrapper without memory is harmless too.
        XMemoryWrapper moved(std::move(overNull));
        EXPECT_EQ(moved.mem(), nullptr);
    });
    // Exactly one line for both objects: the constructor reports the null pointer and the move
    // does not repeat it.
    EXPECT_EQ(lines.count("XMemoryWrapper::XMemoryWrapper, mem == NULL"), 1) << lines.dump();
}

TEST(MemoryWrapper, MoveHandsOverTheMemoryAndPosition) {
    char memory[] = "0123456789";
    XMemoryWrapper first(memory, 10, QIODevice::ReadOnly);
    char buffer[4];
    ASSERT_EQ(first.read(buffer, 3), 3);
    // The memory, its size and the position move over, but the open state does not. The source is
    // left without memory and with size 0.
    XMemoryWrapper second(std::move(first));
    EXPECT_FALSE(second.isOpen());  // a new device starts closed
    EXPECT_EQ(first.mem(), nullptr);
    EXPECT_EQ(first.size(), 0);
    EXPECT_EQ(second.pos(), 3);
    EXPECT_EQ(second.size(), 10);

    XMemoryWrapper third(memory, 10, QIODevice::ReadOnly);
    // Move assignment takes memory and position from the source but keeps the target's open state.
    // The position is 3, from the first read, so the next two bytes are "34".
    third = std::move(second);
    EXPECT_TRUE(third.isOpen());  // keeps its own open state
    ASSERT_EQ(third.read(buffer, 2), 2);
    EXPECT_EQ(QByteArray(buffer, 2), QByteArray("34"));
}

TEST(MemoryWrapper, WritingOverASharedByteArrayLeavesTheOtherCopy) {
    XByteArray original(QByteArray("aaaa"));
    XByteArray shared = original;  // shares the bytes
    {
        // The wrapper writes through a raw pointer, so the array has to get its own copy of the
        // bytes first. Otherwise the original would read "bbaa" as well.
        XMemoryWrapper device(shared, QIODevice::WriteOnly);
        ASSERT_EQ(device.write("bb", 2), 2);
    }
    EXPECT_EQ(QByteArray(original), QByteArray("aaaa"));
    EXPECT_EQ(QByteArray(shared), QByteArray("bbaa"));

    XMem block(QByteArray("xyz"));
    XMemoryWrapper overBlock(block, QIODevice::ReadOnly);
    EXPECT_EQ(overBlock.size(), 3);
    EXPECT_EQ(overBlock.readString(), QString("xyz"));
}

TEST(NullDevice, CountsAndDigestsWhatIsWritten) {
    LogWatch log;
    // The argument switches the digest off, so this device merely counts: 3 + 5 = 8 bytes.
    XNullDevice plain(false);
    EXPECT_TRUE(plain.isOpen());
    EXPECT_EQ(plain.write("abc", 3), 3);
    EXPECT_EQ(plain.write("defgh", 5), 5);
    plain.finalizeWriting();
    const XRamInfo counted = plain.ramInfo();
    EXPECT_EQ(counted.size, 8);
    EXPECT_FALSE(counted.hasDigest());
    EXPECT_EQ(counted.toString(false), QString("size:8 bytes"));

    XNullDevice digesting;
    EXPECT_EQ(digesting.write("abcdefgh", 8), 8);
    // Called after the last write and before ramInfo, so that the digest is complete when it is
    // read.
    digesting.finalizeWriting();
    const XRamInfo withDigest = digesting.ramInfo();
    EXPECT_EQ(withDigest.md5.hexdigest(true, true), md5Hex("abcdefgh"));
    EXPECT_EQ(withDigest.toString(false), "size:8, md5-sum:" + md5Hex("abcdefgh"));

    XNullDevice big(false);
    const QByteArray chunk(1234567, 'z');
    EXPECT_EQ(big.write(chunk), chunk.size());
    // The points group the digits in threes, and the short form uses decimal megabytes: 1234567 /
    // 1000000 gives 1.23, where a divisor of 1048576 would give 1.18.
    EXPECT_EQ(big.toString(), QString("1.234.567 => 1.23 MB"));

    // Nothing can be read back: a read must not claim bytes.
    Counter counter(false);
    char buffer[8];
    const Lines lines = log.run([&] { EXPECT_EQ(counter.readData(buffer, 8), -1); });
    EXPECT_TRUE(lines.has(ERR, "XNullDevice::readData, useless !")) << lines.dump();
}

TEST(RamInfo, EqualityLooksAtSizeAndDigestOnly) {
    const vek::MD5 digestA(QString("a"));
    const vek::MD5 digestB(QString("b"));
    // Never finalized, so by the MD5 comparison it is unequal even to itself. Two entries without
    // a digest must still be equal, so XRamInfo cannot rely on that comparison alone.
    const vek::MD5 none;
    struct Case {
        const char* name;
        XRamInfo left, right;
        bool equal;
    };
    const Case cases[] = {
        {"both without digest, other times", {none, 8, 1}, {none, 8, 999}, true},
        {"one with, one without digest", {digestA, 8, 1}, {none, 8, 1}, false},
        {"same digest", {digestA, 8, 1}, {digestA, 8, 2}, true},
        {"other digest", {digestA, 8, 1}, {digestB, 8, 1}, false},
        {"other size", {none, 8, 1}, {none, 9, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        EXPECT_EQ(c.left == c.right, c.equal) << c.name;
        EXPECT_EQ(c.left != c.right, !c.equal) << c.name;
        // Equality has to give the same answer with the sides swapped, which matters most when
        // just one side has a digest.
        EXPECT_EQ(c.right == c.left, c.equal) << c.name;
    }
    // The default object converts to false. One with a size of 1 is valid even without digest and
    // time.
    EXPECT_FALSE(XRamInfo());
    EXPECT_TRUE(XRamInfo(none, 1, 0).isValid());
}

TEST(RamInfo, TextWithTime) {
    // A time of 0 has no finite rate, and the text says "inf" instead. The point in the size
    // groups thousands.
    const XRamInfo instant(vek::MD5(), 1234, 0);
    EXPECT_EQ(instant.toString(true),
              QString("size:1.234 bytes, delta t:0,000.000 sec, inf times / sec"));
    // The time is given in microseconds: 2000000 is written as 2,000.000 seconds, with the comma
    // before the fraction and a point between milliseconds and microseconds. One pass in two
    // seconds makes 0.5 per second.
    const XRamInfo slow(vek::MD5(), 1, 2000000);
    EXPECT_EQ(slow.toString(true),
              QString("size:1 bytes, delta t:2,000.000 sec, 0.500000 times / sec"));
}

TEST(RamInfo, OfABlockAndOfRawMemory) {
    XMem block(QByteArray("some bytes"));
    const XRamInfo info = block.createRamInfo();
    EXPECT_EQ(info.size, 10);
    EXPECT_EQ(info.md5.hexdigest(true, true), md5Hex("some bytes"));
    // The two objects come from separate calls and may hold different times; they are equal
    // because the time does not count.
    EXPECT_EQ(info, XRamInfo::ramInfoFromRawMemory(block.mem(), block.length()));

    // A block without memory gives size 0 and an object that converts to false, so callers can
    // test it directly.
    const XRamInfo nothing = XMem().createRamInfo();
    EXPECT_EQ(nothing.size, 0);
    EXPECT_FALSE(nothing);
}
