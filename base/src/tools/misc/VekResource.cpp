/*
 * Finds the library's source folder at run time and reads text resources below it. The search
 * climbs from the program's own folder to the nearest path ending in "vek"; nothing is cached, so
 * each call climbs again. load reads relative to that folder, loadVekData relative to its data
 * folder, and both go through readUpToZero.
 */
#include "vek/VekResource.h"

#include "vek/Platform.h"
#include "vek/inline/Logger_inline.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vek {

namespace {

// From /opt/vek/build/bin the climb stops at /opt/vek. At the root cdUp fails, and the empty
// string tells the callers that nothing was found.
QString findVekFolder() {
    QDir dir(get_exe_path(false));
    for (;;) {
        const QString path = dir.absolutePath();
        if (path.endsWith(QLatin1String("vek"))) return path;
        if (!dir.cdUp()) return QString();
    }
}

QString readUpToZero(const QString& absPath, bool* ok) {
    QFile file(absPath);
    // Only regular files: a FIFO would block the read.
    *ok = QFileInfo(absPath).isFile() && file.open(QIODevice::ReadOnly);
    if (!*ok) return QString();
    const QByteArray bytes = file.readAll();
    const int zero = bytes.indexOf('\0');
    // The text ends before the first zero byte, so "ab\0cd" gives "ab". Each byte becomes one
    // Latin-1 character; UTF-8 sequences are not joined.
    return QString::fromLatin1(zero < 0 ? bytes : bytes.left(zero));
}

}  // namespace

QString VekResource::getVekSourcePath() {
    const QString path = findVekFolder();
    if (path.isEmpty()) logErrorF("VekResource::getVekSourcePath - 'vek' path not found !");
    return path;
}

QString VekResource::getVekSourceDataPath() {
    const QString path = findVekFolder();
    if (path.isEmpty()) {
        logErrorF("VekResource::getVekSourceDataPath - 'vek' path not found !");
        return QString();
    }
    const QFileInfo data(path + QStringLiteral("/data"));
    // Without a data subfolder the vek folder itself serves as the data folder.
    return data.isDir() ? data.absoluteFilePath() : QFileInfo(path).absoluteFilePath();
}

QString VekResource::buildVekPath(const QString& rel) {
    return getVekSourcePath() + QLatin1Char('/') + rel;
}

QString VekResource::buildVekDataPath(const QString& rel) {
    return getVekSourceDataPath() + QLatin1Char('/') + rel;
}

QString VekResource::load(const QString& rel) {
    logDebugF("::VekResource::load, relPath '$'", rel);
    const QString absPath = buildVekPath(rel);
    logDebugF("::VekResource::load, absPath '$'", absPath);
    bool ok = false;
    const QString text = readUpToZero(absPath, &ok);
    // A failed read gives an empty string, just as an empty file does; only this log line tells
    // them apart.
    if (!ok) logDebugF("::VekResource::load,  problems reading strFile '$'", absPath);
    return text;
}

QString VekResource::loadVekData(const QString& rel) {
    logDebugF("::VekResource::loadVekData, relPath '$'", rel);
    const QString absPath = buildVekDataPath(rel);
    logDebugF("::VekResource::loadVekData, absPath '$'", absPath);
    bool ok = false;
    const QString text = readUpToZero(absPath, &ok);
    if (!ok) logDebugF("::VekResource::loadVekData,  problems reading strFile '$'", absPath);
    return text;
}

}  // namespace vek
