// The line index built in chunks on the pool equals the one built in one pass, whatever the
// chunk size, the maximum line length and the shape of the lines; builds started together on
// a full pool all finish; bytes rewritten during a build never overrun the entries.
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
#include <QThreadPool>

#include <cstdint>
#include <memory>
#include <vector>

using lineindextest::mixedBytes;
using lineindextest::sameEntries;
using vek::XLineInfo;
using vek::XLineReaderDA;
using vektest::writeFile;

// Tests that check log lines.
class LineIndexParallelLogged : public vektest::LoggedTest {};

namespace {

// A chunk so large that nothing is split: the one-pass build.
constexpr std::uint64_t kOnePass = std::uint64_t(1) << 62;

// Seeded bytes from a palette that reaches every branch of the cut: letters, blanks, line
// feeds, CR, NUL, the ideographic full stop, a two-byte character and any other byte.
QByteArray seededBytes(int n) {
    QByteArray out;
    std::uint32_t x = 2463534242u;
    while (out.size() < n) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        switch (x % 16) {
        case 0: out += '\n'; break;
        case 1: out += "\r\n"; break;
        case 2: out += ' '; break;
        case 3: out += '\0'; break;
        case 4: out += "\xE3\x80\x82"; break;
        case 5: out += "\xC3\xA4"; break;
        case 6: out += static_cast<char>(x >> 24); break;
        default: out += static_cast<char>('a' + (x >> 8) % 26); break;
        }
    }
    return out;
}

}  // namespace

TEST(LineIndexParallel, ChunkedBuildEqualsOnePass) {
    struct Input {
        const char* name;
        QByteArray bytes;
    };
    const Input inputs[] = {
        {"mixed", mixedBytes(1)},
        {"one line of words without a line feed", QByteArray("words and more ").repeated(20000)},
        {"line feeds only", QByteArray(100000, '\n')},
        {"CR LF lines", QByteArray("0123456789\r\n").repeated(20000)},
        {"CJK stops in long lines",
         (QByteArray(500, 'x') + "\xE3\x80\x82" + QByteArray(300, 'y') + "\n").repeated(300)},
        {"seeded bytes", seededBytes(300000)},
    };
    const std::uint64_t chunks[] = {3, 61, 4096, 100000};
    const std::uint64_t maxima[] = {3, 100, 65536};
    for (const Input& in : inputs) {
        SCOPED_TRACE(in.name);
        const vek::XMem mem = vektest::memOf(in.bytes);
        for (const std::uint64_t max : maxima) {
            SCOPED_TRACE(max);
            XLineReaderDA onePass;
            onePass.setParallelChunkSize(kOnePass);
            onePass.setMemory(mem, max);
            ASSERT_TRUE(onePass.re_load(max));
            ASSERT_FALSE(onePass.lineInfos().empty());
            onePass.seekHome();
            const std::vector<XLineInfo> unwrapped = onePass.createLineInfos(false);
            for (const std::uint64_t chunk : chunks) {
                SCOPED_TRACE(chunk);
                XLineReaderDA chunked;
                chunked.setParallelChunkSize(chunk);
                chunked.setMemory(mem, max);
                EXPECT_TRUE(chunked.re_load(max));
                EXPECT_TRUE(sameEntries(chunked.lineInfos(), onePass.lineInfos()));
                EXPECT_EQ(chunked.isBinaryFile(), onePass.isBinaryFile());
                EXPECT_EQ(chunked.isWrappedUTF8Extended(), onePass.isWrappedUTF8Extended());
                chunked.seekHome();
                EXPECT_TRUE(sameEntries(chunked.createLineInfos(false), unwrapped));
                // Counted in the same chunks without an index: as many entries, in 32-byte
                // and in 16-byte steps.
                for (const bool wide : {true, false}) {
                    SCOPED_TRACE(wide ? "wide count" : "narrow count");
                    XLineReaderDA::setWideCount(wide);
                    XLineReaderDA counting;
                    counting.setParallelChunkSize(chunk);
                    counting.setMemory(mem, max);
                    std::uint64_t count = 0;
                    EXPECT_TRUE(counting.countEntries(count));
                    EXPECT_EQ(count, onePass.countLines());
                    EXPECT_EQ(counting.isBinaryFile(), onePass.isBinaryFile());
                }
                XLineReaderDA::setWideCount(true);
            }
        }
    }
}

