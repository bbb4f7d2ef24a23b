// Desktop integration (default program, file manager, system icons, dragging out) and images
// from files, resources and memory blocks. The desktop is replaced by URL handlers and the file
// managers by recording scripts on PATH, so no test starts a real program.
#include "DeskSupport.h"

#include "vek/LogLevel.h"
#include "vek/XMemFile.h"
#include "vek/plind/XTools.h"

#include "CaptureAppender.h"
#include "DesktopUrls.h"
#include "ProgramRecorder.h"
#include "QtPrint.h"

#include <QBuffer>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <thread>

using vek::XMemFile;
using vek::XTools;
using vektest::Desk;
using vektest::DesktopUrls;
using vektest::ProgramRecorder;

namespace {

// The picture is encoded through a QBuffer straight into the returned array, so a test can cut the
// bytes short or hand them over as a memory file without touching the disk.
QByteArray pngBytes(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Bitwise form of the checksum that PNG chunks carry, lowest bit first. The register starts with
// all bits set and is inverted at the end, so empty input gives 0.
quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        // The cast to quint8 keeps a byte such as 0x89 from being sign-extended where char is
        // signed; that would flip the upper 24 bits of the register too.
        crc ^= quint8(c);
        // The subtraction makes a mask: all ones when the lowest bit is 1, otherwise 0. The
        // polynomial is thus mixed in exactly when a 1 is shifted out, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Starting from a QByteArray makes each + append a byte; char + char would be integer addition.
// 30000 is 0x7530 and gives the bytes 00 00 75 30.
QByteArray bigEndian(quint32 v) {
    return QByteArray(1, char(v >> 24)) + char(v >> 16) + char(v >> 8) + char(v);
}

// The length field counts the data alone, while the checksum covers type and data. With empty
// data, as for IEND, the chunk is 12 bytes: length 0, the type and the checksum.
QByteArray chunk(const QByteArray& type, const QByteArray& data) {
    const QByteArray body = type + data;
    return bigEndian(quint32(data.size())) + body + bigEndian(crc32(body));
}

// A well-formed PNG header announcing width x height pixels, with a few bytes of image data.
QByteArray pngHeaderOnly(quint32 width, quint32 height) {
    // Two 4-byte sizes and 5 further bytes make the 13 bytes of the header data. The count 5 has
    // to be given, because the literal contains zero bytes at which a plain C string would end.
    const QByteArray ihdr =
        bigEndian(width) + bigEndian(height) + QByteArray("\x08\x06\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) +
           chunk("IDAT", QByteArray(16, '\x01')) + chunk("IEND", QByteArray());
}

// The extension alone sets the MIME type here, whatever the bytes are, so tests can combine PNG
// data with a wrong type.
XMemFile memoryFile(const QByteArray& bytes, const char* extension) {
    XMemFile memory(bytes);
    memory.setMimeType(vek::XMimeType::fromFileExtension(extension));
    return memory;
}

// ASSERT_TRUE needs a function returning void and leaves just this helper: when the file can't be
// opened, the calling test is marked as failed but carries on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
}

// The match is exact: upper case, a leading dot or a trailing blank is enough to be rejected.
TEST(XToolsImages, QtImageSuffixes) {
    const struct {
        const char* suffix;
        bool image;
    } rows[] = {{"jpg", true},  {"jpeg", true},  {"png", true},  {"gif", true}, {"bmp", true},
                {"PNG", false}, {".png", false}, {"svg", false}, {"", false},   {"png ", false}};
    for (const auto& row : rows) EXPECT_EQ(XTools::isQtImage(row.suffix), row.image) << row.suffix;
}

TEST(XToolsImages, ImageFromMemory) {
    vektest::CaptureLogger log;
    // The wide picture is 20 times as wide as high, so at width 200 its height must be 50 * 200 /
    // 1000 = 10.
    const QByteArray wide = pngBytes(1000, 50);
    const QByteArray narrow = pngBytes(100, 20);
    const struct {
        const QByteArray* bytes;
        unsigned width;
        bool force;
        int expected;
    } rows[] = {
        {&wide, 200, false, 200},   {&wide, 200, true, 200},    {&narrow, 200, false, 100},
        {&narrow, 200, true, 200},  {&wide, 0, false, 1000},    {&wide, 0, true, 1000},
        {&narrow, 100, false, 100}, {&wide, 5000, false, 1000},
    };
    // A width of 0 keeps the original size, forced or not. Larger pictures shrink to the requested
    // width, but smaller ones grow only when forced: 100 pixels stay 100 for a request of 200, and
    // become 200 with force.
    for (const auto& row : rows) {
        const QImage image =
            XTools::imageFromXMem(memoryFile(*row.bytes, "png"), row.width, row.force);
        EXPECT_EQ(image.width(), row.expected) << row.width << " " << row.force;
    }
    // Aspect ratio kept.
    EXPECT_EQ(XTools::imageFromXMem(memoryFile(wide, "png"), 200, false).height(), 10);

    // Callable from a worker thread.
    QImage fromWorker;
    std::thread worker(
        [&] { fromWorker = XTools::imageFromXMem(memoryFile(wide, "png"), 100, false); });
    // The join must come before the check, since the worker writes fromWorker through a reference.
    worker.join();
    EXPECT_EQ(fromWorker.width(), 100);

    // The second call gets valid PNG bytes and still yields a null image: the MIME type decides,
    // not the content. These two calls account for the count of 2 below, so none of the earlier
    // ones may log that line.
    EXPECT_TRUE(XTools::imageFromXMem(memoryFile("just some text", "txt"), 0, false).isNull());
    EXPECT_TRUE(XTools::imageFromXMem(XMemFile(wide), 0, false).isNull());  // no MIME type
    log.flush();
    EXPECT_EQ(log->count("XTools::imageFromXMem, !mime.isQtImage()"), 2);
}

TEST(XToolsImages, DamagedAndHugeImagesGiveNullImages) {
    vektest::CaptureLogger log;
    // The cuts in the table follow the PNG layout: 8 bytes of signature plus 25 of header chunk (4
    // length, 4 type, 13 data, 4 checksum) make 33. So left(33) ends exactly behind the header,
    // and left(40) inside the next chunk.
    const QByteArray png = pngBytes(300, 300);
    const struct {
        const char* name;
        QByteArray bytes;
        const char* extension;
    } rows[] = {
        {"truncated", png.left(png.size() / 2), "png"},
        {"header only", png.left(33), "png"},
        {"garbage", QByteArray(500, '\x7f'), "png"},
        {"png called jpeg", png.left(40), "jpg"},
        {"empty", QByteArray(), "png"},
        {"30000 x 30000", pngHeaderOnly(30000, 30000), "png"},
        {"65536 x 1025", pngHeaderOnly(65536, 1025), "png"},
    };
    for (const auto& row : rows) {
        EXPECT_TRUE(XTools::imageFromXMem(memoryFile(row.bytes, row.extension), 0, false).isNull())
            << row.name;
    }
    log.flush();
    // 65536 x 1025 is 67,174,400 pixels, one row of 65536 more than the 8192 x 8192 = 67,108,864
    // accepted below. The two sizes enclose the limit closely, so changing it means changing both.
    EXPECT_TRUE(log->contains("XTools::imageFromXMem, image of 30000 x 30000 pixels refused"));
    EXPECT_TRUE(log->contains("XTools::imageFromXMem, image of 65536 x 1025 pixels refused"));
    // Just below the limit the header is no reason to refuse (the missing data is).
    log->clear();
    // The image is null here as well, so only the log tells a refused size from undecodable data.
    // That is why the log was cleared of the two refusals above.
    EXPECT_TRUE(
        XTools::imageFromXMem(memoryFile(pngHeaderOnly(8192, 8192), "png"), 0, false).isNull());
    log.flush();
    EXPECT_FALSE(log->contains("refused"));
}

TEST(XToolsImages, PicturesAndIconsFromFiles) {
    Desk desk;
    vektest::CaptureLogger log;
    const QString png = desk.configFile("pic.png");
    writeFile(png, pngBytes(40, 20));
    const QString missing = desk.configFile("missing.png");

    const struct {
        int width;
        QSize size;
    } rows[] = {{0, {40, 20}}, {-5, {40, 20}}, {40, {40, 20}}, {20, {20, 10}}, {80, {80, 40}}};
    // Zero and negative widths keep the original 40 x 20; other widths scale both ways at the same
    // 2:1 ratio, with no force flag needed to enlarge.
    for (const auto& row : rows) {
        EXPECT_EQ(XTools::read_pixMap(png, row.width, nullptr).size(), row.size) << row.width;
    }
    EXPECT_EQ(XTools::read_pixMap(png, 20, "PNG").width(), 20);
    EXPECT_TRUE(XTools::read_pixMap(missing, 20, nullptr).isNull());
    EXPECT_EQ(XTools::read_pixMap(":/res/pictures/color-palette-20x10.png", 0, nullptr).size(),
              QSize(20, 10));

    // The size is a box to fit into, not the result: 40 x 20 in 10 x 10 becomes 10 x 5.
    EXPECT_EQ(XTools::pixmap_from_file(png, QSize(10, 10)).size(), QSize(10, 5));
    EXPECT_TRUE(XTools::pixmap_from_file(missing, QSize(10, 10)).isNull());
    log.flush();
    EXPECT_TRUE(log->contains("XTools::pixmap_from_file, '" + missing + "' ?"));

    EXPECT_FALSE(XTools::get_icon(png, 16, nullptr).availableSizes().isEmpty());
    EXPECT_FALSE(XTools::get_icon(png, 0, nullptr).availableSizes().isEmpty());
    log->clear();
    // The returned icons are dropped because the log is what counts here: one line per call, with
    // or without a width.
    XTools::get_icon(missing, 0, nullptr);
    XTools::get_icon(missing, 16, nullptr);
    log.flush();
    EXPECT_EQ(log->count("XTools::get_icon, icon.isNull() or empty <<<" + missing + ">>>"), 2);

    EXPECT_FALSE(XTools::get_file_icon_association(png).isNull());
    EXPECT_FALSE(XTools::get_file_icon_association(QFileInfo(desk.dir.path())).isNull());
}

TEST(XToolsImages, CursorFromAPicture) {
    Desk desk;
    vektest::CaptureLogger log;
    const QString png = desk.configFile("cursor.png");
    writeFile(png, pngBytes(16, 16));
    QWidget widget;
    // The failing calls come first, so that the arrow cursor checked below shows that a missing
    // picture leaves the widget's cursor alone.
    XTools::setCursorPixmap(nullptr, png, QPoint(1, 1));
    XTools::setCursorPixmap(&widget, desk.configFile("none.png"), QPoint(1, 1));
    log.flush();
    EXPECT_TRUE(log->contains("XTools::setCursorPixmap - widget == nullptr"));
    EXPECT_TRUE(log->contains("XTools::setCursorPixmap - pixmap problems with '" +
                              desk.configFile("none.png") + "'"));
    EXPECT_EQ(widget.cursor().shape(), Qt::ArrowCursor);
    XTools::setCursorPixmap(&widget, png, QPoint(3, 4));
    EXPECT_EQ(widget.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(widget.cursor().hotSpot(), QPoint(3, 4));
    EXPECT_EQ(widget.cursor().pixmap().size(), QSize(16, 16));
}

TEST(XToolsDesktop, OpenFileWithTheDefaultProgram) {
    Desk desk;
    const QString path = desk.configFile("notes.txt");
    writeFile(path, "notes\n");
    vektest::CaptureLogger log;
    DesktopUrls desktop;
    EXPECT_TRUE(XTools::open_file_with_default_program(QFileInfo(path)));
    // A relative path reaches the desktop as the absolute one.
    EXPECT_TRUE(XTools::open_file_with_default_program(QDir::current().relativeFilePath(path)));
    EXPECT_EQ(desktop.urls(), (QList<QUrl>{QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)}));
    log.flush();
    // Both calls opened the same file, yet just one line may hold the absolute path between the
    // brackets.
    EXPECT_EQ(log->count("XTools::open_file_with_default_program, <<<" + path + ">>>"), 1);
    EXPECT_FALSE(log->contains("does not work!"));

    // The desktop refuses it.
    desktop.setRefusing(true);
    EXPECT_FALSE(XTools::open_file_with_default_program(path));
    log.flush();
    EXPECT_TRUE(
        log->contains("XTools::open_file_with_default_program, <<<" + path + ">>> does not work!"));
    // Still 2: a URL that the desktop refuses is not added to the list.
    EXPECT_EQ(desktop.urls().size(), 2);
}

TEST(XToolsDesktop, ShowFolderInTheFileManager) {
    Desk desk;
    QDir root(desk.dir.path());
    ASSERT_TRUE(root.mkpath("docs"));
    // The blank in the file name matters: the recorder puts the argument in angle brackets, so a
    // path split at the blank would show up.
    const QString file = root.filePath("docs/a file.txt");
    writeFile(file, "x\n");
    // Nothing of the system's programs: the recorders only.
    ProgramRecorder programs(true);
    programs.addProgram("nemo");
    programs.addProgram("nautilus");
    DesktopUrls desktop;

    // Through the desktop: the file's folder, or the folder itself; no file manager starts.
    EXPECT_TRUE(XTools::showFolderInFileManager(file));
    EXPECT_TRUE(XTools::showFolderInFileManager(root.filePath("docs")));
    EXPECT_EQ(desktop.urls(), (QList<QUrl>{QUrl::fromLocalFile(root.filePath("docs")),
                                           QUrl::fromLocalFile(root.filePath("docs"))}));
    // When the desktop refuses it: nemo gets the absolute path as its only argument,
    desktop.setRefusing(true);
    const QString relative = QDir::current().relativeFilePath(file);
    EXPECT_TRUE(XTools::showFolderInFileManager(relative));
    // The file manager is a separate process, so its record may arrive after the call has
    // returned; wait before reading the list.
    ASSERT_TRUE(programs.waitFor(1));
    EXPECT_EQ(programs.starts(), QStringList{"nemo:<" + file + ">"});
    // then nautilus
    programs.removeProgram("nemo");
    EXPECT_TRUE(XTools::showFolderInFileManager(file));
    // The count is cumulative: nemo's start from above is still in the list, which puts nautilus
    // at index 1.
    ASSERT_TRUE(programs.waitFor(2));
    EXPECT_EQ(programs.starts().at(1), "nautilus:<" + file + ">");
    // and with nothing at all
    programs.removeProgram("nautilus");
    vektest::CaptureLogger log;
    EXPECT_FALSE(XTools::showFolderInFileManager(file));
    log.flush();
    EXPECT_TRUE(
        log->contains("XTools::showFolderInFileManager, problems to showInfo '" + file + "'"));
    // Neither list has grown: two programs started during the refusals, and the two URLs date from
    // before them.
    EXPECT_EQ(programs.starts().size(), 2);
    EXPECT_EQ(desktop.urls().size(), 2);
}

TEST(XToolsDesktop, DraggingAFileOut) {
    Desk desk;
    QWidget widget;
    widget.resize(100, 60);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    EXPECT_EQ(XTools::drop_file(&widget, desk.configFile("missing.txt")), Qt::IgnoreAction);
    EXPECT_TRUE(widget.findChildren<QDrag*>().isEmpty());  // no drag was started

    // An existing file starts a drag, which the user ends with Escape.
    const QString path = desk.configFile("drag.txt");
    writeFile(path, "x\n");
    vektest::CaptureLogger log;
    // The timer has to be set before drop_file, which returns only when the drag has ended.
    // Without the Escape the test would hang in it.
    QTimer::singleShot(200, [&widget] {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(widget.windowHandle(), &escape);
    });
    // A cancelled drag returns the same value as the missing file above, so the log line and the
    // QDrag child are what prove that a drag took place.
    EXPECT_EQ(XTools::drop_file(&widget, path), Qt::IgnoreAction);
    log.flush();
    EXPECT_TRUE(log->contains("drop_file, drop *** action:"));
    EXPECT_EQ(widget.findChildren<QDrag*>().size(), 1);  // owned by the widget
}

}  // namespace
