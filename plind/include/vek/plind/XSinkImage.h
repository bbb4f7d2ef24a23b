#pragma once
// An image that producers in any thread set and painters read, guarded by a mutex.
#include "vek/plind/PlindExport.h"

#include <QImage>
#include <QMutex>
#include <QSize>

namespace vek {

class VEK_PLIND_EXPORT AbstractSinkImage {
public:
    virtual ~AbstractSinkImage() = default;
    virtual void setImageSink(QImage image) = 0;
    virtual void updateProcessingImage() {}
};

class VEK_PLIND_EXPORT XSinkImage : public AbstractSinkImage {
public:
    XSinkImage() = default;
    ~XSinkImage() override;

    void setImageSink(QImage image) override;
    // Shares the data until one side writes.
    virtual QImage imageSink() const;
    // Never shares.
    virtual QImage imageCopy() const;
    virtual QSize image_size() const;
    // Replaces the image by the small palette picture of the resources.
    virtual void deleteImageData();

private:
    mutable QMutex _mutex;
    QImage _image;
};

}  // namespace vek
