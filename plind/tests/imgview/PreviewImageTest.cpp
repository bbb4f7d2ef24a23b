// The image preview: fitting at open and 1:1 at the first visibility, bad and oversized files
// leaving the old image in place, images from memory, large files decoded on the pool with
// cancel and replacement, and the double click on the image.
#include "CaptureAppender.h"
#include "ImageFixtures.h"
#include "LoggedTest.h"
#include "QtPrint.h"
#include "Screens.h"
#include "TestFiles.h"
#include "Unprivileged.h"
#include "vek/LogLevel.h"
#include "vek/XMemFile.h"
#include "vek/XThreadPool.h"
#include "vek/plind/PreviewImage.h"
#include "vek/plind/XImageViewer.h"
#include "vek/plind/lwComponents/Label.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace imgtest;
using vek::PreviewImage;
using vek::XImageViewer;

namespace {

// An initialised preview shown at 400 x 400, with image files in a temporary folder.
class PreviewImageTest : public vektest::LoggedTest {
protected:
    // The size check at the end guards the fixed numbers of the tests: with a view of 400 x 400
    // the centre is at 200, 200, and a 100 x 50 picture fits at zoom 4. Another size would move
    // the probed pixels.
    void SetUp() override {
        LoggedTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        preview.ini();
        showAt(preview.widget_preview(), 400, 400);
        ASSERT_EQ(view()->size(), QSize(400, 400));
    }
    XImageViewer* view() { return preview.img_view(); }
    // Without a name the file is called after its size, so a second call with the same size writes
    // the same path again. Pass a name when the file must stand apart from the others.
    QString image(int w, int h, const char* name = nullptr) {
        const QString file = dir.filePath(name ? QString::fromLatin1(name)
                                               : QStringLiteral("img_%1x%2.png").arg(w).arg(h));
        save(quadrants(w, h), file);
        return file;
    }
    QString bytes(const char* name, const QByteArray& content) {
        return vektest::writeFileIn(dir, QString::fromLatin1(name), content);
    }
    // Lets a decode on the pool finish and its result reach the GUI thread.
    void settle() {
        // The pool is waited for before the events are run. The other way round, a result posted
        // after the last round of events would stay undelivered and the checks that follow would
        // look too early.
        vek::XThreadPool::wait_for_all(10000);
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(5);
        }
    }

    // Declared before the preview and so destroyed after it: the folder with the image files is
    // still there while the preview ends.
    QTemporaryDir dir;
    PreviewImage preview;
};

TEST_F(PreviewImageTest, NewFilesAreFittedAndSmallOnesShown1To1WhenFirstVisible) {
    // The zoom at open is the smaller of 400 / width and 400 / height: 100 x 50 gives min(4, 8) =
    // 4, 50 x 800 gives min(8, 0.5) = 0.5. The first visibility then caps it at 1, so the zoom
    // changes for the small file alone, from 4 to 1.
    const struct {
        QSize size;
        double zoomAtOpen;
        double zoomVisible;
    } cases[] = {
        {QSize(100, 50), 4.0, 1.0},
        {QSize(1000, 500), 0.4, 0.4},
        {QSize(400, 400), 1.0, 1.0},
        {QSize(50, 800), 0.5, 0.5},
    };
    for (const auto& c : cases) {
        const QString file = image(c.size.width(), c.size.height());
        ASSERT_TRUE(preview.open_file(QFileInfo(file)));
        EXPECT_NEAR(view()->get_zoom(), c.zoomAtOpen, 1e-9)
            << c.size.width() << "x" << c.size.height();
        // Called by hand after each open, since the widget is already on screen from SetUp and the
        // step has to be seen apart from the opening.
        preview.post_first_time_visibilty_action();
        EXPECT_NEAR(view()->get_zoom(), c.zoomVisible, 1e-9)
            << c.size.width() << "x" << c.size.height();
        EXPECT_EQ(preview.file_info(), QFileInfo(file));
        EXPECT_EQ(view()->label_info()->text(),
                  QStringLiteral("%1x%2").arg(c.size.width()).arg(c.size.height()));
    }
    EXPECT_TRUE(log->waitFor(QStringLiteral("PreviewImage::post_first_time_visibilty_action")));
}

