/*
 * Two independent helpers: one fits a rectangle into another, the other replaces a file's content
 * as a whole.
 */
#include "vek/MiscHelpers.h"

#include "vek/inline/Logger_inline.h"

#include <QByteArray>
#include <QRectF>
#include <QSaveFile>
#include <QString>

namespace vek {

// Keeps the source's aspect ratio and the target's top left corner, without centring. A 200x100
// source in a 100x100 target has ratio 2 against 1, so the width limits it and the result is
// 100x50.
QRectF getRectFAspect(const QRectF& source, const QRectF& target) {
    const double ratio = source.width() / source.height();
    const double targetRatio = target.width() / target.height();
    if (ratio > targetRatio)
        return QRectF(target.x(), target.y(), target.width(), target.width() / ratio);
    return QRectF(target.x(), target.y(), ratio * target.height(), target.height());
}

bool writeByteArrayToFile(const QByteArray& bytes, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        logWarningF("vek::writeByteArrayToFile, cannot write to '$'", path);
        return false;
    }
    // A short write leaves the old file whole: nothing is committed.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        file.cancelWriting();
        logWarningF("vek::writeByteArrayToFile, cannot write to '$'", path);
        return false;
    }
    return true;
}

}  // namespace vek
