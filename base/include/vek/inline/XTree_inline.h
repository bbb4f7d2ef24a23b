/*
 * Gives typed access to the entries a tree keeps by key. set() and moveTree() build a new XVal and
 * move it into the entry, while get() returns a copy and getRef() and getPointer() lead to the
 * stored object itself. XVal::as() decides whether an entry fits the wanted type. Nothing is
 * converted: a wrong type gives the default or nullptr.
 */
#pragma once
// Templates of the value tree; included by "vek/XTree.h".
#include "vek/XLink.h"
#include "vek/XTree.h"
#include "vek/XTreeArray.h"
#include "vek/inline/Logger_inline.h"
#include "vek/XVal.h"

#include <type_traits>
#include <utility>

namespace vek {

namespace xtreedetail {
// A value for a log line: numbers, texts and classes with a text form; "?" otherwise.
template <typename T>
QString logText(const T& value) {
    // The choice is made at compile time, so get() also compiles for a type that cannot be
    // streamed.
    if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, QString> ||
                  dollar::HasToString<const T>::value) {
        return xprintF("$", value);
    } else {
        return QStringLiteral("?");
    }
}
}  // namespace xtreedetail

template <typename T>
T XTree::get(const QString& key, const T& defaultValue) const {
    bool found = false;
    const XVal& value = getVal(key, &found);
    if (!found) {
        if (is_debug()) {
            logDebugF("XTree::get<$>, '$' not found, return default object:'$'", xTypeName<T>(),
                      key, xtreedetail::logText(defaultValue));
        }
        return defaultValue;
    }
    // Arrays and trees are refused whatever T is; getPointer() reaches them.
    if (value.isArray()) {
        if (is_debug())
            logWarningF("XTree::get<$>, object is Array, return tDefault", xTypeName<T>());
        return defaultValue;
    }
    if (value.isTree()) {
        if (is_debug())
            logWarningF("XTree::get<$>, object is Tree, return tDefault", xTypeName<T>());
        return defaultValue;
    }
    // An int32 entry asked for as int64 fails here, even though its number would fit.
    const T* payload = value.as<T>();
    if (payload == nullptr) {
        // Another type's payload is never read as T.
        logWarningF("XTree::get<$>, key '$' holds type <$>, return tDefault", xTypeName<T>(), key,
                    value.getType());
        return defaultValue;
    }
    return *payload;
}

template <typename T>
T& XTree::getRef(const QString& key, bool* found) {
    // find() rather than operator[], so that a miss adds no empty entry.
    const auto it = entries_.find(key);
    if (it != entries_.end()) {
        // An entry of another type counts as not found.
        if (T* payload = it->second.template as<T>()) {
            if (found != nullptr) *found = true;
            return *payload;
        }
    }
    if (found != nullptr) *found = false;
    if (is_debug()) logErrorF("XTree::getRef, '$' not found - return default object", key);
    // A write through the default must not reach the next caller.
    thread_local T fallback;
    // There is one fallback per thread and type, so this reset also shows through a reference
    // returned by an earlier miss.
    fallback = T();
    return fallback;
}

template <typename T>
void XTree::set(const QString& key, const T& value) {
    // The copy is complete before the entry is touched, so value may refer to the object now
    // stored under the same key.
    XVal fresh;
    fresh.setObject(value);
    entries_[key] = std::move(fresh);
}

template <typename T>
T* XTree::moveTree(const QString& key, T&& tree) {
    static_assert(std::is_base_of_v<XTree, std::remove_reference_t<T>>, "moveTree takes trees");
    using V = std::remove_cv_t<std::remove_reference_t<T>>;
    if (is_debug()) logDebugF("XTree::moveTree, type: <$>", xTypeName<V>());
    XVal fresh;
    fresh.setValMove(std::forward<T>(tree));
    fresh.setCategory(CAT_TREE);
    XVal& slot = entries_[key];
    slot = std::move(fresh);
    set_parent_recursive();
    // Points to the tree inside the entry, not to the argument, which has been moved from.
    return slot.as<V>();
}

template <typename T>
T* XTree::getPointer(const QString& key) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) {
        if (is_debug()) logDebugF("XTree::getPointer, key:'$',not found !", key);
        return nullptr;
    }
    const XVal& value = it->second;
    if (is_debug()) {
        logDebugF("XTree::getPointer<$>, key:'$', found, type <$>", xTypeName<T>(), key,
                  value.getType());
    }
    // A link is given out only as XLink; even a request for XObject gets nullptr.
    if constexpr (!std::is_same_v<T, XLink>) {
        if (value.getType() == XTypeSet::str_XLink) {
            logWarningF("XTree::getPointer, 1-WRONG TYPE, key:'$', type:'$', want type:'$',", key,
                        value.getType(), xTypeName<T>());
            return nullptr;
        }
    }
    // An array may be asked for as XTreeArray or as XObject, but not as a tree or a simple type.
    if constexpr (!std::is_same_v<T, XTreeArray> && !std::is_same_v<T, XObject>) {
        if (value.getType() == XTypeSet::str_XTreeArray) {
            logWarningF("XTree::getPointer, 2-WRONG TYPE, key:'$', type:'$', want type:'$',", key,
                        value.getType(), xTypeName<T>());
            return nullptr;
        }
    }
    return value.template as<T>();
}

template <typename T>
std::vector<T*> XTree::get_by_type(bool recursive, bool includeArrayElements) {
    static_assert(std::is_base_of_v<XObject, T>, "get_by_type collects trees, arrays or links");
    std::vector<XObject*> objects;
    collectByType(xTypeName<T>(), recursive, includeArrayElements, objects);
    std::vector<T*> result;
    result.reserve(objects.size());
    for (XObject* object : objects) {
        // Type names carry no namespace, so two classes can share one; the cast drops objects that
        // are not really a T.
        if (T* typed = dynamic_cast<T*>(object)) result.push_back(typed);
    }
    return result;
}

}  // namespace vek
