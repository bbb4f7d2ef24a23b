#pragma once
// Little-endian binary file writer, the counterpart of FileReader. A write that cannot store
// all its bytes logs, closes the writer and answers false; later writes answer false.
#include "vek/AbstractWriter.h"
#include "vek/XAbstractFile.h"

#include <QByteArray>

namespace vek {

class VEK_BASE_EXPORT FileWriter : public XAbstractFile, public AbstractWriter {
public:
    FileWriter() = default;
    ~FileWriter() override = default;

    // Creates or truncates the file.
    bool open(const QString& path) override;
    bool isOpen() override { return XAbstractFile::isOpen(); }
    qint64 tell() override { return tellChecked("FileWriter::tell"); }
    void close() override { XAbstractFile::close(); }

    bool write(const void* bytes, quint64 count) override;  // null bytes: broken invariant
    bool write(const QByteArray& bytes);
    bool writeBool(bool value) override;
    bool writeChar(char value);
    bool writeShort(short value);
    bool writeInt(int value);
    bool writeUINT(quint32 value) override;
    bool writeLONG(qint64 value) override;
    bool writeFloat(float value);
    bool writeDouble(double value);
    // Latin-1 bytes (others become "?") and a zero byte.
    bool writeString(const QString& text) override;
    // Latin-1 bytes and a line feed.
    bool writeLineAscii(const QString& text);

private:
    template <typename T>
    bool writeValue(T value);
};

}  // namespace vek
