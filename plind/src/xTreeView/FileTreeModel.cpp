#include "vek/plind/FileTreeModel.h"

#include "vek/GuiThread.h"
#include "vek/UndecodableNames.h"
#include "vek/XThreadPool.h"
#include "vek/plind/CannotRead.h"

#include <QDateTime>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <atomic>

namespace vek {

namespace {
// What one turn of the event loop takes in of a listing, by rows and by time.
constexpr std::size_t kSliceRows = 2000;
constexpr qint64 kSliceNs = 8 * 1000 * 1000;
// Changes come in bursts (a copy, an unpacked archive): one listing after the burst.
constexpr int kChangeDelayMs = 50;
}  // namespace

struct FileTreeModel::Entry {
    QString name;
    bool dir = false;
    QString problem;  // why a folder cannot be listed; empty when it can
};

struct FileTreeModel::Details {
    qint64 size = 0;
    QDateTime modified;
    QString type;
    QIcon icon;
};

struct FileTreeModel::Node {
    enum class State { Unlisted, Listing, Listed };

    QString name;
    Node* parent = nullptr;
    int row = 0;
    bool dir = false;
    // Why the folder cannot be listed: it has no expand arrow, and its row says why.
    QString problem;
    bool watched = false;
    State state = State::Unlisted;
    // Changed on disk while its listing ran: listed again once this listing is in.
    bool changedWhileListing = false;
    std::shared_ptr<std::atomic<bool>> cancel;  // of the listing running for the folder
    std::vector<Entry> pending;                 // sorted rows still to take in
    std::size_t pendingNext = 0;
    std::vector<std::unique_ptr<Node>> children;  // in the order of the rows
    mutable std::unique_ptr<Details> details;     // read when a row shows them
};

namespace {

// Folders first, then names regardless of case; the exact name only orders names that differ
// in case alone, so that every listing comes out the same.
int compareEntries(bool aDir, const QString& a, bool bDir, const QString& b) {
    if (aDir != bDir) return aDir ? -1 : 1;
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    return folded != 0 ? folded : QString::compare(a, b, Qt::CaseSensitive);
}

}  // namespace

FileTreeModel::FileTreeModel(QObject* parent) : QAbstractItemModel(parent), top(new Node) {
    top->dir = true;
    top->state = Node::State::Listed;
    auto slash = std::make_unique<Node>();
    slash->name = QStringLiteral("/");
    slash->parent = top.get();
    slash->dir = true;
    top->children.push_back(std::move(slash));
    sliceTimer.setSingleShot(true);
    connect(&sliceTimer, &QTimer::timeout, this, [this]() { takeSlices(); });
    changeTimer.setSingleShot(true);
    changeTimer.setInterval(kChangeDelayMs);
    connect(&changeTimer, &QTimer::timeout, this, [this]() { relistChanged(); });
    connect(&watcher, &QFileSystemWatcher::directoryChanged, this,
            [this](const QString& path) { changed(path); });
}

FileTreeModel::~FileTreeModel() {
    // Listings still running on the pool find their token gone and drop their rows.
    life.reset();
    forget(top.get());
}

FileTreeModel::Node* FileTreeModel::nodeOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : top.get();
}

QModelIndex FileTreeModel::indexOf(const Node* node, int column) const {
    if (node == nullptr || node == top.get()) return QModelIndex();
    return createIndex(node->row, column, const_cast<Node*>(node));
}

