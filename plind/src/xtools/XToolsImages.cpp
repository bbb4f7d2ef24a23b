// Images from files, resources and memory blocks, icons and cursor pictures.
#include "vek/plind/XTools.h"

#include "vek/XMemFile.h"
#include "vek/inline/Logger_inline.h"

#include <QBuffer>
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QWidget>

namespace vek {

// Compares exactly, so the suffix must be lower case and without the dot: "png" is true, "PNG" and
// ".png" are false.
bool XTools::isQtImage(const QString& suffix) {
    for (const char* known : {"jpg", "jpeg", "png", "gif", "bmp"}) {
        if (suffix == QLatin1String(known)) return true;
    }
    return false;
}

// A null image is the answer to each failure: unsupported type, unreadable memory, too many pixels
// or a decoding error. Width 0 keeps the size. Otherwise wider images shrink to width, and
// narrower ones grow only with force: for width 200, an 800 pixel image becomes 200 wide and a 100
// pixel one stays 100 unless forced.
QImage XTools::imageFromXMem(const XMemFile& memory, unsigned int width, bool force) {
    const XMimeType& mime = memory.getMimeType();
    if (!mime.isQtImage()) {
        logTestF("XTools::imageFromXMem, !mime.isQtImage()");
        return QImage();
    }
    QBuffer buffer;
    if (!memory.writeToQBuffer(buffer)) return QImage();
    QImageReader reader(&buffer, mime.getFileExtension().toLatin1());
    // The header's size is outside input: check it before memory is taken for the pixels.
    const QSize announced = reader.size();
    // Multiplied in 64 bits, as 65536 x 65536 would not fit an int.
    if (qint64(announced.width()) * qint64(announced.height()) > maxImagePixels) {
        logWarningF("XTools::imageFromXMem, image of $ x $ pixels refused", announced.width(),
                    announced.height());
        return QImage();
    }
    const QImage image = reader.read();
    if (image.isNull() || width == 0) return image;
    // Capped before the cast, because a value such as 3000000000 would turn negative as an int.
    const int wanted = int(qMin(width, 1u << 30));
    if (force || image.width() > wanted) return image.scaledToWidth(wanted, Qt::FastTransformation);
    return image;
}

// A positive width scales up as well as down, with the height following the proportions; zero or
// less keeps the file's size.
QPixmap XTools::read_pixMap(const QString& path, int width, const char* format) {
    QPixmap pixmap(path, format);
    if (width > 0 && !pixmap.isNull() && pixmap.width() != width) {
        return pixmap.scaledToWidth(width, Qt::SmoothTransformation);
    }
    return pixmap;
}

QPixmap XTools::pixmap_from_file(const QString& path, const QSize& size) {
    const QPixmap pixmap(path);
    if (pixmap.isNull()) {
        logErrorF("XTools::pixmap_from_file, '$' ?", path);
        return QPixmap();
    }
    // The size is a frame to fit into, not the exact result: 200 x 100 in a 64 x 64 frame gives 64
    // x 32.
    return pixmap.scaled(size, Qt::KeepAspectRatio, Qt::FastTransformation);
}

QIcon XTools::get_icon(const QString& path, int width, const char* format) {
    const QIcon icon = width != 0 ? QIcon(read_pixMap(path, width, format)) : QIcon(path);
    // An icon made from a file name is not null even if the file is missing, so the sizes are
    // checked too. The icon is returned either way.
    if (icon.isNull() || icon.availableSizes().isEmpty()) {
        logErrorF("XTools::get_icon, icon.isNull() or empty <<<$>>>", path);
    }
    return icon;
}

// On a null widget or an unreadable picture the error is logged and the old cursor stays.
void XTools::setCursorPixmap(QWidget* widget, const QString& path, const QPoint& hotSpot) {
    if (widget == nullptr) {
        logErrorF("XTools::setCursorPixmap - widget == nullptr");
        return;
    }
    const QPixmap pixmap(path);
    if (pixmap.isNull()) {
        logErrorF("XTools::setCursorPixmap - pixmap problems with '$'", path);
        return;
    }
    widget->setCursor(QCursor(pixmap, hotSpot.x(), hotSpot.y()));
}

}  // namespace vek
