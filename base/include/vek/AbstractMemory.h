#pragma once
// One contiguous run of bytes, whoever owns them, with an error word. The common services
// (range-checked byte access, copy-in, fill, MD5, comparison, text dumps) work through the
// abstract pointer and length, so a derived block decides their outcome.
#include "vek/BaseExport.h"
#include "vek/XAtomic.h"
#include "vek/XError.h"

#include <cstdint>
#include <string>

class QBuffer;
class QString;

namespace vek {

class MD5;
class XByteArray;

class VEK_BASE_EXPORT AbstractMemory : public XError {
public:
    AbstractMemory() = default;
    AbstractMemory(const AbstractMemory& other) = default;
    AbstractMemory& operator=(const AbstractMemory& other) = default;
    ~AbstractMemory() override;

    virtual const char* mem() const = 0;  // null when there are no bytes yet
    virtual char* mem() = 0;
    virtual std::uint64_t length() const = 0;
    virtual XByteArray createByteArray() const = 0;  // a copy of the bytes

    // Copies size bytes to the start; never grows the block (false when size > length()).
    virtual bool setMem(const void* src, std::uint64_t size);
    // The zero-terminated text, with its terminator when withTerminator is set.
    virtual bool setString(const char* text, bool withTerminator);
    virtual bool setQString(const QString& text);  // Latin-1 bytes and a terminator
    virtual void fill(char c);
    virtual void fillPattern(const QString& pattern);  // an empty pattern does nothing
    // The byte as a signed value; -1 without memory, 0 for an empty block or a bad position.
    virtual int charAt(unsigned int pos) const;
    // Finalised digest of the bytes; an empty, not finalised one for an empty block.
    virtual MD5 createMD5() const;
    virtual void show(unsigned int indent) const;  // DEBUG line of toString(5, 5, no, hex, no)
    // "[n] = {chars} HEX{..} MD5{..} " with the first head and last tail bytes.
    virtual QString toString(std::uint64_t head, std::uint64_t tail, bool ascii, bool hex,
                             bool md5) const;
    virtual std::string toStdString(std::uint64_t head, std::uint64_t tail, bool ascii, bool hex,
                                    bool md5) const;
    // A new[] copy the caller releases with delete[]; null for an empty block.
    virtual const char* memCopy() const;
    virtual char* memCopy();
    virtual bool writeToQBuffer(QBuffer& buffer) const;

    // Same digest of the bytes; false when this block is empty.
    bool hasSameContents(const AbstractMemory& other) const;
    bool isValid() const { return mem() != nullptr; }
    explicit operator const char*() const { return mem(); }
    explicit operator char*() { return mem(); }

    QString toString_ASC_Hex_MD5(std::uint64_t head, std::uint64_t tail) const;
    QString toString_Hex_MD5(std::uint64_t head, std::uint64_t tail) const;
    QString toString_MD5() const;

    // Debug switch of the memory classes: their trace lines are written only while it is on.
    static XAtomic<bool> atomicFlagDebug;
    static bool isDebug() { return atomicFlagDebug.get(); }
    static void setDebug(bool on) { atomicFlagDebug.set(on); }

protected:
    // The rendering of toString without the error-word line.
    QString dumpBytes(std::uint64_t head, std::uint64_t tail, bool ascii, bool hex, bool md5) const;
};

}  // namespace vek
