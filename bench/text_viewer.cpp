// The large-file text viewer on a generated file: index speed beside `wc -l`, the first page
// and the whole index after the open, jumps to the end, page-down frames with many marks, the
// longest stall of the GUI thread while opening and re-wrapping, memory (the peak of the
// anonymous part, a second view of the file), and the re-wrap time; each with its goal. Last,
// frames of a line whose rows hold tens of thousands of marks each.
//
//   bench_text_viewer [MB]      (or VEK_BENCH_MB; default 1024)
//
// About 100 bytes a line, some lines over 64 KiB, about one line in ten CJK, the term "Trovex"
// about every 1,000 lines. It reports figures; it does not pass or fail.
#include "BenchRandom.h"
#include "StallProbe.h"

#include "vek/XLineReaderDA.h"
#include "vek/XRam.h"
#include "vek/XRamLayer.h"
#include "vek/XThreadPool.h"
#include "vek/plind/viewText/XTextView.h"
#include "vek/plind/viewText/XTextViewModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using bench::Random;

// None of these words holds a capital letter, so the term never turns up by chance and
// Generated::terms lists each place where it stands.
const char* const kWords[] = {"the",   "search", "finds", "text",   "inside", "files",
                              "line",  "index",  "maps",  "every",  "viewer", "rows",
                              "marks", "paint",  "wrap",  "scroll", "a",      "of",
                              "to",    "in",     "is",    "for",    "on",     "with"};
// Taken from the array itself, so that words can be added or dropped without a draw running past
// its end.
constexpr int kWordCount = sizeof(kWords) / sizeof(kWords[0]);
// Each entry is three bytes long. One of them stands here twice and is drawn twice as often.
const char* const kCjk[] = {"\xe4\xb8\xad", "\xe6\x96\x87", "\xe6\x90\x9c", "\xe7\xb4\xa2",
                            "\xe6\x96\x87", "\xe4\xbb\xb6", "\xe3\x80\x82", "\xe8\xa1\x8c"};
constexpr int kCjkCount = sizeof(kCjk) / sizeof(kCjk[0]);
// Six bytes. The marks that main sets on the term have that length written as a number, so a term
// of another length needs both changed.
const char kTerm[] = "Trovex";

// Must be zeroed when handed to generate, which adds to the counts and uses bytes as the base of
// the term positions.
struct Generated {
    std::uint64_t bytes = 0;
    std::uint64_t lines = 0;
    std::vector<std::uint64_t> terms;  // byte positions of the term
};

// Counts from the size at entry, because the chunk already holds earlier lines. It stops at the
// first word that reaches the length and never cuts one, so the text may run over by up to six
// bytes: one byte short, a space and a six-letter word still follow.
void appendWords(std::string& out, Random& rnd, std::size_t length) {
    const std::size_t start = out.size();
    while (out.size() - start < length) {
        if (out.size() != start) out += ' ';
        out += kWords[rnd.below(kWordCount)];
    }
}

// Builds the file in chunks of about 8 MiB and writes each in one call. The target is checked
// before each line, so the file ends with a whole line and may pass the target by part of it.
bool generate(const QString& path, std::uint64_t bytes, Generated& g) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    Random rnd;
    std::string chunk;
    // A chunk is closed only once it has reached 8 MiB, so its last line can start just below that
    // mark. The extra 300 KiB take even the longest line, about 200,000 bytes, without a
    // reallocation.
    chunk.reserve((8u << 20) + (300u << 10));
    while (g.bytes < bytes) {
        chunk.clear();
        while (chunk.size() < (8u << 20) && g.bytes + chunk.size() < bytes) {
            if (g.lines % 100000 == 99999) {
                appendWords(chunk, rnd, 70000 + static_cast<std::size_t>(rnd.below(130000)));
            } else if (rnd.below(10) == 0) {
                const int n = 10 + rnd.below(40);
                for (int i = 0; i < n; ++i) chunk += kCjk[rnd.below(kCjkCount)];
            } else {
                appendWords(chunk, rnd, 40 + static_cast<std::size_t>(rnd.below(120)));
            }
            if (g.lines % 1000 == 500) {
                chunk += ' ';
                // g.bytes covers only the chunks already written, so the size of the current one
                // is added to get the position in the file. It is taken after the space and before
                // the term, which makes it the term's first byte.
                g.terms.push_back(g.bytes + chunk.size());
                chunk += kTerm;
            }
            chunk += '\n';
            ++g.lines;
        }
        // A short write counts as a failure. g.bytes moves on only after a full write, which keeps
        // the positions of the next chunk right.
        if (file.write(chunk.data(), static_cast<qint64>(chunk.size())) !=
            static_cast<qint64>(chunk.size()))
            return false;
        g.bytes += chunk.size();
    }
    return true;
}

