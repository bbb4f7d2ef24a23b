#include "filePreview/plugins/imageView/impl/private_PreviewImage.h"

#include "vek/ExitHandling.h"
#include "vek/FileTools.h"
#include "vek/GuiThread.h"
#include "vek/XMemFile.h"
#include "vek/XThreadPool.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XImageViewer.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XTools.h"

#include <QFile>
#include <QImageReader>

namespace vek {

namespace {

const char* const kSource = "plind/src/filePreview/plugins/imageView/impl/private_PreviewImage";

// The file a pool decode reads: it stops delivering bytes once the decode is stale, so the
// decoder gives up early instead of finishing a picture nobody will see.
class CancellableFile : public QFile {
public:
    CancellableFile(const QString& path, std::shared_ptr<PreviewImage::Impl::Loading> state,
                    unsigned int generation)
        : QFile(path), state_(std::move(state)), generation_(generation) {}

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (state_->generation.load() != generation_) return -1;
        return QFile::readData(data, maxSize);
    }

private:
    std::shared_ptr<PreviewImage::Impl::Loading> state_;
    unsigned int generation_;
};

constexpr qint64 kReleaseOnPoolPixels = 4'000'000;

bool tooLarge(const QSize& s) {
    return s.width() > PreviewImage::MAX_IMAGE_SIDE || s.height() > PreviewImage::MAX_IMAGE_SIDE;
}

// Every paint draws the whole image through a scaling transform; in a format the painter
// draws directly, that costs no per-paint conversion of millions of pixels.
QImage paintable(const QImage& image) {
    if (image.isNull()) return image;
    const QImage::Format f = image.format();
    if (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied) return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

}  // namespace

PreviewImage::Impl::Impl(PreviewImage& owner) : preview(owner) { loadState->owner = this; }

PreviewImage::Impl::~Impl() {
    loadState->owner = nullptr;
    ++loadState->generation;
    if (panelGuard.isNull()) return;
    if (panelGuard->parent() == nullptr) {
        delete panelGuard.data();
        return;
    }
    // The widgets stay with their parent: our callback must not reach this record.
    viewImage->listenerMouseDoubleClick.removeListener(doubleClickId);
}

XImageViewer* PreviewImage::Impl::view() const {
    if (viewImage == nullptr) nullPointerHandling(kSource, 47, QStringLiteral("viewImage == NULL"));
    return viewImage;
}

XImageViewer* PreviewImage::Impl::view_fit_best() const {
    if (viewImage == nullptr) nullPointerHandling(kSource, 53, QStringLiteral("viewImage == NULL"));
    return viewImage;
}

void PreviewImage::Impl::ini() {
    if (initialized) {
        logErrorF("PreviewImage::Impl::ini - already initialized");
        return;
    }
    panel = new XPanel(true);
    panelGuard = panel;
    panel->setObjectName(QStringLiteral("PreviewImage"));
    panel->setMargins(0, 0, 0, 0);
    panel->setBackground(Qt::green);  // covered by the viewer
    // In the viewer's place while it shows: over the whole page, on the window's colour.
    message = Preview::create_message_label(QStringLiteral("PreviewImageMessage"));
    message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    message->setAutoFillBackground(true);
    panel->add(message, true);
    viewImage = panel->create<XImageViewer>();
    viewImage->set_args(GROWABLE);
    initialized = true;
}

void PreviewImage::Impl::cancel() {
    ++loadState->generation;
    loading = false;
}

void PreviewImage::Impl::show_message(const QString& text) {
    Preview::show_message(message, text);
    if (viewImage != nullptr) viewImage->setVisible(text.isEmpty());
}

void PreviewImage::Impl::release_on_pool(QImage old) {
    // Freeing the pixels of a large picture takes the GUI thread longer than a frame.
    if (qint64(old.width()) * old.height() <= kReleaseOnPoolPixels) return;
    XThreadPool::start_function_global([old]() mutable { old = QImage(); });
}

void PreviewImage::Impl::show_image(const QImage& image) {
    XImageViewer* v = view();
    release_on_pool(v->imageSink());
    v->setImageSink(image);
    v->update_image_info();
    v->updateProcessingImage();
}

bool PreviewImage::Impl::open_file(const QString& path) {
    cancel();
    file = path;
    show_message(QString());
    if (!fileExists(path)) {
        logDebugF("private_PreviewImage::load_image, file <<<$>>> does not exist!", path);
        return false;
    }
    // The header decides: its size is outside input and is checked before pixels are taken.
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize announced = reader.size();
    if (!reader.canRead()) {
        logDebugF("private_PreviewImage::load_image, image isNull, file <<<$>>> not valid !", path);
        // Refused, not damaged: the page says so instead of keeping the image before.
        show_message(Preview::unreadable_message(path));
        return false;
    }
    if (tooLarge(announced)) {
        logWarningF("private_PreviewImage::load_image, image file <<<$>>> of $ x $ pixels refused",
                    path, announced.width(), announced.height());
        return false;
    }
    if (announced.isValid() && qint64(announced.width()) * announced.height() > syncDecodePixels) {
        load_on_pool(path);
        return true;
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        logDebugF("private_PreviewImage::load_image, image isNull, file <<<$>>> not valid !", path);
        return false;
    }
    if (!image.valid(0, 0) || tooLarge(image.size())) {
        logDebugF("private_PreviewImage::load_image, image file <<<$>>> not valid !", path);
        return false;
    }
    show_image(paintable(image));
    logDebugF("PreviewImage::Impl::open_file, loaded !");
    return true;
}

void PreviewImage::Impl::load_on_pool(const QString& path) {
    loading = true;
    const unsigned int generation = loadState->generation.load();
    std::shared_ptr<Loading> state = loadState;
    XThreadPool::start_function_global([state, generation, path]() {
        if (state->generation.load() != generation) return;
        QImage image;
        CancellableFile device(path, state, generation);
        if (device.open(QIODevice::ReadOnly)) {
            QImageReader reader(&device);
            reader.setAutoTransform(true);
            image = paintable(reader.read());
        }
        if (state->generation.load() != generation) return;
        qt::run_in_Gui_Thread(
            [state, generation, image, path]() {
                // A newer file, a cancel or the preview's end came first.
                if (state->owner == nullptr || state->generation.load() != generation) return;
                state->owner->loaded(image, path);
            },
            0);
    });
}

void PreviewImage::Impl::loaded(const QImage& image, const QString& path) {
    loading = false;
    if (image.isNull() || !image.valid(0, 0)) {
        logDebugF("private_PreviewImage::load_image, image isNull, file <<<$>>> not valid !", path);
        return;
    }
    show_image(image);
    logDebugF("PreviewImage::Impl::open_file, loaded !");
    preview.transformation_fit_in_frame();
}

bool PreviewImage::Impl::set_mem_file(const XMemFile& memory) {
    logDebugF("PreviewImage::Impl::set_mem_file, mem:$",
              (!memory.isEmpty() && memory.isOK()) ? 1 : 0);
    const QImage image = XTools::imageFromXMem(memory, 0, false);
    if (image.isNull() || !image.valid(0, 0)) {
        logDebugF("PreviewImage::Impl::set_mem_file, img is NOT valid !");
        return false;
    }
    // A file still decoding must not replace this image later.
    cancel();
    show_image(paintable(image));
    return true;
}

}  // namespace vek
