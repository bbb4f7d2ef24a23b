// The folder scan alone: a tree shaped like the find benchmark's (97 folders of 7 subfolders,
// small files, a few hidden), walked with the cache cleared, hidden files on and off, beside
// `find ROOT -type f`.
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

double findOnce(const QString& program, const QString& root, int* lines) {
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(program, {root, QStringLiteral("-type"), QStringLiteral("f")});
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
    if (!find.isEmpty()) {
        int lines = 0;
        findOnce(find, root, &lines);
        std::vector<double> runs;
        for (int i = 0; i < 5; ++i) runs.push_back(findOnce(find, root, &lines));
        std::printf("  find -type f         %.4f s  %d files\n", median(runs), lines);
    }
    return 0;
}
