#include "find/FileResult.h"

#include "vek/FileTime.h"
#include "vek/FormatHelpers.h"
#include "vek/XStringStream.h"
#include "vek/plind/XTools.h"

namespace trovex {

QString FileResult::countText() const { return countText(countHits(), isCapped()); }

QString FileResult::countText(quint64 count, bool lowerBound) {
    const QString number = vek::format1000(static_cast<qint64>(count));
    return lowerBound ? QStringLiteral("\u2265 ") + number : number;
}

QString FileResult::lowerBoundReason(quint64 marksPerFile) {
    return vek::xprintF(
        vek::xt(QStringLiteral("Each file is counted up to $ hits")).toUtf8().constData(),
        vek::format1000(static_cast<qint64>(marksPerFile)));
}

QString FileResult::toString() const {
    if (!hits.isValid()) return QStringLiteral("not-valid");
    return QString::number(countHits());
}

qint64 modifiedNow(const QFileInfo& file) {
    // The path as given: a relative one is taken from the working folder, as the toolkit does.
    return vek::fileModifiedMSecsUtc(file.filePath());
}

}  // namespace trovex
