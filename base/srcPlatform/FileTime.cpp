/*
 * Reads when a path, links followed, was last modified, in whole milliseconds; an empty or
 * unreadable path gives kNoFileTime.
 */
#include "vek/FileTime.h"

#include <QFile>

#include <sys/stat.h>

namespace vek {

qint64 fileModifiedMSecsUtc(const QString& path) {
    if (path.isEmpty()) return kNoFileTime;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return kNoFileTime;
    return static_cast<qint64>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

}  // namespace vek
