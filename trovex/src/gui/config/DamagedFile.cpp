/*
 * Copies an unreadable file to a name beside it and leaves the original in place.
 */
#include "gui/config/DamagedFile.h"

#include "vek/inline/Logger_inline.h"

#include <QFile>

namespace trovex {

bool set_aside_damaged(const QFileInfo& file, const char* who) {
    const QString path = file.absoluteFilePath();
    // A new QFileInfo, because the caller's may hold cached values.
    const QFileInfo fresh(path);
    if (!fresh.isFile() || fresh.size() == 0) return false;
    const QString aside = path + QStringLiteral(".damaged");
    // QFile::copy does not overwrite, so an older copy goes first.
    if (QFileInfo::exists(aside)) QFile::remove(aside);
    if (!QFile::copy(path, aside)) {
        vek::logErrorF("$, '$' cannot be read and cannot be copied to '$'", who, path, aside);
        return false;
    }
    vek::logWarningF("$, '$' cannot be read, kept as '$'", who, path, aside);
    return true;
}

}  // namespace trovex
