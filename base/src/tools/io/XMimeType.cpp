/*
 * Translates between file extensions, type/subtype pairs and their text form. The
 * fromFileExtension and fromFile factories look an extension up in extensionTable and fall back to
 * mtDefault, while fromString splits text and gives an empty object when there is nothing to
 * split. The way back goes through reverseTable, a separate table because the order inside a row
 * decides which extension getFileExtension prefers. Type and subtype form the identity of an
 * object; parameters and url_ travel along and show up in toString.
 */
#include "vek/XMimeType.h"

#include "vek/FileTools.h"
#include "vek/Tokenizer.h"
#include "vek/inline/Logger_inline.h"

#include <QFileInfo>

#include <utility>

namespace vek {

namespace {

// The loops over extensions have no bound but the null entry, so a row may hold at most six names.
// The text/plain row already uses six; the unused slots of shorter rows are filled with nulls by
// the language.
struct ExtensionRow {
    const char* extensions[7];  // ended by a null entry
    const char* type;
    const char* subType;
};

// Extension to type, searched in this order ("mgp", not "mpg").
const ExtensionRow extensionTable[] = {
    {{"jpg", "jpeg"}, "image", "jpeg"},
    {{"png"}, "image", "png"},
    {{"gif"}, "image", "gif"},
    {{"ico"}, "image", "x-icon"},
    {{"svg"}, "image", "svg+xml"},
    {{"bmp"}, "image", "bmp"},
    {{"mp4"}, "video", "mp4"},
    {{"mpeg", "mgp", "mpe"}, "video", "mpeg"},
    {{"mov", "qt"}, "video", "quicktime"},
    {{"avi"}, "video", "x-msvideo"},
    {{"mp3"}, "audio", "mpeg"},
    {{"ogg"}, "audio", "ogg"},
    {{"wav"}, "audio", "wav"},
    {{"jam"}, "audio", "x-jam"},
    {{"csv"}, "text", "comma-separated-values"},
    {{"css"}, "text", "css"},
    {{"htm", "html", "shtml"}, "text", "html"},
    {{"js"}, "text", "javascript"},
    {{"txt", "c", "h", "cpp", "hpp", "c#"}, "text", "plain"},
    {{"rtx"}, "text", "richtext"},
    {{"xml"}, "text", "xml"},
    {{"sgml"}, "text", "x-sgml"},
};

// Type to extensions; "jam" sits under text/jam, so audio/x-jam has none.
const ExtensionRow reverseTable[] = {
    {{"jpg", "jpeg"}, "image", "jpeg"},
    {{"gif"}, "image", "gif"},
    {{"png"}, "image", "png"},
    {{"svg"}, "image", "svg+xml"},
    {{"bmp"}, "image", "bmp"},
    {{"ico"}, "image", "x-icon"},
    {{"mp4"}, "video", "mp4"},
    {{"mpeg", "mgp", "mpe"}, "video", "mpeg"},
    {{"mov", "qt"}, "video", "quicktime"},
    {{"avi"}, "video", "x-msvideo"},
    {{"mp3"}, "audio", "mpeg"},
    {{"ogg"}, "audio", "ogg"},
    {{"wav"}, "audio", "wav"},
    {{"csv"}, "text", "comma-separated-values"},
    {{"css"}, "text", "css"},
    {{"html", "htm", "shtml"}, "text", "html"},
    {{"js"}, "text", "javascript"},
    {{"txt", "c", "h", "cpp", "hpp", "c#"}, "text", "plain"},
    {{"rtx"}, "text", "richtext"},
    {{"xml"}, "text", "xml"},
    {{"jam"}, "text", "jam"},
    {{"sgml"}, "text", "x-sgml"},
};

// Here "Image" matches "image". operator== and getFileExtensions compare with exact case instead,
// so an object can pass isImage() and still have no extensions.
bool sameIgnoringCase(const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

XMimeType::XMimeType(const QString& type, const QString& subType)
    : type_(type), subType_(subType) {}

XMimeType::XMimeType(XMimeType&& other) noexcept
    : type_(std::move(other.type_)),
      subType_(std::move(other.subType_)),
      parameter_(std::move(other.parameter_)),
      url_(std::move(other.url_)) {
    // The source is emptied explicitly, so its type reads as empty afterwards and toString gives
    // an empty string for it.
    other.type_.clear();
    other.subType_.clear();
    other.url_.clear();
}

// Swaps instead of clearing: the source ends up holding the target's former values, unlike after
// the move constructor. Assigning an object to itself changes nothing.
XMimeType& XMimeType::operator=(XMimeType&& other) noexcept {
    std::swap(type_, other.type_);
    std::swap(subType_, other.subType_);
    std::swap(parameter_, other.parameter_);
    std::swap(url_, other.url_);
    return *this;
}

// Parameters and url_ do not count, so text/html with a charset equals plain text/html. Letter
// case does count: "Text" and "text" differ.
bool XMimeType::operator==(const XMimeType& other) const {
    return type_ == other.type_ && subType_ == other.subType_;
}

void XMimeType::clear() {
    type_ = QString();
    subType_ = QString();
    parameter_.clear();
}

// ---- factories -----------------------------------------------------------------------------

XMimeType XMimeType::fromFileExtension(const QString& extension) {
    // The table entries are lower case and compared exactly below, so this makes ".JPG" end up as
    // "jpg" and find image/jpeg.
    QString ext = extension.toLower();
    // One leading dot is dropped, so ".png" and "png" are equivalent.
    if (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
    for (const ExtensionRow& row : extensionTable) {
        for (const char* const* e = row.extensions; *e != nullptr; ++e) {
            if (ext == QLatin1String(*e))
                return XMimeType(QLatin1String(row.type), QLatin1String(row.subType));
        }
    }
    // Reached for an unknown extension and for an empty one, since no row contains an empty name.
    return mtDefault;
}

XMimeType XMimeType::fromFile(const QString& path) {
    if (path.isEmpty()) {
        logWarningF("XMimeType::fromFile, strFile == ''");
        return mtDefault;
    }
    // The dot may belong to a folder name, so passing this test does not prove that the file name
    // has an extension.
    if (!path.contains(QLatin1Char('.'))) {
        logDebugF("XMimeType::fromFile, strFile does not contain '.'");
        return mtDefault;
    }
    XMimeType mime = fromFileExtension(vek::getFileExtension(path, true));
    // The path is kept even when the extension was unknown and mime is a copy of mtDefault.
    mime.url_ = path;
    return mime;
}

// Just the file name is passed on, so url_ holds no folder part. A path ending in a slash has an
// empty file name and takes the warning branch to mtDefault.
XMimeType XMimeType::fromFile(const QFileInfo& info) { return fromFile(info.fileName()); }

// For "text/html; charset=utf-8" the pieces are "text" and "html; charset=utf-8"; the semicolon is
// at index 4, so the subtype is "html" and "; charset=utf-8" goes to the parameter parser.
XMimeType XMimeType::fromString(const QString& text) {
    if (text.isEmpty()) {
        logErrorF("XMimeType::fromString, strMime.length == 0");
        return XMimeType();
    }
    const Tokenizer pieces(text, QStringLiteral("/"));
    if (pieces.size() == 0) {
        logTestF("XMimeType::fromString - no token ?");
        return XMimeType();
    }
    XMimeType mime;
    mime.type_ = pieces.tokenAt(0);
    // Text without a second piece gives an object with a type and an empty subtype, which show()
    // logs as type only.
    if (pieces.size() == 1) return mime;
    const QString second = pieces.tokenAt(1).trimmed();
    const int semicolon = second.indexOf(QLatin1Char(';'));
    if (semicolon < 0) {
        mime.subType_ = second;
        return mime;
    }
    mime.subType_ = second.left(semicolon);
    // mid() starts at the semicolon itself, so the parser receives the separator as its first
    // character.
    mime.parameter_.fromString(second.mid(semicolon), true, false);
    return mime;
}

// ---- extensions ----------------------------------------------------------------------------

void XMimeType::setFileExtension(const QString& extension) {
    // Kept among the parameters; getFileExtensions does not look there and answers from type and
    // subtype alone.
    parameter_.setString(QStringLiteral("fileExension"), extension);
}

QStringList XMimeType::getFileExtensions() const {
    QStringList list;
    // Without both parts no row can match. An empty list therefore means an incomplete object or a
    // pair that is not in the table.
    if (type_.isEmpty() || subType_.isEmpty()) return list;
    for (const ExtensionRow& row : reverseTable) {
        if (type_ != QLatin1String(row.type) || subType_ != QLatin1String(row.subType)) continue;
        for (const char* const* e = row.extensions; *e != nullptr; ++e)
            list.append(QLatin1String(*e));
        // Each pair occurs once in reverseTable, so nothing further can match.
        break;
    }
    return list;
}

// The first name in the row is the preferred one: text/html gives "html", because reverseTable
// puts it before "htm". No match gives an empty string.
QString XMimeType::getFileExtension() const {
    const QStringList list = getFileExtensions();
    return list.isEmpty() ? QString() : list.first();
}

// ---- tests ---------------------------------------------------------------------------------

bool XMimeType::isApplication() const { return sameIgnoringCase(type_, "application"); }
bool XMimeType::isAudio() const { return sameIgnoringCase(type_, "audio"); }
bool XMimeType::isImage() const { return sameIgnoringCase(type_, "image"); }
bool XMimeType::isMultipart() const { return sameIgnoringCase(type_, "multipart"); }
bool XMimeType::isText() const { return sameIgnoringCase(type_, "text"); }
bool XMimeType::isVideo() const { return sameIgnoringCase(type_, "video"); }
// Both parts are needed, because "mpeg" is also the subtype of video/mpeg.
bool XMimeType::isAudioMP3() const { return isAudio() && sameIgnoringCase(subType_, "mpeg"); }
// The subtype tests ignore the main type: isSubType_mpeg() is true for audio/mpeg and for
// video/mpeg.
bool XMimeType::isSubType_gif() const { return sameIgnoringCase(subType_, "gif"); }
bool XMimeType::isSubType_jpeg() const { return sameIgnoringCase(subType_, "jpeg"); }
bool XMimeType::isSubType_mp4() const { return sameIgnoringCase(subType_, "mp4"); }
bool XMimeType::isSubType_mpeg() const { return sameIgnoringCase(subType_, "mpeg"); }
bool XMimeType::isSubType_png() const { return sameIgnoringCase(subType_, "png"); }
bool XMimeType::isSubType_xvek() const { return sameIgnoringCase(subType_, "x-vek"); }
// Exact case here, so isDefault() accepts "Application/octet-stream" but not
// "application/Octet-Stream".
bool XMimeType::isSubType_octet_stream() const { return subType_ == QLatin1String("octet-stream"); }
bool XMimeType::isDefault() const { return isApplication() && isSubType_octet_stream(); }
// Both parts must match in exact case, in the spelling setVekMime writes, whereas isSubType_xvek()
// ignores case.
bool XMimeType::isVekMime() const {
    return type_ == QLatin1String("application") && subType_ == QLatin1String("x-vek");
}

// Decided by the preferred extension, not by the main type: image/svg+xml gives "svg" and
// image/x-icon gives "ico", so both are false.
bool XMimeType::isQtImage() const {
    const QString ext = getFileExtension();
    for (const char* e : {"jpg", "jpeg", "png", "gif", "bmp"})
        if (ext == QLatin1String(e)) return true;
    return false;
}

bool XMimeType::isMime(const QString&) const { return false; }

// Replaces the pair alone; parameters and url_ stay as they were.
void XMimeType::setVekMime() {
    type_ = QStringLiteral("application");
    subType_ = QStringLiteral("x-vek");
}

// ---- text ----------------------------------------------------------------------------------

QString XMimeType::toString() const {
    // Without a type the result is empty, even if a subtype, parameters or url_ are set.
    if (type_.isEmpty()) return QString();
    QString out = type_ + QLatin1Char('/') + subType_;
    if (hasParameter()) {
        // QMap iterates in key order, so parameters come out sorted by key and not in the order
        // they were set. One parameter gives text/html;charset="utf-8".
        const QMap<QString, QString>& params = parameter_.getAttributes();
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            out +=
                QLatin1Char(';') + it.key() + QStringLiteral("=\"") + it.value() + QLatin1Char('"');
    }
    // An object with the url_ "a.png" can read as: image/png {a.png}
    if (!url_.isEmpty()) out += QStringLiteral(" {") + url_ + QLatin1Char('}');
    return out;
}

void XMimeType::show(unsigned int indent) const {
    if (type_.isEmpty()) {
        logDebugF(indent, "XMimeType - empty !");
        return;
    }
    if (subType_.isEmpty()) {
        logDebugF(indent, "XMimeType, type only:  '$'", type_);
        return;
    }
    logDebugF(indent, "$/$", type_, subType_);
    const QMap<QString, QString>& params = parameter_.getAttributes();
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        logDebugF(indent + 4, "$ = '$'", it.key(), it.value());
}

// The instance is created on the first call, so it is ready even for code that runs during static
// initialisation. Later calls share the same object.
XMimeType& XMimeTypeMap::get() {
    static XMimeType instance;
    return instance;
}

}  // namespace vek