// Reads the file through once and drops the data, so that the timings that follow find it in the
// page cache and do not measure the disk.
void warm(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    std::vector<char> buffer(8u << 20);
    while (file.read(buffer.data(), static_cast<qint64>(buffer.size())) > 0) {
    }
}

// The better of two runs in seconds, process start included, or -1 when wc is missing, fails or
// takes over ten minutes. The caller then leaves its line out.
double timeWc(const QString& path) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    double best = -1;
    for (int i = 0; i < 2; ++i) {
        QProcess wc;
        wc.setProcessEnvironment(env);
        QElapsedTimer timer;
        timer.start();
        wc.start(QStringLiteral("wc"), {QStringLiteral("-l"), path});
        if (!wc.waitForFinished(600000) || wc.exitCode() != 0) return -1;
        const double s = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        if (best < 0 || s < best) best = s;
    }
    return best;
}

// The better of two runs in seconds. Each run has a reader of its own, so the index is built anew,
// and the time is taken before the reader is destroyed. entries is also used by main to work out
// how much memory the index needs.
double timeIndex(const QString& path, std::uint64_t& entries) {
    double best = -1;
    for (int i = 0; i < 2; ++i) {
        QElapsedTimer timer;
        timer.start();
        vek::XLineReaderDA reader;
        const bool ok = reader.openFile(path, 65536, true);
        const double s = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        entries = reader.lineInfos().size();
        if (!ok) return -1;
        if (best < 0 || s < best) best = s;
    }
    return best;
}

// Resident memory of the process in MB: all of it, its anonymous part (heap: the index, the
// toolkit's data), its file-backed part (the mapped file's pages in the page cache), the
// resident peak, and the private part (anonymous plus file pages only this process maps).
struct Memory {
    // Fields stay 0 where the system does not offer the file or the line they are read from.
    double rss = 0;
    double anon = 0;
    double file = 0;
    double peak = 0;
    double priv = 0;
};

// Takes the first place where the name occurs and reads the number between the next colon and the
// end of that line. The kernel gives kB, so a line "VmRSS: 204800 kB" yields 200. A missing name
// yields 0.
double kbField(const QByteArray& text, const char* name) {
    const int at = text.indexOf(name);
    if (at < 0) return 0;
    const int colon = text.indexOf(':', at);
    const int end = text.indexOf('\n', colon);
    return text.mid(colon + 1, end - colon - 1).replace("kB", "").trimmed().toDouble() / 1024.0;
}

Memory memory() {
    Memory m;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        const QByteArray text = status.readAll();
        m.rss = kbField(text, "VmRSS");
        m.anon = kbField(text, "RssAnon");
        m.file = kbField(text, "RssFile");
        m.peak = kbField(text, "VmHWM");
    }
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    if (rollup.open(QIODevice::ReadOnly)) {
        const QByteArray text = rollup.readAll();
        m.priv = kbField(text, "Private_Clean") + kbField(text, "Private_Dirty");
    }
    return m;
}

using bench::ms;
using bench::StallProbe;

// The highest anonymous resident memory seen while waiting.
double peakAnon = 0;

// Runs the event loop until the flag is set (at most timeoutMs).
void waitFor(const bool& flag, int timeoutMs) {
    // The flag is a reference because a listener sets it while events are processed below. A
    // return does not prove that it was set: after a timeout it is still false, so the caller has
    // to test it.
    QElapsedTimer t;
    t.start();
    while (!flag && t.elapsed() < timeoutMs) {
        // Returns as soon as no event is pending, so the loop polls rather than sleeps and samples
        // the memory on each turn.
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        // Only raised here; main sets it to a fresh baseline before each phase it reports. As a
        // sample between events, it can miss a short peak.
        peakAnon = std::max(peakAnon, memory().anon);
    }
}

