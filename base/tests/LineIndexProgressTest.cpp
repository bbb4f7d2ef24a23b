// The progress-and-cancel hook of the line index: called on the building thread between
// chunks of the scan with rising byte counts; false empties the index and the call answers
// false. An index built with a hook equals the one built without.
#include "LoggedTest.h"
#include "CaptureAppender.h"
#include "LineIndexEntries.h"
#include "vek/XLineInfo.h"
#include "vek/XLineReaderDA.h"
#include "vek/XMem.h"
#include "vek/XThreadPool.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

using vek::XLineInfo;
using vek::XLineReaderDA;

using lineindextest::mixedBytes;
using lineindextest::sameEntries;
using vektest::writeFile;

// Tests that check log lines.
class LineIndexProgressLogged : public vektest::LoggedTest {};

namespace {

// The chunk sizes of the two ways to build: 0 keeps the default, so a file of a few MiB is
// scanned in one pass; 64 KiB builds it in chunks on the pool.
const std::uint64_t kChunkSizes[] = {0, 64u << 10};

struct Fixture {
    QTemporaryDir dir;
    QString path;
    QByteArray bytes;
    std::uint64_t size = 0;
    XLineReaderDA plain;  // indexed in one pass without a hook

    Fixture() : path(dir.filePath(QStringLiteral("mixed.txt"))), bytes(mixedBytes(10)) {
        size = static_cast<std::uint64_t>(bytes.size());
        writeFile(path, bytes);
    }
};

}  // namespace

TEST(LineIndexProgress, HookRunsOnThePoolThreadWithRisingBytesAndChangesNothing) {
    Fixture f;
    ASSERT_TRUE(f.plain.openFile(f.path, 65536, true));
    ASSERT_GT(f.plain.countLines(), 1000u);
    XLineReaderDA plain100;
    ASSERT_TRUE(plain100.openFile(f.path, 100, true));
    const vek::XMem mem = vektest::memOf(f.bytes);

    for (const std::uint64_t chunk : kChunkSizes) {
        SCOPED_TRACE(chunk);
        XLineReaderDA hooked;
        hooked.setParallelChunkSize(chunk);
        std::vector<std::uint64_t> seen;
        std::thread::id buildThread;
        bool otherThread = false;
        bool opened = false;
        const XLineReaderDA::ProgressHook hook = [&](std::uint64_t done) {
            if (std::this_thread::get_id() != buildThread) otherThread = true;
            seen.push_back(done);
            return true;
        };
        vek::XThreadPool::start_function_global([&] {
            buildThread = std::this_thread::get_id();
            opened = hooked.openFile(f.path, 65536, true, hook);
        });
        ASSERT_TRUE(vek::XThreadPool::wait_for_all(120000));
        EXPECT_TRUE(opened);
        EXPECT_NE(buildThread, std::this_thread::get_id());
        EXPECT_FALSE(otherThread);
        ASSERT_GE(seen.size(), 2u);
        EXPECT_LT(seen.front(), f.size);
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        EXPECT_EQ(seen.back(), f.size);
        EXPECT_TRUE(sameEntries(hooked.lineInfos(), f.plain.lineInfos()));

        // Re-wrapped with another maximum, here on this thread.
        buildThread = std::this_thread::get_id();
        seen.clear();
        EXPECT_TRUE(hooked.re_load(100, hook));
        EXPECT_FALSE(otherThread);
        ASSERT_GE(seen.size(), 2u);
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        EXPECT_EQ(seen.back(), f.size);
        EXPECT_TRUE(sameEntries(hooked.lineInfos(), plain100.lineInfos()));

        // A memory block is read the same way.
        XLineReaderDA fromMemory;
        fromMemory.setParallelChunkSize(chunk);
        fromMemory.setMemory(mem, 100);
        seen.clear();
        EXPECT_TRUE(fromMemory.re_load(100, hook));
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), f.size);
        EXPECT_TRUE(sameEntries(fromMemory.lineInfos(), plain100.lineInfos()));
    }
}

TEST(LineIndexProgress, FalseCancelsEmptiesTheIndexAndKeepsTheReaderUsable) {
    Fixture f;
    ASSERT_TRUE(f.plain.openFile(f.path, 65536, true));
    struct Case {
        const char* name;
        bool onReload;
        bool atLastCall;  // else at the first
    };
    const Case cases[] = {{"open, first call", false, false},
                          {"open, last call", false, true},
                          {"re_load, first call", true, false},
                          {"re_load, last call", true, true}};
    for (const std::uint64_t chunk : kChunkSizes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(chunk);
            int calls = 0;
            const std::uint64_t size = f.size;
            const bool atLast = c.atLastCall;
            const XLineReaderDA::ProgressHook cancel = [&calls, size, atLast](std::uint64_t done) {
                ++calls;
                return atLast && done < size;
            };
            XLineReaderDA reader;
            reader.setParallelChunkSize(chunk);
            if (c.onReload) {
                ASSERT_TRUE(reader.openFile(f.path, 65536, true));
                EXPECT_FALSE(reader.re_load(65536, cancel));
            } else {
                EXPECT_FALSE(reader.openFile(f.path, 65536, true, cancel));
            }
            EXPECT_EQ(reader.countLines(), 0u);
            EXPECT_TRUE(reader.lineInfos().empty());
            EXPECT_TRUE(reader.lineAt(0).isEmpty());
            if (atLast) {
                EXPECT_GE(calls, 2);
            } else {
                EXPECT_EQ(calls, 1);
            }
            // Cancelling is no fault: the file stays mapped and a later build is complete.
            EXPECT_TRUE(reader.isOpen());
            EXPECT_TRUE(reader.re_load(65536));
            EXPECT_TRUE(sameEntries(reader.lineInfos(), f.plain.lineInfos()));
        }
    }
}

TEST_F(LineIndexProgressLogged, FileCutWhileTheHookRunsFailsCleanly) {
    for (const std::uint64_t chunk : kChunkSizes) {
        SCOPED_TRACE(chunk);
        log.flush();
        log->clear();
        Fixture f;
        XLineReaderDA reader;
        reader.setParallelChunkSize(chunk);
        std::vector<std::uint64_t> seen;
        const bool opened = reader.openFile(f.path, 65536, true, [&](std::uint64_t done) {
            if (seen.empty()) {
                EXPECT_TRUE(QFile::resize(f.path, 0));
            }
            seen.push_back(done);
            return true;
        });
        ASSERT_FALSE(seen.empty());
        ASSERT_LT(seen.front(), f.size);  // else nothing was left to read after the cut
        EXPECT_FALSE(opened);
        EXPECT_EQ(reader.countLines(), 0u);
        EXPECT_FALSE(reader.isOpen());
        EXPECT_FALSE(reader.re_load(65536));
        log.flush();
        EXPECT_EQ(log->count(QStringLiteral("cannot be read any more")), 1);
    }
}
