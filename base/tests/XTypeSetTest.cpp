// The registry of value type names.
#include "XTreeTestLog.h"
#include "vek/XTypeSet.h"
#include "vek/inline/XTypeName_inline.h"

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <gtest/gtest.h>

using namespace xtreetest;

namespace {

// A program's registry with its own record type.
class ProgramTypes : public vek::XTypeSet {
public:
    using vek::XTypeSet::_addType;
};

// Sorted as QString compares, by character code: capitals come before small letters, and int8
// follows int64 because '8' is greater than '6'. The tests below compare whole lists with this
// one, so a new simple type must be put in at its sorted place and the count of 26 in the listing
// test raised.
const QStringList simpleNamesInOrder = {
    "Matrix2", "Matrix3", "Matrix4", "QMargins", "QMarginsF", "QPoint",  "QPointF",
    "QRect",   "QRectF",  "QSize",   "QSizeF",   "QString",   "Vector2", "Vector3",
    "Vector4", "bool",    "double",  "float",    "int16",     "int32",   "int64",
    "int8",    "uint16",  "uint32",  "uint64",   "uint8"};

}  // namespace

// The categories are separate questions: a simple name must be contained but be no tree, and XTree
// must be a tree but not simple.
TEST(XTypeSet, StandardRegistryByCategory) {
    const vek::XTypeSet types;
    for (const QString& name : simpleNamesInOrder) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(types.isTypeSimple(name));
        EXPECT_TRUE(types.contains(name));
        EXPECT_FALSE(types.isTypeTree(name));
    }
    EXPECT_TRUE(types.isTypeTree("XTree"));
    EXPECT_TRUE(types.isTypeArray("XTreeArray"));
    EXPECT_FALSE(types.isTypeSimple("XTree"));

    // The link type is known but kept in no set.
    EXPECT_FALSE(types.contains("XLink"));
    EXPECT_TRUE(types.isTypeLink("XLink"));
    EXPECT_FALSE(types.isTypeLink("xlink"));

    // Case-sensitive names.
    for (const char* name : {"Bool", "xtree", "INT32", "qstring", "", "int"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(types.contains(name));
    }
}

TEST(XTypeSet, NameTraitMatchesTheRegistry) {
    const vek::XTypeSet types;
    const QStringList traitNames = {vek::xTypeName<bool>(),          vek::xTypeName<std::int8_t>(),
                                    vek::xTypeName<std::uint8_t>(),  vek::xTypeName<std::int16_t>(),
                                    vek::xTypeName<std::uint16_t>(), vek::xTypeName<std::int32_t>(),
                                    vek::xTypeName<std::uint32_t>(), vek::xTypeName<std::int64_t>(),
                                    vek::xTypeName<std::uint64_t>(), vek::xTypeName<float>(),
                                    vek::xTypeName<double>(),        vek::xTypeName<vek::Vector2>(),
                                    vek::xTypeName<vek::Vector3>(),  vek::xTypeName<vek::Vector4>(),
                                    vek::xTypeName<vek::Matrix2>(),  vek::xTypeName<vek::Matrix3>(),
                                    vek::xTypeName<vek::Matrix4>(),  vek::xTypeName<QPoint>(),
                                    vek::xTypeName<QPointF>(),       vek::xTypeName<QRect>(),
                                    vek::xTypeName<QRectF>(),        vek::xTypeName<QSize>(),
                                    vek::xTypeName<QSizeF>(),        vek::xTypeName<QMargins>(),
                                    vek::xTypeName<QMarginsF>(),     vek::xTypeName<QString>()};
    // The traits are listed above by kind, not by name, so they are sorted first. Comparing the
    // whole lists then finds a missing name, a surplus one and a wrong spelling alike.
    QStringList sorted = traitNames;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, simpleNamesInOrder);
    EXPECT_EQ(vek::xTypeName<std::int32_t>(), "int32");
    // A program's record class: its name without namespace.
    EXPECT_EQ(vek::xTypeName<ProgramTypes>(), "ProgramTypes");
}

