/*
 * Shows pictures by passing the preview interface on to an Impl record that holds the widgets and
 * the loading state. ini() must run first, as it creates the viewer that opening, fitting and
 * closing work on. A small file is decoded and fitted within open_file; a large one is decoded on
 * the thread pool and fitted once the GUI thread receives it.
 */
#include "vek/plind/PreviewImage.h"

#include "filePreview/plugins/imageView/impl/private_PreviewImage.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XImageViewer.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/event/XMouseEvent.h"

namespace vek {

PreviewImage::PreviewImage() : impl(new Impl(*this)) {
    for (const char* e :
         {"jpg", "jpeg", "png", "gif", "svg", "bmp", "pgm", "ppm", "xbm", "xpm", "ico"})
        fileExtensions.insert(QString::fromLatin1(e));
}

PreviewImage::~PreviewImage() {
    if (debug.load()) logDebugF("PreviewImage::~PreviewImage");
    // Impl's destructor clears the owner and raises the generation, so a decode that finishes
    // later is dropped.
    delete impl;
}

bool PreviewImage::open_file(const QFileInfo& file) {
    const QString path = file.absoluteFilePath();
    if (debug.load()) logDebugF("PreviewImage::open_file, <<<$>>>", path);
    if (!impl->open_file(path)) return false;
    // A file decoding on the pool is fitted when it arrives.
    if (!impl->loading) transformation_fit_in_frame();
    return true;
}

QString PreviewImage::name() { return QStringLiteral("Image"); }

void PreviewImage::from_node(XNode* node) {
    Preview::from_node(node);
    impl->node = node;
}

void PreviewImage::to_node() {}

QWidget* PreviewImage::widget_preview() { return impl->panel; }

unsigned int PreviewImage::get_category() const { return CATEGORY_IMAGE; }

void PreviewImage::ini() {
    // A repeat call must leave before the listener is added, or one double click would fire
    // listenerPreview twice.
    if (impl->initialized) {
        impl->ini();  // logs the second call
        return;
    }
    impl->ini();
    impl->doubleClickId = impl->view()->listenerMouseDoubleClick += [this](const XMouseEvent&) {
        logDebugF("PreviewImage::ini - img 2 click");
        listenerPreview.fire(static_cast<const Preview*>(this));
    };
}

void PreviewImage::set_background_color(QColor) {}

QFileInfo PreviewImage::file_info() { return QFileInfo(impl->file); }

bool PreviewImage::set_mem_file(const XMemFile& memory) { return impl->set_mem_file(memory); }

QString PreviewImage::type() { return QStringLiteral("PreviewImage"); }

QString PreviewImage::author() { return QStringLiteral("Trovex developers"); }

QString PreviewImage::toString() {
    return QStringLiteral("%1: can handle '%2' ").arg(name(), file_extentions_as_string());
}

void PreviewImage::close_preview() {
    // Comes first, so that a decode still running cannot refill the viewer after it is emptied
    // here.
    impl->cancel();
    XImageViewer* view = impl->view();
    const QImage old = view->imageSink();
    view->deleteImageData();
    Impl::release_on_pool(old);
    view->update();
}

void PreviewImage::cancel_loading() { impl->cancel(); }

void PreviewImage::post_first_time_visibilty_action() {
    logDebugF("PreviewImage::post_first_time_visibilty_action");
    transformation_fit_best();
}

void PreviewImage::set_image(QImage image) { impl->show_image(image); }

void PreviewImage::transformation_fit_best() {
    XImageViewer* view = impl->view_fit_best();
    const QSize p = current_size();
    const QSize i = view->get_image_size();
    // Both sides must fit: for a current size of 800 x 600, a 640 x 480 picture resets the view,
    // while 640 x 900 is fitted to the frame.
    if (p.width() >= i.width() && p.height() >= i.height()) {
        transformation_reset();
    } else {
        transformation_fit_in_frame();
    }
}

void PreviewImage::transformation_fit_in_frame() {
    XImageViewer* view = impl->view();
    view->on_fit();
    view->updateProcessingImage();
}

void PreviewImage::transformation_reset() {
    XImageViewer* view = impl->view();
    view->on_reset();
    view->updateProcessingImage();
}

XImageViewer* PreviewImage::img_view() { return impl->view(); }

bool PreviewImage::is_loading() const { return impl->loading; }

// The limit itself still decodes at once: with 1000000, a 1000 x 1000 picture is read in open_file
// and 1001 x 1000 goes to the pool.
void PreviewImage::set_sync_decode_pixels(qint64 pixels) { impl->syncDecodePixels = pixels; }

}  // namespace vek