QString FileTreeModel::pathOf(const Node* node) const {
    if (node == nullptr || node == top.get()) return QString();
    QStringList parts;
    for (const Node* n = node; n->parent != top.get(); n = n->parent) parts.prepend(n->name);
    return QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

FileTreeModel::Node* FileTreeModel::nodeAt(const QString& path, bool create) {
    if (path.isEmpty()) return nullptr;
    QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
    if (!clean.startsWith(QLatin1Char('/'))) clean = QFileInfo(clean).absoluteFilePath();
    const auto find = [](Node* folder, const QString& name) -> Node* {
        for (const bool dir : {true, false}) {
            const auto at = std::lower_bound(
                folder->children.begin(), folder->children.end(), name,
                [dir](const std::unique_ptr<Node>& child, const QString& wanted) {
                    return compareEntries(child->dir, child->name, dir, wanted) < 0;
                });
            if (at != folder->children.end() && (*at)->dir == dir && (*at)->name == name)
                return at->get();
        }
        return nullptr;
    };
    Node* node = top->children.front().get();
    QString sofar;
    for (const QString& name : clean.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        sofar += QLatin1Char('/') + name;
        Node* found = find(node, name);
        if (found == nullptr) {
            if (!create) return nullptr;
            const QFileInfo info(sofar);
            if (!info.exists()) return nullptr;
            const Entry entry{name, info.isDir(), QString()};
            insertEntries(node, &entry, &entry + 1);
            found = find(node, name);
            if (found == nullptr) return nullptr;
        }
        node = found;
    }
    return node;
}

QModelIndex FileTreeModel::index(const QString& path, int column) const {
    // Entering the rows on the way changes the model, as the toolkit's own model does here.
    return indexOf(const_cast<FileTreeModel*>(this)->nodeAt(path, true), column);
}

QModelIndex FileTreeModel::setRootPath(const QString& path) {
    const QString clean =
        path.isEmpty() ? QStringLiteral("/") : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    Node* former = root.isEmpty() || clean == root ? nullptr : nodeAt(root, false);
    // The former root's rows are of no use now; it is listed again when it shows.
    if (former != nullptr && (former->state == Node::State::Listing || !former->pending.empty())) {
        stopListing(former);
        former->state = Node::State::Unlisted;
    }
    Node* node = nodeAt(clean, true);
    if (node != nullptr && node->dir && node->state == Node::State::Unlisted) startListing(node);
    if (clean != root) {
        root = clean;
        emit rootPathChanged(root);
    }
    return indexOf(node);
}

QFileInfo FileTreeModel::fileInfo(const QModelIndex& index) const {
    return index.isValid() ? QFileInfo(filePath(index)) : QFileInfo();
}

QString FileTreeModel::filePath(const QModelIndex& index) const {
    return index.isValid() ? pathOf(nodeOf(index)) : QString();
}

QString FileTreeModel::fileName(const QModelIndex& index) const {
    return index.isValid() ? nodeOf(index)->name : QString();
}

bool FileTreeModel::isDir(const QModelIndex& index) const { return nodeOf(index)->dir; }

bool FileTreeModel::isListed(const QModelIndex& index) const {
    const Node* node = nodeOf(index);
    return node->state == Node::State::Listed && node->pending.empty();
}

void FileTreeModel::setFilter(QDir::Filters wanted) {
    if (wanted == filters) return;
    filters = wanted;
    std::vector<Node*> stack{top->children.front().get()};
    while (!stack.empty()) {
        Node* node = stack.back();
        stack.pop_back();
        // A folder not listed may hold listed ones: entered on the way to a root.
        if (node->state != Node::State::Unlisted) startListing(node);
        for (const auto& child : node->children)
            if (child->dir) stack.push_back(child.get());
    }
}

void FileTreeModel::startListing(Node* folder) {
    stopListing(folder);
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    folder->cancel = cancel;
    folder->state = Node::State::Listing;
    const QString path = pathOf(folder);
    // Watched before it is read: a change between the read and the watch would be lost.
    if (!folder->watched) folder->watched = watcher.addPath(path);
    const QDir::Filters wanted = filters;
    const std::weak_ptr<int> alive = life;
    XThreadPool::start_function_global([this, alive, cancel, path, wanted]() {
        auto entries = std::make_shared<std::vector<Entry>>();
        QDirIterator it(path, wanted);
        while (it.hasNext()) {
            if (cancel->load()) return;
            it.next();
            const QFileInfo info = it.fileInfo();
            Entry entry{it.fileName(), info.isDir(), QString()};
            // A folder that cannot be listed gets no arrow that would open onto nothing.
            if (entry.dir && !info.isReadable()) entry.problem = readProblem(it.filePath());
            entries->push_back(std::move(entry));
        }
        // No row can name what the toolkit cannot: the log does (the names only: what such a
        // folder holds is no business of a listing).
        int error = 0;
        undecodableEntries(path, wanted, &error);
        auto problem = std::make_shared<QString>(error != 0 ? readProblem(path) : QString());
        std::sort(entries->begin(), entries->end(), [](const Entry& a, const Entry& b) {
            return compareEntries(a.dir, a.name, b.dir, b.name) < 0;
        });
        if (cancel->load()) return;
        // The kernel's hand-over to the GUI thread, which the thread sanitizer is told of.
        qt::run_in_Gui_Thread(
            [this, alive, cancel, path, entries, problem]() {
                if (alive.expired() || cancel->load()) return;
                listed(path, cancel, *entries, *problem);
            },
            0);
    });
}

void FileTreeModel::stopListing(Node* folder) {
    if (folder->cancel) folder->cancel->store(true);
    folder->cancel.reset();
    folder->changedWhileListing = false;
    folder->pending.clear();
    folder->pendingNext = 0;
    waiting.erase(std::remove(waiting.begin(), waiting.end(), folder), waiting.end());
}

void FileTreeModel::listed(const QString& path, const std::shared_ptr<void>& token,
                           std::vector<Entry>& entries, const QString& problem) {
    Node* folder = nodeAt(path, false);
    if (folder == nullptr || folder->cancel != token) return;
    folder->cancel.reset();
    setProblem(folder, problem);
    // Rows both here and in the listing stay (their indexes with them); the others go, and the
    // listing's new entries wait to be taken in by slices.
    std::vector<char> keep(folder->children.size(), 0);
    std::vector<Entry> added;
    // A folder listed for the first time takes the whole listing as it is.
    std::size_t i = 0;
    std::size_t j = 0;
    if (folder->children.empty()) {
        added = std::move(entries);
        j = added.size();
    }
    while (j < entries.size()) {
        const int order = i < folder->children.size()
                              ? compareEntries(folder->children[i]->dir, folder->children[i]->name,
                                               entries[j].dir, entries[j].name)
                              : 1;
        if (order == 0) {
            setProblem(folder->children[i].get(), entries[j].problem);
            keep[i++] = 1;
            ++j;
        } else if (order < 0) {
            ++i;
        } else {
            added.push_back(std::move(entries[j++]));
        }
    }
    dropRows(folder, keep);
    // Sizes and dates of the rows that stay may have changed: read again when shown.
    for (const auto& child : folder->children) {
        if (!child->details) continue;
        child->details.reset();
        emit dataChanged(indexOf(child.get(), 1), indexOf(child.get(), 3));
    }
    folder->pending = std::move(added);
    folder->pendingNext = 0;
    waiting.erase(std::remove(waiting.begin(), waiting.end(), folder), waiting.end());
    waiting.push_back(folder);
    // The first rows come with this turn, the rest in the next ones.
    takeSlices();
}

void FileTreeModel::takeSlices() {
    QElapsedTimer clock;
    clock.start();
    std::size_t budget = kSliceRows;
    while (!waiting.empty() && budget > 0 && clock.nsecsElapsed() < kSliceNs) {
        Node* folder = waiting.front();
        const std::size_t from = folder->pendingNext;
        const std::size_t to = std::min(folder->pending.size(), from + budget);
        insertEntries(folder, folder->pending.data() + from, folder->pending.data() + to);
        budget -= to - from;
        // A slot of the insertion may have stopped the listing.
        if (waiting.empty() || waiting.front() != folder) continue;
        folder->pendingNext = to;
        if (to < folder->pending.size()) continue;
        folder->pending.clear();
        folder->pending.shrink_to_fit();
        folder->pendingNext = 0;
        folder->state = Node::State::Listed;
        waiting.erase(waiting.begin());
        const QString path = pathOf(folder);
        if (std::exchange(folder->changedWhileListing, false)) changed(path);
        emit directoryLoaded(path);
    }
    if (!waiting.empty()) sliceTimer.start(0);
}

void FileTreeModel::insertEntries(Node* folder, const Entry* first, const Entry* last) {
    // Each run of entries that falls between the same two rows goes in with one signal. The
    // runs hold copies: a slot of a signal may drop the folder's waiting entries.
    struct Run {
        std::size_t at;
        std::vector<Entry> entries;
    };
    std::vector<Run> runs;
    auto& children = folder->children;
    for (const Entry* e = first; e != last; ++e) {
        std::size_t pos = children.size();
        // A listing comes in order: its entries mostly go after the last row.
        if (!children.empty() &&
            compareEntries(children.back()->dir, children.back()->name, e->dir, e->name) >= 0) {
            const auto at = std::lower_bound(
                children.begin(), children.end(), e,
                [](const std::unique_ptr<Node>& child, const Entry* wanted) {
                    return compareEntries(child->dir, child->name, wanted->dir, wanted->name) < 0;
                });
            // Already in: entered for a path before the listing came.
            if ((*at)->dir == e->dir && (*at)->name == e->name) continue;
            pos = static_cast<std::size_t>(at - children.begin());
        }
        if (runs.empty() || runs.back().at != pos) runs.push_back(Run{pos, {}});
        runs.back().entries.push_back(*e);
    }
    std::size_t shift = 0;
    const QModelIndex parent = indexOf(folder);
    for (const Run& run : runs) {
        const std::size_t at = run.at + shift;
        const std::size_t count = run.entries.size();
        beginInsertRows(parent, int(at), int(at + count - 1));
        std::vector<std::unique_ptr<Node>> fresh;
        fresh.reserve(count);
        for (const Entry& e : run.entries) {
            auto node = std::make_unique<Node>();
            node->name = e.name;
            node->dir = e.dir;
            node->problem = e.problem;
            if (!e.problem.isEmpty()) node->state = Node::State::Listed;
            node->parent = folder;
            fresh.push_back(std::move(node));
        }
        children.insert(children.begin() + std::ptrdiff_t(at),
                        std::make_move_iterator(fresh.begin()),
                        std::make_move_iterator(fresh.end()));
        for (std::size_t r = at; r < children.size(); ++r) children[r]->row = int(r);
        endInsertRows();
        shift += count;
    }
}

void FileTreeModel::setProblem(Node* node, const QString& problem) {
    if (node->problem == problem) return;
    node->problem = problem;
    if (!problem.isEmpty()) {
        // Nothing to list: no listing is asked for when it is opened.
        if (node->state == Node::State::Unlisted) node->state = Node::State::Listed;
    } else if (node->state == Node::State::Listed) {
        // Readable again: an opened folder shows its rows now, a closed one lists them anew.
        startListing(node);
    }
    // The view takes the row's arrow anew with its data.
    const QModelIndex index = indexOf(node);
    if (index.isValid()) emit dataChanged(index, index);
}

void FileTreeModel::dropRows(Node* folder, const std::vector<char>& keep) {
    auto& children = folder->children;
    const QModelIndex parent = indexOf(folder);
    // From the end, so that the rows before a range keep their numbers.
    std::size_t end = children.size();
    while (end > 0) {
        if (keep[end - 1]) {
            --end;
            continue;
        }
        std::size_t begin = end - 1;
        while (begin > 0 && !keep[begin - 1]) --begin;
        beginRemoveRows(parent, int(begin), int(end - 1));
        for (std::size_t r = begin; r < end; ++r) forget(children[r].get());
        children.erase(children.begin() + std::ptrdiff_t(begin),
                       children.begin() + std::ptrdiff_t(end));
        for (std::size_t r = begin; r < children.size(); ++r) children[r]->row = int(r);
        endRemoveRows();
        end = begin;
    }
}

void FileTreeModel::forget(Node* node) {
    std::vector<Node*> stack{node};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (!n->dir) continue;
        stopListing(n);
        if (n->watched) watcher.removePath(pathOf(n));
        n->watched = false;
        for (const auto& child : n->children) stack.push_back(child.get());
    }
}

