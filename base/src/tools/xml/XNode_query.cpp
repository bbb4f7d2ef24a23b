// Queries over a node tree, text paths, unique child names and node identifiers.
#include "vek/XNode.h"

#include "vek/FormatHelpers.h"
#include "vek/inline/Logger_inline.h"

#include <QVector>

namespace vek {

namespace {

// The identifier is an ordinary attribute under this key, held as decimal text beside the others.
const QString KEY_ID = QStringLiteral("NID");

// The runs of characters between "/"; empty runs do not count.
QVector<QStringRef> splitSteps(const QString& path) {
    // The pieces are views into path, not copies, so the string must outlive them; runQuery holds
    // it by reference for the whole walk.
    return path.splitRef(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// "type" or "type@name" split into its runs of characters other than "@".
QVector<QStringRef> splitStep(const QStringRef& step) {
    return step.split(QLatin1Char('@'), Qt::SkipEmptyParts);
}

// Looks at direct children only, in child order, and the first match wins. The step "item@a" needs
// type "item" and name "a".
XNode* queryOneStep(const XNode* node, const QStringRef& step) {
    if (step.contains(QLatin1Char('@'))) {
        const QVector<QStringRef> parts = splitStep(step);
        // "@b" gives one part and "a@b@c" three; both are logged and find nothing.
        if (parts.size() != 2) {
            logDebugF("query_by_oneToken - wrong token '$'", step.toString());
            return nullptr;
        }
        for (XNode* child : node->children()) {
            if (child->getType() == parts[0] && child->isName(parts[1].toString())) return child;
        }
        return nullptr;
    }
    // Without "@" the type alone decides, whether or not the child has a name.
    for (XNode* child : node->children()) {
        if (child->getType() == step) return child;
    }
    return nullptr;
}

// An empty path yields self and "/" the root. From any node, "/top/a/b" starts at the root, skips
// "top" and looks for "a", then "b" below it, while "a/b" starts at self. A one-step absolute path
// tries self first and otherwise yields the root.
XNode* runQuery(XNode* self, const QString& path) {
    const QVector<QStringRef> steps = splitSteps(path);
    const bool absolute = path.startsWith(QLatin1Char('/'));
    if (steps.isEmpty()) return absolute ? self->root() : self;
    XNode* current = self;
    int first = 0;
    if (absolute) {
        // The first step stands for the root and is not compared with it.
        if (steps.size() == 1 && self->isTypeName(steps[0].toString())) return self;
        current = self->root();
        first = 1;
    }
    for (int i = first; i < steps.size(); ++i) {
        const QStringRef& step = steps[i];
        if (step == QLatin1String("..")) {
            current = current->parent();  // above the root: no node
        } else {
            current = queryOneStep(current, step);
        }
        // Either branch can yield null, and the next turn would dereference it.
        if (current == nullptr) return nullptr;
    }
    return current;
}

}  // namespace

XNode* XNode::query(const QString& path) { return runQuery(this, path); }

// The cast lets both overloads share one walk, which changes no node; the result is const again.
const XNode* XNode::query(const QString& path) const {
    return runQuery(const_cast<XNode*>(this), path);
}

// Walks up to the root and puts each step in front, for example "/top/item@a". The root's own step
// is included, which matches runQuery skipping the first one. Siblings of equal type and name
// share a path, and query returns the first of them.
QString XNode::getQuery() const {
    QStringList steps;
    for (const XNode* n = this; n != nullptr; n = n->parent()) {
        steps.prepend(n->hasName() ? n->getType() + QLatin1Char('@') + n->getName() : n->getType());
    }
    return QLatin1Char('/') + steps.join(QLatin1Char('/'));
}

// A step without "@" is compared with the type only, so a named node matches it too.
bool XNode::isTypeName(const QString& step) const {
    if (!step.contains(QLatin1Char('@'))) return step == type_;
    const QVector<QStringRef> parts = splitStep(QStringRef(&step));
    if (parts.size() != 2) {
        logDebugF("XNode::isTypeName, toks.size() != 2");
        return false;
    }
    return parts[0] == type_ && isName(parts[1].toString());
}

// The nearest node that has the attribute wins, starting with this one. An attribute that is
// present but empty also ends the search.
QString XNode::getStringBottomUp(const QString& key, const QString& defaultValue) const {
    for (const XNode* n = this; n != nullptr; n = n->parent()) {
        if (n->hasAttribute(key)) return n->getString(key, defaultValue);
    }
    return defaultValue;
}

QString XNode::createUniqueName(const QString& baseName) const {
    logDebugF("XNode::createUniqueName, strBaseName:'$'", baseName);
    QString candidate = baseName;
    // A free baseName comes back unchanged. The cap ends the loop even when no free name turns up,
    // and the candidate reached by then is returned.
    for (int i = 0; i < 1000000 && containsNode_Name(candidate); ++i) {
        candidate = createNextNumberString(candidate);
    }
    return candidate;
}

// -1 stands for a missing identifier as well as for text that is not a number.
qint64 XNode::ID() const { return hasID() ? getLong(KEY_ID, -1) : -1; }

bool XNode::hasID() const { return hasAttribute(KEY_ID); }

// Without the hasID test, isID(-1) would match every node that has no identifier.
bool XNode::isID(qint64 id) const { return hasID() && getLong(KEY_ID, -1) == id; }

// Identifiers are kept unique among siblings only, and a node without a parent takes any value.
// Skipping this node lets it set its present identifier again. On a clash the old value stays.
bool XNode::setID(qint64 id) {
    if (parent_ != nullptr) {
        for (const XNode* sibling : parent_->children_) {
            if (sibling != this && sibling->isID(id)) {
                logWarningF("XNode::setID, id:$ already present !", id);
                return false;
            }
        }
    }
    setLong(KEY_ID, id);
    return true;
}

XNode* XNode::nodeFromID(qint64 id) const {
    for (XNode* child : children_) {
        if (child->isID(id)) return child;
    }
    return nullptr;
}

XNode::Children XNode::nodesFromIDs() const {
    Children nodes;
    nodesFromIDs(nodes);
    return nodes;
}

// Appends to nodes without clearing it, so the count covers just the children added by this call.
unsigned int XNode::nodesFromIDs(Children& nodes) const {
    unsigned int count = 0;
    for (XNode* child : children_) {
        if (!child->hasID()) continue;
        nodes.push_back(child);
        ++count;
    }
    return count;
}

}  // namespace vek
