// Thumbnails: the object chosen for a file, loading on worker threads, the cache records
// written and read back, damaged records, and the widget's picture.
#include "ThumbEnv.h"

#include "vek/XByteArray.h"
#include "vek/XTree.h"
#include "vek/XTypeSupporter.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XThumb.h"
#include "vek/plind/XThumbObject.h"
#include "vek/plind/XTools.h"

#include "EventLoop.h"
#include "Screens.h"
#include "TestFiles.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

using vek::XThumb;
using vek::XThumbObject;
using vek::XTools;
using vektest::ThumbEnv;

namespace {

// Writes the image through a QBuffer that fills bytes directly. A failed save is recorded as a
// test failure but does not stop the test, so the caller may then get an empty array. Quality -1
// is Qt's own default for the format.
QByteArray encode(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format, quality));
    return bytes;
}

// The fill is needed because a new QImage has undefined pixels.
QImage solid(const QSize& size, const QColor& colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A JPEG whose frame header announces another size than its pixels.
QByteArray withAnnouncedSize(QByteArray jpeg, int width, int height) {
    // Starts behind the two bytes of the start marker and looks for a baseline (C0) or progressive
    // (C2) frame header. Behind the marker come two length bytes and one precision byte, so the
    // height sits at i + 5 and the width at i + 7, high byte first: 10000 is 0x2710 and is stored
    // as 0x27, 0x10. The bound i + 9 keeps the last write, at i + 8, inside the array.
    for (int i = 2; i + 9 < jpeg.size(); ++i) {
        if (uchar(jpeg[i]) == 0xFF && (uchar(jpeg[i + 1]) == 0xC0 || uchar(jpeg[i + 1]) == 0xC2)) {
            jpeg[i + 5] = char(height >> 8);
            jpeg[i + 6] = char(height & 0xFF);
            jpeg[i + 7] = char(width >> 8);
            jpeg[i + 8] = char(width & 0xFF);
            return jpeg;
        }
    }
    // Without a frame header the bytes go back unchanged and the test counts as failed.
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

// Records are named by the lower-case digest.
QString recordOf(const QString& path, int width) {
    // The width is part of the name, so one file has a separate record for each width. An empty
    // name is passed on as an empty path, since joining it to the folder would give the path of
    // the folder itself.
    const QString name = XTools::make_cache_fileName(path, quint32(width), ".bin").toLower();
    return name.isEmpty() ? QString() : ThumbEnv::cacheDir() + "/" + name;
}

// work() on a thread of its own, as the owner's loaders do.
void workOnThread(XThumb& thumb) {
    // The join comes before the return, so the captured reference stays valid for the thread's
    // whole life and the caller can read the thumbnail's state without a race. Listener calls
    // handed to the GUI thread are still pending then; the test has to run the event loop to see
    // them.
    std::thread t([&thumb] { thumb.work(); });
    t.join();
}

// Hidden and system files are listed too, so a leftover helper file would show up in the
// comparisons. A folder that does not exist gives an empty list.
QStringList recordFiles() {
    return QDir(ThumbEnv::cacheDir()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// Makes the folder first, because ThumbEnv does not. The ASSERT macros leave this helper only, not
// the calling test, and they need its return type to be void.
void writeRecord(const QString& path, vek::XTree& tree) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    ASSERT_TRUE(tree.saveAsFile(path, vek::XTypeSupporter::basicTypes()));
}

// The sizes are fixed and do not depend on the picture passed in. A sizeReal of 300 x 200 differs
// from the source files used alongside it, so a thumbnail that reports it must have taken it from
// the record.
vek::XTree recordWith(const QByteArray& jpgBytes) {
    vek::XTree tree;
    tree.set_XByteArray("jpgBytes", jpgBytes);
    tree.set<QSize>("size", QSize(128, 128));
    tree.set<QSize>("sizeReal", QSize(300, 200));
    return tree;
}

// Checks the start marker FF D8 and a minimum length; it does not decode, so a damaged JPEG can
// still pass.
bool isJpeg(const QByteArray& bytes) {
    return bytes.size() > 4 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8;
}

}  // namespace

TEST(Thumbnails, ImageWorkWritesRecordAndNotifiesOnceInGuiThread) {
    // Declared first and therefore destroyed last, after the temporary folder and the widget.
    ThumbEnv env;
    QTemporaryDir tmp;
    const QString png =
        vektest::writeFileIn(tmp, "photo.png", encode(solid(QSize(300, 200), Qt::blue), "png"));
    XThumb thumb;
    int fired = 0;
    QThread* firedIn = nullptr;
    // A plain counter is enough here because the call is expected in the GUI thread, which is the
    // thread of the test; firedIn is recorded to prove that.
    thumb.listenerWorkDone += [&] {
        ++fired;
        firedIn = QThread::currentThread();
    };
    thumb.set_file(png, 128u);
    EXPECT_TRUE(thumb.is_ini());
    EXPECT_EQ(thumb.size(), QSize(128, 128));
    EXPECT_EQ(dynamic_cast<vek::XThumb_Image*>(thumb.thumb_object()) != nullptr, true);

    workOnThread(thumb);
    EXPECT_TRUE(thumb.is_ready());
    EXPECT_EQ(thumb.get_real_size(), QSize(300, 200));
    EXPECT_EQ(fired, 0);  // handed to the GUI thread
    ASSERT_TRUE(vektest::processUntil([&] { return fired > 0; }));
    // Leaves the event loop running a little longer, so that a second notification would still be
    // counted.
    QTest::qWait(50);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(firedIn, qApp->thread());

    const QString record = recordOf(png, 128);
    ASSERT_TRUE(QFileInfo(record).isFile()) << record.toStdString();
    EXPECT_EQ(recordFiles(), QStringList{QFileInfo(record).fileName()});
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}\\.bin$").match(recordFiles().value(0)).hasMatch())
        << recordFiles().value(0).toStdString();
    // Reads the record back independently of XThumb, which pins down the key names and the value
    // types of the stored tree.
    vek::XTree tree;
    ASSERT_TRUE(tree.loadFromFile(record, vek::XTypeSupporter::basicTypes()));
    EXPECT_EQ(tree.get<QSize>("size", QSize()), QSize(128, 128));
    EXPECT_EQ(tree.get<QSize>("sizeReal", QSize()), QSize(300, 200));
    const QByteArray jpg = tree.get_XByteArray("jpgBytes");
    ASSERT_TRUE(isJpeg(jpg));
    const QImage back = QImage::fromData(jpg, "jpg");
    ASSERT_EQ(back.size(), QSize(128, 128));
    // The picture is the image scaled into the top-left corner over the background.
    EXPECT_TRUE(vektest::colourNear(back, 60, 40, Qt::blue, 24));
    // 300 x 200 scaled to a width of 128 is about 85 rows high, so row 40 lies in the picture and
    // row 120 below it. The tolerance of 24 leaves room for JPEG loss.
    EXPECT_TRUE(vektest::colourNear(back, 60, 120, Qt::white, 24));
}

TEST(Thumbnails, SecondWidgetPaintsTheRecordInsteadOfTheFile) {
    ThumbEnv env;
    QTemporaryDir tmp;
    const QString png =
        vektest::writeFileIn(tmp, "photo.png", encode(solid(QSize(64, 64), Qt::blue), "png"));
    {
        // The first thumbnail makes a real record under the expected name; its scope ends before
        // that record is replaced.
        XThumb first;
        first.set_file(png, 128u);
        workOnThread(first);
        ASSERT_TRUE(first.is_ready());
    }
    // Our own picture in the record shows that the record, not the file, is painted.
    const QString record = recordOf(png, 128);
    // Green against the blue source, and 300 x 200 against its 64 x 64: colour and real size both
    // tell which of the two was used.
    vek::XTree tree = recordWith(encode(solid(QSize(128, 128), QColor(0, 200, 0)), "jpg", 95));
    writeRecord(record, tree);

    XThumb second;
    second.set_file(png, 128u);
    // The choice is made in set_file: a record for this file and width is there, so the cached
    // kind is created before any work runs.
    auto* cached = dynamic_cast<vek::XThumb_Image_Cached*>(second.thumb_object());
    ASSERT_NE(cached, nullptr);
    EXPECT_TRUE(cached->isCacheObject());
    // With no file name for a record, the cached object has nowhere to write one.
    EXPECT_TRUE(cached->get_cache_filename().isEmpty());
    workOnThread(second);
    ASSERT_TRUE(second.is_ready());
    EXPECT_EQ(second.get_real_size(), QSize(300, 200));
    const QImage shot = second.grab().toImage();
    EXPECT_TRUE(vektest::colourNear(shot, 64, 64, QColor(0, 200, 0), 12));
    // A record that was read is not written again.
    vek::XTree again;
    ASSERT_TRUE(again.loadFromFile(record, vek::XTypeSupporter::basicTypes()));
    EXPECT_EQ(again.get<QSize>("sizeReal", QSize()), QSize(300, 200));
}

TEST(Thumbnails, FolderAndMissingPathShowTheFolderSymbolWithTenthMargins) {
    ThumbEnv env;
    QTemporaryDir tmp;
    struct Case {
        QString path;
        int width;
        int margin;
    };
    // The margin is a tenth of the width in whole numbers: 128 gives 12, 50 gives 5 and 0 gives 0.
    // A missing path gets the folder symbol even when it ends in .png, so existence counts before
    // the extension.
    const Case cases[] = {{tmp.path(), 128, 12},
                          {tmp.filePath("gone.png"), 128, 12},
                          {tmp.path(), 50, 5},
                          {tmp.filePath("gone"), 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString() + " " + std::to_string(c.width));
        XThumb thumb;
        thumb.set_file(c.path, quint32(c.width));
        auto* svg = dynamic_cast<vek::XThumb_SVG*>(thumb.thumb_object());
        ASSERT_NE(svg, nullptr);
        EXPECT_EQ(svg->file(), ":/res/icons/svg/folder.svg");
        EXPECT_EQ(thumb.getMargins(), QMargins(c.margin, c.margin, c.margin, c.margin));
        EXPECT_EQ(thumb.get_file(), c.path);
        // A missing path shows the same symbol but does not count as a directory.
        EXPECT_EQ(thumb.is_directory(), c.path == tmp.path());
    }
    XThumb thumb;
    thumb.set_file(tmp.path(), 128u);
    workOnThread(thumb);
    ASSERT_TRUE(thumb.is_ready());
    // The symbol is the program's own picture: no record of it, at any width.
    XThumb narrow;
    narrow.set_file(tmp.path(), 64u);
    workOnThread(narrow);
    ASSERT_TRUE(narrow.is_ready());
    EXPECT_EQ(recordFiles(), QStringList());
    const QImage shot = thumb.grab().toImage();
    // The margin stays background; the symbol fills the middle.
    EXPECT_TRUE(vektest::colourNear(shot, 6, 64, Qt::white, 4));
    // Compares with white and expects a difference, so the test does not depend on the symbol's
    // exact colour.
    EXPECT_FALSE(vektest::colourNear(shot, 64, 80, Qt::white, 30));
}

TEST(Thumbnails, ObjectFollowsTheLowerCasedExtension) {
    ThumbEnv env;
    QTemporaryDir tmp;
    const QByteArray svgText =
        "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
        "<rect width='10' height='10' fill='#ff0000'/></svg>";
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* kind;
    };
    // The object is chosen by name alone: anim.gif holds PNG bytes and still gets the image kind,
    // as nothing is decoded in this loop. Both spellings of logo.svg hold the same text, so it
    // does no harm if a file system treats them as one file.
    const Case cases[] = {
        {"logo.SVG", svgText, "svg"},
        {"logo.svg", svgText, "svg"},
        {"photo.JPG", encode(solid(QSize(20, 10), Qt::red), "jpg"), "image"},
        {"photo.jpeg", encode(solid(QSize(20, 10), Qt::red), "jpg"), "image"},
        {"anim.gif", encode(solid(QSize(20, 10), Qt::red), "png"), "image"},
        {"pic.Bmp", encode(solid(QSize(20, 10), Qt::red), "bmp"), "image"},
        {"notes.txt", "hello", "plain"},
        {"noextension", "hello", "plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = vektest::writeFileIn(tmp, c.name, c.bytes);
        XThumb thumb;
        thumb.set_file(path, 64u);
        XThumbObject* o = thumb.thumb_object();
        ASSERT_NE(o, nullptr);
        // Anything that is neither of the two special kinds counts as plain, and plain is the one
        // kind here that must refuse caching.
        const std::string kind = dynamic_cast<vek::XThumb_SVG*>(o) != nullptr     ? "svg"
                                 : dynamic_cast<vek::XThumb_Image*>(o) != nullptr ? "image"
                                                                                  : "plain";
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(o->can_be_cached(), kind != "plain");
    }
    // The capitals do not hinder loading.
    XThumb thumb;
    // Uses the file that the loop above left in tmp.
    thumb.set_file(tmp.filePath("logo.SVG"), 64u);
    workOnThread(thumb);
    EXPECT_TRUE(thumb.is_ready());
    EXPECT_TRUE(vektest::colourNear(thumb.grab().toImage(), 32, 32, Qt::red, 8));
}

TEST(Thumbnails, TextFileIsReadyAtOnceAndWorkStaysSilent) {
    ThumbEnv env;
    QTemporaryDir tmp;
    const QString text = vektest::writeFileIn(tmp, "notes.txt", "some text\n");
    XThumb thumb;
    int fired = 0;
    thumb.listenerWorkDone += [&] { ++fired; };
    thumb.set_file(text, 128u);
    // Checked before work() has run: there is nothing to load for this kind, so it starts out
    // ready.
    EXPECT_TRUE(thumb.is_ready());
    workOnThread(thumb);
    // Gives a notification that was wrongly posted the time to arrive before the counter is
    // checked.
    QTest::qWait(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(recordFiles().isEmpty());
    // The generic file symbol is painted.
    EXPECT_GT(vektest::colourCount(thumb.grab().toImage()), 2);
}

TEST(Thumbnails, TouchedFileOrOtherWidthReadsNoOldRecord) {
    ThumbEnv env;
    QTemporaryDir tmp;
    const QString png =
        vektest::writeFileIn(tmp, "photo.png", encode(solid(QSize(40, 40), Qt::red), "png"));
    XThumb thumb;
    thumb.set_file(png, 128u);
    workOnThread(thumb);
    // Setting the same file again creates a new object, and this time the record written just
    // before is found.
    thumb.set_file(png, 128u);
    EXPECT_NE(dynamic_cast<vek::XThumb_Image_Cached*>(thumb.thumb_object()), nullptr);

    // No record of this width exists yet, so the source has to be decoded again although one for
    // 128 is there.
    thumb.set_file(png, 256u);
    EXPECT_EQ(dynamic_cast<vek::XThumb_Image_Cached*>(thumb.thumb_object()), nullptr);
    EXPECT_NE(dynamic_cast<vek::XThumb_Image*>(thumb.thumb_object()), nullptr);

    // setFileTime needs an open file, and ReadWrite opens it without emptying it. Path, content
    // and width stay the same, so the modification time alone makes the old record unusable.
    QFile file(png);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QFileInfo(png).lastModified().addSecs(5),
                                 QFileDevice::FileModificationTime));
    file.close();
    thumb.set_file(png, 128u);
    EXPECT_EQ(dynamic_cast<vek::XThumb_Image_Cached*>(thumb.thumb_object()), nullptr);
    workOnThread(thumb);
    // One record for 128 with the old time and one for 128 with the new time. Width 256 was set
    // but never worked on, so it left none.
    EXPECT_EQ(recordFiles().size(), 2);  // the old one stays until the folder is emptied
}

