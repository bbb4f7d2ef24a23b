// The binary form of a tree: golden bytes, round trips, derived supporters and damaged input.
#include "TableRows.h"
#include "TreeFixtures.h"
#include "XTreeTestLog.h"
#include "vek/XDataStream.h"
#include "vek/XLink.h"
#include "vek/XTree.h"
#include "vek/XTreeArray.h"
#include "vek/XTypeSupporter.h"
#include "vek/XVal.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cstring>

using namespace xtreetest;
using vek::XDataStream;
using vek::XLink;
using vek::XTree;
using vek::XTreeArray;
using vek::XTypeSupporter;
using vek::XVal;

namespace {

// Returns the written bytes even when writing fails; the failure is recorded and the test goes on.
// The supporter decides which value types can be written.
QByteArray save(const XTree& tree, const XTypeSupporter& supporter = XTypeSupporter::basicTypes()) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(tree.writeToDevice(&buffer, supporter));
    return bytes;
}

// Returns the result and does not check it, so tests with damaged input can expect false.
bool load(XTree& tree, const QByteArray& bytes,
          const XTypeSupporter& supporter = XTypeSupporter::basicTypes()) {
    // QBuffer takes a pointer to a non-const array, so it works on a copy and the golden bytes
    // stay as they are.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return tree.readFromDevice(&buffer, supporter);
}

}  // namespace

TEST(TreeBinary, GoldenDocumentsWriteAndReadBack) {
    XTree named;
    named.setString("name", "ab");
    EXPECT_EQ(save(named), nameTree());
    // Pins the length on its own; the damage test below patches fixed offsets in these bytes, so a
    // change of layout has to be carried over there.
    EXPECT_EQ(nameTree().size(), 48);

    XTree numbers;
    putArray<std::int32_t>(numbers, "v", {1, 2});
    EXPECT_EQ(save(numbers), arrayTree());

    XTree empty;
    const QByteArray emptyBytes = save(empty);
    EXPECT_EQ(emptyBytes, emptyTree());

    // One tree takes all three documents in turn. Each load replaces the content before it, which
    // is why the tree ends up empty after the last one.
    XTree back;
    ASSERT_TRUE(load(back, nameTree()));
    EXPECT_EQ(back.get<QString>("name", ""), "ab");
    ASSERT_TRUE(load(back, arrayTree()));
    XTreeArray& array = back.get_tree_array("v");
    ASSERT_EQ(array.size(), 2u);
    ASSERT_NE(array.getArrayAs<std::int32_t>(), nullptr);
    EXPECT_EQ(array.getArrayAs<std::int32_t>()[1], 2);
    // The parent must be the tree that was loaded into, because the pointer is rebuilt on reading.
    EXPECT_EQ(array.parent(), &back);
    ASSERT_TRUE(load(back, emptyBytes));
    EXPECT_TRUE(back.isEmpty());
}

TEST(TreeBinary, EveryKindOfValueRoundTrips) {
    XTree tree;
    fillRichTree(tree);

    const QByteArray bytes = save(tree);
    XTree back;
    ASSERT_TRUE(load(back, bytes));
    EXPECT_EQ(back.countChildren(), tree.countChildren());
    // Saving again must give the same bytes, which also covers the values that are not checked one
    // by one below.
    EXPECT_EQ(save(back), bytes);
    EXPECT_EQ(back.get<QString>("QString", ""), QString::fromUtf8("\xC3\xA4 text"));
    // All 64 bits set, a value that a signed or floating-point detour would spoil.
    EXPECT_EQ(back.get<std::uint64_t>("uint64", 0), ~std::uint64_t(0));
    EXPECT_EQ(back.get<QRectF>("QRectF", QRectF()), QRectF(1.5, 2, 3, 4));
    XLink* link = back.getPointer<XLink>("link");
    ASSERT_NE(link, nullptr);
    // The link has to lead to the subtree inside the loaded tree, not to the one in the source
    // tree.
    EXPECT_EQ(link->object(), back.getPointer<XTree>("sub"));
    XTreeArray& trees = back.get_tree_array("trees");
    ASSERT_EQ(trees.size(), 2u);
    EXPECT_EQ(trees.getArrayAs<XTree>()[1].get<QString>("b", ""), "two");
    // Elements of a tree array have the array as their parent, not the tree that holds the array.
    EXPECT_EQ(trees.getArrayAs<XTree>()[0].parent(), &trees);
    XTreeArray& links = back.get_tree_array("links");
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links.getArrayAs<XLink>()[1].url(), "/sub/deeper");
}

