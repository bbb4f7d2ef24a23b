// One large file searched as a search thread searches it (read a window at a time), in each
// scope (File, Paragraph, Sentence), beside the same file mapped and searched at once (the road
// before windows) and beside `rg --count-matches` on the same file, mapping it and reading it:
// a less frequent term (`mutex`), a frequent one (`struct`) and a term that is not there (the
// pace of reading the file through); then terms without case and a class with a rare member in
// every scope, beside `rg -i`. The file is the system headers (*.h under /usr/include, in name
// order) written one after the other until it holds N MB. Each row also shows the raw-byte
// screening of our search.
//
//   bench_large_file [MB]      (or VEK_BENCH_MB; default 1024)
//   VEK_BENCH_FILE=PATH searches that file instead of building one.
//   VEK_BENCH_WINDOW_KB=N reads windows of N KiB instead of the search's own.
//   VEK_BENCH_ROWS=TEXT runs only the rows whose label holds TEXT (as "struct, Sentence").
//
// Each row also gives the search road as a window takes the file (folder scan, filter, search
// driver with its threads, done event; see SearchRoad.h). Ours, the road, the mapped road and rg
// run alternately, three times each after a warm-up; the rows give the median and the range.
// It exits non-zero only when a hit count differs from rg's, the road's or the mapped road's.
#include "PeerTool.h"
#include "SearchRoad.h"
#include "vek/XContentFilter.h"
#include "vek/XLineReaderDA.h"
#include "vek/XMemoryWrapper.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

constexpr std::uint64_t kMaxLineLength = 64 * 1024;
// The search driver's threads, as a window starts it.
constexpr quint32 kRoadThreads = 8;