TEST(Thumbnails, SecondWorkDoesNothingUntilTheNextSetFile) {
    ThumbEnv env;
    QTemporaryDir tmp;
    const QString png =
        vektest::writeFileIn(tmp, "photo.png", encode(solid(QSize(40, 40), Qt::red), "png"));
    XThumb thumb;
    int fired = 0;
    thumb.listenerWorkDone += [&] { ++fired; };
    thumb.set_file(png, 64u);
    workOnThread(thumb);
    const QString record = recordOf(png, 64);
    // With the record gone, a second run that did any work would show itself by writing it again.
    ASSERT_TRUE(QFile::remove(record));
    workOnThread(thumb);
    QTest::qWait(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(QFileInfo::exists(record));
    // reset() lets it load again.
    thumb.thumb_object()->reset();
    // This load is the second to notify; its call is counted in the total at the end.
    workOnThread(thumb);
    EXPECT_TRUE(QFileInfo::exists(record));
    // Two loaders racing for one object: one of them does the work, and only it says so.
    thumb.set_file(png, 32u);
    // Atomic because both threads add to it. The return value of work() says whether that call did
    // the loading.
    std::atomic<int> worked{0};
    std::thread a([&] { worked += thumb.work() ? 1 : 0; });
    std::thread b([&] { worked += thumb.work() ? 1 : 0; });
    a.join();
    b.join();
    EXPECT_EQ(worked.load(), 1);
    // The three calls are the first load, the one after reset() and the winner of the race.
    // Waiting for at least three, then a little longer, lets a surplus call fail the exact check
    // below.
    ASSERT_TRUE(vektest::processUntil([&] { return fired >= 3; }));
    QTest::qWait(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, 3);
}

TEST(Thumbnails, RecordIsAlwaysEncodedAt85) {
    ThumbEnv env;
    QTemporaryDir tmp;
    QImage noisy(QSize(128, 128), QImage::Format_RGB32);
    // The fixed seed gives the same noise in each run. Noise is used because its fine detail makes
    // the bytes for quality 10 and 85 differ clearly.
    QRandomGenerator random(7);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) noisy.setPixel(x, y, random.generate() | 0xFF000000u);
    const QString png = vektest::writeFileIn(tmp, "noise.png", encode(noisy, "png"));
    XThumb thumb;
    thumb.set_file(png, 128u);
    // Loads directly on this thread, without work(), as this test is about the encoding and not
    // about the cache folder.
    thumb.load();
    ASSERT_TRUE(thumb.is_ready());
    // Asks for quality 10, yet the bytes must equal those written at 85: the argument has no
    // influence on the stored picture.
    vek::XTree tree = thumb.create_x_tree(10);
    const QByteArray bytes = tree.get_XByteArray("jpgBytes");
    EXPECT_EQ(bytes, QByteArray(thumb.write_to_bytes(85)));
    EXPECT_NE(bytes, QByteArray(thumb.write_to_bytes(10)));
    EXPECT_EQ(tree.get<QSize>("size", QSize()), QSize(128, 128));
    EXPECT_EQ(tree.get<QSize>("sizeReal", QSize()), QSize(128, 128));

    // save_as writes the same bytes as a file.
    const QString out = tmp.filePath("out.jpg");
    EXPECT_TRUE(thumb.save_as(out, 85));
    EXPECT_EQ(vektest::readFile(out), bytes);
}

