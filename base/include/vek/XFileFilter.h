#pragma once
// Decides from a file's path, size, modification time and extension whether it is a
// candidate of a search. A plain value: the caller writes times, sizes, areas and extensions
// directly; only the pattern lists have a setter.
#include "vek/BaseExport.h"
#include "vek/QHashString.h"

#include <QString>

#include <unordered_set>
#include <vector>

class QFileInfo;

namespace vek {

class VEK_BASE_EXPORT XFileFilter {
public:
    enum Area : qint32 { NO_AREA = 0, BEFORE = 1, EQUAL = 2, BETWEEN = 3, AFTER = 4, MARK = 5 };

    std::vector<QString> arPattern;     // include: a file must match one (when not empty)
    std::vector<QString> arNotPattern;  // exclude: a file that matches one is dropped
    quint64 t1 = 0;                     // milliseconds since 1970-01-01 UTC
    quint64 t2 = 0;                     // upper bound of BETWEEN
    Area timeArea = NO_AREA;
    quint64 s1 = 0;  // bytes
    quint64 s2 = 0;  // upper bound of BETWEEN
    Area sizeArea = NO_AREA;
    // Lower-case extensions without the dot; when not empty only such files pass.
    std::unordered_set<QString, QHashString> textExtensions;

    bool has_Pattern() const { return !arPattern.empty(); }
    bool has_not_Pattern() const { return !arNotPattern.empty(); }
    bool has_size_filter() const { return sizeArea != NO_AREA; }
    bool has_time_filter() const { return timeArea != NO_AREA; }
    bool has_TextFile_extensions() const { return !textExtensions.empty(); }

    // Appends the patterns of a text split at blanks, commas and semicolons.
    void setPattern(const QString& text, bool exclude);
    // The patterns joined by "," without blanks.
    QString pattern(bool exclude) const;

    bool isTextFile(const QFileInfo& info) const;
    bool match(const QFileInfo& info) const;

    // Where a value lies relative to the two bounds (not the rules of match).
    bool is_size_smaller(quint64 n) const { return n < s1; }
    bool is_size_equals(quint64 n) const { return n == s1; }
    bool is_size_between(quint64 n) const { return s1 <= n && n <= s2; }
    bool is_size_bigger(quint64 n) const { return n > s2; }
    bool is_time_before(quint64 t) const { return t < t1; }
    bool is_time_equals(quint64 t) const { return t == t1; }
    bool is_time_between(quint64 t) const { return t1 <= t && t <= t2; }
    bool is_time_after(quint64 t) const { return t > t2; }

    static QString area_to_String(int area);           // "BEFORE", ...; else "UNKNOWN"
    static QString area_to_String_operator(int area);  // "<", ...; else "UNKNOWN"
    QString toString() const;
};

}  // namespace vek
