// Paths of the value tree's objects, the walk from a path to a tree, and links.
#include "XTreeTestLog.h"
#include "vek/XLink.h"
#include "vek/XTree.h"
#include "vek/XTreeArray.h"

#include <gtest/gtest.h>

using namespace xtreetest;
using vek::XLink;
using vek::XTree;
using vek::XTreeArray;
using vek::XVal;

namespace {

// Puts an array into a tree through the map itself. The array is moved in, so the caller's array
// must not be used for its elements afterwards.
void storeArray(XTree& tree, const QString& key, XTreeArray&& array) {
    XVal value;
    value.setValMove(std::move(array));
    value.setCategory(vek::CAT_ARRAY);
    tree.getMap()[key] = std::move(value);
    // The map knows nothing of parents, so the links upwards are set here. Without them path and
    // ".." could not get from an element to the root.
    tree.set_parent_recursive();
}

// root
//   a          tree
//     n        int32
//     list     array of three trees; element 1 holds c (a tree)
//     link     link to /a/list/1
//   links      array of two links
class Hierarchy : public testing::Test {
protected:
    void SetUp() override {
        a = root.moveTree("a", XTree());
        a->set<std::int32_t>("n", 5);
        XTreeArray list;
        XTree* elements = list.createArray<XTree>(3);
        elements[1].moveTree("c", XTree());
        storeArray(*a, "list", std::move(list));
        // Looked up after the array was stored, so the pointers refer to the objects in their
        // final place and the paths themselves are checked on the way.
        list0 = root.pointerFromPath("/a/list/0");
        list1 = root.pointerFromPath("/a/list/1");
        c = root.pointerFromPath("/a/list/1/c");
        ASSERT_TRUE(list0 && list1 && c);
        // Comes after the array is stored: the link takes its url from the path of its target,
        // which needs the parents up to the root.
        a->setLink("link", list1);

        XTreeArray links;
        XLink* elementsL = links.createArray<XLink>(2);
        links.setCategory(vek::CAT_LINK);
        // These two links get a url and no object, as after a load, until a test resolves them.
        elementsL[0].setURL("/a");
        elementsL[1].setURL("/a/list/1/c");
        storeArray(root, "links", std::move(links));
    }

    XTree root;
    // Points into root, which owns the objects; nothing here is freed separately.
    XTree* a = nullptr;
    XTree* list0 = nullptr;
    XTree* list1 = nullptr;
    XTree* c = nullptr;
};

}  // namespace

TEST_F(Hierarchy, PathsFromTheRoot) {
    // The root's path is empty, although a path leading to it is written "/".
    EXPECT_EQ(root.path(), "");
    EXPECT_EQ(a->path(), "/a");
    EXPECT_EQ(list0->path(), "/a/list/0");
    EXPECT_EQ(c->path(), "/a/list/1/c");
    EXPECT_EQ(a->objectByKey("list")->path(), "/a/list");
    EXPECT_EQ(a->objectByKey("link")->path(), "/a/link");
    EXPECT_EQ(root.objectByKey("links")->objectByKey("1")->path(), "/links/1");
}

TEST_F(Hierarchy, Walks) {
    struct Walk {
        const char* from;  // "root", "a" or "c"
        const char* path;
        const XTree* expected;
    };
    XTree* list2 = root.pointerFromPath("/a/list/2");
    ASSERT_NE(list2, nullptr);
    // A leading slash starts at the root, otherwise at the given tree; doubled and trailing
    // slashes are skipped. The end must be a tree, but an array may be passed through: from c,
    // "../../2" goes to element 1, to the array, then to element 2, while "../.." stops on the
    // array and gives null.
    const Walk walks[] = {
        {"root", "/", &root},
        {"a", "/", &root},
        {"root", "", nullptr},
        {"root", "a", a},
        {"root", "a/", a},
        {"root", "/a", a},
        {"root", "/a//list/1", list1},
        {"root", "..", nullptr},
        {"a", "..", &root},
        {"a", "../a", a},
        {"a", "list/0", list0},
        {"c", "../..", nullptr},  // the array is no tree
        {"c", "../../2", list2},
        {"c", "/a/list/1/c/", c},
        {"root", "/a/n", nullptr},
        {"root", "/a/list", nullptr},
        {"root", "/a/list/", nullptr},
        {"root", "/missing/x", nullptr},
        {"root", "/a/missing", nullptr},
        {"root", "/a/list/1/c/..", list1},
    };
    for (const Walk& walk : walks) {
        SCOPED_TRACE(std::string(walk.from) + " " + walk.path);
        XTree* from = QString(walk.from) == "a" ? a : QString(walk.from) == "c" ? c : &root;
        EXPECT_EQ(from->pointerFromPath(walk.path), walk.expected);
    }
}

