// The thumbnail grid and its loader over real image files in a temporary folder: tiles and
// captions, the waiting set, the pacing of the loads, refills and closing under running loads.
#include "AppKernel.h"

#include "find/PanThumb.h"
#include "find/PanelThumbs.h"
#include "find/ThumbLoader.h"

#include "LoggedTest.h"
#include "QtPrint.h"
#include "Screens.h"

#include "vek/plind/FlowLayout.h"
#include "vek/plind/XElidedLabel.h"
#include "vek/plind/XThumb.h"
#include "vek/plind/XThumbObject.h"
#include "vek/plind/XTools.h"
#include "vek/plind/XVScrollPanel.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <memory>

using trovex::PanThumb;
using trovex::PanelThumbs;
using trovex::ThumbLoader;
using trovextest::AppKernel;
using trovextest::waitUntil;

namespace {

class ThumbsTest : public vektest::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        root = QFileInfo(dir.path()).canonicalFilePath();
    }

    // A single-colour image (with a dark frame) of that size.
    QString image(const QString& name, int w, int h, const QColor& colour = Qt::red) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(colour);
        QPainter p(&img);
        p.setPen(Qt::black);
        p.drawRect(0, 0, w - 1, h - 1);
        p.end();
        const QString path = root + "/" + name;
        EXPECT_TRUE(img.save(path));
        return path;
    }

    std::vector<QFileInfo> images(int count, int w, int h, const QString& prefix = "img") {
        std::vector<QFileInfo> out;
        for (int i = 0; i < count; ++i)
            out.emplace_back(
                image(QStringLiteral("%1%2.png").arg(prefix).arg(i, 3, 10, QChar('0')), w, h));
        return out;
    }

    // A grid of its own, shown at the given size, loading through the fixture's loader.
    PanelThumbs* grid(int w = 900, int h = 600, bool withLoader = true) {
        auto* panel = new PanelThumbs();
        holder.reset(panel);
        if (withLoader) panel->set_loader(&loader);
        panel->resize(w, h);
        panel->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel));
        return panel;
    }

    QTemporaryDir dir;
    QString root;
    AppKernel app;
    ThumbLoader loader;
    // Goes before the loader: the grid hands tiles whose load runs to it.
    std::unique_ptr<PanelThumbs> holder;
};

}  // namespace

TEST_F(ThumbsTest, AnEmptyFolderGivesAnEmptyGrid) {
    QDir(root).mkpath("empty");
    PanelThumbs* panel = grid();
    panel->set_dir(nullptr, root + "/empty", 128);
    ASSERT_TRUE(waitUntil([&]() { return !panel->is_filling(); }));
    EXPECT_TRUE(panel->tiles().empty());
    log.flush();
    EXPECT_EQ(log->count("PanelThumbs::set_dirs_and_files, ar:0, width/thumb:128"), 1);

    // A folder that cannot be listed shows empty too.
    panel->set_dir(nullptr, root + "/missing", 128);
    ASSERT_TRUE(waitUntil([&]() { return !panel->is_filling(); }));
    EXPECT_TRUE(panel->tiles().empty());
}

TEST_F(ThumbsTest, TilesHaveTheTileWidthAndAtMost256Pixels) {
    const std::vector<QFileInfo> files = images(3, 40, 30);
    PanelThumbs* panel = grid();
    for (unsigned int size : {64u, 128u, 256u}) {
        panel->set_dirs_and_files(nullptr, files, size);
        QTest::qWait(50);
        ASSERT_EQ(panel->tiles().size(), 3u);
        for (PanThumb* tile : panel->tiles()) {
            EXPECT_EQ(tile->width(), int(size)) << size;
            EXPECT_LE(tile->height(), 256) << size;
            EXPECT_EQ(tile->thumb->width(), int(size)) << size;
        }
    }
    // Without a window the tiles get no context menu.
    log.flush();
    EXPECT_GE(log->count("NO WINFINDER"), 9);
}

