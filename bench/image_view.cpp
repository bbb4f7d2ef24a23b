// The image preview on generated pictures, a 24-megapixel JPEG and an 8000 x 8000 PNG:
// open_file to the first fitted paint, the longest stall of the GUI thread while the file is
// decoded, pan frames and zoom steps at the fitted size and at 1:1, beside the decode alone
// and `convert FILE -resize 800x600 OUT.png` (ImageMagick; skipped when missing).
//
//   bench_image_view
//
// It reports figures; it does not pass or fail.
#include "StallProbe.h"
#include "vek/plind/PreviewImage.h"
#include "vek/plind/XImageViewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Gradients with a fine pattern, so the encoders have something to chew on.
QImage picture(int width, int height) {
    // RGB32 keeps each pixel in 32 bits, which is what lets the rows below be written through a
    // QRgb pointer.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // x stays below width, so red runs from 0 to 254: at x = 3000 of 6000 it is 765000 /
            // 6000 = 127. Green does the same down the height.
            const int r = (x * 255) / width;
            const int g = (y * 255) / height;
            // The mask keeps the low six bits of x ^ y, 0 to 63, so blue stays within 0 to 252.
            // For x = 5, y = 3 the XOR is 6 and blue is 24; the pattern repeats every 64 pixels
            // both ways.
            const int b = ((x ^ y) & 0x3f) * 4;
            line[x] = qRgb(r, g, b);
        }
    }
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 9));
    // The radii grow to 3900 by 2340, so in the 6000 x 4000 picture the outermost ellipses run
    // past the edges and are clipped.
    for (int i = 0; i < 40; ++i) p.drawEllipse(QPoint(width / 2, height / 2), i * 100, i * 60);
    return image;
}

using bench::ms;
using bench::StallProbe;

// Times in milliseconds; both stay zero when there were no samples.
struct Spread {
    double median = 0;
    double max = 0;
};

// Takes its own copy, so sorting leaves the caller's samples in measured order. For an even count
// the median is the upper of the two middle values: of 60 samples, the one at index 30 after
// sorting.
Spread spread(std::vector<double> v) {
    Spread s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.median = v[v.size() / 2];
    s.max = v.back();
    return s;
}

