/*
 * Stores values under string keys and keeps the parent pointers that XObject::path() relies on.
 * Nested trees, links and arrays live inside the values, so moving a tree changes the address
 * their parent pointers should hold; set_parent_recursive() restores them after a move. Typed
 * getters fall back to a default when a key is missing or holds another type. Other lookups return
 * null, a new entry or a shared empty array instead, so callers must know which kind they use.
 */
#include "vek/XTree.h"

#include "vek/ExitHandling.h"
#include "vek/XByteArray.h"
#include "vek/XTreeArray.h"
#include "vek/inline/Logger_inline.h"

#include <QByteArray>

#include <climits>
#include <cstring>
#include <utility>

namespace vek {

std::atomic<bool> XTree::flagDebug{false};

XTree::XTree() {
    if (is_debug()) logDebugF("XTree::XTree");
}

XTree::XTree(XTree&& other) noexcept
    : XObject(), entries_(std::move(other.entries_)), filename_(std::move(other.filename_)) {
    if (is_debug()) logDebugF("XTree::XTree()  MOVE");
    // A moved-from container is only guaranteed to be valid, not empty, so it is cleared
    // explicitly.
    other.entries_.clear();
    other.filename_.clear();
    _swapObject(other);
    // The children still name the source as parent; without this step their paths would run
    // through the wrong tree.
    set_parent_recursive();
}

XTree& XTree::operator=(XTree&& other) noexcept {
    if (flagDebug.load()) logDebugF("XTree::operator=  MOVE");
    if (this == &other) return *this;
    // Content, filename, flags and parent pointer all change places, so neither side's entries are
    // destroyed here.
    _swap(other);
    set_parent_recursive();
    // The old content now lives in the other tree until it is destroyed.
    other.set_parent_recursive();
    return *this;
}

XTree::~XTree() {
    if (is_debug()) logDebugF("XTree::~XTree");
}

QString XTree::getTypeAsString() const { return str_XTree; }

QString XTree::getType() const { return XTypeSet::str_XTree; }

void XTree::_move(XTree& other) {
    // The old entries go first, so the swap leaves the other tree empty. Filename, flags and
    // parents are not touched: moved children keep their old parent until set_parent_recursive()
    // runs.
    entries_.clear();
    std::swap(entries_, other.entries_);
}

void XTree::_swap(XTree& other) {
    _swapObject(other);
    std::swap(entries_, other.entries_);
    std::swap(filename_, other.filename_);
}

void XTree::clear() {
    if (is_debug()) logDebugF("XTree::clear");
    // Destroys the values, so pointers and references to them become invalid; the filename stays.
    entries_.clear();
}

// Makes this tree the parent of each tree, link and non-empty array it holds, and descends into
// nested trees. It must run after any operation that gives the entries a new owner.
void XTree::set_parent_recursive() {
    for (auto& entry : entries_) {
        XObject* object = entry.second.object();
        // Values that hold no XObject have no parent pointer to set.
        if (object == nullptr) continue;
        if (auto* tree = dynamic_cast<XTree*>(object)) {
            tree->setParent(this);
            tree->set_parent_recursive();
        } else if (auto* link = dynamic_cast<XLink*>(object)) {
            link->setParent(this);
        } else if (auto* array = dynamic_cast<XTreeArray*>(object)) {
            if (array->size() == 0) continue;
            array->setParent(this);
            // Elements that are trees or links need parents of their own, so a missing element
            // block is fatal before the array passes itself on to them.
            if ((array->isCategoryTree() || array->isCategoryLink()) &&
                array->getArray() == nullptr) {
                VEK_NULL_FATAL(QStringLiteral("ar == NULL"));
            }
            array->setParentToChildren();
        }
    }
}

// Returns a reference in every case. Pass found to learn whether the key existed; without it, a
// miss is logged a second time.
XVal& XTree::getVal(const QString& key, bool* found) {
    const auto it = entries_.find(key);
    if (it != entries_.end()) {
        if (found != nullptr) *found = true;
        return it->second;
    }
    logErrorF("XTree::get, key '$' ???", key);
    if (found != nullptr) {
        *found = false;
    } else {
        logErrorF("XTree::getVal, key '$' not found - attention !", key);
    }
    // A missing key is inserted with a default value to have something to refer to, so this lookup
    // can enlarge the tree.
    return entries_[key];
}

const XVal& XTree::getVal(const QString& key, bool* found) const {
    const auto it = entries_.find(key);
    if (it != entries_.end()) {
        if (found != nullptr) *found = true;
        return it->second;
    }
    if (found != nullptr) {
        *found = false;
    } else {
        logErrorF("XTree::getVal, key '$' not found - attention !", key);
    }
    return entries_[key];
}

// Returns the stored text only if the value really is a QString. Nothing is converted: a key
// holding the integer 5 gives the default, not "5".
template <>
QString XTree::get<QString>(const QString& key, const QString& defaultValue) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) {
        if (is_debug()) {
            logDebugF("XTree::get<QString> - specialized, '$' not found, return default object:'$'",
                      key, defaultValue);
        }
        return defaultValue;
    }
    const XVal& value = it->second;
    if (value.isArray()) {
        if (is_debug())
            logWarningF("XTree::get<QString> - specialized,, object is Array, return tDefault");
        return defaultValue;
    }
    if (value.isTree()) {
        if (is_debug())
            logWarningF("XTree::get<QString> - specialized,, object is Tree, return tDefault");
        return defaultValue;
    }
    const QString* text = value.as<QString>();
    if (text == nullptr) {
        // Logged even without the debug flag, unlike a missing key, since a wrong type means the
        // key is in use for something else.
        logWarningF("XTree::get<QString> - specialized, key '$' holds type <$>, return tDefault",
                    key, value.getType());
        return defaultValue;
    }
    return *text;
}

