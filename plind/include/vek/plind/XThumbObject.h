#pragma once
// What a thumbnail shows: a generic file symbol, a scaled image, a cached record of an earlier
// thumbnail or a rendered SVG. Objects are built in the GUI thread and loaded on a worker
// thread; the state word publishes the result, so a painter that reads ready or error sees
// the finished picture.
#include "vek/plind/PlindExport.h"

#include <QImage>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

#include <atomic>
#include <cstdint>
#include <mutex>

class QSvgRenderer;

namespace vek {

class XPainter;
class XTree;

class VEK_PLIND_EXPORT XThumbObject {
public:
    enum STATE : std::int32_t {
        STATE_INI = 1,
        STATE_LOADING = 2,
        STATE_READY = 3,
        STATE_ERROR = 4
    };

    XThumbObject(const QString& file, const QSize& size);
    XThumbObject(const XThumbObject& other);
    XThumbObject& operator=(const XThumbObject& other);
    virtual ~XThumbObject();

    virtual void reset();
    virtual bool load();
    virtual void draw(XPainter& painter, QRect rect);
    virtual QSize get_real_size() const;
    virtual QString get_cache_filename() const;
    virtual bool isCacheObject() const;
    virtual bool can_be_cached() const;

    QSize size() const { return size_; }
    const QString& file() const { return file_; }
    QMargins getMargins() const { return margins_; }
    void setMargins(const QMargins& margins) { margins_ = margins; }
    void set_atomic_state(STATE state) { state_.exchange(state); }
    STATE get_state() const { return STATE(state_.load()); }
    bool is_ini() const { return state_.load() == STATE_INI; }
    bool is_loading() const { return state_.load() == STATE_LOADING; }
    bool is_ready() const { return state_.load() == STATE_READY; }
    bool is_error() const { return state_.load() == STATE_ERROR; }
    bool is_directory() const;
    // Moves ini to loading; false when the object was not in ini (someone else works on it).
    bool claim_for_work();

    // The generic file symbol every object draws. Built on first use without content; the
    // first object loads the symbol into it (its dark variant in the dark style).
    static QSvgRenderer& renderer_svg_file_symbol();

    // The name of the cache record of a file's thumbnail at a width: lower-case MD5 of path,
    // time and width, ".bin"; empty for a folder, a missing path or a resource picture (part
    // of the program: nothing to keep).
    static QString record_name(const QString& file, int width);

    // Images above this many pixels in width or height are refused before decoding.
    static constexpr int maxImageSide = 20000;

protected:
    QString file_;
    QSize size_;
    QMargins margins_;
    std::atomic<std::int32_t> state_{STATE_INI};
};

class VEK_PLIND_EXPORT XThumb_Image : public XThumbObject {
public:
    XThumb_Image(const QString& file, const QSize& size);
    ~XThumb_Image() override;

    bool load() override;
    void draw(XPainter& painter, QRect rect) override;
    QSize get_real_size() const override;
    bool can_be_cached() const override;

    const QImage& get_image() const { return image; }

protected:
    QImage image;
    QSize realSize;
};

class VEK_PLIND_EXPORT XThumb_Image_Cached : public XThumb_Image {
public:
    // The record is looked up in recordDir; empty: the framework's cache folder (GUI thread).
    XThumb_Image_Cached(const QString& file, const QSize& size,
                        const QString& recordDir = QString());
    ~XThumb_Image_Cached() override;

    // Reads the record of this file and width from the cache folder. A record that cannot be
    // used is removed, so the next thumbnail of the file decodes the source again.
    bool load() override;
    QSize get_real_size() const override;
    QString get_cache_filename() const override;
    bool isCacheObject() const override;
    bool can_be_cached() const override;

    // Reads a loaded record; false when its picture is missing, no JPEG or larger than the
    // thumbnail.
    bool from_x_tree(XTree& tree);

private:
    QSize realSizeCached;
    QString dir;
};

class VEK_PLIND_EXPORT XThumb_SVG : public XThumbObject {
public:
    XThumb_SVG(const QString& file, const QSize& size);
    XThumb_SVG(const XThumb_SVG&) = delete;
    XThumb_SVG& operator=(const XThumb_SVG&) = delete;
    ~XThumb_SVG() override;

    bool load() override;
    void draw(XPainter& painter, QRect rect) override;
    bool can_be_cached() const override;

private:
    QSvgRenderer* svgRenderer;
    // The painter in the GUI thread and the record writer on the worker may draw at once.
    std::mutex drawMutex;
};

}  // namespace vek
