// Text dumps of values, trees and arrays: one-line texts, log dumps and stream dumps.
#include "Locale.h"
#include "XTreeTestLog.h"
#include "vek/XLink.h"
#include "vek/XTree.h"
#include "vek/XTreeArray.h"
#include "vek/XTypeSupporter.h"
#include "vek/XVal.h"

#include <QTextStream>

#include <gtest/gtest.h>

#include <initializer_list>
#include <numeric>
#include <utility>

using namespace xtreetest;
using vek::XLink;
using vek::XTree;
using vek::XTreeArray;
using vek::XTypeSupporter;
using vek::XVal;

namespace {

// The supporter's name appears in the texts as XTypeSupporter@Standard, so the expected strings in
// this file depend on it.
const XTypeSupporter& standard() { return XTypeSupporter::basicTypes(); }

// Name T at the call: it becomes the stored element type and so the name printed in dumps, such as
// int32 or double. createArray makes the elements inside the array and returns a pointer to them,
// which the copy then fills.
template <typename T>
XTreeArray makeArray(std::initializer_list<T> elements) {
    XTreeArray array;
    T* data = array.createArray<T>(elements.size());
    std::copy(elements.begin(), elements.end(), data);
    return array;
}

// Consumes the array and replaces whatever stood under the key. The value is written straight into
// the map, past the setters of the tree, so the category has to be given by hand and the parents
// renewed afterwards.
void putDumpArray(XTree& tree, const QString& key, XTreeArray&& array) {
    XVal value;
    value.setValMove(std::move(array));
    value.setCategory(vek::CAT_ARRAY);
    tree.getMap()[key] = std::move(value);
    tree.set_parent_recursive();
}

// Array of link elements with the given urls; resolved against the tree afterwards.
void putLinks(XTree& tree, const QString& key, std::initializer_list<const char*> urls) {
    XTreeArray links;
    XLink* elements = links.createArray<XLink>(urls.size());
    // The array itself is marked as holding links, while the value that putDumpArray wraps around
    // it is marked as an array. The elements carry only url text until URL_to_pointer runs.
    links.setCategory(vek::CAT_LINK);
    int i = 0;
    for (const char* url : urls) elements[i++].setURL(url);
    putDumpArray(tree, key, std::move(links));
}

// root {a: int32 5, b: "x", sub {c: 1.5}, lnk -> /sub, links [/sub, /nowhere],
//       nums [1 2 3], trees [{k: 0}, {k: 1}]}
void buildSample(XTree& root) {
    // The ASSERT below leaves only this helper, which must therefore return void; the calling test
    // goes on with whatever was built up to then.
    root.set<std::int32_t>("a", 5);
    root.setString("b", "x");
    // moveTree returns the tree now stored in root, so c is set on the stored one and not on the
    // temporary.
    root.moveTree("sub", XTree())->set<double>("c", 1.5);
    ASSERT_TRUE(root.setLink("lnk", "/sub"));
    // The second url names nothing in the tree. It gives the dumps an element that counts towards
    // the array size but has no target.
    putLinks(root, "links", {"/sub", "/nowhere"});
    putDumpArray(root, "nums", makeArray<std::int32_t>({1, 2, 3}));
    XTreeArray trees;
    XTree* elements = trees.createArray<XTree>(2);
    elements[0].set<std::int32_t>("k", 0);
    elements[1].set<std::int32_t>("k", 1);
    putDumpArray(root, "trees", std::move(trees));
    // Runs last, when sub and the links array both exist: /sub then gets its target and /nowhere
    // stays null.
    root.URL_to_pointer();
}

// Reduces the log to indent and text of the DBG lines. Lines of other levels are dropped, so a
// test that cares about errors has to look at them separately.
QList<std::pair<unsigned, QString>> debugLines(const Lines& lines) {
    QList<std::pair<unsigned, QString>> out;
    for (const auto& line : lines.all) {
        if (line.level == DBG) out.append({line.space, line.text});
    }
    return out;
}

// Adds no data to XTree, only another type name. The one-line texts then read Record(XTree), and
// supporters can tell it from a plain tree.
class Record : public XTree {
public:
    QString getTypeAsString() const override { return "Record"; }
    QString getType() const override { return "Record"; }
};

// Adds Record as a tree type on top of the basic types. The name set here is the part after the @
// in the text for unsupported types.
class DumpRecordSupporter : public XTypeSupporter {
public:
    DumpRecordSupporter() {
        setName("Records");
        _addType("Record", vek::XTypeSet::INDEX_TREE);
    }
};

// A payload type that neither supporter in this file registers, used to reach the "not supported"
// text.
struct Opaque {
    int n = 0;
};

}  // namespace

