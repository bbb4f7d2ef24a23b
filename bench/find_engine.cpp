// The find engine end to end: folder scan (cache cleared), file filter, raw-byte screening,
// reading and evaluation in Paragraph scope on N pool
// threads, beside `grep -rl` and `rg -l`, for a literal, an ignore-case Cyrillic term, a whole
// word and two regular expressions (one with word boundaries around a Cyrillic word), four
// with a group, an optional group, an alternation and a class, and three without a literal
// every match holds (digits, upper-case words, a date); terms without case and a class with a
// rare member in every scope, beside the peers' -i; then, in File scope, two terms joined
// by AND and the same with AND NOT in Paragraph scope and in File scope, the
// latter beside the peers' two-step pipelines (the files of the first term, searched for the
// second with -l or -L).
//
//   bench_find_engine [MB] [threads]     (or VEK_BENCH_MB; default 1024 MB, ~20 files per MB)
//   VEK_BENCH_DIR=/usr/include searches that folder instead, for one term, the seven regular
//   expressions (a group, an optional group, an alternation, a class, the three without a
//   literal) and the two-term rows;
//   VEK_BENCH_TERMS=A,B names their terms (default uint32_t,uint64_t there, else zqxjkv,fooobar7).
//   VEK_BENCH_PEERS=0 leaves the peers out (for profiling runs); VEK_BENCH_ONLY=TEXT runs the
//   rows whose label holds TEXT.
//
// It reports figures; it exits non-zero only when a matching-file set differs from a peer's.
#include "FindCorpus.h"
#include "PeerTool.h"
#include "ScanRoot.h"

#include "vek/XContentFilter.h"
#include "vek/XDirInfo.h"
#include "vek/XByteArray.h"
#include "vek/XFileFilter.h"
#include "vek/XLineReaderDA.h"
#include "vek/XRamLayer.h"
#include "vek/XThreadPool.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <QMutex>
#include <QMutexLocker>
#include <vector>

