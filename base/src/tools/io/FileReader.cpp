/*
 * Reads binary values, zero-terminated strings and text lines from a file, and can load a whole
 * file into memory. The typed readers go through readBytes, which takes the mutex for one call at
 * a time, so a sequence of reads is not protected as a unit. Numbers are stored little-endian. A
 * read that yields no bytes closes the file, after which typed reads return zero or false. Text
 * lines take their own route through readAsciiLine and mark their end with flagEOF.
 */
#include "vek/FileReader.h"

#include "PlatformFile.h"
#include "PlatformPrivate.h"
#include "vek/FileTools.h"
#include "vek/XByteArray.h"
#include "vek/ExitHandling.h"
#include "vek/XStringStream.h"
#include "vek/inline/Logger_inline.h"

#include <QFile>
#include <QtEndian>

#include <cstring>
#include <limits>
#include <vector>

namespace vek {

FileReader::FileReader(const QString& path) {
    if (!path.isEmpty()) open(path);
}

FileReader::FileReader(const char* path) {
    if (path != nullptr) open(path);
}

bool FileReader::open(const QString& path) { return open(QFile::encodeName(path).constData()); }

// Opening again first closes the previous file and clears flagEOF, so one reader can serve several
// files in turn.
bool FileReader::open(const char* path) {
    if (path == nullptr) VEK_NULL_FATAL("pFileName == NULL");
    QMutexLocker lock(&mutex);
    closeLocked();
    flagEOF = false;
    fileName = QFile::decodeName(path);
    fileLength = getFileLength(fileName);
    int err = 0;
    fp = platform::streamOpenRead(QByteArray(path), &err);
    if (fp == nullptr) {
        logDebugF("FileReader::open, file problems with '$'", fileName);
        logDebugF("FileReader::open, errno:$ - $", err,
                  err == platform::notRegularFileError() ? QStringLiteral("not a regular file")
                                                         : platform::errnoText(err));
        return false;
    }
    // The length of the file actually opened, not of whatever the path names by now.
    fileLength = platform::streamSize(fp);
    return true;
}

QString FileReader::toString() {
    QMutexLocker lock(&mutex);
    if (fp == nullptr) return fileName + QStringLiteral(", not open reading");
    return fileName + QStringLiteral(", open, readPos:") +
           QString::number(platform::streamTell(fp));
}

// Returns the number of bytes delivered, which can be less than count. Only a result of 0 from the
// stream closes the file; asking for 0 bytes leaves it open.
quint64 FileReader::readBytes(void* buffer, quint64 count) {
    if (buffer == nullptr) VEK_NULL_FATAL("values == NULL");
    QMutexLocker lock(&mutex);
    if (fp == nullptr) {
        logDebugF("::readTheArray, fp == NULL");
        return 0;
    }
    if (count == 0) {
        logDebugF("::readTheArray, within file '$', try to read 0 bytes", fileName);
        return 0;
    }
    int err = 0;
    const quint64 n = platform::streamRead(fp, buffer, static_cast<std::size_t>(count), &err);
    if (n == 0) {
        if (err == 0) logDebugF("::readTheArray, posMemory:$", platform::streamTell(fp));
        if (platform::streamAtEnd(fp))
            logDebugF("::readTheArray, within file '$' EOF, close file now!", fileName);
        else
            logDebugF("::readTheArray, r:$, within file '$', errno:$, try to close file", n,
                      fileName, err);
        closeLocked();
    }
    return n;
}

template <typename T>
T FileReader::readValue() {
    unsigned char bytes[sizeof(T)];
    // A value cut off by the end of the file is dropped whole: 3 bytes left for a 4-byte integer
    // give 0. The caller cannot tell this from a stored 0 by the result alone.
    if (readBytes(bytes, sizeof(T)) != sizeof(T)) return T(0);
    return qFromLittleEndian<T>(bytes);
}

bool FileReader::readBool() {
    unsigned char b = 0;
    if (readBytes(&b, 1) != 1) return false;
    // Any byte other than 1 counts as false, so 2 is false too.
    return b == 1;
}

char FileReader::readChar() { return static_cast<char>(readValue<unsigned char>()); }
unsigned char FileReader::readUChar() { return readValue<unsigned char>(); }
short FileReader::readShort() { return readValue<qint16>(); }
unsigned short FileReader::readUShort() { return readValue<quint16>(); }
int FileReader::readInt() { return readValue<qint32>(); }
unsigned int FileReader::readUInt() { return readValue<quint32>(); }
quint32 FileReader::readUINT() { return readValue<quint32>(); }
qint64 FileReader::readLONG() { return readValue<qint64>(); }
quint64 FileReader::readULONG() { return readValue<quint64>(); }

float FileReader::readFloat() {
    // The bits are read as an integer so that the byte order is handled there, then copied with
    // memcpy because a pointer cast would break the aliasing rules.
    const quint32 bits = readValue<quint32>();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

double FileReader::readDouble() {
    const quint64 bits = readValue<quint64>();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Takes each byte as one Latin-1 character and consumes the closing zero without storing it. A
// failed read also ends the text, and what was gathered so far is returned.
QString FileReader::readString() {
    QString s;
    char c = 0;
    while (readBytes(&c, 1) == 1 && c != 0) s.append(QChar::fromLatin1(c));
    return s;
}

// Reads the final 8 bytes: in a file of 20 bytes it seeks to 12. The position is moved and not
// restored.
qint64 FileReader::readLastLONG() {
    if (fileLength < 8) {
        logDebugF("FileReader::readLastLONG, len < 8");
        return -1;
    }
    if (!seek(fileLength - 8)) return -1;
    return readLONG();
}

// Decodes the line as UTF-8 and removes the line end, either LF or CR LF. An empty result can be a
// blank line or the end, and flagEOF separates the two.
QString FileReader::readAsciiLine(unsigned max) {
    if (max < 4) {
        logErrorF("FileReader::readAsciiLine, max:$ < 4", max);
        return QString();
    }
    QMutexLocker lock(&mutex);
    if (fp == nullptr) {
        logErrorF("FileReader::readAsciiLine - file not open");
        return QString();
    }
    if (flagEOF) return QString();
    // The check above keeps this size at 1 or more; max 4 gives a buffer of one byte.
    std::vector<char> buffer(max - 3);
    std::size_t n = platform::streamReadLine(fp, buffer.data(), buffer.size());
    if (n == 0) {
        flagEOF = true;
        return QString();
    }
    if (buffer[n - 1] == '\n') {
        --n;
        if (n > 0 && buffer[n - 1] == '\r') --n;
    }
    return QString::fromUtf8(buffer.data(), static_cast<int>(n));
}

// Appends to list without clearing it and returns how many lines were added. A last line without a
// line end is still included, because flagEOF is set only by the following read that finds
// nothing.
int FileReader::readAllAsciiLines(QStringList& list, unsigned max, int flags) {
    if (!isOpen()) {
        logErrorF("FileReader::readAsciiLine - file not open");
        return 0;
    }
    if (max < 4) {
        logErrorF("FileReader::readAllAsciiLines, max:$ < 4", max);
        return 0;
    }
    int count = 0;
    while (true) {
        QString line = readAsciiLine(max);
        if (flagEOF || !isOpen()) break;  // the empty text at the end is not a line
        // Trimming comes first and affects both tests below: a line of blanks is empty, and an
        // indented # starts a comment, only when LINES_TRIM is set.
        if (flags & LINES_TRIM) line = line.trimmed();
        if ((flags & LINES_SKIP_EMPTY) && line.isEmpty()) continue;
        if ((flags & LINES_SKIP_COMMENT) && line.startsWith(QLatin1Char('#'))) continue;
        list.append(line);
        ++count;
    }
    return count;
}

bool FileReader::seek(qint64 position) {
    QMutexLocker lock(&mutex);
    if (fp == nullptr) {
        logErrorF("FileReader::seek, '$' not open", fileName);
        return false;
    }
    int err = 0;
    const bool ok = platform::streamSeek(fp, position, &err);
    if (!ok) logDebugF("FileBin::seek, problems at posMemory %$, errno:$", position, err);
    logDebugF("FileReader::seek, posMemory:$", position);
    return ok;
}

// The caller owns the returned array and must release it with delete[]. On failure the result is
// null and len 0, while an empty file gives a valid array holding just the zero byte.
char* FileReader::readBufferFromFile(const QString& path, qint64& len, qint64 maxLen) {
    len = 0;
    if (!fileExists(path)) {
        logDebugF("FileReader::readBufferFromFile, '$' does not exist", path);
        return nullptr;
    }
    FileReader reader;
    if (!reader.open(path)) return nullptr;
    const qint64 realLen = reader.getFileLen();
    if (realLen < 0 || realLen > maxLen) {
        logDebugF("FileReader::readBufferFromFile, '$ ' problems, lenReal:$, MAX_LEN:$", path,
                  realLen, maxLen);
        return nullptr;
    }
    char* buffer = new char[static_cast<size_t>(realLen) + 1];
    const quint64 n = realLen > 0 ? reader.readBytes(buffer, static_cast<quint64>(realLen)) : 0;
    reader.close();
    // n is at most realLen, so the extra byte allocated above always has room for this zero.
    buffer[n] = 0;  // convenient for text; not part of the length
    len = static_cast<qint64>(n);
    return buffer;
}

XByteArray FileReader::readXByteArrayFromFile(const QString& path, qint64 maxLen) {
    if (!fileExists(path)) {
        logDebugF("FileReader::readXByteArrayFromFile, '$' does not exist", path);
        return XByteArray();
    }
    FileReader reader;
    if (!reader.open(path)) return XByteArray();
    const qint64 realLen = reader.getFileLen();
    if (realLen < 0 || realLen > maxLen) {
        logDebugF("FileReader::readXByteArrayFromFile, '$ ' problems, lenReal:$, MAX_LEN:$", path,
                  realLen, maxLen);
        return XByteArray();
    }
    // A byte array counts its size in 32 bits; larger files are refused, never cut.
    if (realLen > std::numeric_limits<int>::max() - 64) {
        logErrorF("FileReader::readXByteArrayFromFile, '$' has $ bytes, too many for a byte array",
                  path, realLen);
        return XByteArray();
    }
    XByteArray bytes;
    bytes.resize(static_cast<int>(realLen));
    const quint64 n =
        realLen > 0 ? reader.readBytes(bytes.data(), static_cast<quint64>(realLen)) : 0;
    reader.close();
    // Shrinks the array to what was really read, so no unread bytes remain at its end.
    bytes.resize(static_cast<int>(n));
    return bytes;
}

}  // namespace vek