TEST(TreeDump, ValueTexts) {
    LogWatch log;
    struct Case {
        const char* what;
        std::function<void(XVal&)> fill;
        QString expected;
    };
    // Each row fills a fresh value. The expected text is the type name, a comma and the content;
    // doubles have six decimals, and array elements are each followed by a space, hence the blank
    // before the closing brace.
    const QList<Case> cases = {
        {"no payload", [](XVal&) {}, "pVal == nullptr"},
        {"int32", [](XVal& v) { v.setValMove(std::int32_t(5)); }, "int32, 5"},
        {"double", [](XVal& v) { v.setValMove(1.5); }, "double, 1.500000"},
        {"text", [](XVal& v) { v.setValMove(QString("abc")); }, "QString, abc"},
        // An empty string is a value like any other, not an unsupported type.
        {"empty text", [](XVal& v) { v.setValMove(QString()); }, "QString, "},
        {"unknown type", [](XVal& v) { v.setValMove(Opaque()); },
         "Opaque, XTypeSupporter@Standard<Opaque> not supported!"},
        {"tree",
         [](XVal& v) {
             // The text of a value does not descend into a tree: it ends in the placeholder
             // XTREE?, even though the supporter knows XTree. The entries are listed only when the
             // tree itself is asked.
             v.setValMove(XTree());
             v.setCategory(vek::CAT_TREE);
         },
         "XTree, XTREE?"},
        {"int32 array",
         [](XVal& v) {
             v.setValMove(makeArray<std::int32_t>({1, 2}));
             v.setCategory(vek::CAT_ARRAY);
         },
         "XTreeArray, int32 [2] {1 2 }"},
    };
    for (const Case& c : cases) {
        XVal value;
        c.fill(value);
        // Both calls must agree, which pins toString() to the result for the basic types.
        EXPECT_EQ(value.toString(), c.expected) << c.what;
        EXPECT_EQ(value.toStringExtended(standard()), c.expected) << c.what;
    }

    // A link value has no text of its own; the dump says so at ERROR and goes on.
    XVal link;
    link.setValMove(XLink(QString("/x")));
    link.setCategory(vek::CAT_LINK);
    // The expectation sits inside the logged run because the error line is written while the text
    // is being made. The text itself stops after the type name and comma.
    const Lines lines = log.run([&] { EXPECT_EQ(link.toString(), "XLink, "); });
    EXPECT_TRUE(lines.has(ERR, "XVal::toStringExtended - wrong place her, category:4"))
        << lines.dump();
}

TEST(TreeDump, ValueTextNamesTheSupporter) {
    const DumpRecordSupporter records;
    XVal value;
    value.setValMove(Opaque());
    EXPECT_EQ(value.toStringExtended(records),
              "Opaque, XTypeSupporter@Records<Opaque> not supported!");
    // The supporter adds only Record itself, yet it still prints an int32, so the basic types stay
    // available in a derived supporter.
    value.setValMove(std::int32_t(-7));
    EXPECT_EQ(value.toStringExtended(records), "int32, -7");
}

TEST(TreeDump, SimpleTextOfArrayOrTreeIsEmptyWithError) {
    LogWatch log;
    XVal tree;
    tree.setValMove(XTree());
    tree.setCategory(vek::CAT_TREE);
    XVal array;
    array.setValMove(makeArray<std::int32_t>({1}));
    array.setCategory(vek::CAT_ARRAY);
    const Lines lines = log.run([&] {
        EXPECT_EQ(standard().valueText(tree), "");
        EXPECT_EQ(standard().valueText(array), "");
    });
    // One line for the tree and one for the array; the empty string alone could not be told from
    // the text of an empty QString.
    EXPECT_EQ(lines.count("is no simple value"), 2) << lines.dump();
}

