// Folder scan, listing cache and search counters on real folders.
#include "LoggedTest.h"
#include "vek/LogLevel.h"
#include "vek/UndecodableNames.h"
#include "vek/XCacheDirInfo.h"
#include "vek/XDirInfo.h"
#include "vek/XFileFilter.h"
#include "vek/XFindStats.h"

#include "CaptureAppender.h"
#include "Unprivileged.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <thread>

using vek::XCacheDirInfo;
using vek::XDirInfo;
using vek::XFindStats;

// Tests that check log lines.
class DirScanLogged : public vektest::LoggedTest {};
class DirScanCacheLogged : public vektest::LoggedTest {};

namespace {

void writeFile(const QString& path, int size) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(size, 'x'));
}

// Sets the modification time of a folder or file to secs since 1970 (ns part nanos).
void setModified(const QString& path, qint64 secs, long nanos = 0) {
    const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(secs), nanos}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0)
        << path.toStdString();
}

// A folder last changed an hour ago: a listing of it is current until it changes.
void ageFolder(const QString& path) { setModified(path, ::time(nullptr) - 3600); }

// root/{a.txt 10 B, b.log 20 B, .h.txt 5 B, sub/c.txt 30 B}, its folders last changed an hour ago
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
        ageFolder(root);
        ageFolder(root + QStringLiteral("/sub"));
    }
};

std::multiset<QString> names(const std::vector<QFileInfo>& list) {
    std::multiset<QString> out;
    for (const QFileInfo& info : list) out.insert(info.fileName());
    return out;
}

std::vector<QString> paths(const std::vector<QFileInfo>& list) {
    std::vector<QString> out;
    for (const QFileInfo& info : list) out.push_back(info.absoluteFilePath());
    return out;
}

bool isSubsequence(const std::vector<QString>& part, const std::vector<QString>& whole) {
    auto at = whole.begin();
    for (const QString& p : part) {
        at = std::find(at, whole.end(), p);
        if (at == whole.end()) return false;
        ++at;
    }
    return true;
}

// A plain one-thread depth-first walk, folder by folder in the order the file system lists
// them; a folder that is already on the way down (same real path) is counted, not entered.
struct PlainWalk {
    bool hidden = false;
    std::vector<QString> files;
    qint64 bytes = 0;
    int dirs = 0;

    void run(const QString& root) {
        std::vector<QString> chain;
        const QString canon = QFileInfo(root).canonicalFilePath();
        if (!canon.isEmpty()) chain.push_back(canon);
        walk(root, chain);
    }
    void walk(const QString& path, std::vector<QString>& chain) {
        QDir::Filters filters = QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot;
        if (hidden) filters |= QDir::Hidden;
        for (const QFileInfo& entry : QDir(path).entryInfoList(filters, QDir::NoSort)) {
            bytes += entry.size();
            if (!entry.isDir()) {
                files.push_back(entry.absoluteFilePath());
                continue;
            }
            ++dirs;
            const QString canon = QFileInfo(entry.absoluteFilePath()).canonicalFilePath();
            if (!canon.isEmpty() && std::find(chain.begin(), chain.end(), canon) != chain.end())
                continue;
            if (!canon.isEmpty()) chain.push_back(canon);
            walk(entry.absoluteFilePath(), chain);
            if (!canon.isEmpty()) chain.pop_back();
        }
    }
};