// The headers one after the other, again from the first until the file holds `bytes`.
bool buildFile(const QString& path, std::uint64_t bytes) {
    QStringList headers;
    QDirIterator it(QStringLiteral("/usr/include"), {QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) headers << it.next();
    headers.sort();
    if (headers.isEmpty()) return false;
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    std::uint64_t written = 0;
    while (written < bytes) {
        for (const QString& h : headers) {
            QFile in(h);
            if (!in.open(QIODevice::ReadOnly)) continue;
            QByteArray data = in.readAll();
            if (written + static_cast<std::uint64_t>(data.size()) > bytes)
                data.truncate(static_cast<int>(bytes - written));
            if (out.write(data) != data.size()) return false;
            written += static_cast<std::uint64_t>(data.size());
            if (written >= bytes) break;
        }
    }
    return true;
}

struct Ours {
    double seconds = 0;
    double screen = 0;
    quint64 hits = 0;
};

// One file as a search thread takes it: the raw-byte screening, then the file read (or the
// bytes the screening read already) and evaluated; or, mapped, the road before windows: the
// file mapped, its entries counted, evaluated.
Ours runSearch(const QString& path, const QString& term, vek::find::XContentFilter::Scope scope,
               bool regEx, bool mapped) {
    Ours r;
    QElapsedTimer all;
    all.start();
    vek::find::XContentFilter filter;
    filter.createSymbols(term, regEx);
    filter.scope = scope;
    if (const qint64 w = qEnvironmentVariableIntValue("VEK_BENCH_WINDOW_KB"); w > 0)
        filter.limits.readWindowBytes = w << 10;
    std::vector<char> buffer;
    std::uint64_t whole = 0;
    QElapsedTimer t;
    t.start();
    const bool may = filter.may_match_file(path, buffer, &whole);
    r.screen = t.nsecsElapsed() / 1e9;
    if (may && !mapped) {
        r.hits = static_cast<quint64>(
            filter.find_file(path, kMaxLineLength, buffer, whole).layer.size());
    } else if (may) {
        std::optional<vek::XMemoryWrapper> bytes;
        if (whole > 0) bytes.emplace(buffer.data(), whole, QIODevice::ReadOnly);
        vek::XLineReaderDA reader;
        std::uint64_t entries = 0;
        if ((bytes ? reader.openFileBytes(path, *bytes, kMaxLineLength, false)
                   : reader.openFile(path, kMaxLineLength, false)) &&
            reader.countEntries(entries))
            r.hits = static_cast<quint64>(filter.find(0, reader).size());
        reader.closeFile();
    }
    r.seconds = all.nsecsElapsed() / 1e9;
    return r;
}

struct Peer {
    double seconds = -1;
    quint64 hits = 0;
};

Peer runRg(const QString& rg, const QString& path, const QString& term, const QString& how,
           bool map) {
    Peer r;
    QByteArray out;
    r.seconds = bench::runPeerTool(
        rg,
        {QStringLiteral("--count-matches"), QStringLiteral("--no-ignore"),
         map ? QStringLiteral("--mmap") : QStringLiteral("--no-mmap"), how, term, path},
        out);
    if (r.seconds >= 0) r.hits = out.trimmed().toULongLong();
    return r;
}

template <typename T>
std::vector<double> sortedSeconds(const std::vector<T>& runs) {
    std::vector<double> s;
    for (const T& r : runs) s.push_back(r.seconds);
    std::sort(s.begin(), s.end());
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::uint64_t mb = bench::megabytesWanted(argc, argv);
    int qargc = 1;
    QApplication app(qargc, argv);

    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    QString path = QString::fromLocal8Bit(qgetenv("VEK_BENCH_FILE"));
    if (path.isEmpty()) {
        path = dir.path() + QStringLiteral("/headers.h");
        if (!buildFile(path, mb << 20)) {
            std::printf("bench_large_file: no headers under /usr/include\n");
            return 1;
        }
    }
    // The road searches a folder that holds the file alone (a link to a file given).
    QString roadRoot = dir.path();
    if (!qEnvironmentVariableIsEmpty("VEK_BENCH_FILE")) {
        roadRoot = dir.path() + QStringLiteral("/road");
        if (!QDir().mkpath(roadRoot) ||
            !QFile::link(QFileInfo(path).absoluteFilePath(), roadRoot + QStringLiteral("/file")))
            return 1;
    }
    const QFileInfo file(path);
    std::printf("bench_large_file: %s, %.0f MB\n", qPrintable(path),
                static_cast<double>(file.size()) / 1e6);
    const QString rg = QStandardPaths::findExecutable(QStringLiteral("rg"));

    // One row: ours, the mapped road and rg alternately, three times each after a warm-up.
    int status = 0;
    const auto range = [](const std::vector<double>& v) {
        return QString::asprintf("%.2f s (%.2f-%.2f)", v[1], v[0], v[2]);
    };
    const auto row = [&](const QString& label, const QString& term,
                         vek::find::XContentFilter::Scope scope, bool regEx, const QString& rgHow,
                         const QString& rgTerm) {
        if (!label.contains(QString::fromLocal8Bit(qgetenv("VEK_BENCH_ROWS")))) return;
        runSearch(path, term, scope, regEx, false);  // warm-up: the file in the page cache
        vek::find::XContentFilter filter;
        filter.createSymbols(term, regEx);
        filter.scope = scope;
        std::vector<Ours> ours, mapped;
        std::vector<bench::RoadRun> road;
        std::vector<Peer> mapping, reading;
        for (int i = 0; i < 3; ++i) {
            ours.push_back(runSearch(path, term, scope, regEx, false));
            road.push_back(bench::runRoad(roadRoot, filter, kRoadThreads));
            mapped.push_back(runSearch(path, term, scope, regEx, true));
            if (rg.isEmpty()) continue;
            mapping.push_back(runRg(rg, path, rgTerm, rgHow, true));
            reading.push_back(runRg(rg, path, rgTerm, rgHow, false));
        }
        const std::vector<double> o = sortedSeconds(ours);
        const std::vector<double> m = sortedSeconds(mapped);
        const Ours& mid = *std::find_if(ours.begin(), ours.end(),
                                        [&](const Ours& r) { return r.seconds == o[1]; });
        std::printf("%s\n  trovex  %s  %.0f MB/s  %llu hits  (screen %.2f s)\n", qPrintable(label),
                    qPrintable(range(o)), static_cast<double>(file.size()) / 1e6 / o[1],
                    static_cast<unsigned long long>(mid.hits), mid.screen);
        std::vector<double> w;
        for (const bench::RoadRun& r : road) w.push_back(r.total);
        std::sort(w.begin(), w.end());
        std::printf("  road    %s  (%u threads)  %llu hits\n", qPrintable(range(w)), kRoadThreads,
                    static_cast<unsigned long long>(road[0].hits));
        std::printf("  mapped  %s  ratio trovex/mapped %.2f\n", qPrintable(range(m)), o[1] / m[1]);
        if (mapped[0].hits != ours[0].hits) {
            std::printf("  hit counts differ from the mapped road\n");
            status = 2;
        }
        if (road[0].hits != ours[0].hits) {
            std::printf("  hit counts differ from the search road\n");
            status = 2;
        }
        if (mapping.empty() || mapping[0].seconds < 0 || reading[0].seconds < 0) {
            std::printf("  rg      not available\n");
            return;
        }
        const std::vector<double> pm = sortedSeconds(mapping);
        const std::vector<double> pr = sortedSeconds(reading);
        const double faster = std::min(pm[1], pr[1]);
        std::printf(
            "  rg %s --mmap %s, --no-mmap %s  ratio trovex/faster rg %.2f, road/faster rg %.2f  "
            "%llu hits\n",
            qPrintable(rgHow), qPrintable(range(pm)), qPrintable(range(pr)), o[1] / faster,
            w[1] / faster, static_cast<unsigned long long>(reading[0].hits));
        if (reading[0].hits != ours[0].hits) {
            std::printf("  hit counts differ from rg\n");
            status = 2;
        }
    };
    for (const QString& term :
         {QStringLiteral("mutex"), QStringLiteral("struct"), QStringLiteral("zqxjkv")})
        for (const auto scope :
             {vek::find::XContentFilter::File, vek::find::XContentFilter::Paragraph,
              vek::find::XContentFilter::Sentence})
            row(term + QStringLiteral(", ") + vek::find::XContentFilter::scope_to_string(scope),
                term, scope, false, QStringLiteral("-F"), term);
    // Terms without case in every scope, beside rg -i: their first letters have rare forms
    // (the long s, the Kelvin sign, the three-byte forms of Cyrillic letters), and a class
    // with a rare member.
    const QString cyr = QString::fromUtf8("\xD0\xB2\xD1\x80\xD0\xB5\xD0\xBC\xD1\x8F");
    struct Blind {
        QString ours;
        bool regEx;
        QString rgHow, rgTerm;
    };
    const std::vector<Blind> blind = {
        {QStringLiteral("struct{i}"), false, QStringLiteral("-i"), QStringLiteral("struct")},
        {QStringLiteral("kernel{i}"), false, QStringLiteral("-i"), QStringLiteral("kernel")},
        {cyr + QStringLiteral("{i}"), false, QStringLiteral("-i"), cyr},
        {QStringLiteral("[Qq]ueue"), true, QStringLiteral("-e"), QStringLiteral("[Qq]ueue")},
    };
    for (const Blind& b : blind)
        for (const auto scope :
             {vek::find::XContentFilter::File, vek::find::XContentFilter::Paragraph,
              vek::find::XContentFilter::Sentence})
            row(b.ours + QStringLiteral(", ") + vek::find::XContentFilter::scope_to_string(scope),
                b.ours, scope, b.regEx, b.rgHow, b.rgTerm);
    return status;
}
