/*
 * Produces thumbnails of several kinds: a generic file symbol, a scaled raster picture, a picture
 * read back from a cached record, and an SVG. claim_for_work() moves an object from STATE_INI to
 * STATE_LOADING, load() ends in STATE_READY or STATE_ERROR for the picture kinds, and reset()
 * opens the object for a new claim. record_name() links the kinds: a plain thumbnail gets its
 * cache name from it, and the cached kind looks its record up under the same name. Mutexes guard
 * the SVG renderers, because loading and drawing can happen on different threads.
 */
#include "vek/plind/XThumbObject.h"

#include "vek/FileTools.h"
#include "vek/QtConversions.h"
#include "vek/XByteArray.h"
#include "vek/XTree.h"
#include "vek/XTypeSupporter.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XTools.h"
#include "vek/plind/XThumb.h"
#include "vek/plind/helper/XPainter.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSvgRenderer>

namespace vek {

namespace {

// The generic file symbol, shared by every object; rendering is serialised because the
// record writers draw on worker threads.
std::mutex& fileSymbolMutex() {
    // Built on first use; C++11 guarantees a single construction even when several threads arrive
    // together.
    static std::mutex m;
    return m;
}

// One side over the limit is enough: 300x10 against 128x128 is too large. An invalid QSize is
// -1x-1 and therefore passes, so a caller that needs a real size must also test isValid().
bool tooLarge(const QSize& size, const QSize& limit) {
    return size.width() > limit.width() || size.height() > limit.height();
}

}  // namespace

// ---- XThumbObject ----

XThumbObject::XThumbObject(const QString& file, const QSize& size) : file_(file), size_(size) {
    // The lock covers both the flag and the load, so two objects built at once cannot load the
    // shared renderer twice. The style in force when the first object is built decides which
    // symbol is used from then on.
    std::lock_guard<std::mutex> lock(fileSymbolMutex());
    static bool symbolLoaded = false;
    if (!symbolLoaded) {
        // Set before the attempt, so a symbol that fails to load is reported once and not tried
        // again for each new object.
        symbolLoaded = true;
        const QString path = XTools::isVekStyleDark()
                                 ? QStringLiteral(":/res/icons/svg/dark/file.svg")
                                 : QStringLiteral(":/res/icons/svg/file.svg");
        if (!renderer_svg_file_symbol().load(path))
            logWarningF("XThumbObject - Problems loading SVG '$'", path);
    }
}

// Takes no lock itself. The constructor and draw() call it with fileSymbolMutex() held, and a
// std::mutex must not be locked twice by the same thread.
QSvgRenderer& XThumbObject::renderer_svg_file_symbol() {
    static QSvgRenderer renderer;
    return renderer;
}

// The atomic state is read with load() and handed over as a plain value. After that the two
// objects change state independently.
XThumbObject::XThumbObject(const XThumbObject& other)
    : file_(other.file_),
      size_(other.size_),
      margins_(other.margins_),
      state_(other.state_.load()) {}

XThumbObject& XThumbObject::operator=(const XThumbObject& other) {
    file_ = other.file_;
    size_ = other.size_;
    margins_ = other.margins_;
    state_.exchange(other.state_.load());
    return *this;
}

XThumbObject::~XThumbObject() = default;

void XThumbObject::reset() { set_atomic_state(STATE_INI); }

bool XThumbObject::load() { return true; }

void XThumbObject::draw(XPainter& painter, QRect rect) {
    std::lock_guard<std::mutex> lock(fileSymbolMutex());
    renderer_svg_file_symbol().render(&painter, rect);
}

QSize XThumbObject::get_real_size() const { return QSize(16, 16); }

// Qt resource paths such as ":/res/a.png" get an empty name, which means no record. Only the width
// enters the name, so 128x96 and 128x128 lead to the same one. Lower-casing belongs to the name:
// writer and reader must both go through here to meet on the same file.
QString XThumbObject::record_name(const QString& file, int width) {
    if (file.startsWith(QLatin1Char(':'))) return QString();
    // Records written by earlier versions with upper-case names are simply made again.
    return XTools::make_cache_fileName(file, quint32(width), QStringLiteral(".bin")).toLower();
}

QString XThumbObject::get_cache_filename() const { return record_name(file_, size_.width()); }

bool XThumbObject::isCacheObject() const { return false; }

bool XThumbObject::can_be_cached() const { return false; }

bool XThumbObject::is_directory() const { return !file_.isEmpty() && QFileInfo(file_).isDir(); }

// The compare-and-exchange succeeds just for the caller that still finds STATE_INI. If two workers
// try together, one gets true and the other false, so the file is not loaded twice. Another claim
// needs reset() first.
bool XThumbObject::claim_for_work() {
    std::int32_t expected = STATE_INI;
    return state_.compare_exchange_strong(expected, STATE_LOADING);
}

// ---- XThumb_Image ----

XThumb_Image::XThumb_Image(const QString& file, const QSize& size) : XThumbObject(file, size) {}

XThumb_Image::~XThumb_Image() = default;

// Asks the header for the size first, lets the decoder shrink where it can, then fits the result
// into size_. Every way out sets STATE_READY or STATE_ERROR, so the object does not stay in
// STATE_LOADING.
bool XThumb_Image::load() {
    set_atomic_state(STATE_LOADING);
    QImageReader reader(file_);
    reader.setAutoTransform(true);
    // The header is outside input: its size is checked before memory is taken for pixels.
    const QSize announced = reader.size();
    if (tooLarge(announced, QSize(maxImageSide, maxImageSide))) {
        logWarningF("XThumb_Image::load, '$' is $ x $, larger than $ x $", file_, announced.width(),
                    announced.height(), maxImageSide, maxImageSide);
        set_atomic_state(STATE_ERROR);
        return false;
    }
    // The Rotate90 bit is also set in Rotate270 and in the mirrored and flipped quarter turns, so
    // this one test finds each case where width and height change places.
    const bool turned = (reader.transformation() & QImageIOHandler::TransformationRotate90) != 0;
    if (announced.isValid() && !announced.isEmpty() && size_.isValid() && !size_.isEmpty() &&
        reader.supportsOption(QImageIOHandler::ScaledSize)) {
        // Decoders that can scale do the work at thumbnail size.
        const QSize box = turned ? size_.transposed() : size_;
        if (tooLarge(announced, box)) {
            // Integer scaling can bring a side down to 0: 5000x10 in a 100x100 box gives 100x0.
            // expandedTo() lifts that to 100x1.
            reader.setScaledSize(
                announced.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
        }
    }
    const QImage read = reader.read();
    if (read.isNull()) {
        logWarningF("XThumb_Image::load, problems with '$'", file_);
        set_atomic_state(STATE_ERROR);
        return false;
    }
    // The size is taken from the header, as the decoded image may already be shrunk. A quarter
    // turn swaps it, so 4000x3000 is reported as 3000x4000.
    if (announced.isValid()) {
        realSize = turned ? announced.transposed() : announced;
    } else {
        realSize = read.size();
    }
    // Needed even after decoder scaling, since some formats ignore the request and small pictures
    // are enlarged here: 32x32 becomes 128x128 in a 128x128 box.
    image = read.scaled(size_, Qt::KeepAspectRatio, Qt::FastTransformation);
    set_atomic_state(STATE_READY);
    return true;
}

// The rectangle is ignored: the image lands at the painter's origin, so a caller must translate
// the painter to place it.
void XThumb_Image::draw(XPainter& painter, QRect) { painter.drawImage(0, 0, image); }

QSize XThumb_Image::get_real_size() const { return realSize; }

bool XThumb_Image::can_be_cached() const { return true; }

// ---- XThumb_Image_Cached ----

XThumb_Image_Cached::XThumb_Image_Cached(const QString& file, const QSize& size,
                                         const QString& recordDir)
    : XThumb_Image(file, size),
      dir(recordDir.isEmpty() ? XThumb::cache_dir_for_records() : recordDir) {}

XThumb_Image_Cached::~XThumb_Image_Cached() = default;

// Reads the record instead of the source file. A missing directory, name or file ends in
// STATE_ERROR with nothing deleted; a record that exists but cannot be used is removed.
bool XThumb_Image_Cached::load() {
    const QString name = record_name(file_, size_.width());
    const QFileInfo info(dir.isEmpty() || name.isEmpty() ? QString()
                                                         : dir + QLatin1Char('/') + name);
    if (name.isEmpty() || !info.isFile()) {
        logErrorF("XThumb_Image_Cached::load, problems  with '$'", qt::toString(info));
        set_atomic_state(STATE_ERROR);
        return false;
    }
    const QString path = info.absoluteFilePath();
    XTree tree;
    bool ok = tree.loadFromFile(path, XTypeSupporter::basicTypes());
    if (!ok) {
        logErrorF("XThumb_Image_Cached::load, record <<<$>>> cannot be read, removed", path);
    } else if (!from_x_tree(tree)) {
        logErrorF("XThumb_Image_Cached::from_x_tree, arX NOT VALID, record <<<$>>> removed", path);
        ok = false;
    }
    if (!ok) {
        // The next thumbnail of the file decodes the source and writes a good record.
        QFile::remove(path);
        set_atomic_state(STATE_ERROR);
        return false;
    }
    set_atomic_state(STATE_READY);
    return true;
}

// Returns false if the picture is absent, damaged or too large, and load() then drops the record.
// image is assigned only after all checks have passed.
bool XThumb_Image_Cached::from_x_tree(XTree& tree) {
    realSizeCached = tree.get<QSize>(QStringLiteral("sizeReal"), QSize());
    const QString key = QStringLiteral("jpgBytes");
    if (!tree.containsKey(key)) return false;
    const XByteArray bytes = tree.get_XByteArray(key);
    if (bytes.isEmpty() || !bytes.isOK()) return false;
    // QBuffer keeps a pointer to this array and the reader one to the buffer, so they must be
    // declared in this order to be destroyed in reverse.
    QByteArray data(bytes);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpg");
    reader.setAutoTransform(true);
    // The record is outside data: a picture larger than the thumbnail is not ours.
    const QSize announced = reader.size();
    if (!announced.isValid() || tooLarge(announced, size_)) return false;
    const QImage read = reader.read();
    if (read.isNull()) return false;
    image = read;
    return true;
}

QSize XThumb_Image_Cached::get_real_size() const { return realSizeCached; }

// Empty, because this object was itself read from a record and has no further one to name.
QString XThumb_Image_Cached::get_cache_filename() const { return QString(); }

bool XThumb_Image_Cached::isCacheObject() const { return true; }

bool XThumb_Image_Cached::can_be_cached() const { return true; }

// ---- XThumb_SVG ----

XThumb_SVG::XThumb_SVG(const QString& file, const QSize& size)
    : XThumbObject(file, size), svgRenderer(new QSvgRenderer()) {
    margins_ = QMargins(0, 0, 0, 0);
}

XThumb_SVG::~XThumb_SVG() { delete svgRenderer; }

bool XThumb_SVG::load() {
    set_atomic_state(STATE_LOADING);
    if (svgRenderer == nullptr) {
        logErrorF("XThumb_SVG::load, svgRenderer == nullptr");
        set_atomic_state(STATE_ERROR);
        return false;
    }
    bool ok = false;
    {
        // QSvgRenderer must not be reloaded while draw() renders from it, hence the same mutex in
        // both.
        std::lock_guard<std::mutex> lock(drawMutex);
        ok = svgRenderer->load(file_);
    }
    set_atomic_state(ok ? STATE_READY : STATE_ERROR);
    return ok;
}

void XThumb_SVG::draw(XPainter& painter, QRect rect) {
    if (svgRenderer == nullptr) {
        logErrorF("XThumb_SVG::draw, svgRenderer ?");
        painter.fillRect(rect, Qt::red);
        return;
    }
    // The margins shrink the target on each side: a 100x80 rectangle with margins of 5 leaves
    // 90x70, starting 5 pixels in and down.
    const QRect inner(rect.left() + margins_.left(), rect.top() + margins_.top(),
                      rect.width() - margins_.left() - margins_.right(),
                      rect.height() - margins_.top() - margins_.bottom());
    std::lock_guard<std::mutex> lock(drawMutex);
    svgRenderer->render(&painter, inner);
}

bool XThumb_SVG::can_be_cached() const { return true; }

}  // namespace vek
