// The hex preview on a generated 1 GB file: time from open_file to the first painted page,
// the jump to the end and the page-down frames, beside `xxd -s -256 FILE` (the last 256
// bytes as a hex dump).
//
//   bench_hex_view [megabytes]      (default 1024)
//
// Runs on the offscreen platform unless another one is asked for. It reports figures; it does
// not pass or fail. The goals: first page under 100 ms, frames under 16 ms.
#include "BenchRandom.h"
#include "StallProbe.h"

#include "vek/plind/PreviewHex.h"
#include "vek/plind/XScrollPane.h"
#include "vek/plind/hexViewer/LineComponent.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using bench::ms;

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1024;
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("big.bin"));
    QElapsedTimer clock;
    clock.start();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return 1;
        bench::Random random(42);
        QByteArray block(1 << 20, '\0');
        for (qint64 m = 0; m < megabytes; ++m) {
            for (int i = 0; i < block.size(); i += 8) {
                const std::uint64_t v = random.next();
                for (int k = 0; k < 8; ++k) block[i + k] = char(v >> (8 * k));
            }
            file.write(block);
        }
    }
    std::printf("bench_hex_view: %lld MB generated in %.1f s\n", megabytes, ms(clock) / 1000);

    vek::PreviewHex preview;
    preview.ini();
    QWidget* panel = preview.widget_preview();
    panel->resize(1000, 800);
    panel->show();
    app.processEvents();
    auto* pane = panel->findChild<vek::XScrollPane*>();

    clock.start();
    preview.open_file(QFileInfo(path));
    app.processEvents();
    const double firstPage = ms(clock);

    clock.start();
    pane->scrollToPos(vek::SCROLL_BOTTOM);
    panel->repaint();
    const double toEnd = ms(clock);

    pane->scrollToPosV(0);
    std::vector<double> frames;
    vek::hexViewer::LineComponent* rows = nullptr;
    for (QWidget* w : panel->findChildren<QWidget*>())
        if (rows == nullptr) rows = dynamic_cast<vek::hexViewer::LineComponent*>(w);
    const int page = rows != nullptr ? int(rows->getLinesPerClientRect()) : 40;
    for (int i = 0; i < 200; ++i) {
        clock.start();
        pane->scrollRelative(page);
        panel->repaint();
        frames.push_back(ms(clock));
    }
    std::sort(frames.begin(), frames.end());
    std::printf("  open to first page %.1f ms (goal 100 ms), jump to the end %.1f ms\n", firstPage,
                toEnd);
    std::printf("  page-down frames: median %.2f ms, p95 %.2f ms, worst %.2f ms (goal 16 ms)\n",
                frames[frames.size() / 2], frames[frames.size() * 95 / 100], frames.back());

    QProcess xxd;
    clock.start();
    xxd.start(QStringLiteral("xxd"), {QStringLiteral("-s"), QStringLiteral("-256"), path});
    if (xxd.waitForFinished(60000) && xxd.exitStatus() == QProcess::NormalExit) {
        std::printf("  xxd -s -256 FILE: %.1f ms\n", ms(clock));
    } else {
        std::printf("  xxd -s -256 FILE: skipped (xxd not available)\n");
    }
    preview.close_preview();
    return 0;
}
