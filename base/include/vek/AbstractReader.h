#pragma once
// Reading side of the typed binary files (little-endian values, zero-ended strings).
#include "vek/BaseExport.h"

#include <QString>

namespace vek {

class VEK_BASE_EXPORT AbstractReader {
public:
    virtual ~AbstractReader() = default;
    virtual quint64 readBytes(void* buffer, quint64 count) = 0;
    virtual bool seek(qint64 position) = 0;
    virtual qint64 readLONG() = 0;
    virtual quint32 readUINT() = 0;
    virtual qint64 getLenOfBlock() = 0;
    virtual qint64 tell() = 0;
    virtual QString readString() = 0;
    virtual bool readBool() = 0;

    // A closed reader (tell -1) has nothing more to read.
    bool canReadMore() {
        const qint64 pos = tell();
        return pos >= 0 && pos < getLenOfBlock();
    }
};

}  // namespace vek