// A seeded tree of about 300 folders, some hidden, with files of many sizes (some hidden),
// links back to ancestors, links to leaf folders elsewhere, a broken link and a file link.
struct WideTree {
    QTemporaryDir tmp;
    QString root;
    WideTree() {
        root = tmp.path() + QStringLiteral("/wide");
        std::mt19937 rnd(20261214);
        std::vector<QString> folders{root};
        std::vector<int> parent{-1};
        std::vector<int> depth{0};
        std::vector<int> kids{0};
        QDir().mkpath(root);
        for (std::size_t i = 0; i < folders.size() && folders.size() < 300; ++i) {
            const int n = depth[i] < 5 ? (depth[i] < 2 ? 3 : 0) + static_cast<int>(rnd() % 5) : 0;
            for (int k = 0; k < n && folders.size() < 300; ++k) {
                const QString name =
                    (rnd() % 8 == 0 ? QStringLiteral(".d%1") : QStringLiteral("d%1")).arg(k);
                folders.push_back(folders[i] + QLatin1Char('/') + name);
                parent.push_back(static_cast<int>(i));
                depth.push_back(depth[i] + 1);
                kids.push_back(0);
                ++kids[i];
                QDir().mkpath(folders.back());
            }
        }
        std::vector<int> leaves, hosts;
        for (std::size_t i = 1; i < folders.size(); ++i)
            (kids[i] == 0 && leaves.size() < 6 ? leaves : hosts).push_back(static_cast<int>(i));
        for (std::size_t i = 0; i < folders.size(); ++i) {
            const int n = static_cast<int>(rnd() % 6);
            for (int f = 0; f < n; ++f) {
                const QString name =
                    (rnd() % 6 == 0 ? QStringLiteral(".h%1") : QStringLiteral("f%1.txt")).arg(f);
                writeFile(folders[i] + QLatin1Char('/') + name, static_cast<int>(rnd() % 3000));
            }
        }
        for (int l = 0; l < 6; ++l) {
            const int host = hosts[rnd() % hosts.size()];
            int up = host;
            for (int steps = static_cast<int>(rnd() % 4); steps >= 0 && parent[up] >= 0; --steps)
                up = parent[up];
            QFile::link(folders[up], folders[host] + QStringLiteral("/up%1").arg(l));
        }
        for (int l = 0; l < 4; ++l) {
            const int host = hosts[rnd() % hosts.size()];
            QFile::link(folders[leaves[rnd() % leaves.size()]],
                        folders[host] + QStringLiteral("/side%1").arg(l));
        }
        QFile::link(root + QStringLiteral("/nowhere"), root + QStringLiteral("/broken"));
        writeFile(root + QStringLiteral("/target.txt"), 12);
        QFile::link(root + QStringLiteral("/target.txt"),
                    folders[hosts[0]] + QStringLiteral("/lf"));
    }
};

// Scans root while another thread cancels the scan as soon as it runs: the cancel may come
// at any point of the scan, or before it starts.
void scanWhileCancelled(XDirInfo& info, const QString& root) {
    std::atomic<bool> started{false};
    std::thread stopper([&] {
        while (!started.load()) std::this_thread::yield();
        info.cancel = true;
    });
    started = true;
    info.scan_dir(root);
    stopper.join();
}

}  // namespace

