/*
 * Keeps the path of a file entry as a record value and its collapsed state as a flag, and resolves
 * other paths against it.
 */
#include "vek/AbstractFile.h"

#include "vek/FileTools.h"
#include "vek/PathTools.h"

#include <QFileInfo>

namespace vek {

AbstractFile::~AbstractFile() = default;

void AbstractFile::setCollapsed(bool collapsed, bool recursive) {
    flags.setFlag(FLAG_COLLAPSED, collapsed);
    if (!recursive) return;
    // Only children that are directories are visited; plain files keep their flag.
    for (XNode* child : children()) {
        auto* file = dynamic_cast<AbstractFile*>(child);
        if (file != nullptr && file->isDir()) file->setCollapsed(collapsed, true);
    }
}

QString AbstractFile::toString() const { return XRecord::toString(); }

QString AbstractFile::path(const QString& relative) const {
    const QString own = getString(QStringLiteral("path"), QString());
    if (relative.isEmpty()) return own;
    if (relative.startsWith(QLatin1String(":/"))) return relative;
    if (relative.startsWith(QLatin1Char('/'))) return QFileInfo(relative).absoluteFilePath();
    // A relative path starts at the directory of the own path, while Qt resource paths and
    // absolute ones were handled above.
    return QFileInfo(getDirPath(own) + QLatin1Char('/') + relative).absoluteFilePath();
}

void AbstractFile::setPath(const QString& path) { setString(QStringLiteral("path"), path); }

QString AbstractFile::fileName() const { return getPureFilename(path()); }

}  // namespace vek
