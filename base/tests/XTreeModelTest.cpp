// The value tree's data model: keyed access, ownership, moves, arrays and the hand-over of a
// tree to the GUI thread.
#include "XTreeTestLog.h"
#include "vek/Kernel.h"
#include "vek/XByteArray.h"
#include "vek/XDestructor.h"
#include "vek/XLink.h"
#include "vek/XTree.h"
#include "vek/XTreeArray.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QRect>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>
#include <type_traits>

using namespace xtreetest;
using vek::XTree;
using vek::XTreeArray;
using vek::XVal;

namespace {

// A record type that counts its destructions.
class CountedTree : public XTree {
public:
    CountedTree() = default;
    // The destructor declared below suppresses the implicit moves, and the base cannot be copied,
    // so both moves are defaulted here. Without them the class could not be handed to moveTree by
    // value.
    CountedTree(CountedTree&&) = default;
    CountedTree& operator=(CountedTree&&) = default;
    // Moved-from temporaries count as well. After tree.moveTree("c", CountedTree()) the counter
    // already holds the death of the temporary, so the tests take a baseline first and compare
    // differences.
    ~CountedTree() override { ++deaths; }
    QString getTypeAsString() const override { return QStringLiteral("CountedTree"); }
    QString getType() const override { return QStringLiteral("CountedTree"); }
    // Shared by the tests of this process, so each test that reads it sets it to 0 before it
    // creates its first CountedTree.
    static int deaths;
};
int CountedTree::deaths = 0;

// Scope guard for the global debug flag. The destructor sets the flag to false instead of
// restoring the earlier state, so an inner guard would end the debug mode of an outer one.
class DebugSwitch {
public:
    explicit DebugSwitch(bool on) { vek::XObject::set_debug(on); }
    ~DebugSwitch() { vek::XObject::set_debug(false); }
};

}  // namespace

// Checked at compile time: a copied owner would free the same payload twice, so the owning types
// can only be moved.
static_assert(!std::is_copy_constructible_v<vek::XDestructor>, "one owner per payload");
static_assert(!std::is_copy_constructible_v<XVal> && !std::is_copy_constructible_v<XTree>);
static_assert(!std::is_copy_constructible_v<XTreeArray> &&
              !std::is_copy_constructible_v<vek::XLink>);

// Looking up a missing key changes the tree: an empty value without payload, type or category
// beyond CAT_SIMPLE is stored under the key. The forms of getVal differ in what they log, not in
// this insertion.
TEST(XTreeModel, GetValOfMissingKeyInsertsAnEmptyValue) {
    LogWatch log;
    XTree tree;
    EXPECT_FALSE(tree.containsKey("x"));
    Lines lines = log.run([&] {
        const XVal& value = tree.getVal("x");
        EXPECT_FALSE(value.hasPayload());
        EXPECT_TRUE(value.getType().isEmpty());
        EXPECT_EQ(value.getCategory(), vek::CAT_SIMPLE);
    });
    EXPECT_TRUE(tree.containsKey("x"));
    EXPECT_TRUE(lines.has(ERR, "XTree::get, key 'x' ???")) << lines.dump();
    EXPECT_TRUE(lines.has(ERR, "XTree::getVal, key 'x' not found - attention !"));

    // With a found flag the flag tells, and only the first line is written.
    lines = log.run([&] {
        // Starts as true so that the false checked below must have been written by the call.
        bool found = true;
        tree.getVal("y", &found);
        EXPECT_FALSE(found);
        // Found this time because the first lookup of this test inserted "x". The flag reports
        // that the key exists, not that its value has a payload.
        tree.getVal("x", &found);
        EXPECT_TRUE(found);
    });
    EXPECT_EQ(lines.texts(), QStringList{"XTree::get, key 'y' ???"});

    // The read-only twin inserts as well, with the second line only.
    const XTree& readOnly = tree;
    lines = log.run([&] { readOnly.getVal("z"); });
    EXPECT_EQ(lines.texts(), QStringList{"XTree::getVal, key 'z' not found - attention !"});
    EXPECT_TRUE(tree.containsKey("z"));
}

