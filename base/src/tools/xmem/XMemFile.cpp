/*
 * Adds a MIME type to the memory block of XMem and keeps it in step with the contents. Storage
 * comes from the base class; the methods here call it and then carry mimeType along on copy and
 * move, or clear it when setString, set_raw_data or clear replaces the contents. Loading a whole
 * file sets the type from the file name.
 */
#include "vek/XMemFile.h"

#include "MemorySupport.h"
#include "vek/FileTools.h"
#include "vek/inline/Logger_inline.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>

#include <climits>
#include <utility>

namespace vek {

XMemFile::XMemFile(std::uint64_t size, int fill) : XMem(size, fill) {}

XMemFile::XMemFile(const char* text) : XMem(text) {}

XMemFile::XMemFile(const std::string& text) : XMem(text) {}

XMemFile::XMemFile(const QByteArray& bytes) : XMem(bytes) {}

XMemFile::XMemFile(const QString& text) : XMem(text) {}

// Goes through _assign, so unlike a copied XMem the new object has the number and error state of
// its source.
XMemFile::XMemFile(const XMemFile& other) : XMem() { _assign(other); }

XMemFile::XMemFile(XMemFile&& other) noexcept : XMem() {
    XMem::operator=(std::move(other));
    // The base assignment moves only the XMem part, so other.mimeType can still be read
    // afterwards.
    mimeType = other.mimeType;
}

XMemFile& XMemFile::operator=(const XMemFile& other) {
    // Needs no self test, since XMem::_assign makes one before it copies bytes.
    _assign(other);
    return *this;
}

XMemFile& XMemFile::operator=(XMemFile&& other) noexcept {
    if (&other == this) return *this;
    XMem::operator=(std::move(other));
    mimeType = other.mimeType;
    return *this;
}

XMemFile::~XMemFile() = default;

void XMemFile::_assign(const XMemFile& other) {
    XMem::_assign(other);
    mimeType = other.mimeType;
}

void XMemFile::setString(const char* text) {
    XMem::setString(text);
    mimeType.clear();
}

void XMemFile::set_raw_data(const void* src, std::uint64_t size) {
    XMem::set_raw_data(src, size);
    mimeType.clear();
}

void XMemFile::clear() {
    XMem::clear();
    mimeType.clear();
}

bool XMemFile::loadFromFile(const QString& path, std::uint64_t szPart) {
    // A partial load keeps the former type. For a whole load the type is set before opening, so it
    // changes even when the load then fails.
    if (szPart == 0) {
        mimeType = XMimeType::fromFileExtension(getFileExtension(path, true));
        mimeType.setURL(path);
    }
    // Opens regular files and resources only; a FIFO is refused without waiting.
    ByteSource source;
    if (!source.open(path)) {
        logErrorF("XFileMem::loadFromFile, cannot open file '$' for reading", path);
        setVekError(VEK_ERROR_CANNOT_READ_RESOURCE);
        return false;
    }
    std::uint64_t n = source.size();
    if (szPart != 0 && szPart < n) n = szPart;
    reAlloc(n, -1);
    if (length() != n) return false;  // allocation failed, logged
    const std::uint64_t got = n != 0 ? source.read(mem(), n) : 0;
    // A file that shrank meanwhile gives what was there.
    if (got < n) reAlloc(got, -1);
    return got > 0;
}

QString XMemFile::asString() const {
    if (mem() == nullptr) return QString();
    const std::uint64_t n = length() < INT_MAX ? length() : INT_MAX;  // a text's limit
    return QString::fromUtf8(mem(), static_cast<int>(n));
}

QString XMemFile::fromFile(const QString& path) {
    XMemFile file(0, -1);
    // False also for an empty file, which therefore logs the error and returns an empty text.
    if (!file.loadFromFileAsString(path)) {
        logErrorF("XMemFile::load, cannot load <<<$>>>, return empty QString", path);
        return QString();
    }
    return file.asString();
}

QString XMemFile::fromFile(const QFileInfo& info) { return fromFile(info.absoluteFilePath()); }

}  // namespace vek
