// The classic table over a standard item model of 100,000 rows x 6 columns: fill, setModel, a
// sort click answered by sorting the model, the first paint and scroll frames.
//
//   bench_table_view [rows]      (default 100000)
//
// Runs on the offscreen platform unless another one is asked for. It reports figures; it does
// not pass or fail. The goal: scroll frames under 16 ms.
#include "vek/plind/XTableViewClassic.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardItemModel>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

double msSince(const QElapsedTimer& clock) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    QElapsedTimer clock;

    clock.start();
    QStandardItemModel model(rows, 6);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 6; ++c)
            model.setItem(r, c,
                          new QStandardItem(QStringLiteral("%1-%2").arg((r * 7919) % rows).arg(c)));
    const double fillMs = msSince(clock);

    vek::XTableViewClassic view;
    view.set_args(true, vek::GROWABLE);
    clock.start();
    view.setModel(&model);
    view.setHeaderLabelsExt({{QStringLiteral("Name"), true},
                             {QStringLiteral("Path"), true},
                             {QStringLiteral("Size"), true},
                             {QStringLiteral("Date"), true},
                             {QStringLiteral("Hits"), true},
                             {QStringLiteral("Type"), false}});
    const double setModelMs = msSince(clock);
    view.resize(1000, 700);

    double sortMs = 0;
    view.listenerSortColumn += [&](int column) {
        QElapsedTimer sortClock;
        sortClock.start();
        model.sort(column, Qt::AscendingOrder);
        view.setSortColum(column, vek::XHeaderView::SORT::UP);
        sortMs = msSince(sortClock);
    };

    clock.start();
    view.show();
    view.repaint();
    const double firstPaintMs = msSince(clock);

    // A click in the middle of the first section's text area.
    QWidget* headerPort = view.header()->viewport();
    const QPoint inside(view.header()->sectionSize(0) / 2, view.header()->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(headerPort, &press);
    QApplication::sendEvent(headerPort, &release);

    double worst = 0, total = 0;
    const int frames = 100;
    QScrollBar* bar = view.verticalScrollBar();
    for (int f = 0; f < frames; ++f) {
        clock.start();
        bar->setValue((bar->maximum() / frames) * f);
        view.viewport()->repaint();
        const double ms = msSince(clock);
        worst = std::max(worst, ms);
        total += ms;
    }
    std::printf("bench_table_view: %d rows x 6 columns\n", rows);
    std::printf("  fill %.1f ms, setModel %.1f ms, sort click %.1f ms, first paint %.1f ms\n",
                fillMs, setModelMs, sortMs, firstPaintMs);
    std::printf("  scroll frames: mean %.2f ms, worst %.2f ms (goal under 16 ms)\n", total / frames,
                worst);
    return 0;
}
