#pragma once
// The stream of the binary value-tree form: the toolkit's data stream (format version 17,
// big-endian) with the type supporter, UTF-8 strings with 64-bit and 8-bit lengths and raw
// blocks of any size.
#include "vek/BaseExport.h"

#include <QDataStream>
#include <QString>

#include <atomic>

QT_FORWARD_DECLARE_CLASS(QByteArray)
QT_FORWARD_DECLARE_CLASS(QIODevice)

namespace vek {

class AbstractMemory;
class XMem;
class XTypeSupporter;
class XVal;

class VEK_BASE_EXPORT XDataStream : public QDataStream {
public:
    static constexpr int FORMAT_VERSION = 17;  // the toolkit's number for Qt 5.6
    static constexpr qint64 CHUNK = 0x100000;  // raw blocks move in 1 MiB pieces
    static constexpr qint64 SKIP_CHUNK = 0x40000000;
    static constexpr int SHORT_STRING_MAX = 254;

    // The supporter is not owned and must outlive the stream.
    XDataStream(QIODevice* device, const XTypeSupporter* supporter);
    XDataStream(QByteArray* array, QIODevice::OpenMode mode, const XTypeSupporter* supporter);
    XDataStream(const QByteArray& array, const XTypeSupporter* supporter);
    explicit XDataStream(const XTypeSupporter* supporter);
    ~XDataStream();

    const XTypeSupporter* supporter() const { return supporter_; }
    // The given supporter, or the standard one when none was given.
    const XTypeSupporter& typeSupporter() const;

    // One value: category (signed 8-bit), type name (short string), then the payload
    // written by the supporter. False when the supporter cannot write it.
    bool writeVal(const XVal& value);
    // False (logged) for a type the supporter does not know or a damaged payload; the value
    // is then unchanged.
    bool readVal(XVal& value);
    bool isSkipReading() const { return skipReading_.load(); }
    void setSkipReading(bool on) { skipReading_.store(on); }

    // Signed 64-bit byte count, then the UTF-8 bytes. A short write sets WriteFailed.
    void write_UTF8_String(const QString& text);
    // Damaged counts (negative, beyond the data) give "" and ReadCorruptData; the text ends
    // at its first zero character.
    QString readString();
    // Unsigned 8-bit count (at most 254; longer texts are cut, with a warning), then bytes.
    void write_short_UTF8_String(const QString& text);
    QString readShortString();

    void writeCount(qint64 n);
    qint64 readCount();

    // Raw bytes in 1 MiB chunks; the number of bytes moved, or -1 on a failed chunk.
    qint64 writeBigData(const void* data, qint64 length);
    qint64 writeBigData(const AbstractMemory& memory);
    // Refuses (-1, ReadCorruptData) a length beyond what the device still holds.
    qint64 readBigData(void* data, qint64 length);
    // A new block of that length; empty for a damaged length.
    XMem readBigData(qint64 length);
    qint64 skipBigData(qint64 length);

    // Bytes between the position and the end of the device; 0 without a device.
    qint64 bytesRemaining() const;
    // Sets the status to ReadCorruptData, whatever it was.
    void markCorrupt();

    static std::atomic<bool> atomicFlagDebug;
    // Arrays of simple values element by element, big-endian, instead of raw memory.
    static std::atomic<bool> atomicConsiderByteOrder;
    static bool isDebug() { return atomicFlagDebug.load(); }
    static void setDebug(bool on) { atomicFlagDebug.store(on); }

protected:
    qint64 read_void(void* data, qint64 length) { return readBigData(data, length); }
    qint64 write_void(const void* data, qint64 length) { return writeBigData(data, length); }

private:
    // The toolkit's 32-bit raw operations: large data goes through the big-data ones.
    int readRawData(char* s, int len);
    int writeRawData(const char* s, int len);
    int skipRawData(int len);

    void setup();
    // Reads a string of n bytes that the caller has checked.
    QString readUtf8(qint64 n, const char* who);

    const XTypeSupporter* supporter_;
    std::atomic<bool> skipReading_{false};
};

}  // namespace vek