TEST(Thumbnails, DamagedRecordsEndInErrorAndAreRemoved) {
    QByteArray good;
    {
        // Starts with empty jpgBytes and then overwrites them under the same key; the result is a
        // valid record, which the truncated case cuts in half.
        vek::XTree tree = recordWith(QByteArray());
        tree.set_XByteArray("jpgBytes", encode(solid(QSize(128, 128), Qt::green), "jpg"));
        good = tree.createByteArray(vek::XTypeSupporter::basicTypes());
    }
    auto treeBytes = [](vek::XTree tree) {
        return QByteArray(tree.createByteArray(vek::XTypeSupporter::basicTypes()));
    };
    // Has a size but neither jpgBytes nor sizeReal, unlike the records from recordWith.
    vek::XTree noJpg;
    noJpg.set<QSize>("size", QSize(128, 128));
    QByteArray random(4000, '\0');
    QRandomGenerator gen(11);
    for (char& c : random) c = char(gen.bounded(256));
    const QByteArray bigJpeg =
        withAnnouncedSize(encode(solid(QSize(16, 16), Qt::green), "jpg"), 10000, 10000);
    {
        // Makes sure the changed header is really believed: the reader takes the size from the
        // header without decoding the 16 x 16 pixels behind it.
        QByteArray copy = bigJpeg;
        QBuffer buffer(&copy);
        ASSERT_EQ(QImageReader(&buffer, "jpg").size(), QSize(10000, 10000));
    }
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The cases break at different depths: the file cannot be read as a tree, the tree lacks
    // usable bytes, the bytes are not a JPEG, or the JPEG is too large. At 129 the last one is a
    // single pixel wider than the thumbnail of 128.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"truncated", good.left(good.size() / 2)},
        {"random", random},
        {"no jpgBytes", treeBytes(std::move(noJpg))},
        {"empty jpgBytes", treeBytes(recordWith(QByteArray()))},
        {"PNG bytes", treeBytes(recordWith(encode(solid(QSize(64, 64), Qt::green), "png")))},
        {"10000 x 10000 JPEG", treeBytes(recordWith(bigJpeg))},
        {"129 wide JPEG", treeBytes(recordWith(encode(solid(QSize(129, 20), Qt::green), "jpg")))},
    };
    ThumbEnv env;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Flushing before clearing keeps late lines of the previous case from being counted in
        // this one.
        env.log.flush();
        env.log->clear();
        QTemporaryDir tmp;
        const QString png =
            vektest::writeFileIn(tmp, "photo.png", encode(solid(QSize(40, 40), Qt::red), "png"));
        const QString record = recordOf(png, 128);
        ASSERT_TRUE(QDir().mkpath(ThumbEnv::cacheDir()));
        vektest::writeFile(record, c.bytes);
        XThumb thumb;
        thumb.set_file(png, 128u);
        // The record's existence is enough to choose the cached kind; its content is not looked at
        // until work() runs, and so even an empty file gets this far.
        ASSERT_NE(dynamic_cast<vek::XThumb_Image_Cached*>(thumb.thumb_object()), nullptr);
        workOnThread(thumb);
        EXPECT_TRUE(thumb.is_error());
        // Removing the bad record is what lets the next set_file fall back to the source file; if
        // it stayed, each new thumbnail would end in the same error.
        EXPECT_FALSE(QFileInfo::exists(record));
        int naming = 0;
        for (const QString& line : env.linesOf(0x4))
            if (line.contains(QFileInfo(record).fileName())) ++naming;
        EXPECT_GE(naming, 1);
        // Painting the error state draws the empty picture over the background, no crash.
        EXPECT_FALSE(thumb.grab().isNull());
        // The next thumbnail of the file decodes the source and writes a good record.
        thumb.set_file(png, 128u);
        ASSERT_NE(dynamic_cast<vek::XThumb_Image*>(thumb.thumb_object()), nullptr);
        ASSERT_EQ(dynamic_cast<vek::XThumb_Image_Cached*>(thumb.thumb_object()), nullptr);
        workOnThread(thumb);
        EXPECT_TRUE(thumb.is_ready());
        EXPECT_TRUE(QFileInfo(record).isFile());
    }
}