// A stored value is returned when its type is the requested one; otherwise the caller's default
// comes back. Nothing is converted: the int32 42 asked for as double gives 1.5, and asked for as
// QString gives "d".
TEST(XTreeModel, GetAnswersCopiesOrTheDefault) {
    XTree tree;
    tree.set<std::int32_t>("n", 42);
    tree.setString("s", "text");
    tree.set("b", true);
    tree.set("r", QRect(1, 2, 3, 4));
    tree.moveTree("t", XTree());
    tree.set_XByteArray("a", QByteArray("xy"));

    EXPECT_EQ(tree.get<std::int32_t>("n", 0), 42);
    EXPECT_EQ(tree.get<QString>("s", "d"), "text");
    EXPECT_TRUE(tree.get<bool>("b", false));
    EXPECT_EQ(tree.get<QRect>("r", QRect()), QRect(1, 2, 3, 4));

    // Trees, arrays and other types' payloads answer the default.
    EXPECT_EQ(tree.get<std::int32_t>("t", 7), 7);
    EXPECT_EQ(tree.get<std::int32_t>("a", 7), 7);
    EXPECT_EQ(tree.get<QString>("t", "d"), "d");
    EXPECT_EQ(tree.get<QString>("n", "d"), "d");
    EXPECT_EQ(tree.get<double>("n", 1.5), 1.5);
    EXPECT_FALSE(tree.get<bool>("n", false));
    EXPECT_TRUE(tree.get<bool>("a", true));
}

TEST(XTreeModel, GetOfMissingKeys) {
    XTree tree;
    EXPECT_EQ(tree.get<QString>("q", "d"), "d");
    EXPECT_TRUE(tree.get<bool>("b", true));
    // Has to be checked before the int32 lookup below, which does insert its key and would make
    // the tree non-empty.
    EXPECT_TRUE(tree.isEmpty()) << "the QString and bool forms leave the tree unchanged";

    EXPECT_EQ(tree.get<std::int32_t>("i", 5), 5);
    EXPECT_TRUE(tree.containsKey("i")) << "the generic form inserts an empty value";
    // The empty value is no int32: the next lookup answers the default too.
    EXPECT_EQ(tree.get<std::int32_t>("i", 6), 6);
}

TEST(XTreeModel, IsFlag) {
    LogWatch log;
    XTree tree;
    tree.setString("s", "true");
    tree.set("on", true);
    tree.set("off", false);

    EXPECT_TRUE(tree.isFlag("on", false));
    EXPECT_FALSE(tree.isFlag("off", true));
    Lines lines = log.run([&] { EXPECT_TRUE(tree.isFlag("s", true)); });
    EXPECT_TRUE(lines.has(DBG, "XTree::isFlag, key:'s', wrong type:'QString'")) << lines.dump();

    {
        // With debug on, a missing key is reported and the default returned without touching the
        // tree. With debug off the lookup runs through getVal, which logs an error and inserts the
        // key, so the flag changes the tree's content and not just the log.
        DebugSwitch debug(true);
        lines = log.run([&] { EXPECT_TRUE(tree.isFlag("m1", true)); });
        EXPECT_TRUE(lines.has(DBG, "XTree::isFlag, key:'m1' does not exist !")) << lines.dump();
        EXPECT_FALSE(tree.containsKey("m1"));
    }
    lines = log.run([&] { EXPECT_TRUE(tree.isFlag("m2", true)); });
    EXPECT_TRUE(lines.has(ERR, "XTree::getVal, key 'm2' not found - attention !")) << lines.dump();
    // The type in this message is empty because the value was inserted a moment before by the same
    // call and holds no payload.
    EXPECT_TRUE(lines.has(DBG, "XTree::isFlag, key:'m2', wrong type:''"));
    EXPECT_TRUE(tree.containsKey("m2"));
}

