// The node tree: child lists and their refusals, moves, walks, copies, digests, text
// comparison, duplicate names, the display texts and the node factory.
#include "TableRows.h"
#include "vek/LogLevel.h"
#include "vek/MD5.h"
#include "vek/XNode.h"
#include "vek/XNodeIterator.h"
#include "vek/XmlNodeCreator.h"

#include "CaptureAppender.h"
#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using vek::XNode;

namespace {

// Once accepted, the node belongs to the parent, so callers keep the returned pointer only for
// access. A refusal is recorded as a test failure but does not end the test.
XNode* add(XNode* parent, const QString& type, const QString& name = QString()) {
    XNode* node = XNode::createRoot(type, name);
    EXPECT_TRUE(parent->addNode(node, true));
    return node;
}

// The children as "type" or "type@name", joined by ",".
QString childList(const XNode& node) {
    QStringList out;
    for (const XNode* child : node.children()) {
        out << (child->hasName() ? child->getType() + QLatin1Char('@') + child->getName()
                                 : child->getType());
    }
    return out.join(QLatin1Char(','));
}

// A factory that makes its own node class and counts what it made.
struct MarkedNode : XNode {};
// create() is const in the interface, so the counter has to be mutable. The type must be set here,
// because a new node calls itself "XNode". The new node belongs to the caller.
struct CountingCreator : vek::XmlNodeCreator {
    XNode* create(const QString& type) const override {
        ++made;
        auto* node = new MarkedNode;
        node->setType(type);
        return node;
    }
    mutable int made = 0;
};

// Checks the node first and then its children recursively; a single node of another class makes
// the whole answer false.
bool allMarked(const XNode* node) {
    if (dynamic_cast<const MarkedNode*>(node) == nullptr) return false;
    for (const XNode* child : node->children()) {
        if (!allMarked(child)) return false;
    }
    return true;
}

}  // namespace

TEST(XNode, NewNodeIsAnEmptyRoot) {
    const XNode node;
    EXPECT_EQ(node.getType(), QStringLiteral("XNode"));
    EXPECT_EQ(node.realTypeAsString(), QStringLiteral("XNode"));
    EXPECT_FALSE(node.hasText());
    EXPECT_FALSE(node.hasChildren());
    EXPECT_EQ(node.parent(), nullptr);
    EXPECT_TRUE(node.isRoot());
    EXPECT_EQ(node.getDepth(), 0u);
    // A root has index -1 in its parent but child number 0, so only indexOfParent() tells a root
    // from a first child.
    EXPECT_EQ(node.indexOfParent(), -1);
    EXPECT_EQ(node.childNumber(), 0);
    EXPECT_EQ(node.pointer(), nullptr);
    EXPECT_EQ(node.toStringForQTreeView(), QStringLiteral("XNode"));
}

