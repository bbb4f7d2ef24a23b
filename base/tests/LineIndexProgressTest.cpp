// The progress-and-cancel hook of the line index: called on the building thread between
// chunks of the scan with rising byte counts; false empties the index and the call answers
// false. An index built with a hook equals the one built without.
#include "CaptureAppender.h"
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

using vektest::writeFile;

namespace {

// Several MiB: short lines, lines longer than the maximum with and without blanks, CR LF,
// multi-byte text, empty lines; the last line has no line feed.
QByteArray mixedBytes(int mib) {
    QByteArray bytes;
    for (int i = 0; bytes.size() < (mib << 20); ++i) {
        switch (i % 6) {
        case 0: bytes += "short line " + QByteArray::number(i) + "\n"; break;
        case 1: bytes += QByteArray(70000 + i % 13, 'L') + "\r\n"; break;
        case 2: bytes += QByteArray("long words ").repeated(9000) + "\n"; break;
        case 3: bytes += QByteArray("\xC3\xA4\xE2\x82\xAC").repeated(20000) + "\n"; break;
        case 4: bytes += QByteArray("a few words on a line\n").repeated(3000); break;
        default: bytes += "\n"; break;
        }
    }
    return bytes + "tail without line feed";
}

testing::AssertionResult sameEntries(const std::vector<XLineInfo>& got,
                                     const std::vector<XLineInfo>& want) {
    if (got.size() != want.size())
        return testing::AssertionFailure() << got.size() << " entries, expected " << want.size();
    for (std::size_t i = 0; i < want.size(); ++i) {
        const XLineInfo& g = got[i];
        const XLineInfo& w = want[i];
        if (g.posMemory != w.posMemory || g.len != w.len || g.lenWithLineEnd != w.lenWithLineEnd ||
            g.lineNumber != w.lineNumber || g.wrapIndex != w.wrapIndex || g.endsLine != w.endsLine)
            return testing::AssertionFailure()
                   << "entry " << i << ": " << g.toString().toStdString() << ", expected "
                   << w.toString().toStdString();
    }
    return testing::AssertionSuccess();
}

struct Fixture {
    QTemporaryDir dir;
    QString path;
    QByteArray bytes;
    std::uint64_t size = 0;
    XLineReaderDA plain;  // indexed without a hook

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

    XLineReaderDA hooked;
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
    ASSERT_TRUE(f.plain.re_load(100));
    EXPECT_TRUE(hooked.re_load(100, hook));
    EXPECT_FALSE(otherThread);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.back(), f.size);
    EXPECT_TRUE(sameEntries(hooked.lineInfos(), f.plain.lineInfos()));

    // A memory block is read the same way.
    const vek::XMem mem = vektest::memOf(f.bytes);
    XLineReaderDA fromMemory;
    fromMemory.setMemory(mem, 100);
    seen.clear();
    EXPECT_TRUE(fromMemory.re_load(100, hook));
    EXPECT_EQ(seen.back(), f.size);
    EXPECT_TRUE(sameEntries(fromMemory.lineInfos(), f.plain.lineInfos()));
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        const std::uint64_t size = f.size;
        const bool atLast = c.atLastCall;
        const XLineReaderDA::ProgressHook cancel = [&calls, size, atLast](std::uint64_t done) {
            ++calls;
            return atLast && done < size;
        };
        XLineReaderDA reader;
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

TEST(LineIndexProgress, FileCutWhileTheHookRunsFailsCleanly) {
    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());
    Fixture f;
    XLineReaderDA reader;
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
