/*
 * Path helpers that work on the text alone and accept both slash and backslash.
 */
#include "vek/PathTools.h"

#include <QFileInfo>

namespace vek {

namespace {
inline bool isSeparator(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }
}  // namespace

// "dir/a.txt" gives "dir"; without a separator after the first character the path comes back
// unchanged.
QString getDirPath(const QString& path) {
    if (path.length() <= 1) return QString();
    const int considered = path.length() < 2047 ? path.length() : 2047;
    for (int i = considered - 1; i >= 1; --i) {
        if (isSeparator(path.at(i))) return path.left(i);
    }
    return path;
}

// A base that ends in a separator is the folder itself; otherwise its last part is dropped, so
// "dir/a.txt" and "b" give "dir/b".
QString getAbsPath(const QString& base, const QString& name) {
    const QString folder = (!base.isEmpty() && isSeparator(base.back())) ? base : getDirPath(base);
    if (!folder.isEmpty() && isSeparator(folder.back())) return folder + name;
    return folder + QLatin1Char('/') + name;
}

int drive_num_from_path(const QFileInfo&) { return -1; }

bool is_drive(const QFileInfo&) { return false; }

}  // namespace vek
