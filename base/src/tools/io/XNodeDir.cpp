/*
 * Builds a tree of folder and file nodes from the disk, then prints, flattens and searches it.
 * Both scanDir overloads create a root, put the settings and counters into a Listing and let
 * listDir recurse, and the caller receives the root. scanDirSpecial reuses this to fill an
 * existing folder by one level. A folder carries two states: whether it was read, and whether it
 * is collapsed, which hides its contents from show and fillVector but not from search.
 */
#include "vek/XNodeDir.h"

#include "vek/ExitHandling.h"
#include "vek/FileTools.h"
#include "vek/FormatHelpers.h"
#include "vek/LogLevel.h"
#include "vek/Platform.h"
#include "vek/SearchFilter.h"
#include "vek/XNodeFile.h"
#include "vek/inline/Logger_inline.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <typeinfo>

namespace vek {

namespace {

// listDir stores the file size under this key and formatAttribute recognises it. XNodeFile reads
// the size through its own constant, so the two texts must stay equal.
const QString keySize = QStringLiteral("size");

// State of one scan, passed by reference through the recursion so that counters and chain are
// shared between levels. The extension set and the creator are held by reference and must outlive
// the scan.
struct Listing {
    bool withFiles;
    const QSet<QString>& extensions;
    const XDirFileCreator& creator;
    std::uint32_t dirs;
    std::uint32_t files;
    // Canonical paths of the folders being listed, from the start folder down: a folder met
    // again (a link back up) is not listed a second time.
    QStringList chain;
};

// canonical: the folder's canonical path, empty when it cannot be resolved.
void listDir(XNodeDir* node, const QString& path, const QString& canonical, std::int32_t depth,
             Listing& run) {
    // With depth 2 the start folder and its subfolders are listed; the folders below those get
    // here with 0 and remain nodes marked as not read.
    if (depth == 0) return;
    // Set before reading, so a folder that turns out empty or unreadable also counts as read.
    node->setDirRead(true);
    if (!canonical.isEmpty()) run.chain.append(canonical);

    // Hidden entries, folders included, are requested only together with files, so the folder
    // count can differ between the two modes. Without NoDotAndDotDot a folder would list itself
    // and its parent.
    const QDir::Filters filter =
        run.withFiles ? (QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)
                      : (QDir::Dirs | QDir::NoDotAndDotDot);
    const QFileInfoList entries =
        QDir(path).entryInfoList(filter, QDir::Name | QDir::IgnoreCase | QDir::DirsFirst);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            // Counted before addNode, so the total covers entries met on disk, including one
            // refused as a duplicate.
            ++run.dirs;
            XNodeDir* dir = run.creator.createNodeDir(entry.fileName());
            if (dir == nullptr) VEK_NULL_FATAL(QStringLiteral("nDir == NULL"));
            if (!node->addNode(dir, true)) {
                delete dir;  // refused as a duplicate: not part of the tree
                continue;
            }
            dir->setPath(entry.absoluteFilePath());
            // A negative depth lists the start folder alone; counting down from it would never
            // meet the zero that ends the recursion.
            if (depth <= 0) continue;
            // Links are resolved here. If /a/b/up points to /a, the chain holds /a and /a/b, the
            // target /a is found in it, and "up" stays in the tree unread.
            const QString target = entry.canonicalFilePath();
            if (!target.isEmpty() && run.chain.contains(target)) {
                logWarningF("XDir::scanDir, '$' leads back to '$', not listed again",
                            entry.absoluteFilePath(), target);
                continue;
            }
            listDir(dir, entry.absoluteFilePath(), target, depth - 1, run);
            continue;
        }
        // suffix() is the part after the last dot, so "x.tar.GZ" is looked up as "gz". The set
        // must hold lower-case names without a dot; an empty set admits every file.
        if (!run.extensions.isEmpty() && !run.extensions.contains(entry.suffix().toLower()))
            continue;
        ++run.files;
        XNodeFile* file = run.creator.createNodeFile(entry.fileName());
        if (file == nullptr) VEK_NULL_FATAL(QStringLiteral("nFile == NULL"));
        if (!node->addNode(file, true)) {
            delete file;
            continue;
        }
        file->setPath(entry.absoluteFilePath());
        file->setULong(keySize, quint64(entry.size()));
    }
    // Undoes the append above, so the chain holds ancestors only and two sibling links to the same
    // folder are both listed. Leaving the function between the two would break that balance.
    if (!canonical.isEmpty()) run.chain.removeLast();
}