TEST_F(DirScanLogged, FirstScanWalksSecondComesFromCacheWithZeroCounters) {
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

// A stop during the walk leaves a partial listing whose result is dropped: it is not filtered
// (a stop, and the quit, would wait for every file of a large tree), and the next scan starts
// clean.
TEST_F(DirScanLogged, AStoppedScanIsNotFilteredAndTheNextScanIs) {
    Tree t;
    XDirInfo::cacheDir.clear();
    XDirInfo info;
    info.scan_dir(t.root);
    ASSERT_EQ(info.arFile.size(), 3u);
    info.cancel.store(true);
    const XFindStats stopped = info.setup_filtered_files(vek::XFileFilter(), true);
    EXPECT_TRUE(info.get_view_filtered_files().empty());
    EXPECT_EQ(stopped.files.load(), 0);
    EXPECT_EQ(stopped.filesTotal.load(), 0);
    EXPECT_EQ(stopped.bytes.load(), 0);

    info.scan_dir(t.root);
    const XFindStats again = info.setup_filtered_files(vek::XFileFilter(), true);
    EXPECT_EQ(again.files.load(), 3);
    EXPECT_EQ(info.get_view_filtered_files().size(), 3u);
}

TEST_F(DirScanLogged, NamesTheToolkitCannotTakeAreCountedAndNamed) {
    Tree t;
    // Latin-1 names beside the UTF-8 ones: a file holding the word, a folder, a hidden file.
    const QByteArray root = QFile::encodeName(t.root);
    for (const QByteArray& name : {QByteArray("/bad\xe4name.txt"), QByteArray("/.h\xe4")}) {
        const int fd = ::open((root + name).constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "hello word\n", 11), 11);
        ::close(fd);
    }
    ASSERT_EQ(::mkdir((root + "/sub/d\xe4r").constData(), 0755), 0);
    ageFolder(t.root);
    ageFolder(t.root + QStringLiteral("/sub"));
    XDirInfo::cacheDir.clear();

    XDirInfo info;
    info.scan_dir(t.root);
    EXPECT_EQ(names(info.arFile), (std::multiset<QString>{"a.txt", "b.log", "c.txt"}));
    const std::vector<vek::LeftOutEntry> leftOut{{t.root + QStringLiteral("/sub/d\\xE4r")},
                                                 {t.root + QStringLiteral("/bad\\xE4name.txt")}};
    EXPECT_EQ(info.arLeftOut, leftOut);
    log.flush();
    int warnings = 0;
    for (const vektest::CapturedLine& line : log->lines())
        if (line.level == vek::LOG_WARN) ++warnings;
    EXPECT_EQ(warnings, 2);
    EXPECT_TRUE(log->contains(
        QStringLiteral("Name not readable as text, left out: 'bad\\xE4name.txt' in '%1'")
            .arg(t.root)));
    EXPECT_TRUE(log->contains(
        QStringLiteral("left out: 'd\\xE4r' (folder, 0 entries inside) in '%1/sub'").arg(t.root)));

    // The count reaches the search figures, whatever the file filter passes.
    vek::XFileFilter txt;
    txt.setPattern(QStringLiteral("*.txt"), false);
    EXPECT_EQ(info.setup_filtered_files(txt, false).namesLeftOut.load(), 2);

    // A listing from the cache still knows them.
    XDirInfo cached;
    cached.scan_dir(t.root);
    EXPECT_EQ(cached.countFiles.load(), 0);
    EXPECT_EQ(cached.arLeftOut, leftOut);
    EXPECT_EQ(XDirInfo(cached).arLeftOut, leftOut);

    cached.setHiddenFiles(true);
    cached.scan_dir(t.root);
    EXPECT_EQ(cached.arLeftOut.size(), 3u);

    // Gone from the disk, gone from the next walk.
    ASSERT_EQ(::unlink((root + "/bad\xe4name.txt").constData()), 0);
    info.rescan = true;
    info.scan_dir(t.root);
    EXPECT_EQ(info.arLeftOut, std::vector<vek::LeftOutEntry>{leftOut[0]});
    ::unlink((root + "/.h\xe4").constData());
    ::rmdir((root + "/sub/d\xe4r").constData());
}