TEST(Thumbnails, FailedImagesLeaveNoRecord) {
    ThumbEnv env;
    QTemporaryDir tmp;
    QByteArray corrupt = encode(solid(QSize(40, 40), Qt::red), "png");
    // Keeps the 8 bytes of the PNG signature, so the file is still recognised as a PNG and fails
    // in decoding instead.
    corrupt = corrupt.left(8) + QByteArray(200, 'x');
    const QString png = vektest::writeFileIn(tmp, "broken.png", corrupt);
    // A header larger than the limit is refused before any pixel is decoded.
    const QString huge = vektest::writeFileIn(
        tmp, "huge.jpg",
        withAnnouncedSize(encode(solid(QSize(16, 16), Qt::red), "jpg"), 25000, 10));
    for (const QString& path : {png, huge}) {
        SCOPED_TRACE(path.toStdString());
        XThumb thumb;
        int fired = 0;
        thumb.listenerWorkDone += [&] { ++fired; };
        thumb.set_file(path, 128u);
        workOnThread(thumb);
        EXPECT_TRUE(thumb.is_error());
        // A failed load notifies as well, so a listener cannot take the call as a sign of success
        // and has to ask for the state.
        ASSERT_TRUE(vektest::processUntil([&] { return fired == 1; }));
        EXPECT_TRUE(recordFiles().isEmpty());
        // The failure is not remembered: a new set_file starts again with a fresh object in its
        // initial state, and no record stands in for the picture.
        thumb.set_file(path, 128u);
        EXPECT_EQ(dynamic_cast<vek::XThumb_Image_Cached*>(thumb.thumb_object()), nullptr);
        EXPECT_TRUE(thumb.is_ini());
    }
    bool warned = false;
    // The warning has to name both the file and the announced width, so that the refusal can be
    // traced from the log.
    for (const QString& line : env.linesOf(0x8))
        if (line.contains("huge.jpg") && line.contains("25000")) warned = true;
    EXPECT_TRUE(warned);
}

