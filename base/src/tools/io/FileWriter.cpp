/*
 * Writes binary values and text to a file in the form FileReader reads back: little-endian numbers
 * and zero-terminated Latin-1 strings. Each typed writer turns its value into bytes and passes
 * them to write, which holds the mutex for that one call. After a failed write the file is closed,
 * so later writes return false until open succeeds again.
 */
#include "vek/FileWriter.h"

#include "PlatformFile.h"
#include "PlatformPrivate.h"
#include "vek/ExitHandling.h"
#include "vek/XStringStream.h"
#include "vek/inline/Logger_inline.h"

#include <QFile>
#include <QtEndian>

#include <cstring>

namespace vek {

bool FileWriter::open(const QString& path) {
    QMutexLocker lock(&mutex);
    closeLocked();
    // Stored even when opening fails, because the messages here and in write name the file.
    fileName = path;
    int err = 0;
    fp = platform::streamOpenWrite(QFile::encodeName(path), &err);
    if (fp == nullptr) {
        logErrorF("FileWriter::open, file problems - cannot open '$'", fileName);
        logErrorF("FileWriter::open, errno:$ - $", err, platform::errnoText(err));
        return false;
    }
    return true;
}

bool FileWriter::write(const void* bytes, quint64 count) {
    if (bytes == nullptr) VEK_NULL_FATAL("values == NULL");
    QMutexLocker lock(&mutex);
    if (fp == nullptr) {
        logErrorF("FileWriter::write, '$' not open", fileName);
        return false;
    }
    // Writing nothing succeeds, but only on an open file, since that test comes first.
    if (count == 0) return true;
    int err = 0;
    const quint64 n = platform::streamWrite(fp, bytes, static_cast<std::size_t>(count), &err);
    if (n < count) {
        // A short write leaves the file incomplete; stop here so nothing follows a gap.
        logErrorF("::writeBytes, errno:$ - $, wrote $ of $ bytes to '$'", err,
                  platform::errnoText(err), n, count, fileName);
        closeLocked();
        return false;
    }
    return true;
}

bool FileWriter::write(const QByteArray& bytes) {
    return write(bytes.constData(), static_cast<quint64>(bytes.size()));
}

template <typename T>
bool FileWriter::writeValue(T value) {
    unsigned char bytes[sizeof(T)];
    // Fixes the byte order independently of the machine: the 32-bit value 1 is stored as 01 00 00
    // 00.
    qToLittleEndian<T>(value, bytes);
    return write(bytes, sizeof(T));
}

bool FileWriter::writeBool(bool value) { return writeValue<quint8>(value ? 1 : 0); }
bool FileWriter::writeChar(char value) { return writeValue<quint8>(static_cast<quint8>(value)); }
bool FileWriter::writeShort(short value) { return writeValue<qint16>(value); }
bool FileWriter::writeInt(int value) { return writeValue<qint32>(value); }
bool FileWriter::writeUINT(quint32 value) { return writeValue<quint32>(value); }
bool FileWriter::writeLONG(qint64 value) { return writeValue<qint64>(value); }

bool FileWriter::writeFloat(float value) {
    quint32 bits;
    // Copies the bit pattern unchanged, so no rounding or conversion takes place.
    std::memcpy(&bits, &value, sizeof bits);
    return writeValue<quint32>(bits);
}

bool FileWriter::writeDouble(double value) {
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return writeValue<quint64>(bits);
}

bool FileWriter::writeString(const QString& text) {
    QByteArray bytes = text.toLatin1();
    // The zero marks the end for readString, so a zero inside the text would end it early on
    // reading.
    bytes.append('\0');
    return write(bytes);
}

bool FileWriter::writeLineAscii(const QString& text) {
    QByteArray bytes = text.toLatin1();
    // The line end is a single LF, added here and not expected in the text.
    bytes.append('\n');
    return write(bytes);
}

}  // namespace vek