QString withoutTrailingSlash(const QString& path) {
    return path.endsWith(QLatin1Char('/')) ? path.left(path.size() - 1) : path;
}

XNodeDir* makeRoot(const XDirFileCreator& creator, const QString& path) {
    // The trimmed path supplies both the node's name and its stored path: "/tmp/" is handled as
    // "/tmp".
    const QString trimmed = withoutTrailingSlash(path);
    XNodeDir* root = creator.createNodeDir(getPureFilename(trimmed));
    if (root == nullptr) VEK_NULL_FATAL(QStringLiteral("nDir == NULL"));
    root->setPath(trimmed);
    return root;
}

// "size: 1.234 bytes" when the value is a base-10 integer.
QString formatAttribute(const QString& key, const QString& value) {
    if (key == keySize) {
        bool ok = false;
        const qint64 n = value.toLongLong(&ok, 10);
        if (ok) return key + QStringLiteral(": ") + format1000(n) + QStringLiteral(" bytes");
    }
    // Also reached by a size that is not a number or exceeds a signed 64-bit integer; it is then
    // shown quoted like other attributes.
    return key + QStringLiteral(": '") + value + QLatin1Char('\'');
}

}  // namespace

// ---- factory -------------------------------------------------------------------------------

XDirFileCreator::~XDirFileCreator() = default;

// The new node belongs to the caller, and listDir deletes it if the tree refuses it. With an empty
// name setName is not called.
XNodeDir* XDirFileCreator::createNodeDir(const QString& name) const {
    auto* dir = new XNodeDir();
    if (!name.isEmpty()) dir->setName(name);
    return dir;
}

XNodeFile* XDirFileCreator::createNodeFile(const QString& name) const {
    auto* file = new XNodeFile();
    if (!name.isEmpty()) file->setName(name);
    return file;
}

// A null argument selects the shared standard creator, which must not be deleted through this
// pointer.
XDirScanParameter::XDirScanParameter(XDirFileCreator* c)
    : creator(c != nullptr ? c : &XDirFileCreator::creatorStandard) {}

// ---- folder node ---------------------------------------------------------------------------

XNodeDir::XNodeDir() {
    // typeid names this class explicitly, so an object of a derived class also gets this type
    // until it sets another.
    setType(deMangle(typeid(XNodeDir).name()));
    flags = FLAG_DIR;
}

XNodeDir::~XNodeDir() = default;

// An unread folder gives "[ name]"; a read one with three children gives "[+name]:3" when
// collapsed and "[-name]:3" when open.
QString XNodeDir::toString() const {
    if (!isDirRead()) return xprintF("[ $]", getName());
    return xprintF(isCollapsed() ? "[+$]:$" : "[-$]:$", getName(), countChildren());
}

void XNodeDir::show(unsigned int indent) const {
    if (!isDirRead()) {
        logDebugF(indent, "[ $]", getName());
        return;
    }
    if (isCollapsed()) {
        logDebugF(indent, "[+$]", getName());
        return;
    }
    logDebugF(indent, "[-$]", getName());
    for (const XNode* child : children())
        child->showContents(indent + 4, LOG_INFO, formatAttribute);
}

XNodeDir* XNodeDir::scanDir(const QString& path, XDirScanParameter& parameter) {
    // The field can be changed after construction, so null is handled here again.
    const XDirFileCreator& creator =
        parameter.creator != nullptr ? *parameter.creator : XDirFileCreator::creatorStandard;
    XNodeDir* root = makeRoot(creator, path);
    // The folder count starts at 1 for the root, which listDir does not count.
    Listing run{!parameter.dirsOnly, parameter.extensions, creator, 1, 0, {}};
    listDir(root, path, QFileInfo(path).canonicalFilePath(), parameter.maxDepth, run);
    parameter.countDirs = run.dirs;
    parameter.countFiles = run.files;
    logDebugF("XDir::scanDir, directories:$, files:$", run.dirs, run.files);
    return root;
}