TEST_F(PreviewImageTest, BadFilesAnswerFalseAndTheOldImageStays) {
    // This picture is the one that has to survive the failures below; its size and its label are
    // checked again after each of them.
    ASSERT_TRUE(preview.open_file(QFileInfo(image(100, 50))));
    QByteArray png;
    {
        // Encoded in memory so that the first half of the bytes can serve as a file with a valid
        // PNG start and a missing end.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        quadrants(300, 200).save(&buffer, "PNG");
    }
    // A folder with an image extension is reported with the same words as a missing file, although
    // the path exists.
    QDir(dir.path()).mkdir(QStringLiteral("folder.png"));
    // Each path comes with a piece of the log line it must cause, which tells apart undecodable
    // content, a path that is no file, and a size that is refused.
    const struct {
        QString path;
        const char* line;
    } cases[] = {
        {bytes("empty.ico", QByteArray("this holds no image")), "image isNull, file <<<"},
        {bytes("truncated.png", png.left(png.size() / 2)), "image isNull, file <<<"},
        {bytes("empty.png", QByteArray()), "image isNull, file <<<"},
        {dir.filePath(QStringLiteral("missing.png")), "does not exist!"},
        {dir.filePath(QStringLiteral("folder.png")), "does not exist!"},
        // Only the header is read: it announces 30000 x 10 pixels.
        {bytes("huge.pgm", QByteArray("P5\n30000 10\n255\n") + QByteArray(64, '\x80')),
         "pixels refused"},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that the count of 1 below cannot be met by a line of an
        // earlier case.
        log->clear();
        EXPECT_FALSE(preview.open_file(QFileInfo(c.path))) << c.path.toStdString();
        EXPECT_EQ(view()->get_image_size(), QSize(100, 50)) << c.path.toStdString();
        EXPECT_EQ(view()->label_info()->text(), QStringLiteral("100x50"));
        // The file info moves on to the refused file while the picture and its label stay with the
        // old one. Code that reads file_info() after a failed open does not get the file of the
        // picture on screen.
        EXPECT_EQ(preview.file_info(), QFileInfo(c.path));
        EXPECT_FALSE(preview.is_loading());
        log.flush();
        EXPECT_EQ(log->count(QString::fromLatin1(c.line)), 1) << c.path.toStdString();
    }
    // The sizes above come from the viewer's state; the grab shows that the old picture is still
    // painted too.
    const QImage grab = vektest::grabScreen(preview.widget_preview(), "image_preview_kept");
    EXPECT_TRUE(vektest::colourNear(grab, 200, 200, kCentre));
}

