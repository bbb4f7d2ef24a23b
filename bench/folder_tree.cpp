// The folder tree over generated folders, sorted: time to the first painted rows and to the
// folder's directoryLoaded (all rows in), and the longest stall of the GUI thread seen by a
// 5 ms timer probe. Two rows:
//  - a folder of 100,000 files and 1,000 sub-folders, beside `find DIR -maxdepth 1 | wc -l`;
//  - a folder holding a few files and a folder whose name is not UTF-8 with 100,000 files
//    inside (no listing of the outer folder needs to look into it), beside the same `find`.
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

namespace {

struct Figures {
    double paintedMs = -1;
    double loadedMs = -1;
    double worstStallMs = -1;
    int rows = 0;
    int findLines = 0;
};

// Shows a sorted tree rooted at folder and waits for its listing.
Figures measure(QApplication& app, const QString& folder) {
    Figures f;
    vek::XTreeViewFiles view;
    view.setSortingEnabled(true);
    view.resize(600, 800);
    view.show();

    QElapsedTimer clock;
    bench::StallProbe probe;
    // The first rows under the folder, painted.
    QObject::connect(view.model(), &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex& parent) {
                         if (f.paintedMs >= 0 || parent != view.rootIndex()) return;
                         f.paintedMs = 0;
                         QTimer::singleShot(0, [&]() {
                             view.viewport()->repaint();
                             f.paintedMs = bench::ms(clock);
                         });
                     });
    view.listenerDirectoryLoaded += [&](const QString& path) {
        if (path != folder || f.loadedMs >= 0) return;
        f.loadedMs = bench::ms(clock);
        QTimer::singleShot(1000, &app, &QApplication::quit);
    };
    clock.start();
    probe.start();
    view.set_root_path(folder);
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, &app, &QApplication::quit);
    giveUp.start(120000);
    app.exec();
    f.worstStallMs = probe.stopMs();
    f.rows = view.model()->rowCount(view.rootIndex());

    QProcess find;
    find.start(QStringLiteral("find"), {folder, QStringLiteral("-maxdepth"), QStringLiteral("1")});
    find.waitForFinished(60000);
    f.findLines = find.readAllStandardOutput().count('\n');
    return f;
}

void print(const Figures& f) {
    std::printf("  first painted rows %.1f ms (goal: within 500 ms)\n", f.paintedMs);
    std::printf("  directoryLoaded %.1f ms, rows %d (find -maxdepth 1: %d lines)\n", f.loadedMs,
                f.rows, f.findLines);
    std::printf("  longest GUI-thread stall (5 ms probe): %.1f ms (goal: none above 50 ms)\n",
                f.worstStallMs);
}

void writeFiles(const QByteArray& folder, int files) {
    for (int i = 0; i < files; ++i) {
        QFile file(
            QFile::decodeName(folder + "/File_" + QByteArray::number((i * 7919) % files) + ".txt"));
        if (file.open(QIODevice::WriteOnly)) file.write("x");
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    const int folders = argc > 2 ? std::max(0, std::atoi(argv[2])) : 1000;

    {
        QTemporaryDir tmp;
        QDir dir(tmp.path());
        for (int i = 0; i < folders; ++i)
            dir.mkdir(QStringLiteral("dir_%1").arg(i, 5, 10, QLatin1Char('0')));
        writeFiles(QFile::encodeName(tmp.path()), files);
        const Figures f = measure(app, tmp.path());
        std::printf("bench_folder_tree: %d files, %d folders\n", files, folders);
        print(f);
    }
    {
        // The toolkit cannot name the inner folder: only its raw bytes reach it.
        QTemporaryDir tmp;
        const QByteArray outer = QFile::encodeName(tmp.path());
        writeFiles(outer, 10);
        // The files go in under a name the toolkit can take; the folder gets its raw name after.
        const QByteArray staging = outer + "/staging";
        QDir().mkpath(QFile::decodeName(staging));
        writeFiles(staging, files);
        const QByteArray raw = outer + "/f\xe4r";
        if (std::rename(staging.constData(), raw.constData()) != 0) {
            std::printf("bench_folder_tree: cannot give the folder a raw byte name\n");
            return 1;
        }
        const Figures f = measure(app, tmp.path());
        // Named back, so that the temporary folder can remove it.
        std::rename(raw.constData(), staging.constData());
        std::printf(
            "bench_folder_tree: 10 files and a folder named \"f\\xE4r\" (not UTF-8) holding "
            "%d files\n",
            files);
        print(f);
    }
    return 0;
}