void FileTreeModel::changed(const QString& path) {
    changedFolders.insert(path);
    if (!changeTimer.isActive()) changeTimer.start();
}

void FileTreeModel::relistChanged() {
    const QSet<QString> folders = std::exchange(changedFolders, QSet<QString>());
    // The watcher lets go of a folder that is removed: one made again under its name is a new
    // folder to watch.
    const QStringList watching = watcher.directories();
    const QSet<QString> stillWatched(watching.begin(), watching.end());
    for (const QString& path : folders) {
        Node* folder = nodeAt(path, false);
        if (folder == nullptr) continue;
        if (!stillWatched.contains(path)) folder->watched = false;
        // A listing started again at every change would never end in a busy folder: the one
        // running finishes, and the next follows it.
        if (folder->state == Node::State::Listing)
            folder->changedWhileListing = true;
        else if (folder->state == Node::State::Listed)
            startListing(folder);
    }
}

QModelIndex FileTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const Node* folder = nodeOf(parent);
    if (row < 0 || column < 0 || column >= 4 || std::size_t(row) >= folder->children.size())
        return QModelIndex();
    return createIndex(row, column, folder->children[std::size_t(row)].get());
}

QModelIndex FileTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) return QModelIndex();
    return indexOf(nodeOf(child)->parent);
}

int FileTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0) return 0;
    return int(nodeOf(parent)->children.size());
}

int FileTreeModel::columnCount(const QModelIndex& parent) const {
    return parent.column() > 0 ? 0 : 4;
}

bool FileTreeModel::hasChildren(const QModelIndex& parent) const {
    if (parent.column() > 0) return false;
    // Every folder, listed or not, as the toolkit's model has it: its arrow shows at once. One
    // that cannot be listed has none.
    const Node* node = nodeOf(parent);
    return node->dir && node->problem.isEmpty();
}

bool FileTreeModel::canFetchMore(const QModelIndex& parent) const {
    const Node* node = nodeOf(parent);
    return node->dir && node->state == Node::State::Unlisted;
}

void FileTreeModel::fetchMore(const QModelIndex& parent) {
    Node* node = nodeOf(parent);
    if (node->dir && node->state == Node::State::Unlisted) startListing(node);
}

const FileTreeModel::Details& FileTreeModel::details(const Node* node) const {
    if (!node->details) {
        const QFileInfo info(pathOf(node));
        auto d = std::make_unique<Details>();
        d->size = info.size();
        d->modified = info.lastModified();
        d->type = icons.type(info);
        d->icon = icons.icon(info);
        node->details = std::move(d);
    }
    return *node->details;
}

