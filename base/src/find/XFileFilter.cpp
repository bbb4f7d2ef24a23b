/*
 * Decides whether a file passes a search's limits on size, modification time, extension and path
 * or name. setPattern splits typed text into an include and an exclude list; match then tests one
 * QFileInfo against whatever limits are set and stops at the first that fails. A criterion left
 * unset rejects nothing, so a filter with none set accepts every file. The text methods turn the
 * same lists and bounds back into a readable form.
 */
#include "vek/XFileFilter.h"

#include "vek/FileTools.h"
#include "vek/FormatHelpers.h"
#include "vek/QtConversions.h"
#include "vek/XTokenizer.h"
#include "vek/inline/Logger_inline.h"

#include <QDateTime>
#include <QFileInfo>

namespace vek {

namespace {

// A modification time before 1970 is negative: it lies before every bound, instead of
// wrapping round to a huge unsigned number.
bool timeBelow(qint64 t, quint64 bound) { return t < 0 || static_cast<quint64>(t) < bound; }
// Without the sign test, -1 would convert to 18446744073709551615 and could equal a bound.
bool timeEquals(qint64 t, quint64 bound) { return t >= 0 && static_cast<quint64>(t) == bound; }
bool timeAtMost(qint64 t, quint64 bound) { return t < 0 || static_cast<quint64>(t) <= bound; }

QString dateText(quint64 ms) {
    return qt::toString(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms)), false);
}

// A pattern matches the absolute path when it could: one that begins with "*" or with the
// root. Any other could never match a path and is matched against the file's name, whole:
// "MyFile*", "pth*.h" and "pthread.h" mean what they would to find -iname.
bool patternMatches(const QFileInfo& info, const QString& pattern) {
    // "*.h" takes this branch and is tried on the path.
    if (pattern.startsWith(QLatin1Char('*')) || pattern.startsWith(QLatin1Char('/')))
        return pattern_match_wild_card(info, pattern);
    // Without "*" the path rule takes any name that begins with the pattern.
    if (!pattern.contains(QLatin1Char('*'))) return info.fileName().toLower() == pattern.toLower();
    return pattern_match_wild_card(info.fileName(), pattern);
}

QString joined(const std::vector<QString>& list, const QString& separator) {
    QString text;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) text += separator;
        text += list[i];
    }
    return text;
}

}  // namespace

// Adds to the chosen list instead of replacing it, so a second call widens the first. Space, comma
// and semicolon all separate, so "*.h; *.cpp" gives two patterns and no pattern can hold a space.
void XFileFilter::setPattern(const QString& text, bool exclude) {
    if (text.isEmpty()) return;
    const QString trimmed = text.trimmed();
    const XTokenizer tokens(trimmed, QStringLiteral(" ,;"), false, false);
    std::vector<QString>& list = exclude ? arNotPattern : arPattern;
    for (const QStringRef& token : tokens) {
        // A token of tabs alone would add an empty pattern, which matches no file.
        const QStringRef pattern = token.trimmed();
        // The token only refers to characters of the local string; toString makes the copy that
        // outlives this call.
        if (!pattern.isEmpty()) list.push_back(pattern.toString());
    }
}

// Joins with a comma, one of the separators setPattern splits on, so the result can be fed back to
// it.
QString XFileFilter::pattern(bool exclude) const {
    return joined(exclude ? arNotPattern : arPattern, QStringLiteral(","));
}

// Only the part after the last dot counts, in lower case: "a.tar.GZ" is looked up as "gz". The set
// must therefore hold lower-case extensions without the dot.
bool XFileFilter::isTextFile(const QFileInfo& info) const {
    const QString suffix = info.suffix().toLower();
    return !suffix.isEmpty() && textExtensions.count(suffix) != 0;
}

