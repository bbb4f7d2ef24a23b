// Paths and links of the value tree: the walk from a path to a tree, links stored by path or
// by target, and the collection of all objects of one type.
#include "vek/XTree.h"

#include "vek/ExitHandling.h"
#include "vek/XLink.h"
#include "vek/XTreeArray.h"
#include "vek/inline/Logger_inline.h"

#include <QStringList>

#include <utility>

namespace vek {

namespace {

// The path cut at every "/", each "/" kept as a token of its own; no empty tokens.
QStringList pathTokens(const QString& path) {
    // "/a/b" becomes "/", "a", "/", "b", so a leading slash can still be seen by the caller.
    // "a//b" keeps both slashes and gets no empty key between them.
    QStringList tokens;
    QString key;
    for (const QChar c : path) {
        if (c == QLatin1Char('/')) {
            if (!key.isEmpty()) tokens.append(key);
            key.clear();
            tokens.append(QStringLiteral("/"));
        } else {
            key.append(c);
        }
    }
    if (!key.isEmpty()) tokens.append(key);
    return tokens;
}

}  // namespace

// Walks the tokens from this tree and returns null as soon as a step fails. For "/a/2" the first
// slash goes to the root, "a" leads to an array there, the next slash changes nothing, and "2" as
// the last token picks the third element, provided it is a tree.
XTree* XTree::pointerFromPath(const QString& path) {
    if (is_debug()) logDebugF("XTree::pointerFromPath<$>, q: '$'", str_XTree, path);
    const QStringList tokens = pathTokens(path);
    if (tokens.isEmpty()) return nullptr;
    static const QString slash = QStringLiteral("/");
    static const QString up = QStringLiteral("..");

    XObject* current = this;
    const int last = tokens.size() - 1;
    for (int i = 0; i <= last; ++i) {
        const QString& token = tokens.at(i);
        const bool isLast = i == last;
        if (token == slash) {
            // Only a slash at the very start jumps to the root; later ones merely separate. One at
            // the end returns the object reached so far if it is a tree, so "a/" gives null when a
            // is an array.
            if (i == 0) current = rootObject();
            if (!isLast) continue;
            return dynamic_cast<XTree*>(current);
        }
        if (token == up) {
            current = current->parent();
            // ".." above the topmost object has no parent to go to and ends the walk.
            if (current == nullptr) return nullptr;
            if (!isLast) continue;
            return dynamic_cast<XTree*>(current);
        }
        if (!isLast) {
            // Keys before the last go through objectByKey of whatever object was reached, so an
            // array index may stand in the middle, as in "list/0/name".
            current = current->objectByKey(token);
            if (current == nullptr) return nullptr;
            continue;
        }
        if (auto* tree = dynamic_cast<XTree*>(current)) return tree->getPointer<XTree>(token);
        if (auto* array = dynamic_cast<XTreeArray*>(current)) {
            // Signed, so an empty array reports -1 as its highest index and not a huge number.
            const qint64 highest = qint64(array->size()) - 1;
            bool ok = false;
            const std::uint64_t index = token.toULongLong(&ok, 10);
            if (!ok) {
                logErrorF("XTreeArray::getPointer, index:'$' must be a number 0...$", token,
                          highest);
                return nullptr;
            }
            if (index >= array->size()) {
                logErrorF("XTreeArray::getPointer, index:$ out of range 0...$", index, highest);
                return nullptr;
            }
            // Only tree elements are answered; a link element is no tree.
            return dynamic_cast<XTree*>(array->objectAt(index));
        }
        // A link (or another object) before the last key: no way on.
        logErrorF("LAST TOKEN, PROBLEMS !");
        return nullptr;
    }
    return nullptr;
}

bool XTree::setLink(const QString& key, const QString& path) {
    XTree* target = pointerFromPath(path);
    // The path is resolved before entries_ is touched, so an unknown path leaves an existing value
    // under key as it was.
    if (target == nullptr) {
        logErrorF("XTree::setLink, path '$' not found", path);
        return false;
    }
    XLink link(path);
    // The link gets its target at once, besides the path, and can be used without a later
    // URL_to_pointer().
    link.setObject(target);
    link.setParent(this);
    XVal fresh;
    fresh.setValMove(std::move(link));
    fresh.setCategory(CAT_LINK);
    entries_[key] = std::move(fresh);
    return true;
}

void XTree::setLink(const QString& key, XTree* tree) {
    if (tree == nullptr) VEK_NULL_FATAL(QStringLiteral("pTree == NULL"));
    // This link starts from its target alone; saveAsFile runs pointer_to_URL() over all links
    // before it writes.
    XLink link(tree);
    link.setParent(this);
    XVal fresh;
    fresh.setValMove(std::move(link));
    fresh.setCategory(CAT_LINK);
    entries_[key] = std::move(fresh);
}

// Appends raw pointers to objects that the tree goes on owning, so they are good only until the
// entries change. An object comes before whatever is found inside it. Types are compared by exact
// name, so objects of a derived type with another name are not collected.
void XTree::collectByType(const QString& typeName, bool recursive, bool includeArrayElements,
                          std::vector<XObject*>& out) {
    if (is_debug()) {
        logDebugF("XTree::get_by_type <$> recursive:$, includeArrayElements:$", typeName, recursive,
                  includeArrayElements);
    }
    for (auto& entry : entries_) {
        const XVal& value = entry.second;
        XObject* object = value.object();
        if (object == nullptr) continue;
        auto* array = dynamic_cast<XTreeArray*>(object);
        if (value.getType() == typeName) {
            out.push_back(object);
        } else if (includeArrayElements && array != nullptr && array->type() == typeName) {
            for (std::uint64_t i = 0; i < array->size(); ++i) {
                if (XObject* element = array->objectAt(i)) out.push_back(element);
            }
        }
        if (!recursive) continue;
        // A tree that matched above is still entered, so matches inside matches are found too.
        // Links are not followed, as a link is no XTree, and so a link that points back up can't
        // make this recursion endless.
        if (auto* tree = dynamic_cast<XTree*>(object)) {
            tree->collectByType(typeName, true, includeArrayElements, out);
        } else if (array != nullptr && array->isCategoryTree()) {
            for (std::uint64_t i = 0; i < array->size(); ++i) {
                if (auto* subtree = dynamic_cast<XTree*>(array->objectAt(i))) {
                    subtree->collectByType(typeName, true, includeArrayElements, out);
                }
            }
        }
    }
    if (is_debug()) {
        // All levels share out, so the logged number also includes what was collected before this
        // call.
        logDebugF("XTree::get_by_type <$> recursive:$, includeArrayElements:$, Objects:$", typeName,
                  recursive, includeArrayElements, out.size());
    }
}

// Hands this tree to every link below it, link elements of arrays included. readFromDevice calls
// it once the parents are set.
void XTree::URL_to_pointer() {
    for (XLink* link : get_by_type<XLink>(true, true)) link->URL_to_pointer(this);
}

void XTree::pointer_to_URL() {
    for (XLink* link : get_by_type<XLink>(true, true)) link->pointer_to_URL();
}

}  // namespace vek
