#pragma once
// An owned, growable memory block with a block number; also the string-array format
// (little-endian signed 64-bit count, then per string a signed 64-bit byte length and the
// UTF-8 bytes).
#include "vek/AbstractMemory.h"
#include "vek/BaseExport.h"

#include <cstdint>
#include <string>

class QByteArray;
class QString;
class QStringList;

namespace vek {

class XRamInfo;

class VEK_BASE_EXPORT XMem : public AbstractMemory {
public:
    XMem();
    // size bytes, each the low 8 bits of fill (0 when fill is negative); size 0: no buffer.
    XMem(std::uint64_t size, int fill);
    explicit XMem(const char* text);         // bytes and terminating zero
    explicit XMem(const std::string& text);  // up to the first zero byte, and a zero
    explicit XMem(const QByteArray& bytes);
    explicit XMem(const QString& text);  // UTF-8 bytes and a zero
    XMem(const XMem& other);             // new number, copied bytes, error word 0
    XMem(XMem&& other) noexcept;         // takes buffer, error word and number
    XMem& operator=(const XMem& other);  // new number, copied bytes, own error word
    XMem& operator=(XMem&& other) noexcept;
    XMem& operator=(const char* text);
    XMem& operator=(const std::string& text);
    XMem& operator=(const QString& text);
    XMem& operator=(const QByteArray& bytes);
    ~XMem() override;

    const char* mem() const override { return data_; }
    char* mem() override { return data_; }
    std::uint64_t length() const override { return length_; }
    XByteArray createByteArray() const override;
    // Replaces the contents (unlike the base, the block takes the new size).
    bool setMem(const void* src, std::uint64_t size) override;
    QString toString(std::uint64_t head, std::uint64_t tail, bool ascii, bool hex,
                     bool md5) const override;

    using AbstractMemory::setString;
    // Replaces the contents with the text and its terminating zero; null leaves it empty.
    virtual void setString(const char* text);
    virtual void set_raw_data(const QByteArray& bytes);
    virtual void set_raw_data(const void* src, std::uint64_t size);  // null: broken invariant
    virtual void append_raw_data(const QByteArray& bytes);
    virtual void append_raw_data(const void* src, std::uint64_t size);
    // Error word 0 and length 0; the buffer stays.
    virtual void clear();
    // szPart 0: the whole file, else at most szPart bytes. Regular files and resources only.
    virtual bool loadFromFile(const QString& path, std::uint64_t szPart);

    std::uint64_t size() const { return length_; }
    bool isEmpty() const { return length_ == 0; }
    explicit operator bool() const { return length_ != 0 && isOK(); }
    unsigned int getCounterMemBlock() const { return number_; }

    // The used length becomes size (growth zero-filled); unless fill is -1 every byte then
    // becomes the low 8 bits of fill.
    void reAlloc(std::uint64_t size, int fill);
    void setQByteArray(const QByteArray& bytes) { set_raw_data(bytes); }
    void setString(const std::string& text);
    void setString(const QString& text);
    // The bytes before the stored terminator, as UTF-8.
    QString get_string() const;
    // Bytes before the first zero byte; 0 with a WARN line when there is none.
    std::uint64_t stringLen() const;

    void append_string(const QString& text);
    void set_string_array(const QStringList& list);
    // Damaged bytes give an empty list and an ERROR line.
    QStringList get_string_array() const;

    bool charAtPos(char& out, std::uint64_t pos);  // 130 without bytes, 140 past the end
    bool setCharAtPos(char c, std::uint64_t pos);  // 130 without buffer, 140 past the end
    // The copy carries this block's number; this block draws a new one.
    XMem copy();
    // Size, MD5 and counting time of the used bytes.
    XRamInfo createRamInfo() const;

    bool loadFromFileAsString(const QString& path);  // contents and a terminating zero
    bool loadMem(const QString& path);
    // Saves go through a temporary file renamed over the target: a failure leaves the old
    // file whole. n 0 writes all bytes; n above the length is refused (140) before anything
    // is opened.
    bool saveMem(const QString& path);
    bool saveToFile(const QString& path, std::uint64_t n);

protected:
    // Copies the used bytes, the error word and the number.
    void _assign(const XMem& other);
    void resize(std::uint64_t size);
    static unsigned int drawNumber();

private:
    bool readFile(const QString& path, std::uint64_t szPart, bool asString);

    char* data_ = nullptr;
    std::uint64_t length_ = 0;
    std::uint64_t capacity_ = 0;
    unsigned int number_ = 0;
};

}  // namespace vek
