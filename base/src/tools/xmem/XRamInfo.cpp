/*
 * Describes a block of bytes by size, MD5 and elapsed time, and compares such records by content.
 * The two factory functions push a tree or a raw block through an XNullDevice, finalize it and
 * take its record. A digest of sixteen zero bytes means that none was computed, which decides both
 * equality and the printed form.
 */
#include "vek/XRamInfo.h"

#include "vek/FormatHelpers.h"
#include "vek/XNullDevice.h"
#include "vek/XTree.h"

#include <QTextStream>

#include <limits>

namespace vek {

bool XRamInfo::hasDigest() const {
    const unsigned char* d = md5.getDigest();
    for (int i = 0; i < 16; ++i)
        if (d[i] != 0) return true;
    return false;
}

// Time takes no part. Two records without a digest are equal on size alone; one with and one
// without are unequal.
bool XRamInfo::operator==(const XRamInfo& other) const {
    if (size != other.size) return false;
    const bool mine = hasDigest();
    if (mine != other.hasDigest()) return false;
    return !mine || md5 == other.md5;
}

QString XRamInfo::toString(bool withTime) const {
    QString text;
    QTextStream out(&text);  // C locale
    if (hasDigest())
        out << "size:" << format1000(size) << ", md5-sum:" << md5.hexdigest(true, true);
    else
        out << "size:" << format1000(size) << " bytes";
    if (withTime) {
        // A duration of zero prints as infinity; 250 microseconds give 1000000 / 250 = 4000 times
        // per second.
        const double perSecond = time == 0 ? std::numeric_limits<double>::infinity()
                                           : 1000000.0 / static_cast<double>(time);
        out.setRealNumberNotation(QTextStream::FixedNotation);
        out << ", delta t:" << formatMicrosecond_as_Sec(time) << " sec, " << perSecond
            << " times / sec";
    }
    out.flush();
    return text;
}

XRamInfo XRamInfo::ramInfoFromTree(const XTree& tree, const XTypeSupporter& supporter,
                                   bool withMD5) {
    XNullDevice device(withMD5);
    tree.writeToDevice(&device, supporter);
    device.finalizeWriting();
    return device.ramInfo();
}

XRamInfo XRamInfo::ramInfoFromRawMemory(const void* data, std::uint64_t size) {
    XNullDevice device(true);
    // The device splits large writes for the digest itself.
    if (data != nullptr && size > 0)
        device.write(static_cast<const char*>(data), static_cast<qint64>(size));
    device.finalizeWriting();
    return device.ramInfo();
}

}  // namespace vek
