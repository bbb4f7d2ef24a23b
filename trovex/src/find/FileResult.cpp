#include "find/FileResult.h"

namespace trovex {

QString FileResult::toString() const {
    if (!hits.isValid()) return QStringLiteral("not-valid");
    return QString::number(countHits());
}

}  // namespace trovex