namespace {

using bench::generate;

struct Search {
    const char* label;
    QString ours;
    bool regEx;
    QStringList grepArgs;
    QStringList rgArgs;
    vek::find::XContentFilter::Scope scope = vek::find::XContentFilter::Paragraph;
    bool pipeline = false;  // the peers' arguments are a shell command line
};

struct EngineRun {
    double scan = 0, filter = 0, find = 0, total = 0;
    // Thread-seconds spent per step of the file loop, summed over the workers.
    double screenCpu = 0, indexCpu = 0, evalCpu = 0;
    int screened = 0;  // files the raw-byte screening let through
    std::set<QString> files;
};

EngineRun runEngine(const QString& root, const Search& s, int threads) {
    EngineRun r;
    QElapsedTimer all;
    all.start();
    vek::XDirInfo info;
    bench::scanAndFilter(info, root, r.scan, r.filter);
    QElapsedTimer t;
    t.start();
    vek::find::XContentFilter proto;
    proto.createSymbols(s.ours, s.regEx);
    proto.scope = s.scope;
    std::atomic<std::size_t> next{0};
    QMutex lock;
    {
        vek::XThreadPool pool;
        pool.setMaxThreadCount(threads);
        for (int i = 0; i < threads; ++i) {
            pool.start([&] {
                vek::find::XContentFilter f = proto;
                std::vector<char> buffer;
                vek::XByteArray data;
                std::set<QString> found;
                qint64 screenNs = 0, indexNs = 0, evalNs = 0;
                int screened = 0;
                QElapsedTimer step;
                for (;;) {
                    const std::size_t k = next.fetch_add(1);
                    if (k >= info.arFiltered.size()) break;
                    const QString path = info.arFiltered[k]->absoluteFilePath();
                    step.start();
                    const bool may = f.may_match_file(path, buffer);
                    screenNs += step.nsecsElapsed();
                    if (!may) continue;
                    ++screened;
                    // The few files left are read into one reused block rather than
                    // mapped: mapping and unmapping on many threads at once contend in the
                    // kernel. The marks are the same either way.
                    step.start();
                    QFile file(path);
                    if (!file.open(QIODevice::ReadOnly)) continue;
                    const qint64 size = file.size();
                    if (size <= 0 || size > (1 << 30)) continue;
                    data.resize(static_cast<int>(size));
                    if (file.read(data.data(), size) != size) continue;
                    file.close();
                    // No index: the evaluation finds its lines in the bytes, as the search does.
                    vek::XLineReaderDA reader(data, 65536, false);
                    indexNs += step.nsecsElapsed();
                    step.start();
                    const bool hit = f.find(0, reader).size() > 0;
                    evalNs += step.nsecsElapsed();
                    if (hit) found.insert(path);
                }
                QMutexLocker g(&lock);
                r.files.insert(found.begin(), found.end());
                r.screenCpu += screenNs / 1e9;
                r.indexCpu += indexNs / 1e9;
                r.evalCpu += evalNs / 1e9;
                r.screened += screened;
            });
        }
        pool.waitForDone();
    }
    r.find = t.nsecsElapsed() / 1e9;
    r.total = all.nsecsElapsed() / 1e9;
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
T medianOf3(const std::vector<T>& runs, double T::*field) {
    std::vector<T> sorted = runs;
    std::sort(sorted.begin(), sorted.end(),
              [&](const T& a, const T& b) { return a.*field < b.*field; });
    return sorted[1];
}

}  // namespace

int main(int argc, char** argv) {
    const std::uint64_t mb = bench::megabytesWanted(argc, argv);
    const unsigned cores = static_cast<unsigned>(std::max(1, QThread::idealThreadCount()));
    int threads = static_cast<int>(std::min(8u, cores));
    if (argc > 2) threads = std::max(1, std::atoi(argv[2]));
    int files = static_cast<int>(std::max<std::uint64_t>(50, mb * 20));

    // A folder of one's own (VEK_BENCH_DIR) is searched in place for two terms only.
    const char* folderEnv = std::getenv("VEK_BENCH_DIR");
    const bool ownFolder = folderEnv != nullptr && *folderEnv != '\0';
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    const QString root = ownFolder ? QDir::cleanPath(QString::fromLocal8Bit(folderEnv))
                                   : QDir::cleanPath(dir.path() + QStringLiteral("/tree"));
    std::uint64_t written = 0;
    if (ownFolder) {
        vek::XDirInfo info;
        info.setHiddenFiles(true);
        info.scan_dir(root);
        info.setup_filtered_files(vek::XFileFilter(), false);
        files = static_cast<int>(info.arFiltered.size());
        for (const QFileInfo* fi : info.arFiltered)
            written += static_cast<std::uint64_t>(fi->size());
        std::printf("bench_find_engine: %d files, %.0f MB in %s, %d threads (%u cores)\n", files,
                    static_cast<double>(written) / 1e6, qPrintable(root), threads, cores);
    } else {
        std::printf("bench_find_engine: %d files, about %llu MB in %s, %d threads (%u cores)\n",
                    files, static_cast<unsigned long long>(mb), qPrintable(root), threads, cores);
        if (!generate(root, mb * 1000000ull, files, written)) return 1;
        std::printf("written: %.0f MB\n", static_cast<double>(written) / 1e6);
    }
    const double totalMb = static_cast<double>(written) / 1e6;

    const char* peersEnv = std::getenv("VEK_BENCH_PEERS");
    const bool peers = peersEnv == nullptr || std::strcmp(peersEnv, "0") != 0;
    const QString grep = peers ? QStandardPaths::findExecutable(QStringLiteral("grep")) : QString();
    const QString rg = peers ? QStandardPaths::findExecutable(QStringLiteral("rg")) : QString();
    const QString sh = QStandardPaths::findExecutable(QStringLiteral("sh"));
    const QString n = QString::number(threads);
    QStringList rgBase = {QStringLiteral("-l"), QStringLiteral("-j"), n,
                          QStringLiteral("--no-ignore"), QStringLiteral("--hidden")};
    // A folder of one's own may hold links, which the folder scan follows.
    if (ownFolder) rgBase << QStringLiteral("--follow");
    const QString grepAll = QLatin1String(ownFolder ? "-Rl" : "-rl");
    const QString cyr = QString::fromUtf8("\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
    const std::vector<Search> searches = {
        {"literal",
         QStringLiteral("zqxjkv"),
         false,
         {QStringLiteral("-rl"), QStringLiteral("-F"), QStringLiteral("zqxjkv"), root},
         rgBase + QStringList{QStringLiteral("-F"), QStringLiteral("zqxjkv"), root}},
        {"ignore-case Cyrillic",
         cyr + QStringLiteral("{i}"),
         false,
         {QStringLiteral("-rl"), QStringLiteral("-i"), cyr, root},
         rgBase + QStringList{QStringLiteral("-i"), cyr, root}},
        {"whole word",
         QStringLiteral("stop{w}"),
         false,
         {QStringLiteral("-rl"), QStringLiteral("-w"), QStringLiteral("stop"), root},
         rgBase + QStringList{QStringLiteral("-w"), QStringLiteral("stop"), root}},
        {"regular expression",
         QStringLiteral("fo+bar[0-9]"),
         true,
         {QStringLiteral("-rl"), QStringLiteral("-E"), QStringLiteral("fo+bar[0-9]"), root},
         rgBase + QStringList{QStringLiteral("fo+bar[0-9]"), root}},
        {"regular expression, Cyrillic word",
         QStringLiteral("\\b") + cyr + QStringLiteral("\\b"),
         true,
         {QStringLiteral("-rl"), QStringLiteral("-E"),
          QStringLiteral("\\b") + cyr + QStringLiteral("\\b"), root},
         rgBase + QStringList{QStringLiteral("\\b") + cyr + QStringLiteral("\\b"), root}},
    };
    // Two terms joined by AND and by AND NOT, in Paragraph scope (no peer) and in File scope
    // beside the peers' two steps: the files with the first term, then those of them with or
    // without the second (xargs answers 123 when a search found nothing in its files).
    const QStringList terms =
        QString::fromLocal8Bit(std::getenv("VEK_BENCH_TERMS") != nullptr
                                   ? std::getenv("VEK_BENCH_TERMS")
                                   : (ownFolder ? "uint32_t,uint64_t" : "zqxjkv,fooobar7"))
            .split(QLatin1Char(','));
    if (terms.size() != 2) return 1;
    const QString& a = terms[0];
    const QString& b = terms[1];
    auto twoTerms = [&](const char* label, bool with, bool fileScope) {
        Search s{label, a + QLatin1String(with ? " & " : " & ~") + b, false, {}, {}};
        if (!fileScope) return s;
        s.scope = vek::find::XContentFilter::File;
        s.pipeline = true;
        const QString then = QStringLiteral(" | xargs -0 -r ");
        const QString found = QStringLiteral(" || [ $? -eq 123 ]");
        s.grepArgs = QStringList{
            QStringLiteral("-c"),
            QStringLiteral("grep ") + grepAll + QStringLiteral("Z -F ") + a + QLatin1Char(' ') +
                root + then + QLatin1String(with ? "grep -F -l " : "grep -F -L ") + b + found};
        s.rgArgs =
            QStringList{QStringLiteral("-c"),
                        QStringLiteral("rg -0 ") + rgBase.join(QLatin1Char(' ')) +
                            QStringLiteral(" -F ") + a + QLatin1Char(' ') + root + then +
                            QLatin1String(with ? "rg -F --no-ignore -l "
                                               : "rg -F --no-ignore --files-without-match ") +
                            b + found};
        return s;
    };
    std::vector<Search> rows;
    if (ownFolder)
        rows.push_back({"one term", a, false, QStringList{grepAll, QStringLiteral("-F"), a, root},
                        rgBase + QStringList{QStringLiteral("-F"), a, root}});
    else
        rows = searches;
    // Regular expressions with a group, an optional group, an alternation and a class: each is
    // screened by the literal runs it needs (a way per branch of the alternation).
    struct RegexRow {
        const char* label;
        const char* pattern;
        bool perl = false;  // grep reads it with -P (\d is no ERE)
    };
    const std::vector<RegexRow> headerRegexes = {
        {"regex, group", "pthread_mutex_(lock|unlock)\\("},
        {"regex, optional group", "mutex_(un)?lock\\("},
        {"regex, alternation", "pthread_mutex_lock|pthread_spin_lock"},
        {"regex, class", "mutex_[a-z]*lock\\("},
        {"regex, no literal, digits", "\\d{5}", true},
        {"regex, no literal, words", "\\b[A-Z]{3,}_[A-Z]+\\b", true},
        {"regex, no literal, date", "\\d{4}-\\d{2}-\\d{2}", true},
    };
    const std::vector<RegexRow> corpusRegexes = {
        {"regex, group", "fo(oo)bar[0-9]"},
        {"regex, optional group", "zqx(jk)?v"},
        {"regex, alternation", "zqxjkv|fooobar7"},
        {"regex, class", "fo[a-z]*bar7"},
        {"regex, no literal, digits", "\\d{5}", true},
        {"regex, no literal, words", "\\b[A-Z]{3,}_[A-Z]+\\b", true},
        {"regex, no literal, date", "\\d{4}-\\d{2}-\\d{2}", true},
    };
    for (const RegexRow& r : ownFolder ? headerRegexes : corpusRegexes) {
        const QString pattern = QString::fromUtf8(r.pattern);
        rows.push_back({r.label, pattern, true,
                        QStringList{grepAll, QLatin1String(r.perl ? "-P" : "-E"), pattern, root},
                        rgBase + QStringList{pattern, root}});
    }
    // Terms without case whose first letters have rare forms (the long s, the Kelvin sign, the
    // three-byte forms of Cyrillic letters) and a class with a rare member, in every scope,
    // beside the peers' -i.
    struct BlindRow {
        const char* label;
        QString ours;
        bool regEx;
        QString peers;  // the term or pattern for grep -i / rg -i, or grep -E / rg
    };
    const QString line = QString::fromUtf8("\xD1\x81\xD1\x82\xD1\x80\xD0\xBE\xD0\xBA\xD0\xB0");
    const QString sClass = QStringLiteral("[Qq]ueue");
    const std::vector<BlindRow> blindRows = {
        {"case-blind struct", QStringLiteral("struct{i}"), false, QStringLiteral("struct")},
        {"case-blind kernel", QStringLiteral("kernel{i}"), false, QStringLiteral("kernel")},
        {"case-blind Cyrillic", line + QStringLiteral("{i}"), false, line},
        {"class with a rare member", sClass, true, sClass},
    };
    std::deque<std::string> labels;  // the rows' labels live as long as the rows
    for (const BlindRow& blind : blindRows) {
        for (const auto scope :
             {vek::find::XContentFilter::File, vek::find::XContentFilter::Paragraph,
              vek::find::XContentFilter::Sentence}) {
            labels.push_back(std::string(blind.label) + ", " +
                             vek::find::XContentFilter::scope_to_string(scope).toStdString());
            const QString how = QLatin1String(blind.regEx ? "-E" : "-i");
            Search s{labels.back().c_str(), blind.ours, blind.regEx,
                     QStringList{grepAll, how, blind.peers, root},
                     rgBase + (blind.regEx ? QStringList{blind.peers, root}
                                           : QStringList{QStringLiteral("-i"), blind.peers, root})};
            s.scope = scope;
            rows.push_back(s);
        }
    }
    rows.push_back(twoTerms("and", true, false));
    rows.push_back(twoTerms("and not", false, false));
    rows.push_back(twoTerms("and, File scope", true, true));
    rows.push_back(twoTerms("and not, File scope", false, true));
    // VEK_BENCH_ONLY=TEXT runs the rows whose label holds TEXT.
    const QString only = QString::fromLocal8Bit(std::getenv("VEK_BENCH_ONLY"));
    int status = 0;
    for (const Search& s : rows) {
        if (!only.isEmpty() && !QString::fromUtf8(s.label).contains(only)) continue;
        runEngine(root, s, threads);  // warm-up
        std::vector<EngineRun> ours;
        std::vector<PeerRun> greps, rgs;
        for (int i = 0; i < 3; ++i) {
            ours.push_back(runEngine(root, s, threads));
            if (!grep.isEmpty() && !s.grepArgs.isEmpty())
                greps.push_back(runPeer(s.pipeline ? sh : grep, s.grepArgs));
            if (!rg.isEmpty() && !s.rgArgs.isEmpty())
                rgs.push_back(runPeer(s.pipeline ? sh : rg, s.rgArgs));
        }
        const EngineRun e = medianOf3(ours, &EngineRun::total);
        std::printf("%s: %s\n", s.label, qPrintable(s.ours));
        // The median, and the range of the runs (the machine may be shared).
        auto range = [](const auto& runs, auto field) {
            double lo = runs.front().*field, hi = lo;
            for (const auto& r : runs) {
                lo = std::min(lo, r.*field);
                hi = std::max(hi, r.*field);
            }
            return QStringLiteral("%1-%2 s").arg(lo, 0, 'f', 3).arg(hi, 0, 'f', 3);
        };
        std::printf(
            "  trovex  %.3f s (%s)  %.0f files/s  %.0f MB/s  (scan %.3f, filter %.3f, "
            "files %.3f s: thread-seconds screen %.3f, open+index %.3f, find %.3f; "
            "%d of %d files past the screen)  %zu matching files\n",
            e.total, qPrintable(range(ours, &EngineRun::total)), files / e.total, totalMb / e.total,
            e.scan, e.filter, e.find, e.screenCpu, e.indexCpu, e.evalCpu, e.screened, files,
            e.files.size());
        auto peer = [&](const char* name, const std::vector<PeerRun>& runs) {
            if (runs.empty() || runs[0].seconds < 0) {
                std::printf("  %-6s  not available\n", name);
                return;
            }
            const PeerRun p = medianOf3(runs, &PeerRun::seconds);
            std::printf("  %-6s  %.3f s (%s)  ratio trovex/%s %.2f  %zu matching files\n", name,
                        p.seconds, qPrintable(range(runs, &PeerRun::seconds)), name,
                        e.total / p.seconds, p.files.size());
            if (p.files != e.files) {
                std::printf("  matching files differ from %s\n", name);
                status = 2;
            }
        };
        peer("grep", greps);
        peer("rg", rgs);
        if (!rgs.empty() && s.pipeline)
            std::printf("  (%s)\n", qPrintable(s.rgArgs.last()));
        else if (!rgs.empty())
            std::printf("  (rg %s)\n",
                        qPrintable(QStringList(s.rgArgs.mid(0, s.rgArgs.size() - 1)).join(' ')));
    }
    return status;
}