TEST(TreeDump, TreeOneLineTexts) {
    XTree tree;
    tree.set<std::int32_t>("a", 5);
    tree.moveTree("sub", XTree());
    EXPECT_EQ(tree.toString(standard()), "XTree(SubTrees:1), {a:int32, 5}");

    // Arrays and links are not listed; no separator without simple values.
    XTree noSimples;
    noSimples.moveTree("s1", XTree());
    noSimples.moveTree("s2", XTree());
    putDumpArray(noSimples, "nums", makeArray<std::int32_t>({1}));
    // This overload takes the target itself instead of a path. The link leads to a tree but is not
    // counted: SubTrees:2 stands for s1 and s2.
    noSimples.setLink("ln", noSimples.getPointer<XTree>("s1"));
    EXPECT_EQ(noSimples.toString(standard()), "XTree(SubTrees:2)");
    EXPECT_EQ(XTree().toString(standard()), "XTree");

    Record record;
    record.set<bool>("on", true);
    record.setString("name", "n");
    // The entries come in key order, not in the order they were set: name precedes on.
    EXPECT_EQ(record.toString(standard()), "Record(XTree), {name:QString, n}, {on:bool, true}");
}

TEST(TreeDump, TreeExtendedTextListsEveryEntry) {
    LogWatch log;
    XTree tree;
    tree.set<std::int32_t>("a", 5);
    putDumpArray(tree, "nums", makeArray<std::int32_t>({1, 2}));
    tree.moveTree("sub", XTree())->set<std::int32_t>("c", 1);
    QString text;
    const Lines lines = log.run([&] { text = tree.toStringExtended(standard()); });
    // Every entry is followed by a blank, the last one too. Unlike the one-line text, this form
    // lists arrays with their elements and gives each nested tree its own one-line text.
    EXPECT_EQ(
        text,
        "{a: 'int32, 5'} {nums: 'XTreeArray, int32 [2] {1 2 }'} {sub: 'XTree, {c:int32, 1}'} ");
    for (const auto& line : lines.all) EXPECT_NE(line.level, ERR) << line.text.toStdString();

    // A record type counts as a tree only for the supporter that knows it.
    XTree holder;
    Record record;
    record.set<std::int32_t>("id", 9);
    // The moved record keeps its own type inside the holder. With the record supporter it is
    // printed as a tree; the standard one falls back to the placeholder.
    holder.moveTree("rec", std::move(record));
    EXPECT_EQ(holder.toStringExtended(DumpRecordSupporter()),
              "{rec: 'Record(XTree), {id:int32, 9}'} ");
    EXPECT_EQ(holder.toStringExtended(standard()), "{rec: 'Record, XTREE?'} ");
}

TEST(TreeDump, ShowHeaderWithTitleAndIndex) {
    LogWatch log;
    XTree tree;
    tree.set<std::int32_t>("a", 5);
    // The arguments after the supporter are indent, title, link flag and index. The flag chooses
    // between -> and +. An index is padded to three digits, so 3 gives [003] while 1234 stays as
    // it is; -1 leaves it out, but 0 is a real index and gives [000].
    const Lines lines = log.run([&] {
        tree.show(standard(), 2, "t", false, 3);
        tree.show(standard(), 0, "", true, -1);
        tree.show(standard(), 0, "big", false, 1234);
        Record().show(standard(), 0, "", false, 0);
    });
    const QList<std::pair<unsigned, QString>> expected = {
        {2, "t [003] + XTree{a:int32, 5}"},
        {0, "-> XTree{a:int32, 5}"},
        {0, "big [1234] + XTree{a:int32, 5}"},
        {0, "[000] + Record(XTree)"},
    };
    EXPECT_EQ(debugLines(lines), expected) << lines.dump();
}

TEST(TreeDump, ShowWalksTreesLinksAndArrays) {
    LogWatch log;
    XTree root;
    buildSample(root);
    const Lines lines = log.run([&] { root.show(standard(), 0, "root", false, -1); });
    // Each level adds 4 to the indent. Within a tree the nested trees come first, then single
    // links, then arrays, whatever their keys. The links header counts both elements, but only the
    // one with a target gets a line.
    const QList<std::pair<unsigned, QString>> expected = {
        {0, "root + XTree{a:int32, 5}, {b:QString, x}"},
        {4, "sub + XTree{c:double, 1.500000}"},
        {4, "lnk -> XTree{c:double, 1.500000}"},
        {4, "links [2] XLinks =>>>"},
        {8, "links [000] -> XTree{c:double, 1.500000}"},
        {4, "nums: int32 [3], 1 2 3 "},
        {4, "trees: array of XTree [2]"},
        {8, "[000] + XTree{k:int32, 0}"},
        {8, "[001] + XTree{k:int32, 1}"},
    };
    EXPECT_EQ(debugLines(lines), expected) << lines.dump();
}

