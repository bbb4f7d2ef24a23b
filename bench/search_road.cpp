// The search road as a main window runs it: the folder scan (listing cache cleared), the file
// filter with shuffling, then the search driver (controller and search threads on the global
// pool, done event through the GUI thread) over the find benchmarks' corpus, with 1, 2 and N
// threads, beside `grep -rlF` and `rg -l` with the same threads, rg both mapping its files
// and reading them. Two rows: a literal, and a regular expression without one (the screening
// cannot pass over any file) that matches in about a fifth of the files.
//
//   bench_search_road [MB] [threads]     (or VEK_BENCH_MB; default 1024 MB, ~20 files per MB)
//   bench_search_road ROOT REGEX [threads]   (a folder of your own, one regular expression)
//   bench_search_road second [files] [threads]
//
// The mode "second" times the second search of a tree of small files, 100 in each folder
// (default 100,000 files in 1,000 folders): the listing of the first search is served again,
// its folders unchanged, each file's size and times read afresh. Beside it the listing of the
// tree by `find -type f` and `rg --files`, and `rg -l` for the same literal.
//
// It reports figures; it exits non-zero only when a matching-file set differs from a peer's.
#include "FindCorpus.h"
#include "PeerTool.h"
#include "SearchRoad.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

namespace {

// One search over root: the expression a regular expression or terms, in Paragraph scope.
bench::RoadRun runRoad(const QString& root, const QString& expression, bool regEx,
                       quint32 threads) {
    vek::find::XContentFilter filter;
    filter.createSymbols(expression, regEx);
    filter.scope = vek::find::XContentFilter::Paragraph;
    return bench::runRoad(root, filter, threads);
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

// 100 files of two short lines in each folder of a tree of folders of 10 subfolders; one file
// in a hundred holds the word.
bool writeSmallFiles(const QString& root, int files, const QByteArray& word) {
    for (int i = 0; i < files; ++i) {
        const QString folder = root + QStringLiteral("/d%1/e%2").arg(i / 1000).arg(i / 100 % 10);
        if (i % 100 == 0 && !QDir().mkpath(folder)) return false;
        QFile f(folder + QStringLiteral("/f%1.txt").arg(i));
        if (!f.open(QIODevice::WriteOnly)) return false;
        QByteArray text = "line one of file " + QByteArray::number(i) + "\nline two";
        if (i % 100 == 7) text += " " + word;
        f.write(text + "\n");
    }
    return true;
}

int secondSearch(int files, quint32 threads) {
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    const QString root = QDir::cleanPath(dir.path() + QStringLiteral("/small"));
    const QString word = QStringLiteral("zqxjkv");
    if (!writeSmallFiles(root, files, word.toUtf8())) return 1;
    // A listing taken right after its folders changed is not served again: let them settle.
    QThread::msleep(2500);
    std::printf(
        "bench_search_road: second search of %d files in %d folders, literal \"%s\", "
        "%u threads\n",
        files, (files + 99) / 100, qPrintable(word), threads);
    vek::find::XContentFilter filter;
    filter.createSymbols(word, false);
    filter.scope = vek::find::XContentFilter::Paragraph;
    const bench::RoadRun walked = bench::runRoad(root, filter, threads);
    std::printf("  first search (walk)  %.3f s  (scan %.3f, filter %.3f, driver %.3f)\n",
                walked.total, walked.scan, walked.filter, walked.search);
    std::vector<bench::RoadRun> ours;
    for (int i = 0; i < 3; ++i) ours.push_back(bench::runRoad(root, filter, threads, true));
    const bench::RoadRun e = median(ours, &bench::RoadRun::total);
    std::printf(
        "  second search        %.3f s  (scan %.3f, filter %.3f, driver %.3f)  %zu of %zu files "
        "match\n",
        e.total, e.scan, e.filter, e.search, e.files.size(), e.listed);
    int status = 0;
    const auto peer = [&](const char* label, const QString& program, const QStringList& args,
                          bool matches) {
        if (program.isEmpty()) {
            std::printf("  %-20s not available\n", label);
            return;
        }
        std::vector<PeerRun> runs;
        for (int i = 0; i < 3; ++i) runs.push_back(runPeer(program, args));
        const PeerRun p = median(runs, &PeerRun::seconds);
        std::printf("  %-20s %.3f s  %zu %s\n", label, p.seconds, p.files.size(),
                    matches ? "matching files" : "files");
        if (matches && p.files != e.files) {
            std::printf("  matching files differ from %s\n", label);
            status = 2;
        }
    };
    const QString find = QStandardPaths::findExecutable(QStringLiteral("find"));
    const QString rg = QStandardPaths::findExecutable(QStringLiteral("rg"));
    peer("find -type f", find, {root, QStringLiteral("-type"), QStringLiteral("f")}, false);
    peer("rg --files", rg, {QStringLiteral("--files"), QStringLiteral("--no-ignore"), root}, false);
    peer("rg -l", rg,
         {QStringLiteral("-l"), QStringLiteral("-j"), QString::number(threads),
          QStringLiteral("--no-ignore"), QStringLiteral("--hidden"), QStringLiteral("--follow"),
          QStringLiteral("-F"), word, root},
         true);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const unsigned cores = static_cast<unsigned>(std::max(1, QThread::idealThreadCount()));
    quint32 most = std::min(8u, cores);
    if (argc > 1 && std::strcmp(argv[1], "second") == 0) {
        const int files = argc > 2 ? std::max(100, std::atoi(argv[2])) : 100000;
        if (argc > 3) most = static_cast<quint32>(std::max(1, std::atoi(argv[3])));
        int qargc = 1;
        QApplication app(qargc, argv);
        return secondSearch(files, most);
    }
    const bool given = argc > 2 && QFileInfo(QString::fromLocal8Bit(argv[1])).isDir();
    const int threadsArg = given ? 3 : 2;
    if (argc > threadsArg) most = static_cast<quint32>(std::max(1, std::atoi(argv[threadsArg])));
    int qargc = 1;
    QApplication app(qargc, argv);

    struct Row {
        QString pattern;
        bool regEx;
    };
    std::vector<Row> rows;
    QTemporaryDir dir;
    QString root;
    if (given) {
        root = QDir::cleanPath(QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath());
        rows.push_back({QString::fromLocal8Bit(argv[2]), true});
        std::printf("bench_search_road: %s (%u cores)\n", qPrintable(root), cores);
    } else {
        const std::uint64_t mb = bench::megabytesWanted(argc, argv);
        const int files = static_cast<int>(std::max<std::uint64_t>(50, mb * 20));
        if (!dir.isValid()) return 1;
        root = QDir::cleanPath(dir.path() + QStringLiteral("/tree"));
        std::uint64_t written = 0;
        std::printf("bench_search_road: %d files, about %llu MB in %s (%u cores)\n", files,
                    static_cast<unsigned long long>(mb), qPrintable(root), cores);
        if (!bench::generate(root, mb * 1000000ull, files, written)) return 1;
        std::printf("written: %.0f MB\n", static_cast<double>(written) / 1e6);
        rows.push_back({QStringLiteral("zqxjkv"), false});
        // Six words of seven letters in a row: no literal, in about a fifth of the files.
        rows.push_back({QStringLiteral("\\b\\w{6,7} (\\w{7} ){4}\\w{6,7}\\b"), true});
    }

    const QString grep = QStandardPaths::findExecutable(QStringLiteral("grep"));
    const QString rg = QStandardPaths::findExecutable(QStringLiteral("rg"));
    std::vector<quint32> counts = {1, 2, most};
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    int status = 0;
    auto compare = [&](const QString& name, const PeerRun& p, const bench::RoadRun& e) {
        if (p.seconds < 0) {
            std::printf("    %-12s not available\n", qPrintable(name));
            return;
        }
        std::printf("    %-12s %.3f s  ratio trovex/%s %.2f  %zu matching files\n",
                    qPrintable(name), p.seconds, qPrintable(name), e.total / p.seconds,
                    p.files.size());
        if (p.files != e.files) {
            std::printf("    matching files differ from %s\n", qPrintable(name));
            status = 2;
        }
    };
    for (const Row& row : rows) {
        PeerRun grepRun;
        if (!grep.isEmpty() && !row.regEx) {
            std::vector<PeerRun> runs;
            for (int i = 0; i < 3; ++i)
                runs.push_back(runPeer(grep, {QStringLiteral("-rlF"), row.pattern, root}));
            grepRun = median(runs, &PeerRun::seconds);
        }
        std::printf("%s \"%s\"\n", row.regEx ? "regular expression" : "literal",
                    qPrintable(row.pattern));
        const QString how = row.regEx ? QStringLiteral("-e") : QStringLiteral("-F");
        for (quint32 threads : counts) {
            runRoad(root, row.pattern, row.regEx, threads);  // warm-up
            std::vector<bench::RoadRun> ours;
            std::vector<PeerRun> mapping, reading;
            for (int i = 0; i < 3; ++i) {
                ours.push_back(runRoad(root, row.pattern, row.regEx, threads));
                if (rg.isEmpty()) continue;
                for (const bool map : {true, false})
                    (map ? mapping : reading)
                        .push_back(runPeer(
                            rg,
                            {QStringLiteral("-l"), QStringLiteral("-j"), QString::number(threads),
                             QStringLiteral("--no-ignore"), QStringLiteral("--hidden"),
                             // The folder scan follows links, as rg does only when asked.
                             QStringLiteral("--follow"),
                             map ? QStringLiteral("--mmap") : QStringLiteral("--no-mmap"), how,
                             row.pattern, root}));
            }
            const bench::RoadRun e = median(ours, &bench::RoadRun::total);
            std::printf(
                "  %u thread(s): trovex %.3f s  %.0f files/s  (scan %.3f, filter %.3f, driver "
                "%.3f)  %zu of %zu files match\n",
                threads, e.total, static_cast<double>(e.listed) / e.total, e.scan, e.filter,
                e.search, e.files.size(), e.listed);
            if (!row.regEx) compare(QStringLiteral("grep"), grepRun, e);
            if (rg.isEmpty()) {
                std::printf("    rg not available\n");
                continue;
            }
            compare(QStringLiteral("rg --mmap"), median(mapping, &PeerRun::seconds), e);
            compare(QStringLiteral("rg --no-mmap"), median(reading, &PeerRun::seconds), e);
            std::printf("    (rg -l -j %u --no-ignore --hidden --follow --mmap|--no-mmap %s %s)\n",
                        threads, qPrintable(how), qPrintable(row.pattern));
        }
    }
    return status;
}