TEST(Thumbnails, TwoThreadsWritingOneRecordLeaveOneWholeRecord) {
    ThumbEnv env;
    QTemporaryDir tmp;
    QImage picture(QSize(800, 600), QImage::Format_RGB32);
    QRandomGenerator random(3);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) picture.setPixel(x, y, random.generate() | 0xFF000000u);
    const QString png = vektest::writeFileIn(tmp, "photo.png", encode(picture, "png"));
    // In the first round both objects start from the source and write the same record. Once it
    // exists, set_file picks the cached kind, so later rounds have two threads reading one record.
    for (int round = 0; round < 5; ++round) {
        XThumb a;
        XThumb b;
        a.set_file(png, 128u);
        b.set_file(png, 128u);
        std::thread ta([&] { a.work(); });
        std::thread tb([&] { b.work(); });
        ta.join();
        tb.join();
        // Either end state is accepted here; what counts is that loading has come to an end.
        ASSERT_TRUE(a.is_ready() || a.is_error());
        QCoreApplication::processEvents();
    }
    const QString record = recordOf(png, 128);
    // The exact list also rules out a leftover helper file, since recordFiles() includes hidden
    // ones.
    EXPECT_EQ(recordFiles(), QStringList{QFileInfo(record).fileName()});
    // Reading the record to the ready state proves that it is whole; a mixture of two writes would
    // be expected to end in error as in the damaged cases.
    XThumb reader;
    reader.set_file(png, 128u);
    ASSERT_NE(dynamic_cast<vek::XThumb_Image_Cached*>(reader.thumb_object()), nullptr);
    workOnThread(reader);
    EXPECT_TRUE(reader.is_ready());
}