TEST(TreeDump, ShowStopsAtLinksBackIntoTheShownTrees) {
    LogWatch log;
    XTree root;
    root.setLink("self", &root);
    XTree* sub = root.moveTree("sub", XTree());
    sub->setLink("up", &root);
    // The path starts at the root, so this link, stored inside sub, leads back to the very tree
    // that holds it.
    putLinks(*sub, "back", {"/sub"});
    root.set_parent_recursive();
    root.URL_to_pointer();

    const Lines lines = log.run([&] { root.show(standard(), 0, "", false, -1); });
    // A link gets its header line even when its target is already being shown; only the descent is
    // left out. Here root and sub are both open, so up, back and self take one line each.
    const QList<std::pair<unsigned, QString>> expected = {
        {0, "+ XTree"},
        {4, "sub + XTree"},
        {8, "up -> XTree"},
        {8, "back [1] XLinks =>>>"},
        {12, "back [000] -> XTree"},
        {4, "self -> XTree"},
    };
    EXPECT_EQ(debugLines(lines), expected) << lines.dump();

    // Shown from the nested tree, the root is followed once and cut where it comes back.
    const Lines again = log.run([&] { sub->show(standard(), 0, "", false, -1); });
    // At indent 4 the link up leads to root, which is not open yet, so its sub and self follow at
    // indent 8. Both end there, because sub and root are open by then. The back array of the
    // starting tree comes last.
    const QList<std::pair<unsigned, QString>> fromSub = {
        {0, "+ XTree"},       {4, "up -> XTree"},          {8, "sub + XTree"},
        {8, "self -> XTree"}, {4, "back [1] XLinks =>>>"}, {8, "back [000] -> XTree"},
    };
    EXPECT_EQ(debugLines(again), fromSub) << again.dump();
}

TEST(TreeDump, ShowLinksCountsEveryLink) {
    LogWatch log;
    XTree root;
    buildSample(root);
    XTree* sub = root.getPointer<XTree>("sub");
    // A link one level down, into an element of a tree array; it shows that the count reaches
    // nested trees and that the printed path may contain an array index.
    sub->setLink("toTree", root.pointerFromPath("/trees/1"));
    root.set_parent_recursive();
    const Lines lines = log.run([&] { root.showLinks(1); });
    // The numbering follows the keys: the two elements of links, then lnk, then toTree inside sub.
    // The element without a target still takes a number, so the total is 4.
    const QList<std::pair<unsigned, QString>> expected = {
        {1, "XTree::showLinks, link's:4"},
        {5, "XTree::showLinks, ln[0], path: '/sub'"},
        {5, "XTree::showLinks, ln[1], object() == nullptr!"},
        {5, "XTree::showLinks, ln[2], path: '/sub'"},
        {5, "XTree::showLinks, ln[3], path: '/trees/1'"},
    };
    EXPECT_EQ(debugLines(lines), expected) << lines.dump();
}

TEST(TreeDump, StreamDump) {
    XTree root;
    buildSample(root);
    QString text;
    QTextStream stream(&text);
    root.toStream(stream, standard(), 2, "root", false, -1);
    stream.flush();
    // In contrast to show, the indent is written as real blanks, and lnk has no line. The links
    // array gets its header but no element lines.
    EXPECT_EQ(text,
              "  root + XTree{a:int32, 5}, {b:QString, x}\n"
              "      sub + XTree{c:double, 1.500000}\n"
              "      links [2] XLinks =>>>\n"
              "      nums: int32 [3], 1 2 3 \n"
              "      trees: array of XTree [2]\n"
              "          [000] + XTree{k:int32, 0}\n"
              "          [001] + XTree{k:int32, 1}\n");

    // A tree linking to itself is written once: single links are not followed.
    XTree self;
    self.setLink("me", &self);
    QString selfText;
    QTextStream selfStream(&selfText);
    self.toStream(selfStream, standard(), 0, "", true, 7);
    selfStream.flush();
    EXPECT_EQ(selfText, "[007] -> XTree\n");
}