template <>
bool XTree::get<bool>(const QString& key, const bool& defaultValue) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) {
        if (is_debug()) {
            logDebugF("XTree::get<bool> - specialized, '$' not found, return default object:'$'",
                      key, defaultValue);
        }
        return defaultValue;
    }
    const XVal& value = it->second;
    if (value.isArray()) {
        if (is_debug())
            logWarningF("XTree::get<bool> - specialized, object is Array, return tDefault");
        return defaultValue;
    }
    if (value.isTree()) {
        if (is_debug())
            logWarningF("XTree::get<bool> - specialized, object is Tree, return tDefault");
        return defaultValue;
    }
    // Strict as well: an integer 1 is not taken as true but gives the default.
    const bool* flag = value.as<bool>();
    if (flag == nullptr) {
        if (is_debug())
            logWarningF("XTree::get<bool> - specialized, but type is <$>", value.getType());
        return defaultValue;
    }
    return *flag;
}

void XTree::setString(const QString& key, const QString& text) { set<QString>(key, text); }

bool XTree::isFlag(const QString& key, bool defaultValue) const {
    if (is_debug() && !containsKey(key)) {
        logDebugF("XTree::isFlag, key:'$' does not exist !", key);
        return defaultValue;
    }
    const XVal& value = getVal(key);
    if (const bool* flag = value.as<bool>()) return *flag;
    logDebugF("XTree::isFlag, key:'$', wrong type:'$'", key, value.getType());
    return defaultValue;
}

XTree* XTree::getTree(const QString& key) { return getPointer<XTree>(key); }

// Gives null both for a missing key and for a value that is not an XObject, such as a number or a
// string.
XObject* XTree::objectByKey(const QString& key) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) {
        if (is_debug()) logDebugF("XTree::objectByKey, key:'$',not found !", key);
        return nullptr;
    }
    XObject* object = it->second.object();
    if (object == nullptr) {
        logDebugF("XTree::objectByKey, key:'$', unexpected type<$>", key, it->second.getType());
    }
    return object;
}