TEST_F(DirScanLogged, AFolderLeftOutForItsNameCountsEverythingBeneathIt) {
    Tree t;
    // f\xe4r/{a, b, in/{c, x\xe4}}: nothing beneath it has a path the toolkit can open.
    const QByteArray far = QFile::encodeName(t.root) + "/f\xe4r";
    ASSERT_EQ(::mkdir(far.constData(), 0755), 0);
    ASSERT_EQ(::mkdir((far + "/in").constData(), 0755), 0);
    for (const char* name : {"/a", "/b", "/in/c", "/in/x\xe4"}) {
        const int fd = ::open((far + name).constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    XDirInfo::cacheDir.clear();
    XDirInfo info;
    info.scan_dir(t.root);
    // The folder and its five entries.
    const vek::LeftOutEntry far6{t.root + QStringLiteral("/f\\xE4r"), 6};
    EXPECT_EQ(info.arLeftOut, std::vector<vek::LeftOutEntry>{far6});
    const XFindStats stats = info.setup_filtered_files(vek::XFileFilter(), false);
    EXPECT_EQ(stats.filesTotal.load(), 3);
    EXPECT_EQ(stats.namesLeftOut.load(), 6);
    EXPECT_EQ(stats.unreadable.load(), 0);
    const QString warning = QStringLiteral(
                                "Name not readable as text, left out: 'f\\xE4r' (folder, 5 entries "
                                "inside) in '%1'")
                                .arg(t.root);

    // Listed again (a refresh, the tree, the folder page): the same WARNING is not said again.
    info.rescan = true;
    info.scan_dir(t.root);
    vek::undecodableEntries(t.root, QDir::AllEntries | QDir::NoDotAndDotDot);
    log.flush();
    EXPECT_EQ(log->count(warning), 1) << log->texts().join('\n').toStdString();
    EXPECT_EQ(log->count(QStringLiteral("Name not readable as text")), 1);

    // A change is said.
    const int fd = ::open((far + "/d").constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    info.rescan = true;
    info.scan_dir(t.root);
    log.flush();
    EXPECT_EQ(log->count(QStringLiteral("(folder, 6 entries inside)")), 1);
    EXPECT_EQ(info.setup_filtered_files(vek::XFileFilter(), false).namesLeftOut.load(), 7);
    ::unlink((far + "/in/x\xe4").constData());
    for (const char* name : {"/a", "/b", "/d", "/in/c"}) ::unlink((far + name).constData());
    ::rmdir((far + "/in").constData());
    ::rmdir(far.constData());
}

TEST_F(DirScanLogged, FoldersThatCannotBeReadAreCountedAndNamed) {
    Tree t;
    const QString closed = t.root + QStringLiteral("/closed");
    QDir().mkpath(closed);
    writeFile(closed + QStringLiteral("/hidden.txt"), 4);
    ASSERT_EQ(::chmod(QFile::encodeName(closed).constData(), 0), 0);
    ASSERT_TRUE(vektest::letOthersIn(t.tmp.path()));
    vektest::Unprivileged user;
    if (!user.ok()) GTEST_SKIP() << user.why();
    XDirInfo::cacheDir.clear();
    XDirInfo info;
    info.scan_dir(t.root);
    const XFindStats stats = info.setup_filtered_files(vek::XFileFilter(), false);
    EXPECT_EQ(stats.filesTotal.load(), 3);
    EXPECT_EQ(stats.unreadable.load(), 1);
    EXPECT_EQ(stats.namesLeftOut.load(), 0);
    // From the cache too.
    XDirInfo cached;
    cached.scan_dir(t.root);
    EXPECT_EQ(cached.setup_filtered_files(vek::XFileFilter(), false).unreadable.load(), 1);
    user.end();
    log.flush();
    EXPECT_EQ(
        log->count(QStringLiteral("Not readable, left out: '%1' (Permission denied)").arg(closed)),
        1)
        << log->texts().join('\n').toStdString();
    ::chmod(QFile::encodeName(closed).constData(), 0755);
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
    EXPECT_EQ(info.countFiles.load(), 4);                  // walked, not cached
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
    ageFolder(t.root);
    info.scan_dir(t.root);  // the folder changed: walked again
    EXPECT_EQ(info.arFile.size(), 4u);
    EXPECT_EQ(info.countFiles.load(), 4);
    info.scan_dir(t.root);  // unchanged since: from the cache
    EXPECT_EQ(info.arFile.size(), 4u);
    EXPECT_EQ(info.countFiles.load(), 0);
    info.rescan = true;
    info.scan_dir(t.root);
    EXPECT_FALSE(info.rescan.load());
    EXPECT_EQ(info.arFile.size(), 4u);
    EXPECT_EQ(info.countFiles.load(), 4);
    EXPECT_EQ(info.bytes.load(), 67 + QFileInfo(t.root + QStringLiteral("/sub")).size());
    EXPECT_EQ(XDirInfo::cacheDir.get(t.root).size(), 4u);
}

// A second scan lists the tree as it is then: a listing whose folders changed since (an entry
// added, removed or renamed, a folder made anew) is made again, at any depth; one whose
// folders did not is served from the cache.
TEST(DirScan, ASecondScanSeesTheTreeAsItIsNow) {
    const struct {
        const char* what;
        std::function<void(const QString&)> change;
    } cases[] = {
        {"nothing", [](const QString&) {}},
        {"file added", [](const QString& r) { writeFile(r + "/new.txt", 3); }},
        {"file removed", [](const QString& r) { QFile::remove(r + "/a.txt"); }},
        {"file renamed", [](const QString& r) { QFile::rename(r + "/b.log", r + "/b2.log"); }},
        {"file added below", [](const QString& r) { writeFile(r + "/sub/new.txt", 3); }},
        {"file removed below", [](const QString& r) { QFile::remove(r + "/sub/c.txt"); }},
        {"folder added below",
         [](const QString& r) {
             QDir().mkpath(r + "/sub/deep");
             writeFile(r + "/sub/deep/d.txt", 3);
         }},
        {"folder removed", [](const QString& r) { QDir(r + "/sub").removeRecursively(); }},
        {"folder made anew",
         [](const QString& r) {
             QDir().rename(r + "/sub", r + "/.old");
             QDir().mkpath(r + "/sub");
             writeFile(r + "/sub/other.txt", 3);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tree t;
        XDirInfo::cacheDir.clear();
        XDirInfo first;
        first.scan_dir(t.root);
        ASSERT_EQ(first.arFile.size(), 3u);
        c.change(t.root);
        XDirInfo second;
        second.scan_dir(t.root);
        PlainWalk plain;
        plain.run(t.root);
        std::vector<QString> listed = paths(second.arFile);
        std::sort(listed.begin(), listed.end());
        std::sort(plain.files.begin(), plain.files.end());
        EXPECT_EQ(listed, plain.files);
        // Served from the cache (no counting) only when nothing changed.
        EXPECT_EQ(second.countFiles.load() == 0, std::string(c.what) == "nothing");
    }
}

// A file rewritten in place leaves its folder as it was, so the listing is served again: with
// the size and time each file has now, for the filter and for every user of the listing.
TEST_F(DirScanLogged, AServedListingHasEachFilesSizeAndTimeAsTheyAreNow) {
    Tree t;
    const QString a = t.root + QStringLiteral("/a.txt");
    const QString b = t.root + QStringLiteral("/b.log");
    const QString c = t.root + QStringLiteral("/sub/c.txt");
    const qint64 now = ::time(nullptr);
    setModified(a, now - 2 * 86400);
    XDirInfo::cacheDir.clear();
    XDirInfo first;
    first.scan_dir(t.root);
    ASSERT_EQ(first.arFile.size(), 3u);

    writeFile(a, 77);  // rewritten now, and grown from 10 bytes
    writeFile(b, 0);   // emptied
    setModified(c, now - 2 * 86400);
    XDirInfo second;
    second.scan_dir(t.root);
    EXPECT_TRUE(log->waitFor(QStringLiteral("XDirInfo::scan_dir, <<<") + t.root +
                             QStringLiteral(">>> from cache")));
    std::map<QString, qint64> sizes;
    for (const QFileInfo& f : second.arFile) {
        sizes[f.fileName()] = f.size();
        EXPECT_EQ(f.lastModified(), QFileInfo(f.filePath()).lastModified())
            << f.fileName().toStdString();
    }
    EXPECT_EQ(sizes, (std::map<QString, qint64>{{"a.txt", 77}, {"b.log", 0}, {"c.txt", 30}}));

    const auto kept = [&second](const vek::XFileFilter& filter) {
        std::multiset<QString> out;
        second.setup_filtered_files(filter, false);
        for (const QFileInfo* f : second.arFiltered) out.insert(f->fileName());
        return out;
    };
    vek::XFileFilter lastHour;
    lastHour.timeArea = vek::XFileFilter::AFTER;
    lastHour.t1 = static_cast<quint64>(now - 3600) * 1000;
    EXPECT_EQ(kept(lastHour), (std::multiset<QString>{"a.txt", "b.log"}));
    vek::XFileFilter over50;
    over50.sizeArea = vek::XFileFilter::AFTER;
    over50.s1 = 50;
    EXPECT_EQ(kept(over50), std::multiset<QString>{"a.txt"});
    EXPECT_EQ(second.setup_filtered_files(vek::XFileFilter(), false).bytes.load(), 107);
    // The counters of a served listing stay 0, its text files' bytes are today's.
    second.textExtensions.insert(QStringLiteral("txt"));
    second.setupTextFiles();
    EXPECT_EQ(second.bytesTextFiles.load(), 107);
    EXPECT_EQ(second.countFiles.load(), 0);
}

// A file listed through a link whose target went away since: its folder is as it was, but the
// listing no longer holds, and the tree is listed again.
TEST(DirScan, AListingWithAFileGoneSinceIsMadeAgain) {
    Tree t;
    QTemporaryDir elsewhere;
    const QString target = elsewhere.path() + QStringLiteral("/target.txt");
    writeFile(target, 12);
    ASSERT_TRUE(QFile::link(target, t.root + QStringLiteral("/link.txt")));
    ageFolder(t.root);
    XDirInfo::cacheDir.clear();
    XDirInfo info;
    info.scan_dir(t.root);
    EXPECT_EQ(names(info.arFile), (std::multiset<QString>{"a.txt", "b.log", "c.txt", "link.txt"}));
    ASSERT_TRUE(QFile::remove(target));
    info.scan_dir(t.root);
    EXPECT_EQ(names(info.arFile), (std::multiset<QString>{"a.txt", "b.log", "c.txt"}));
    EXPECT_EQ(info.countFiles.load(), 3);  // walked
    info.scan_dir(t.root);
    EXPECT_EQ(info.countFiles.load(), 0);  // and served from then on
    EXPECT_EQ(info.arFile.size(), 3u);
}

// A large listing served again is refreshed on a few threads: every file has the size it has
// now. A stop while it is refreshed leaves the cached listing as it was, and the next scan is
// served it again.
TEST(DirScan, ALargeListingServedAgainHasEveryFilesSizeAsItIsNow) {
    QTemporaryDir tmp;
    const QString root = tmp.path() + QStringLiteral("/many");
    for (int d = 0; d < 40; ++d) {
        const QString folder = root + QStringLiteral("/d%1").arg(d);
        QDir().mkpath(folder);
        for (int f = 0; f < 100; ++f) writeFile(folder + QStringLiteral("/f%1").arg(f), 1);
        ageFolder(folder);
    }
    ageFolder(root);
    XDirInfo::cacheDir.clear();
    XDirInfo first;
    first.scan_dir(root);
    ASSERT_EQ(first.arFile.size(), 4000u);
    for (std::size_t i = 0; i < first.arFile.size(); ++i)
        writeFile(first.arFile[i].filePath(), 2 + static_cast<int>(i % 13));
    const auto wrongSizes = [](const XDirInfo& info) {
        int wrong = 0;
        for (const QFileInfo& f : info.arFile)
            if (f.size() != QFileInfo(f.filePath()).size()) ++wrong;
        return wrong;
    };
    for (int round = 0; round < 5; ++round) {
        XDirInfo info;
        scanWhileCancelled(info, root);
        SCOPED_TRACE(testing::Message() << "round " << round);
        EXPECT_EQ(info.countFiles.load(), 0);  // served, stopped or not
        EXPECT_EQ(XDirInfo::cacheDir.get(root).size(), 4000u);
    }
    XDirInfo second;
    second.scan_dir(root);
    EXPECT_EQ(second.countFiles.load(), 0);
    ASSERT_EQ(second.arFile.size(), 4000u);
    EXPECT_EQ(wrongSizes(second), 0);
    qint64 bytes = 0;
    for (std::size_t i = 0; i < 4000; ++i) bytes += 2 + static_cast<qint64>(i % 13);
    EXPECT_EQ(second.setup_filtered_files(vek::XFileFilter(), false).bytes.load(), bytes);
}

// A change in the same tick of the file system's clock as the listing leaves the folder's
// time as it was: a listing taken that close after a change is not trusted.
TEST(DirScan, AChangeWithinTheTickOfTheListingIsSeen) {
    Tree t;
    XDirInfo::cacheDir.clear();
    const qint64 tick = ::time(nullptr);
    setModified(t.root, tick, 500000000);
    XDirInfo info;
    info.scan_dir(t.root);
    ASSERT_EQ(info.arFile.size(), 3u);
    writeFile(t.root + QStringLiteral("/same-tick.txt"), 3);
    setModified(t.root, tick, 500000000);  // as a coarse clock would leave it
    info.scan_dir(t.root);
    EXPECT_EQ(names(info.arFile),
              (std::multiset<QString>{"a.txt", "b.log", "c.txt", "same-tick.txt"}));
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
    EXPECT_EQ(names(info.arFile), (std::multiset<QString>{"a.txt", "b.log", "c.txt", "c.txt"}));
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
        scanWhileCancelled(info, root);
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

TEST_F(DirScanCacheLogged, PutMoveGetDelete) {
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

TEST(DirScan, WideTreeListsLikeAPlainWalk) {
    WideTree t;
    for (bool hidden : {false, true}) {
        PlainWalk plain;
        plain.hidden = hidden;
        plain.run(t.root);
        ASSERT_GT(plain.dirs, 150);
        for (int round = 0; round < 3; ++round) {
            XDirInfo::cacheDir.clear();
            XDirInfo info;
            info.setHiddenFiles(hidden);
            info.scan_dir(t.root);
            SCOPED_TRACE(testing::Message() << "hidden " << hidden << ", round " << round);
            EXPECT_EQ(paths(info.arFile), plain.files);
            EXPECT_EQ(info.countFiles.load(), static_cast<qint32>(plain.files.size()));
            EXPECT_EQ(info.countDirs.load(), plain.dirs);
            EXPECT_EQ(info.bytes.load(), plain.bytes);
            EXPECT_EQ(paths(XDirInfo::cacheDir.get(t.root)), plain.files);
        }
    }
}

// Without descent, the top folder alone: its subfolders are listed as entries.
TEST(DirScan, TopFolderOnlyListsSubfoldersAsEntries) {
    struct TopOnly : XDirInfo {
        void list(const QString& path) { recursiveDirLoop(QDir(path), false); }
    };
    Tree t;
    TopOnly info;
    info.list(t.root);
    EXPECT_EQ(names(info.arFile), (std::multiset<QString>{"a.txt", "b.log", "sub"}));
    EXPECT_EQ(info.countFiles.load(), 3);
    EXPECT_EQ(info.countDirs.load(), 0);
}

TEST(DirScan, CancelFromAnotherThreadDuringAWideScan) {
    QTemporaryDir tmp;
    const QString root = tmp.path() + QStringLiteral("/many");
    for (int d = 0; d < 60; ++d) {
        const QString folder = root + QStringLiteral("/d%1/e%2").arg(d % 12).arg(d);
        QDir().mkpath(folder);
        for (int f = 0; f < 40; ++f) writeFile(folder + QStringLiteral("/f%1").arg(f), 1);
    }
    PlainWalk plain;
    plain.run(root);
    ASSERT_EQ(plain.files.size(), 2400u);
    for (int round = 0; round < 5; ++round) {
        XDirInfo::cacheDir.clear();
        XDirInfo info;
        std::atomic<bool> started{false};
        std::thread scanner([&] {
            started = true;
            info.scan_dir(root);
        });
        while (!started.load()) std::this_thread::yield();
        while (info.countFiles.load() < 1 + round * 200 && info.countFiles.load() < 2400)
            std::this_thread::yield();
        info.cancel = true;
        scanner.join();
        SCOPED_TRACE(testing::Message() << "round " << round);
        const std::vector<QString> got = paths(info.arFile);
        EXPECT_EQ(info.countFiles.load(), static_cast<qint32>(got.size()));
        if (XDirInfo::cacheDir.containsKey(root)) {
            EXPECT_EQ(got, plain.files);  // finished before the cancel came
            continue;
        }
        EXPECT_LT(got.size(), plain.files.size());
        // What was listed keeps the order of the whole listing.
        EXPECT_TRUE(isSubsequence(got, plain.files));
    }
}
