/*
 * Checks the Base64 text conversion, the copy of a string into a plain char buffer and an
 * allocator that counts the bytes it has handed out. The conversion goes through UTF-8 in both
 * directions, while the buffer copy keeps one byte per UTF-16 unit. The allocator's counter is
 * shared by the whole process, so its tests note the value at the start and compare against that.
 * Blocks must be given back with the size they were asked for, since that is what the counter goes
 * down by.
 */
#include "TableRows.h"
#include "vek/Base64.h"
#include "vek/MemoryAllocator.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

TEST(Base64, EncodeAndDecode) {
    struct Case {
        QString text;
        QString base64;
    };
    const Case cases[] = {
        {QString(), QString()},
        {QStringLiteral("f"), QStringLiteral("Zg==")},
        {QStringLiteral("fo"), QStringLiteral("Zm8=")},
        {QStringLiteral("foobar"), QStringLiteral("Zm9vYmFy")},
        {QString(QChar(0xE4)), QStringLiteral("w6Q=")},  // the two UTF-8 bytes C3 A4
        {QString::fromUtf8("Grüße, 世界 😀"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        const QString encoded = vek::base64_encode(c.text);
        // Rows with a null expected text, the first and the last, are checked only by the way
        // there and back.
        if (!c.base64.isNull()) {
            EXPECT_EQ(encoded, c.base64) << c.text.toStdString();
        }
        EXPECT_FALSE(encoded.contains('\n'));
        EXPECT_EQ(vek::base64_decode(encoded), c.text) << c.text.toStdString();
    }
    EXPECT_TRUE(vek::base64_decode(QString()).isEmpty());
    // Characters outside the alphabet are skipped.
    EXPECT_EQ(vek::base64_decode(QStringLiteral("Zm9v\nYmFy")), QStringLiteral("foobar"));
}

// The size includes the terminator: with 4, three of the ten digits fit; with 1, only the
// terminator does.
TEST(QStringToCharBuffer, CopiesWhatFitsAndTerminates) {
    struct Case {
        QString text;
        int size;
        QByteArray want;
    };
    const Case cases[] = {
        {QStringLiteral("0123456789"), 4, "012"},
        {QStringLiteral("0123456789"), 1, ""},
        {QStringLiteral("abc"), 4, "abc"},
        {QStringLiteral("abc"), 100, "abc"},
        {QString(), 5, ""},
        {QString(QChar(0x4E16)) + QChar(0xE4), 8, QByteArray("\x16\xE4")},  // low byte of each unit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        char buffer[128];
        // The buffer is filled first so that untouched bytes can be told from written ones. The
        // byte behind the terminator must still be 'x', even with size 100, so the rest is not
        // padded with zeros.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(vek::qStringTo_char_buffer(c.text, buffer, c.size), buffer);
        EXPECT_EQ(QByteArray(buffer), c.want) << c.text.toStdString() << " size " << c.size;
        EXPECT_EQ(buffer[c.want.size() + 1], 'x') << "wrote past the terminator";
    }
}

TEST(MemoryAllocator, CountsBlocks) {
    const uint64_t before = vek::MemoryAllocator::allocatedMemory();
    void* p = vek::MemoryAllocator::getMemory(100);
    ASSERT_NE(p, nullptr);
    std::memset(p, 0xAB, 100);
    EXPECT_EQ(vek::MemoryAllocator::allocatedMemory(), before + 100);
    EXPECT_TRUE(vek::MemoryAllocator::freeMemory(p, 100));
    EXPECT_EQ(vek::MemoryAllocator::allocatedMemory(), before);
}

// Sizes of 2^63 and above cannot be met. A failed request must not be counted, and freeing null
// reports false without taking its 10 bytes off the counter.
TEST(MemoryAllocator, ImpossibleSizeGivesNullAndKeepsTheCounter) {
    const uint64_t before = vek::MemoryAllocator::allocatedMemory();
    for (uint64_t size : {UINT64_MAX, UINT64_MAX / 2 + 1}) {
        EXPECT_EQ(vek::MemoryAllocator::getMemory(size), nullptr);
        EXPECT_EQ(vek::MemoryAllocator::allocatedMemory(), before);
    }
    EXPECT_FALSE(vek::MemoryAllocator::freeMemory(nullptr, 10));
    EXPECT_EQ(vek::MemoryAllocator::allocatedMemory(), before);
}

// Each thread allocates and frees blocks of 1 to 64 bytes at the same time as the others. A lost
// update of the counter would show in the sum, which must be eight blocks of 10 bytes.
TEST(MemoryAllocator, CounterStaysExactUnderParallelUse) {
    const uint64_t before = vek::MemoryAllocator::allocatedMemory();
    std::vector<std::thread> threads;
    // Sized before the threads start, so the vector never moves and each thread writes its own
    // element without a lock.
    std::vector<void*> kept(8, nullptr);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &kept] {
            for (int i = 0; i < 2000; ++i) {
                const uint64_t size = 1 + uint64_t((i * 7 + t) % 64);
                void* p = vek::MemoryAllocator::getMemory(size);
                if (p) vek::MemoryAllocator::freeMemory(p, size);
            }
            // One block per thread stays to show the sum.
            kept[t] = vek::MemoryAllocator::getMemory(10);
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(vek::MemoryAllocator::allocatedMemory(), before + 80);
    for (void* p : kept) EXPECT_TRUE(vek::MemoryAllocator::freeMemory(p, 10));
    EXPECT_EQ(vek::MemoryAllocator::allocatedMemory(), before);
}