void send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButtons held) {
    // A move names no button as its cause and tells of the drag only through the held buttons;
    // press and release name the left button.
    QMouseEvent e(type, pos, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A drag of 60 steps of 7 pixels, each step painted at once.
Spread panFrames(vek::XImageViewer* view) {
    std::vector<double> frames;
    QPoint at(300, 300);
    send(view, QEvent::MouseButtonPress, at, Qt::LeftButton);
    for (int i = 0; i < 60; ++i) {
        // The pointer goes 210 pixels right and comes back while y alternates by 3, so the drag
        // ends at (300, 300), where it began.
        at += QPoint(i < 30 ? 7 : -7, i % 2 == 0 ? 3 : -3);
        QElapsedTimer t;
        t.start();
        send(view, QEvent::MouseMove, at, Qt::LeftButton);
        // repaint() paints before it returns, so the sample holds the whole frame; update() would
        // only queue the paint.
        view->repaint();
        frames.push_back(ms(t));
    }
    send(view, QEvent::MouseButtonRelease, at, Qt::NoButton);
    return spread(frames);
}

// Ten steps in, ten out, each painted at once.
Spread zoomSteps(vek::XImageViewer* view) {
    std::vector<double> steps;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer t;
        t.start();
        view->on_zoom(i < 10, false);
        view->repaint();
        steps.push_back(ms(t));
    }
    return spread(steps);
}

// The size must be the picture's true one: the waits below recognise the loaded picture by it, and
// a wrong value would run into the two-minute limit.
void run(const QString& path, const QSize& size) {
    const QFileInfo info(path);
    std::printf("\n%s: %d x %d (%.1f MP), %.1f MB\n", qPrintable(info.fileName()), size.width(),
                size.height(), size.width() * double(size.height()) / 1e6,
                double(info.size()) / 1e6);

    QElapsedTimer t;
    t.start();
    QImageReader reader(path);
    // Kept after the timing, because the arrival measurement below feeds this decoded picture to
    // the preview again.
    const QImage alone = reader.read();
    std::printf("  decode alone (toolkit reader)      %8.1f ms\n", ms(t));

    vek::PreviewImage preview;
    preview.ini();
    QWidget* panel = preview.widget_preview();
    panel->resize(1000, 700);
    panel->show();
    QApplication::processEvents();
    vek::XImageViewer* view = preview.img_view();

    bool painted = false;
    double paintedAt = 0;
    QElapsedTimer sinceOpen;
    view->listenerRefresh += [&]() {
        // Refreshes before the picture is in the view are told apart by the image size, and the
        // flag keeps the time of the first match only.
        if (!painted && view->get_image_size() == size) {
            painted = true;
            paintedAt = ms(sinceOpen);
        }
    };
    StallProbe probe;
    // Started ahead of open_file so that a stall inside the call itself counts too.
    probe.start();
    sinceOpen.start();
    const bool opened = preview.open_file(info);
    const double callMs = ms(sinceOpen);
    // The event loop has to turn here for the picture to be delivered and painted. A refused file
    // skips the wait, and 120 s without a paint ends it as a failure.
    while (opened && !painted && sinceOpen.elapsed() < 120000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const double stall = probe.stopMs();
    if (!opened || !painted) {
        std::printf("  open_file failed\n");
        return;
    }
    std::printf("  open_file call                     %8.1f ms\n", callMs);
    std::printf("  open_file -> first fitted paint    %8.1f ms   (zoom %.4f)\n", paintedAt,
                view->get_zoom());
    std::printf("  longest GUI stall while decoding   %8.1f ms   (goal < 16)\n", stall);

    // What the GUI thread does when a decoded image arrives: set it, fit it, paint it.
    std::vector<double> arrivals;
    for (int i = 0; i < 5; ++i) {
        // Any conversion is done before the clock restarts, so the sample holds only setting,
        // fitting and painting.
        const QImage copy = alone.convertToFormat(QImage::Format_RGB32);
        t.restart();
        preview.set_image(copy);
        preview.transformation_fit_in_frame();
        view->repaint();
        arrivals.push_back(ms(t));
    }
    // The first arrival is reported apart; the other four form the spread, whose median is the
    // third smallest.
    const double firstArrival = arrivals.front();
    const Spread arrival = spread(std::vector<double>(arrivals.begin() + 1, arrivals.end()));
    std::printf(
        "  arrival in the GUI thread (set, fit, paint): first %5.1f ms, then median %5.1f "
        "ms, max %5.1f ms\n",
        firstArrival, arrival.median, arrival.max);

    const Spread panFit = panFrames(view);
    // Fits the view again after the drag, so the zoom steps start from the fitted size.
    view->on_fit();
    const Spread zoomFit = zoomSteps(view);
    view->on_reset();
    const Spread panOne = panFrames(view);
    const Spread zoomOne = zoomSteps(view);
    std::printf("  pan frame, fitted    median %6.2f ms   max %6.2f ms   (goal < 16)\n",
                panFit.median, panFit.max);
    std::printf("  pan frame, 1:1       median %6.2f ms   max %6.2f ms\n", panOne.median,
                panOne.max);
    std::printf("  zoom step, fitted    median %6.2f ms   max %6.2f ms\n", zoomFit.median,
                zoomFit.max);
    std::printf("  zoom step, 1:1       median %6.2f ms   max %6.2f ms\n", zoomOne.median,
                zoomOne.max);

    // Once more from a copy of the file: the new picture replaces one just as large.
    const QString again = path + QStringLiteral(".again.") + info.suffix();
    QFile::copy(path, again);
    painted = false;
    // The second wait needs its own flag and time, since the first listener stays attached and
    // goes by size alone.
    bool painted2 = false;
    double paintedAt2 = 0;
    view->listenerRefresh += [&]() {
        // The old picture has the same size, so the size cannot show that the copy arrived; the
        // file name and the end of loading must agree as well.
        if (!painted2 && preview.file_info().fileName() == QFileInfo(again).fileName() &&
            !preview.is_loading() && view->get_image_size() == size) {
            painted2 = true;
            paintedAt2 = ms(sinceOpen);
        }
    };
    probe.start();
    sinceOpen.restart();
    if (preview.open_file(QFileInfo(again))) {
        while (!painted2 && sinceOpen.elapsed() < 120000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // If the copy is not opened or not painted in time, the first figure stays 0.0.
    std::printf("  replacing it by a copy: first paint %6.1f ms, longest GUI stall %5.1f ms\n",
                paintedAt2, probe.stopMs());

    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty()) {
        std::printf("  convert -resize 800x600            skipped (ImageMagick not installed)\n");
        return;
    }
    QProcess process;
    // Restarted before the process starts, so the figure includes launching the program as well as
    // its decoding, scaling and writing.
    t.restart();
    process.start(convert, {path, QStringLiteral("-resize"), QStringLiteral("800x600"),
                            path + QStringLiteral(".small.png")});
    const bool finished = process.waitForFinished(300000);
    // waitForFinished also returns false when the program could not start, and the exit code is
    // looked at only after it has finished.
    if (!finished || process.exitCode() != 0) {
        const QByteArray why = process.readAllStandardError().split('\n').value(0);
        std::printf("  convert -resize 800x600            failed: %s\n", why.constData());
        return;
    }
    std::printf("  convert -resize 800x600            %8.1f ms\n", ms(t));
}

}  // namespace

int main(int argc, char** argv) {
    // Must precede the QApplication, which picks its platform on construction; a value already set
    // is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps a reference to this count, so it has to live as long as the application.
    int appArgc = 1;
    QApplication app(appArgc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    std::printf("bench_image_view: generating the pictures in %s\n", qPrintable(dir.path()));
    // Generating takes a while, and redirected output would otherwise sit in the buffer until
    // later.
    std::fflush(stdout);
    const QString jpeg = dir.filePath(QStringLiteral("photo_24mp.jpg"));
    const QString png = dir.filePath(QStringLiteral("square_8000.png"));
    if (!picture(6000, 4000).save(jpeg, "JPEG", 90) || !picture(8000, 8000).save(png, "PNG")) {
        std::fprintf(stderr, "cannot write the pictures\n");
        return 1;
    }
    // The probe's own noise on this machine: the GUI thread with nothing to do.
    StallProbe idle;
    // This figure is the baseline for the stalls reported later: gaps of about this length occur
    // without any picture work.
    idle.start();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 1000) QApplication::processEvents(QEventLoop::AllEvents, 5);
    std::printf("timer probe, idle GUI thread for 1 s: longest gap %.1f ms\n", idle.stopMs());
    // The sizes repeat those given to picture() above and must change together with them.
    run(jpeg, QSize(6000, 4000));
    run(png, QSize(8000, 8000));
    return 0;
}