TEST(TreeBinary, LinkWithoutTargetKeepsItsPathAndEmptyValuesAreLeftOut) {
    LogWatch log;
    XTree tree;
    // Written straight into the map with the link category, which yields a link whose path leads
    // to no object.
    tree.getMap()["dangling"].setValMove(XLink(QString("/nowhere")));
    tree.getMap()["dangling"].setCategory(vek::CAT_LINK);
    tree.set<std::int32_t>("n", 5);
    // Asking for an unknown name inserts an empty entry, so the tree now has three children:
    // dangling, n and inserted.
    const Lines lines = log.run([&] { (void)tree.getVal("inserted"); });
    EXPECT_EQ(tree.countChildren(), 3u) << lines.dump();
    QByteArray bytes;
    const Lines written = log.run([&] { bytes = save(tree); });
    // The missing target is logged as an error, but writing still succeeds, as save() checks.
    EXPECT_TRUE(written.has(ERR, "XTypeSupporter::writeVal, >>> LINK problem")) << written.dump();
    EXPECT_EQ(written.count("'inserted'"), 1) << written.dump();
    XTree back;
    ASSERT_TRUE(load(back, bytes));
    // Two of the three children come back: the empty entry is reported once while writing and then
    // left out.
    EXPECT_EQ(back.countChildren(), 2u);
    EXPECT_EQ(back.get<std::int32_t>("n", 0), 5);
    ASSERT_NE(back.getPointer<XLink>("dangling"), nullptr);
    EXPECT_EQ(back.getPointer<XLink>("dangling")->url(), "/nowhere");
}

TEST(TreeBinary, EmptyArrayKeepsItsElementType) {
    LogWatch log;
    XTree tree;
    putArray<double>(tree, "none", {});
    const QByteArray bytes = save(tree);
    XTree back;
    const Lines lines = log.run([&] { EXPECT_TRUE(load(back, bytes)); });
    EXPECT_TRUE(lines.has(DBG, "XTypeSupporter::readVal, array of 'double' countElements == 0"))
        << lines.dump();
    // There is no element to derive the type from, so it has to come from the stored type name.
    EXPECT_EQ(back.get_tree_array("none").type(), "double");
    EXPECT_EQ(back.get_tree_array("none").size(), 0u);
}

namespace {

// Overrides both type name methods with the same text, the name under which the supporter below
// knows the record.
class Bookmark : public XTree {
public:
    QString getTypeAsString() const override { return "Bookmark"; }
    QString getType() const override { return "Bookmark"; }
};

class BookmarkSupporter : public RecordSupporter<Bookmark> {
public:
    BookmarkSupporter() : RecordSupporter("Bookmarks") {}
};

}  // namespace

