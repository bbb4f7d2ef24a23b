#include "find/FileResult.h"

#include "vek/FormatHelpers.h"

namespace trovex {

QString FileResult::countText() const { return countText(countHits(), isCapped()); }

QString FileResult::countText(quint64 count, bool lowerBound) {
    const QString number = vek::format1000(static_cast<qint64>(count));
    return lowerBound ? QStringLiteral("\u2265 ") + number : number;
}

QString FileResult::toString() const {
    if (!hits.isValid()) return QStringLiteral("not-valid");
    return QString::number(countHits());
}

}  // namespace trovex