TEST(XTreeModel, SetReplacesAndFreesTheOldPayloadOnce) {
    LogWatch log;
    // Switches on the line that a payload's destruction writes. It is a static flag, so it is
    // cleared again after the watched calls to keep other tests' logs free of these lines.
    vek::XDestructor::flagDebug = true;
    XTree tree;
    const Lines lines = log.run([&] {
        tree.set<std::int32_t>("k", 1);
        tree.set<std::int32_t>("k", 2);
    });
    vek::XDestructor::flagDebug = false;
    // One line for two calls: the first set has nothing to free, the second frees the 1. The 2
    // lives until the tree goes, outside the watched calls.
    EXPECT_EQ(lines.count(TST, "...destroy Object of type 'int32'"), 1) << lines.dump();
    EXPECT_EQ(tree.get<std::int32_t>("k", 0), 2);

    CountedTree::deaths = 0;
    tree.moveTree("c", CountedTree());
    const int afterMove = CountedTree::deaths;  // the moved-from temporary
    tree.set<std::int32_t>("c", 3);
    // Replacing the tree by an int32 destroys the stored CountedTree, one more than the baseline.
    // The next set replaces an int32, so the counter stays where it is.
    EXPECT_EQ(CountedTree::deaths, afterMove + 1);
    tree.set<std::int32_t>("c", 4);
    EXPECT_EQ(CountedTree::deaths, afterMove + 1);
}

TEST(XTreeModel, Erase) {
    LogWatch log;
    XTree tree;
    CountedTree::deaths = 0;
    tree.moveTree("c", CountedTree());
    const int afterMove = CountedTree::deaths;
    // Erasing an unknown key is no error for the caller: it answers false and leaves a warning.
    const Lines lines = log.run([&] { EXPECT_FALSE(tree.erase("missing")); });
    EXPECT_TRUE(lines.has(WRN, "XTree::erase, key <missing> not found")) << lines.dump();
    EXPECT_TRUE(tree.erase("c"));
    EXPECT_EQ(CountedTree::deaths, afterMove + 1);
    EXPECT_FALSE(tree.containsKey("c"));
}

TEST(XTreeModel, MovesCarryContentAndParents) {
    XTree source;
    source.setFilename("/tmp/f.tree");
    source.set<std::int32_t>("n", 1);
    XTree* nested = source.moveTree("sub", XTree());
    nested->moveTree("deep", XTree());
    XTreeArray array;
    array.createArray<XTree>(2);
    ASSERT_EQ(source.getTree("sub"), nested);
    ASSERT_EQ(nested->parent(), &source);

    // The move hands over the payload objects without relocating them, so the pointer nested stays
    // usable. Its parent pointer has to be rewritten to the new tree, while "deep" keeps nested as
    // parent because nested has not moved in memory.
    XTree moved(std::move(source));
    EXPECT_TRUE(source.isEmpty());
    EXPECT_TRUE(source.isRoot());
    EXPECT_TRUE(source.getFilename().isEmpty());
    EXPECT_EQ(moved.getFilename(), "/tmp/f.tree");
    EXPECT_EQ(moved.getTree("sub"), nested) << "the payload object itself stays";
    EXPECT_EQ(nested->parent(), &moved);
    EXPECT_EQ(nested->getTree("deep")->parent(), nested);
    EXPECT_EQ(nested->getTree("deep")->rootObject(), &moved);
    // The level counts the steps up to the root: deep to nested is one, nested to moved is two.
    EXPECT_EQ(nested->getTree("deep")->level(), 2u);

    XTree target;
    target.set<std::int32_t>("old", 1);
    // Move assignment exchanges the contents instead of freeing the target's. "old" therefore
    // lives on in the moved-from tree, and code that needs it gone must clear or destroy that
    // tree.
    target = std::move(moved);
    EXPECT_EQ(target.get<std::int32_t>("n", 0), 1);
    EXPECT_FALSE(target.containsKey("old"));
    EXPECT_EQ(nested->parent(), &target);
    EXPECT_TRUE(moved.containsKey("old")) << "the old content goes with the other tree";

    // A moved value keeps its type and category but no payload.
    XVal first;
    first.setObject(QString("a"));
    XVal second(std::move(first));
    EXPECT_FALSE(first.hasPayload());
    // The type name outlives the payload, so a type check alone does not show that a value can be
    // read; hasPayload or the null answer of as does.
    EXPECT_EQ(first.getType(), "QString");
    ASSERT_NE(second.as<QString>(), nullptr);
    EXPECT_EQ(*second.as<QString>(), "a");
    EXPECT_EQ(second.as<std::int32_t>(), nullptr);
}

