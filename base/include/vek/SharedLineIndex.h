#pragma once
// Read-only line indexes shared by the views of one file: a small registry of the indexes in
// use, keyed by the file's identity and state. A file that was replaced (another file under the
// path), or whose size, modification or status-change time changed, gets a fresh index; the
// registry keeps no index alive by itself.
#include "vek/BaseExport.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace vek {

class XLineReaderDA;

class VEK_BASE_EXPORT SharedLineIndex {
public:
    struct Key {
        QString path;  // canonical
        std::uint64_t rowBytes = 0;
        // The file itself: a copy renamed over the path is another one.
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::uint64_t size = 0;
        qint64 modified = 0;  // ns since the epoch
        // Any write moves it, also one whose modification time was set back afterwards
        // (cp -p, rsync -t); ns since the epoch.
        qint64 changed = 0;
        bool isValid() const { return !path.isEmpty(); }
        bool operator==(const Key& other) const {
            return path == other.path && rowBytes == other.rowBytes && device == other.device &&
                   inode == other.inode && size == other.size && modified == other.modified &&
                   changed == other.changed;
        }
    };

    // The file's identity now; invalid when it is not a regular file.
    static Key keyOf(const QString& path, std::uint64_t rowBytes);
    // The index in use for the key; null when none.
    static std::shared_ptr<XLineReaderDA> find(const Key& key);
    // Offers a fully built index to later views (replaces one of the same key).
    static void add(const Key& key, const std::shared_ptr<XLineReaderDA>& index);
    // Lets the last holder's index go on the pool: unmapping a large file and freeing its
    // entries is no work for the GUI thread.
    static void releaseOnPool(std::shared_ptr<XLineReaderDA> index);
};

}  // namespace vek
