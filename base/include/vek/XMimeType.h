#pragma once
// A MIME type value (type, subtype, parameters, url) with the fixed mapping between file
// extensions and types that the previews use.
#include "vek/BaseExport.h"
#include "vek/XRecord.h"

#include <QMap>
#include <QString>
#include <QStringList>

class QFileInfo;

namespace vek {

class VEK_BASE_EXPORT XMimeType {
public:
    // application/octet-stream: the answer of every lookup that finds nothing.
    static const XMimeType mtDefault;

    XMimeType() = default;
    XMimeType(const QString& type, const QString& subType);
    XMimeType(const XMimeType& other) = default;
    XMimeType(XMimeType&& other) noexcept;  // the source is left empty
    XMimeType& operator=(const XMimeType& other) = default;
    XMimeType& operator=(XMimeType&& other) noexcept;  // exchanges the two values

    // Type and subtype, case-sensitive; parameters and url do not count.
    bool operator==(const XMimeType& other) const;
    bool operator!=(const XMimeType& other) const { return !(*this == other); }
    void clear();  // type, subtype and parameters; the url stays

    // "type/subtype; key=value; ..." (pieces past the second "/" are ignored).
    static XMimeType fromString(const QString& text);
    // By the file extension, with url set to the path.
    static XMimeType fromFile(const QString& path);
    static XMimeType fromFile(const QFileInfo& info);  // url: the bare file name
    static XMimeType fromFileExtension(const QString& extension);

    QString type() const { return type_; }
    QString subType() const { return subType_; }
    QString url() const { return url_; }
    void setURL(const QString& url) { url_ = url; }
    XRecord& parameter() { return parameter_; }
    XRecord parameter() const { return parameter_; }
    bool hasType() const { return !type_.isEmpty(); }
    bool hasSubType() const { return !subType_.isEmpty(); }
    bool hasURL() const { return !url_.isEmpty(); }
    bool hasParameter() const { return parameter_.hasAttributes(); }
    // Kept as the parameter "fileExension"; getFileExtension does not read it.
    void setFileExtension(const QString& extension);
    QStringList getFileExtensions() const;
    QString getFileExtension() const;  // the first of getFileExtensions, or empty

    bool isType(const QString& text) const { return type_ == text; }
    bool isSubType(const QString& text) const { return subType_ == text; }
    bool isApplication() const;
    bool isAudio() const;
    bool isImage() const;
    bool isMultipart() const;
    bool isText() const;
    bool isVideo() const;
    bool isAudioMP3() const;
    bool isSubType_gif() const;
    bool isSubType_jpeg() const;
    bool isSubType_mp4() const;
    bool isSubType_mpeg() const;
    bool isSubType_png() const;
    bool isSubType_xvek() const;
    bool isSubType_octet_stream() const;
    bool isDefault() const;
    bool isVekMime() const;
    // An image the toolkit's reader loads: jpeg, png, gif or bmp.
    bool isQtImage() const;
    bool isMime(const QString& text) const;  // always false

    void setVekMime();
    // "type/subtype;key=\"value\";... {url}"; empty when there is no type.
    QString toString() const;
    void show(unsigned int indent) const;

private:
    QString type_;
    QString subType_;
    XRecord parameter_;
    QString url_;
};

// A map from a text key to a MIME type; it offers no operations on its entries.
class VEK_BASE_EXPORT XMimeTypeMap {
public:
    XMimeTypeMap() = default;
    XMimeTypeMap(const XMimeTypeMap& other) = default;
    XMimeTypeMap(XMimeTypeMap&& other) noexcept = default;
    XMimeTypeMap& operator=(const XMimeTypeMap& other) = default;
    XMimeTypeMap& operator=(XMimeTypeMap&& other) noexcept = default;
    ~XMimeTypeMap() = default;

    // One process-wide type, empty, created on first use.
    static XMimeType& get();

private:
    QMap<QString, XMimeType> map_;
};

}  // namespace vek
