// Paths relative to the file a tree was read from.
#include "vek/XNode.h"

#include "vek/FileTools.h"

#include <QDir>
#include <QFileInfo>

namespace vek {

namespace {

// A leading ":" marks a path in Qt's resource system.
bool isResourcePath(const QString& path) { return path.startsWith(QLatin1Char(':')); }

bool existingFile(const QString& path) {
    return isResourcePath(path) ? QFileInfo(path).isFile() : fileExists(path);
}

// The relative form leaves the folder: it starts with "..".
bool leavesFolder(const QString& relative) {
    return relative == QLatin1String("..") || relative.startsWith(QLatin1String("../"));
}

}  // namespace

// The path is kept at the root alone, so every node of a tree resolves relative paths against the
// same folder.
void XNode::setFile(const QString& path) { root()->file_ = path; }

bool XNode::isResourceFile() const {
    const QString& file = root()->file_;
    // ":MEMORY" begins like a resource path but is excluded by name.
    return isResourcePath(file) && file != QLatin1String(":MEMORY");
}

QDir XNode::getDir() const { return QDir(QFileInfo(root()->file_).absolutePath()); }

QString XNode::absolutePath(const QString& path) const {
    if (QFileInfo(path).isAbsolute()) return path;
    return QDir::cleanPath(getDir().absoluteFilePath(path));
}

// With the tree's file in /a/b, "/a/b/img/p.png" becomes "img/p.png", while "/a/c/p.png" would
// become "../c/p.png" and is therefore returned as an absolute path.
QString XNode::buildResourcePath(const QString& path) const {
    const QString relative = getDir().relativeFilePath(path);
    return leavesFolder(relative) ? absolutePath(path) : relative;
}

QString XNode::pathResource(const QString& key, const QString& defaultValue) const {
    const QString value = getString(key, QString());
    if (value.isEmpty()) return defaultValue;
    const QString path = absolutePath(value);
    // With no default to fall back on, the resolved path is returned even when no such file
    // exists.
    if (existingFile(path) || defaultValue.isEmpty()) return path;
    return defaultValue;
}

void XNode::setPathResource(const QString& key, const QString& path, bool force) {
    const QString relative = getDir().relativeFilePath(path);
    // Unless forced, a path outside the folder leaves the attribute as it was.
    if (force || !leavesFolder(relative)) setString(key, relative);
}

}  // namespace vek