// A picture the user may not read says so in place of the one before, which must not stand
// under its name; the next good picture is shown without the words.
TEST_F(PreviewImageTest, AFileThatCannotBeReadSaysSoInsteadOfTheImageBefore) {
    ASSERT_TRUE(preview.open_file(QFileInfo(image(100, 50))));
    const QString closed = image(60, 30, "closed.png");
    // Mode 0 does not stop root from reading. That is why the open below runs inside an
    // Unprivileged scope, and why the test is skipped when that scope reports that it is not ok.
    ASSERT_EQ(::chmod(QFile::encodeName(closed).constData(), 0), 0);
    // Looked up by object name before anything fails: the label already exists then and is hidden.
    auto* message = preview.widget_preview()->findChild<QLabel*>("PreviewImageMessage");
    ASSERT_NE(message, nullptr);
    EXPECT_FALSE(message->isVisible());

    // QTemporaryDir creates a folder for its owner alone. Another user has to get through it, so
    // that the refusal comes from the file and not from the folder around it.
    ASSERT_TRUE(vektest::letOthersIn(dir.path()));
    {
        // The block keeps the scope down to the one open; the checks, the grab and the later opens
        // run after it has ended.
        vektest::Unprivileged user;
        if (!user.ok()) GTEST_SKIP() << user.why();
        EXPECT_FALSE(preview.open_file(QFileInfo(closed)));
    }
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(message->text(), QStringLiteral("Cannot read (Permission denied): '%1'").arg(closed));
    // Viewer and message take turns: the viewer is hidden while the message shows, and the two
    // opens further down bring it back, even the one that fails on damaged content.
    EXPECT_FALSE(view()->isVisible());
    const QImage shot = vektest::grabScreen(preview.widget_preview(), "image_preview_unreadable");
    EXPECT_FALSE(vektest::isBlank(shot));
    // Neither the image before nor the green of the panel behind the viewer.
    EXPECT_FALSE(vektest::colourNear(shot, 200, 200, kCentre));
    EXPECT_FALSE(vektest::colourNear(shot, 200, 200, Qt::green));

    // A damaged file keeps its old behaviour: no words, the viewer stays.
    EXPECT_FALSE(preview.open_file(QFileInfo(bytes("damaged.png", "no image"))));
    EXPECT_FALSE(message->isVisible());
    EXPECT_TRUE(view()->isVisible());
    ASSERT_TRUE(preview.open_file(QFileInfo(image(80, 40))));
    EXPECT_FALSE(message->isVisible());
    EXPECT_TRUE(view()->isVisible());
    EXPECT_EQ(view()->get_image_size(), QSize(80, 40));
}

TEST_F(PreviewImageTest, OversizedFilesAreRefusedWithAWarning) {
    // The refusal cannot rest on the number of pixels: 20001 x 2 makes 40002, while the 1000 x 500
    // file with 500000 pixels is accepted in other tests. The length of a side is what counts
    // here.
    ASSERT_FALSE(preview.open_file(
        QFileInfo(bytes("wide.pgm", QByteArray("P5\n20001 2\n255\n") + QByteArray(16, 'x')))));
    log.flush();
    // Stays false when no line matches, so the text and the warning level have to be found on the
    // same line.
    bool warned = false;
    for (const vektest::CapturedLine& l : log->lines())
        if (l.text.contains(QLatin1String("20001 x 2 pixels refused")))
            warned = l.level == vek::LOG_WARN;
    EXPECT_TRUE(warned);
}

TEST_F(PreviewImageTest, ImagesFromMemory) {
    const QString file = image(120, 80);
    vek::XMemFile png;
    ASSERT_TRUE(png.loadFromFile(file, 0));
    EXPECT_TRUE(preview.set_mem_file(png));
    EXPECT_EQ(view()->get_image_size(), QSize(120, 80));
    EXPECT_EQ(view()->label_info()->text(), QStringLiteral("120x80"));
    // After the reset the middle of the picture lies at the middle of the view. At 1:1 the 120 x
    // 80 picture covers x 140 to 259 and y 160 to 239, so the second probe at 150, 170 lies 10
    // pixels inside its top left corner.
    view()->on_reset();
    QImage grab = vektest::grabScreen(preview.widget_preview(), "image_preview_memory");
    EXPECT_TRUE(vektest::colourNear(grab, 200, 200, kCentre));
    EXPECT_TRUE(vektest::colourNear(grab, 200 - 50, 200 - 30, kTopLeft));

    // Two kinds of failure: 500 bytes that are no image, and a memory file that was not loaded at
    // all. Both must leave the 120 x 80 picture in place.
    vek::XMemFile garbage;
    ASSERT_TRUE(garbage.loadFromFile(bytes("garbage.png", QByteArray(500, 'g')), 0));
    EXPECT_FALSE(preview.set_mem_file(garbage));
    vek::XMemFile empty;
    EXPECT_FALSE(preview.set_mem_file(empty));
    EXPECT_EQ(view()->get_image_size(), QSize(120, 80));
    log.flush();
    EXPECT_EQ(log->count(QStringLiteral("PreviewImage::Impl::set_mem_file, img is NOT valid !")),
              2);
    // The number after "mem:" tells whether there was data, not whether it was an image: the PNG
    // and the garbage log 1, the empty file logs 0. That makes two and one over the three calls.
    EXPECT_EQ(log->count(QStringLiteral("PreviewImage::Impl::set_mem_file, mem:1")), 2);
    EXPECT_EQ(log->count(QStringLiteral("PreviewImage::Impl::set_mem_file, mem:0")), 1);
}

