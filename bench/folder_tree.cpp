// The folder tree over a generated folder of 100,000 files and 1,000 sub-folders, sorted:
// time to the first painted rows and to the folder's directoryLoaded (all rows in), and the
// longest stall of the GUI thread seen by a 5 ms timer probe. Prints
// `find DIR -maxdepth 1 | wc -l` for comparison.
//
//   bench_folder_tree [files] [folders]      (default 100000 1000)
//
// Runs on the offscreen platform unless another one is asked for. It reports figures; it does
// not pass or fail. The goals: first rows within 500 ms, no stall above 50 ms.
#include "StallProbe.h"
#include "vek/plind/XTreeViewFiles.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    const int folders = argc > 2 ? std::max(0, std::atoi(argv[2])) : 1000;

    QTemporaryDir tmp;
    QDir dir(tmp.path());
    for (int i = 0; i < folders; ++i)
        dir.mkdir(QStringLiteral("dir_%1").arg(i, 5, 10, QLatin1Char('0')));
    for (int i = 0; i < files; ++i) {
        QFile file(dir.filePath(QStringLiteral("File_%1.txt").arg((i * 7919) % files)));
        if (file.open(QIODevice::WriteOnly)) file.write("x");
    }

    vek::XTreeViewFiles view;
    view.setSortingEnabled(true);
    view.resize(600, 800);
    view.show();

    QElapsedTimer clock;
    double loadedMs = -1, paintedMs = -1;
    bench::StallProbe probe;
    // The first rows under the folder, painted.
    QObject::connect(view.model(), &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex& parent) {
                         if (paintedMs >= 0 || parent != view.rootIndex()) return;
                         paintedMs = 0;
                         QTimer::singleShot(0, [&]() {
                             view.viewport()->repaint();
                             paintedMs = bench::ms(clock);
                         });
                     });
    view.listenerDirectoryLoaded += [&](const QString& path) {
        if (path != tmp.path() || loadedMs >= 0) return;
        loadedMs = bench::ms(clock);
        QTimer::singleShot(1000, &app, &QApplication::quit);
    };
    clock.start();
    probe.start();
    view.set_root_path(tmp.path());
    QTimer::singleShot(120000, &app, &QApplication::quit);
    app.exec();
    const double worstStallMs = probe.stopMs();

    QProcess find;
    find.start(QStringLiteral("find"),
               {tmp.path(), QStringLiteral("-maxdepth"), QStringLiteral("1")});
    find.waitForFinished(60000);
    const int entries = find.readAllStandardOutput().count('\n');

    std::printf("bench_folder_tree: %d files, %d folders (find -maxdepth 1: %d lines)\n", files,
                folders, entries);
    std::printf("  first painted rows %.1f ms (goal: within 500 ms)\n", paintedMs);
    std::printf("  directoryLoaded %.1f ms, rows %d\n", loadedMs,
                view.model()->rowCount(view.rootIndex()));
    std::printf("  longest GUI-thread stall (5 ms probe): %.1f ms (goal: none above 50 ms)\n",
                worstStallMs);
    return 0;
}