TEST_F(Hierarchy, BadIndexesAndWalksThroughLinksAreLogged) {
    LogWatch log;
    // The array has three elements, so 7 is outside 0 to 2. Unlike objectByKey, a step that is no
    // number is logged here too.
    Lines lines = log.run([&] { EXPECT_EQ(root.pointerFromPath("/a/list/7"), nullptr); });
    EXPECT_EQ(lines.texts(), QStringList{"XTreeArray::getPointer, index:7 out of range 0...2"});
    EXPECT_EQ(lines.all[0].level, ERR);
    lines = log.run([&] { EXPECT_EQ(root.pointerFromPath("/a/list/x"), nullptr); });
    EXPECT_EQ(lines.texts(),
              QStringList{"XTreeArray::getPointer, index:'x' must be a number 0...2"});

    // A link is no tree: a walk through it answers null and the process goes on.
    lines = log.run([&] { EXPECT_EQ(root.pointerFromPath("/a/link/x"), nullptr); });
    EXPECT_TRUE(lines.has(ERR, "LAST TOKEN, PROBLEMS !")) << lines.dump();
    EXPECT_EQ(root.pointerFromPath("/a/link/x/y"), nullptr);
    EXPECT_EQ(root.pointerFromPath("/a/link"), nullptr);
    EXPECT_EQ(root.pointerFromPath("/links/0"), nullptr) << "a link element is no tree";
    EXPECT_EQ(root.pointerFromPath("/links/0/"), nullptr);
}

TEST_F(Hierarchy, LinksResolveAndRefresh) {
    auto* link = a->getPointer<XLink>("link");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->url(), "/a/list/1");
    EXPECT_EQ(link->object(), list1);

    // After a load only urls exist: resolution finds the targets again.
    for (XLink* each : root.get_by_type<XLink>(true, true)) each->setObject(nullptr);
    // The urls survived the setObject(nullptr) above, so every link, including those in the array,
    // can be looked up again from the root.
    root.URL_to_pointer();
    EXPECT_EQ(link->object(), list1);
    auto* links = dynamic_cast<XTreeArray*>(root.objectByKey("links"));
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(static_cast<XLink*>(links->objectAt(0))->object(), a);
    EXPECT_EQ(static_cast<XLink*>(links->objectAt(1))->object(), c);

    // A missing target keeps its url and stays unresolved.
    LogWatch log;
    XLink lost(QStringLiteral("/a/b"));
    Lines lines = log.run([&] { EXPECT_FALSE(lost.URL_to_pointer(&root)); });
    EXPECT_EQ(lost.url(), "/a/b");
    EXPECT_FALSE(lost.isValid());
    EXPECT_TRUE(lines.has(WRN, "XLink::URL_to_pointer, url '/a/b' not found")) << lines.dump();
    // The failed attempt kept the url, so the same link resolves once a tree exists at "/a/b".
    a->moveTree("b", XTree());
    EXPECT_TRUE(lost.URL_to_pointer(&root));
    EXPECT_EQ(lost.object(), root.pointerFromPath("/a/b"));

    // Without url and object neither direction has a source to work from, so both answer false.
    XLink empty;
    lines = log.run([&] { EXPECT_FALSE(empty.URL_to_pointer(&root)); });
    EXPECT_TRUE(lines.has(WRN, "XLink::URL_to_pointer, url == \"\" ")) << lines.dump();
    lines = log.run([&] { EXPECT_FALSE(empty.pointer_to_URL()); });
    EXPECT_TRUE(lines.has(DBG, "XLink::pointer_to_URL, pObject == nullptr"));

    // A target that moves to another key: refreshing rewrites the url.
    XLink toC(c);
    EXPECT_EQ(toC.url(), "/a/list/1/c");
    // The content of a moves into a new tree under "z", and an empty tree stays under "a". The
    // nested objects keep their addresses, so links still point to the right object while their
    // urls name the old place until they are refreshed.
    XTree* moved = root.moveTree("z", std::move(*a));
    EXPECT_TRUE(root.getTree("a")->isEmpty());
    EXPECT_EQ(c->rootObject(), &root);
    EXPECT_TRUE(toC.pointer_to_URL());
    EXPECT_EQ(toC.url(), "/z/list/1/c");
    EXPECT_EQ(moved->getPointer<XLink>("link")->object(), list1);
    // Refreshes the links stored in the tree. toC is a local object outside it and had to be
    // refreshed by itself.
    root.pointer_to_URL();
    EXPECT_EQ(moved->getPointer<XLink>("link")->url(), "/z/list/1");
}