namespace {

// An image whose load waits until the test lets it go on.
class HeldImage : public vek::XThumb_Image {
public:
    using XThumb_Image::XThumb_Image;
    // Reports that loading has begun, then sleeps until release(). The predicates make the order
    // of the calls irrelevant and guard against spurious wake-ups. The lock is dropped before the
    // real load, so decoding does not hold the mutex.
    bool load() override {
        {
            std::unique_lock<std::mutex> lock(m);
            started = true;
            changed.notify_all();
            changed.wait(lock, [this] { return released; });
        }
        return XThumb_Image::load();
    }
    // Once this returns, work() has already taken hold of this object, so changes to the widget
    // from then on fall in the middle of the loading.
    void waitStarted() {
        std::unique_lock<std::mutex> lock(m);
        changed.wait(lock, [this] { return started; });
    }
    // The flag is never set back, so an object can be held once; a later load() would run straight
    // through.
    void release() {
        std::lock_guard<std::mutex> lock(m);
        released = true;
        changed.notify_all();
    }

private:
    // Guards both flags. One condition variable serves both directions, which is why notify_all is
    // used.
    std::mutex m;
    std::condition_variable changed;
    bool started = false;
    bool released = false;
};

}  // namespace

TEST(Thumbnails, WidgetChangedOrDestroyedDuringWorkIsSafe) {
    ThumbEnv env;
    QTemporaryDir tmp;
    const QString png =
        vektest::writeFileIn(tmp, "photo.png", encode(solid(QSize(50, 50), Qt::red), "png"));
    const QString other =
        vektest::writeFileIn(tmp, "other.png", encode(solid(QSize(50, 50), Qt::blue), "png"));
    struct Case {
        const char* name;
        bool destroy;
    };
    for (const Case& c : {Case{"destroyed", true}, Case{"given another file", false}}) {
        SCOPED_TRACE(c.name);
        const QString record = recordOf(png, 64);
        // Both cases use the same record name. Without this the record of the first case would
        // satisfy the check in the second.
        QFile::remove(record);
        auto* thumb = new XThumb();
        std::atomic<int> fired{0};
        thumb->listenerWorkDone += [&] { ++fired; };
        thumb->set_file(png, 64u);
        auto* held = new HeldImage(png, QSize(64, 64));
        // Takes the place of the object that set_file chose. It has the same file and size, so its
        // record gets the name computed above.
        thumb->set_thumb_object(held);
        // Captures the pointer by value, so setting thumb to nullptr below does not change what
        // the worker sees.
        std::thread worker([thumb] { thumb->work(); });
        held->waitStarted();
        if (c.destroy) {
            delete thumb;
            thumb = nullptr;
        } else {
            thumb->set_file(other, 64u);
        }
        // In the first case the widget is already deleted here. The call relies on the object
        // staying alive as long as work() is running on it, independently of the widget.
        held->release();
        worker.join();
        QTest::qWait(50);
        QCoreApplication::processEvents();
        // The record is still written; a gone widget hears nothing.
        EXPECT_TRUE(QFileInfo(record).isFile());
        // The surviving widget still hears of the old object's work, although it now shows another
        // file; a listener must not take the call to mean that the current object is ready.
        EXPECT_EQ(fired.load(), c.destroy ? 0 : 1);
        if (thumb != nullptr) {
            EXPECT_TRUE(thumb->is_ini());  // the new file's object is untouched
            delete thumb;
        }
    }
}

