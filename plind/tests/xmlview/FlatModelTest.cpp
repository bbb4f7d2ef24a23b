// The flat line model under the XML tree: opening and closing lines keeps the lines in
// document order, lookups of nodes without a line, and GUI nodes made by the parser.
#include "LoggedTest.h"
#include "QtPrint.h"
#include "TestFiles.h"
#include "vek/XNode.h"
#include "vek/plind/ModelXMLFlatNodes.h"
#include "vek/plind/XNodeGui.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using vek::ModelXMLFlatNodes;
using vek::XNode;

namespace {

// r
// ├─ a ─ a1, a2
// ├─ b ─ b1 ─ b11
// └─ c
std::unique_ptr<XNode> makeTree() {
    // Each call parses the text afresh, so two trees have equal shapes but separate nodes. Whoever
    // takes the pointer owns the tree, and a model filled from it is given only a bare pointer.
    std::unique_ptr<XNode> root(
        XNode::parseString(QStringLiteral("<r><a><a1/><a2/></a><b><b1><b11/></b1></b><c/></r>")));
    return root;
}

// Writes the model as one string, top line first, with "+" where the collapsed bit is clear. The
// sign reports that bit and not the presence of children, so an opened leaf such as c reads "c+".
QString typesOf(const ModelXMLFlatNodes& model) {
    QStringList types;
    for (int i = 0; i < model.size(); ++i) {
        const vek::XMLFlatNode* line = model.getAt(i);
        types << line->node->getType() + (line->isCollapsed() ? "" : "+");
    }
    return types.join(' ');
}

class FlatModelTest : public vektest::LoggedTest {};

struct ExpandCase {
    const char* name;
    // A parent comes before its child here, because a node gets a line only once its parent is
    // open; "b/b1" works after "." and "b".
    QStringList open;  // queries opened in this order (expand of the line)
    QString expected;  // types of the lines, "+" marking open ones
};

TEST_F(FlatModelTest, ExpandingLinesKeepsDocumentOrder) {
    // Traced for {".", "a"}: the model starts as "r", opening the root gives "r+ a b c", and
    // opening a puts a1 and a2 between a and b.
    const ExpandCase cases[] = {
        {"root only", {}, "r"},
        {"last line appends its children", {"."}, "r+ a b c"},
        {"middle line inserts right after it", {".", "a"}, "r+ a+ a1 a2 b c"},
        {"deeper middle line", {".", "b", "b/b1"}, "r+ a b+ b1+ b11 c"},
        {"open line unchanged", {".", "a", "a"}, "r+ a+ a1 a2 b c"},
        {"leaf loses collapsed bit, adds nothing", {".", "c"}, "r+ a b c+"},
        {"leaf in the middle", {".", "a", "a/a2"}, "r+ a+ a1 a2+ b c"},
    };
    for (const ExpandCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tree and model per case keep lines opened by one case out of the next. The tree is
        // declared first, so it outlives the model that points into it.
        auto root = makeTree();
        ASSERT_NE(root, nullptr);
        ModelXMLFlatNodes model;
        model.addRoot(root.get());
        for (const QString& q : c.open) {
            // "." stands for the root itself and is resolved here, not by the query.
            XNode* n = q == "." ? root.get() : root->query(q);
            ASSERT_NE(n, nullptr) << q.toStdString();
            model.expand(model.lineOf(n));
        }
        EXPECT_EQ(typesOf(model), c.expected);
    }
}

TEST_F(FlatModelTest, ExpandNodeOpensThePathAndStopsOutsideTheModel) {
    auto root = makeTree();
    ModelXMLFlatNodes model;
    model.addRoot(root.get());
    // Only r has a line at this point. Expanding by node opens r and b on the way to b1, while the
    // sibling a stays closed.
    model.expand(root->query("b/b1"));
    EXPECT_EQ(typesOf(model), "r+ a b+ b1+ b11 c");

    // A node of another document: its root has no line, nothing opens below it.
    auto other = makeTree();
    ModelXMLFlatNodes model2;
    model2.addRoot(other->query("b"));
    model2.expand(other->query("b/b1"));
    EXPECT_EQ(typesOf(model2), "b");
    // The cast picks the overload that takes a node; a bare nullptr would fit the one for lines as
    // well.
    model2.expand(static_cast<XNode*>(nullptr));
    log.flush();
    EXPECT_TRUE(log->contains("ModelFlatNodes::expand, nExpand == null"));
}

TEST_F(FlatModelTest, CollapseRemovesExactlyTheVisibleDescendants) {
    auto root = makeTree();
    ModelXMLFlatNodes model;
    model.addRoot(root.get());
    model.expand(root->query("a"));
    model.expand(root->query("b/b1"));
    ASSERT_EQ(typesOf(model), "r+ a+ a1 a2 b+ b1+ b11 c");
    // The index is looked up afresh for each collapse, since opening and closing shift the lines.
    // Here b is at 4 and loses b1 and b11, so eight lines become six.
    model.collapseAt(model.indexOfNode(root->query("b")));
    EXPECT_EQ(typesOf(model), "r+ a+ a1 a2 b c");
    model.collapseAt(model.indexOfNode(root->query("a")));
    EXPECT_EQ(typesOf(model), "r+ a b c");
    // The last line collapses to the end of the model.
    model.expand(root->query("b/b1"));
    // Opening b1 again gives the root nested open lines, and collapsing index 0 must remove them
    // along with the direct children.
    model.collapseAt(model.indexOfNode(root.get()));
    EXPECT_EQ(typesOf(model), "r");
}

TEST_F(FlatModelTest, LookupsOutsideTheLinesLogAndGiveNothing) {
    auto root = makeTree();
    ModelXMLFlatNodes model;
    model.addRoot(root.get());
    EXPECT_EQ(model.indexOfNode(root->query("a")), -1);
    EXPECT_EQ(model.lineOf(root->query("a")), nullptr);
    EXPECT_EQ(model.getAt(-1), nullptr);
    // With the root as the single line, size() is 1, so this asks for the index just past the end
    // and accounts for "index problem:1" below.
    EXPECT_EQ(model.getAt(model.size()), nullptr);
    EXPECT_NE(model.getAt(0), nullptr);
    EXPECT_EQ(model.indexOf(nullptr), -1);
    log.flush();
    EXPECT_TRUE(log->contains("ModelFlatNodes::getAt, index problem:-1"));
    EXPECT_TRUE(log->contains("ModelFlatNodes::getAt, index problem:1"));
    EXPECT_TRUE(log->contains("ModelFlatNodes::indexOf, fNode == nullptr"));
}

TEST_F(FlatModelTest, SelectionBitsFollowTheNodes) {
    auto root = makeTree();
    ModelXMLFlatNodes model;
    model.addRoot(root.get());
    model.expand(root.get());
    model.setSelected(root->query("b"), true);
    model.setSelected(root->query("a/a1"), true);  // no line: nothing
    // The lines are r, a, b, c. Index 1 is a, which must stay unselected: selecting the lineless
    // a1 does not fall back to its parent.
    EXPECT_FALSE(model.getAt(1)->isSelected());
    EXPECT_TRUE(model.getAt(2)->isSelected());
    model.setAllSelected(true);
    for (int i = 0; i < model.size(); ++i) EXPECT_TRUE(model.getAt(i)->isSelected());
    model.setAllSelected(false);
    for (int i = 0; i < model.size(); ++i) EXPECT_FALSE(model.getAt(i)->isSelected());
    model.clear();
    EXPECT_EQ(model.size(), 0);
}

TEST_F(FlatModelTest, ParsedGuiDocumentIsMadeOfGuiNodes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = vektest::writeFileIn(
        dir, "doc.xml", "<doc colour='#ff0000' bad='nocolour'><a><b/></a><c/></doc>");
    std::unique_ptr<vek::XNodeGui> root(vek::XNodeGui::parseFile(path));
    ASSERT_NE(root, nullptr);
    int plain = 0;
    // Counts nodes of the wrong class through the whole tree, so a parser that made only the root
    // a GUI node would be caught by a, b and c.
    root->iterateTree([&](XNode* n, unsigned int) {
        if (dynamic_cast<vek::XNodeGui*>(n) == nullptr) ++plain;
        return true;
    });
    EXPECT_EQ(plain, 0);
    EXPECT_EQ(root->color("colour", Qt::blue), QColor(255, 0, 0));
    EXPECT_EQ(root->color("missing", Qt::blue), QColor(Qt::blue));

    // Mixed children: only the GUI ones are listed, in child order.
    XNode* plainChild = root->createNode("plain", "");
    ASSERT_NE(plainChild, nullptr);
    auto* gui = new vek::XNodeGui();
    gui->setType("late");
    ASSERT_TRUE(root->addNode(gui));
    const auto nodes = root->guiNodes();
    // Stops the test on a wrong count, since the lines below index up to 2. The plain node stands
    // between c and late but takes no place in the list.
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0]->getType(), "a");
    EXPECT_EQ(nodes[1]->getType(), "c");
    EXPECT_EQ(nodes[2], gui);

    EXPECT_EQ(vek::XNodeGui::parseFile(dir.filePath("missing.xml")), nullptr);
}

TEST_F(FlatModelTest, ParsedGuiDocumentKeepsIncludesAndVariablesAsWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The included file really exists, so an INCLUDE node left in the tree cannot be put down to a
    // missing target. Had it been resolved, the child's type would be expected to differ from
    // "INCLUDE".
    vektest::writeFileIn(dir, "other.xml", "<other/>");
    const QString path = vektest::writeFileIn(
        dir, "doc.xml", "<doc home='$(HOME)'><INCLUDE file='other.xml'/></doc>");
    std::unique_ptr<vek::XNodeGui> root(vek::XNodeGui::parseFile(path));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getString("home", ""), "$(HOME)");
    ASSERT_EQ(root->size(), 1u);
    EXPECT_EQ(root->nodeAt(0)->getType(), "INCLUDE");
}

}  // namespace