TEST(XNode, AddNodeKeepsNamesUniquePerType) {
    vektest::CaptureLogger log;
    XNode root;
    // This child is the one the first row collides with. All rows work on the same root, so their
    // order decides the list checked after the loop.
    add(&root, QStringLiteral("T"), QStringLiteral("a"));
    struct Case {
        const char* type;
        const char* name;
        bool accepted;
    };
    const Case cases[] = {
        {"T", "a", false},  // same type and name
        {"U", "a", true},   // same name, other type
        {"T", "", true},    // unnamed nodes never collide
        {"T", "", true},   {"T", "b", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        XNode* node = XNode::createRoot(QString::fromLatin1(c.type), QString::fromLatin1(c.name));
        // On true the root owns the node. On false it still belongs to the caller and has to be
        // deleted there.
        const bool added = root.addNode(node, true);
        EXPECT_EQ(added, c.accepted) << c.type << "@" << c.name;
        if (added)
            EXPECT_EQ(node->parent(), &root);
        else
            delete node;
    }
    // Of the five rows only the first is refused, which leaves the initial child and four more.
    EXPECT_EQ(childList(root), QStringLiteral("T@a,U@a,T,T,T@b"));
    EXPECT_TRUE(log->waitFor("XNode::addNode, nodes name must be unique, name is 'a'"));

    XNode* inside = root.nodeAt(2);
    // Accepting a child a second time would put the same node into the list twice, and both
    // entries would claim to own it.
    EXPECT_FALSE(root.addNode(inside, true));
    EXPECT_TRUE(log->waitFor("XNode::addNode, node already inside container !"));
    EXPECT_EQ(root.countChildren(), 5u);
}

TEST(XNode, InsertSetAndRemoveRefuseIndexesOutsideTheChildren) {
    vektest::CaptureLogger log;
    XNode root;
    XNode* a = add(&root, QStringLiteral("a"));
    add(&root, QStringLiteral("b"));
    add(&root, QStringLiteral("c"));

    // The smart pointer keeps x alive through the refused inserts; it is released only for the
    // call that hands x to the root.
    std::unique_ptr<XNode> x(XNode::createRoot(QStringLiteral("x"), QString()));
    // With three children the valid indexes are 0 to 2. The index after the last one is refused as
    // well.
    EXPECT_FALSE(root.insertNodeAt(x.get(), 3));  // appending goes through addNode
    EXPECT_TRUE(log->waitFor("XNode::insertNodeAt - index:3 not valid - must be >= 0 && <= 2"));
    EXPECT_FALSE(root.insertNodeAt(x.get(), -1));
    EXPECT_FALSE(root.insertNodeAt(a, 1));
    EXPECT_TRUE(log->waitFor("XNode::insertNodeAt - node already inside !"));
    EXPECT_TRUE(root.insertNodeAt(x.release(), 0));
    EXPECT_EQ(childList(root), QStringLiteral("x,a,b,c"));

    XNode empty;
    XNode y;
    // Without children there is no valid index, not even 0, so the first child can only come
    // through addNode().
    EXPECT_FALSE(empty.insertNodeAt(&y, 0));

    // setNodeAt hands the old child back to the caller.
    std::unique_ptr<XNode> old(root.nodeAt(2));
    EXPECT_TRUE(root.setNodeAt(XNode::createRoot(QStringLiteral("z"), QString()), 2));
    EXPECT_EQ(childList(root), QStringLiteral("x,a,z,c"));
    EXPECT_EQ(old->getType(), QStringLiteral("b"));
    // The earlier insert brought the root to four children, so the valid range is now 0 to 3. y
    // lives on the stack and must not be taken over.
    EXPECT_FALSE(root.setNodeAt(&y, 4));
    EXPECT_TRUE(log->waitFor("XNode::setNodeAt - index:4 not valid - must be >= 0 && <= 3"));

    XNode two;
    add(&two, QStringLiteral("p"));
    add(&two, QStringLiteral("q"));
    EXPECT_FALSE(two.removeAt(5, true));
    EXPECT_TRUE(log->waitFor("XNode::removeAt, index:5 out of range 0-1"));
    EXPECT_EQ(two.countChildren(), 2u);
    std::unique_ptr<XNode> taken(two.nodeAt(0));
    // With false the node is only detached and lives on in the smart pointer. The second call
    // finds that it is no longer a child and is refused.
    EXPECT_TRUE(two.removeNode(taken.get(), false));
    EXPECT_EQ(childList(two), QStringLiteral("q"));
    EXPECT_FALSE(two.removeNode(taken.get(), false));

    EXPECT_EQ(two.nodeAt(7), nullptr);
    EXPECT_TRUE(log->waitFor("XNode::nodeAt, 7 out of range 0-1"));
}

// UP and DOWN swap the node with its neighbour and return that neighbour. TOP and BOTTOM move it
// to an end and return null, as does a request that changes nothing, so null does not mean that
// the order stayed the same.
TEST(XNode, MoveWithinStack) {
    struct Case {
        int child;  // index in a, b, c
        vek::STACKING direction;
        int neighbour;  // index of the node returned, -1 for null
        const char* order;
    };
    // Example: child 1 is b; moved UP it swaps with a, the order becomes b,a,c and a, index 0, is
    // returned. A direction outside the known values, such as 7, leaves the order alone.
    const Case cases[] = {
        {0, vek::UP, -1, "a,b,c"},          {2, vek::DOWN, -1, "a,b,c"},
        {1, vek::UP, 0, "b,a,c"},           {1, vek::DOWN, 2, "a,c,b"},
        {2, vek::TOP, -1, "c,a,b"},         {0, vek::BOTTOM, -1, "b,c,a"},
        {1, vek::STACKING(7), -1, "a,b,c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        XNode root;
        const XNode* abc[] = {add(&root, QStringLiteral("a")), add(&root, QStringLiteral("b")),
                              add(&root, QStringLiteral("c"))};
        // The array holds const pointers for the comparison below, while the call needs a
        // changeable node.
        const XNode* moved = root.moveWithinStack(const_cast<XNode*>(abc[c.child]), c.direction);
        EXPECT_EQ(moved, c.neighbour < 0 ? nullptr : abc[c.neighbour]) << c.order;
        EXPECT_EQ(childList(root), QString::fromLatin1(c.order));
        // Moving takes a node out of the list and puts it back; its parent must still be set
        // afterwards.
        for (const XNode* n : root.children()) EXPECT_EQ(n->parent(), &root);
    }

    XNode one;
    XNode* only = add(&one, QStringLiteral("a"));
    // An only child is first and last at once, so there is no neighbour to swap with.
    EXPECT_EQ(one.moveWithinStack(only, vek::DOWN), nullptr);
    XNode two;
    add(&two, QStringLiteral("a"));
    add(&two, QStringLiteral("b"));
    XNode stranger;
    // A node that is not among the children is refused and the list stays as it is.
    EXPECT_EQ(two.moveWithinStack(&stranger, vek::TOP), nullptr);
    EXPECT_EQ(childList(two), QStringLiteral("a,b"));
}

TEST(XNode, IterateTreeIsPreOrderAndFalseSkipsSubtreeAndLaterSiblings) {
    XNode root;
    XNode* a = add(&root, QStringLiteral("a"));
    XNode* a1 = add(a, QStringLiteral("a1"));
    add(a1, QStringLiteral("a11"));
    add(a, QStringLiteral("a2"));
    XNode* b = add(&root, QStringLiteral("b"));
    add(b, QStringLiteral("b1"));
    add(&root, QStringLiteral("c"));

    QStringList all;
    // The root itself is not visited, and its children have depth 0.
    root.iterateTree([&all](XNode* n, unsigned int depth) {
        all << n->getType() + QString::number(depth);
        return true;
    });
    // Each entry is the type followed by the depth: "a11" is a1 at depth 1, and "a112" is a11 at
    // depth 2.
    EXPECT_EQ(all.join(QLatin1Char(' ')), QStringLiteral("a0 a11 a112 a21 b0 b11 c0"));

    QStringList cut;
    root.iterateTree([&cut](XNode* n, unsigned int) {
        // The callback sees a node before its children, so a1 itself is still listed when its
        // subtree is cut off.
        cut << n->getType();
        return n->getType() != QLatin1String("a1");
    });
    // a1's subtree and its later sibling a2 are skipped; the walk resumes with b.
    EXPECT_EQ(cut.join(QLatin1Char(' ')), QStringLiteral("a a1 b b1 c"));
}

TEST(XNode, DeepCopyMakesEqualTreeThroughTheFactory) {
    std::unique_ptr<XNode> parsed(XNode::parseString(QStringLiteral(
        "<R v=\"1\"><a name=\"n\">text<b k=\"2\"/></a><a name=\"m\"/><c>t</c></R>")));
    ASSERT_TRUE(parsed);
    parsed->setFile(QStringLiteral("/data/cfg/app.xml"));
    CountingCreator creator;
    std::unique_ptr<XNode> copy(parsed->deepCopy(&creator));
    // The factory is asked once per node, the root included: R, a, b, the second a and c.
    EXPECT_EQ(creator.made, 5);
    EXPECT_TRUE(allMarked(copy.get()));
    // The file path is checked on its own, as it is set apart from the attributes.
    EXPECT_EQ(copy->getFile(), QStringLiteral("/data/cfg/app.xml"));
    EXPECT_EQ(copy->parent(), nullptr);
    // The saved text takes in types, attributes, texts and child order, so one comparison covers
    // the whole tree. The next check shows that the nodes themselves are not shared.
    EXPECT_EQ(XNode::saveNodeToString(copy.get()), XNode::saveNodeToString(parsed.get()));
    EXPECT_NE(copy->nodeAt(0), parsed->nodeAt(0));
    EXPECT_EQ(copy->nodeAt(0)->parent(), copy.get());

    // Copying a node from inside a tree gives a new root without a link to the old parent. Without
    // a factory argument it works as well.
    std::unique_ptr<XNode> plain(parsed->nodeAt(0)->deepCopy());
    EXPECT_EQ(plain->getText(), QStringLiteral("text"));
    EXPECT_EQ(plain->getName(), QStringLiteral("n"));
    EXPECT_TRUE(plain->isRoot());
}

TEST(XNode, DigestCoversTextAndAttributesButNotTheType) {
    XNode a;
    XNode b;
    a.setType(QStringLiteral("A"));
    b.setType(QStringLiteral("B"));
    a.setText(QStringLiteral("same"));
    b.setText(QStringLiteral("same"));
    // Only the types differ here, so equal digests show that the type does not count. Code that
    // needs it must compare it separately.
    EXPECT_EQ(a.getMD5(false), b.getMD5(false));
    b.setString(QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_NE(a.getMD5(false), b.getMD5(false));

    // Cyrillic texts are told apart (they are digested as UTF-8).
    XNode ru1;
    XNode ru2;
    ru1.setText(QStringLiteral("Привет"));
    ru2.setText(QStringLiteral("Пока!!"));
    // Both texts have six characters, so the difference has to come from the letters and not from
    // the length.
    EXPECT_NE(ru1.getMD5(false), ru2.getMD5(false));

    XNode* child = add(&a, QStringLiteral("c"));
    // With false the digest covers this node alone, with true the children as well. Both values
    // are taken before the child changes, so that only the deep one may differ afterwards.
    const vek::MD5 flat = a.getMD5(false);
    const vek::MD5 deep = a.getMD5(true);
    child->setText(QStringLiteral("changed"));
    EXPECT_EQ(a.getMD5(false), flat);
    EXPECT_NE(a.getMD5(true), deep);
}

TEST(XNode, IsTextIgnoresCarriageReturnsAndLineIndentation) {
    struct Case {
        const char* nodeText;
        const char* argument;
        bool same;
    };
    // In the first row the carriage return is dropped and the four spaces after the line feed are
    // stripped, so "a\r\n    b" becomes "a\nb". A line feed is not equal to a space. An empty
    // argument never matches in these rows, not even an empty text.
    const Case cases[] = {
        {"a\r\n    b", "a\nb", true},
        {"a\n\n   \n  b", "a\nb", true},  // blank lines after a line feed go too
        {"a b", "a\nb", false},
        {"x", "x", true},
        {" x", "x", false},  // one line: compared as it is
        {"", "", false},
        {"x", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        XNode node;
        node.setText(QString::fromLatin1(c.nodeText));
        EXPECT_EQ(node.isText(QString::fromLatin1(c.argument)), c.same) << c.nodeText;
    }
}

TEST(XNode, DuplicateNamesAreFoundAtAnyDepth) {
    vektest::CaptureLogger log;
    XNode flat;
    // The two children named x differ in type, and the other two have no name. Neither pair counts
    // as a duplicate.
    add(&flat, QStringLiteral("Attr"), QStringLiteral("x"));
    add(&flat, QStringLiteral("Child"), QStringLiteral("x"));
    add(&flat, QStringLiteral("Attr"));
    add(&flat, QStringLiteral("Attr"));
    EXPECT_FALSE(flat.checkDuplicateNames());

    // addNode refuses duplicates; setNodeAt does not, so that is how they get in.
    XNode deep;
    XNode* level1 = add(&deep, QStringLiteral("L"));
    XNode* level2 = add(level1, QStringLiteral("L"));
    add(level2, QStringLiteral("Attr"), QStringLiteral("x"));
    add(level2, QStringLiteral("Attr"), QStringLiteral("y"));
    // y is about to be replaced and would have no owner afterwards, so it is taken over first.
    std::unique_ptr<XNode> y(level2->nodeAt(1));
    ASSERT_TRUE(
        level2->setNodeAt(XNode::createRoot(QStringLiteral("Attr"), QStringLiteral("x")), 1));
    // The duplicate sits two levels below deep, which shows that the search goes down the tree. A
    // result of true means that duplicates were found.
    EXPECT_TRUE(deep.checkDuplicateNames());
    EXPECT_TRUE(log->waitFor("XNode::checkDuplicateNames - 'Attr@x' already exists !"));
    EXPECT_TRUE(level2->checkDuplicateNames());
}

TEST(XNode, PositionsStacksAndNeighbours) {
    XNode root;
    XNode* a = add(&root, QStringLiteral("a"));
    XNode* b = add(&root, QStringLiteral("b"));
    XNode* a2 = add(&root, QStringLiteral("a"), QStringLiteral("2"));
    XNode* b1 = add(b, QStringLiteral("x"));
    XNode* b2 = add(b, QStringLiteral("y"));
    XNode* deep = add(b2, QStringLiteral("z"));
    deep->setString(QStringLiteral("k"), QStringLiteral("v"));
    b1->setString(QStringLiteral("k"), QStringLiteral("w"));

    QStack<int> position;
    deep->getNodePosition(position);
    // z is child 0 of y, y is child 1 of b, and b is child 1 of the root. The root's child lies on
    // top of the stack, so popping leads from the root down.
    EXPECT_EQ(position, (QStack<int>() << 0 << 1 << 1));  // deep first, root's child last
    EXPECT_EQ(root.nodeFromStackPos(position), deep);
    // The lookup pops one index per level and uses up the caller's stack. A position needed again
    // has to be copied before the call.
    EXPECT_TRUE(position.isEmpty());
    QStack<int> outside;
    outside << 9;
    EXPECT_EQ(root.nodeFromStackPos(outside), nullptr);
    QStack<int> none;
    // With no index left the walk ends where it began, at the node itself.
    EXPECT_EQ(b->nodeFromStackPos(none), b);

    const QStack<XNode*> up = deep->getStackToRoot();
    // The order is the same as for the position stack: the node lies at the bottom, and the root
    // is popped first.
    EXPECT_EQ(up, (QStack<XNode*>() << deep << b2 << b << &root));
    EXPECT_EQ(deep->getDepth(), 3u);
    EXPECT_EQ(deep->root(), &root);
    EXPECT_EQ(b2->indexOfParent(), 1);
    // The flag decides whether the node itself counts: the root and its six descendants make 7,
    // while b without itself has x, y and z.
    EXPECT_EQ(root.sizeRecursive(true), 7u);
    EXPECT_EQ(b->sizeRecursive(false), 3u);
    EXPECT_TRUE(root.containsNodeRecursive(deep));
    EXPECT_FALSE(b->containsNodeRecursive(a));

    EXPECT_EQ(root.nodeAfter(a, false), b);
    // With true only neighbours of the same type are considered, so b is passed over and the
    // second a is found.
    EXPECT_EQ(root.nodeAfter(a, true), a2);
    EXPECT_EQ(root.nodeBefore(a2, true), a);
    EXPECT_EQ(root.nodeBefore(a, false), nullptr);
    EXPECT_EQ(root.nodeAfter(deep, false), nullptr);  // not a child

    EXPECT_EQ(root.getTypedChildren(QStringLiteral("a")), (XNode::Children{a, a2}));
    EXPECT_EQ(root.getCountTypedChildren(QStringLiteral("a")), 2u);
    EXPECT_TRUE(root.containsNode_Type_Name(QStringLiteral("a"), QStringLiteral("2")));
    EXPECT_TRUE(root.hasChildWithName(QStringLiteral("2")));
    QStringList values;
    // Only direct children are asked. x has the value "w"; the "v" of z lies one level deeper and
    // is not collected.
    EXPECT_TRUE(b->getChildrenAttribute(QStringLiteral("k"), values));
    EXPECT_EQ(values, QStringList{QStringLiteral("w")});
    EXPECT_FALSE(root.getChildrenAttribute(QStringLiteral("k"), values));

    EXPECT_TRUE(root.swap(a, a2));
    EXPECT_EQ(childList(root), QStringLiteral("a@2,b,a"));
    // The node deep is in the tree but not a direct child of the root, so it cannot be swapped.
    EXPECT_FALSE(root.swap(a, deep));

    int visited = 0;
    // The end is the position one past the last child, so the loop also holds for a node without
    // children.
    for (vek::XNodeIterator it(&root, 0), end(&root, int(root.countChildren())); it != end; ++it) {
        EXPECT_EQ(*it, root.nodeAt(unsigned(it.index())));
        ++visited;
    }
    EXPECT_EQ(visited, 3);
    // Reading the end position gives null.
    EXPECT_EQ(*vek::XNodeIterator(&root, 3), nullptr);
}

TEST(XNode, MoveChildrenKeepsARefusedChildInTheSource) {
    XNode destination;
    add(&destination, QStringLiteral("T"), QStringLiteral("a"));
    destination.setString(QStringLiteral("old"), QStringLiteral("1"));
    XNode source;
    add(&source, QStringLiteral("T"), QStringLiteral("a"));
    XNode* b = add(&source, QStringLiteral("T"), QStringLiteral("b"));
    add(&source, QStringLiteral("U"));
    source.setString(QStringLiteral("new"), QStringLiteral("2"));

    // The children are offered to the destination in order. T@a collides with the one already
    // there and stays in the source, still owned by it, while b and U change their parent.
    XNode::moveChildren(&destination, &source);
    EXPECT_EQ(childList(destination), QStringLiteral("T@a,T@b,U"));
    // Callers cannot assume that the source is empty afterwards; what was refused is still there.
    EXPECT_EQ(childList(source), QStringLiteral("T@a"));
    EXPECT_EQ(b->parent(), &destination);
    EXPECT_NE(destination.nodeAt(0), source.nodeAt(0));

    // Attributes are replaced and not merged: "old" is gone from the destination.
    XNode::moveAttributes(&destination, &source);
    EXPECT_EQ(destination.keys(), QStringList{QStringLiteral("new")});
    EXPECT_FALSE(source.hasAttributes());
    // Source and destination are the same node here. Clearing the destination first would lose the
    // attributes, so this case must do nothing.
    XNode::moveAttributes(&destination, &destination);
    EXPECT_EQ(destination.getString(QStringLiteral("new"), QString()), QStringLiteral("2"));
    // Without a destination the children must stay where they are.
    XNode::moveChildren(nullptr, &destination);
    EXPECT_EQ(destination.countChildren(), 3u);
}

TEST(XNode, CopyAttributesToANodeLeavesItsChildren) {
    XNode source;
    source.setString(QStringLiteral("a"), QStringLiteral("1"));
    // A "name" without a value must not turn up in the target, so only "a" is expected there.
    source.setString(QStringLiteral("name"), QString());
    XNode target;
    target.setString(QStringLiteral("old"), QStringLiteral("x"));
    XNode* child = add(&target, QStringLiteral("c"));
    // The target's own attributes are dropped, but its children are not: the same child node must
    // still be in place.
    source.copyAttributesTo(&target);
    EXPECT_EQ(target.keys(), QStringList{QStringLiteral("a")});
    ASSERT_EQ(target.countChildren(), 1u);
    EXPECT_EQ(target.nodeAt(0), child);
}

TEST(XNode, CreateNodeAndGetCreateNode) {
    vektest::CaptureLogger log;
    XNode root;
    EXPECT_EQ(root.createNode(QString(), QStringLiteral("a")), nullptr);
    EXPECT_TRUE(log->waitFor("XNode::createNode - type == '' not allowed, return nullptr"));
    XNode* a = root.createNode(QStringLiteral("T"), QStringLiteral("a"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getName(), QStringLiteral("a"));
    // createNode() answers a taken name with null, while getCreateNode() below returns the
    // existing node.
    EXPECT_EQ(root.createNode(QStringLiteral("T"), QStringLiteral("a")), nullptr);
    EXPECT_TRUE(log->waitFor("XNode::createNode - name must be unique, return nullptr"));
    EXPECT_EQ(root.getCreateNode(QStringLiteral("T"), QStringLiteral("a")), a);
    XNode* b = root.getCreateNode(QStringLiteral("T"), QStringLiteral("b"));
    EXPECT_NE(b, a);
    // An empty name matches any node of the type, so the first one is returned although it has a
    // name.
    EXPECT_EQ(root.getCreateNode(QStringLiteral("T"), QString()), a);  // the first of the type

    CountingCreator creator;
    // The factory supplies the object, so callers can have nodes of their own class in the tree.
    XNode* made = root.createNode(QStringLiteral("M"), QString(), &creator);
    EXPECT_NE(dynamic_cast<MarkedNode*>(made), nullptr);
    EXPECT_EQ(made->getType(), QStringLiteral("M"));
    // Three children show that neither the refused calls nor the lookup with an empty name added a
    // node.
    EXPECT_EQ(childList(root), QStringLiteral("T@a,T@b,M"));

    root.deleteChildren();
    EXPECT_FALSE(root.hasChildren());
}

TEST(XNode, UserPointerStaysInMemory) {
    XNode root;
    XNode* child = add(&root, QStringLiteral("c"));
    XNode* grandChild = add(child, QStringLiteral("g"));
    int value = 0;
    // The variable lives on the stack: the tree only stores its address and must never free it.
    root.set_pointer(&value);
    child->set_pointer(&value);
    grandChild->set_pointer(&root);
    EXPECT_EQ(root.pointer(), &value);
    EXPECT_EQ(grandChild->pointer(), &root);

    grandChild->remove_all_pointer();  // from the root of the tree down
    EXPECT_EQ(root.pointer(), nullptr);
    EXPECT_EQ(child->pointer(), nullptr);
    EXPECT_EQ(grandChild->pointer(), nullptr);
    EXPECT_FALSE(root.hasAttributes());

    child->set_pointer(&value);
    // Setting null removes the entry instead of storing an empty one, so no attribute is left.
    child->set_pointer(nullptr);
    EXPECT_FALSE(child->hasAttributes());
}

TEST(XNode, GetSetBoolStoresTheDefaultOnce) {
    XNode node;
    // The first call finds no attribute, returns the default and stores it, so a getter changes
    // the node here.
    EXPECT_TRUE(node.getSetBool(QStringLiteral("flag"), true));
    EXPECT_TRUE(node.hasAttribute(QStringLiteral("flag")));
    EXPECT_TRUE(node.getSetBool(QStringLiteral("flag"), false));  // stored value wins
    // The text "false" is read as a value, which beats the default of true.
    node.setString(QStringLiteral("off"), QStringLiteral("false"));
    EXPECT_FALSE(node.getSetBool(QStringLiteral("off"), true));
}

TEST(XNode, DisplayTexts) {
    XNode message;
    message.setType(QStringLiteral("Message"));
    message.setString(QStringLiteral("lang"), QStringLiteral("en"));
    message.setText(QStringLiteral("  yes  "));
    // The tree view text is trimmed, so the blanks around "yes" do not appear.
    EXPECT_EQ(message.toStringForQTreeView(), QStringLiteral("Message, lang='en', {yes}"));

    vektest::CaptureLogger log;
    XNode root;
    root.setType(QStringLiteral("R"));
    root.setString(QStringLiteral("a"), QStringLiteral("1"));
    root.setString(QStringLiteral("note64"), QStringLiteral("aMOkbGxv"));  // "hällo"
    root.setText(QStringLiteral("t"));
    add(&root, QStringLiteral("C"));
    root.showContents(2, vek::LOG_DEBUG, vek::AbstractXRecord::kvAsString);
    // The child's line is written after the root's, so once it has arrived the list fetched below
    // holds both.
    ASSERT_TRUE(log->waitFor("<C> [0]"));
    const QList<vektest::CapturedLine> lines = log->lines();
    int at = -1;
    // The log may hold other lines too, so the root's line is searched for instead of taken from a
    // fixed place.
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].text.startsWith(QLatin1String("<R>"))) at = i;
    }
    // The lines are indexed with this value next, so the test must end here if nothing was found.
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[at].text, QStringLiteral("<R> [1] {a: '1', note64: 'hällo'} \"t\""));
    EXPECT_EQ(lines[at].space, 2u);
    EXPECT_EQ(lines[at].level, unsigned(vek::LOG_DEBUG));
    EXPECT_EQ(lines[at + 1].text, QStringLiteral("<C> [0]"));
    // The dump starts with the 2 spaces passed to showContents() and adds 4 per level, hence 6 for
    // the child.
    EXPECT_EQ(lines[at + 1].space, 6u);

    // The collector is one shared object. Its node has to be set before the contents are
    // collected, and the text is ready only after that.
    vek::XNodeInfoCollectorStandard& collector = vek::XNodeInfoCollectorStandard::collectorStandard;
    collector.setNode(&message);
    collector.collectXNodeContents();
    EXPECT_EQ(collector.toString(), message.toStringForQTreeView());
    // message is a local variable, so the shared collector must not keep pointing to it after the
    // test.
    collector.setNode(nullptr);

    const vek::XmlNodeCreator creator;
    EXPECT_EQ(creator.toString(), QStringLiteral("XmlNodeCreator"));
    std::unique_ptr<XNode> made(creator.create(QStringLiteral("Tag")));
    EXPECT_EQ(made->getType(), QStringLiteral("Tag"));
}

TEST(XNode, InitializeContentsStopsAtTheFirstFailure) {
    struct Init : XNode {
        // All three nodes get the same counter, so it shows how many were reached in total.
        explicit Init(bool succeeds, int* counter) : ok(succeeds), calls(counter) {}
        bool initializeContents() override {
            ++*calls;
            return ok;
        }
        bool ok;
        int* calls;
    };
    int calls = 0;
    XNode root;
    // A plain node without children has nothing that could fail and reports success.
    EXPECT_TRUE(root.initializeContents());
    root.addNode(new Init(true, &calls), true);
    root.addNode(new Init(false, &calls), true);
    root.addNode(new Init(true, &calls), true);
    EXPECT_FALSE(root.initializeContents());
    // The first child succeeds and the second fails, so the third must not be called: 2 calls and
    // not 3.
    EXPECT_EQ(calls, 2);
}

VEK_TEST_CHILD(xmlCheckNode) {
    const XNode node;
    // With a node the check has to return, as the second call would not be reached otherwise.
    vek::CHECK_NODE(QStringLiteral("present"), &node, QStringLiteral("here"));
    vek::CHECK_NODE(QStringLiteral("missing"), nullptr, QStringLiteral("there"));
    // Reached only if the check for the missing node came back. The exit code 0 then differs from
    // the 1 the test expects.
    return 0;
}

// The check ends its process, so it runs in a child. It must be an orderly exit with code 1 and
// not a crash.
TEST(XNode, CheckNodeEndsTheProcessWithoutANode) {
    const vektest::ChildResult result = vektest::runChild("xmlCheckNode");
    EXPECT_FALSE(result.crashed);
    EXPECT_EQ(result.exitCode, 1) << result.all().toStdString();
}