// Works on a copy, so the caller's order stays. With an even count it takes the upper of the two
// middle values: for 300 frames, the one at index 150.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One line of 1.2 million "ab " (its rows cut at 64 KiB) with a mark on every "ab", as a
// search for "ab" leaves it: the frames at the top, scrolled to the right, and a page down.
void denseMarks(const QString& folder) {
    const QString path = folder + QStringLiteral("/one_line.txt");
    {
        // The inner block closes the file, so that all bytes are written out before the view opens
        // it.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return;
        const QByteArray piece = QByteArrayLiteral("ab ").repeated(100000);
        for (int i = 0; i < 12; ++i) file.write(piece);
    }
    vek::viewText::XTextView view;
    view.resize(1000, 700);
    view.show();
    QApplication::processEvents();
    bool loaded = false;
    // Attached before loadFile, so that the end of the load cannot be missed.
    view.listenerLoaded += [&loaded](vek::viewText::XTextView*) { loaded = true; };
    if (!view.loadFile(path, false)) return;
    waitFor(loaded, 600000);
    // repaint paints before it returns, where update would only queue the work, so the clock
    // covers the whole frame.
    const auto frame = [&view] {
        QElapsedTimer t;
        t.start();
        view.viewport()->repaint();
        return ms(t);
    };
    // Not counted: the first frame after the load may carry work done only once.
    frame();
    const double bare = frame();
    view.renderer.layersSearch.add_layer(1, false);
    vek::find::XRamLayer& hits = view.renderer.layersSearch.layer_by_ID(1);
    // The bound is the file's length, 12 x 100,000 x 3 bytes, and has to follow it. Each mark
    // covers the two letters and leaves out the space: 0 to 2, 3 to 5, 6 to 8.
    for (qint32 at = 0; at < 3600000; at += 3) {
        vek::find::XRam m;
        m.start = at;
        m.end = at + 2;
        hits.add_mark(m);
    }
    // The first paint since the marks were added, so it also bears whatever is prepared once for
    // them.
    const double top = frame();
    QScrollBar* across = view.horizontalScrollBar();
    across->setValue(across->maximum() / 2);
    const double right = frame();
    QScrollBar* down = view.verticalScrollBar();
    down->setValue(down->value() + down->pageStep());
    const double paged = frame();
    std::printf(
        "  one line of 1.2 M hits (%d rows, %zu marks): frame without marks %.1f ms; with "
        "them at the top %.1f ms, scrolled right %.1f ms, page down %.1f ms\n",
        view.getTextViewModel()->rowCount(), static_cast<std::size_t>(hits.size()), bare, top,
        right, paged);
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before the QApplication, which picks its platform when it is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::uint64_t mb = 1024;
    if (argc > 1) {
        // Text that is not a number gives 0, which is raised to 1 below. The argument goes before
        // the environment variable.
        mb = std::strtoull(argv[1], nullptr, 10);
    } else if (const char* env = std::getenv("VEK_BENCH_MB")) {
        mb = std::strtoull(env, nullptr, 10);
    }
    if (mb == 0) mb = 1;
    // QApplication keeps a reference to this count, so it must live as long as app. A count of 1
    // keeps the size argument from the toolkit.
    int appArgc = 1;
    QApplication app(appArgc, argv);

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QString path = dir.filePath(QStringLiteral("viewer.txt"));
    std::printf("bench_text_viewer: generating %llu MiB in %s\n",
                static_cast<unsigned long long>(mb), qPrintable(dir.path()));
    std::fflush(stdout);
    Generated g;
    if (!generate(path, mb << 20, g)) {
        std::fprintf(stderr, "cannot write the test file\n");
        return 1;
    }
    warm(path);
    const double sizeMb = static_cast<double>(g.bytes) / 1e6;
    std::printf("  file                 %.1f MB, %llu lines, %zu terms\n", sizeMb,
                static_cast<unsigned long long>(g.lines), g.terms.size());

    std::uint64_t entries = 0;
    const double indexS = timeIndex(path, entries);
    const double wcS = timeWc(path);
    std::printf("  index (line index)   %.3f s   %.0f MB/s   %llu rows\n", indexS, sizeMb / indexS,
                static_cast<unsigned long long>(entries));
    if (wcS > 0) std::printf("  wc -l (LC_ALL=C)     %.3f s   %.0f MB/s\n", wcS, sizeMb / wcS);

    // Taken before the view exists, so that the window's own memory counts towards the first view.
    const Memory before = memory();
    vek::viewText::XTextView view;
    view.resize(1000, 700);
    view.show();
    QApplication::processEvents();

    bool loaded = false;
    qint64 loadedAt = 0;
    bool firstPage = false;
    qint64 firstPageAt = 0;
    QElapsedTimer sinceOpen;
    // Paints inside the listener and only then reads the clock, so the figure means a page on the
    // screen, not just rows that are ready.
    view.listenerFirstPage += [&](vek::viewText::XTextView* v) {
        v->viewport()->repaint();
        firstPage = true;
        firstPageAt = sinceOpen.nsecsElapsed();
    };
    view.listenerLoaded += [&](vek::viewText::XTextView*) {
        loaded = true;
        loadedAt = sinceOpen.nsecsElapsed();
    };
    peakAnon = before.anon;
    // The probe runs from before the call until the load is reported, so a stall inside loadFile
    // itself counts too.
    StallProbe probe;
    probe.start();
    sinceOpen.start();
    const bool started = view.loadFile(path, false);
    const double callMs = ms(sinceOpen);
    waitFor(loaded, 600000);
    const double openStall = probe.stopMs();
    if (!started || !loaded) {
        std::fprintf(stderr, "loadFile failed\n");
        return 1;
    }
    const double openMs = static_cast<double>(loadedAt) / 1e6;
    QElapsedTimer t;
    t.start();
    view.viewport()->repaint();
    const double readyPage = ms(t);
    const Memory opened = memory();
    // The entry count comes from timeIndex, not from the view. The divisor gives the same unit as
    // kbField, which the ratio to the peak needs.
    const double entriesMb = static_cast<double>(entries * sizeof(vek::XLineInfo)) / 1048576.0;
    // If the first page was never reported, the time of the full index is printed in its place.
    std::printf(
        "  open: call %.1f ms, first page painted after %.1f ms (goal <= 100), index "
        "ready after %.1f ms\n",
        callMs, firstPage ? static_cast<double>(firstPageAt) / 1e6 : openMs, openMs);
    std::printf("  open: longest GUI stall %.1f ms (goal <= 16)\n", openStall);
    std::printf("  index ready -> page painted  %.1f ms\n", readyPage);
    std::printf(
        "  open: peak anonymous memory +%.0f MB for %.0f MB of entries, %.2fx (goal <= "
        "1.2x)\n",
        peakAnon - before.anon, entriesMb, (peakAnon - before.anon) / entriesMb);

    // A second view of the unchanged file, as the details window beside the preview.
    {
        vek::viewText::XTextView second;
        second.resize(1000, 700);
        second.show();
        QApplication::processEvents();
        bool secondLoaded = false;
        second.listenerLoaded += [&](vek::viewText::XTextView*) { secondLoaded = true; };
        // Taken once the second window is shown, so the difference holds the load and not the
        // window.
        const Memory alone = memory();
        t.restart();
        if (second.loadFile(path, false)) waitFor(secondLoaded, 600000);
        const double secondMs = ms(t);
        const Memory both = memory();
        const double added = both.rss - alone.rss;
        const double first = opened.rss - before.rss;
        std::printf(
            "  second view of the file: ready after %.1f ms, rss +%.0f MB = %.1f %% of "
            "the first view's +%.0f MB (goal <= 10 %%)\n",
            secondMs, added, 100.0 * added / first, first);
    }
    QApplication::processEvents();

    // Kept for the rest of main; after the re-wrap the same model gives the new row count.
    vek::viewText::XTextViewModel* model = view.getTextViewModel();
    const int rows = model->rowCount();
    t.restart();
    view.scrollToRow(rows - 1);
    view.viewport()->repaint();
    const double lastRow = ms(t);
    vek::find::XRam lastMark;
    const std::uint64_t lastPos = model->lineInfoAt(static_cast<unsigned int>(rows - 1)).posMemory;
    // Marks hold 32-bit positions. The cap of 2,147,483,632 leaves room to add 4 without overflow;
    // in a file beyond 2 GiB the jump goes to that position instead of the last line.
    lastMark.start = static_cast<qint32>(std::min<std::uint64_t>(lastPos, 0x7ffffff0u));
    lastMark.end = lastMark.start + 4;
    t.restart();
    view.scrollToRam(lastMark);
    view.viewport()->repaint();
    const double lastRam = ms(t);
    std::printf("  jump to the last row %.1f ms, scrollToRam to the last line %.1f ms\n", lastRow,
                lastRam);

    // One layer with the terms, one with marks spread evenly: 1,000,000 per GiB.
    const std::uint64_t markCount = std::max<std::uint64_t>(1000, mb * 1000000 / 1024);
    view.renderer.layersSearch.add_layer(1, false);
    view.renderer.layersSearch.add_layer(2, false);
    vek::find::XRamLayer& terms = view.renderer.layersSearch.layer_by_ID(1);
    for (std::uint64_t pos : g.terms) {
        // The positions ascend, so the rest would be out of range as well.
        if (pos > 0x7ffffff0u) break;
        vek::find::XRam m;
        m.start = static_cast<qint32>(pos);
        m.end = m.start + 6;
        terms.add_mark(m);
    }
    vek::find::XRamLayer& spread = view.renderer.layersSearch.layer_by_ID(2);
    // About 1,073 bytes for 1 GiB. The lower bound of 8 keeps marks of 4 bytes from touching.
    const std::uint64_t step = std::max<std::uint64_t>(g.bytes / markCount, 8);
    for (std::uint64_t pos = 0; pos + 4 < g.bytes && pos < 0x7ffffff0u; pos += step) {
        vek::find::XRam m;
        m.start = static_cast<qint32>(pos);
        m.end = m.start + 4;
        m.color = 0xffffd060u;
        spread.add_mark(m);
    }
    QScrollBar* bar = view.verticalScrollBar();
    bar->setValue(0);
    view.viewport()->repaint();  // builds the mark index once
    std::vector<double> frames;
    // A small file reaches its end before 300 pages and gives fewer frames, perhaps none.
    for (int i = 0; i < 300 && bar->value() < bar->maximum(); ++i) {
        t.restart();
        bar->setValue(bar->value() + bar->pageStep());
        view.viewport()->repaint();
        frames.push_back(ms(t));
    }
    std::printf("  page down with %zu marks: %zu frames, median %.2f ms, max %.2f ms\n",
                static_cast<std::size_t>(terms.size() + spread.size()), frames.size(),
                median(frames),
                frames.empty() ? 0.0 : *std::max_element(frames.begin(), frames.end()));

    bool reset = false;
    // Attached only now, so that no reset from the load can end the wait below early.
    view.listenerReset += [&reset](vek::viewText::XTextView*) { reset = true; };
    const Memory unwrapped = memory();
    peakAnon = unwrapped.anon;
    probe.start();
    t.restart();
    view.setWrap(true);
    waitFor(reset, 600000);
    const double wrapMs = ms(t);
    const double wrapStall = probe.stopMs();
    std::printf(
        "  re-wrap to the viewport: %.1f ms (%d rows), longest GUI stall %.1f ms (goal <= "
        "16)\n",
        wrapMs, model->rowCount(), wrapStall);
    std::printf("  re-wrap: peak anonymous memory +%.0f MB over the unwrapped view\n",
                peakAnon - unwrapped.anon);

    // Its peak is the highest of the whole process so far, with the index timing and the second
    // view in it, but not the dense line, which comes later.
    const Memory loadedMem = memory();
    view.close_file();
    QApplication::processEvents();
    // Indexes let go are freed on the pool.
    vek::XThreadPool::wait_for_all(60000);
    const Memory after = memory();
    const auto show = [](const char* when, const Memory& m) {
        std::printf(
            "  memory MB  %-7s rss %6.0f  anonymous %6.0f  file pages %6.0f  private %6.0f\n", when,
            m.rss, m.anon, m.file, m.priv);
    };
    show("before", before);
    show("opened", opened);
    show("wrapped", loadedMem);
    show("after", after);
    std::printf("  memory MB  peak rss %.0f\n", loadedMem.peak);
    std::printf("  index entries        %.0f MB (%zu bytes each)\n", entriesMb,
                sizeof(vek::XLineInfo));
    // Removed before the next test writes its own file, so the two never need disk space together.
    QFile::remove(path);
    denseMarks(dir.path());
    return 0;
}
