/*
 * Holds bytes in a QByteArray base and error state in an XError base, and adds compression, file
 * access, big-endian integers and text searches. File methods return a bool and leave the reason
 * in the error state, either as a vek error or as an errno in the low part of the bit flags. Text
 * methods go through textView and so stop at the first NUL, while saving, digests and comparison
 * use all size() bytes. Integers are appended at the end but read from the start.
 */
#include "vek/XByteArray.h"

#include "MemorySupport.h"
#include "vek/ExitHandling.h"
#include "vek/FileTools.h"
#include "vek/FormatHelpers.h"
#include "vek/MD5.h"
#include "vek/inline/Logger_inline.h"

#include <QFileInfo>
#include <QString>

#include <cstring>
#include <limits>

namespace vek {

namespace {
// Search positions come from int indexes, so this value cannot be a real position.
constexpr std::uint64_t notFound = std::numeric_limits<std::uint64_t>::max();
// zlib's deflate never shrinks data by more than about 1032 to 1.
constexpr std::int64_t maxInflateRatio = 1032;
}  // namespace

// Only the bytes are moved; the AbstractMemory part is copied, so other keeps its error state.
XByteArray::XByteArray(XByteArray&& other) noexcept
    : QByteArray(std::move(static_cast<QByteArray&>(other))), AbstractMemory(other) {}

// Assigning from another XByteArray takes over its error state along with the bytes.
XByteArray& XByteArray::operator=(const XByteArray& other) {
    QByteArray::operator=(other);
    XError::operator=(other);
    return *this;
}

XByteArray& XByteArray::operator=(XByteArray&& other) noexcept {
    QByteArray::operator=(std::move(static_cast<QByteArray&>(other)));
    XError::operator=(other);
    return *this;
}

// A plain QByteArray carries no error state, so the one already held here stays.
XByteArray& XByteArray::operator=(const QByteArray& bytes) {
    QByteArray::operator=(bytes);
    return *this;
}

XByteArray& XByteArray::operator=(QByteArray&& bytes) noexcept {
    QByteArray::operator=(std::move(bytes));
    return *this;
}

XByteArray::~XByteArray() = default;

XByteArray XByteArray::createByteArray() const {
    // The cast passes on the bytes alone, so the new array does not inherit this one's error
    // state.
    return XByteArray(static_cast<const QByteArray&>(*this));
}

// ---- compressed form -----------------------------------------------------------------------

XByteArray XByteArray::compress(const XByteArray& source) {
    // The result is laid out as 16 digest bytes, a 4-byte big-endian original length written by
    // qCompress, then the zlib stream. The digest covers the length and the stream, and unCompress
    // relies on this order.
    const QByteArray zipped = qCompress(source, -1);
    return XByteArray(MD5::md5_16(zipped) + zipped);
}

XByteArray XByteArray::unCompress(const XByteArray& source) {
    // The digest is compared first: damaged data never reaches the inflater.
    const QByteArray rest = source.mid(16);
    // mid and left clip short input instead of failing, so rest could be cut before this size
    // test.
    if (source.size() < 16 || source.left(16) != MD5::md5_16(rest)) {
        logErrorF("XByteArray::unCompress, CHECKSUM-ERROR, return empty array!");
        return XByteArray();
    }
    // The stored length decides the inflater's allocation: it must be one the stream can
    // produce.
    if (rest.size() >= 4) {
        // The uchar casts keep bytes from 0x80 up from turning negative, and 64 bits leave room
        // for the top shift. Bytes 00 00 01 00 give 256.
        const std::int64_t stored = (std::int64_t(uchar(rest[0])) << 24) |
                                    (std::int64_t(uchar(rest[1])) << 16) |
                                    (std::int64_t(uchar(rest[2])) << 8) | uchar(rest[3]);
        // With 14 bytes in rest, 10 are stream, so at most 10 * 1032 + 64 = 10384 is accepted as
        // the stored length.
        const std::int64_t possible = (std::int64_t(rest.size()) - 4) * maxInflateRatio + 64;
        if (stored > possible || stored > maxByteArraySize) {
            logErrorF(
                "XByteArray::unCompress, stored length $ cannot come from $ compressed "
                "bytes, return empty array!",
                stored, rest.size() - 4);
            return XByteArray();
        }
    }
    // qUncompress also returns an empty array for a broken stream, so an empty result can mean a
    // failure or an empty source.
    return XByteArray(qUncompress(rest));
}

// ---- construction helpers ------------------------------------------------------------------

XByteArray XByteArray::fromMem(const char* data, std::uint64_t size) {
    if (size > static_cast<std::uint64_t>(maxByteArraySize)) {
        logErrorF("XByteArray::fromMem, $ bytes do not fit a byte array", size);
        return XByteArray();
    }
    if (data == nullptr) {
        // Null with size 0 is an ordinary empty block and is not logged.
        if (size != 0) logErrorF("XByteArray::fromMem, data == nullptr, size:$", size);
        return XByteArray();
    }
    // fromRawData does not copy, so the memory must stay valid and unchanged while the result, or
    // a copy sharing its data, still refers to it.
    return XByteArray(QByteArray::fromRawData(data, static_cast<int>(size)));
}

XByteArray XByteArray::fromStringLines(const std::vector<QString>& lines, bool crlf) {
    XByteArray out;
    // The last line gets its ending too: "a" and "b" with crlf give "a\r\nb\r\n".
    for (const QString& line : lines) {
        out.append(line.toUtf8());
        if (crlf) out.append('\r');
        out.append('\n');
    }
    return out;
}

XByteArray XByteArray::from_QString_UTF8(const QString& text) {
    // Cutting at line feeds and keeping them as pieces joins up to the whole text again.
    return XByteArray(text.toUtf8());
}

XByteArray XByteArray::load(const QString& path) {
    XByteArray out;
    // The bool is dropped here; a caller finds a recorded reason in the error state of the
    // returned array.
    out.loadFromFile(path, 0);
    return out;
}

// ---- files ---------------------------------------------------------------------------------

bool XByteArray::loadFromFile(const QString& path, std::uint64_t szPart) {
    // An szPart of 0 asks for the whole file, any other value for that many bytes from its start.
    // With a 10-byte file, 4 loads four bytes and 11 fails with VEK_ERROR_NUMBER_TOO_BIG.
    const bool resource = path.startsWith(QLatin1Char(':'));
    if (!resource && !QFileInfo::exists(path)) {
        logDebugF("XMem::loadFromFile, file '$' does not exist", path);
        return false;
    }
    ByteSource source;
    if (!source.open(path)) {
        if (resource) {
            logErrorF("XMem::loadFromFile, INTERNAL, cannot open file '$' for reading", path);
            setVekError(VEK_ERROR_CANNOT_READ_RESOURCE);
        } else {
            logErrorF("XMem::loadFromFile, cannot open file '$' for reading", path);
            bitFlags().setLowPart(static_cast<unsigned short>(source.error()));
        }
        return false;
    }
    const std::uint64_t fileSize = source.size();
    // An empty resource gets past this test, leaves the array empty and makes the method return
    // false without setting an error.
    if (!resource && fileSize == 0) {
        logErrorF("XMem::loadFromFile, cannot open file '$' for reading, file is empty - 0 bytes",
                  path);
        setVekError(VEK_ERROR_CANNOT_READ_RESOURCE);
        return false;
    }
    if (szPart > fileSize) {
        setVekError(VEK_ERROR_NUMBER_TOO_BIG);
        return false;
    }
    const std::uint64_t n = szPart != 0 ? szPart : fileSize;
    if (n > static_cast<std::uint64_t>(maxByteArraySize)) {
        logErrorF("XByteArray::loadFromFile, '$', $ bytes do not fit a byte array", path, n);
        setVekError(VEK_ERROR_NUMBER_TOO_BIG);
        return false;
    }
    // Failures up to this point leave the old contents in place; from here on they are replaced.
    resize(static_cast<int>(n));
    const std::uint64_t got = n != 0 ? source.read(data(), n) : 0;
    // A whole-file load accepts the shorter contents as long as something was read. A load of a
    // fixed part fails instead, though the bytes that arrived stay in the array.
    if (got < n) {  // the file shrank meanwhile
        resize(static_cast<int>(got));
        if (szPart != 0) {
            setVekError(VEK_ERROR_NUMBER_TOO_BIG);
            return false;
        }
    }
    return got > 0;
}

bool XByteArray::saveToFile(const QString& path, std::uint64_t n) {
    logDebugF("XByteArray::saveToFile,  '$'  - bytes:$", path, format1000(size()));
    const std::uint64_t total = static_cast<std::uint64_t>(size());
    if (n > total) {
        logErrorF("XByteArray::saveToFile, '$', $ bytes wanted but the array holds $", path, n,
                  total);
        setVekError(VEK_ERROR_OUT_OF_RANGE);
        return false;
    }
    // Here too 0 means everything: with 10 bytes held, 0 writes 10 and 4 writes the first 4. An
    // empty array therefore saves an empty file.
    const std::uint64_t count = n != 0 ? n : total;
    const SaveResult result = saveBytes(path, constData(), count);
    switch (result.status) {
    case SaveResult::OK: return true;
    case SaveResult::OPEN_FAILED:
        logErrorF("XMem::saveToFile, cannot open file '$' for writing", path);
        setVekError(VEK_ERROR_CANNOT_READ_RESOURCE);
        return false;
    case SaveResult::WRITE_FAILED:
        logErrorF("XByteArray::saveToFile, problems saving '$'", path);
        break;
    case SaveResult::SHORT_WRITE:
        logErrorF("XByteArray::saveToFile, problems saving '$', ret:$, szToWrite:$", path,
                  result.written, count);
        break;
    }
    // Both write failures arrive here and keep their errno, whereas a failed open has set a vek
    // error and returned.
    bitFlags().setLowPart(static_cast<unsigned short>(result.error));
    return false;
}

void XByteArray::setMemory(const void* src, std::uint64_t size) {
    if (src == nullptr) VEK_NULL_FATAL(QStringLiteral("pMem == NULL"));
    // The old bytes are released before the copy, so src must not point into this array. A size
    // that is too big leaves the array empty.
    QByteArray::clear();
    if (size > static_cast<std::uint64_t>(maxByteArraySize)) {
        logErrorF("XByteArray::setMemory, $ bytes do not fit a byte array", size);
        setVekError(VEK_ERROR_NUMBER_TOO_BIG);
        return;
    }
    resize(static_cast<int>(size));
    if (size != 0) std::memcpy(data(), src, size);
}

// ---- integers and text ---------------------------------------------------------------------

unsigned short XByteArray::readUInt16() const {
    // Reading does not consume anything: it looks at the first two bytes each time, high byte
    // first, so 01 02 gives 258. Too few bytes give 0.
    if (size() < 2) return 0;
    const uchar* p = reinterpret_cast<const uchar*>(constData());
    return static_cast<unsigned short>(p[0] * 256u + p[1]);
}

unsigned int XByteArray::readUInt32() const {
    if (size() < 4) return 0;
    const uchar* p = reinterpret_cast<const uchar*>(constData());
    return (unsigned(p[0]) << 24) | (unsigned(p[1]) << 16) | (unsigned(p[2]) << 8) | p[3];
}

void XByteArray::writeUInt8(unsigned char v) { append(static_cast<char>(v)); }

void XByteArray::writeUInt16(unsigned short v) {
    // The high byte goes first to match readUInt16: 0x1234 is appended as 12 34.
    append(static_cast<char>(v >> 8));
    append(static_cast<char>(v & 0xFF));
}

void XByteArray::writeUInt32(unsigned int v) {
    append(static_cast<char>(v >> 24));
    append(static_cast<char>((v >> 16) & 0xFF));
    append(static_cast<char>((v >> 8) & 0xFF));
    append(static_cast<char>(v & 0xFF));
}

void XByteArray::writePadByte() { append('\0'); }

void XByteArray::writePadBytes(unsigned int n) { append(QByteArray(static_cast<int>(n), '\0')); }

void XByteArray::writeQStringUTF8(const QString& text, bool newline) {
    append(text.toUtf8());
    if (newline) append('\n');
}

// Appending through c_str() stops at the first NUL inside s.
void XByteArray::appendStdString(const std::string& s) { append(s.c_str()); }

XByteArray& XByteArray::operator+=(const std::string& s) {
    appendStdString(s);
    return *this;
}

XByteArray& XByteArray::operator+=(const QString& text) {
    append(text.toUtf8());
    return *this;
}

// Gives the bytes before the first NUL, or all of them when there is none: "ab", NUL, "cd" yields
// "ab".
QByteArray XByteArray::textView() const {
    const int zero = indexOf('\0');
    return zero < 0 ? static_cast<const QByteArray&>(*this) : left(zero);
}

std::string XByteArray::toStdString() const { return textView().toStdString(); }

// Each byte becomes one character, so a letter stored as two UTF-8 bytes comes back as two
// characters.
QString XByteArray::toQString() const { return QString::fromLatin1(textView()); }

// The result counts bytes, not characters: in a UTF-8 "éa" the key "a" is found at 2. An empty key
// matches at 0.
std::uint64_t XByteArray::find(const QString& key) const {
    const QByteArray k = key.toUtf8();
    if (k.isEmpty()) return 0;
    const int i = textView().indexOf(k);
    return i < 0 ? notFound : static_cast<std::uint64_t>(i);
}

std::uint64_t XByteArray::rfind(const QString& key) const {
    const QByteArray view = textView();
    const QByteArray k = key.toUtf8();
    // An empty key matches at the very end, as with std::string.
    if (k.isEmpty()) return static_cast<std::uint64_t>(view.size());
    const int i = view.lastIndexOf(k);
    return i < 0 ? notFound : static_cast<std::uint64_t>(i);
}

std::uint64_t XByteArray::find_first_not_of(const QString& set) const {
    const QByteArray view = textView();
    const QByteArray s = set.toUtf8();
    // The set is compared byte by byte, so a non-ASCII character in it stands for each of its
    // UTF-8 bytes separately.
    for (int i = 0; i < view.size(); ++i)
        if (!s.contains(view[i])) return static_cast<std::uint64_t>(i);
    return notFound;
}

std::string XByteArray::substr(int pos, int len) const {
    const QByteArray view = textView();
    // A start outside the text gives an empty string where std::string could throw. A negative len
    // means up to the end.
    if (pos < 0 || pos >= view.size()) return std::string();
    return view.mid(pos, len < 0 ? -1 : len).toStdString();
}

std::vector<XByteArray> XByteArray::splitX(const QString& delimiters) const {
    // Cut at the delimiters' Latin-1 codes; the pieces keep their own bytes.
    const QByteArray view = textView();
    QByteArray delims;
    // A character above 255 cannot equal a single byte, so it is left out instead of being cut
    // down to a wrong one.
    for (const QChar c : delimiters)
        if (c.unicode() < 256) delims.append(static_cast<char>(c.unicode()));
    std::vector<XByteArray> pieces;
    int start = 0;
    // The loop runs one step past the last byte so that the end closes the final piece; the i <
    // view.size() test keeps that step from reading view[i].
    for (int i = 0; i <= view.size(); ++i) {
        if (i < view.size() && !delims.contains(view[i])) continue;
        // Empty pieces are dropped. For "a,,b" cut at ",", i = 1 stores "a", i = 2 finds nothing
        // since start is also 2, and i = 4 stores "b".
        if (i > start) pieces.emplace_back(view.mid(start, i - start));
        start = i + 1;
    }
    return pieces;
}

// ---- comparison and digest -----------------------------------------------------------------

QString XByteArray::md5String() const { return MD5::md5FromQByteArray(*this, true); }

bool XByteArray::operator==(const XByteArray& other) const {
    // Sizes are compared first, so memcmp stays inside both arrays. Bytes after a NUL count, the
    // error state does not.
    return size() == other.size() &&
           (size() == 0 || std::memcmp(constData(), other.constData(), size()) == 0);
}

}  // namespace vek
