#include "vek/XDirInfo.h"

#include "PlatformFile.h"
#include "vek/FileTools.h"
#include "vek/FormatHelpers.h"
#include "vek/QtConversions.h"
#include "vek/XCacheDirInfo.h"
#include "vek/XFileFilter.h"
#include "vek/inline/Logger_inline.h"

#include <QDir>
#include <QFile>

#include <random>

namespace vek {

XCacheDirInfo XDirInfo::cacheDir;

namespace {

template <typename T>
void shuffleList(std::vector<T>& list) {
    if (list.size() < 2) return;
    std::random_device device;
    std::mt19937 generator(device());
    for (std::size_t i = 1; i < list.size(); ++i) {
        std::uniform_int_distribution<std::size_t> pick(0, i);
        const std::size_t j = pick(generator);
        if (i != j) std::swap(list[i], list[j]);
    }
}

}  // namespace

XDirInfo::XDirInfo(const XDirInfo& other) { copyFrom(other); }

XDirInfo& XDirInfo::operator=(const XDirInfo& other) {
    if (this != &other) copyFrom(other);
    return *this;
}

void XDirInfo::copyFrom(const XDirInfo& other) {
    dir = other.dir;
    countFiles.store(other.countFiles.load());
    countTextFiles.store(other.countTextFiles.load());
    countDirs.store(other.countDirs.load());
    bytes.store(other.bytes.load());
    bytesTextFiles.store(other.bytesTextFiles.load());
    arFile = other.arFile;
    textExtensions = other.textExtensions;
    setupTextFiles();
    arFiltered.clear();
    arFiltered.reserve(other.arFiltered.size());
    const QFileInfo* base = other.arFile.data();
    for (QFileInfo* entry : other.arFiltered) arFiltered.push_back(&arFile[entry - base]);
}

void XDirInfo::scan_dir(const QString& path) {
    cancel.store(false);
    arFile.clear();
    arFiltered.clear();
    arTextFiles.clear();
    countFiles.store(0);
    countDirs.store(0);
    bytes.store(0);
    bytesTextFiles.store(0);
    countTextFiles.store(0);
    if (rescan.load()) {
        rescan.store(false);
        cacheDir.deleteEntry(path);
    }
    // One locked lookup: an entry deleted by another thread means a walk, never an empty list.
    if (cacheDir.tryGet(path, hiddenFiles, arFile)) {
        logDebugF("XDirInfo::scan_dir, <<<$>>> from cache", path);
        return;
    }
    recursiveDirLoop(QDir(path), true);
    if (!cancel.load()) cacheDir.put(path, arFile, hiddenFiles);
}

void XDirInfo::recursiveDirLoop(const QDir& folder, bool recurse) {
    std::vector<FolderId> descent;
    quint64 device = 0;
    quint64 inode = 0;
    if (platform::fileIdentity(QFile::encodeName(folder.absolutePath()), &device, &inode))
        descent.push_back({device, inode});
    loop(folder, recurse, descent);
}

void XDirInfo::loop(const QDir& folder, bool recurse, std::vector<FolderId>& descent) {
    QDir::Filters filters = QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot;
    if (hiddenFiles) filters |= QDir::Hidden;
    const QFileInfoList list = folder.entryInfoList(filters, QDir::NoSort);
    for (const QFileInfo& entry : list) {
        if (cancel.load()) return;
        if (entry.isDir() && recurse) {
            bytes.store(bytes.load() + entry.size());
            countDirs.store(countDirs.load() + 1);
            quint64 device = 0;
            quint64 inode = 0;
            const bool known = platform::fileIdentity(
                QFile::encodeName(entry.absoluteFilePath()), &device, &inode);
            if (known) {
                bool cycle = false;
                for (const FolderId& id : descent)
                    if (id.device == device && id.inode == inode) cycle = true;
                // A link back to a folder on the way down would make the descent endless.
                if (cycle) continue;
                descent.push_back({device, inode});
            }
            loop(QDir(entry.absoluteFilePath()), true, descent);
            if (known) descent.pop_back();
            continue;
        }
        countFiles.store(countFiles.load() + 1);
        bytes.store(bytes.load() + entry.size());
        arFile.push_back(entry);
    }
}

XFindStats XDirInfo::setup_filtered_files(const XFileFilter& filter, bool shuffle) {
    XFindStats result;
    arFiltered.clear();
    logDebugF("XDirInfo::setup_filtered_files, arFile:$", static_cast<qint64>(arFile.size()));
    qint64 sum = 0;
    for (QFileInfo& entry : arFile) {
        sum += entry.size();
        if (filter.match(entry)) arFiltered.push_back(&entry);
    }
    result.bytes.store(sum);
    result.filesTotal.store(static_cast<qint64>(arFile.size()));
    result.files.store(static_cast<qint64>(arFiltered.size()));
    if (shuffle) shuffle_filtered_files();
    return result;
}

void XDirInfo::shuffle_filtered_files() { shuffleList(arFiltered); }

void XDirInfo::setupTextFiles() {
    arTextFiles.clear();
    // Counted afresh: a second call must not add the same files again.
    countTextFiles.store(0);
    bytesTextFiles.store(0);
    for (QFileInfo& entry : arFile) {
        if (textExtensions.count(getFileExtension(entry.fileName(), true)) == 0) continue;
        arTextFiles.push_back(&entry);
        countTextFiles.store(countTextFiles.load() + 1);
        bytesTextFiles.store(bytesTextFiles.load() + entry.size());
    }
    shuffleList(arTextFiles);
}

ArrayView<const QFileInfo*> XDirInfo::get_view_filtered_files() const {
    return ArrayView<const QFileInfo*>(
        const_cast<const QFileInfo* const*>(arFiltered.data()), arFiltered.size());
}

std::vector<QString> XDirInfo::get_text_extensions() const {
    return std::vector<QString>(textExtensions.begin(), textExtensions.end());
}

bool XDirInfo::isTextFile(const QString& fileName) const {
    return textExtensions.count(getFileExtension(fileName, true)) != 0;
}

std::vector<QFileInfo> XDirInfo::get_flat_directory_info(const QString& path) {
    const QFileInfoList list = QDir(path).entryInfoList(
        QDir::Files | QDir::AllDirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::DirsFirst);
    return std::vector<QFileInfo>(list.begin(), list.end());
}

QString XDirInfo::toString() const {
    return QStringLiteral("dirs:") + format1000(countDirs.load()) + QStringLiteral(", files:") +
           format1000(countFiles.load()) + QStringLiteral(", bytes:") +
           formatBytes(static_cast<double>(bytes.load())) + QStringLiteral(", text files:") +
           format1000(static_cast<qint64>(arTextFiles.size())) +
           QStringLiteral(", text bytes:") +
           formatBytes(static_cast<double>(bytesTextFiles.load()));
}

void XDirInfo::show_files(unsigned indent) const {
    logDebugF(indent, "files:$", static_cast<qint64>(arFile.size()));
    for (const QFileInfo& entry : arFile) logDebugF(indent, qt::toString(entry));
}

void XDirInfo::show_filtered_files(unsigned indent) const {
    logDebugF(indent, "filtered files:$", static_cast<qint64>(arFiltered.size()));
    for (const QFileInfo* entry : arFiltered) logDebugF(indent, qt::toString(*entry));
    logDebugF(indent, "~filtered files:$", static_cast<qint64>(arFiltered.size()));
}

void XDirInfo::showTextFiles(unsigned indent) const {
    logDebugF(indent, "DirInfo, textFiles:$", static_cast<qint64>(arTextFiles.size()));
    for (std::size_t i = 0; i < arTextFiles.size(); ++i)
        logDebugF(indent, "[$] => $", static_cast<qint64>(i), qt::toString(*arTextFiles[i]));
}

}  // namespace vek
