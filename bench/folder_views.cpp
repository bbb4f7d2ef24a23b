// The folder views of the main window on generated folders:
//  - the folder table over a folder of many entries: the listing (same filters and sort as the
//    table), the first rows shown, the full table, the longest GUI-thread stall and the memory
//    the rows add, beside `ls -f DIR | wc -l` and `find DIR -maxdepth 1 | wc -l`;
//  - the thumbnail grid over generated PNG and JPEG images (1 to 2 megapixels), scrolled
//    through screen by screen until every tile is loaded, cold and again from the thumbnail
//    records, with the longest scroll frame, beside `convert FILE -thumbnail 128x128` over the
//    same images five at a time (`xargs -P5`) when ImageMagick is installed;
//  - the deep count of the simple folder preview over a generated tree, beside
//    `find DIR | wc -l`.
//
//   bench_folder_views [entries] [images] [tree entries]      (default 100000 1000 200000)
//
// HOME and the XDG folders point into a temporary folder, so the thumbnail records are
// private. It reports figures; it does not pass or fail. Goal: no GUI-thread step over 100 ms,
// scroll frames under 16 ms.
#include "BenchRandom.h"
#include "StallProbe.h"

#include "dir/PreviewDir.h"
#include "dir/PreviewDirSimple.h"
#include "dir/impl/private_PreviewDir.h"
#include "find/PanThumb.h"
#include "find/PanelThumbs.h"
#include "main/FindApplication.h"

#include "vek/FileTools.h"
#include "vek/Kernel.h"
#include "vek/Logger.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/PlindTesting.h"
#include "vek/plind/Vekron.h"
#include "vek/plind/XTableWidget.h"
#include "vek/plind/XThumb.h"
#include "vek/plind/XVScrollPanel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using bench::residentMiB;

// Runs a shell pipeline over one folder (the folder is an argument, not part of the text);
// returns its output and the time taken.
QString shell(const QString& pipeline, const QString& folder, double& ms) {
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral("bash"),
            {QStringLiteral("-c"), pipeline, QStringLiteral("bash"), folder});
    p.waitForFinished(-1);
    ms = bench::ms(t);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

template <typename P>
double runUntil(QApplication& app, P done) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        app.processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return bench::ms(t);
}

void tableBench(QApplication& app, int entries) {
    QTemporaryDir dir;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < entries; ++i) {
        QFile f(QStringLiteral("%1/entry_%2").arg(dir.path()).arg(i, 7, 10, QLatin1Char('0')));
        if (f.open(QIODevice::WriteOnly)) f.write(QByteArray(i % 97, 'x'));
    }
    std::printf("table: %d entries generated in %.1f s\n", entries, bench::ms(clock) / 1000);

    trovex::PreviewDir preview;
    preview.ini();
    trovex::PreviewDir::Impl* d = preview.impl();
    preview.widget_preview()->resize(1000, 700);
    preview.widget_preview()->show();
    app.processEvents();

    clock.restart();
    const QFileInfoList list =
        QDir(dir.path()).entryInfoList(d->listing_filters(), d->listing_sort());
    const double listMs = bench::ms(clock);

    const double before = residentMiB();
    bench::StallProbe probe;
    probe.start();
    clock.restart();
    preview.open_file(QFileInfo(dir.path()));
    const double firstMs = runUntil(
        app, [&]() { return d->table->rowCount() > 0 && d->table->item(0, 0) != nullptr; });
    runUntil(app, [&]() { return !d->is_loading(); });
    const double fullMs = bench::ms(clock);
    app.processEvents();
    const double stall = probe.stopMs();
    const double after = residentMiB();
    std::printf(
        "table: listing %.0f ms (%d entries), first rows %.0f ms, full table %.0f ms "
        "(%d rows), longest GUI stall %.1f ms, memory +%.0f MiB\n",
        listMs, int(list.size()), firstMs, fullMs, d->table->rowCount(), stall, after - before);
    double ms = 0;
    const QString ls = shell(QStringLiteral("ls -f \"$1\" | wc -l"), dir.path(), ms);
    std::printf("table: ls -f | wc -l: %s in %.0f ms\n", qPrintable(ls), ms);
    const QString find = shell(QStringLiteral("find \"$1\" -maxdepth 1 | wc -l"), dir.path(), ms);
    std::printf("table: find -maxdepth 1 | wc -l: %s in %.0f ms\n", qPrintable(find), ms);
}

