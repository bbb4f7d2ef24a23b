/*
 * Builds, edits, searches, copies, digests and prints a tree of attributed nodes in which a parent
 * owns its children and each child points back to its parent. Attributes come from the XRecord
 * base; type, text, file and the child list are held beside them. New children from createNode,
 * moveChildren and the copy code join through addNode, which sets the back pointer and refuses a
 * second child of the same type and name. Upward walks such as root, depth and position rely on
 * that pointer, while downward walks recurse through the child list. Deleting a node deletes its
 * whole subtree.
 */
#include "vek/XNode.h"

#include "vek/Base64.h"
#include "vek/ExitHandling.h"
#include "vek/Logger.h"
#include "vek/MD5.h"
#include "vek/VekTime.h"
#include "vek/XmlNodeCreator.h"
#include "vek/inline/Logger_inline.h"

#include "PlatformHeap.h"

#include <QSet>

#include <algorithm>
#include <cstdint>

namespace vek {

namespace {

// The address is kept as a number among the node's attributes, so pointer() can test for it with
// hasAttribute, and setting a null pointer removes the key instead of storing zero.
const QString KEY_POINTER = QStringLiteral("_pointer");

// A freed tree of at least this many nodes leaves its memory scattered over the heap's
// arenas, where the allocator keeps it; it goes back to the system at once.
constexpr std::uint64_t NODES_RELEASING_HEAP = 100000;
// Kept per thread, so a tree deleted on another thread does not add to the difference ~XNode
// takes.
thread_local std::uint64_t nodesDestroyed = 0;

bool isBase64Key(const QString& key) { return key.endsWith(QLatin1String("64")); }

// " {k: 'v', ...}" for the listings, or nothing without attributes.
QString attributesForListing(const XRecord& record,
                             const AbstractXRecord::KeyValueFormatter& formatter) {
    if (!record.hasAttributes()) return QString();
    QString out = QStringLiteral(" {");
    bool first = true;
    for (const QString& key : record.keys()) {
        if (!first) out += QStringLiteral(", ");
        first = false;
        const QString value = record.getString(key, QString());
        // This test comes before the formatter, so such a key is decoded even when a formatter is
        // given: data64 with the value QUJD is listed as data64: 'ABC'.
        if (isBase64Key(key)) {
            out += key + QStringLiteral(": '") + base64_decode(value) + QLatin1Char('\'');
        } else if (formatter) {
            // The formatter supplies the whole entry, including the key and any quotes.
            out += formatter(key, value);
        } else {
            out += key + QStringLiteral(": '") + value + QLatin1Char('\'');
        }
    }
    out += QLatin1Char('}');
    return out;
}

void removePointerBelow(XNode* node) {
    node->removeAttrib(KEY_POINTER);
    for (XNode* child : node->children()) removePointerBelow(child);
}

// Copies attributes and text of one node, then creates, attaches and fills its children one by
// one. The file is not copied here; deepCopy sets it on the top node only.
void copyContents(const XNode* from, XNode* to, const XmlNodeCreator& factory) {
    from->copyAttributesTo(to);
    if (from->hasText()) to->setText(from->getText());
    for (const XNode* child : from->children()) {
        XNode* copy = factory.create(child->getType());
        if (copy == nullptr) {
            nullPointerHandling("tools/xml/XNode", __LINE__,
                                QStringLiteral("creator->create == NULL"));
        }
        // The factory may hand back a node with a different type, and addNode compares types, so
        // the type is set before the node is attached.
        copy->setType(child->getType());
        to->addNode(copy, false);
        copyContents(child, copy, factory);
    }
}

// Feeds text first, then each key with its value, then the children in list order, so reordering
// children changes a recursive digest. The node type is not fed: two nodes that differ only in
// type give the same digest.
void feedDigest(const XNode* node, MD5& md5, bool recursive) {
    if (node->hasText()) {
        const QByteArray text = node->getText().toUtf8();
        md5.update(text.constData(), quint32(text.size()));
    }
    for (const QString& key : node->keys()) {
        const QByteArray k = key.toUtf8();
        const QByteArray v = node->getString(key, QString()).toUtf8();
        md5.update(k.constData(), quint32(k.size()));
        md5.update(v.constData(), quint32(v.size()));
    }
    if (!recursive) return;
    for (const XNode* child : node->children()) feedDigest(child, md5, true);
}

}  // namespace

// ---- construction --------------------------------------------------------------------------

XNode::XNode() : type_(QStringLiteral("XNode")) {
    if (atomicFlagDebug) logTestF("XNode::XNode()");
}

XNode::~XNode() {
    if (atomicFlagDebug) logTestF("XNode::~XNode()");
    // The count before this node is remembered, and the children add theirs while they are
    // deleted. For a root with two leaves and a start of 0 the counter ends at 3, so the
    // difference is the size of the subtree including this node.
    const std::uint64_t before = nodesDestroyed++;
    for (XNode* child : children_) delete child;
    // Nodes with a parent skip this, so a large tree triggers one release at its top and not one
    // for every big branch.
    if (parent_ == nullptr && nodesDestroyed - before >= NODES_RELEASING_HEAP)
        platform::releaseFreeHeap();
}

// Makes a node that belongs to no parent yet; the caller owns it. An empty name leaves the name as
// the factory or constructor made it.
XNode* XNode::createRoot(const QString& type, const QString& name, const XmlNodeCreator* creator) {
    XNode* node = creator != nullptr ? creator->create(type) : new XNode;
    if (node == nullptr) {
        nullPointerHandling("tools/xml/XNode", __LINE__, QStringLiteral("creator->create == NULL"));
    }
    node->setType(type);
    if (!name.isEmpty()) node->setName(name);
    return node;
}

// The arguments are checked before anything is created, so a refused request leaves the tree as it
// was. On success the new node belongs to this one, and the returned pointer is only for use, not
// for deletion.
XNode* XNode::createNode(const QString& type, const QString& name, const XmlNodeCreator* creator) {
    if (type.isEmpty()) {
        logDebugF("XNode::createNode - type == '' not allowed, return nullptr");
        return nullptr;
    }
    if (!name.isEmpty() && containsNode_Type_Name(type, name)) {
        logDebugF("XNode::createNode - name must be unique, return nullptr");
        return nullptr;
    }
    XNode* node = createRoot(type, name, creator);
    if (!addNode(node, false)) {  // a factory that names its nodes itself
        // The refused node is in no child list, so nothing else would free it.
        delete node;
        return nullptr;
    }
    return node;
}

// An empty name matches the first child of the type, whatever that child is called. Only when no
// child fits does createNode run, and its refusals come back as nullptr.
XNode* XNode::getCreateNode(const QString& type, const QString& name,
                            const XmlNodeCreator* creator) {
    for (XNode* child : children_) {
        if (child->type_ == type && (name.isEmpty() || child->getName() == name)) return child;
    }
    return createNode(type, name, creator);
}

// The copy is a separate tree that the caller owns; it is not attached to this node's parent.
// Without a creator the default factory makes the nodes.
XNode* XNode::deepCopy(const XmlNodeCreator* creator) const {
    const XmlNodeCreator plain;
    const XmlNodeCreator& factory = creator != nullptr ? *creator : plain;
    XNode* copy = factory.create(type_);
    if (copy == nullptr) {
        nullPointerHandling("tools/xml/XNode", __LINE__, QStringLiteral("creator->create == NULL"));
    }
    copy->setType(type_);
    copyContents(this, copy, factory);
    copy->file_ = file_;
    return copy;
}

// ---- children ------------------------------------------------------------------------------

bool XNode::addNode(XNode* node, bool checkAlreadyInside) {
    if (node == nullptr)
        nullPointerHandling("tools/xml/XNode", __LINE__, QStringLiteral("node == NULL"));
    // Uniqueness covers type and name together: two children named a are accepted if their types
    // differ, and nodes without a name can repeat freely.
    if (node->hasName() && containsNode_Type_Name(node->type_, node->getName())) {
        logErrorF("XNode::addNode, nodes name must be unique, name is '$'", node->getName());
        return false;
    }
    // The search is linear, so callers that know the node is new pass false to skip it.
    if (checkAlreadyInside && containsNode(node)) {
        logErrorF("XNode::addNode, node already inside container !");
        return false;
    }
    // From here on this node deletes the child. After a false return the caller still owns it.
    children_.push_back(node);
    node->parent_ = this;
    return true;
}

// Nodes refused by addNode are logged there and stay with the caller. The list passed in must not
// be this node's own child list, which grows during the loop.
void XNode::addNodes(const Children& nodes) {
    for (XNode* node : nodes) addNode(node, false);
}

bool XNode::insertNodeAt(XNode* node, int index) {
    if (node == nullptr) {
        logErrorF("XNode::insertNodeAt - node == nullptr");
        return false;
    }
    // The index must name an existing child, which then moves one place back. With three children
    // 0 to 2 are valid and 3 is refused; appending, also to an empty list, goes through addNode.
    if (!checkRangeWithinChildren(index)) {
        logErrorF("XNode::insertNodeAt - index:$ not valid - must be >= 0 && <= $", index,
                  int(children_.size()) - 1);
        return false;
    }
    if (containsNode(node)) {
        logErrorF("XNode::insertNodeAt - node already inside !");
        return false;
    }
    children_.insert(children_.begin() + index, node);
    node->parent_ = this;
    return true;
}

bool XNode::setNodeAt(XNode* node, int index) {
    if (node == nullptr) {
        logErrorF("XNode::setNodeAt - node == nullptr");
        return false;
    }
    if (!checkRangeWithinChildren(index)) {
        logErrorF("XNode::setNodeAt - index:$ not valid - must be >= 0 && <= $", index,
                  int(children_.size()) - 1);
        return false;
    }
    // The pointer that stood here is overwritten, not deleted. moveWithinStack depends on this
    // when it exchanges two neighbours in two steps.
    children_[size_t(index)] = node;
    node->parent_ = this;
    return true;
}

bool XNode::removeAt(int index, bool flagDelete) {
    if (!checkRangeWithinChildren(index)) {
        logErrorF("XNode::removeAt, index:$ out of range 0-$", index, int(children_.size()) - 1);
        return false;
    }
    XNode* node = children_[size_t(index)];
    // The entry leaves the list before the node is deleted, so the list holds no pointer to a
    // destroyed node. With flagDelete false the caller takes over ownership.
    children_.erase(children_.begin() + index);
    if (flagDelete) delete node;
    return true;
}

bool XNode::removeNode(XNode* node, bool flagDelete) {
    if (node == nullptr)
        nullPointerHandling("tools/xml/XNode", __LINE__, QStringLiteral("node == NULL"));
    const int index = indexOf(node);
    if (index < 0) return false;
    return removeAt(index, flagDelete);
}

// Null entries and nodes that are not children are skipped with a warning, and the rest are still
// removed. The list must be separate from this node's own child list, since erasing shifts the
// entries being walked.
void XNode::removeNodes(const Children& nodes, bool flagDelete) {
    for (XNode* node : nodes) {
        if (node == nullptr) {
            logWarningF("XNode::removeNodes - n == nullptr");
            continue;
        }
        const int index = indexOf(node);
        if (index < 0) {
            logWarningF("XNode::removeNodes - does not contain node");
            continue;
        }
        children_.erase(children_.begin() + index);
        if (flagDelete) delete node;
    }
}

void XNode::deleteChildren() {
    for (XNode* child : children_) delete child;
    // Emptied before clear() runs, so clear() finds no pointers to deleted nodes.
    children_.clear();
    clear();
}

// Drops the pointers without deleting the nodes; whoever calls this must hold them elsewhere.
// deleteChildren is the variant that frees them.
void XNode::clear() { children_.clear(); }

// Exchanges two direct children by position; if either is not in the list nothing changes. Passing
// the same child twice succeeds without effect.
bool XNode::swap(XNode* a, XNode* b) {
    const int ia = indexOf(a);
    const int ib = indexOf(b);
    if (ia < 0 || ib < 0) return false;
    std::swap(children_[size_t(ia)], children_[size_t(ib)]);
    return true;
}

// UP and DOWN return the neighbour that changed places with the child, or nullptr at the end of
// the list. TOP and BOTTOM return nullptr even when they moved the child, so a null result does
// not mean failure there.
XNode* XNode::moveWithinStack(XNode* child, STACKING direction) {
    if (children_.size() < 2) return nullptr;
    if (child == nullptr)
        nullPointerHandling("tools/xml/XNode", __LINE__, QStringLiteral("nChild == NULL"));
    const int index = indexOf(child);
    if (index < 0) return nullptr;
    switch (direction) {
    case UP:
    case DOWN: {
        const int other = direction == UP ? index - 1 : index + 1;
        if (!checkRangeWithinChildren(other)) return nullptr;
        // The neighbour is read before its slot is overwritten. Moving B up in A, B, C writes B to
        // slot 0 and then A to slot 1, giving B, A, C with A returned.
        XNode* neighbour = children_[size_t(other)];
        setNodeAt(child, other);
        setNodeAt(neighbour, index);
        return neighbour;
    }
    case TOP:
        children_.erase(children_.begin() + index);
        children_.insert(children_.begin(), child);
        return nullptr;
    case BOTTOM:
        // The child has to leave the list first, otherwise the name check in addNode would find
        // the child itself and refuse it.
        removeNode(child, false);
        // Only a list that already held a duplicate refuses it; then it goes back in place.
        if (!addNode(child, false)) children_.insert(children_.begin() + index, child);
        return nullptr;
    }
    return nullptr;
}

// Appends the children of source to destination in their old order. Those that addNode refuses
// return to source, which still owns them and keeps them as their parent.
void XNode::moveChildren(XNode* destination, XNode* source) {
    if (destination == nullptr || source == nullptr) return;
    Children refused;
    // The list is taken out of source first, so the loop runs over a container that no addNode
    // call touches.
    const Children moving = std::move(source->children_);
    source->children_.clear();
    for (XNode* child : moving) {
        if (!destination->addNode(child, true)) refused.push_back(child);
    }
    source->children_ = std::move(refused);
}

void XNode::moveAttributes(XNode* destination, XNode* source) {
    if (destination == nullptr || source == nullptr || destination == source) return;
    // The casts restrict the move to the XRecord part and replace the destination's attributes as
    // a whole instead of merging them. Children are not touched.
    static_cast<XRecord&>(*destination) = std::move(static_cast<XRecord&>(*source));
}

XNode* XNode::nodeAt(unsigned int index) const {
    // The index is unsigned, so a negative value converted by a caller becomes very large and is
    // refused here as well.
    if (index >= children_.size()) {
        logDebugF("XNode::nodeAt, $ out of range 0-$", index, unsigned(children_.size()));
        return nullptr;
    }
    return children_[index];
}

bool XNode::checkRangeWithinChildren(int value) const {
    return value >= 0 && value < int(children_.size());
}

int XNode::indexOf(const XNode* node) const { return _indexOf(children_, node); }

// Without a parent this gives -1, whereas childNumber gives 0, so only this one can tell a root
// from a first child.
int XNode::indexOfParent() const { return parent_ != nullptr ? parent_->indexOf(this) : -1; }

int XNode::childNumber() const { return parent_ != nullptr ? parent_->indexOf(this) : 0; }

int XNode::_indexOf(const Children& nodes, const XNode* node) {
    const auto it = std::find(nodes.begin(), nodes.end(), node);
    return it == nodes.end() ? -1 : int(it - nodes.begin());
}

bool XNode::_contains(const Children& nodes, const XNode* node) {
    return _indexOf(nodes, node) >= 0;
}

bool XNode::containsNode(const XNode* node) const { return _contains(children_, node); }

// Compares addresses, depth first, over everything below this node. The node itself is not counted
// as contained.
bool XNode::containsNodeRecursive(const XNode* node) const {
    for (const XNode* child : children_) {
        if (child == node || child->containsNodeRecursive(node)) return true;
    }
    return false;
}

bool XNode::containsNode_Name(const QString& name) const {
    for (const XNode* child : children_) {
        if (child->isName(name)) return true;
    }
    return false;
}

bool XNode::containsNode_Type_Name(const QString& type, const QString& name) const {
    for (const XNode* child : children_) {
        if (child->type_ == type && child->isName(name)) return true;
    }
    return false;
}

XNode::Children XNode::getTypedChildren(const QString& type) const {
    Children out;
    for (XNode* child : children_) {
        if (child->type_ == type) out.push_back(child);
    }
    return out;
}

unsigned int XNode::getCountTypedChildren(const QString& type) const {
    return unsigned(std::count_if(children_.begin(), children_.end(),
                                  [&type](const XNode* c) { return c->type_ == type; }));
}

// Values are appended in child order and earlier entries of the list stay. Children without the
// key are left out, so positions in the list need not match child indexes.
bool XNode::getChildrenAttribute(const QString& key, QStringList& values) const {
    bool found = false;
    for (const XNode* child : children_) {
        if (!child->hasAttribute(key)) continue;
        values.append(child->getString(key, QString()));
        found = true;
    }
    return found;
}

// With sameType set, siblings of another type are passed over: in A1, B1, A2 the node after A1 is
// A2. The last match, or a node that is not a child, gives nullptr.
XNode* XNode::nodeAfter(const XNode* child, bool sameType) const {
    if (child == nullptr)
        nullPointerHandling("tools/xml/XNode", __LINE__, QStringLiteral("nChild == NULL"));
    const int index = indexOf(child);
    if (index < 0) return nullptr;
    for (size_t i = size_t(index) + 1; i < children_.size(); ++i) {
        if (!sameType || children_[i]->type_ == child->type_) return children_[i];
    }
    return nullptr;
}

XNode* XNode::nodeBefore(const XNode* child, bool sameType) const {
    if (child == nullptr)
        nullPointerHandling("tools/xml/XNode", __LINE__, QStringLiteral("nChild == NULL"));
    // A node that is not a child starts the loop at -2 and the first child starts it at -1, so
    // both end at once with nullptr.
    for (int i = indexOf(child) - 1; i >= 0; --i) {
        if (!sameType || children_[size_t(i)]->type_ == child->type_) return children_[size_t(i)];
    }
    return nullptr;
}

// The flag affects only the node asked; descendants count themselves. A root with two children,
// one of which has a child, gives 4 with the flag and 3 without.
unsigned int XNode::sizeRecursive(bool includeSelf) const {
    unsigned int count = includeSelf ? 1 : 0;
    for (const XNode* child : children_) count += child->sizeRecursive(true);
    return count;
}

// Counts the steps up to the root, so the root has depth 0 and its children 1.
unsigned int XNode::getDepth() const {
    unsigned int depth = 0;
    for (const XNode* n = parent_; n != nullptr; n = n->parent_) ++depth;
    return depth;
}

XNode* XNode::root() {
    XNode* n = this;
    while (n->parent_ != nullptr) n = n->parent_;
    return n;
}

const XNode* XNode::root() const {
    const XNode* n = this;
    while (n->parent_ != nullptr) n = n->parent_;
    return n;
}

// This node is pushed first and the root last, so popping walks from the root down to this node.
QStack<XNode*> XNode::getStackToRoot() {
    QStack<XNode*> stack;
    for (XNode* n = this; n != nullptr; n = n->parent_) stack.push(n);
    return stack;
}

// Records the child index at each level from here upward, leaving the index nearest the root on
// top. A node that is child 0 of the root's child 2 pushes 0, then 2. A root yields an empty
// stack.
void XNode::getNodePosition(QStack<int>& stack) const {
    stack.clear();
    for (const XNode* n = this; n->parent_ != nullptr; n = n->parent_)
        stack.push(n->indexOfParent());
}

// Reverses getNodePosition when called on the root of that tree: it pops 2, then 0, going down one
// level each time. The stack is used up, an empty one returns this node, and an index that no
// longer exists returns nullptr.
XNode* XNode::nodeFromStackPos(QStack<int>& stack) {
    XNode* n = this;
    while (!stack.isEmpty()) {
        const int index = stack.pop();
        if (!n->checkRangeWithinChildren(index)) return nullptr;
        n = n->children_[size_t(index)];
    }
    return n;
}

namespace {
void walkTree(XNode* node, unsigned int depth, const XNode::TreeCallback& callback) {
    // By index: the callback may change later parts of the list.
    for (size_t i = 0; i < node->children().size(); ++i) {
        XNode* child = node->children()[i];
        // Returning false skips the remaining siblings and this child's subtree; the levels above
        // carry on. The child is used again after a true return, so the callback must not delete
        // it then.
        if (!callback(child, depth)) return;
        walkTree(child, depth + 1, callback);
    }
}
}  // namespace

// The starting node is not passed to the callback, and its direct children are reported with depth
// 0.
void XNode::iterateTree(const TreeCallback& callback) {
    if (callback) walkTree(this, 0, callback);
}

// Stops at the first child that fails and passes its false upward. A node without children reports
// true.
bool XNode::initializeContents() {
    bool result = true;
    for (XNode* child : children_) {
        result = child->initializeContents();
        if (!result) break;
    }
    return result;
}

// ---- text, pointer, digest -----------------------------------------------------------------

bool XNode::isText(const QString& text) const {
    if (text_.isEmpty() || text.isEmpty()) return false;
    // A text without a line feed is compared exactly; only multi-line texts ignore the layout of
    // the stored text.
    if (!text.contains(QLatin1Char('\n'))) return text_ == text;
    QString normalised;
    normalised.reserve(text_.size());
    bool afterLineFeed = false;
    for (const QChar c : text_) {
        if (c == QLatin1Char('\r')) continue;
        // Drops indentation and blank lines, since a skipped character leaves the flag set. A
        // stored a, carriage return, line feed, two spaces, b becomes a, line feed, b. The text
        // passed in is not normalised and must already have this form.
        if (afterLineFeed && c.isSpace()) continue;
        afterLineFeed = c == QLatin1Char('\n');
        normalised += c;
    }
    return normalised == text;
}

// A missing key is written with the default, so the call can change the node and later reads find
// the value.
bool XNode::getSetBool(const QString& key, bool defaultValue) {
    if (hasAttribute(key)) return getBool(key, false);
    setBool(key, defaultValue);
    return defaultValue;
}

void* XNode::pointer() const {
    if (!hasAttribute(KEY_POINTER)) return nullptr;
    return reinterpret_cast<void*>(quintptr(getULong(KEY_POINTER, 0)));
}

void XNode::set_pointer(void* p) {
    if (p == nullptr)
        removeAttrib(KEY_POINTER);
    else
        setULong(KEY_POINTER, quint64(reinterpret_cast<quintptr>(p)));
}

// Starts at the root, so calling it on any node also clears its ancestors and siblings.
void XNode::remove_all_pointer() { removePointerBelow(root()); }

MD5 XNode::getMD5(bool recursive) const {
    MD5 md5;
    feedDigest(this, md5, recursive);
    md5.finalize();
    return md5;
}

// ---- diagnostics ---------------------------------------------------------------------------

void XNode::showContents(unsigned int indent, unsigned int level,
                         const KeyValueFormatter& formatter) const {
    QString line = QLatin1Char('<') + type_ + QLatin1Char('>') +
                   xprintF(" [$]", unsigned(children_.size())) +
                   attributesForListing(*this, formatter);
    if (!text_.isEmpty()) line += QStringLiteral(" \"") + text_ + QLatin1Char('"');
    Logger::logString(line, level, indent);
    for (const XNode* child : children_) child->showContents(indent + 4, level, formatter);
}

void XNode::show_pure_console(unsigned int indent) const {
    // The indentation is part of the string because printToCout takes only the line, while
    // logString gets it as an argument.
    QString line = QString(int(indent), QLatin1Char(' ')) + QLatin1Char('<') + type_ +
                   QLatin1Char('>') + xprintF(" [$]", unsigned(children_.size())) +
                   attributesForListing(*this, KeyValueFormatter());
    if (!text_.isEmpty()) line += QStringLiteral(" \"") + text_ + QLatin1Char('"');
    Logger::printToCout(line);
    for (const XNode* child : children_) child->show_pure_console(indent + 4);
}

// Gives one line without children: type item, id 7 and text x become item, id='7', {x}. Values of
// keys ending in 64 appear here undecoded.
QString XNode::toStringForQTreeView() const {
    QString out = type_;
    for (const QString& key : keys()) {
        out += QStringLiteral(", ") + key + QStringLiteral("='") + getString(key, QString()) +
               QLatin1Char('\'');
    }
    if (!text_.isEmpty()) out += QStringLiteral(", {") + text_.trimmed() + QLatin1Char('}');
    return out;
}

QString XNode::realTypeAsString() const { return QStringLiteral("XNode"); }

// Returns true when a duplicate exists and stops at the first one found.
bool XNode::checkDuplicateNames() const {
    // A fresh set for each parent, so the same type and name may occur under different parents.
    QSet<QString> seen;
    for (const XNode* child : children_) {
        if (child->hasName()) {
            // Type and name form one key, matching the rule in addNode: item@a and group@a can
            // stand side by side.
            const QString key = child->type_ + QLatin1Char('@') + child->getName();
            if (seen.contains(key)) {
                logWarningF("XNode::checkDuplicateNames - '$' already exists !", key);
                return true;
            }
            seen.insert(key);
        }
        if (child->hasChildren() && child->checkDuplicateNames()) return true;
    }
    return false;
}

// Returns only for a valid node. For null it prints both texts, shuts the logger down, waits and
// ends the process, in that order.
void CHECK_NODE(const QString& text, const XNode* node, const QString& where) {
    if (node != nullptr) return;
    Logger::printToCout(xprintF("CHECK_NODE, node == nullptr: $ $", text, where));
    Logger::quit();
    xSleep(200);
    fatalExit(EXIT_VEK_GENERAL);
}

}  // namespace vek
