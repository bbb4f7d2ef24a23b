#pragma once
// The process-wide cache of folder listings, keyed by the folder path exactly as given.
// Every operation holds the mutex for its whole run, the const ones too.
#include "vek/BaseExport.h"

#include <QFileInfo>
#include <QMutex>
#include <QString>

#include <map>
#include <set>
#include <vector>

namespace vek {

// What a folder listing had to leave out: an entry whose name the toolkit cannot take (its
// folder's path, "/" and the escaped name; a folder counts with everything beneath it), or a
// folder that cannot be read (its path).
struct LeftOutEntry {
    QString path;
    qint64 entries = 1;
    bool unreadable = false;

    bool operator==(const LeftOutEntry& o) const {
        return path == o.path && entries == o.entries && unreadable == o.unreadable;
    }
};

// One folder of a listing as it was when it was listed; a listing is served from the cache
// only while every folder's stamp still holds (XDirInfo::scan_dir checks them).
struct FolderStamp {
    QString path;
    bool known = false;  // the folder could be examined: the four values below hold
    quint64 device = 0;
    quint64 inode = 0;
    qint64 modifiedNs = 0;  // ns since 1970
    qint64 changedNs = 0;
    // The folder's last change lay so long before the listing that a change after it cannot
    // carry the same time; a folder changed within that tick is listed again.
    bool settled = false;
};

class VEK_BASE_EXPORT XCacheDirInfo {
public:
    std::map<QString, std::vector<QFileInfo>> mapDir;
    mutable QMutex mutex;
    // Keys whose listing was made with hidden files; such a listing serves only scans that
    // ask for hidden files, and the others only scans that do not.
    std::set<QString> setHidden;
    // What a listing had to leave out (XDirInfo::arLeftOut), for the keys that have any.
    std::map<QString, std::vector<LeftOutEntry>> mapLeftOut;
    // The folders a listing was made of, for the keys that have them.
    std::map<QString, std::vector<FolderStamp>> mapStamps;

    // Inserts key when missing, then replaces its listing by a copy of files (and its
    // left-out entries by leftOut, its folder stamps by stamps).
    void put(const QString& key, const std::vector<QFileInfo>& files, bool hidden = false,
             const std::vector<LeftOutEntry>& leftOut = {},
             const std::vector<FolderStamp>& stamps = {});
    // Takes files over only when key is missing; otherwise nothing changes.
    void move(const QString& key, std::vector<QFileInfo>& files);
    // A copy of the listing, or an empty vector when key is missing.
    std::vector<QFileInfo> get(const QString& key) const;
    // One locked lookup: true and the listing copied into files when key is present with a
    // listing made with the same hidden setting; its left-out entries go to leftOut and its
    // folder stamps to stamps when given.
    bool tryGet(const QString& key, bool hidden, std::vector<QFileInfo>& files,
                std::vector<LeftOutEntry>* leftOut = nullptr,
                std::vector<FolderStamp>* stamps = nullptr) const;
    bool containsKey(const QString& key) const;
    int countEntries() const;
    void deleteEntry(const QString& key);
    void clear();
    void show(unsigned indent) const;
};

}  // namespace vek
