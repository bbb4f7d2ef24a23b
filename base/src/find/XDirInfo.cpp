#include "vek/XDirInfo.h"

#include "PlatformFile.h"
#include "vek/FileTools.h"
#include "vek/FormatHelpers.h"
#include "vek/UndecodableNames.h"
#include "vek/QtConversions.h"
#include "vek/XCacheDirInfo.h"
#include "vek/XFileFilter.h"
#include "vek/inline/Logger_inline.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <random>
#include <system_error>
#include <thread>
#include <utility>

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

// A folder changed this shortly before it was listed may change again within the same tick of
// its file system's clock (coarse, or whole seconds on some file systems) without its times
// moving: such a listing is not trusted the next time.
constexpr qint64 kSettledNs = 2000000000;

// One stat per folder, far cheaper than listing it again.
bool listingCurrent(const std::vector<FolderStamp>& stamps) {
    for (const FolderStamp& stamp : stamps) {
        if (!stamp.settled) return false;
        platform::FileState now;
        if (!platform::fileState(QFile::encodeName(stamp.path), &now)) return false;
        if (now.device != stamp.device || now.inode != stamp.inode ||
            now.modifiedNs != stamp.modifiedNs || now.changedNs != stamp.changedNs)
            return false;
    }
    return true;
}

// With the calling thread at most eight threads, for a scan's walk and for the refresh of a
// listing served again; fewer on smaller machines, none on one core.
unsigned maxHelperThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 1 ? std::min(7u, cores - 1) : 0;
}

// The files a thread refreshes at a time.
constexpr std::size_t kRefreshShare = 1024;

// Reads every listed file's size, times and kind again (one stat each; a large listing on a
// few threads of its own): a file rewritten in place leaves its folder, and so its folder's
// stamp, as it was. False when a file listed is no file any more (gone, or its link broken:
// the listing no longer holds) or when cancel is set.
bool refreshFiles(std::vector<QFileInfo>& files, const std::atomic<bool>& cancel) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> gone{false};
    const auto work = [&files, &cancel, &next, &gone]() {
        for (;;) {
            const std::size_t from = next.fetch_add(kRefreshShare);
            if (from >= files.size() || gone.load() || cancel.load()) return;
            const std::size_t to = std::min(files.size(), from + kRefreshShare);
            for (std::size_t i = from; i < to; ++i) {
                QFileInfo& file = files[i];
                // Known since the walk: read without a stat, so the copy still shares it.
                const bool was = file.isFile();
                file.refresh();
                file.size();  // the one stat: size, times and kind
                if (was && !file.isFile()) {
                    gone.store(true);
                    return;
                }
            }
        }
    };
    const std::size_t shares = (files.size() + kRefreshShare - 1) / kRefreshShare;
    const std::size_t wanted = std::min<std::size_t>(maxHelperThreads(), shares / 2);
    std::vector<std::thread> helpers;
    for (std::size_t i = 0; i < wanted; ++i) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no more threads: go on with these
        }
    }
    work();
    for (std::thread& t : helpers) t.join();
    return !gone.load() && !cancel.load();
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
    arLeftOut = other.arLeftOut;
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
    arLeftOut.clear();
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
    std::vector<FolderStamp> stamps;
    if (cacheDir.tryGet(path, hiddenFiles, arFile, &arLeftOut, &stamps)) {
        // A search sees the folders as they are now: a listing whose folders changed since
        // (a file added, removed or renamed) is made again. Its files are taken as they are
        // now, with their sizes and times.
        if (listingCurrent(stamps) && refreshFiles(arFile, cancel)) {
            logDebugF("XDirInfo::scan_dir, <<<$>>> from cache", path);
            return;
        }
        if (!cancel.load())
            logDebugF("XDirInfo::scan_dir, <<<$>>> changed on disk, listed again", path);
        arFile.clear();
        arLeftOut.clear();
        stamps.clear();
    }
    recursiveDirLoop(QDir(path), true, &stamps);
    if (!cancel.load()) cacheDir.put(path, arFile, hiddenFiles, arLeftOut, stamps);
}

// One folder of a walk: its own files, and the subfolders to enter with the position in
// files before which each one's listing belongs.
struct XDirInfo::ScanNode {
    QString path;
    const ScanNode* parent = nullptr;
    bool known = false;  // state below is valid
    platform::FileState state;
    qint64 seenNs = 0;  // when state was read, before the folder was listed
    std::vector<QFileInfo> files;
    std::vector<LeftOutEntry> leftOut;  // see arLeftOut
    std::vector<std::pair<std::size_t, ScanNode*>> children;

