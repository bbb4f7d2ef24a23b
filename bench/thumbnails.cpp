// Thumbnails of generated images (JPEG and PNG at 1920 x 1080 and 4000 x 3000, seeded):
// set_file in the GUI thread, work() on min(4, cores) loader threads; once cold (decoding the
// files and writing the records) and once from the records. Reports thumbnails per second,
// median and p95 of work(), the records' bytes and the longest GUI-thread stall seen by a
// 5 ms timer probe, beside `convert FILE -thumbnail 128x128 OUT.jpg` run through `xargs -P N`
// when ImageMagick is installed.
//
//   bench_thumbnails [images] [width]      (default 1000 128)
//
// HOME and the XDG folders point into a temporary folder, so the cache is private. It reports
// figures; it does not pass or fail. The goal: no stall above 16 ms.
#include "BenchRandom.h"

#include "vek/FileTools.h"
#include "vek/Kernel.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/PlindTesting.h"
#include "vek/plind/Vekron.h"
#include "vek/plind/XThumb.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Figures of one runPass. workMs has one slot per file, filled by the loader threads; setFileMs
// covers the whole loop of set_file calls, and seconds starts after that loop.
struct Pass {
    double seconds = 0;
    double setFileMs = 0;
    double worstStallMs = 0;
    std::vector<double> workMs;
    int ready = 0;
};

// Sorts its own copy, since the caller's values are in file order. Picks a measured value by
// rounding the rank and does not interpolate: with 1000 values, p 0.95 gives 0.95 * 999 + 0.5 =
// 949.55, so index 949. With an even count the median is the upper of the two middle values.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

QImage generated(int index, bench::Random& random) {
    static const QSize sizes[] = {QSize(1920, 1080), QSize(4000, 3000)};
    // Halving the index first keeps the size independent of the format, which writeImages takes
    // from index % 2: 0 and 1 are the small JPEG and PNG, 2 and 3 the large ones, then the pattern
    // repeats.
    const QSize size = sizes[(index / 2) % 2];
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0,
                        QColor::fromRgb(random.below(256), random.below(256), random.below(256)));
    gradient.setColorAt(1,
                        QColor::fromRgb(random.below(256), random.below(256), random.below(256)));
    painter.fillRect(image.rect(), gradient);
    for (int k = 0; k < 12; ++k) {
        painter.setBrush(QColor::fromRgb(random.below(256), random.below(256), random.below(256)));
        // Centres lie inside the image and radii run from 50 to 449, so an ellipse may cross the
        // border, where the painter clips it.
        painter.drawEllipse(QPoint(random.below(size.width()), random.below(size.height())),
                            50 + random.below(400), 50 + random.below(400));
    }
    return image;
}

std::vector<QString> writeImages(const QString& dir, int count, unsigned threads) {
    // Sized in full and filled with names before the threads start, so they read it without a lock
    // and the result keeps index order whichever image is finished first.
    std::vector<QString> files(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        files[size_t(i)] = QStringLiteral("%1/img_%2.%3")
                               .arg(dir)
                               .arg(i, 5, 10, QLatin1Char('0'))
                               .arg(i % 2 == 0 ? QStringLiteral("jpg") : QStringLiteral("png"));
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            for (int i = next++; i < count; i = next++) {
                // Seeded from the index instead of sharing one generator, so an image does not
                // depend on which thread draws it or when.
                bench::Random random(0x5EED0000u + unsigned(i));
                generated(i, random).save(files[size_t(i)], i % 2 == 0 ? "jpg" : "png", 90);
            }
        });
    }
    for (auto& t : pool) t.join();
    return files;
}

// Builds new XThumb objects on every call, so nothing held in the objects of an earlier pass
// carries over. All files are set first; then the loaders start and the event loop runs until the
// notifications are in.
Pass runPass(QApplication& app, const std::vector<QString>& files, int width, unsigned threads) {
    Pass pass;
    std::vector<std::unique_ptr<vek::XThumb>> thumbs;
    thumbs.reserve(files.size());
    int done = 0;
    QElapsedTimer clock;
    clock.start();
    for (const QString& f : files) {
        thumbs.push_back(std::make_unique<vek::XThumb>());
        // done is compared with the number of files by the finished timer below, which ends the
        // event loop; the pass therefore needs one notification per thumbnail, failed ones
        // included.
        thumbs.back()->listenerWorkDone += [&] { ++done; };
        thumbs.back()->set_file(f, unsigned(width));
    }
    pass.setFileMs = double(clock.nsecsElapsed()) / 1e6;

    // The slots exist before the loaders start, so each thread writes to its own element and the
    // vector never grows under them.
    pass.workMs.assign(files.size(), 0);
    QElapsedTimer probeClock;
    probeClock.start();
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        // Measures from one tick to the next, so the timer's own 5 ms are included: an idle GUI
        // thread shows about 5, and a tick that comes 21 ms after the last one records 21.
        pass.worstStallMs = std::max(pass.worstStallMs, double(probeClock.nsecsElapsed()) / 1e6);
        probeClock.start();
    });
    QTimer finished;
    QObject::connect(&finished, &QTimer::timeout, [&] {
        // Polled every 20 ms, so seconds can run on for about that long after the last
        // notification, which shows in a run with few images.
        if (done >= int(files.size())) app.quit();
    });
    probe.start(5);
    finished.start(20);
    // Restarted so that the throughput leaves out the set_file calls.
    clock.start();
    std::atomic<int> next{0};
    std::vector<std::thread> loaders;
    for (unsigned t = 0; t < threads; ++t) {
        loaders.emplace_back([&] {
            for (int i = next++; i < int(files.size()); i = next++) {
                QElapsedTimer one;
                one.start();
                thumbs[size_t(i)]->work();
                pass.workMs[size_t(i)] = double(one.nsecsElapsed()) / 1e6;
            }
        });
    }
    app.exec();
    pass.seconds = double(clock.nsecsElapsed()) / 1e9;
    // Joined before is_ready is asked and before thumbs and next, which the loaders use by
    // reference, go out of scope.
    for (auto& t : loaders) t.join();
    for (const auto& t : thumbs) pass.ready += t->is_ready() ? 1 : 0;
    return pass;
}