TEST_F(Hierarchy, LinkToTheRootSurvivesResolution) {
    root.setLink("self", &root);
    auto* self = root.getPointer<XLink>("self");
    ASSERT_NE(self, nullptr);
    // The url is "/" and not the root's empty path, because an empty url cannot be resolved.
    EXPECT_EQ(self->url(), "/");
    EXPECT_EQ(self->object(), &root);
    self->setObject(nullptr);
    root.URL_to_pointer();
    EXPECT_EQ(self->object(), &root);
    root.pointer_to_URL();
    EXPECT_EQ(self->url(), "/");
    EXPECT_EQ(root.path(), "");
}

TEST_F(Hierarchy, SetLinkByPath) {
    LogWatch log;
    EXPECT_TRUE(root.setLink("toC", "a/list/1/c"));
    auto* link = root.getPointer<XLink>("toC");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->object(), c);
    // The url is kept as it was passed, without the leading slash that a url made from the object
    // would have.
    EXPECT_EQ(link->url(), "a/list/1/c");
    EXPECT_EQ(root.getVal("toC").getType(), "XLink");
    EXPECT_EQ(root.getVal("toC").getCategory(), vek::CAT_LINK);

    const auto before = root.getMap().size();
    const Lines lines = log.run([&] { EXPECT_FALSE(root.setLink("bad", "/nowhere")); });
    EXPECT_TRUE(lines.has(ERR, "XTree::setLink, path '/nowhere' not found")) << lines.dump();
    // The path is looked up before anything is stored, so a failure leaves no empty value under
    // the key, unlike getVal.
    EXPECT_EQ(root.getMap().size(), before);
    EXPECT_FALSE(root.containsKey("bad"));
}

TEST_F(Hierarchy, GetByType) {
    root.setLink("top", c);
    list1->setLink("inner", a);

    // Direct links only.
    auto found = root.get_by_type<XLink>(false, false);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->object(), c);

    // With the link array's elements, in key order.
    found = root.get_by_type<XLink>(false, true);
    // "links" sorts before "top", so its two elements come first. The link inside a is missing
    // because nested trees are not entered.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0]->url(), "/a");
    EXPECT_EQ(found[1]->url(), "/a/list/1/c");
    EXPECT_EQ(found[2]->object(), c);

    // Recursive: into nested trees and the elements of tree arrays.
    found = root.get_by_type<XLink>(true, false);
    // Order of the walk: a is entered first, where "link" comes before "list" and its element's
    // "inner", then "top" follows. The link array is left out by the second argument; with it the
    // count is 3 + 2 = 5.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0], a->getPointer<XLink>("link"));
    EXPECT_EQ(found[1], list1->getPointer<XLink>("inner"));
    EXPECT_EQ(found[2], root.getPointer<XLink>("top"));
    EXPECT_EQ(root.get_by_type<XLink>(true, true).size(), 5u);

    // Trees by their type name.
    const auto trees = root.get_by_type<XTree>(true, true);
    // The tree on which the search is started is not part of the result.
    EXPECT_EQ(trees.size(), 5u);  // a, the three elements, c
}
