#pragma once
// The toolkit's byte array as a memory block: the carrier of the compressed form (MD5 of the
// rest, then qCompress output: big-endian 32-bit length and a zlib stream), big-endian
// integers, text views and whole-file load and save.
#include "vek/AbstractMemory.h"
#include "vek/BaseExport.h"

#include <QByteArray>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class QString;

namespace vek {

class VEK_BASE_EXPORT XByteArray : public QByteArray, public AbstractMemory {
public:
    XByteArray() = default;
    XByteArray(const QByteArray& bytes) : QByteArray(bytes) {}
    XByteArray(QByteArray&& bytes) noexcept : QByteArray(std::move(bytes)) {}
    XByteArray(int size, char c) : QByteArray(size, c) {}
    XByteArray(const char* data, int size) : QByteArray(data, size) {}  // size -1: to the zero
    XByteArray(const XByteArray& other) = default;  // shares the bytes, copies the error word
    XByteArray(XByteArray&& other) noexcept;
    XByteArray& operator=(const XByteArray& other);
    XByteArray& operator=(XByteArray&& other) noexcept;
    XByteArray& operator=(const QByteArray& bytes);  // bytes only
    XByteArray& operator=(QByteArray&& bytes) noexcept;
    ~XByteArray() override;

    const char* mem() const override { return constData(); }
    char* mem() override { return data(); }  // takes a private copy of shared bytes first
    std::uint64_t length() const override { return static_cast<std::uint64_t>(size()); }
    XByteArray createByteArray() const override;  // same bytes, error word 0

    operator const char*() const { return constData(); }
    explicit operator bool() const { return size() > 0 && isOK(); }
    bool empty() const { return size() == 0; }
    using AbstractMemory::fill;
    using AbstractMemory::toStdString;
    using QByteArray::operator+=;

    static XByteArray compress(const XByteArray& source);
    // Empty with an ERROR line when the digest does not match.
    static XByteArray unCompress(const XByteArray& source);
    // An array over the caller's memory, no copy; it must stay valid and unchanged while the
    // array or a copy refers to it. Sizes a byte array cannot hold give an empty array.
    static XByteArray fromMem(const char* data, std::uint64_t size);
    static XByteArray fromStringLines(const std::vector<QString>& lines, bool crlf);
    static XByteArray from_QString_UTF8(const QString& text);
    static XByteArray load(const QString& path);  // returned whatever the outcome

    // szPart 0: the whole file; otherwise exactly szPart bytes (170 when the file is shorter
    // or the count is too big for a byte array). Regular files and resources only.
    bool loadFromFile(const QString& path, std::uint64_t szPart);
    // n 0: all bytes; n above the size: 140, nothing written. Temporary file and rename.
    bool saveToFile(const QString& path, std::uint64_t n);
    void setMemory(const void* src, std::uint64_t size);  // null: broken invariant

    // Big-endian reads from the start (0 for a too short array) and appends at the end.
    unsigned short readUInt16() const;
    unsigned int readUInt32() const;
    void writeUInt8(unsigned char v);
    void writeUInt16(unsigned short v);
    void writeUInt32(unsigned int v);
    void writePadByte();
    void writePadBytes(unsigned int n);
    void writeQStringUTF8(const QString& text, bool newline);
    void appendStdString(const std::string& s);  // up to the first zero byte
    XByteArray& operator+=(const std::string& s);
    XByteArray& operator+=(const QString& text);  // UTF-8 bytes

    void erase(int pos, int len) { remove(pos, len); }

    // The text view: the bytes before the first zero byte. Positions not found are the
    // largest unsigned 64-bit value.
    std::string toStdString() const;
    QString toQString() const;  // each byte one Latin-1 character
    std::uint64_t find(const QString& key) const;
    std::uint64_t rfind(const QString& key) const;
    std::uint64_t find_first_not_of(const QString& set) const;
    std::string substr(int pos, int len) const;  // empty past the text
    std::vector<XByteArray> splitX(const QString& delimiters) const;

    QString md5String() const;
    bool operator==(const XByteArray& other) const;
    bool operator!=(const XByteArray& other) const { return !(*this == other); }

private:
    QByteArray textView() const;
};

}  // namespace vek
