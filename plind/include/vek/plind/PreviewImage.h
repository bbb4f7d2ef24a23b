#pragma once
// The image preview: image files and images in memory in an XImageViewer. A newly opened file
// is fitted into the view; the first time the preview becomes visible a small image is shown
// 1:1. Large files are decoded on the global pool, with the old image shown until the new one
// is ready.
#include "vek/plind/Preview.h"

#include <QImage>

namespace vek {

class XImageViewer;

class VEK_PLIND_EXPORT PreviewImage : public Preview {
public:
    // Up to this many pixels an image is decoded in the call; larger ones on the pool.
    static constexpr qint64 SYNC_DECODE_PIXELS = 16'000'000;
    // Wider or higher images are refused.
    static constexpr int MAX_IMAGE_SIDE = 20000;

    PreviewImage();
    ~PreviewImage() override;

    bool open_file(const QFileInfo& file) override;
    QString name() override;
    void from_node(XNode* node) override;
    void to_node() override;
    QWidget* widget_preview() override;
    unsigned int get_category() const override;
    void ini() override;
    void set_background_color(QColor color) override;
    QFileInfo file_info() override;
    // True when the memory held a decodable image; the viewer keeps its image otherwise.
    bool set_mem_file(const XMemFile& memory) override;
    QString type() override;
    QString author() override;
    QString toString() override;
    void close_preview() override;
    // Drops a decode still running on the pool.
    void cancel_loading() override;
    void post_first_time_visibilty_action() override;

    void set_image(QImage image);
    // 1:1 when the image fits into the preview, else fitted.
    void transformation_fit_best();
    void transformation_fit_in_frame();
    void transformation_reset();
    XImageViewer* img_view();

    // True while a file is decoded on the pool.
    bool is_loading() const;
    // The pixel count above which files are decoded on the pool.
    void set_sync_decode_pixels(qint64 pixels);

    class Impl;

private:
    Impl* impl;
};

}  // namespace vek
