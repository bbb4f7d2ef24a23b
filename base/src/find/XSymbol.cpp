#include "vek/XSymbol.h"

namespace vek {
namespace find {

QString XSymbol::toString() const {
    switch (type) {
    case AND: return QStringLiteral("&");
    case OR: return QStringLiteral("|");
    case NOT: return QStringLiteral("~");
    case BRACKET_OPEN: return QStringLiteral("(");
    case BRACKET_CLOSE: return QStringLiteral(")");
    default: break;
    }
    QString options;
    if (word) options += QLatin1String("w,");
    if (ignoreCase) options += QLatin1String("i,");
    // The number itself is not shown, only that there is one.
    if (countMinimum != 0) options += QLatin1String("countMinimum");
    if (options.endsWith(QLatin1Char(','))) options.chop(1);
    return text + QLatin1Char('{') + options + QLatin1Char('}');
}

}  // namespace find
}  // namespace vek
