// The standard type supporter: registry questions and the text forms of arrays.
#include "XTreeTestLog.h"
#include "vek/XTree.h"
#include "vek/XTreeArray.h"
#include "vek/XTypeSupporter.h"
#include "vek/XVal.h"

#include <QPoint>

#include <gtest/gtest.h>

#include <numeric>

using namespace xtreetest;
using vek::XTreeArray;
using vek::XTypeSupporter;

// The supporter is one shared object, hence the comparison of addresses. Links stand apart from
// the other types: isLink knows "XLink" while hasType denies it.
TEST(TypeSupporter, RegistryAndName) {
    const XTypeSupporter& standard = XTypeSupporter::basicTypes();
    EXPECT_EQ(&standard, &XTypeSupporter::basicTypes());
    EXPECT_EQ(standard.toString(), "Standard");
    EXPECT_TRUE(standard.hasType("int32"));
    EXPECT_TRUE(standard.isTreeType("XTree"));
    EXPECT_TRUE(standard.isArrayType("XTreeArray"));
    EXPECT_TRUE(standard.isLink("XLink"));
    EXPECT_FALSE(standard.hasType("XLink"));
    EXPECT_FALSE(standard.hasType("Unknown"));
}

// Long arrays are shortened to the first and last five elements: of 1 to 11 the 6 is left out.
// Each number is followed by a blank, also the last one, and the dots touch the next number.
TEST(TypeSupporter, ArrayTexts) {
    LogWatch log;
    const XTypeSupporter& standard = XTypeSupporter::basicTypes();
    XTreeArray eleven;
    std::int32_t* e = eleven.createArray<std::int32_t>(11);
    std::iota(e, e + 11, 1);
    EXPECT_EQ(standard.toString(eleven), "1 2 3 4 5 ...7 8 9 10 11 ");
    XTreeArray three;
    std::int32_t* t = three.createArray<std::int32_t>(3);
    std::iota(t, t + 3, 1);
    EXPECT_EQ(standard.toString(three), "1 2 3 ");
    XTreeArray reals;
    reals.createArray<double>(1)[0] = 0.5;
    EXPECT_EQ(standard.toString(reals), "0.500000 ");

    XTreeArray bytes;
    // Arrays of bytes and of strings give an empty text, whatever their length.
    bytes.createArray<std::uint8_t>(3);
    EXPECT_EQ(standard.toString(bytes), "");
    XTreeArray strings;
    strings.createArray<QString>(2);
    EXPECT_EQ(standard.toString(strings), "");

    // The dump answers with type and count instead of stopping.
    EXPECT_EQ(standard.arrayAsString(three), "int32 [3] {1 2 3 }");
    XTreeArray points;
    points.createArray<QPoint>(2);
    EXPECT_EQ(standard.arrayAsString(points), "QPoint [2] {}");
    // An element type without a text form makes showArray return false and log exactly one debug
    // line naming that type.
    const Lines lines = log.run([&] { EXPECT_FALSE(standard.showArray(points, 0)); });
    EXPECT_EQ(lines.all.size(), 1) << lines.dump();
    EXPECT_TRUE(lines.has(DBG, "XTypeSupporter::showArray, ar.type() 'QPoint'")) << lines.dump();
}

TEST(TypeSupporter, ValueTextOfTreesIsEmptyAndLogged) {
    LogWatch log;
    vek::XTree tree;
    tree.set<std::int32_t>("n", 42);
    tree.moveTree("sub", vek::XTree());
    const XTypeSupporter& standard = XTypeSupporter::basicTypes();
    EXPECT_EQ(standard.valueText(tree.getVal("n")), "42");
    // Only the call on the subtree runs inside log.run, so the single message belongs to it and
    // not to the number checked before.
    const Lines lines = log.run([&] { EXPECT_EQ(standard.valueText(tree.getVal("sub")), ""); });
    EXPECT_EQ(lines.count("is no simple value"), 1) << lines.dump();
}
