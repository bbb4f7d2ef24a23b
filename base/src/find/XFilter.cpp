/*
 * Describes a file filter and a content filter together as one line of text.
 */
#include "vek/XFilter.h"

namespace vek {
namespace find {

QString XFilter::toString() const {
    const QString files = fileFilter.toString();
    const QLatin1Char quote('"');
    // With a valid content filter, the file part is printed even when empty.
    if (contentFilter.isValid())
        return QLatin1String("file: ") + quote + files + quote + QLatin1String(", content: ") +
               quote + contentFilter.toString() + quote;
    if (!files.isEmpty()) return QLatin1String("file: ") + quote + files + quote;
    return QString();
}

}  // namespace find
}  // namespace vek