// Rows of tiles reach the right edge: the room a row leaves goes to its gaps, and the
// columns of all rows stay aligned.
TEST_F(ThumbsTest, RowsFillTheWidthWithAlignedColumns) {
    const std::vector<QFileInfo> files = images(9, 40, 30);
    // Five 128-pixel columns and 100 pixels to spare at the right.
    PanelThumbs* panel = grid(900, 600, false);
    panel->set_dirs_and_files(nullptr, files, 128);
    ASSERT_TRUE(waitUntil([&]() { return !panel->is_filling(); }));
    QWidget* flow = panel->tiles()[0]->parentWidget();
    auto* layout = dynamic_cast<vek::FlowLayout*>(flow->layout());
    ASSERT_NE(layout, nullptr);
    const int space = layout->horizontalSpacing() >= 0 ? layout->horizontalSpacing() : 6;
    // The row's room: the flow panel inside its own and the layout's margins.
    const auto room = [&]() {
        return flow->contentsRect().marginsRemoved(layout->contentsMargins());
    };
    const int tile = panel->tiles()[0]->sizeHint().width();
    const int extra = room().width() - (5 * tile + 4 * space + 100);
    panel->resize(panel->width() - extra, 600);
    ASSERT_TRUE(waitUntil([&]() { return room().width() == 5 * tile + 4 * space + 100; }))
        << room().width();
    QCoreApplication::processEvents();
    const std::vector<PanThumb*> tiles = panel->tiles();
    const int top = tiles[0]->y();
    int perRow = 0;
    int rightmost = 0;
    for (PanThumb* t : tiles) {
        if (t->y() != top) break;
        ++perRow;
        rightmost = std::max(rightmost, t->geometry().right());
    }
    ASSERT_EQ(perRow, 5);
    // The last column ends within the rounding of the shared room (four gaps) at the edge.
    EXPECT_GE(rightmost, room().right() - 4);
    EXPECT_LE(rightmost, room().right());
    for (std::size_t i = 5; i < tiles.size(); ++i) EXPECT_EQ(tiles[i]->x(), tiles[i - 5]->x()) << i;
    const QImage shot = vektest::grabScreen(panel, "thumbs_grid_justified");
    EXPECT_FALSE(vektest::isBlank(shot));
}

TEST_F(ThumbsTest, CaptionsShowTheRealSizeOfImagesAndTheNameOfFolders) {
    image("a.png", 640, 480);
    QDir(root).mkpath("sub");
    PanelThumbs* panel = grid();
    panel->set_dirs_and_files(nullptr, {QFileInfo(root + "/sub"), QFileInfo(root + "/a.png")}, 128);
    const std::vector<PanThumb*> tiles = panel->tiles();
    ASSERT_EQ(tiles.size(), 2u);
    for (PanThumb* t : tiles) loader.add(t);
    loader.start();
    ASSERT_TRUE(waitUntil([&]() {
        return tiles[1]->labelCaption->text() == "640x480\na.png" && tiles[0]->thumb->is_ready();
    })) << tiles[1]->labelCaption->text().toStdString();
    QTest::qWait(50);
    EXPECT_EQ(tiles[0]->labelCaption->text(), "sub");
    EXPECT_TRUE(tiles[0]->is_directory());
    EXPECT_FALSE(tiles[1]->is_directory());
}

TEST_F(ThumbsTest, TheWaitingSetTakesATileOnceAndOnlyBeforeItLoads) {
    const std::vector<QFileInfo> files = images(3, 64, 64);
    PanelThumbs* panel = grid();
    panel->set_dirs_and_files(nullptr, files, 128);
    const std::vector<PanThumb*> tiles = panel->tiles();
    loader.add(tiles[0]);
    loader.add(tiles[0]);
    EXPECT_EQ(loader.size(), 1u);
    loader.add(tiles[1]);
    EXPECT_EQ(loader.size(), 2u);
    loader.clear();
    EXPECT_EQ(loader.size(), 0u);

    // A loaded tile is ignored; so is one being loaded.
    tiles[2]->load();
    EXPECT_FALSE(tiles[2]->thumb->is_ini());
    loader.add(tiles[2]);
    EXPECT_EQ(loader.size(), 0u);
    loader.add(tiles[0]);
    EXPECT_EQ(loader.take_next(), tiles[0]);
    EXPECT_EQ(loader.size(), 0u);
    EXPECT_EQ(loader.take_next(), nullptr);
    // Its load "runs": the owner must not delete it; a waiting tile may go at once.
    EXPECT_FALSE(loader.release(tiles[0]));
    loader.add(tiles[1]);
    EXPECT_TRUE(loader.release(tiles[1]));
    EXPECT_EQ(loader.size(), 0u);
}

