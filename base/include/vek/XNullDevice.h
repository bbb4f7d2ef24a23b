#pragma once
// A device that throws written bytes away and only counts them, optionally with an MD5 over
// them and the time the writing took: the exact size (and digest) of a serialisation without
// storing it.
#include "vek/BaseExport.h"
#include "vek/MD5.h"

#include <QIODevice>

#include <cstdint>

namespace vek {

class XRamInfo;

class VEK_BASE_EXPORT XNullDevice : public QIODevice {
public:
    // Opens itself for reading and writing and takes the start time.
    explicit XNullDevice(bool withMD5 = true);
    ~XNullDevice() override;

    qint64 size() const override;
    qint64 bytesAvailable() const override;
    qint64 bytesToWrite() const override;

    // Once, after the last write: finalises the digest and turns the start time into the
    // elapsed time.
    void finalizeWriting();
    XRamInfo ramInfo() const;
    // "1.234.567 => 1.23 MB"
    QString toString() const;

protected:
    // Nothing to read: -1 (ERROR).
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 length) override;

private:
    MD5 md5_;
    qint64 count_ = 0;
    std::uint64_t time_ = 0;
    bool withMD5_;
};

}  // namespace vek