bool XFileFilter::match(const QFileInfo& info) const {
    if (sizeArea != NO_AREA) {
        const quint64 size = static_cast<quint64>(info.size());
        switch (sizeArea) {
        case BEFORE:
            // Size bounds are strict here and in AFTER: with s1 = 100, a file of 100 bytes fails
            // both. BETWEEN includes both ends.
            if (!(size < s1)) return false;
            break;
        case EQUAL:
            if (size != s1) return false;
            break;
        case BETWEEN:
            if (!(s1 <= size && size <= s2)) return false;
            break;
        case AFTER:
            if (!(size > s1)) return false;
            break;
        // An area not listed above, MARK among them, sets no limit.
        default: break;
        }
    }
    if (timeArea != NO_AREA) {
        const qint64 t = info.lastModified().toMSecsSinceEpoch();
        switch (timeArea) {
        case BEFORE:
            // Unlike the size test, the time tests take the bound itself: with t1 = 5000, a file
            // stamped 5000 ms passes BEFORE as well as AFTER.
            if (!timeAtMost(t, t1)) return false;
            break;
        case EQUAL:
            if (!timeEquals(t, t1)) return false;
            break;
        case BETWEEN:
            if (timeBelow(t, t1) || !timeAtMost(t, t2)) return false;
            break;
        case AFTER:
            if (timeBelow(t, t1)) {
                logDebugF("negative");
                return false;
            }
            break;
        default: break;
        }
    }
    // An empty extension set means no limit, not that no file qualifies.
    if (!textExtensions.empty() && !isTextFile(info)) return false;
    if (!arPattern.empty()) {
        bool any = false;
        for (const QString& p : arPattern) {
            if (patternMatches(info, p)) {
                any = true;
                break;
            }
        }
        // One matching include pattern is enough; an empty list skips the test.
        if (!any) return false;
    }
    // Runs last and overrides the includes: a file matching both lists is rejected.
    for (const QString& p : arNotPattern) {
        if (patternMatches(info, p)) return false;
    }
    return true;
}

QString XFileFilter::area_to_String(int area) {
    switch (area) {
    case NO_AREA: return QStringLiteral("NO_AREA");
    case BEFORE: return QStringLiteral("BEFORE");
    case EQUAL: return QStringLiteral("EQUAL");
    case BETWEEN: return QStringLiteral("BETWEEN");
    case AFTER: return QStringLiteral("AFTER");
    case MARK: return QStringLiteral("MARK");
    default: return QStringLiteral("UNKNOWN");
    }
}

QString XFileFilter::area_to_String_operator(int area) {
    switch (area) {
    case NO_AREA: return QStringLiteral("NO_AREA");
    case BEFORE: return QStringLiteral("<");
    case EQUAL: return QStringLiteral("=");
    case BETWEEN: return QStringLiteral("<.>");
    case AFTER: return QStringLiteral(">");
    case MARK: return QStringLiteral("<.>");
    default: return QStringLiteral("UNKNOWN");
    }
}

// Stays empty when no pattern, size or time limit is set, which XFilter::toString relies on to
// leave the file part out.
QString XFileFilter::toString() const {
    QString text;
    if (!arPattern.empty())
        text += QLatin1Char('{') + joined(arPattern, QString()) + QLatin1Char('}');
    if (!arNotPattern.empty())
        text += QLatin1String("~{") + joined(arNotPattern, QString()) + QLatin1Char('}');
    if (sizeArea != NO_AREA) {
        text += QLatin1String("SIZE:{");
        if (sizeArea == BETWEEN) {
            text += QLatin1String(">= ") + format1000(static_cast<qint64>(s1)) +
                    QLatin1String(" & <=") + format1000(static_cast<qint64>(s2));
        } else {
            // BETWEEN is handled above, so "<.>" appears here only for MARK. A bound of zero is
            // not printed.
            text += area_to_String_operator(sizeArea) + QLatin1Char(' ');
            if (s1 != 0) text += format1000(static_cast<qint64>(s1));
            if (s2 != 0) text += QLatin1String(", ") + format1000(static_cast<qint64>(s2));
        }
        text += QLatin1Char('}');
    }
    if (timeArea != NO_AREA) {
        text += QLatin1String("TIME:{");
        if (timeArea == BETWEEN) {
            text += QLatin1String(">= ") + dateText(t1) + QLatin1String("  <= ") + dateText(t2);
        } else {
            text += area_to_String_operator(timeArea) + QLatin1Char(' ');
            if (t1 != 0) text += dateText(t1);
            if (t2 != 0) text += QLatin1String(", ") + dateText(t2);
        }
        text += QLatin1Char('}');
    }
    return text;
}

}  // namespace vek
