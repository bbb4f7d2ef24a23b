/*
 * Represents a file as a tree node whose size is an attribute, read by getSize in 32 bits and by
 * toString in 64.
 */
#include "vek/XNodeFile.h"

#include "vek/FormatHelpers.h"
#include "vek/Platform.h"
#include "vek/inline/Logger_inline.h"

#include <limits>
#include <typeinfo>

namespace vek {

namespace {
const QString keySize = QStringLiteral("size");
}

XNodeFile::XNodeFile() { setType(deMangle(typeid(XNodeFile).name())); }

XNodeFile::~XNodeFile() = default;

// A missing or unreadable size is stored as "0", so this getter can change the node. A size of
// 4294967301 returns 5.
std::uint32_t XNodeFile::getSize() {
    bool ok = false;
    const quint64 size = getString(keySize, QString()).toULongLong(&ok, 10);
    if (!ok) {
        setString(keySize, QStringLiteral("0"));
        return 0;
    }
    return std::uint32_t(size);  // the low 32 bits
}

QString XNodeFile::toString() const {
    const quint64 size = getULong(keySize, 0);
    // Clamped, because a larger value would turn negative when converted to qint64.
    const qint64 shown = size > quint64(std::numeric_limits<qint64>::max())
                             ? std::numeric_limits<qint64>::max()
                             : qint64(size);
    return getName() + QStringLiteral(", ") + format1000(shown);
}

void XNodeFile::show(unsigned int indent) const { logDebugF(indent, toString()); }

}  // namespace vek