TEST(LineIndexParallel, BuildsStartedTogetherOnAFullPoolAllFinish) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("mixed.txt"));
    writeFile(path, mixedBytes(2));
    XLineReaderDA onePass;
    onePass.setParallelChunkSize(kOnePass);
    ASSERT_TRUE(onePass.openFile(path, 65536, true));

    QThreadPool* pool = QThreadPool::globalInstance();
    const int defaultThreads = pool->maxThreadCount();
    for (const int threads : {1, 2, defaultThreads}) {
        SCOPED_TRACE(threads);
        pool->setMaxThreadCount(threads);
        // More builds than threads: every thread of the pool builds, none is free to help.
        const int builds = threads + 2;
        std::vector<std::unique_ptr<XLineReaderDA>> readers;
        std::vector<char> opened(static_cast<std::size_t>(builds), 0);
        for (int i = 0; i < builds; ++i) {
            readers.push_back(std::make_unique<XLineReaderDA>());
            XLineReaderDA* reader = readers.back().get();
            reader->setParallelChunkSize(16u << 10);
            char* result = &opened[static_cast<std::size_t>(i)];
            vek::XThreadPool::start_function_global([reader, result, &path] {
                *result = reader->openFile(path, 65536, true, [](std::uint64_t) { return true; });
            });
        }
        ASSERT_TRUE(vek::XThreadPool::wait_for_all(240000));
        for (int i = 0; i < builds; ++i) {
            EXPECT_TRUE(opened[static_cast<std::size_t>(i)]) << i;
            EXPECT_TRUE(
                sameEntries(readers[static_cast<std::size_t>(i)]->lineInfos(), onePass.lineInfos()))
                << i;
        }
    }
    pool->setMaxThreadCount(defaultThreads);
}

TEST_F(LineIndexParallelLogged, BytesRewrittenWhileCountedAreReadAgain) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("rewritten.txt"));
    // Short lines, so that every chunk is scanned again to fill its entries (chunks of long
    // lines keep theirs from the count); then the same size with other lines, so that the
    // counts no longer fit.
    const QByteArray before = QByteArray("a few words on a line\n").repeated(100000);
    const QByteArray after =
        QByteArray("x\n").repeated(before.size() / 2) + QByteArray(before.size() % 2, 'y');
    ASSERT_EQ(after.size(), before.size());
    writeFile(path, before);

    XLineReaderDA reader;
    reader.setParallelChunkSize(64u << 10);
    bool rewritten = false;
    const bool opened = reader.openFile(path, 65536, true, [&](std::uint64_t) {
        if (!rewritten) {
            rewritten = true;
            QFile file(path);
            // In place: the mapping sees the new bytes.
            EXPECT_TRUE(file.open(QIODevice::ReadWrite));
            EXPECT_EQ(file.write(after), after.size());
        }
        return true;
    });
    ASSERT_TRUE(rewritten);
    EXPECT_TRUE(opened);

    const vek::XMem mem = vektest::memOf(after);
    XLineReaderDA fresh;
    fresh.setParallelChunkSize(kOnePass);
    fresh.setMemory(mem, 65536);
    ASSERT_TRUE(fresh.re_load(65536));
    EXPECT_TRUE(sameEntries(reader.lineInfos(), fresh.lineInfos()));
    log.flush();
    EXPECT_EQ(log->count(QStringLiteral("changed while indexed")), 1);
}
