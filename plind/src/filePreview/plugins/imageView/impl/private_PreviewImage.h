#pragma once
// The image preview's widgets and its loading state.
#include "vek/plind/PreviewImage.h"

#include <QLabel>
#include <QPointer>
#include <QString>

#include <atomic>
#include <memory>

namespace vek {

class XNode;
class XPanel;

class PreviewImage::Impl {
public:
    // Shared with the pool task of a large file; the task delivers only while its
    // generation is the current one and the record still has an owner.
    struct Loading {
        std::atomic<unsigned int> generation{0};
        Impl* owner = nullptr;  // GUI thread only
    };

    explicit Impl(PreviewImage& owner);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void ini();
    // False for a missing, unreadable, invalid or oversized file. A large file is handed to
    // the pool and answers true with loading set.
    bool open_file(const QString& path);
    bool set_mem_file(const XMemFile& memory);
    void show_image(const QImage& image);
    // Drops the caller's reference to a large picture on the pool.
    static void release_on_pool(QImage old);
    void cancel();
    void show_message(const QString& text);
    XImageViewer* view() const;
    XImageViewer* view_fit_best() const;

    PreviewImage& preview;
    XPanel* panel = nullptr;
    QString file;
    bool initialized = false;
    XImageViewer* viewImage = nullptr;
    // Says why a file is not shown (it cannot be read); hidden otherwise, and so is the viewer
    // while it shows: the image before must not stand under this file's name.
    QLabel* message = nullptr;
    XNode* node = nullptr;

    qint64 syncDecodePixels = SYNC_DECODE_PIXELS;
    bool loading = false;
    std::shared_ptr<Loading> loadState = std::make_shared<Loading>();
    // The panel outlives the preview when a container took it over.
    QPointer<XPanel> panelGuard;
    unsigned int doubleClickId = 0;

private:
    void load_on_pool(const QString& path);
    void loaded(const QImage& image, const QString& path);
};

}  // namespace vek
