/*
 * Shows a thumbnail whose picture is loaded separately by work(), which may run on a worker
 * thread. set_file() picks a thumbnail object for the path, work() loads it, writes a JPEG record
 * to the cache folder where that applies, and then fires listenerWorkDone in the GUI thread. Until
 * the object is ready or has failed, paintEvent() shows a default symbol. State used by both
 * threads lives in Shared behind its mutex, and work() holds that block, not the widget, so the
 * widget may be destroyed meanwhile.
 */
#include "vek/plind/XThumb.h"

#include "vek/FileTools.h"
#include "vek/XTree.h"
#include "vek/XTypeSupporter.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XThumbObject.h"
#include "vek/plind/XTools.h"
#include "vek/plind/helper/XPainter.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSet>
#include <QSvgRenderer>

namespace vek {

// What a running work() needs besides its object: it outlives the widget.
struct XThumb::Shared {
    // Held only for short reads and swaps, never while an object loads or draws.
    std::mutex mutex;
    std::shared_ptr<XThumbObject> thumbObject;
    XThumb* widget = nullptr;  // GUI thread only; null once the widget is gone
    QColor background;
    QString cacheDir;
};

namespace {

// Used for cache records only; write_to_bytes() takes its quality from the caller.
const int recordQuality = 85;

// The one SVG renderer is used by painting in the GUI thread and by renderJpeg() on workers, so
// each use has to be serialised.
std::mutex& defaultSymbolMutex() {
    static std::mutex m;
    return m;
}

// The record folder, made when missing; empty (one WARN per folder) when that fails, so
// thumbnails then work without records.
QString ensureRecordDir(const QString& dir) {
    if (dir.isEmpty()) return QString();
    if (dirExists(dir) || mkDirPath(dir, true)) return dir;
    static std::mutex m;
    static QSet<QString> warned;
    // Several workers can get here at once, and the set of warned folders is shared by them.
    std::lock_guard<std::mutex> lock(m);
    if (!warned.contains(dir)) {
        warned.insert(dir);
        logWarningF("XThumb, cannot create the cache folder '$': thumbnails are not kept", dir);
    }
    return QString();
}

void drawDefaultSymbol(XPainter& painter, const QRect& rect) {
    std::lock_guard<std::mutex> lock(defaultSymbolMutex());
    QSvgRenderer& r = XThumb::renderer_svg_default_symbol();
    if (r.isValid()) {
        r.render(&painter, rect);
    } else {
        painter.fillRect(rect, Qt::gray);
    }
}

// The thumbnail as painted, encoded as JPEG; empty when the encoding fails.
XByteArray renderJpeg(XThumbObject* object, const QSize& size, const QColor& background,
                      unsigned int quality) {
    XByteArray bytes;
    // An image, not a pixmap: this runs on worker threads.
    QImage image(size.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    // Negative sizes were raised to 0 above, and an image with a zero side is null. Painting is
    // then skipped and the result stays empty.
    if (!image.isNull()) {
        XPainter painter(&image);
        const QRect rect(0, 0, size.width(), size.height());
        painter.fillRect(rect, background);
        // Red marks a missing object, while one that is not loaded yet gets the default symbol. A
        // failed object draws itself, as in paintEvent().
        if (object == nullptr) {
            painter.fillRect(rect, Qt::red);
        } else if (object->is_ready() || object->is_error()) {
            object->draw(painter, rect);
        } else {
            drawDefaultSymbol(painter, rect);
        }
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    // Capped while still unsigned, since a very large value could turn negative when converted to
    // int.
    writer.setQuality(int(quality > 100 ? 100 : quality));
    if (image.isNull() || !writer.write(image)) {
        logErrorF("XThumb::write_to_bytes, pm.save ?");
    }
    buffer.close();
    return bytes;
}

XTree makeRecord(XThumbObject* object, const QSize& size, const QColor& background) {
    XTree tree;
    tree.set_XByteArray(QStringLiteral("jpgBytes"),
                        renderJpeg(object, size, background, recordQuality));
    tree.set<QSize>(QStringLiteral("size"), object != nullptr ? object->size() : QSize());
    tree.set<QSize>(QStringLiteral("sizeReal"),
                    object != nullptr ? object->get_real_size() : QSize());
    return tree;
}

}  // namespace

XThumb::XThumb() : shared(std::make_shared<Shared>()) {
    shared->widget = this;
    shared->background =
        XTools::isVekStyleDark() ? QColor(QStringLiteral("#31363b")) : QColor(Qt::white);
    // The lock covers the flag as well as the load, so the check and the loading form one step.
    std::lock_guard<std::mutex> lock(defaultSymbolMutex());
    // Loaded once: a symbol that fails to load warns once and leaves the grey fill.
    static bool symbolLoaded = false;
    if (!symbolLoaded) {
        symbolLoaded = true;
        const QString path = XTools::isVekStyleDark()
                                 ? QStringLiteral(":/res/icons/svg/dark/thumb.svg")
                                 : QStringLiteral(":/res/icons/svg/thumb.svg");
        if (!renderer_svg_default_symbol().load(path)) {
            logWarningF("XThumb::XThumb - Problems loading SVG '$'", path);
        }
    }
}

// The constructor and drawDefaultSymbol() hold defaultSymbolMutex() while they use this renderer;
// new callers must do the same.
QSvgRenderer& XThumb::renderer_svg_default_symbol() {
    static QSvgRenderer renderer;
    return renderer;
}

XThumb::~XThumb() {
    std::lock_guard<std::mutex> lock(shared->mutex);
    // A notification from work() that is still queued finds null here and does nothing.
    shared->widget = nullptr;
    // A work() that still runs keeps its object alive until it is done.
    shared->thumbObject.reset();
}

// Returns a counted reference, so the object stays alive for the caller even if set_file()
// replaces it right after the lock is released.
std::shared_ptr<XThumbObject> XThumb::object() const {
    std::lock_guard<std::mutex> lock(shared->mutex);
    return shared->thumbObject;
}

// The bare pointer keeps nothing alive: it is valid only while someone else still holds the
// object.
XThumbObject* XThumb::thumb_object() const { return object().get(); }

QString XThumb::cache_dir_for_records() {
    return ensureRecordDir(
        XTools::get_absolute_config_dir().absoluteFilePath(QStringLiteral("cache")));
}

void XThumb::set_file(const QString& path, unsigned int n) {
    set_file(path, QSize(int(n), int(n)));
}

// Tries the cases in order: folder or missing path, existing record, SVG, other image type,
// anything else. The record name depends on the path and the width, not the height.
void XThumb::set_file(const QString& path, const QSize& size) {
    file = path;
    set_size(size);
    const QString dir = cache_dir_for_records();
    const QString name = XThumbObject::record_name(path, size.width());
    std::shared_ptr<XThumbObject> next;
    if (name.isEmpty() && !fileExists(path)) {
        // A folder or a missing path.
        const int m = size.width() > 0 ? size.width() / 10 : size.width();
        next = std::make_shared<XThumb_SVG>(XTools::isVekStyleDark()
                                                ? QStringLiteral(":/res/icons/svg/dark/folder.svg")
                                                : QStringLiteral(":/res/icons/svg/folder.svg"),
                                            size);
        next->setMargins(QMargins(m, m, m, m));
    } else if (!dir.isEmpty() && QFileInfo(dir + QLatin1Char('/') + name).isFile()) {
        // Checked before the file type, so an existing record spares decoding the source. An empty
        // name can't match here, as the path would then be the folder itself and isFile() is
        // false.
        next = std::make_shared<XThumb_Image_Cached>(path, size, dir);
    } else {
        const QString extension = getFileExtension(path, true);
        if (extension == QLatin1String("svg")) {
            next = std::make_shared<XThumb_SVG>(path, size);
        } else if (XTools::isQtImage(extension)) {
            next = std::make_shared<XThumb_Image>(path, size);
        } else {
            next = std::make_shared<XThumbObject>(path, size);
            // Nothing needs loading for other file types; marked ready, the object draws itself
            // instead of the default symbol.
            next->set_atomic_state(XThumbObject::STATE_READY);
        }
    }
    {
        // The object is built outside the lock, then swapped together with its folder so that
        // work() reads a matching pair.
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->thumbObject = std::move(next);
        shared->cacheDir = dir;
    }
    update();
}

// Takes ownership, so the pointer must not be owned elsewhere. With null, paintEvent() fills only
// the background and work() returns false.
void XThumb::set_thumb_object(XThumbObject* replacement) {
    const QString dir = cache_dir_for_records();
    std::lock_guard<std::mutex> lock(shared->mutex);
    shared->thumbObject.reset(replacement);
    shared->cacheDir = dir;
}

// Returns true once this call has claimed the object and finished, even if loading failed. It
// returns false, without firing listenerWorkDone, when there is no object or the claim is refused.
bool XThumb::work() {
    // Everything the work needs is taken now: the widget may be gone before it ends.
    const std::shared_ptr<Shared> s = shared;
    std::shared_ptr<XThumbObject> obj;
    QColor background;
    QString dir;
    {
        std::lock_guard<std::mutex> lock(s->mutex);
        obj = s->thumbObject;
        background = s->background;
        dir = s->cacheDir;
    }
    if (!obj) {
        logErrorF("XThumb::work, thumbObject == nullptr");
        return false;
    }
    if (!obj->claim_for_work()) return false;
    // A failed load is logged but not returned early, so the listeners still hear that the work
    // has ended.
    if (!obj->load()) logErrorF("XThumb::load, err");
    // A failure leaves no record: the next set_file tries the source again.
    if (!obj->isCacheObject() && obj->can_be_cached() && obj->is_ready()) {
        const QString name = obj->get_cache_filename();
        // Checked again because the folder may have disappeared since set_file() ran.
        const QString folder = ensureRecordDir(dir);
        if (!name.isEmpty() && !folder.isEmpty()) {
            // JPEG has no transparency, so the background taken at the start becomes part of the
            // stored picture.
            XTree record = makeRecord(obj.get(), obj->size(), background);
            if (record.get_XByteArray(QStringLiteral("jpgBytes")).isEmpty()) {
                logErrorF("XThumb::work, no picture for '$', no record written", obj->file());
            } else {
                record.saveAsFile(folder + QLatin1Char('/') + name, XTypeSupporter::basicTypes());
            }
        }
    }
    // The lambda captures the shared block, not this, because the widget may be gone when it runs.
    XTools::run_in_gui_thread(
        [s]() {
            XThumb* target = nullptr;
            {
                // The lock ends before fire(): a listener that calls set_file() or background()
                // takes the same mutex and would deadlock. The pointer stays valid after the
                // unlock because the widget is also destroyed in the GUI thread.
                std::lock_guard<std::mutex> lock(s->mutex);
                target = s->widget;
            }
            if (target != nullptr) target->listenerWorkDone.fire();
        },
        0);
    return true;
}

// Loads on the calling thread, without a claim, a record or a notification.
void XThumb::load() {
    const std::shared_ptr<XThumbObject> obj = object();
    if (!obj) {
        logErrorF("XThumb::load, thumbObject == nullptr");
        return;
    }
    if (!obj->load()) logErrorF("XThumb::load, err");
}

// Renders at the widget's current size, whereas work() uses the object's size for its record.
XByteArray XThumb::write_to_bytes(unsigned int quality) {
    const std::shared_ptr<XThumbObject> obj = object();
    return renderJpeg(obj.get(), QSize(width(), height()), background(), quality);
}

bool XThumb::save_as(const QString& path, unsigned int quality) {
    XByteArray bytes = write_to_bytes(quality);
    if (bytes.isEmpty()) return false;
    return bytes.saveToFile(path, 0);
}

XTree XThumb::create_x_tree(unsigned int) {
    const std::shared_ptr<XThumbObject> obj = object();
    return makeRecord(obj.get(), QSize(width(), height()), background());
}

bool XThumb::is_directory() const { return !file.isEmpty() && QFileInfo(file).isDir(); }

QSize XThumb::get_size() const {
    const auto obj = object();
    return obj ? obj->size() : QSize(0, 0);
}

QSize XThumb::get_real_size() const {
    const auto obj = object();
    return obj ? obj->get_real_size() : QSize(0, 0);
}

QMargins XThumb::getMargins() const {
    const auto obj = object();
    return obj ? obj->getMargins() : QMargins();
}

// Margins belong to the object: without one the call has no effect, and set_file() starts with a
// new object, so set them after it.
void XThumb::setMargins(const QMargins& margins) {
    const auto obj = object();
    if (obj) obj->setMargins(margins);
}

// Without an object this and the three state queries below return false.
bool XThumb::is_ini() const {
    const auto obj = object();
    return obj && obj->is_ini();
}

bool XThumb::is_loading() const {
    const auto obj = object();
    return obj && obj->is_loading();
}

bool XThumb::is_ready() const {
    const auto obj = object();
    return obj && obj->is_ready();
}

bool XThumb::is_error() const {
    const auto obj = object();
    return obj && obj->is_error();
}

// Equal minimum and maximum keep a layout from stretching or shrinking the thumbnail.
void XThumb::set_size(const QSize& size) {
    setMinimumSize(size);
    setMaximumSize(size);
}

QColor XThumb::background() const {
    std::lock_guard<std::mutex> lock(shared->mutex);
    return shared->background;
}

// Affects painting at once, but records already written keep the colour they were rendered with.
void XThumb::setColorBackground(QColor color) {
    {
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->background = color;
    }
    update();
}

void XThumb::paintEvent(QPaintEvent*) {
    XPainter painter(this);
    const QRect rect(0, 0, width() - 1, height() - 1);
    painter.fillRect(rect, background());
    // Holds its own reference for the whole paint, so the object can't be destroyed while it
    // draws.
    const std::shared_ptr<XThumbObject> obj = object();
    if (!obj) return;
    if (obj->is_ready() || obj->is_error()) {
        obj->draw(painter, rect);
    } else {
        drawDefaultSymbol(painter, rect);
    }
}

}  // namespace vek