TEST(XTreeModel, ByteArrays) {
    LogWatch log;
    XTree tree;
    // The length is given explicitly because the text contains a zero byte; without it the array
    // would end after "a". The byte 0xff checks that values above 127 survive the storage as int8.
    const QByteArray bytes("a\0b\xff", 4);
    tree.set_XByteArray("bytes", bytes);
    tree.set_XByteArray("empty", QByteArray());
    EXPECT_EQ(QByteArray(tree.get_XByteArray("bytes")), bytes);
    EXPECT_TRUE(tree.get_XByteArray("empty").isEmpty());

    XTreeArray& stored = tree.get_tree_array("bytes");
    EXPECT_EQ(stored.type(), "int8");
    EXPECT_EQ(stored.size(), 4u);
    // The setter also links the new array to its tree, which parent and path lookups rely on.
    EXPECT_EQ(stored.parent(), &tree);
    EXPECT_EQ(tree.getVal("bytes").getType(), "XTreeArray");
    EXPECT_TRUE(tree.getVal("bytes").isArray());

    XTreeArray numbers;
    numbers.createArray<std::int32_t>(3);
    XVal value;
    // Stores an int32 array by hand, since set_XByteArray creates int8 arrays. The category is set
    // after the payload, before the value is moved into the map.
    value.setValMove(std::move(numbers));
    value.setCategory(vek::CAT_ARRAY);
    tree.getMap()["numbers"] = std::move(value);
    const Lines lines = log.run([&] {
        // Three int32 elements are not reinterpreted as twelve bytes: another element type gives
        // an empty result and a warning.
        EXPECT_TRUE(tree.get_XByteArray("numbers").isEmpty());
        EXPECT_TRUE(tree.get_XByteArray("missing").isEmpty());
    });
    EXPECT_TRUE(lines.has(WRN, "XTree::get_XByteArray, <numbers> holds <int32> elements, not int8"))
        << lines.dump();
    EXPECT_TRUE(lines.has(ERR, "XTree::get_tree_array, <missing> not found !"));
}

TEST(XTreeModel, DefaultArrayAndDefaultObjectAreFreshForEveryAnswer) {
    LogWatch log;
    XTree tree;
    tree.set<std::int32_t>("n", 1);
    Lines lines = log.run([&] {
        // A reference has to refer to something even when the key is missing, so a default array
        // is handed out. The five elements created in it must not show up in the next default,
        // hence the size 0 for "other".
        XTreeArray& first = tree.get_tree_array("missing");
        first.createArray<std::int32_t>(5);
        EXPECT_EQ(tree.get_tree_array("other").size(), 0u);
        // An existing key of another kind gets an empty default too, with its own log line, and
        // the stored int32 stays untouched.
        EXPECT_TRUE(tree.get_tree_array("n").type().isEmpty());
    });
    EXPECT_TRUE(lines.has(ERR, "XTree::get_tree_array, <missing> not found !")) << lines.dump();
    EXPECT_TRUE(lines.has(
        ERR, "XTree::get_tree_array, <n> found, but not a XTreeArray !, type is <<SIMPLE>>"));

    bool found = true;
    QString& fallback = tree.getRef<QString>("missing", &found);
    EXPECT_FALSE(found);
    // Writing to the default has no effect on the tree or on later defaults. For a key that exists
    // with the right type the reference is the stored value itself, so assigning 9 below changes
    // the tree.
    fallback = "written through the default";
    EXPECT_TRUE(tree.getRef<QString>("other").isEmpty());
    EXPECT_EQ(tree.getRef<std::int32_t>("n", &found), 1);
    EXPECT_TRUE(found);
    tree.getRef<std::int32_t>("n") = 9;
    EXPECT_EQ(tree.get<std::int32_t>("n", 0), 9);
    EXPECT_TRUE(tree.getRef<QString>("n").isEmpty()) << "an int32 is not handed out as a text";
}