// Reverse lookup for XObject::path(). It compares addresses, not contents, and scans the entries
// one by one, so its cost grows with the size of the tree.
QString XTree::keyOf(const XObject* child) const {
    if (child == nullptr) VEK_NULL_FATAL(QStringLiteral("pChild == NULL"));
    for (const auto& entry : entries_) {
        if (entry.second.object() == child) return entry.first;
    }
    return QString();
}

XTreeArray& XTree::emptyArray() {
    thread_local XTreeArray empty;
    // Reset on each call, so changes made through an earlier reference do not show up. The object
    // is shared within a thread: a second failed lookup also empties what the first one returned.
    empty = XTreeArray();
    return empty;
}

// Does not return null: a missing key or a value of another kind gives the array from
// emptyArray(), and anything written to that is not stored in the tree.
XTreeArray& XTree::get_tree_array(const QString& key) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) {
        logErrorF("XTree::get_tree_array, <$> not found !", key);
        return emptyArray();
    }
    XTreeArray* array = it->second.isArray() ? it->second.as<XTreeArray>() : nullptr;
    if (array == nullptr) {
        logErrorF("XTree::get_tree_array, <$> found, but not a XTreeArray !, type is <<$>>", key,
                  XVal::categoryToString(it->second.getCategory()));
        return emptyArray();
    }
    return *array;
}

// Builds the array completely before touching the entry, then replaces whatever the key held.
void XTree::set_XByteArray(const QString& key, const QByteArray& bytes) {
    XTreeArray array;
    std::int8_t* elements = array.createArray<std::int8_t>(std::uint64_t(bytes.size()));
    // memcpy() must not be given a null pointer even for zero bytes, so empty input skips it.
    if (!bytes.isEmpty()) std::memcpy(elements, bytes.constData(), std::size_t(bytes.size()));
    array.setParent(this);
    XVal fresh;
    fresh.setValMove(std::move(array));
    // The category decides how the value is treated later; treeView(), for instance, sorts by it.
    fresh.setCategory(CAT_ARRAY);
    XVal& slot = entries_[key];
    slot = std::move(fresh);
    // Done on the stored array, not the local one, because the move gave it a new address.
    slot.as<XTreeArray>()->setParentToChildren();
}

XByteArray XTree::get_XByteArray(const QString& key) {
    // A missing key has already been logged there and continues here as an empty array.
    const XTreeArray& array = get_tree_array(key);
    if (array.size() == 0) return XByteArray();
    const std::int8_t* bytes = array.getArrayAs<std::int8_t>();
    if (bytes == nullptr) {
        logWarningF("XTree::get_XByteArray, <$> holds <$> elements, not int8", key, array.type());
        return XByteArray();
    }
    // The length is passed on as an int, so 2147483647 bytes is the largest size accepted.
    if (array.size() > std::uint64_t(INT_MAX)) {
        logErrorF("XTree::get_XByteArray, <$> holds $ bytes, too many for a byte array", key,
                  array.size());
        return XByteArray();
    }
    return XByteArray(reinterpret_cast<const char*>(bytes), int(array.size()));
}

bool XTree::erase(const QString& key) {
    const auto it = entries_.find(key);
    if (it == entries_.end()) {
        logWarningF("XTree::erase, key <$> not found", key);
        return false;
    }
    // Destroys the value too, so pointers obtained for it earlier must no longer be used.
    entries_.erase(it);
    return true;
}

// Sorts the entries into four lists by category without copying keys or values. The view holds
// pointers into this tree, so it must not be used after the entries it names are erased or the
// tree is destroyed.
XTree_View XTree::treeView() const {
    XTree_View view;
    for (auto& entry : entries_) {
        const XTree_View::Entry item(&entry.first, &entry.second);
        switch (entry.second.getCategory()) {
        case CAT_TREE: view.trees.push_back(item); break;
        case CAT_ARRAY: view.arrays.push_back(item); break;
        case CAT_LINK: view.links.push_back(item); break;
        // Any category other than tree, array or link ends up here, so no entry is dropped.
        default: view.simples.push_back(item); break;
        }
    }
    return view;
}

}  // namespace vek
