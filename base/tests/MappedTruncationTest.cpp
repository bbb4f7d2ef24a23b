// Files that shrink while they are mapped: reads past the new end raise SIGBUS. Every reader
// must answer empty or false and the process must go on, also under the sanitizers.
#include "ChildProcess.h"
#include "vek/MD5.h"
#include "vek/XByteArray.h"
#include "vek/XFileMapper.h"
#include "vek/XLineReader.h"
#include "vek/XLineReaderDA.h"
#include "vek/XUTF8_Detector.h"
#include "vek/inline/MappedReadGuard_inline.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <csignal>
#include <thread>
#include <vector>

#include <pthread.h>

using vek::XLineReaderDA;

using vektest::writeFile;

namespace {

// About 6 MiB of numbered lines.
QByteArray manyLines() {
    QByteArray bytes;
    bytes.reserve(6 << 20);
    for (int i = 0; bytes.size() < (6 << 20); ++i)
        bytes += "line " + QByteArray::number(i) + " alpha beta gamma delta epsilon zeta eta\n";
    return bytes;
}

bool cutTo(const QString& path, qint64 size) { return QFile::resize(path, size); }

}  // namespace

TEST(MappedTruncation, IndexedFileCutToZeroAndToHalf) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray bytes = manyLines();
    for (const qint64 cut : {qint64(0), qint64(bytes.size() / 2)}) {
        SCOPED_TRACE(cut);
        const QString path = dir.filePath(QStringLiteral("cut%1.txt").arg(cut));
        writeFile(path, bytes);

        XLineReaderDA reading, reloading, fresh, detecting, mid;
        ASSERT_TRUE(reading.openFile(path, 65536, true));
        ASSERT_TRUE(reloading.openFile(path, 65536, true));
        ASSERT_TRUE(fresh.openFile(path, 65536, false));
        ASSERT_TRUE(detecting.openFile(path, 65536, true));
        ASSERT_TRUE(mid.openFile(path, 65536, true));
        const auto last = static_cast<unsigned int>(reading.countLines() - 1);
        ASSERT_GT(last, 1000u);
        const vek::XLineInfo lastEntry = reading.lineInfoAt(last);
        EXPECT_FALSE(reading.lineAt(last).isEmpty());

        vek::XFileMapper mapper(path);
        ASSERT_TRUE(mapper.mapReadOnly());
        ASSERT_NE(mapper.mem(), nullptr);
        vek::XFileMapper lineSource(path);
        ASSERT_TRUE(lineSource.mapReadOnly());
        ASSERT_NE(lineSource.mem(), nullptr);
        vek::XLineReader lines(lineSource, 65536);
        ASSERT_NE(lines.nextLine(), nullptr);

        ASSERT_TRUE(cutTo(path, cut));

        // A late entry: empty, the index is dropped and the file unmapped.
        EXPECT_TRUE(reading.lineAt(last).isEmpty());
        EXPECT_EQ(reading.countLines(), 0u);
        EXPECT_FALSE(reading.isOpen());
        EXPECT_EQ(reading.getMemory(), nullptr);
        EXPECT_TRUE(reading.lineAt(lastEntry).isEmpty());
        EXPECT_STREQ(reading.cStringAt(lastEntry), "");

        reloading.re_load(65536);
        EXPECT_EQ(reloading.countLines(), 0u);
        EXPECT_FALSE(reloading.isOpen());

        EXPECT_EQ(fresh.create_internal_line_infos(), 0u);
        EXPECT_FALSE(fresh.isOpen());

        // The rest of the last page reads as zero bytes, which end the analysis early; only
        // a read of a page beyond that faults.
        const vek::XUTF8_Detector detector = detecting.detect_UTF8(bytes.size());
        EXPECT_LE(detector.count_detected_characters(), static_cast<unsigned>(cut));
        if (cut == 0) {
            EXPECT_EQ(detector.countBytes(), 0u);
            EXPECT_FALSE(detecting.isOpen());
            EXPECT_EQ(detecting.countLines(), 0u);
        }

        EXPECT_TRUE(mid.midString(static_cast<unsigned>(lastEntry.posMemory),
                                  static_cast<unsigned>(lastEntry.posMemory + lastEntry.len))
                        .isEmpty());
        EXPECT_FALSE(mid.isOpen());

        // The old mapping copies what the file still holds, never more.
        EXPECT_EQ(QByteArray(mapper.createByteArray()), bytes.left(static_cast<int>(cut)));
        if (cut == 0) {
            EXPECT_FALSE(mapper.createMD5().isFinalized());
            EXPECT_EQ(static_cast<const vek::XFileMapper&>(mapper).memCopy(), nullptr);
        } else {
            EXPECT_EQ(mapper.createMD5(),
                      vek::MD5::md5_from_Buffer(bytes.constData(), static_cast<quint32>(cut)));
        }

        // The sequential reader stops where the bytes end.
        int count = 1;
        while (lines.nextLine() != nullptr) ++count;
        EXPECT_LT(count, static_cast<int>(last) + 1);
        EXPECT_EQ(lines.getMemory(), nullptr);

        // A fresh index of what is left.
        XLineReaderDA after;
        if (cut == 0) {
            EXPECT_FALSE(after.openFile(path, 65536, true));
        } else {
            ASSERT_TRUE(after.openFile(path, 65536, true));
            EXPECT_LT(after.countLines(), static_cast<std::uint64_t>(last));
        }
    }
}