TEST(XTypeSet, ShowTypesListsEverySetInOrder) {
    LogWatch log;
    // The argument 2 is the indentation of the outer lines. Headings stand four further in, at 6,
    // and names another four, at 10.
    const Lines lines = log.run([] { vek::XTypeSet().showTypes(2); });
    QStringList expected = {"TypeSet", "SIMPLE 26 types"};
    expected += simpleNamesInOrder;
    expected +=
        QStringList{"", "TREE 1 types", "XTree", "", "ARRAY 1 types", "XTreeArray", "~TypeSet"};
    // An assertion that stops the test, because the fixed indexes below need the full list. Index
    // 0 is the opening line, 1 the heading, 2 to 27 the 26 names, and 28 the empty line that ends
    // the set.
    ASSERT_EQ(lines.texts(), expected) << lines.dump();
    const auto& all = lines.all;
    EXPECT_EQ(all[0].space, 2u);
    EXPECT_EQ(all[1].space, 6u);
    EXPECT_EQ(all[2].space, 10u);  // the names
    EXPECT_EQ(all[28].space, 0u);  // the empty line
    EXPECT_EQ(all.last().space, 2u);
    for (const auto& line : all) EXPECT_EQ(line.level, DBG);
}

TEST(XTypeSet, DuplicatePrintsThreeLinesAndChangesNothing) {
    ProgramTypes types;
    // The message is read from standard output here, not from the log. The capture encloses just
    // the one call and is ended before the first expectation, so failure texts of the test do not
    // get into it.
    testing::internal::CaptureStdout();
    const bool added = types._addType("XTree", vek::XTypeSet::INDEX_TREE);
    const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_FALSE(added);
    // Each line after the console's short prefix, which ends with "> ".
    const QString line = "> TypeSet::_addType,category:1, already contains 'XTree'";
    // Keeps only the lines with the message, so other console output does not disturb the count.
    QStringList printed;
    for (const QString& l : out.split('\n'))
        if (l.contains("already contains")) printed.append(l);
    ASSERT_EQ(printed.size(), 3) << out.toStdString();
    EXPECT_TRUE(printed[0].endsWith(line)) << out.toStdString();
    // The three lines differ in their indentation: one, two and three spaces after the '>'.
    // Because the compared text begins with that '>', endsWith also checks the number of spaces.
    EXPECT_TRUE(printed[1].endsWith(QString(line).insert(1, ' '))) << out.toStdString();
    EXPECT_TRUE(printed[2].endsWith(QString(line).insert(1, "  "))) << out.toStdString();

    // The same name in another set is a new entry.
    EXPECT_TRUE(types._addType("XTree", vek::XTypeSet::INDEX_SIMPLE));
    EXPECT_TRUE(types.isTypeSimple("XTree"));
    EXPECT_TRUE(types.isTypeTree("XTree"));
}

TEST(XTypeSet, ProgramRecordTypeAndIndependentCopies) {
    ProgramTypes types;
    // Copied before the new type is added, so a set shared between the copies would show
    // ProgramEntry in both.
    const vek::XTypeSet before(types);
    ASSERT_TRUE(types._addType("ProgramEntry", vek::XTypeSet::INDEX_TREE));
    EXPECT_TRUE(types.isTypeTree("ProgramEntry"));
    EXPECT_TRUE(types.contains("ProgramEntry"));
    EXPECT_FALSE(before.contains("ProgramEntry"));

    LogWatch log;
    const Lines lines = log.run([&] { types.showTypes(0); });
    const QStringList texts = lines.texts();
    // Looks for the heading instead of using a fixed index, since the simple names are listed
    // first. A missing heading gives -1, which the assertion stops before the index is used.
    const int tree = texts.indexOf("TREE 2 types");
    ASSERT_GE(tree, 0) << lines.dump();
    // ProgramEntry was added after XTree but is listed before it: the listing is sorted, not in
    // order of addition.
    EXPECT_EQ(texts.mid(tree + 1, 2), (QStringList{"ProgramEntry", "XTree"}));

    // An unknown category index is refused, not a crash.
    EXPECT_FALSE(types._addType("Other", 7));
    EXPECT_FALSE(types.contains("Other"));
}
