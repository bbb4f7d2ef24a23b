/*
 * Zeroes a set of search counters and prints five of them for the log. Each counter is stored and
 * loaded on its own, so a printout taken while a search is counting can mix older and newer
 * values.
 */
#include "vek/XFindStats.h"

#include "vek/FormatHelpers.h"

namespace vek {

void XFindStats::reset() {
    filesTotal.store(0);
    lines.store(0);
    bytes.store(0);
    hits.store(0);
    files.store(0);
    namesLeftOut.store(0);
    unreadable.store(0);
    tooLong.store(0);
    gaveUp.store(0);
}

QString XFindStats::toString() const {
    return QStringLiteral("files total:") + format1000(filesTotal.load()) +
           QStringLiteral(", files :") + format1000(files.load()) + QStringLiteral(", lines :") +
           format1000(lines.load()) + QStringLiteral(", bytes :") +
           formatBytes(static_cast<double>(bytes.load())) + QStringLiteral(", hits :") +
           format1000(hits.load());
}

}  // namespace vek