    // Read before the folder is listed: a change after that moves its times.
    void readState(const QString& absolutePath) {
        known = platform::fileState(QFile::encodeName(absolutePath), &state);
        seenNs = platform::wallClockNs();
    }
};

// Lists the folders of one tree on the calling thread and, once the tree shows several folders
// waiting, on a few threads of its own (not a shared pool: the scan itself may run on one).
// Each folder is listed into its own node; the nodes are joined in listing order at the end,
// so the result does not depend on which thread listed what.
class XDirInfo::ScanWalk {
public:
    ScanWalk(XDirInfo& info, bool deep) : owner(info), recurse(deep) {}

    void run(ScanNode* root) {
        nodes.emplace_back(root);
        pending.push_back(root);
        std::size_t maxHelpers = maxHelperThreads();
        std::vector<std::thread> helpers;
        for (;;) {
            if (helpers.size() < maxHelpers) {
                bool more = false;
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    more = pending.size() >= 2;
                }
                if (more) {
                    try {
                        helpers.emplace_back([this] {
                            while (step()) {
                            }
                        });
                    } catch (const std::system_error&) {
                        maxHelpers = helpers.size();  // no more threads: go on with these
                    }
                }
            }
            if (!step()) break;
        }
        for (std::thread& t : helpers) t.join();
    }

    // Moves every listed file into out, depth first, each folder's own files interleaved with
    // its subfolders' listings in listing order; the left-out names into leftOut, a folder's
    // after its subfolders'; a stamp of every listed folder into stamps when given.
    void join(std::vector<QFileInfo>& out, std::vector<LeftOutEntry>& leftOut,
              std::vector<FolderStamp>* stamps) {
        std::size_t total = 0;
        for (const auto& node : nodes) total += node->files.size();
        out.reserve(out.size() + total);
        if (stamps != nullptr) {
            stamps->reserve(stamps->size() + nodes.size());
            for (const auto& node : nodes) stamps->push_back(stampOf(*node));
        }
        struct Frame {
            ScanNode* node;
            std::size_t child;
            std::size_t pos;
        };
        std::vector<Frame> stack{{nodes.front().get(), 0, 0}};
        while (!stack.empty()) {
            Frame& f = stack.back();
            ScanNode* node = f.node;
            const std::size_t upTo = f.child < node->children.size() ? node->children[f.child].first
                                                                     : node->files.size();
            for (; f.pos < upTo; ++f.pos) out.push_back(std::move(node->files[f.pos]));
            if (f.child == node->children.size()) {
                for (LeftOutEntry& e : node->leftOut) leftOut.push_back(std::move(e));
                stack.pop_back();
                continue;
            }
            ScanNode* next = node->children[f.child++].second;
            stack.push_back({next, 0, 0});
        }
    }

private:
    static FolderStamp stampOf(const ScanNode& node) {
        FolderStamp stamp;
        stamp.path = node.path;
        stamp.known = node.known;
        stamp.device = node.state.device;
        stamp.inode = node.state.inode;
        stamp.modifiedNs = node.state.modifiedNs;
        stamp.changedNs = node.state.changedNs;
        // Entries added, removed or renamed move the modification time; the status-change
        // time (owner, permissions) is compared but not waited for.
        stamp.settled = node.known && node.seenNs - node.state.modifiedNs >= kSettledNs;
        return stamp;
    }

    // Lists one waiting folder; false when there is nothing left to list or the scan is
    // cancelled.
    bool step() {
        ScanNode* node = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex);
            while (pending.empty() && busy > 0 && !owner.cancel.load()) changed.wait(lock);
            if (pending.empty() || owner.cancel.load()) return false;
            node = pending.back();
            pending.pop_back();
            ++busy;
        }
        owner.listFolder(*node, recurse);
        {
            std::lock_guard<std::mutex> lock(mutex);
            for (auto& child : node->children) nodes.emplace_back(child.second);
            // Last first: the first subfolder is listed next, as a plain descent would.
            for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
                pending.push_back(it->second);
            --busy;
        }
        changed.notify_all();
        return true;
    }

    XDirInfo& owner;
    const bool recurse;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<ScanNode*> pending;
    std::deque<std::unique_ptr<ScanNode>> nodes;  // every node, the root first
    int busy = 0;
};

