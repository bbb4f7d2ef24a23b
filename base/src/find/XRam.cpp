#include "vek/XRam.h"

#include "vek/inline/Logger_inline.h"

namespace vek {
namespace find {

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
