// Flow layout of a thumbnail panel: the time of one placement pass (a resize, with the move
// events it causes) and of heightForWidth for panels of 1,000 and 10,000 fixed-size tiles.
//
//   bench_flow_layout [repetitions]      (default 20)
//
// Runs on the offscreen platform unless another one is asked for. It reports figures; it does
// not pass or fail. The goal for the program's panel: a 1,000-tile resize under 16 ms.
#include "vek/plind/FlowLayout.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Figures {
    double resizeMs = 0;  // best and mean of one placement pass
    double resizeMeanMs = 0;
    double heightMs = 0;  // best of one heightForWidth
    int height = 0;
};

Figures measure(int tiles, int repetitions) {
    QWidget panel;
    panel.resize(1200, 800);
    auto* flow = new vek::FlowLayout(-1, -1, -1);
    panel.setLayout(flow);
    for (int i = 0; i < tiles; ++i) {
        auto* tile = new QWidget(&panel);
        tile->setFixedSize(96, 112);
        flow->addWidget(tile);
    }
    panel.show();  // shown, so every moved tile gets its move event as in the program
    QCoreApplication::processEvents();
    Figures f;
    f.resizeMs = 1e9;
    f.heightMs = 1e9;
    double total = 0;
    QElapsedTimer clock;
    // Alternate between two widths with different column counts, so every pass moves tiles.
    const int widths[] = {1200, 1000};
    for (int r = 0; r < repetitions; ++r) {
        const int width = widths[r % 2];
        clock.start();
        flow->setGeometry(QRect(0, 0, width, 800));
        QCoreApplication::processEvents();  // the move events of the placed tiles
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        f.resizeMs = std::min(f.resizeMs, ms);
        total += ms;
        clock.start();
        f.height = flow->heightForWidth(width);
        f.heightMs = std::min(f.heightMs, static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    f.resizeMeanMs = total / repetitions;
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    std::printf(
        "bench_flow_layout: 96 x 112 tiles, widths 1200/1000, shown offscreen, %d passes each\n",
        repetitions);
    for (int tiles : {1000, 10000}) {
        const Figures f = measure(tiles, repetitions);
        std::printf(
            "%6d tiles  resize pass best %8.3f ms  mean %8.3f ms   "
            "heightForWidth best %8.3f ms  (height %d px)\n",
            tiles, f.resizeMs, f.resizeMeanMs, f.heightMs, f.height);
    }
    return 0;
}