TEST(Thumbnails, CacheFolderThatCannotBeMadeLeavesThumbnailsWithoutRecords) {
    ThumbEnv env;
    QTemporaryDir tmp;
    // A file where the folder should be.
    vektest::writeFile(ThumbEnv::cacheDir(), "in the way");
    const QString png =
        vektest::writeFileIn(tmp, "photo.png", encode(solid(QSize(40, 40), Qt::red), "png"));
    // The second pass shows that a new thumbnail of the same file decodes the source again and is
    // not hindered by the first failure.
    for (int i = 0; i < 2; ++i) {
        XThumb thumb;
        thumb.set_file(png, 64u);
        EXPECT_NE(dynamic_cast<vek::XThumb_Image*>(thumb.thumb_object()), nullptr);
        workOnThread(thumb);
        EXPECT_TRUE(thumb.is_ready());
    }
    // The file in the way is neither removed nor replaced.
    EXPECT_TRUE(QFileInfo(ThumbEnv::cacheDir()).isFile());
    int warnings = 0;
    for (const QString& line : env.linesOf(0x8))
        if (line.contains(ThumbEnv::cacheDir())) ++warnings;
    // One warning for two thumbnails: the failure is not reported anew for each of them.
    EXPECT_EQ(warnings, 1);
}

TEST(Thumbnails, WithoutObjectOnlyTheBackgroundAndErrors) {
    ThumbEnv env;
    XThumb thumb;
    thumb.set_size(QSize(40, 30));
    thumb.setColorBackground(QColor(10, 20, 30));
    // get_size() gives 0 x 0 without an object, although the widget itself has just been made 40 x
    // 30.
    EXPECT_EQ(thumb.get_size(), QSize(0, 0));
    // The four states belong to the object, so without one none of them holds, not even the
    // initial one.
    EXPECT_FALSE(thumb.is_ini() || thumb.is_loading() || thumb.is_ready() || thumb.is_error());
    // Both calls must return after logging, with nothing to load.
    thumb.work();
    thumb.load();
    const QStringList errors = env.linesOf(0x4);
    EXPECT_TRUE(errors.contains("XThumb::work, thumbObject == nullptr"));
    EXPECT_TRUE(errors.contains("XThumb::load, thumbObject == nullptr"));
    const QImage shot = thumb.grab().toImage();
    EXPECT_EQ(shot.size(), QSize(40, 30));
    EXPECT_TRUE(vektest::colourNear(shot, 20, 15, QColor(10, 20, 30), 2));
    // Without object the record picture is red.
    const QImage red = QImage::fromData(thumb.write_to_bytes(90), "jpg");
    EXPECT_TRUE(vektest::colourNear(red, 20, 15, Qt::red, 20));
}

