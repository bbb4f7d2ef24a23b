#pragma once
// An owned memory block that also carries the MIME type of its contents: the unit handed to
// the file previews and to log attachments, and the way files are read as text.
#include "vek/BaseExport.h"
#include "vek/XMem.h"
#include "vek/XMimeType.h"

#include <cstdint>
#include <string>

class QByteArray;
class QFileInfo;
class QString;

namespace vek {

class VEK_BASE_EXPORT XMemFile : public XMem {
public:
    XMemFile(std::uint64_t size = 0, int fill = -1);
    explicit XMemFile(const char* text);
    explicit XMemFile(const std::string& text);
    explicit XMemFile(const QByteArray& bytes);
    explicit XMemFile(const QString& text);
    XMemFile(const XMemFile& other);  // bytes, error word, MIME type and number
    XMemFile(XMemFile&& other) noexcept;
    XMemFile& operator=(const XMemFile& other);
    XMemFile& operator=(XMemFile&& other) noexcept;
    ~XMemFile() override;

    // Replacing the contents also clears the MIME type.
    using XMem::setString;
    using XMem::set_raw_data;
    void setString(const char* text) override;
    void set_raw_data(const void* src, std::uint64_t size) override;
    void clear() override;
    // szPart 0: the whole file, and the MIME type follows the path's extension (with the path
    // as its address); otherwise at most szPart bytes and the MIME type stays. Regular files
    // and resources only.
    bool loadFromFile(const QString& path, std::uint64_t szPart) override;

    XMimeType getMimeType() { return mimeType; }
    const XMimeType& getMimeType() const { return mimeType; }
    void setMimeType(const XMimeType& type) { mimeType = type; }
    bool hasMimeType() const { return !mimeType.type().isEmpty(); }

    // All used bytes as UTF-8 (a stored terminating zero becomes U+0000).
    QString asString() const;

    // The file as text followed by one U+0000; empty with an ERROR line when it cannot be
    // read or is empty.
    static QString fromFile(const QString& path);
    static QString fromFile(const QFileInfo& info);

protected:
    void _assign(const XMemFile& other);

private:
    XMimeType mimeType;
};

}  // namespace vek
