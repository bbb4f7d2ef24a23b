// The configuration folder, the cache folder below it and the names of cache files.
#include "vek/plind/XTools.h"

#include "vek/ExitHandling.h"
#include "vek/FileTools.h"
#include "vek/MD5.h"
#include "vek/XStringStream.h"
#include "vek/XThreadPool.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/Vekron.h"

#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>

namespace vek {

namespace {
const QString cacheName = QStringLiteral("cache");
}  // namespace

QDir XTools::get_absolute_config_dir() { return Vekron::get_absolute_dir(); }

QFileInfo XTools::get_absolute_config_file_path(const QString& name) {
    if (name.isEmpty()) return Vekron::get_absolute_file_path();
    return QFileInfo(get_absolute_config_dir().absoluteFilePath(name));
}

QDir XTools::get_create_cache_dir() {
    const QString path = get_absolute_config_dir().absoluteFilePath(cacheName);
    if (!dirExists(path) && !mkDirPath(path, true)) {
        exitApp(xprintF("XTools::get_create_cache_dir, cannot create '$'", path), 3);
    }
    return QDir(path);
}

QFileInfo XTools::get_absolute_cache_file_path(const QString& name) {
    return QFileInfo(get_create_cache_dir().absoluteFilePath(name));
}

QString XTools::make_cache_fileName(const QString& path, quint32 n, const QString& suffix) {
    if (!fileExists(path)) return QString();
    // Before 1970 the count is negative and is written as its unsigned 64-bit pattern.
    const quint64 ms = quint64(QFileInfo(path).lastModified().toMSecsSinceEpoch());
    return MD5::md5FromString(xprintF("$,$,$", path, ms, n)) + suffix;
}

void XTools::empty_out_cache_dir() {
    logDebugF("XTools::empty_out_cache_dir");
    const QDir cache = get_create_cache_dir();
    const QString path = cache.absolutePath();
    // Thousands of thumbnails must not hold the GUI thread: the folder leaves its name at once
    // and its contents go on the pool.
    const QString doomed = path + QStringLiteral(".removing-") +
                           QString::number(QRandomGenerator::global()->generate64(), 16);
    if (!QDir().rename(path, doomed)) {
        logWarningF("XTools::empty_out_cache_dir, cannot move <<<$>>> aside, removed in place",
                    path);
        QDir(path).removeRecursively();
        return;
    }
    // Symbolic links inside are removed as links; their targets stay.
    XThreadPool::start_function_global([doomed] { QDir(doomed).removeRecursively(); });
}

QString XTools::readFromAsciiFile(const QString& path) {
    logDebugF("::readFromAsciiFile, strFile '$'", path);
    QFile file(path);
    // Only regular files: a FIFO would block the caller.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        logDebugF("::readFromAsciiFile, problems reading strFile '$'", path);
        return QString();
    }
    QByteArray bytes = file.readAll();
    const int zero = bytes.indexOf('\0');
    if (zero >= 0) bytes.truncate(zero);
    return QString::fromLatin1(bytes);
}

}  // namespace vek