TEST_F(ThumbsTest, TwentyVisibleTilesLoadAtMostFiveAtOnceAndEachOnce) {
    // Large enough that loads overlap.
    const std::vector<QFileInfo> files = images(20, 1400, 1000);
    PanelThumbs* panel = grid(1400, 1200);
    panel->set_dirs_and_files(nullptr, files, 128);
    QTest::qWait(100);
    const std::vector<PanThumb*> visible = panel->visible_tiles();
    ASSERT_EQ(visible.size(), 20u);
    for (PanThumb* t : visible) loader.add(t);
    loader.start();
    loader.start();  // a second start while the run is active starts nothing
    ASSERT_TRUE(waitUntil([&]() { return loader.loads_done() == 20u && !loader.is_running(); }));
    EXPECT_LE(loader.peak_loads(), 5);
    EXPECT_GE(loader.peak_loads(), 1);
    for (PanThumb* t : visible) EXPECT_TRUE(t->thumb->is_ready());
    // Every tile once: nothing is left to load, a new start loads nothing.
    for (PanThumb* t : visible) loader.add(t);
    EXPECT_EQ(loader.size(), 0u);
    QTest::qWait(100);
    EXPECT_EQ(loader.loads_done(), 20u);
}

// The grid is asked for its visible tiles by a timer after a fill. On a busy machine that timer
// may run before the toolkit ran the queued show and layout of the new tiles: the tiles in view
// are named all the same (else none is ever loaded), and those below the view are not.
TEST_F(ThumbsTest, TheTilesInViewAreKnownAsSoonAsTheFillMadeThem) {
    const std::vector<QFileInfo> files = images(30, 40, 30);
    PanelThumbs* panel = grid(900, 300, false);
    panel->set_dirs_and_files(nullptr, files, 128);
    const std::vector<PanThumb*> atOnce = panel->visible_tiles();
    ASSERT_TRUE(waitUntil([&]() { return !panel->is_filling(); }));
    // The queued shows and relayouts, run now: the grid as a user then sees it.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const std::vector<PanThumb*> settled = panel->visible_tiles();
    EXPECT_FALSE(settled.empty());
    EXPECT_LT(settled.size(), files.size());
    EXPECT_EQ(atOnce, settled);
}

TEST_F(ThumbsTest, ATileAddedAsARunEndsIsStillLoaded) {
    const std::vector<QFileInfo> files = images(40, 32, 32);
    PanelThumbs* panel = grid();
    panel->set_dirs_and_files(nullptr, files, 64);
    ASSERT_TRUE(waitUntil([&]() { return !panel->is_filling(); }));
    // One tile at a time, each start near the end of the run before it.
    QRandomGenerator random(7);
    for (PanThumb* t : panel->tiles()) {
        loader.add(t);
        loader.start();
        QTest::qWait(int(random.bounded(3)));
    }
    ASSERT_TRUE(waitUntil([&]() { return !loader.is_running() && loader.size() == 0; }));
    for (PanThumb* t : panel->tiles())
        EXPECT_FALSE(t->thumb->is_ini()) << t->fileInfo.fileName().toStdString();
    EXPECT_EQ(loader.loads_done(), 40u);
}