TEST_F(PreviewImageTest, LargeFilesArriveLaterAndFitted) {
    ASSERT_TRUE(preview.open_file(QFileInfo(image(100, 50))));
    // Files with more pixels than this go to the pool. 800 x 200 has 160000 and is far above
    // 10000, so the next open returns before the picture is there.
    preview.set_sync_decode_pixels(10000);
    const QString large = image(800, 200);
    // For a large file true means that the decode has been started, not that the picture is shown.
    ASSERT_TRUE(preview.open_file(QFileInfo(large)));
    // This holds however fast the pool is: the result is taken over in the GUI thread, which runs
    // no events between the open and these checks.
    EXPECT_TRUE(preview.is_loading());
    // The old image is shown until the new one is set in the GUI thread.
    EXPECT_EQ(view()->get_image_size(), QSize(100, 50));
    // qWaitFor keeps the event loop running while it waits; a plain sleep would hold back the
    // result it waits for.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return view()->get_image_size() == QSize(800, 200); }, 10000));
    EXPECT_FALSE(preview.is_loading());
    // 400 / 800 = 0.5, which makes the picture 400 x 100 with its top edge at y = 150. The probe
    // at 5, 155 below is therefore 5 pixels inside the top left corner.
    EXPECT_NEAR(view()->get_zoom(), 0.5, 1e-9);
    EXPECT_EQ(view()->label_info()->text(), QStringLiteral("800x200"));
    const QImage grab = vektest::grabScreen(preview.widget_preview(), "image_preview_large");
    EXPECT_TRUE(vektest::colourNear(grab, 200, 200, kCentre));
    EXPECT_TRUE(vektest::colourNear(grab, 5, 155, kTopLeft));
}

TEST_F(PreviewImageTest, AStaleLargeDecodeIsDropped) {
    // With the limit of 10000 set below, 100 x 50 (5000 pixels) and 60 x 60 (3600) are decoded
    // within the call, and 800 x 200 (160000) goes to the pool.
    const QString small = image(100, 50);
    const QString other = image(60, 60);
    const QString large = image(800, 200);
    const QString broken = bytes("broken.png", QByteArray(64, 'b'));
    const struct {
        const char* name;
        // The functions return void because the ASSERT macros inside them need it. A failed ASSERT
        // leaves just the function, and the loop carries on with its checks.
        std::function<void()> after;
        // The size after the pool has finished. A newer file that fails also drops the running
        // decode, so the first picture with 100 x 50 remains and not the large one.
        QSize expected;
    } cases[] = {
        {"cancel_loading", [&] { preview.cancel_loading(); }, QSize(100, 50)},
        {"a newer file", [&] { ASSERT_TRUE(preview.open_file(QFileInfo(other))); }, QSize(60, 60)},
        {"a newer file that fails", [&] { ASSERT_FALSE(preview.open_file(QFileInfo(broken))); },
         QSize(100, 50)},
        {"an image from memory",
         [&] {
             vek::XMemFile mem;
             ASSERT_TRUE(mem.loadFromFile(other, 0));
             ASSERT_TRUE(preview.set_mem_file(mem));
         },
         QSize(60, 60)},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(preview.open_file(QFileInfo(small)));
        preview.set_sync_decode_pixels(10000);
        ASSERT_TRUE(preview.open_file(QFileInfo(large)));
        c.after();
        // Checked before events are run: the call itself ends the loading, not the later arrival
        // of the result.
        EXPECT_FALSE(preview.is_loading()) << c.name;
        // Without this wait the next check would pass even if the stale result were still on its
        // way.
        settle();
        EXPECT_EQ(view()->get_image_size(), c.expected) << c.name;
        preview.set_sync_decode_pixels(PreviewImage::SYNC_DECODE_PIXELS);
    }
}

