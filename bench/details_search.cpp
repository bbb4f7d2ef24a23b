// The details window's text tab and statistics tab on large generated files:
//  - a row search over a text of ~10 M lines with a term of ~100,000 hits, from the click to
//    the marks shown, beside "grep -c" and "grep -o ... | wc -l";
//  - word statistics (length 3, Show 50) of a text beside a "tr | sort | uniq -c | sort -rn"
//    pipeline;
// each with the time, the resident memory and the longest stall of the GUI thread, and the
// slowest frame of a view scrolled every 16 ms while the work runs.
//
//   bench_details_search [search MiB] [statistics MiB]      (default 1024 and 100)
//
// Runs on the offscreen platform unless another one is asked for. It reports figures; it does
// not pass or fail. Goal: scrolling stays under 16 ms a frame while the work runs.
#include "BenchRandom.h"
#include "StallProbe.h"
#include "dialogs/WinDetails.h"
#include "gui/WinFinder.h"
#include "gui/WinTray.h"
#include "gui/panPreview/PanPreview.h"
#include "gui/panPreview/PanPreviewAsc.h"
#include "gui/panPreview/PanelSearch.h"
#include "main/FindApplication.h"

#include "vek/XNode.h"
#include "vek/XRamLayerGroup.h"
#include "vek/XThreadPool.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/Vekron.h"
#include "vek/plind/XBrowser.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XComboBox.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XTypedComboBox.h"
#include "vek/plind/viewText/XTextView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

using bench::residentMiB;

const char* const kWords[] = {"alpha", "beta",  "gamma", "delta", "river",  "stone",
                              "cloud", "field", "north", "south", "light",  "shadow",
                              "paper", "glass", "metal", "water", "forest", "market"};

// About mib MiB of lines of ~100 bytes; every hitEvery-th line holds "zebra".
qint64 writeText(const QString& path, int mib, int hitEvery) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return -1;
    bench::Random random(42);
    const qint64 target = qint64(mib) << 20;
    QByteArray block;
    qint64 written = 0;
    qint64 lines = 0;
    while (written < target) {
        QByteArray line;
        while (line.size() < 90) {
            line += kWords[random.below(int(sizeof(kWords) / sizeof(kWords[0])))];
            line += ' ';
        }
        if (lines % hitEvery == 0) line += "zebra";
        line += '\n';
        ++lines;
        block += line;
        if (block.size() > (4 << 20)) {
            f.write(block);
            written += block.size();
            block.clear();
        }
    }
    f.write(block);
    return lines;
}

struct Shell {
    double ms = 0;
    QString out;
};

Shell shell(const QString& command) {
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
    p.waitForFinished(-1);
    return {bench::ms(t), QString::fromUtf8(p.readAllStandardOutput()).trimmed()};
}

// Scrolls the view by a few rows every 16 ms and keeps the slowest repaint.
struct Scroller {
    explicit Scroller(vek::viewText::XTextView* v) : view(v) {
        timer.setInterval(16);
        QObject::connect(&timer, &QTimer::timeout, [this]() {
            QScrollBar* bar = view->verticalScrollBar();
            int next = bar->value() + 7;
            if (next > bar->maximum()) next = 0;
            bar->setValue(next);
            QElapsedTimer t;
            t.start();
            view->viewport()->repaint();
            worst = std::max(worst, bench::ms(t));
            ++frames;
        });
    }
    void start() { timer.start(); }
    void stop() { timer.stop(); }
    vek::viewText::XTextView* view;
    QTimer timer;
    double worst = 0;
    int frames = 0;
};

// Longest gap between ticks of a 5 ms timer, and when it began (ms after start).
struct StallAt {
    StallAt() {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this]() {
            const double now = bench::ms(clock);
            if (now - last > longest) {
                longest = now - last;
                at = last;
            }
            last = now;
        });
    }
    void start() {
        clock.start();
        last = 0;
        longest = 0;
        at = 0;
        timer.start();
    }
    void stop() { timer.stop(); }
    QTimer timer;
    QElapsedTimer clock;
    double last = 0;
    double longest = 0;
    double at = 0;
};

bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const int searchMiB = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1024;
    const int statsMiB = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100;
    std::vector<QByteArray> words{QByteArray("trovex"), QByteArray("app")};
    std::vector<char*> pointers;
    for (QByteArray& w : words) pointers.push_back(w.data());
    pointers.push_back(nullptr);
    int kernelArgc = 2;
    vek::Kernel::setCompanyName("vekron");
    auto kernel = std::make_unique<vek::KernelGUI>(kernelArgc, pointers.data(), nullptr, false);
    auto root = std::make_unique<vek::Vekron>();
    root->setName(vek::Vekron::strConfigName);
    kernel->setNodeApp(root->createNode("trovex", ""));
    // Whatever the language set-up writes lands in the scratch folder.
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/details_search-XXXXXX"));
    if (!dir.isValid()) return 1;
    QDir::setCurrent(dir.path());
    trovex::FindApplication::setup_language(*kernel);

    const QString big = dir.path() + QStringLiteral("/big.txt");
    QElapsedTimer clock;
    clock.start();
    const qint64 lines = writeText(big, searchMiB, 100);
    std::printf("generated %d MiB, %lld lines, %lld hits expected, in %.0f ms\n", searchMiB,
                static_cast<long long>(lines), static_cast<long long>((lines + 99) / 100),
                bench::ms(clock));

    const Shell grepCount = shell(QStringLiteral("grep -c zebra '%1'").arg(big));
    const Shell grepWords = shell(QStringLiteral("grep -o zebra '%1' | wc -l").arg(big));
    std::printf("grep -c:              %8.0f ms  (%s lines)\n", grepCount.ms,
                qPrintable(grepCount.out));
    std::printf("grep -o | wc -l:      %8.0f ms  (%s hits)\n", grepWords.ms,
                qPrintable(grepWords.out));

    // ---- the row search ----
    const double rssBefore = residentMiB();
    clock.restart();
    trovex::WinDetails* win = trovex::WinFinder::open_stand_alone_preview(QFileInfo(big));
    if (win == nullptr) return 1;
    trovex::PanPreviewAsc* tab = win->panAsc;
    if (!waitFor([&]() { return !tab->textView->isLoading(); }, 600000)) return 2;
    std::printf("text view indexed:    %8.0f ms, resident +%.0f MiB\n", bench::ms(clock),
                residentMiB() - rssBefore);
    trovex::PanelSearch* row = tab->get_panel_search(0);
    row->comboPattern->setEditText(QStringLiteral("zebra"));
    Scroller scroller(tab->textView);
    // Scrolling alone first, for comparison.
    {
        Scroller idle(tab->textView);
        StallAt quiet;
        quiet.start();
        idle.start();
        waitFor([&]() { return bench::ms(quiet.clock) > 2000; }, 5000);
        idle.stop();
        quiet.stop();
        std::printf(
            "idle scrolling:       longest stall %.1f ms, slowest frame %.1f ms over %d "
            "frames\n",
            quiet.longest, idle.worst, idle.frames);
    }
    bench::StallProbe probe;
    StallAt where;
    const double rssSearch = residentMiB();
    where.start();
    probe.start();
    scroller.start();
    clock.restart();
    row->buttonFind->click();
    if (!waitFor([&]() { return !tab->is_searching(0); }, 600000)) return 3;
    const double searchMs = bench::ms(clock);
    scroller.stop();
    const double stall = probe.stopMs();
    const int marks =
        tab->textView->renderer.layersSearch.layer_by_ID(trovex::PanPreviewAsc::LAYER_FIRST).size();
    std::printf("row search to marks:  %8.0f ms  (%d marks, label %s), resident +%.0f MiB\n",
                searchMs, marks, qPrintable(row->labelHits->text()), residentMiB() - rssSearch);
    where.stop();
    std::printf(
        "   longest GUI stall %.1f ms (from %.0f ms), slowest scroll frame %.1f ms over "
        "%d frames\n",
        stall, where.at, scroller.worst, scroller.frames);
    win->close();
    QCoreApplication::processEvents();
    vek::XThreadPool::wait_for_all(-1);
    QFile::remove(big);

    // ---- word statistics ----
    const QString text = dir.path() + QStringLiteral("/words.txt");
    writeText(text, statsMiB, 1000);
    const Shell pipeline =
        shell(QStringLiteral("tr -cs 'A-Za-z' '\\n' < '%1' | awk 'length >= 3' | sort | uniq -c | "
                             "sort -rn | head -50 | wc -l")
                  .arg(text));
    std::printf("tr|sort|uniq -c|sort -rn (%d MiB): %8.0f ms\n", statsMiB, pipeline.ms);
    trovex::WinDetails* stats = trovex::WinFinder::open_stand_alone_preview(QFileInfo(text));
    if (stats == nullptr) return 1;
    if (!waitFor([&]() { return !stats->panAsc->textView->isLoading(); }, 600000)) return 2;
    // The text tab stays in front, scrolled while the count runs.
    stats->panStats->stats.open_file(QFileInfo(text));
    trovex::private_Stats& d = stats->panStats->stats.impl();
    d.comboLen->select(3);
    d.editShow->setText(QStringLiteral("50"));
    Scroller scroller2(stats->panAsc->textView);
    const double rssStats = residentMiB();
    where.start();
    probe.start();
    scroller2.start();
    clock.restart();
    d.button->click();
    if (!waitFor([&]() { return !d.is_running(); }, 600000)) return 4;
    const double statsMs = bench::ms(clock);
    scroller2.stop();
    std::printf("word statistics:      %8.0f ms, resident +%.0f MiB\n", statsMs,
                residentMiB() - rssStats);
    where.stop();
    std::printf(
        "   longest GUI stall %.1f ms (from %.0f ms), slowest scroll frame %.1f ms over "
        "%d frames\n",
        probe.stopMs(), where.at, scroller2.worst, scroller2.frames);
    stats->close();
    QCoreApplication::processEvents();
    vek::XThreadPool::wait_for_all(-1);
    trovex::WinTray::deleteInstance();
    return 0;
}