QVariant FileTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return QVariant();
    const Node* node = nodeOf(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case 0: return node->name;
        case 1:
            return node->dir ? QString() : QLocale::system().formattedDataSize(details(node).size);
        case 2: return details(node).type;
        case 3: return QLocale::system().toString(details(node).modified, QLocale::ShortFormat);
        default: return QVariant();
        }
    case Qt::DecorationRole:
        if (index.column() == 0) return details(node).icon;
        return QVariant();
    case Qt::TextAlignmentRole:
        if (index.column() == 1) return QVariant(Qt::AlignTrailing | Qt::AlignVCenter);
        return QVariant();
    case Qt::ToolTipRole:
        if (node->problem.isEmpty()) return QVariant();
        return xtCannotRead(node->problem, pathOf(node));
    case FilePathRole: return pathOf(node);
    case FileNameRole: return node->name;
    default: return QVariant();
    }
}

bool FileTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != 0 || role != Qt::EditRole || readOnly) return false;
    Node* node = nodeOf(index);
    const QString name = value.toString();
    if (name.isEmpty() || name.contains(QLatin1Char('/'))) return false;
    if (name == node->name) return true;
    Node* folder = node->parent;
    const QString folderPath = pathOf(folder);
    if (!QDir(folderPath).rename(node->name, name)) return false;
    std::vector<char> keep(folder->children.size(), 1);
    keep[std::size_t(node->row)] = 0;
    dropRows(folder, keep);
    nodeAt(QDir(folderPath).filePath(name), true);
    return true;
}

QVariant FileTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return QAbstractItemModel::headerData(section, orientation, role);
    if (role == Qt::DecorationRole && section == 0) {
        // Room for the rows' icons above them.
        QImage space(16, 1, QImage::Format_ARGB32_Premultiplied);
        space.fill(Qt::transparent);
        return space;
    }
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft);
    if (role != Qt::DisplayRole) return QVariant();
    switch (section) {
    case 0: return tr("Name");
    case 1: return tr("Size");
    case 2: return tr("Type");
    case 3: return tr("Date Modified");
    default: return QVariant();
    }
}

Qt::ItemFlags FileTreeModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags result = QAbstractItemModel::flags(index);
    if (!index.isValid()) return result;
    const Node* node = nodeOf(index);
    result |= Qt::ItemIsDragEnabled;
    if (!readOnly && index.column() == 0) result |= Qt::ItemIsEditable;
    if (!node->dir) result |= Qt::ItemNeverHasChildren;
    return result;
}

QStringList FileTreeModel::mimeTypes() const { return {QStringLiteral("text/uri-list")}; }

QMimeData* FileTreeModel::mimeData(const QModelIndexList& indexes) const {
    QList<QUrl> urls;
    for (const QModelIndex& index : indexes)
        if (index.column() == 0) urls << QUrl::fromLocalFile(filePath(index));
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

}  // namespace vek
