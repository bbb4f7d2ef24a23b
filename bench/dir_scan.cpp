// The folder scan alone: a tree shaped like the find benchmark's (97 folders of 7 subfolders,
// small files, a few hidden), walked with the cache cleared, hidden files on and off, beside
// `find ROOT -type f`. Then the second scan of a search: 100,000 files in 1,000 folders, the
// cached listing still current, beside `find` and `rg --files`.
//
//   bench_dir_scan [files]     (or VEK_BENCH_FILES; default 20480)
//
// It reports figures only.
#include "vek/XCacheDirInfo.h"
#include "vek/XDirInfo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double scanOnce(const QString& root, bool hidden, std::size_t* listed) {
    vek::XDirInfo::cacheDir.clear();
    vek::XDirInfo info;
    info.setHiddenFiles(hidden);
    QElapsedTimer t;
    t.start();
    info.scan_dir(root);
    const double s = t.nsecsElapsed() / 1e9;
    *listed = info.arFile.size();
    return s;
}

// A scan served from the listing of the scan before, when that listing is still current.
double secondScan(const QString& root, std::size_t* listed) {
    vek::XDirInfo info;
    QElapsedTimer t;
    t.start();
    info.scan_dir(root);
    const double s = t.nsecsElapsed() / 1e9;
    *listed = info.arFile.size();
    return s;
}

double findOnce(const QString& program, const QStringList& args, int* lines) {
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForFinished(-1)) return -1;
    const double s = t.nsecsElapsed() / 1e9;
    *lines = p.readAllStandardOutput().count('\n');
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    long files = 20480;
    if (argc > 1)
        files = std::strtol(argv[1], nullptr, 10);
    else if (const char* env = std::getenv("VEK_BENCH_FILES"))
        files = std::strtol(env, nullptr, 10);
    files = std::max(50L, files);

    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    const QString root = QDir::cleanPath(dir.path() + QStringLiteral("/tree"));
    for (long i = 0; i < files; ++i) {
        const QString folder = root + QStringLiteral("/d%1/e%2").arg(i % 97).arg(i % 7);
        QDir().mkpath(folder);
        QString name = QStringLiteral("f%1.txt").arg(i);
        if (i % 33 == 0) name.prepend(QLatin1Char('.'));
        QFile f(folder + QLatin1Char('/') + name);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        f.write("x\n");
    }
    std::printf("bench_dir_scan: %ld files in %s\n", files, qPrintable(root));

    for (bool hidden : {true, false}) {
        std::size_t listed = 0;
        scanOnce(root, hidden, &listed);  // warm-up
        std::vector<double> runs;
        for (int i = 0; i < 5; ++i) runs.push_back(scanOnce(root, hidden, &listed));
        const double s = median(runs);
        std::printf("  scan_dir hidden %-3s  %.4f s  %.0f files/s  %zu files listed\n",
                    hidden ? "on" : "off", s, static_cast<double>(listed) / s, listed);
    }
    const QString find = QStandardPaths::findExecutable(QStringLiteral("find"));
    const QString rg = QStandardPaths::findExecutable(QStringLiteral("rg"));
    auto beside = [&](const char* label, const QString& program, const QStringList& args) {
        if (program.isEmpty()) return;
        int lines = 0;
        findOnce(program, args, &lines);
        std::vector<double> runs;
        for (int i = 0; i < 5; ++i) runs.push_back(findOnce(program, args, &lines));
        std::printf("  %-20s %.4f s  %d files\n", label, median(runs), lines);
    };
    beside("find -type f", find, {root, QStringLiteral("-type"), QStringLiteral("f")});

    // 100 folders of 10 subfolders, 100 files in each subfolder.
    const QString wide = QDir::cleanPath(dir.path() + QStringLiteral("/wide"));
    for (int i = 0; i < 100000; ++i) {
        const QString folder = wide + QStringLiteral("/d%1/e%2").arg(i / 1000).arg(i / 100 % 10);
        if (i % 100 == 0) QDir().mkpath(folder);
        QFile f(folder + QStringLiteral("/f%1.txt").arg(i));
        if (!f.open(QIODevice::WriteOnly)) return 1;
        f.write("x\n");
    }
    // A listing taken right after its folders changed is not trusted: let them settle first.
    QThread::msleep(2500);
    std::printf("bench_dir_scan: 100000 files in 1000 folders, second scan\n");
    vek::XDirInfo::cacheDir.clear();
    std::size_t listed = 0;
    scanOnce(wide, false, &listed);
    std::printf("  first scan_dir (walk) %.4f s  %zu files listed\n",
                scanOnce(wide, false, &listed), listed);
    std::vector<double> runs;
    for (int i = 0; i < 7; ++i) runs.push_back(secondScan(wide, &listed));
    std::printf("  second scan_dir       %.4f s  %zu files listed\n", median(runs), listed);
    beside("find -type f", find, {wide, QStringLiteral("-type"), QStringLiteral("f")});
    beside("rg --files", rg, {QStringLiteral("--files"), wide});
    return 0;
}
