// Folder scan, listing cache and search counters on real folders.
#include "vek/XCacheDirInfo.h"
#include "vek/XDirInfo.h"
#include "vek/XFileFilter.h"
#include "vek/XFindStats.h"

#include "CaptureAppender.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

using vek::XCacheDirInfo;
using vek::XDirInfo;
using vek::XFindStats;

namespace {

void writeFile(const QString& path, int size) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(size, 'x'));
}

// root/{a.txt 10 B, b.log 20 B, .h.txt 5 B, sub/c.txt 30 B}
struct Tree {
    QTemporaryDir tmp;
    QString root;
    Tree() {
        root = tmp.path() + QStringLiteral("/root");
        QDir().mkpath(root + QStringLiteral("/sub"));
        writeFile(root + QStringLiteral("/a.txt"), 10);
        writeFile(root + QStringLiteral("/b.log"), 20);
        writeFile(root + QStringLiteral("/.h.txt"), 5);
        writeFile(root + QStringLiteral("/sub/c.txt"), 30);
    }
};

std::multiset<QString> names(const std::vector<QFileInfo>& list) {
    std::multiset<QString> out;
    for (const QFileInfo& info : list) out.insert(info.fileName());
    return out;
}

}  // namespace

TEST(DirScan, FirstScanWalksSecondComesFromCacheWithZeroCounters) {
    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());
    Tree t;
    XDirInfo::cacheDir.clear();
    XDirInfo info;
    info.scan_dir(t.root);
    EXPECT_EQ(info.arFile.size(), 3u);
    EXPECT_EQ(info.countFiles.load(), 3);
    EXPECT_EQ(info.countDirs.load(), 1);
    EXPECT_EQ(names(info.arFile), (std::multiset<QString>{"a.txt", "b.log", "c.txt"}));
    EXPECT_TRUE(XDirInfo::cacheDir.containsKey(t.root));

    XDirInfo second;
    second.scan_dir(t.root);
    EXPECT_TRUE(log->waitFor(QStringLiteral("XDirInfo::scan_dir, <<<") + t.root +
                             QStringLiteral(">>> from cache")));
    EXPECT_EQ(second.arFile.size(), 3u);
    EXPECT_EQ(second.toString(),
              QStringLiteral("dirs:0, files:0, bytes:0.00 KB, text files:0, text bytes:0.00 KB"));

    // The filter still reports the whole listing: every file's bytes, pass or not.
    vek::XFileFilter rejectAll;
    rejectAll.setPattern(QStringLiteral("*.none"), false);
    XFindStats stats = second.setup_filtered_files(rejectAll, false);
    EXPECT_EQ(stats.files.load(), 0);
    EXPECT_EQ(stats.filesTotal.load(), 3);
    EXPECT_EQ(stats.bytes.load(), 60);
    EXPECT_TRUE(second.get_view_filtered_files().empty());

    vek::XFileFilter txt;
    txt.setPattern(QStringLiteral("*.txt"), false);
    stats = second.setup_filtered_files(txt, true);
    EXPECT_EQ(stats.files.load(), 2);
    auto view = second.get_view_filtered_files();
    ASSERT_EQ(view.size(), 2u);
    EXPECT_EQ(view.data(), const_cast<const QFileInfo* const*>(second.arFiltered.data()));
}

TEST(DirScan, HiddenFilesAreNotServedFromACacheMadeWithout) {
    Tree t;
    XDirInfo::cacheDir.clear();
    XDirInfo info;
    info.scan_dir(t.root);
    EXPECT_EQ(info.arFile.size(), 3u);
    info.setHiddenFiles(true);
    info.scan_dir(t.root);
    EXPECT_EQ(info.arFile.size(), 4u);
    EXPECT_EQ(info.countFiles.load(), 4);  // walked, not cached
    EXPECT_EQ(XDirInfo::cacheDir.get(t.root).size(), 4u);  // entry replaced
    info.setHiddenFiles(false);
    info.scan_dir(t.root);
    EXPECT_EQ(info.arFile.size(), 3u);
}

