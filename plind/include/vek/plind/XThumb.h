#pragma once
// A small fixed-size widget with the thumbnail of one file. set_file picks the thumbnail in
// the GUI thread; the owner calls work() on a worker thread, which loads it, writes a record
// into the cache folder and notifies listenerWorkDone in the GUI thread. The next set_file for
// the same unchanged file and width reads the record instead of decoding the file again.
#include "vek/XByteArray.h"
#include "vek/XEventListener.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/XWidget2D.h"

#include <QColor>
#include <QMargins>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>

class QSvgRenderer;

namespace vek {

class XThumbObject;
class XTree;

class VEK_PLIND_EXPORT XThumb : public XWidget2D {
public:
    XThumb();
    XThumb(const XThumb&) = delete;
    XThumb& operator=(const XThumb&) = delete;
    ~XThumb() override;

    // GUI thread.
    void set_file(const QString& path, const QSize& size);
    void set_file(const QString& path, unsigned int n);
    // Any thread. The widget may be given another file or be destroyed while this runs: the
    // work goes on with the object it started with, and the notification is then dropped.
    // False when there was nothing to do: no picture, or another work has it already.
    bool work();
    void load();

    XByteArray write_to_bytes(unsigned int quality);
    bool save_as(const QString& path, unsigned int quality);
    // The cache record; always encoded at quality 85.
    XTree create_x_tree(unsigned int quality);

    QString get_file() const { return file; }
    bool is_directory() const;
    QSize get_size() const;
    QSize get_real_size() const;
    QMargins getMargins() const;
    void setMargins(const QMargins& margins);
    bool is_ini() const;
    bool is_loading() const;
    bool is_ready() const;
    bool is_error() const;
    void set_size(const QSize& size);
    QColor background() const;
    void setColorBackground(QColor color);
    // Takes the object; the one it replaces is deleted (or left to a work() still using it).
    void set_thumb_object(XThumbObject* object);
    // The current object (null before the first set_file).
    XThumbObject* thumb_object() const;

    // The cache folder of the records; empty when it cannot be created (WARN once per folder).
    static QString cache_dir_for_records();

    // The symbol painted while a thumbnail loads. Built on first use without content; the
    // first thumbnail widget loads the symbol into it (its dark variant in the dark style).
    static QSvgRenderer& renderer_svg_default_symbol();

    XEventListener<std::function<void()>> listenerWorkDone;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Shared;
    std::shared_ptr<XThumbObject> object() const;

    std::shared_ptr<Shared> shared;
    QString file;
};

}  // namespace vek