TEST(XTreeModel, TreeArrayElementsByKey) {
    LogWatch log;
    XTree tree;
    XTreeArray array;
    XTree* elements = array.createArray<XTree>(3);
    EXPECT_EQ(array.category(), vek::CAT_TREE);
    EXPECT_EQ(array.type(), "XTree");
    EXPECT_EQ(array.getPointers<XTree>().size(), 3u);
    // Elements have the array as parent, not the tree that may hold the array, which is why an
    // element's path contains its index as a step.
    EXPECT_EQ(elements[1].parent(), &array);

    Lines lines = log.run([&] {
        EXPECT_EQ(array.objectByKey("2"), &elements[2]);
        EXPECT_EQ(array.objectByKey("3"), nullptr);
        EXPECT_EQ(array.objectByKey(""), nullptr);
    });
    // Exactly one line: index 2 is valid and the empty key is refused silently. The upper bound in
    // the text is the size, so with three elements the last valid index is 2.
    EXPECT_EQ(lines.texts(), QStringList{"XTreeArray::objectByKey, index:3 out of range 0-3"});
    lines = log.run([&] {
        // A key that is no number or is negative gives null without a log line, unlike an index
        // that is too large.
        EXPECT_EQ(array.objectByKey("x"), nullptr);
        EXPECT_EQ(array.objectByKey("-1"), nullptr);
    });
    EXPECT_TRUE(lines.all.isEmpty()) << lines.dump();

    // keyOf is the inverse of objectByKey and looks at direct elements only. An object that is not
    // among them gives an empty text.
    EXPECT_EQ(array.keyOf(&elements[1]), "1");
    EXPECT_EQ(array.keyOf(&tree), "");
    tree.set<std::int32_t>("n", 1);
    EXPECT_EQ(tree.keyOf(&elements[0]), "");

    XTreeArray numbers;
    numbers.createArray<std::int32_t>(2);
    lines = log.run([&] { EXPECT_EQ(numbers.objectByKey("0"), nullptr); });
    // Elements of a simple type are not objects, so even a valid index gives null, with an error.
    EXPECT_TRUE(lines.has(ERR, "XTreeArray::objectByKey, wrong type <int32>")) << lines.dump();
}

TEST(XTreeModel, ObjectByKeyAndKeyOfOnATree) {
    LogWatch log;
    XTree tree;
    XTree* sub = tree.moveTree("sub", XTree());
    tree.set<std::int32_t>("n", 1);
    tree.setLink("link", sub);
    EXPECT_EQ(tree.objectByKey("sub"), sub);
    ASSERT_NE(tree.objectByKey("link"), nullptr);
    // The link object itself is returned, not the tree it refers to.
    EXPECT_EQ(tree.objectByKey("link")->category(), vek::CAT_LINK);
    const Lines lines = log.run([&] {
        EXPECT_EQ(tree.objectByKey("n"), nullptr);
        EXPECT_EQ(tree.objectByKey("missing"), nullptr);
    });
    // Exactly one line: a simple value under the key is reported, while a missing key gives null
    // silently.
    EXPECT_EQ(lines.texts(), QStringList{"XTree::objectByKey, key:'n', unexpected type<int32>"});
    EXPECT_EQ(tree.keyOf(sub), "sub");
    EXPECT_EQ(tree.keyOf(tree.objectByKey("link")), "link");
    EXPECT_EQ(tree.keyOf(&tree), "");
}

