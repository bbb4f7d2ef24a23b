/*
 * Renders widgets into images, stores them as PNG files and examines the pixels. The checks work
 * on the returned image, not on the file, so they don't depend on the save.
 */
#include "Screens.h"

#include <QApplication>
#include <QDir>
#include <QSet>
#include <QWidget>

#include <cstdlib>

namespace vektest {

QString screensDir() {
    const QString dir = QStringLiteral(VEK_SCREENS_DIR);
    QDir().mkpath(dir);
    return dir;
}

QImage grabScreen(QWidget* widget, const QString& name) {
    if (!widget) return QImage();
    widget->ensurePolished();
    // An explicit resize sets WA_Resized, so a size chosen by the test is kept.
    if (!widget->testAttribute(Qt::WA_Resized)) widget->adjustSize();
    QCoreApplication::processEvents();
    const QImage image = widget->grab().toImage();
    image.save(screensDir() + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG");
    return image;
}

bool isBlank(const QImage& image) {
    // A null image has no pixel to compare with and counts as blank.
    if (image.isNull()) return true;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first) return false;
    return true;
}

int colourCount(const QImage& image, int limit) {
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            seen.insert(image.pixel(x, y));
            // With limit 5, an image of nine colours gives 5 and the scan ends early.
            if (seen.size() >= limit) return limit;
        }
    return seen.size();
}

bool colourNear(const QImage& image, int x, int y, const QColor& colour, int tolerance) {
    if (!image.valid(x, y)) return false;
    const QColor c = QColor::fromRgb(image.pixel(x, y));
    // With tolerance 8, a red of 120 accepts 112 to 128; alpha is not compared.
    return std::abs(c.red() - colour.red()) <= tolerance &&
           std::abs(c.green() - colour.green()) <= tolerance &&
           std::abs(c.blue() - colour.blue()) <= tolerance;
}

}  // namespace vektest
