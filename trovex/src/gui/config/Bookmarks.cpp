/*
 * Keeps the bookmarks as an array of small trees under one key of a single in-memory store, and
 * moves that store to and from its file. Lookups go through find, which works directly on the
 * stored elements. Adding and removing copy the elements into a List, change it and rebuild the
 * array with to_tree, while a new title is written in place. None of these changes reaches the
 * disk before save is called.
 */
#include "gui/config/Bookmarks.h"

#include "gui/config/DamagedFile.h"

#include "vek/QtConversions.h"
#include "vek/XMem.h"
#include "vek/XTree.h"
#include "vek/XTreeArray.h"
#include "vek/XTypeSupporter.h"
#include "vek/XVal.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XTools.h"

#include <QApplication>
#include <QStyle>

namespace trovex {

const QString Bookmarks::fileName = QStringLiteral("scandor-bookmarks.bin");

namespace {

// These keys are also the names inside the saved file: with a changed key, bookmarks saved earlier
// would no longer be found.
const QString keyBookmarks = QStringLiteral("bookmarks");
const QString keyTitle = QStringLiteral("title");
const QString keyPath = QStringLiteral("path");

// The bookmark elements, or null when the store holds none.
vek::XTreeArray* elements() {
    vek::XTree& store = Bookmarks::tree();
    if (!store.containsKey(keyBookmarks)) return nullptr;
    const vek::XVal& value = store.getVal(keyBookmarks);
    if (!value.isArray()) return nullptr;
    auto* array = value.as<vek::XTreeArray>();
    // An empty array and one whose elements are no trees count as no bookmarks, so callers that
    // got a pointer may index the elements without further tests.
    if (array == nullptr || array->size() == 0 || array->getArrayAs<vek::XTree>() == nullptr)
        return nullptr;
    return array;
}

QString text(const vek::XTree& element, const QString& key) {
    // A missing key must not add an empty entry to the element.
    return element.containsKey(key) ? element.get<QString>(key, QString()) : QString();
}

// The first element whose path is exactly the text.
vek::XTree* find(const QString& path) {
    // The returned pointer leads into the stored array and is good only until to_tree or load
    // replaces it. The comparison is plain text: "/a" and "/a/" are two different bookmarks.
    vek::XTreeArray* array = elements();
    if (array == nullptr) return nullptr;
    vek::XTree* trees = array->getArrayAs<vek::XTree>();
    for (std::uint64_t i = 0; i < array->size(); ++i) {
        if (text(trees[i], keyPath) == path) return &trees[i];
    }
    return nullptr;
}

}  // namespace

vek::XTree& Bookmarks::tree() {
    static vek::XTree store;
    return store;
}

QFileInfo Bookmarks::file() { return vek::XTools::get_absolute_config_file_path(fileName); }

void Bookmarks::ini() {
    tree();
    load();
}

// The store is replaced only after a complete read. With a missing, empty or unreadable file it
// keeps what it held before.
void Bookmarks::load() {
    vek::logDebugF("Bookmarks::load");
    const QFileInfo info = file();
    const QString path = info.absoluteFilePath();
    if (!info.exists()) {
        vek::logDebugF("Bookmarks::load - empty ?");
        return;
    }
    // Only a regular file is read: a folder or a pipe in its place would fail or block.
    if (!info.isFile()) {
        vek::logWarningF("Bookmarks::load, '$' is no regular file, no bookmarks read", path);
        return;
    }
    if (info.size() == 0) {
        vek::logDebugF("Bookmarks::load - empty ?");
        return;
    }
    vek::XTree loaded;
    if (!loaded.loadFromFile(path, vek::XTypeSupporter::basicTypes())) {
        // The damaged file is kept aside, so the next save cannot silently lose it.
        set_aside_damaged(info, "Bookmarks::load");
        return;
    }
    vek::logDebugF("Bookmarks::load - ok");
    loaded.setFilename(QString());
    tree() = std::move(loaded);
    // Parent links are set once the tree is in its final place, as the local tree ends with this
    // function.
    tree().set_parent_recursive();
}

bool Bookmarks::save() {
    vek::logDebugF("Bookmarks::save");
    vek::XMem block = tree().createMem(vek::XTypeSupporter::basicTypes());
    // A block that is empty or not OK is never written, so the existing file stays as it is.
    if (block.length() == 0 || block.mem() == nullptr || !block.isOK()) {
        vek::logDebugF("Bookmarks::save, mem ?");
        return false;
    }
    const QFileInfo info = file();
    if (!block.saveToFile(info.absoluteFilePath(), 0)) {
        vek::logErrorF("Bookmarks::save <<<$>>>", vek::qt::toString(info));
        return false;
    }
    return true;
}

bool Bookmarks::has_bookmark(const QString& path) {
    // An element without a path reads as an empty text, so an empty search would match it in find.
    if (path.isEmpty()) return false;
    return find(path) != nullptr;
}

Bookmark Bookmarks::get_bookmark(const QString& path) {
    Bookmark result;
    if (const vek::XTree* element = find(path)) {
        result.path = path;
        result.title = text(*element, keyTitle);
    }
    return result;
}

void Bookmarks::add_bookmark(const Bookmark& bookmark) {
    // The path alone decides what counts as a duplicate: a known path with a new title is not
    // added, and set_bookmark is the way to change the title.
    if (has_bookmark(bookmark.path)) {
        vek::logDebugF("Bookmarks::add_bookmark, '$' => '$', already added !", bookmark.title,
                       bookmark.path);
        return;
    }
    vek::logDebugF("Bookmarks::add_bookmark, '$' => '$'", bookmark.title, bookmark.path);
    List list = from_tree();
    list.push_back(bookmark);
    to_tree(list);
}

void Bookmarks::set_bookmark(const Bookmark& bookmark) {
    vek::XTree* element = find(bookmark.path);
    if (element == nullptr) return;
    vek::logDebugF("Bookmarks::set_bookmark, got the right tree");
    // Written in place, so the order of the bookmarks and any further keys of the element stay. An
    // unknown path has already returned above.
    element->setString(keyTitle, bookmark.title);
}

void Bookmarks::remove_bookmark(const QString& path) {
    if (!has_bookmark(path)) {
        vek::logDebugF("Bookmarks::remove_bookmark, '$' ?", path);
        return;
    }
    List list = from_tree();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->path == path) {
            // Erasing makes the iterator invalid, so the loop has to end here; only the first
            // match goes.
            list.erase(it);
            break;
        }
    }
    to_tree(list);
}