TEST(MappedTruncation, EveryThreadKeepsItsOwnGuard) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray bytes = manyLines().left(1 << 20);
    constexpr int kThreads = 4;
    constexpr int kRounds = 3;
    std::atomic<int> emptyAnswers{0};
    std::atomic<int> problems{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                const QString path = dir.filePath(QStringLiteral("t%1-%2.txt").arg(t).arg(round));
                QFile f(path);
                if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
                    ++problems;
                    continue;
                }
                f.close();
                XLineReaderDA reader;
                if (!reader.openFile(path, 65536, true)) {
                    ++problems;
                    continue;
                }
                const auto last = static_cast<unsigned int>(reader.countLines() - 1);
                if (!QFile::resize(path, 0)) ++problems;
                if (reader.lineAt(last).isEmpty() && reader.countLines() == 0) ++emptyAnswers;
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(problems.load(), 0);
    EXPECT_EQ(emptyAnswers.load(), kThreads * kRounds);
}

TEST(MappedTruncation, GuardsNestAndStayUsable) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString gonePath = dir.filePath(QStringLiteral("gone"));
    const QString keptPath = dir.filePath(QStringLiteral("kept"));
    writeFile(gonePath, QByteArray(1 << 16, 'g'));
    writeFile(keptPath, QByteArray(1 << 16, 'k'));
    QFile gone(gonePath);
    QFile kept(keptPath);
    ASSERT_TRUE(gone.open(QIODevice::ReadOnly));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    const char* g = reinterpret_cast<const char*>(gone.map(0, 1 << 16));
    const char* k = reinterpret_cast<const char*>(kept.map(0, 1 << 16));
    ASSERT_NE(g, nullptr);
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(cutTo(gonePath, 0));

    sigset_t maskBefore;
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, nullptr, &maskBefore), 0);

    // The inner guard covers only the intact file; the fault on the other one reaches the
    // outer guard, and the inner one's rest is skipped.
    int innerSum = 0;
    bool innerDone = false;
    bool innerEnded = false;
    const bool outer = vek::guardedRead(g, 1 << 16, [&] {
        innerDone = vek::guardedRead(k, 1 << 16, [&] {
            for (int i = 0; i < (1 << 16); i += 4096) innerSum += k[i];
        });
        vek::guardedRead(k, 1 << 16, [&] {
            innerSum += g[100];
            innerEnded = true;
        });
    });
    EXPECT_FALSE(outer);
    EXPECT_TRUE(innerDone);
    EXPECT_FALSE(innerEnded);
    EXPECT_EQ(innerSum, 16 * 'k');
    // The jump out of the handler leaves the thread's signal mask as it was (a signal blocked
    // after it would end the process at the next fault, or never reach the thread).
    sigset_t maskAfter;
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, nullptr, &maskAfter), 0);
    for (const int sig : {SIGBUS, SIGSEGV, SIGINT, SIGTERM, SIGUSR1})
        EXPECT_EQ(sigismember(&maskAfter, sig), sigismember(&maskBefore, sig)) << sig;

    // After a fault the thread's guards still work, faulting and not.
    for (int round = 0; round < 3; ++round) {
        volatile char c = 0;
        EXPECT_FALSE(vek::guardedRead(g, 1 << 16, [&] { c = g[5000]; }));
        EXPECT_TRUE(vek::guardedRead(k, 1 << 16, [&] { c = k[5000]; }));
        EXPECT_EQ(c, 'k');
    }
}

namespace {

// Maps the file given as argument, cuts it and reads a cut page with or without a guard
// armed over some other range. The read must not be taken over by the guard.
int readCutPage(int argc, char** argv, bool otherGuard) {
    if (argc < 2) return 3;
    const QString path = QString::fromLocal8Bit(argv[1]);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 4;
    const char* p = reinterpret_cast<const char*>(file.map(0, file.size()));
    if (p == nullptr || !QFile::resize(path, 0)) return 5;
    static char other[4096];
    volatile char c = 0;
    if (otherGuard) {
        vek::guardedRead(other, sizeof other, [&] { c = p[100]; });
    } else {
        c = p[100];
    }
    std::printf("survived %d\n", c);
    return 0;
}

}  // namespace

VEK_TEST_CHILD(truncatedReadWithoutGuard) { return readCutPage(argc, argv, false); }
VEK_TEST_CHILD(truncatedReadUnderOtherGuard) { return readCutPage(argc, argv, true); }

TEST(MappedTruncation, FaultsOutsideAnArmedRangeArePassedOn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* child : {"truncatedReadWithoutGuard", "truncatedReadUnderOtherGuard"}) {
        const QString path = dir.filePath(QString::fromLatin1(child));
        writeFile(path, QByteArray(1 << 16, 'x'));
        const vektest::ChildResult r = vektest::runChild(child, {path});
        EXPECT_TRUE(r.crashed || r.exitCode != 0) << child << ": " << r.all().toStdString();
        EXPECT_FALSE(r.all().contains(QStringLiteral("survived"))) << child;
        EXPECT_FALSE(r.timedOut) << child;
    }
}