TEST(TreeBinary, DerivedSupporterWritesItsOwnRecords) {
    LogWatch log;
    const BookmarkSupporter supporter;
    // The new type belongs to this supporter alone; the shared basic one must not learn it as a
    // side effect.
    EXPECT_TRUE(supporter.hasType("Bookmark"));
    EXPECT_FALSE(XTypeSupporter::basicTypes().hasType("Bookmark"));

    XTree tree;
    Bookmark mark;
    mark.setString("path", "/home/a");
    tree.moveTree("first", std::move(mark));
    const QByteArray bytes = save(tree, supporter);

    XTree back;
    ASSERT_TRUE(load(back, bytes, supporter));
    // A non-null result shows that a real Bookmark was built on reading and not a plain XTree.
    Bookmark* read = back.getPointer<Bookmark>("first");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->get<QString>("path", ""), "/home/a");

    // The standard supporter does not know the record type.
    XTree plain;
    const Lines lines = log.run([&] { EXPECT_FALSE(load(plain, bytes)); });
    EXPECT_TRUE(
        lines.has(ERR, "XDataStream::readVal, type problems <Bookmark>, typeSupporter@Standard"))
        << lines.dump();
    // A load that fails part of the way leaves nothing behind, not even what was read before the
    // unknown type.
    EXPECT_TRUE(plain.isEmpty());
}

TEST(TreeBinary, DocumentOfAnotherTypeIsRefused) {
    LogWatch log;
    QByteArray bytes = hex("00 00 00 00 00 00 00 04 58 41 70 70 00 00 00 00");
    XTree tree;
    // An earlier value, to show that a refused document clears the tree and does not leave the old
    // content in place.
    tree.set<std::int32_t>("old", 1);
    const Lines lines = log.run([&] { EXPECT_FALSE(load(tree, bytes)); });
    EXPECT_TRUE(
        lines.has(ERR, "XTree::readFromDevice, TYPE warning, we are <XTree> but should be <XApp>"))
        << lines.dump();
    EXPECT_TRUE(tree.isEmpty());
}

TEST(TreeBinary, DamagedInputFailsCleanly) {
    LogWatch log;
    for (const QByteArray* golden : {&nameTree(), &arrayTree()}) {
        // Tries each proper prefix, so for the 48-byte document the cuts run from 0 to 47. The
        // full length is left out, as it would load.
        for (int cut = 0; cut < golden->size(); ++cut) {
            XTree tree;
            EXPECT_FALSE(load(tree, golden->left(cut))) << "cut at " << cut;
            EXPECT_TRUE(tree.isEmpty()) << "cut at " << cut;
        }
    }
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The copies below each change one field at a fixed offset and keep the length, so a failure
    // comes from the changed value and not from missing bytes.
    QByteArray hugeCount = nameTree();
    std::memcpy(hugeCount.data() + 13, "\xFF\xFF\xFF\xFF", 4);
    QByteArray hugeArray = arrayTree();
    // The count becomes 2^62. Multiplied by an element size of 4 this wraps to 0 in 64 bits, so a
    // size check made after the multiplication would let it pass.
    std::memcpy(hugeArray.data() + 51, "\x40\x00\x00\x00\x00\x00\x00\x00", 8);
    QByteArray negativeArray = arrayTree();
    // All bits set is -1 when the count is read as a signed 64-bit number.
    std::memcpy(negativeArray.data() + 51, "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8);
    QByteArray unknownType = nameTree();
    unknownType[31] = 'X';  // "XString"
    QByteArray negativeString = nameTree();
    // Offset 38 follows the seven letters of the type name that starts at 31. The bytes there now
    // read as -2.
    std::memcpy(negativeString.data() + 38, "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFE", 8);
    QByteArray badCategory = nameTree();
    badCategory[29] = 9;
    const Case cases[] = {
        {"count 0xFFFFFFFF", hugeCount},
        {"array count 2^62", hugeArray},
        {"negative array count", negativeArray},
        {"unknown type name", unknownType},
        {"negative string length", negativeString},
        {"category 9", badCategory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vektest::rowLabel(cases, c));
        XTree tree;
        const Lines lines = log.run([&] { EXPECT_FALSE(load(tree, c.bytes)) << c.name; });
        EXPECT_TRUE(tree.isEmpty()) << c.name;
        // At least one message of error level is required, so a load that fails without saying why
        // does not pass.
        bool error = false;
        for (const auto& line : lines.all) error = error || line.level == ERR;
        EXPECT_TRUE(error) << c.name << "\n" << lines.dump();
    }
}