TEST(Thumbnails, ScreenOfTheKinds) {
    ThumbEnv env;
    QTemporaryDir tmp;
    const QString png = vektest::writeFileIn(
        tmp, "photo.png", encode(solid(QSize(120, 90), QColor(220, 40, 40)), "png"));
    const QString svg =
        vektest::writeFileIn(tmp, "logo.svg",
                             "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'>"
                             "<circle cx='32' cy='32' r='30' fill='#2a9d3a'/></svg>");
    const QString text = vektest::writeFileIn(tmp, "notes.txt", "text");
    const QString loading =
        vektest::writeFileIn(tmp, "later.png", encode(solid(QSize(40, 40), Qt::blue), "png"));
    vek::XPanel panel(Qt::Horizontal);
    panel.setMargins(8, 8, 8, 8);
    // The panel becomes an ancestor of these widgets, as mapTo below requires, so Qt deletes them
    // with it and the test does not.
    XThumb* thumbs[5];
    const QString files[5] = {png, svg, tmp.path(), text, loading};
    for (int i = 0; i < 5; ++i) {
        thumbs[i] = panel.add(new XThumb(), false);
        thumbs[i]->set_file(files[i], 96u);
        // The last one is left without work() so that it keeps showing the loading picture.
        if (i != 4) workOnThread(*thumbs[i]);
    }
    const QImage shot = vektest::grabScreen(&panel, "thumbnails");
    ASSERT_FALSE(vektest::isBlank(shot));
    auto centreOf = [&](int i) {
        const QPoint p = thumbs[i]->mapTo(&panel, QPoint(48, 48));
        return p;
    };
    // The PNG fills its top-left part; the SVG's circle sits in the middle.
    const QPoint pngPoint = thumbs[0]->mapTo(&panel, QPoint(40, 30));
    EXPECT_TRUE(vektest::colourNear(shot, pngPoint.x(), pngPoint.y(), QColor(220, 40, 40), 8));
    EXPECT_TRUE(
        vektest::colourNear(shot, centreOf(1).x(), centreOf(1).y(), QColor(0x2a, 0x9d, 0x3a), 8));
    // Folder, file symbol and the loading picture are drawn, not left as background.
    for (int i : {2, 3, 4}) {
        SCOPED_TRACE(i);
        // Grabbed one by one, so that the colours of a neighbour or of the panel do not count.
        const QImage one = thumbs[i]->grab().toImage();
        EXPECT_GT(vektest::colourCount(one), 3);
    }
    // Painting and grabbing must not start the loading; that is left to work().
    EXPECT_TRUE(thumbs[4]->is_ini());
}