Bookmarks::List Bookmarks::from_tree() {
    List list;
    vek::XTreeArray* array = elements();
    if (array == nullptr) {
        vek::logDebugF("Bookmarks::from_tree - empty");
        return list;
    }
    const vek::XTree* trees = array->getArrayAs<vek::XTree>();
    list.reserve(array->size());
    for (std::uint64_t i = 0; i < array->size(); ++i)
        list.push_back({text(trees[i], keyTitle), text(trees[i], keyPath)});
    return list;
}

// Builds the whole array anew from title and path, so pointers from find are invalid afterwards
// and other keys of the old elements are gone. An empty list stores an array of size 0, which
// elements() reports as null.
void Bookmarks::to_tree(const List& list) {
    vek::XTree& store = tree();
    if (store.containsKey(keyBookmarks)) store.erase(keyBookmarks);
    vek::XTreeArray array;
    vek::XTree* trees = array.createArray<vek::XTree>(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        trees[i].setString(keyTitle, list[i].title);
        trees[i].setString(keyPath, list[i].path);
    }
    vek::XVal value;
    value.setValMove(std::move(array));
    value.setCategory(vek::CAT_ARRAY);
    vek::XVal& slot = store.getMap()[keyBookmarks];
    slot = std::move(value);
    // The parent links follow the move into the map, since only there does the array have its
    // lasting address.
    slot.as<vek::XTreeArray>()->setParent(&store);
    slot.as<vek::XTreeArray>()->setParentToChildren();
}

QString Bookmarks::to_string(const Bookmark& bookmark) {
    return bookmark.title + QLatin1Char(',') + bookmark.path;
}

QIcon Bookmarks::icon(const Bookmark& bookmark) {
    const QFileInfo info(bookmark.path);
    if (info.exists()) return vek::XTools::get_file_icon_association(info);
    // The system gives no icon for a path that is gone: show that it is gone.
    return QIcon::fromTheme(QStringLiteral("image-missing"),
                            QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning));
}

}  // namespace trovex
