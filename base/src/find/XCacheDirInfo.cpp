/*
 * Keeps what was found for a folder under a string key: the file list, the entries left out, the
 * folder stamps and a hidden flag. The list in mapDir decides whether a key exists; the other
 * containers hold something only for keys that need it, so absence there means empty or not
 * hidden. One mutex guards them together, so a reader gets parts that belong to the same entry.
 */
#include "vek/XCacheDirInfo.h"

#include "vek/XMutexLocker.h"
#include "vek/inline/Logger_inline.h"

namespace vek {

// An empty stamps or leftOut erases what an earlier put stored, otherwise the new list would be
// served with the old extras.
void XCacheDirInfo::put(const QString& key, const std::vector<QFileInfo>& files, bool hidden,
                        const std::vector<LeftOutEntry>& leftOut,
                        const std::vector<FolderStamp>& stamps) {
    XMutexLocker lock(&mutex);
    mapDir[key] = files;
    if (stamps.empty())
        mapStamps.erase(key);
    else
        mapStamps[key] = stamps;
    if (leftOut.empty())
        mapLeftOut.erase(key);
    else
        mapLeftOut[key] = leftOut;
    if (hidden)
        setHidden.insert(key);
    else
        setHidden.erase(key);
}

void XCacheDirInfo::move(const QString& key, std::vector<QFileInfo>& files) {
    XMutexLocker lock(&mutex);
    // The first list wins: for a known key, files stays with the caller unchanged. A new entry
    // gets no flag, so tryGet finds it only with hidden false.
    if (mapDir.find(key) != mapDir.end()) return;
    mapDir.emplace(key, std::move(files));
}

std::vector<QFileInfo> XCacheDirInfo::get(const QString& key) const {
    XMutexLocker lock(&mutex);
    auto it = mapDir.find(key);
    return it == mapDir.end() ? std::vector<QFileInfo>() : it->second;
}

bool XCacheDirInfo::tryGet(const QString& key, bool hidden, std::vector<QFileInfo>& files,
                           std::vector<LeftOutEntry>* leftOut,
                           std::vector<FolderStamp>* stamps) const {
    XMutexLocker lock(&mutex);
    auto it = mapDir.find(key);
    if (it == mapDir.end()) return false;
    // An entry stored with the other flag is a miss, and the outputs stay untouched.
    if ((setHidden.count(key) != 0) != hidden) return false;
    files = it->second;
    if (leftOut != nullptr) {
        const auto names = mapLeftOut.find(key);
        *leftOut = names == mapLeftOut.end() ? std::vector<LeftOutEntry>() : names->second;
    }
    if (stamps != nullptr) {
        const auto folders = mapStamps.find(key);
        *stamps = folders == mapStamps.end() ? std::vector<FolderStamp>() : folders->second;
    }
    return true;
}

bool XCacheDirInfo::containsKey(const QString& key) const {
    XMutexLocker lock(&mutex);
    return mapDir.find(key) != mapDir.end();
}

int XCacheDirInfo::countEntries() const {
    XMutexLocker lock(&mutex);
    return static_cast<int>(mapDir.size());
}

void XCacheDirInfo::deleteEntry(const QString& key) {
    if (key.isEmpty()) {
        logErrorF("XCacheDirInfo::deleteEntry, key is empty or null !");
        return;
    }
    // A flag left behind would make a later move under this key read as hidden.
    XMutexLocker lock(&mutex);
    mapDir.erase(key);
    setHidden.erase(key);
    mapLeftOut.erase(key);
    mapStamps.erase(key);
}

void XCacheDirInfo::clear() {
    XMutexLocker lock(&mutex);
    mapDir.clear();
    setHidden.clear();
    mapLeftOut.clear();
    mapStamps.clear();
}

void XCacheDirInfo::show(unsigned indent) const {
    XMutexLocker lock(&mutex);
    logDebugF(indent, "XCacheDirInfo, map entries:$", static_cast<int>(mapDir.size()));
    for (const auto& entry : mapDir)
        logDebugF(indent, "elements [$] - key '$'", static_cast<int>(entry.second.size()),
                  entry.first);
}

}  // namespace vek