// Throughput comes from the wall time of the pass, the median and p95 from single work() calls.
// With four loaders at 20 ms a call, up to 200 thumbnails/s are possible, not 50.
void report(const char* name, const Pass& p, size_t count) {
    std::printf("  %-13s %7.1f thumbnails/s  work median %6.1f ms  p95 %6.1f ms  ready %d/%zu\n",
                name, double(count) / p.seconds, percentile(p.workMs, 0.5),
                percentile(p.workMs, 0.95), p.ready, count);
    std::printf(
        "  %-13s set_file of all in the GUI thread %.1f ms; longest GUI-thread stall "
        "(5 ms probe) %.1f ms (goal under 16 ms)\n",
        "", p.setFileMs, p.worstStallMs);
}

// Counts files directly in the folder and does not descend, like the entryList call whose count
// main prints beside it. A folder that does not exist gives 0.
qint64 folderBytes(const QString& dir) {
    qint64 n = 0;
    QDirIterator it(dir, QDir::Files);
    while (it.hasNext()) {
        it.next();
        n += it.fileInfo().size();
    }
    return n;
}

bool imageMagick() {
    QProcess p;
    p.start(QStringLiteral("convert"), {QStringLiteral("-version")});
    // Also false when the program could not be started, so a machine without convert returns here.
    if (!p.waitForFinished(10000)) return false;
    // Other programs answer to the name too (a stand-in may say ImageMagick is missing).
    return p.readAllStandardOutput().startsWith("Version: ImageMagick");
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // atoi gives 0 for text that is not a number; the lower bound turns that into one image.
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const int width = argc > 2 ? std::max(16, std::atoi(argv[2])) : 128;
    QTemporaryDir home;
    // Set before the kernel is built, so paths worked out from these variables afterwards lie in
    // the temporary folder. Each variable gets a subfolder of its own name.
    for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(var, home.path().toUtf8() + "/" + var);
    vek::Kernel::setCompanyName("vekron");
    char* args[] = {argv[0], nullptr};
    // The kernel gets the program name alone, so the image count and width are not taken for its
    // options. Both variables stay in main's scope because QApplication needs its argc and argv
    // for its whole life.
    int one = 1;
    vek::KernelGUI kernel(one, args, nullptr, false);
    std::unique_ptr<vek::Vekron> root(
        vek::PlindTesting::getCreateNodeConfig(vek::PlindTesting::getAppConfigPath()));
    kernel.setNodeApp(root->query(vek::application_name()));

    // hardware_concurrency may return 0 when the number is unknown.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned threads = std::min(4u, cores);
    QTemporaryDir images;
    QElapsedTimer clock;
    clock.start();
    const std::vector<QString> files = writeImages(images.path(), count, threads);
    std::printf(
        "bench_thumbnails: %d images (JPEG and PNG, 1920 x 1080 and 4000 x 3000) at "
        "width %d, %u loader threads; generated in %.1f s\n",
        count, width, threads, double(clock.nsecsElapsed()) / 1e9);

    const Pass cold = runPass(kernel, files, width, threads);
    report("cold", cold, files.size());
    const QString cache = vek::XThumb::cache_dir_for_records();
    std::printf("  cache: %lld bytes in %d records\n", folderBytes(cache),
                int(QDir(cache).entryList(QDir::Files).size()));
    // Relies on the cold pass having run before it with the same files and width.
    const Pass warm = runPass(kernel, files, width, threads);
    report("from records", warm, files.size());

    if (!imageMagick()) {
        std::printf("  convert -thumbnail: skipped (ImageMagick is not installed)\n");
        return 0;
    }
    QByteArray list;
    // The NUL after each path matches xargs -0, so blanks or quotes in the path stay part of the
    // name.
    for (const QString& f : files) list += f.toUtf8() + '\0';
    // No shell: xargs runs convert itself; the thumbnail lands beside its image.
    QProcess xargs;
    clock.start();
    // xargs fills in both places: img_00000.jpg gives img_00000.jpg.thumb.jpg. The square is a
    // bounding box, so 1920 x 1080 at width 128 becomes 128 x 72.
    xargs.start(QStringLiteral("xargs"),
                {QStringLiteral("-0"), QStringLiteral("-P"), QString::number(threads),
                 QStringLiteral("-I"), QStringLiteral("{}"), QStringLiteral("convert"),
                 QStringLiteral("{}"), QStringLiteral("-thumbnail"),
                 QStringLiteral("%1x%1").arg(width), QStringLiteral("{}.thumb.jpg")});
    xargs.write(list);
    // xargs reads until its input ends, so without this the wait below, which has no time limit,
    // would not return.
    xargs.closeWriteChannel();
    xargs.waitForFinished(-1);
    const double s = double(clock.nsecsElapsed()) / 1e9;
    std::printf("  convert -thumbnail %dx%d with xargs -P %u: %.1f thumbnails/s\n", width, width,
                threads, double(count) / s);
    return 0;
}