QImage generated(int index) {
    bench::Random random(0xF01D0000u + unsigned(index));
    const QSize size = index % 2 == 0 ? QSize(1280, 960) : QSize(1600, 1200);
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0,
                        QColor::fromRgb(random.below(256), random.below(256), random.below(256)));
    gradient.setColorAt(1,
                        QColor::fromRgb(random.below(256), random.below(256), random.below(256)));
    painter.fillRect(image.rect(), gradient);
    for (int k = 0; k < 8; ++k) {
        painter.setBrush(QColor::fromRgb(random.below(256), random.below(256), random.below(256)));
        painter.drawEllipse(QPoint(random.below(size.width()), random.below(size.height())),
                            40 + random.below(300), 40 + random.below(300));
    }
    return image;
}

// Scrolls the grid screen by screen, each screen until its tiles are loaded.
void gridPass(QApplication& app, trovex::PreviewDir& preview, const QString& folder,
              const char* label) {
    trovex::PreviewDir::Impl* d = preview.impl();
    const std::vector<trovex::PanThumb*> before = d->thumbs->tiles();
    trovex::PanThumb* old = before.empty() ? nullptr : before.front();
    QElapsedTimer clock;
    clock.start();
    bench::StallProbe probe;
    probe.start();
    d->setFilepath(nullptr, folder);
    runUntil(app, [&]() {
        const std::vector<trovex::PanThumb*> now = d->thumbs->tiles();
        return !now.empty() && now.front() != old && !d->thumbs->is_filling();
    });
    const double fillMs = bench::ms(clock);
    QScrollBar* bar = d->thumbs->scrollPanel->findChild<QScrollArea*>()->verticalScrollBar();
    bar->setValue(0);
    double worstFrame = 0;
    auto settled = [&]() {
        const std::vector<trovex::PanThumb*> shown = d->thumbs->visible_tiles();
        if (shown.empty()) return false;
        for (trovex::PanThumb* t : shown)
            if (t->thumb->is_ini() || t->thumb->is_loading()) return false;
        return true;
    };
    int screens = 0;
    for (;;) {
        runUntil(app, settled);
        ++screens;
        if (bar->value() >= bar->maximum()) break;
        QElapsedTimer frame;
        frame.start();
        bar->setValue(std::min(bar->maximum(), bar->value() + bar->pageStep()));
        app.processEvents();
        worstFrame = std::max(worstFrame, bench::ms(frame));
    }
    runUntil(app, [&]() { return !d->thumbLoader.is_running(); });
    int ready = 0;
    for (trovex::PanThumb* t : d->thumbs->tiles())
        if (t->thumb->is_ready()) ++ready;
    std::printf(
        "grid %s: %d tiles made in %.0f ms, %d screens scrolled, every tile loaded after "
        "%.1f s (%d ready), longest scroll frame %.1f ms, longest GUI stall %.1f ms\n",
        label, int(d->thumbs->tiles().size()), fillMs, screens, bench::ms(clock) / 1000, ready,
        worstFrame, probe.stopMs());
}

