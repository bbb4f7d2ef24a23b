/*
 * Keeps a process-wide table of line indexes, so that readers of the same file state can share one
 * instead of building it again. A caller makes a key with keyOf(), tries find(), and on a miss
 * builds an index and hands it to add(). The table holds weak pointers: the callers' shared
 * pointers alone keep an index alive.
 */
#include "vek/SharedLineIndex.h"

#include "PlatformFile.h"
#include "vek/XLineReaderDA.h"
#include "vek/XThreadPool.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace vek {

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::pair<SharedLineIndex::Key, std::weak_ptr<XLineReaderDA>>> entries;

    // Under the mutex: forgets the indexes nobody holds any more.
    void prune() {
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [](const auto& e) { return e.second.expired(); }),
                      entries.end());
    }
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

// Returns the untouched default key when the path is not a regular file or cannot be resolved.
SharedLineIndex::Key SharedLineIndex::keyOf(const QString& path, std::uint64_t rowBytes) {
    Key key;
    platform::FileState state;
    if (!platform::regularFileState(QFile::encodeName(path), &state)) return key;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty()) return key;
    key.path = canonical;
    key.rowBytes = rowBytes;
    key.device = state.device;
    key.inode = state.inode;
    key.size = state.size;
    key.modified = state.modifiedNs;
    key.changed = state.changedNs;
    return key;
}

std::shared_ptr<XLineReaderDA> SharedLineIndex::find(const Key& key) {
    if (!key.isValid()) return nullptr;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.prune();
    for (const auto& e : r.entries)
        if (e.first == key) return e.second.lock();
    return nullptr;
}

void SharedLineIndex::add(const Key& key, const std::shared_ptr<XLineReaderDA>& index) {
    if (!key.isValid() || !index) return;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.prune();
    for (auto& e : r.entries) {
        if (e.first == key) {
            // The newer index replaces the entry; those who hold the older one keep it.
            e.second = index;
            return;
        }
    }
    r.entries.emplace_back(key, index);
}

// Callers must move their pointer in. A copy left with the caller makes the count 2, and the index
// is then not freed on the pool.
void SharedLineIndex::releaseOnPool(std::shared_ptr<XLineReaderDA> index) {
    if (!index) return;
    if (index.use_count() > 1) return;  // others still read it: only the count drops
    // The pool's call empties the one box, whichever copy of the call goes last.
    auto box = std::make_shared<std::shared_ptr<XLineReaderDA>>(std::move(index));
    XThreadPool::start_function_global([box]() { box->reset(); });
}

}  // namespace vek