// A null depth means 1000 levels, and null counters are skipped. creatorDirFile, when set, makes
// the root; the nodes below it come from the standard creator.
XNodeDir* XNodeDir::scanDir(const QString& path, std::uint32_t* dirCount, std::uint32_t* fileCount,
                            const std::int32_t* depth, bool withFiles,
                            const QSet<QString>& extensions) {
    const XDirFileCreator* rootCreator =
        creatorDirFile != nullptr ? creatorDirFile : &XDirFileCreator::creatorStandard;
    XNodeDir* root = makeRoot(*rootCreator, path);
    Listing run{withFiles, extensions, XDirFileCreator::creatorStandard, 1, 0, {}};
    listDir(root, path, QFileInfo(path).canonicalFilePath(), depth != nullptr ? *depth : 1000, run);
    if (dirCount != nullptr) *dirCount = run.dirs;
    if (fileCount != nullptr) *fileCount = run.files;
    return root;
}

void XNodeDir::scanDirSpecial(XNodeDir* folder) {
    if (folder == nullptr) VEK_NULL_FATAL(QStringLiteral("folder == NULL"));
    const QString path = folder->path();
    std::uint32_t dirs = 0;
    std::uint32_t files = 0;
    // One level is enough: the subfolders arrive unread and can be filled by a later call.
    const std::int32_t depth = 1;
    XNodeDir* temporary = scanDir(path, &dirs, &files, &depth, true, QSet<QString>());
    logDebugF("XDir::scanDirSpecial, read '$', dirs:$, files:$, total:$", path, dirs, files,
              dirs + files);
    // Entries the folder already has are refused as duplicates and destroyed with the
    // temporary root; the others move over.
    XNode::moveChildren(folder, temporary);
    folder->setDirRead(true);
    delete temporary;
}

// Appends in tree order, each folder ahead of its contents, without clearing the list. A collapsed
// subfolder is listed itself but its contents are not. The pointers still belong to the tree.
void XNodeDir::fillVector(std::vector<AbstractFile*>& list) {
    if (isCollapsed()) return;
    for (XNode* child : children()) {
        auto* file = dynamic_cast<AbstractFile*>(child);
        if (file == nullptr) continue;
        list.push_back(file);
        if (auto* dir = dynamic_cast<XNodeDir*>(file)) dir->fillVector(list);
    }
}

void XNodeDir::search(SearchFilter& filter) {
    for (XNode* child : children()) {
        // The filter is shared by the whole recursion, so a hit in a subfolder also stops the
        // loops of the folders above it.
        if (filter.firstOnly && filter.hasResult()) return;
        auto* file = dynamic_cast<AbstractFile*>(child);
        if (file == nullptr) continue;
        filter.match(file);
        if (auto* dir = dynamic_cast<XNodeDir*>(file)) dir->search(filter);
    }
}

QString XNodeDir::mapToFile(const QString& fileName) const {
    if (fileName.startsWith(QLatin1Char('/'))) return fileName;
    if (fileName.contains(QLatin1Char(':'))) {
        logWarningF("XDir::mapToFile, strFile contains drive Letter:, strFile '$'", fileName);
        return fileName;
    }
    // Just the last part of the name is searched, so "sub/a.txt" finds the first "a.txt" in tree
    // order, whatever its folder. No hit, or a folder as first hit, gives an empty string.
    SearchFileName filter(getPureFilename(fileName), false, false);
    filter.firstOnly = true;
    // The search only reads the tree.
    const_cast<XNodeDir*>(this)->search(filter);
    if (!filter.hasResult() || filter.results.front()->isDir()) return QString();
    return filter.results.front()->path();
}

}  // namespace vek