void gridBench(QApplication& app, int count) {
    QTemporaryDir dir;
    QElapsedTimer clock;
    clock.start();
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t) {
        pool.emplace_back([&] {
            for (int i = next++; i < count; i = next++)
                generated(i).save(QStringLiteral("%1/img_%2.%3")
                                      .arg(dir.path())
                                      .arg(i, 5, 10, QLatin1Char('0'))
                                      .arg(i % 2 == 0 ? "jpg" : "png"),
                                  nullptr, 90);
        });
    }
    for (auto& t : pool) t.join();
    std::printf("grid: %d images (JPEG 1280x960, PNG 1600x1200) generated in %.1f s\n", count,
                bench::ms(clock) / 1000);

    trovex::PreviewDir preview;
    preview.ini();
    preview.widget_preview()->resize(1000, 900);
    preview.widget_preview()->show();
    app.processEvents();
    preview.impl()->on_active_win_view(1);
    gridPass(app, preview, dir.path(), "cold");
    gridPass(app, preview, dir.path(), "from records");

    if (QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty()) {
        std::printf("grid: convert not installed, no comparison\n");
        return;
    }
    QTemporaryDir out;
    double ms = 0;
    shell(QStringLiteral("cd \"$1\" && ls | xargs -P5 -I{} convert {} -thumbnail 128x128 ") +
              out.path() + QStringLiteral("/{}.jpg"),
          dir.path(), ms);
    std::printf("grid: convert -thumbnail 128x128 (xargs -P5): %.1f s\n", ms / 1000);
}

void deepBench(QApplication& app, int entries) {
    QTemporaryDir dir;
    const int perFolder = 500;
    const int folders = std::max(1, entries / perFolder);
    QElapsedTimer clock;
    clock.start();
    for (int d = 0; d < folders; ++d) {
        const QString sub = QStringLiteral("%1/g%2/d%3").arg(dir.path()).arg(d % 20).arg(d);
        QDir().mkpath(sub);
        for (int f = 0; f < perFolder; ++f) {
            QFile file(QStringLiteral("%1/f%2.txt").arg(sub).arg(f));
            if (file.open(QIODevice::WriteOnly)) file.write("t");
        }
    }
    std::printf("deep count: tree of %d files in %d folders generated in %.1f s\n",
                folders * perFolder, folders, bench::ms(clock) / 1000);
    trovex::PreviewDirSimple simple;
    simple.ini();
    simple.set_text_file_extensions({QStringLiteral("txt")});
    simple.open_file(QFileInfo(dir.path()));
    bench::StallProbe probe;
    probe.start();
    clock.restart();
    simple.onDeepInfo();
    runUntil(app, [&]() { return !simple.is_counting(); });
    std::printf("deep count: %s in %.0f ms, longest GUI stall %.1f ms\n",
                qPrintable(simple.scanner_task().statistics.toString()), bench::ms(clock),
                probe.stopMs());
    double ms = 0;
    const QString find = shell(QStringLiteral("find \"$1\" | wc -l"), dir.path(), ms);
    std::printf("deep count: find | wc -l: %s in %.0f ms\n", qPrintable(find), ms);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const int entries = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    const int images = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1000;
    const int tree = argc > 3 ? std::max(1, std::atoi(argv[3])) : 200000;
    QTemporaryDir home;
    for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(var, home.path().toUtf8() + "/" + var);
    vek::Kernel::setCompanyName("vekron");
    char* args[] = {argv[0], nullptr};
    int one = 1;
    vek::KernelGUI kernel(one, args, nullptr, false);
    std::unique_ptr<vek::Vekron> root(
        vek::PlindTesting::getCreateNodeConfig(vek::PlindTesting::getAppConfigPath()));
    kernel.setNodeApp(root->query(vek::application_name()));
    // The program's language file: the views look their labels up in it.
    trovex::FindApplication::setup_language(kernel);
    vek::Logger::setLogLevel(0xE);  // errors and warnings only: debug lines would cost time
    auto& app = *static_cast<QApplication*>(QCoreApplication::instance());
    tableBench(app, entries);
    deepBench(app, tree);
    gridBench(app, images);
    return 0;
}
