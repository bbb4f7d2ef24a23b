/*
 * Swallows whatever is written to it and keeps just a byte count, an optional MD5 and a clock
 * reading, so data can be measured without being stored. The constructor starts the clock, writes
 * feed digest and count, and ramInfo() packs the results. Call finalizeWriting() once, after the
 * last write and before ramInfo().
 */
#include "vek/XNullDevice.h"

#include "vek/ExitHandling.h"
#include "vek/FormatHelpers.h"
#include "vek/VekTime.h"
#include "vek/XRamInfo.h"
#include "vek/XStringStream.h"
#include "vek/inline/Logger_inline.h"

namespace vek {

XNullDevice::XNullDevice(bool withMD5) : withMD5_(withMD5) {
    if (!QIODevice::open(QIODevice::ReadWrite))
        logErrorF("XNullDevice::XNullDevice, cannot open, err:$", errorString());
    time_ = getMicroseconds();
}

XNullDevice::~XNullDevice() { close(); }

qint64 XNullDevice::writeData(const char* data, qint64 length) {
    if (length <= 0) return 0;
    if (withMD5_) {
        // The digest takes 32-bit lengths: larger writes go in pieces.
        const char* p = data;
        qint64 left = length;
        while (left > 0) {
            // A write of 2.5 GiB becomes pieces of 1, 1 and 0.5 GiB, so the cast to quint32 below
            // loses nothing.
            const qint64 piece = left < (qint64(1) << 30) ? left : (qint64(1) << 30);
            md5_.update(p, static_cast<quint32>(piece));
            p += piece;
            left -= piece;
        }
    }
    count_ += length;
    return length;
}

qint64 XNullDevice::readData(char* data, qint64) {
    if (data == nullptr) VEK_NULL_FATAL(QStringLiteral("data == NULL"));
    // Nothing was kept: claiming bytes would hand out memory nobody wrote.
    logErrorF("XNullDevice::readData, useless !");
    return -1;
}

qint64 XNullDevice::size() const {
    logDebugF("XNullDevice::size");
    return QIODevice::size();
}

qint64 XNullDevice::bytesAvailable() const {
    logDebugF("XNullDevice::bytesAvailable");
    return QIODevice::bytesAvailable();
}

qint64 XNullDevice::bytesToWrite() const {
    logDebugF("XNullDevice::bytesToWrite");
    return QIODevice::bytesToWrite();
}

void XNullDevice::finalizeWriting() {
    if (withMD5_) md5_.finalize();
    // time_ changes meaning here, from the start stamp to the elapsed microseconds; a second call
    // would subtract that duration from the clock.
    time_ = getMicroseconds() - time_;
}

XRamInfo XNullDevice::ramInfo() const {
    // Without a digest the record holds sixteen zero bytes.
    return XRamInfo(withMD5_ ? md5_ : MD5(), count_, time_);
}

QString XNullDevice::toString() const {
    return xprintF("$ => $", format1000(count_), formatBytes(static_cast<double>(count_)));
}

}  // namespace vek