TEST_F(ThumbsTest, RefillingAndClosingWhileTilesLoadAreClean) {
    const std::vector<QFileInfo> first = images(20, 1400, 1000, "one");
    const std::vector<QFileInfo> second = images(6, 800, 600, "two");
    PanelThumbs* panel = grid(1400, 1200);
    panel->set_dirs_and_files(nullptr, first, 128);
    QTest::qWait(50);
    for (PanThumb* t : panel->tiles()) loader.add(t);
    loader.start();
    ASSERT_TRUE(waitUntil([&]() { return loader.peak_loads() > 0; }));
    // The owner clears the loader and refills while loads run.
    loader.clear();
    panel->set_dirs_and_files(nullptr, second, 128);
    ASSERT_EQ(panel->tiles().size(), 6u);
    for (PanThumb* t : panel->tiles()) loader.add(t);
    loader.start();
    // Closing the grid mid-load.
    QTest::qWait(10);
    holder.reset();
    ASSERT_TRUE(loader.wait_idle(20000));
    QTest::qWait(100);  // tiles given to the loader are deleted in the GUI thread
    EXPECT_LE(loader.peak_loads(), 5);
}

TEST_F(ThumbsTest, ADamagedCacheRecordIsRebuiltAndTheTileStillShows) {
    const QString path = image("cached.png", 300, 200, QColor(0, 160, 0));
    PanelThumbs* panel = grid();
    panel->set_dirs_and_files(nullptr, {QFileInfo(path)}, 128);
    loader.add(panel->tiles()[0]);
    loader.start();
    ASSERT_TRUE(waitUntil([&]() { return panel->tiles()[0]->thumb->is_ready(); }));
    ASSERT_TRUE(loader.wait_idle(10000));
    const QString record =
        vek::XThumb::cache_dir_for_records() + "/" + vek::XThumbObject::record_name(path, 128);
    ASSERT_TRUE(QFileInfo(record).isFile()) << record.toStdString();
    // Cut the record in half.
    {
        QFile f(record);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(f.size() / 2));
    }
    panel->set_dirs_and_files(nullptr, {QFileInfo(path)}, 128);
    PanThumb* tile = panel->tiles()[0];
    loader.add(tile);
    loader.start();
    // The damaged record's load fails; the grid decodes the image instead.
    ASSERT_TRUE(waitUntil([&]() { return tile->thumb->is_ready(); }));
    ASSERT_TRUE(loader.wait_idle(10000));
    QTest::qWait(50);
    EXPECT_EQ(tile->labelCaption->text(), "300x200\ncached.png");
    const QImage shot = tile->thumb->grab().toImage();
    EXPECT_TRUE(vektest::colourNear(shot, shot.width() / 2, shot.height() / 2, QColor(0, 160, 0)))
        << shot.pixelColor(shot.width() / 2, shot.height() / 2).name().toStdString();
}

TEST_F(ThumbsTest, ScreenshotOfAGridOfColouredImages) {
    const QColor colours[] = {QColor(220, 40, 40), QColor(40, 160, 60), QColor(40, 80, 220),
                              QColor(230, 180, 30)};
    std::vector<QFileInfo> files;
    for (int i = 0; i < 8; ++i)
        files.emplace_back(image(QStringLiteral("colour%1.png").arg(i), 320, 240, colours[i % 4]));
    QDir(root).mkpath("folder");
    files.insert(files.begin(), QFileInfo(root + "/folder"));
    PanelThumbs* panel = grid(700, 480);
    panel->scrollPanel->listenerViewChanged += [&]() {
        for (PanThumb* t : panel->visible_tiles()) loader.add(t);
        loader.start();
    };
    panel->set_dirs_and_files(nullptr, files, 128);
    panel->trigger_thumbs_appear_event();
    ASSERT_TRUE(waitUntil([&]() {
        for (PanThumb* t : panel->visible_tiles())
            if (t->thumb->is_ini() || t->thumb->is_loading()) return false;
        return !panel->visible_tiles().empty();
    }));
    QTest::qWait(100);
    const QImage shot = vektest::grabScreen(panel, "folder_thumbnails");
    EXPECT_EQ(shot.size(), panel->size());
    EXPECT_FALSE(vektest::isBlank(shot));
    PanThumb* second = panel->tiles()[1];  // colour0.png, red
    const QPoint centre = second->thumb->mapTo(panel, second->thumb->rect().center());
    EXPECT_TRUE(vektest::colourNear(shot, centre.x(), centre.y(), colours[0], 12))
        << shot.pixelColor(centre).name().toStdString();
    EXPECT_EQ(second->labelCaption->text(), "320x240\ncolour0.png");
}
