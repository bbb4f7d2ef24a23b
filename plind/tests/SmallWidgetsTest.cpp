// The progress bar fed from worker threads, the image sink, the SVG view and the dock widget.
#include "CaptureAppender.h"
#include "vek/plind/XDockWidget.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XProgressBar.h"
#include "vek/plind/XSinkImage.h"
#include "vek/plind/XSvgWidget.h"
#include "SameAddress.h"

#include <QFile>
#include <QMainWindow>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using vek::XProgressBar;

namespace {

// A value set by a worker is stored at once, so get_the_value() already gives 30, but the widget
// itself changes only when the GUI thread handles its events; until then value() stays 0.
TEST(XProgressBar, WorkerValuesAreReadAtOnceAndShownAfterTheEvents) {
    XProgressBar bar;
    std::thread worker([&bar] {
        bar.set_the_value(10);
        bar.set_the_value(20);
        bar.set_the_value(30);
    });
    worker.join();
    EXPECT_EQ(bar.get_the_value(), 30);
    EXPECT_EQ(bar.value(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.value(), 30);
}

// The 100000 values must not become as many events: fewer than 10 changes may reach the widget,
// yet the last value and both new limits must arrive.
TEST(XProgressBar, ManyWorkerValuesPostFewJobsAndTheLastWins) {
    XProgressBar bar(0, 100000, 0);
    std::atomic<int> changes{0};
    QObject::connect(&bar, &QProgressBar::valueChanged, [&changes] { ++changes; });
    std::thread worker([&bar] {
        for (int i = 1; i <= 100000; ++i) bar.set_the_value(i);
        bar.set_maximum(200000);
        bar.set_minimum(5);
    });
    worker.join();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.value(), 100000);
    EXPECT_EQ(bar.maximum(), 200000);
    EXPECT_EQ(bar.minimum(), 5);
    EXPECT_LT(changes.load(), 10);
    EXPECT_EQ(bar.get_minimum(), 5);
    EXPECT_EQ(bar.get_maximum(), 200000);
}

TEST(XProgressBar, GuiThreadSettersApplyAtOnceAndDeletedBarIsLeftAlone) {
    XProgressBar bar(0, 50, 5, Qt::Vertical);
    EXPECT_EQ(bar.orientation(), Qt::Vertical);
    EXPECT_EQ(bar.get_the_value(), 5);
    bar.set_the_value(7);
    EXPECT_EQ(bar.value(), 7);
    // Both bars are built at one address, so a posted job that kept only the pointer would hit the
    // successor and turn its 9 into 3. The job of the first bar must therefore come to nothing
    // once that bar is gone.
    vektest::SameAddress<XProgressBar> place;
    XProgressBar* gone = place.make();
    std::thread worker([gone] { gone->set_the_value(3); });
    worker.join();
    // The bar goes; a new one takes its address before the posted job runs.
    XProgressBar* successor = place.make(0, 50, 9, Qt::Horizontal);
    QCoreApplication::processEvents();
    EXPECT_EQ(successor->value(), 9);
    EXPECT_EQ(successor->get_the_value(), 9);
}

TEST(XSinkImage, DeleteImageDataHoldsThePalettePicture) {
    vektest::CaptureLogger log;
    vek::XSinkImage sink;
    EXPECT_TRUE(sink.imageSink().isNull());
    sink.setImageSink(QImage(4, 4, QImage::Format_RGB32));
    sink.deleteImageData();
    // Deleting does not leave a null image: a picture of 20 x 10 takes its place, and its opposite
    // corners differ in colour.
    EXPECT_EQ(sink.image_size(), QSize(20, 10));
    const QImage palette = sink.imageSink();
    EXPECT_NE(palette.pixel(0, 0), palette.pixel(19, 9));
    log.flush();
    EXPECT_TRUE(log->contains("XSinkImage::deleteImageData, set to new image now...."));
}

TEST(XSinkImage, CopiesDoNotShareAndAWorkerImageIsWholeWhenSeen) {
    vek::XSinkImage sink;
    QImage red(64, 64, QImage::Format_RGB32);
    red.fill(Qt::red);
    sink.setImageSink(red);
    QImage deep = sink.imageCopy();
    deep.fill(Qt::blue);
    EXPECT_EQ(sink.imageSink().pixelColor(0, 0), QColor(Qt::red));

    std::atomic<bool> done{false};
    std::thread producer([&sink, &done] {
        for (int i = 0; i < 300; ++i) {
            QImage frame(64, 64, QImage::Format_RGB32);
            frame.fill(i % 2 ? Qt::green : Qt::blue);
            sink.setImageSink(frame);
        }
        done = true;
    });
    int checked = 0;
    // The second condition forces at least one look even if the producer is done before the loop
    // starts. Each frame has a single colour, so two corners that differ would mean a mixed
    // picture.
    while (!done.load() || checked == 0) {
        const QImage seen = sink.imageSink();
        const QRgb first = seen.pixel(0, 0);
        EXPECT_EQ(seen.pixel(63, 63), first);  // never half of one frame and half of another
        ++checked;
    }
    producer.join();
}

TEST(XSvgWidget, FixedSizeOnlyWhenGiven) {
    QTemporaryDir dir;
    const QString path = dir.filePath("ring.svg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'>"
        "<circle cx='20' cy='20' r='15' fill='none' stroke='red' stroke-width='4'/></svg>");
    file.close();
    vek::XSvgWidget fixed;
    fixed.set_args(path, QSize(32, 32));
    EXPECT_EQ(fixed.minimumSize(), QSize(32, 32));
    EXPECT_EQ(fixed.maximumSize(), QSize(32, 32));
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::white);
    fixed.render(&image);
    // The ring covers radius 13 to 17 around 20, so its top runs from y = 3 to 7. Scaled by 32/40
    // that is 2.4 to 5.6, and y = 4 lies inside. Red is 255 on the white ground too; only the low
    // green value proves the stroke was drawn.
    EXPECT_EQ(image.pixelColor(16, 4).red(), 255);
    EXPECT_LT(image.pixelColor(16, 4).green(), 100);