TEST_F(PreviewImageTest, ClosingOrEndingThePreviewDropsADecode) {
    preview.set_sync_decode_pixels(10000);
    ASSERT_TRUE(preview.open_file(QFileInfo(image(800, 200))));
    preview.close_preview();
    settle();
    // No picture was opened before in this test, so there is no old size to compare with; it is
    // enough that the large one did not arrive.
    EXPECT_NE(view()->get_image_size(), QSize(800, 200));

    // A preview that ends while its file decodes: the result reaches nobody.
    auto* gone = new PreviewImage();
    gone->ini();
    gone->set_sync_decode_pixels(10000);
    ASSERT_TRUE(gone->open_file(QFileInfo(image(800, 200))));
    // Deleted with the decode still pending, which is why this preview lives on the heap. Nothing
    // is left to compare afterwards: the test passes when settle() gets through the late result
    // without a crash.
    delete gone;
    settle();
}

TEST_F(PreviewImageTest, DoubleClickOnTheImageNotifiesWithThePreview) {
    const vek::Preview* got = nullptr;
    int calls = 0;
    preview.listenerPreview += [&](const vek::Preview* p) {
        got = p;
        ++calls;
    };
    ASSERT_TRUE(preview.open_file(QFileInfo(image(100, 50))));
    QTest::mouseDClick(view(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, &preview);

    // Through the window system: two presses in quick succession, which the toolkit turns into
    // a double click itself.
    QWidget* top = view()->window();
    // A widget's window handle exists once its native window has been created, which the showing
    // in SetUp brings about.
    QWindow* handle = top->windowHandle();
    ASSERT_NE(handle, nullptr);
    // Events sent to a QWindow carry positions relative to that window, so the point in the viewer
    // is mapped to the top-level widget first.
    QTest::mouseDClick(handle, Qt::LeftButton, Qt::NoModifier,
                       view()->mapTo(top, QPoint(200, 200)));
    QCoreApplication::processEvents();
    // One more call and not two: the pair of presses counts as a single notification.
    EXPECT_EQ(calls, 2);
}

TEST_F(PreviewImageTest, DescriptionAndASecondIni) {
    EXPECT_EQ(preview.get_category(), 16u);
    EXPECT_TRUE(preview.is_image());
    EXPECT_EQ(preview.name(), QStringLiteral("Image"));
    EXPECT_EQ(preview.type(), QStringLiteral("PreviewImage"));
    EXPECT_EQ(preview.get_file_extensions().size(), 11u);
    // The extension is compared without regard to case, as "a.JPG" shows. In the second list "png"
    // is a bare name without a dot, so it has no extension and is not taken.
    for (const char* name : {"a.JPG", "b.jpeg", "c.png", "d.svg", "e.ico", "f.xpm"})
        EXPECT_TRUE(preview.can_handle_file(QFileInfo(QString::fromLatin1(name)))) << name;
    for (const char* name : {"a.tiff", "b.txt", "png"})
        EXPECT_FALSE(preview.can_handle_file(QFileInfo(QString::fromLatin1(name)))) << name;
    // A second ini() must keep the viewer it has, since pointers handed out by img_view() would
    // otherwise point to an object no longer in use.
    XImageViewer* before = view();
    preview.ini();
    EXPECT_EQ(view(), before);
    EXPECT_TRUE(log->waitFor(QStringLiteral("PreviewImage::Impl::ini - already initialized")));
    EXPECT_EQ(preview.widget_preview()->objectName(), QStringLiteral("PreviewImage"));
}

TEST_F(PreviewImageTest, TheInfoBarLeavesTheControlColumnInSight) {
    ASSERT_TRUE(preview.open_file(QFileInfo(image(1000, 500))));
    XImageViewer* v = view();
    vek::LW::ContentPanel* column = v->panel_control();
    // Low enough that the bar along the bottom reaches the rows of the column, which still
    // fits: the height of a preview under the result table.
    const int low = column->prefSize().height() + v->panel_info()->prefSize().height() / 2;
    // As an example, a column of 300 and a bar of 20 give a height of 310: the bar starts at 290
    // and shares 10 rows with a column that begins at the top.
    showAt(preview.widget_preview(), 400, low);
    vek::LW::Button* grid = findButton(column, QStringLiteral("grid"));
    ASSERT_NE(grid, nullptr);
    clickAt(v, centreInHost(column, findButton(column, QStringLiteral("info"))));
    ASSERT_TRUE(v->panel_info()->is_visible());
    const QImage grab = vektest::grabScreen(preview.widget_preview(), "image_preview_info_low");
    EXPECT_FALSE(vektest::isBlank(grab));
    // A button's rect is relative to its panel; adding the panel's offset puts it into the same
    // coordinates as the bar, so that the two can be compared.
    const QRect gridRect = grid->rect.translated(column->offset);
    const QRect bar(v->panel_info()->offset, v->panel_info()->rect.size());
    // These two checks make the third one mean something: the button lies inside the window and
    // reaches down into the rows of the bar. Sharing rows, the two can be apart only if the bar
    // ends to the left of the button.
    ASSERT_LT(gridRect.bottom(), low);
    EXPECT_GT(gridRect.bottom(), bar.top());
    EXPECT_FALSE(bar.intersects(gridRect));
    // The bar still runs along the bottom from the left edge, up to the column.
    EXPECT_EQ(bar.left(), 0);
    // QRect::bottom() and right() name the last row and column inside the rectangle. Hence low - 1
    // for the lowest row, and right() + 1 for the first column free of the bar.
    EXPECT_EQ(bar.bottom(), low - 1);
    EXPECT_EQ(bar.right() + 1, column->offset.x());
    EXPECT_EQ(v->label_info()->text(), QStringLiteral("1000x500"));
    // The grid button takes its click.
    clickAt(v, centreInHost(column, grid));
    EXPECT_NE(v->get_grid(), nullptr);
}

TEST_F(PreviewImageTest, Screenshot) {
    ASSERT_TRUE(preview.open_file(QFileInfo(image(1000, 500))));
    const QImage grab = vektest::grabScreen(preview.widget_preview(), "image_preview_fit");
    ASSERT_EQ(grab.size(), QSize(400, 400));
    EXPECT_FALSE(vektest::isBlank(grab));
    // Fitted: 400 x 200 in the middle, background above and below.
    EXPECT_TRUE(vektest::colourNear(grab, 200, 200, kCentre));
    // At zoom 0.4 the picture fills the rows 100 to 299. The probes at y 102 and 297 lie 2 pixels
    // inside its edges, and those at 95 and 305 lie on the background just outside.
    EXPECT_TRUE(vektest::colourNear(grab, 2, 102, kTopLeft));
    EXPECT_TRUE(vektest::colourNear(grab, 2, 297, kBottomLeft));
    EXPECT_TRUE(vektest::colourNear(grab, 200, 95, Qt::white));
    EXPECT_TRUE(vektest::colourNear(grab, 200, 305, Qt::white));
    // The control column at the top right.
    vek::LW::Button* plus = findButton(view()->panel_control(), QStringLiteral("+"));
    ASSERT_NE(plus, nullptr);
    // Eight pixels above the centre, to take the colour of the button's face and not that of the
    // plus sign drawn in its middle.
    const QPoint p = centreInHost(view()->panel_control(), plus) - QPoint(0, 8);
    EXPECT_GT(p.x(), 300);
    EXPECT_TRUE(vektest::colourNear(grab, p.x(), p.y(), QColor(238, 238, 238), 6));
    EXPECT_EQ(view()->label_info()->text(), QStringLiteral("1000x500"));
}

}  // namespace