void XDirInfo::recursiveDirLoop(const QDir& folder, bool recurse,
                                std::vector<FolderStamp>* stamps) {
    auto* root = new ScanNode;
    root->path = folder.path();
    root->readState(folder.absolutePath());
    ScanWalk walk(*this, recurse);
    walk.run(root);
    walk.join(arFile, arLeftOut, stamps);
}

void XDirInfo::listFolder(ScanNode& node, bool recurse) {
    QDir::Filters filters = QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot;
    if (hiddenFiles) filters |= QDir::Hidden;
    const QFileInfoList list = QDir(node.path).entryInfoList(filters, QDir::NoSort);
    // The toolkit drops what it cannot name or read: those are counted (a folder with all it
    // holds, for the summary; that walk stops with the scan) and named in the log.
    int error = 0;
    for (const UndecodableEntry& e : undecodableEntriesCounted(
             node.path, filters, [this]() { return cancel.load(); }, &error))
        node.leftOut.push_back({node.path + QLatin1Char('/') + escapedName(e.name), e.entries()});
    if (error != 0) node.leftOut.push_back({node.path, 1, true});
    node.files.reserve(static_cast<std::size_t>(list.size()));
    for (const QFileInfo& entry : list) {
        if (cancel.load()) return;
        if (entry.isDir() && recurse) {
            bytes.fetch_add(entry.size());
            countDirs.fetch_add(1);
            std::unique_ptr<ScanNode> child(new ScanNode);
            child->path = entry.absoluteFilePath();
            child->parent = &node;
            child->readState(child->path);
            bool cycle = false;
            if (child->known)
                for (const ScanNode* up = &node; up != nullptr && !cycle; up = up->parent)
                    cycle = up->known && up->state.device == child->state.device &&
                            up->state.inode == child->state.inode;
            // A link back to a folder on the way down would make the descent endless.
            if (cycle) continue;
            node.children.emplace_back(node.files.size(), child.release());
            continue;
        }
        countFiles.fetch_add(1);
        bytes.fetch_add(entry.size());
        node.files.push_back(entry);
    }
}

XFindStats XDirInfo::setup_filtered_files(const XFileFilter& filter, bool shuffle) {
    XFindStats result;
    arFiltered.clear();
    logDebugF("XDirInfo::setup_filtered_files, arFile:$", static_cast<qint64>(arFile.size()));
    qint64 sum = 0;
    std::size_t seen = 0;
    for (QFileInfo& entry : arFile) {
        // A cancelled scan's listing is partial and its result is dropped: the stop, the quit
        // among them, need not wait for the rest of the files to be filtered.
        if ((seen++ & 0xFFF) == 0 && cancel.load()) {
            arFiltered.clear();
            return XFindStats();
        }
        sum += entry.size();
        if (filter.match(entry)) arFiltered.push_back(&entry);
    }
    result.bytes.store(sum);
    result.filesTotal.store(static_cast<qint64>(arFile.size()));
    result.files.store(static_cast<qint64>(arFiltered.size()));
    for (const LeftOutEntry& e : arLeftOut)
        (e.unreadable ? result.unreadable : result.namesLeftOut) += e.entries;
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
    return ArrayView<const QFileInfo*>(const_cast<const QFileInfo* const*>(arFiltered.data()),
                                       arFiltered.size());
}

std::vector<QString> XDirInfo::get_text_extensions() const {
    return std::vector<QString>(textExtensions.begin(), textExtensions.end());
}

bool XDirInfo::isTextFile(const QString& fileName) const {
    return textExtensions.count(getFileExtension(fileName, true)) != 0;
}

std::vector<QFileInfo> XDirInfo::get_flat_directory_info(const QString& path) {
    const QDir::Filters filters = QDir::Files | QDir::AllDirs | QDir::Hidden | QDir::NoDotAndDotDot;
    const QFileInfoList list = QDir(path).entryInfoList(filters, QDir::DirsFirst);
    undecodableEntries(path, filters);  // no entry can name them: the log does
    return std::vector<QFileInfo>(list.begin(), list.end());
}

QString XDirInfo::toString() const {
    return QStringLiteral("dirs:") + format1000(countDirs.load()) + QStringLiteral(", files:") +
           format1000(countFiles.load()) + QStringLiteral(", bytes:") +
           formatBytes(static_cast<double>(bytes.load())) + QStringLiteral(", text files:") +
           format1000(static_cast<qint64>(arTextFiles.size())) + QStringLiteral(", text bytes:") +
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
