/*
 * Presents a block of memory it does not own as rows of bytes. The block must stay valid until
 * set() replaces it. A guarded read that fails gives an empty row and raises readFault, which
 * set() lowers again.
 */
#include "vek/plind/hexViewer/MemMapModel.h"

#include "vek/inline/Logger_inline.h"
#include "vek/inline/MappedReadGuard_inline.h"

#include <cstring>

namespace vek {
namespace hexViewer {

void MemMapModel::set(const char* first, quint64 count) {
    data = count > 0 ? first : nullptr;
    byteCount = data != nullptr ? count : 0;
    lastByte = data != nullptr ? data + byteCount - 1 : nullptr;
    readFault.store(false);
}

// Rounds up so that a partial last row counts: 33 bytes at 16 per row give (33 + 15) / 16 = 3.
quint64 MemMapModel::size() const {
    const quint64 perRow = quint64(bytesPerRow);
    return (byteCount + perRow - 1) / perRow;
}

QByteArray MemMapModel::getAt(quint64 row) const {
    if (data == nullptr) {
        logWarningF("MemMapModel::getAt, pMem == null");
        return QByteArray();
    }
    const quint64 rows = size();
    if (row >= rows) {
        logTestF("MemMapModel::index problem, index:$, size():$", row, rows);
        return QByteArray();
    }
    const quint64 begin = row * quint64(bytesPerRow);
    // The last row stops at the end of the data: row 2 of 33 bytes covers just offset 32.
    const quint64 end = qMin(begin + quint64(bytesPerRow), byteCount);
    QByteArray bytes(int(end - begin), '\0');
    char* target = bytes.data();
    const char* source = data + begin;
    const std::size_t n = std::size_t(end - begin);
    // A mapped file may have shrunk under us: reading past its end must not end the process.
    if (!guardedRead(data, byteCount, [target, source, n] { std::memcpy(target, source, n); })) {
        readFault.store(true);
        return QByteArray();
    }
    return bytes;
}

}  // namespace hexViewer
}  // namespace vek
