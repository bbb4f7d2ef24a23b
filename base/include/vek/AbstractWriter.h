#pragma once
// Writing side of the typed binary files. Every write answers whether all bytes were written.
#include "vek/BaseExport.h"

#include <QString>

namespace vek {

class VEK_BASE_EXPORT AbstractWriter {
public:
    virtual ~AbstractWriter() = default;
    virtual bool write(const void* bytes, quint64 count) = 0;
    virtual bool writeString(const QString& text) = 0;
    virtual bool writeLONG(qint64 value) = 0;
    virtual bool writeUINT(quint32 value) = 0;
    virtual bool writeBool(bool value) = 0;
    virtual qint64 tell() = 0;
};

}  // namespace vek