TEST(TreeDump, ArrayTextsAndCounts) {
    LogWatch log;
    XTreeArray big;
    std::int32_t* e = big.createArray<std::int32_t>(1234567);
    std::iota(e, e + 1234567, 1);
    // The one-line forms print the count without grouping, and for an array this large the
    // extended text leaves the elements out. Two elements, as in the tests above, are listed.
    EXPECT_EQ(big.toString(standard()), "XTreeArray<int32>, category:SIMPLE, elements:1234567");
    EXPECT_EQ(big.toStringExtended(standard()), "int32 [1234567]");

    XTreeArray trees;
    trees.createArray<XTree>(2);
    EXPECT_EQ(trees.toString(standard()), "XTreeArray<XTree>, category:TREE, elements:2");
    // An array that was never created has no element type, so its text begins with the blank
    // before the count.
    EXPECT_EQ(XTreeArray().toStringExtended(standard()), " [0]");

    const Lines lines = log.run([&] {
        big.showExtended(3, standard());
        big.showExtended(0, "key", standard());
        // Title, link flag and index have no effect here; only the indent of 1 reaches the output.
        big.show(standard(), 1, "ignored", false, 5);
        // The count of 1 is less than the two elements there are: the header says [1] and only the
        // first is shown.
        trees.showTrees(0, "list", 1, standard());
    });
    const QList<std::pair<unsigned, QString>> expected = {
        {3, "int32 [1.234.567], 1 2 3 4 5 ...1234563 1234564 1234565 1234566 1234567 "},
        {0, "key: int32 [1.234.567], 1 2 3 4 5 ...1234563 1234564 1234565 1234566 1234567 "},
        {1, "XTreeArray, type:<int32>, size:1234567"},
        {0, "list: array of XTree [1]"},
        {4, "[000] + XTree"},
    };
    EXPECT_EQ(debugLines(lines), expected) << lines.dump();
}

TEST(TreeDump, ArrayStreamForms) {
    XTreeArray trees;
    XTree* elements = trees.createArray<XTree>(3);
    elements[2].set<std::int32_t>("z", 2);
    XTreeArray reals = makeArray<double>({0.25, -1.0});
    QString text;
    QTextStream stream(&text);
    trees.toStreamTrees(stream, 1, "t", 3, standard());
    // A count beyond the elements writes only the elements there are.
    trees.toStreamTrees(stream, 0, "over", 5, standard());
    reals.toStream_Extended(stream, 2, "r", standard());
    stream.flush();
    EXPECT_EQ(text,
              " t: array of XTree [3]\n"
              "     [000] + XTree\n"
              "     [001] + XTree\n"
              "     [002] + XTree{z:int32, 2}\n"
              "over: array of XTree [5]\n"
              "    [000] + XTree\n"
              "    [001] + XTree\n"
              "    [002] + XTree{z:int32, 2}\n"
              "  r: double [2], 0.250000 -1.000000 \n");
}

TEST(TreeDump, ValueShowExtended) {
    LogWatch log;
    XVal tree;
    XTree payload;
    payload.set<std::int32_t>("a", 1);
    tree.setValMove(std::move(payload));
    tree.setCategory(vek::CAT_TREE);
    XVal array;
    array.setValMove(makeArray<std::int32_t>({4, 5}));
    array.setCategory(vek::CAT_ARRAY);
    XVal simple;
    simple.setValMove(std::int32_t(3));
    const Lines lines = log.run([&] {
        tree.showExtended(2, standard());
        array.showExtended(2, standard());
        simple.showExtended(2, standard());
        XVal().showExtended(2, standard());
    });
    // The array is indented by 4 more than the requested 2, while the tree header stays at 2. The
    // int32 and the value without payload write no DBG line.
    const QList<std::pair<unsigned, QString>> expected = {
        {2, "+ XTree{a:int32, 1}"},
        {6, "int32 [2], 4 5 "},
    };
    EXPECT_EQ(debugLines(lines), expected) << lines.dump();
}

TEST(TreeDump, NumbersIgnoreTheLocale) {
    if (!vektest::setDecimalCommaLocale()) GTEST_SKIP() << "no decimal-comma locale available";
    LogWatch log;
    XTree tree;
    tree.set<double>("d", 1.5);
    putDumpArray(tree, "reals", makeArray<double>({2.5}));
    XTreeArray big;
    // 1234 elements are enough to need a group separator, which is the same dot as in the tests
    // that leave the locale alone.
    big.createArray<std::int8_t>(1234);
    putDumpArray(tree, "bytes", std::move(big));
    const QString one = tree.toString(standard());
    QString text;
    QTextStream stream(&text);
    tree.toStream(stream, standard(), 0, "", false, -1);
    stream.flush();
    // The texts are complete before the reset and are compared after it, so the checks no longer
    // run under the comma locale.
    vektest::resetLocale();
    EXPECT_EQ(one, "XTree, {d:double, 1.500000}");
    EXPECT_TRUE(text.contains("reals: double [1], 2.500000 ")) << text.toStdString();
    EXPECT_TRUE(text.contains("bytes: int8 [1.234], ")) << text.toStdString();
}