TEST(XTreeModel, GetPointerRefusesOtherClasses) {
    LogWatch log;
    XTree tree;
    XTree* sub = tree.moveTree("sub", XTree());
    tree.setLink("link", sub);
    tree.set_XByteArray("bytes", QByteArray("ab"));
    tree.set<std::int32_t>("n", 1);
    Lines lines = log.run([&] {
        // A link is not followed here: its target is an XTree, but the stored object is an XLink,
        // so the request is refused.
        EXPECT_EQ(tree.getPointer<XTree>("link"), nullptr);
        EXPECT_EQ(tree.getPointer<XTree>("bytes"), nullptr);
    });
    EXPECT_TRUE(lines.has(
        WRN, "XTree::getPointer, 1-WRONG TYPE, key:'link', type:'XLink', want type:'XTree',"))
        << lines.dump();
    EXPECT_TRUE(lines.has(
        WRN,
        "XTree::getPointer, 2-WRONG TYPE, key:'bytes', type:'XTreeArray', want type:'XTree',"));
    EXPECT_NE(tree.getPointer<vek::XLink>("link"), nullptr);
    EXPECT_NE(tree.getPointer<XTreeArray>("bytes"), nullptr);
    // A base class of the stored object is accepted, whereas a derived class is refused below, as
    // the stored object has to be usable as the requested type.
    EXPECT_NE(tree.getPointer<vek::XObject>("bytes"), nullptr);
    EXPECT_EQ(tree.getPointer<XTree>("n"), nullptr) << "a simple payload is no tree";
    EXPECT_EQ(tree.getPointer<CountedTree>("sub"), nullptr) << "a plain tree is no record";
    EXPECT_EQ(tree.getTree("sub"), sub);
}

TEST(XTreeModel, TreeArrayMoveAssignmentFreesTheTargetsElements) {
    XTree holder;
    CountedTree::deaths = 0;
    XTreeArray target;
    target.createArray<CountedTree>(2);
    XTreeArray source;
    CountedTree* elements = source.createArray<CountedTree>(3);
    target = std::move(source);
    // Two deaths are the target's former elements. The three from the source change owner as a
    // block, without being moved one by one, so their addresses stay valid and just their parent
    // is updated.
    EXPECT_EQ(CountedTree::deaths, 2);
    EXPECT_EQ(target.size(), 3u);
    EXPECT_EQ(target.type(), "CountedTree");
    EXPECT_EQ(source.size(), 0u);
    EXPECT_EQ(elements[2].parent(), &target);
    EXPECT_EQ(target.objectByKey("2"), &elements[2]);
    EXPECT_EQ(target.keyOf(&elements[2]), "2");
}

TEST(XTreeModel, TreeView) {
    XTree tree;
    XTree* sub = tree.moveTree("b_sub", XTree());
    tree.set<std::int32_t>("d_n", 1);
    tree.setString("c_s", "x");
    tree.setLink("a_link", sub);
    tree.set_XByteArray("e_bytes", QByteArray("1"));
    // Sorts the children by category. The key prefixes differ from the insertion order on purpose:
    // "d_n" is set before "c_s" but comes after it in simples, so each group follows key order.
    const vek::XTree_View view = tree.treeView();
    ASSERT_EQ(view.trees.size(), 1u);
    EXPECT_EQ(*view.trees[0].first, "b_sub");
    ASSERT_EQ(view.links.size(), 1u);
    EXPECT_EQ(*view.links[0].first, "a_link");
    ASSERT_EQ(view.arrays.size(), 1u);
    ASSERT_EQ(view.simples.size(), 2u);
    EXPECT_EQ(*view.simples[0].first, "c_s");
    EXPECT_EQ(*view.simples[1].first, "d_n");
    EXPECT_EQ(tree.countChildren(), 5u);
}

