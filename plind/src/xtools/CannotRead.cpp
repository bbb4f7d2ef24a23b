#include "vek/plind/CannotRead.h"

#include "vek/plind/XTools.h"

namespace vek {

QString xtCannotRead(const QString& problem, const QString& path) {
    // The reason first: a long path is cut at the right of a narrow view.
    return xtLoaded(QStringLiteral("Cannot read (%1): '%2'")).arg(problem, path);
}

}  // namespace vek
