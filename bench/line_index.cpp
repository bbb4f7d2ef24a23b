// Line index over large files: the time of openFile(path, 65536, true) against `wc -l` on a
// file of short lines and on a file of very long lines (pieces cut at blanks); large files are
// built in chunks on the global pool, and the build in one pass is timed beside it (the
// entries of both must be equal).
//
//   bench_line_index [MB per file]      (or VEK_BENCH_MB; default 1024)
//   VEK_BENCH_THREADS=n                  threads of the global pool (default: one per core)
//
// It reports figures; it does not pass or fail.
#include "BenchRandom.h"

#include "vek/XLineInfo.h"
#include "vek/XLineReaderDA.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using bench::Random;

const char* const kWords[] = {
    "the",     "search", "finds",     "text",    "inside", "files",   "line",     "index",
    "maps",    "every",  "candidate", "quickly", "and",    "reads",   "entries",  "without",
    "copying", "them",   "while",     "threads", "walk",   "folders", "pattern",  "match",
    "result",  "viewer", "preview",   "UTF-8",   "bytes",  "offset",  "position", "length",
    "wrapped", "pieces", "delimiter", "word",    "stop",   "a",       "of",       "to",
    "in",      "is",     "for",       "on",      "with",   "as",      "by",       "at",
    "from",    "Trovex",
};
constexpr int kWordCount = sizeof(kWords) / sizeof(kWords[0]);

// Appends words separated by blanks until the line reaches its length, then a line feed.
void appendLine(std::string& out, Random& rnd, std::size_t length) {
    const std::size_t start = out.size();
    while (out.size() - start < length) {
        if (out.size() != start) out += ' ';
        out += kWords[rnd.below(kWordCount)];
    }
    out += '\n';
}

// Writes about `bytes` bytes of lines whose length lies in [minLen, maxLen].
bool generate(const QString& path, std::uint64_t bytes, std::size_t minLen, std::size_t maxLen) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    Random rnd;
    std::string chunk;
    chunk.reserve((8u << 20) + maxLen + 64);
    std::uint64_t written = 0;
    while (written < bytes) {
        chunk.clear();
        while (chunk.size() < (8u << 20) && written + chunk.size() < bytes)
            appendLine(chunk, rnd,
                       minLen + static_cast<std::size_t>(
                                    rnd.below(static_cast<int>(maxLen - minLen + 1))));
        if (file.write(chunk.data(), static_cast<qint64>(chunk.size())) !=
            static_cast<qint64>(chunk.size()))
            return false;
        written += chunk.size();
    }
    return true;
}

// Reads the whole file once so that both timings start from the page cache.
void warm(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    std::vector<char> buffer(8u << 20);
    while (file.read(buffer.data(), static_cast<qint64>(buffer.size())) > 0) {
    }
}

struct IndexRun {
    double seconds = 0;
    std::uint64_t entries = 0;
    std::uint64_t lines = 0;
    std::uint64_t capacity = 0;
    bool ok = false;
    std::vector<vek::XLineInfo> kept;  // of the last run
};

bool sameEntries(const std::vector<vek::XLineInfo>& a, const std::vector<vek::XLineInfo>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].posMemory != b[i].posMemory || a[i].len != b[i].len ||
            a[i].lenWithLineEnd != b[i].lenWithLineEnd || a[i].lineNumber != b[i].lineNumber ||
            a[i].wrapIndex != b[i].wrapIndex || a[i].endsLine != b[i].endsLine)
            return false;
    }
    return true;
}

// Best of three; chunk 0 is the reader's default, a huge chunk builds in one pass.
IndexRun timeIndex(const QString& path, std::uint64_t chunk) {
    IndexRun best;
    std::vector<vek::XLineInfo> kept;
    for (int i = 0; i < 3; ++i) {
        IndexRun run;
        QElapsedTimer timer;
        timer.start();
        {
            vek::XLineReaderDA reader;
            reader.setParallelChunkSize(chunk);
            run.ok = reader.openFile(path, 65536, true);
            run.seconds = timer.nsecsElapsed() / 1e9;
            run.entries = reader.countLines();
            run.capacity = reader.lineInfos().capacity();
            for (const vek::XLineInfo& li : reader) run.lines += li.endsLine ? 1 : 0;
            if (i == 2) kept = reader.lineInfos();
        }
        if (i == 0 || run.seconds < best.seconds) best = run;
    }
    best.kept = std::move(kept);
    return best;
}