    vek::XSvgWidget free;
    // A default QSize is invalid and means no fixed size, so the maximum stays at Qt's own limit
    // and resize() takes effect.
    free.set_args(path, QSize());
    free.resize(80, 50);
    EXPECT_EQ(free.size(), QSize(80, 50));
    EXPECT_EQ(free.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    vek::XSvgWidget missing;
    missing.set_args(dir.filePath("none.svg"), QSize());  // shows nothing, no crash
}

TEST(XDockWidget, ContentBoundsAndSignals) {
    QMainWindow window;
    auto* dock = new vek::XDockWidget("Tools", &window);
    // Docked on the left before the listener is added, so the list below holds only the later move
    // to the right.
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    QList<Qt::DockWidgetArea> areas;
    dock->listenerDockLocationChanged += [&areas](Qt::DockWidgetArea a) { areas.append(a); };
    QList<bool> floating;
    dock->listenerTopLevelChanged += [&floating](bool f) { floating.append(f); };
    vek::XPanel* panel = dock->createPanelVertical();
    EXPECT_EQ(dock->widget(), panel);
    EXPECT_EQ(dock->createPanelTitleBar(), nullptr);
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
    EXPECT_EQ(areas, QList<Qt::DockWidgetArea>({Qt::RightDockWidgetArea}));
    dock->setFloating(true);
    EXPECT_EQ(floating, QList<bool>({true}));
    // The dock has to float by now: while docked, the main window's layout decides its place and
    // size.
    dock->setBounds(10, 20, 150, 90);
    EXPECT_EQ(dock->getBounds(), QRect(10, 20, 150, 90));
}

}  // namespace
