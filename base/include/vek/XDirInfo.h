#pragma once
// Lists a folder tree (through the process-wide listing cache), filters the listing and counts
// what it saw. A scan may list subtrees on a few threads of its own (counters are added
// atomically); other threads may read the counters or set cancel meanwhile.
#include "vek/ArrayView.h"
#include "vek/BaseExport.h"
#include "vek/XCacheDirInfo.h"
#include "vek/QHashString.h"
#include "vek/XFindStats.h"

#include <QFileInfo>
#include <QString>

#include <atomic>
#include <unordered_set>
#include <vector>

class QDir;

namespace vek {

class XFileFilter;

class VEK_BASE_EXPORT XDirInfo {
public:
    QString dir;
    std::atomic<qint32> countFiles{0};
    std::atomic<qint32> countTextFiles{0};
    std::atomic<qint32> countDirs{0};
    std::atomic<qint64> bytes{0};
    std::atomic<qint64> bytesTextFiles{0};
    std::atomic<bool> rescan{false};
    std::vector<QFileInfo> arFile;        // files only, depth first
    std::vector<QFileInfo*> arFiltered;   // into arFile
    std::vector<QFileInfo*> arTextFiles;  // into arFile
    // What the listing had to leave out: names the toolkit cannot take (see
    // undecodableEntries) and folders that cannot be read.
    std::vector<LeftOutEntry> arLeftOut;
    std::unordered_set<QString, QHashString> textExtensions;  // lower case, no dot
    std::atomic<bool> cancel{false};
    bool hiddenFiles = false;

    static XCacheDirInfo cacheDir;

    XDirInfo() = default;
    XDirInfo(const XDirInfo& other);
    XDirInfo& operator=(const XDirInfo& other);

    // Fills arFile for the tree below path, from the cache when it holds a listing made with
    // the same hiddenFiles setting whose folders have not changed since, else from the disk.
    // A listing from the cache has each file's size, times and kind read again (one stat each).
    void scan_dir(const QString& path);
    // Keeps the files of arFile that pass filter; a cancel (before or during) leaves none and
    // empty counts.
    XFindStats setup_filtered_files(const XFileFilter& filter, bool shuffle);
    void shuffle_filtered_files();
    void setupTextFiles();
    ArrayView<const QFileInfo*> get_view_filtered_files() const;
    std::vector<QString> get_text_extensions() const;
    bool isTextFile(const QString& fileName) const;
    bool isHiddenFiles() const { return hiddenFiles; }
    void setHiddenFiles(bool flag) { hiddenFiles = flag; }

    // One folder, hidden entries included, folders first then by name; no cache, no counters.
    static std::vector<QFileInfo> get_flat_directory_info(const QString& path);

    QString toString() const;
    void show_files(unsigned indent) const;
    void show_filtered_files(unsigned indent) const;
    void showTextFiles(unsigned indent) const;

protected:
    // With stamps given, a stamp of every folder listed is appended to it.
    void recursiveDirLoop(const QDir& dir, bool recurse,
                          std::vector<FolderStamp>* stamps = nullptr);

private:
    struct ScanNode;
    class ScanWalk;
    // Lists one folder into node; subfolders to enter become its children, in listing order.
    void listFolder(ScanNode& node, bool recurse);
    void copyFrom(const XDirInfo& other);
};

}  // namespace vek