TEST(DirScan, RescanWalksAgainAndReplacesTheEntry) {
    Tree t;
    XDirInfo::cacheDir.clear();
    XDirInfo info;
    info.scan_dir(t.root);
    writeFile(t.root + QStringLiteral("/new.txt"), 7);
    info.scan_dir(t.root);
    EXPECT_EQ(info.arFile.size(), 3u);  // the cache never notices the disk
    info.rescan = true;
    info.scan_dir(t.root);
    EXPECT_FALSE(info.rescan.load());
    EXPECT_EQ(info.arFile.size(), 4u);
    EXPECT_EQ(info.countFiles.load(), 4);
    EXPECT_EQ(info.bytes.load(), 67 + QFileInfo(t.root + QStringLiteral("/sub")).size());
    EXPECT_EQ(XDirInfo::cacheDir.get(t.root).size(), 4u);
}

TEST(DirScan, LinkBackToAnAncestorListsEachFileOnce) {
    Tree t;
    ASSERT_TRUE(QFile::link(t.root, t.root + QStringLiteral("/sub/up")));
    XDirInfo::cacheDir.clear();
    XDirInfo info;
    info.scan_dir(t.root);
    EXPECT_EQ(names(info.arFile), (std::multiset<QString>{"a.txt", "b.log", "c.txt"}));
}

TEST(DirScan, LinkToASiblingFolderIsDescended) {
    Tree t;
    ASSERT_TRUE(QFile::link(t.root + QStringLiteral("/sub"), t.root + QStringLiteral("/side")));
    XDirInfo::cacheDir.clear();
    XDirInfo info;
    info.scan_dir(t.root);
    EXPECT_EQ(names(info.arFile),
              (std::multiset<QString>{"a.txt", "b.log", "c.txt", "c.txt"}));
}

TEST(DirScan, EmptyAndUnreadableFolders) {
    QTemporaryDir tmp;
    const QString empty = tmp.path() + QStringLiteral("/empty");
    QDir().mkpath(empty);
    XDirInfo::cacheDir.clear();
    XDirInfo info;
    info.scan_dir(empty);
    EXPECT_TRUE(info.arFile.empty());
    EXPECT_TRUE(XDirInfo::cacheDir.containsKey(empty));  // an empty listing is cached too
    info.scan_dir(tmp.path() + QStringLiteral("/missing"));
    EXPECT_TRUE(info.arFile.empty());
}

TEST(DirScan, CancelledScanIsPartialAndUncachedOrWholeAndCached) {
    QTemporaryDir tmp;
    const QString root = tmp.path() + QStringLiteral("/big");
    QDir().mkpath(root);
    for (int i = 0; i < 3000; ++i) writeFile(root + QStringLiteral("/f%1").arg(i), 1);
    for (int round = 0; round < 5; ++round) {
        XDirInfo::cacheDir.clear();
        XDirInfo info;
        std::atomic<bool> started{false};
        std::thread stopper([&] {
            while (!started.load()) std::this_thread::yield();
            info.cancel = true;
        });
        started = true;
        info.scan_dir(root);
        stopper.join();
        // Either the cancel came too late (scan_dir clears it at the start; then whole and
        // cached) or the listing is partial and not cached.
        if (XDirInfo::cacheDir.containsKey(root)) {
            EXPECT_EQ(XDirInfo::cacheDir.get(root).size(), 3000u);
        } else {
            EXPECT_LT(info.arFile.size(), 3000u);
        }
    }
    // After a cancelled scan the next scan walks the disk again.
    XDirInfo::cacheDir.clear();
    XDirInfo again;
    again.scan_dir(root);
    EXPECT_EQ(again.arFile.size(), 3000u);
    EXPECT_EQ(again.countFiles.load(), 3000);
}

