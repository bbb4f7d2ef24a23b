/*
 * Tests whether an inclusive range of positions touches a line, and prints such ranges for the
 * log. Both ends belong to the range, so start 5 and end 7 have length 3.
 */
#include "vek/XRam.h"

#include "vek/XLineInfo.h"
#include "vek/inline/Logger_inline.h"

namespace vek {
namespace find {

bool XRam::intersects(const XLineInfo& entry) const {
    if (!isValid() || entry.lenWithLineEnd == 0) return false;
    // 64 bits: the entry's end may lie beyond what a mark can express.
    const qint64 first = static_cast<qint64>(entry.posMemory);
    // The closing position counts as part of the entry: with posMemory 10 and len 5, a mark that
    // starts at 15 still meets it.
    const qint64 last = first + entry.len;
    const auto inEntry = [first, last](qint64 p) { return first <= p && p <= last; };
    const auto inMark = [this](qint64 p) { return start <= p && p <= end; };
    // The last two tests are needed for a mark that covers the whole entry, since neither of its
    // ends then lies inside.
    return inEntry(start) || inEntry(end) || inMark(first) || inMark(last);
}

QString XRam::asShortForm() const {
    if (!isValid()) return QStringLiteral("{}");
    const qint64 length = static_cast<qint64>(end) - start + 1;
    if (category == SEARCH_RESULT_NOT) return xprintF("{ NOT - $/$=$ }", start, end, length);
    return xprintF("{ $/$=$ }", start, end, length);
}

QString XRam::toString() const {
    if (!isValid()) return xprintF("{ id:$, status NOT VALID }", category);
    return xprintF("{  id:$, start:$, end:$, len:$ }", category, start, end,
                   static_cast<qint64>(end) - start + 1);
}

}  // namespace find
}  // namespace vek
