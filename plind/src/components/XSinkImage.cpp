/*
 * Holds one image behind a mutex, so that threads can store and read it concurrently.
 */
#include "vek/plind/XSinkImage.h"

#include "vek/inline/Logger_inline.h"

#include <QMutexLocker>

namespace vek {

XSinkImage::~XSinkImage() = default;

void XSinkImage::setImageSink(QImage image) {
    QMutexLocker lock(&_mutex);
    _image = image;
}

QImage XSinkImage::imageSink() const {
    QMutexLocker lock(&_mutex);
    // Shares the pixel data with the stored image until one side is modified; imageCopy returns a
    // deep copy instead.
    return _image;
}

QImage XSinkImage::imageCopy() const {
    QMutexLocker lock(&_mutex);
    return _image.copy();
}

QSize XSinkImage::image_size() const {
    QMutexLocker lock(&_mutex);
    return _image.size();
}

void XSinkImage::deleteImageData() {
    QMutexLocker lock(&_mutex);
    logDebugF("XSinkImage::deleteImageData");
    // A built-in picture takes the place of the old image.
    _image = QImage(QStringLiteral(":/res/pictures/color-palette-20x10.png"));
    logDebugF("XSinkImage::deleteImageData, set to new image now....");
}

}  // namespace vek