TEST(DirScan, CacheClearedByAnotherThreadNeverEmptiesAScan) {
    Tree t;
    std::atomic<bool> stop{false};
    std::thread clearer([&] {
        while (!stop.load()) {
            XDirInfo::cacheDir.clear();
            std::this_thread::yield();
        }
    });
    for (int i = 0; i < 300; ++i) {
        XDirInfo info;
        info.scan_dir(t.root);
        ASSERT_EQ(info.arFile.size(), 3u) << "round " << i;
    }
    stop = true;
    clearer.join();
}

TEST(DirScan, CopyPointsIntoItsOwnListing) {
    Tree t;
    XDirInfo::cacheDir.clear();
    XDirInfo info;
    info.textExtensions.insert(QStringLiteral("txt"));
    info.scan_dir(t.root);
    vek::XFileFilter txt;
    txt.setPattern(QStringLiteral("*.log"), false);
    info.setup_filtered_files(txt, false);
    info.setupTextFiles();
    info.setupTextFiles();  // a second pass does not count the files twice
    EXPECT_EQ(info.countTextFiles.load(), 2);
    EXPECT_EQ(info.bytesTextFiles.load(), 40);

    XDirInfo copy(info);
    ASSERT_EQ(copy.arFiltered.size(), 1u);
    EXPECT_EQ(copy.arFiltered[0]->fileName(), QStringLiteral("b.log"));
    EXPECT_GE(copy.arFiltered[0], copy.arFile.data());
    EXPECT_LT(copy.arFiltered[0], copy.arFile.data() + copy.arFile.size());
    EXPECT_EQ(copy.arTextFiles.size(), 2u);
    EXPECT_EQ(copy.bytesTextFiles.load(), 40);
    EXPECT_TRUE(copy.isTextFile(QStringLiteral("X.TXT")));
    EXPECT_FALSE(copy.isTextFile(QStringLiteral("x.log")));
}

TEST(DirScan, FlatListingHasHiddenEntriesFoldersFirst) {
    Tree t;
    const auto list = XDirInfo::get_flat_directory_info(t.root);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].fileName(), QStringLiteral("sub"));
    EXPECT_EQ(list[1].fileName(), QStringLiteral(".h.txt"));
}

TEST(DirScanCache, PutMoveGetDelete) {
    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());
    XCacheDirInfo cache;
    std::vector<QFileInfo> one{QFileInfo(QStringLiteral("/a"))};
    std::vector<QFileInfo> two{QFileInfo(QStringLiteral("/b")), QFileInfo(QStringLiteral("/c"))};
    EXPECT_TRUE(cache.get(QStringLiteral("k")).empty());
    cache.move(QStringLiteral("k"), one);
    EXPECT_TRUE(one.empty());
    cache.move(QStringLiteral("k"), two);
    EXPECT_EQ(two.size(), 2u);  // present key: nothing taken
    EXPECT_EQ(cache.get(QStringLiteral("k")).size(), 1u);
    cache.put(QStringLiteral("k"), two);
    EXPECT_EQ(cache.get(QStringLiteral("k")).size(), 2u);
    EXPECT_EQ(cache.countEntries(), 1);
    cache.deleteEntry(QString());
    EXPECT_TRUE(log->waitFor(QStringLiteral("XCacheDirInfo::deleteEntry, key is empty or null !")));
    EXPECT_EQ(cache.countEntries(), 1);
    cache.deleteEntry(QStringLiteral("k/"));  // another spelling is another key
    EXPECT_EQ(cache.countEntries(), 1);
    cache.deleteEntry(QStringLiteral("k"));
    EXPECT_EQ(cache.countEntries(), 0);
}

TEST(DirScanStats, CopyAndText) {
    XFindStats s;
    s.filesTotal = 1234;
    s.files = 2;
    s.lines = 3;
    s.bytes = 2048;
    s.hits = 5;
    XFindStats c(s);
    EXPECT_EQ(c.toString(), s.toString());
    EXPECT_EQ(c.toString(),
              QStringLiteral("files total:1.234, files :2, lines :3, bytes :2.05 KB, hits :5"));
    c.reset();
    EXPECT_EQ(c.hits.load(), 0);
    EXPECT_EQ(s.hits.load(), 5);
}
