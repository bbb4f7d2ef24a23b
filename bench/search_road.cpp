// The search road as a main window runs it: the folder scan (listing cache cleared), the file
// filter with shuffling, then the search driver (controller and search threads on the global
// pool, done event through the GUI thread) over the find benchmarks' corpus, with 1, 2 and N
// threads, beside `grep -rlF` and `rg -l` with the same threads.
//
//   bench_search_road [MB] [threads]     (or VEK_BENCH_MB; default 1024 MB, ~20 files per MB)
//
// It reports figures; it exits non-zero only when a matching-file set differs from a peer's.
#include "FindCorpus.h"
#include "PeerTool.h"
#include "find/Scandor.h"

#include "vek/XCacheDirInfo.h"
#include "vek/XDirInfo.h"
#include "vek/XFileFilter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

struct Run {
    double scan = 0, filter = 0, search = 0, total = 0;
    std::set<QString> files;
};

Run runRoad(const QString& root, const QString& expression, bool regEx, quint32 threads) {
    Run r;
    QElapsedTimer all;
    all.start();
    QElapsedTimer t;
    t.start();
    vek::XDirInfo::cacheDir.clear();
    vek::XDirInfo info;
    info.setHiddenFiles(true);
    info.scan_dir(root);
    r.scan = t.nsecsElapsed() / 1e9;
    t.restart();
    info.setup_filtered_files(vek::XFileFilter(), true);
    r.filter = t.nsecsElapsed() / 1e9;
    t.restart();
    trovex::Scandor driver;
    vek::find::XContentFilter filter;
    filter.createSymbols(expression, regEx);
    filter.scope = vek::find::XContentFilter::Paragraph;
    driver.parameters.contentFilter = filter;
    driver.countThreads = threads;
    const vek::ArrayView<const QFileInfo*> view = info.get_view_filtered_files();
    driver.prepareFiles(std::vector<const QFileInfo*>(view.begin(), view.end()));
    bool done = false;
    driver.listenerDone += [&done]() { done = true; };
    driver.start_search();
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    r.search = t.nsecsElapsed() / 1e9;
    r.total = all.nsecsElapsed() / 1e9;
    for (const trovex::FileResult& result : driver.results())
        r.files.insert(result.file.absoluteFilePath());
    return r;
}

struct PeerRun {
    double seconds = -1;
    std::set<QString> files;
};

PeerRun runPeer(const QString& program, const QStringList& args) {
    PeerRun r;
    QByteArray out;
    r.seconds = bench::runPeerTool(program, args, out);
    if (r.seconds < 0) return r;
    for (const QByteArray& line : out.split('\n'))
        if (!line.isEmpty()) r.files.insert(QDir::cleanPath(QString::fromUtf8(line)));
    return r;
}

template <typename T>
T median(std::vector<T> runs, double T::*field) {
    std::sort(runs.begin(), runs.end(),
              [&](const T& a, const T& b) { return a.*field < b.*field; });
    return runs[runs.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::uint64_t mb = bench::megabytesWanted(argc, argv);
    const unsigned cores = static_cast<unsigned>(std::max(1, QThread::idealThreadCount()));
    quint32 most = std::min(8u, cores);
    if (argc > 2) most = static_cast<quint32>(std::max(1, std::atoi(argv[2])));
    int qargc = 1;
    QApplication app(qargc, argv);
    const int files = static_cast<int>(std::max<std::uint64_t>(50, mb * 20));

    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    const QString root = QDir::cleanPath(dir.path() + QStringLiteral("/tree"));
    std::uint64_t written = 0;
    std::printf("bench_search_road: %d files, about %llu MB in %s (%u cores)\n", files,
                static_cast<unsigned long long>(mb), qPrintable(root), cores);
    if (!bench::generate(root, mb * 1000000ull, files, written)) return 1;
    const double totalMb = static_cast<double>(written) / 1e6;
    std::printf("written: %.0f MB\n", totalMb);

    const QString grep = QStandardPaths::findExecutable(QStringLiteral("grep"));
    const QString rg = QStandardPaths::findExecutable(QStringLiteral("rg"));
    std::vector<quint32> counts = {1, 2, most};
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    int status = 0;
    auto compare = [&](const char* name, const PeerRun& p, const Run& e) {
        if (p.seconds < 0) {
            std::printf("    %-5s not available\n", name);
            return;
        }
        std::printf("    %-5s %.3f s  ratio trovex/%s %.2f  %zu matching files\n", name, p.seconds,
                    name, e.total / p.seconds, p.files.size());
        if (p.files != e.files) {
            std::printf("    matching files differ from %s\n", name);
            status = 2;
        }
    };
    const QString literal = QStringLiteral("zqxjkv");
    PeerRun grepRun;
    if (!grep.isEmpty()) {
        std::vector<PeerRun> runs;
        for (int i = 0; i < 3; ++i)
            runs.push_back(runPeer(grep, {QStringLiteral("-rlF"), literal, root}));
        grepRun = median(runs, &PeerRun::seconds);
    }
    std::printf("literal \"%s\"\n", qPrintable(literal));
    for (quint32 threads : counts) {
        runRoad(root, literal, false, threads);  // warm-up
        std::vector<Run> ours;
        std::vector<PeerRun> rgs;
        for (int i = 0; i < 3; ++i) {
            ours.push_back(runRoad(root, literal, false, threads));
            if (!rg.isEmpty())
                rgs.push_back(
                    runPeer(rg, {QStringLiteral("-l"), QStringLiteral("-j"),
                                 QString::number(threads), QStringLiteral("--no-ignore"),
                                 QStringLiteral("--hidden"), QStringLiteral("-F"), literal, root}));
        }
        const Run e = median(ours, &Run::total);
        std::printf(
            "  %u thread(s): trovex %.3f s  %.0f files/s  %.0f MB/s  (scan %.3f, filter "
            "%.3f, driver %.3f)  %zu matching files\n",
            threads, e.total, files / e.total, totalMb / e.total, e.scan, e.filter, e.search,
            e.files.size());
        compare("grep", grepRun, e);
        if (!rgs.empty()) {
            compare("rg", median(rgs, &PeerRun::seconds), e);
            std::printf("    (rg -l -j %u --no-ignore --hidden -F %s)\n", threads,
                        qPrintable(literal));
        } else {
            std::printf("    rg    not available\n");
        }
    }
    return status;
}