TEST(XTreeModel, ObjectRoots) {
    XTree root;
    XTree* a = root.moveTree("a", XTree());
    XTree* b = a->moveTree("b", XTree());
    XTree other;
    LogWatch log;
    // Comparing an object with itself is answered with true, but logged as a warning.
    const Lines lines = log.run([&] { EXPECT_TRUE(b->hasSameRoot(b)); });
    EXPECT_TRUE(lines.has(WRN, "XObject::hasSameRoot, SAME object"));
    EXPECT_TRUE(b->hasSameRoot(&root));
    EXPECT_FALSE(b->hasSameRoot(&other));
    EXPECT_EQ(b->level(), 2u);
    EXPECT_EQ(root.level(), 0u);
    EXPECT_TRUE(root.isRoot());
}

TEST(XTreeModel, MoveTreeToMainThreadFromAWorker) {
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    XTree received;
    bool arrived = false;
    bool inGuiThread = false;
    bool workerTreeEmpty = false;
    // Lives in the test's thread, as do the flags above, and is captured by reference. The worker
    // is joined before the function can leave, so none of them goes out of scope while it runs.
    QEventLoop loop;
    std::thread worker([&] {
        XTree tree;
        tree.setString("name", "worker");
        XTree* sub = tree.moveTree("sub", XTree());
        sub->set<double>("x", 2.5);
        XTreeArray array;
        array.createArray<XTree>(2)[1].set<std::int32_t>("i", 7);
        XVal value;
        value.setValMove(std::move(array));
        value.setCategory(vek::CAT_ARRAY);
        tree.getMap()["list"] = std::move(value);
        tree.set_parent_recursive();
        // The link holds a raw pointer to sub. It stays right through the later moves because
        // sub's payload object keeps its address.
        tree.setLink("link", sub);
        vek::Kernel::move_tree_to_main_thread(std::move(tree), [&](XTree&& t) {
            inGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            received = std::move(t);
            arrived = true;
            loop.quit();
        });
        // The caller's tree is empty as soon as the call returns, whether or not the function has
        // run yet.
        workerTreeEmpty = tree.isEmpty();
    });
    // Ends the loop after 20 seconds if the tree does not arrive, so that the test fails at the
    // check of arrived instead of hanging.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    // Joined before workerTreeEmpty is read, since the worker writes that plain bool after the
    // hand-over and may still be running when the loop ends. A joinable thread would also
    // terminate the process in its destructor.
    worker.join();
    ASSERT_TRUE(arrived);
    EXPECT_TRUE(inGuiThread);
    EXPECT_TRUE(workerTreeEmpty);
    EXPECT_EQ(received.get<QString>("name", ""), "worker");
    ASSERT_NE(received.getTree("sub"), nullptr);
    EXPECT_EQ(received.getTree("sub")->get<double>("x", 0.0), 2.5);
    EXPECT_EQ(received.getTree("sub")->parent(), &received);
    EXPECT_EQ(received.pointerFromPath("/list/1")->get<std::int32_t>("i", 0), 7);
    EXPECT_EQ(received.getPointer<vek::XLink>("link")->object(), received.getTree("sub"));

    // In the GUI thread the function runs at once.
    XTree local;
    local.set<std::int32_t>("n", 3);
    int seen = 0;
    vek::Kernel::move_tree_to_main_thread(std::move(local),
                                          [&](XTree&& t) { seen = t.get<std::int32_t>("n", 0); });
    // No event loop runs between the call and this check, so the value can be 3 only if the
    // function ran inside the call.
    EXPECT_EQ(seen, 3);
}
