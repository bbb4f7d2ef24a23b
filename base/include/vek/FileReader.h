#pragma once
// Little-endian binary file reader: raw blocks, typed values, zero-ended Latin-1 strings and
// UTF-8 text lines. Only regular files are opened.
#include "vek/AbstractReader.h"
#include "vek/XAbstractFile.h"

#include <QStringList>

namespace vek {

class XByteArray;

class VEK_BASE_EXPORT FileReader : public XAbstractFile, public AbstractReader {
public:
    // Flags of readAllAsciiLines.
    enum LineFlags { LINES_TRIM = 2, LINES_SKIP_EMPTY = 4, LINES_SKIP_COMMENT = 8 };

    FileReader() = default;
    explicit FileReader(const QString& path);  // opens a non-empty path
    explicit FileReader(const char* path);     // opens a non-null path (UTF-8)
    ~FileReader() override = default;

    bool open(const QString& path) override;
    bool open(const char* path);  // null is a broken invariant
    bool isOpen() override { return XAbstractFile::isOpen(); }
    qint64 tell() override { return tellChecked("FileReader::tell"); }
    void close() override { XAbstractFile::close(); }
    virtual QString toString();

    // Reads up to count bytes; a read that gets nothing closes the reader.
    quint64 readBytes(void* buffer, quint64 count) override;

    // One value each; a read that gets too few bytes answers 0 / false.
    bool readBool() override;
    char readChar();
    unsigned char readUChar();
    short readShort();
    unsigned short readUShort();
    int readInt();
    unsigned int readUInt();
    quint32 readUINT() override;
    qint64 readLONG() override;
    quint64 readULONG();
    float readFloat();
    double readDouble();
    QString readString() override;
    qint64 readLastLONG();  // -1 for a file shorter than 8 bytes

    // The next line without its line feed (and a carriage return before it), as UTF-8.
    // Longer lines come in pieces of max - 3 bytes; max must be at least 4.
    QString readAsciiLine(unsigned max);
    int readAllAsciiLines(QStringList& list, unsigned max, int flags);

    bool seek(qint64 position) override;  // false with a log line when not open
    qint64 getReadPos() { return tellChecked("FileReader::getReadPos"); }
    bool isEOF() const { return flagEOF; }
    qint64 getFileLen() const { return fileLength; }
    qint64 getLenOfBlock() override { return fileLength; }

    // The whole file in a new buffer (delete[] by the caller) and its length; null with
    // length 0 when the file is missing, not a regular file or longer than maxLen.
    static char* readBufferFromFile(const QString& path, qint64& len, qint64 maxLen);
    // The whole file as a byte array; empty when it is missing, not a regular file, longer
    // than maxLen or too long for a byte array.
    static XByteArray readXByteArrayFromFile(const QString& path, qint64 maxLen);

private:
    template <typename T>
    T readValue();

    bool flagEOF = false;
    qint64 fileLength = -1;
};

}  // namespace vek