// Time to allocate and first touch the given number of bytes: the part of the index time that
// is the system's cost of fresh memory for the entries, not the scan.
double freshMemorySeconds(std::uint64_t bytes) {
    double best = 0;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        {
            std::vector<char> memory(static_cast<std::size_t>(bytes));
            volatile char sink = memory[memory.size() / 2];
            (void)sink;
        }
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (i == 0 || seconds < best) best = seconds;
    }
    return best;
}

struct WcRun {
    double seconds = -1;
    std::uint64_t lines = 0;
};

WcRun timeWc(const QString& path) {
    WcRun best;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    for (int i = 0; i < 3; ++i) {
        QProcess wc;
        wc.setProcessEnvironment(env);
        QElapsedTimer timer;
        timer.start();
        wc.start(QStringLiteral("wc"), {QStringLiteral("-l"), path});
        if (!wc.waitForFinished(600000) || wc.exitCode() != 0) return WcRun();
        const double seconds = timer.nsecsElapsed() / 1e9;
        const QByteArray out = wc.readAllStandardOutput().trimmed();
        const std::uint64_t lines = out.left(out.indexOf(' ')).toULongLong();
        if (best.seconds < 0 || seconds < best.seconds) best = {seconds, lines};
    }
    return best;
}

void report(const char* name, const QString& path) {
    warm(path);
    const double mb = static_cast<double>(QFileInfo(path).size()) / 1e6;
    const IndexRun idx = timeIndex(path, 0);
    const WcRun wc = timeWc(path);
    IndexRun onePass = timeIndex(path, std::uint64_t(1) << 62);
    const double perEntry = static_cast<double>(sizeof(vek::XLineInfo));
    const double lines = static_cast<double>(std::max<std::uint64_t>(idx.lines, 1));
    std::printf("%s\n", name);
    std::printf("  size                 %.1f MB\n", mb);
    std::printf("  lines                %llu (wc -l: %llu)\n",
                static_cast<unsigned long long>(idx.lines),
                static_cast<unsigned long long>(wc.lines));
    std::printf("  entries              %llu%s\n", static_cast<unsigned long long>(idx.entries),
                idx.ok ? "" : "  (openFile failed)");
    std::printf("  index, best of 3     %.3f s   %.0f MB/s\n", idx.seconds, mb / idx.seconds);
    std::printf("  one pass, best of 3  %.3f s   %.0f MB/s   (entries %s)\n", onePass.seconds,
                mb / onePass.seconds, sameEntries(idx.kept, onePass.kept) ? "equal" : "DIFFER");
    onePass.kept.clear();
    if (wc.seconds > 0)
        std::printf("  wc -l, best of 3     %.3f s   %.0f MB/s\n", wc.seconds, mb / wc.seconds);
    else
        std::printf("  wc -l                not available\n");
    const double fresh = freshMemorySeconds(idx.entries * sizeof(vek::XLineInfo));
    std::printf("  of which fresh memory for the entries (%.0f MB zeroed and touched) %.3f s\n",
                static_cast<double>(idx.entries * sizeof(vek::XLineInfo)) / 1e6, fresh);
    std::printf("  index bytes per line %.1f (entries x %zu), %.1f with vector capacity\n",
                static_cast<double>(idx.entries) * perEntry / lines, sizeof(vek::XLineInfo),
                static_cast<double>(idx.capacity) * perEntry / lines);
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t mb = 1024;
    if (argc > 1) {
        mb = std::strtoull(argv[1], nullptr, 10);
    } else if (const char* env = std::getenv("VEK_BENCH_MB")) {
        mb = std::strtoull(env, nullptr, 10);
    }
    if (mb == 0) mb = 1;
    const std::uint64_t bytes = mb << 20;
    if (const char* env = std::getenv("VEK_BENCH_THREADS")) {
        const int threads = std::atoi(env);
        if (threads > 0) QThreadPool::globalInstance()->setMaxThreadCount(threads);
    }
    std::printf("bench_line_index: %d pool threads\n",
                QThreadPool::globalInstance()->maxThreadCount());

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QString shortPath = dir.filePath(QStringLiteral("short-lines.txt"));
    const QString longPath = dir.filePath(QStringLiteral("long-lines.txt"));
    std::printf("bench_line_index: generating 2 x %llu MiB in %s\n",
                static_cast<unsigned long long>(mb), qPrintable(dir.path()));
    std::fflush(stdout);
    if (!generate(shortPath, bytes, 40, 120) || !generate(longPath, bytes, 1000000, 1100000)) {
        std::fprintf(stderr, "cannot write the test files\n");
        return 1;
    }
    report("short lines (40-120 bytes of words)", shortPath);
    QFile::remove(shortPath);
    report("long lines (about 1 MiB of words each)", longPath);
    return 0;
}
