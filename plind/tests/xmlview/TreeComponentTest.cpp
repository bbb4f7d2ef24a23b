// The XML tree component driven by real mouse events: selection with and without Ctrl,
// copying a node's path, opening and closing lines, internal drops, hover and middle click,
// the font wheel, hit-testing with line spacing, and moving and restoring nodes.
#include "LoggedTest.h"
#include "QtPrint.h"
#include "Screens.h"
#include "XmlViewFixtures.h"
#include "vek/plind/XTools.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using vek::XNode;
using vek::XNodeSelectionEvent;
using xmltest::Tree;

namespace {

// The two items differ only in their name, which queries use as "item@x" and "item@y". The leaf
// between them is the root's own child, so the path "leaf" means that one and not the two inside
// item@x.
const char* const DOC =
    "<root><item name='x'><leaf/><leaf name='l2'/></item><leaf/><item name='y'><deep/></item>"
    "</root>";

// Line numbers in the tests count visible lines from 0: root 0, item@x 1, leaf 2, item@y 3. They
// shift as soon as a line above is opened or closed.
class TreeComponentTest : public vektest::LoggedTest {
protected:
    // Root opened: root+ item@x leaf item@y
    Tree t{DOC};
    // One entry per selection report, so the tests can check how often the listener was called as
    // well as what it got. An empty entry is a cleared selection.
    std::vector<std::vector<XNode*>> fired;

    // The listener is attached after the root is opened, so fired holds nothing from the setup. If
    // the lines are not as expected, the fatal assertion here keeps the test body from running.
    void SetUp() override {
        LoggedTest::SetUp();
        t.tree->expand(t.doc.get(), true);
        ASSERT_EQ(t.lines(), "root+ item leaf item");
        t.tree->listenerSelection +=
            [this](const XNodeSelectionEvent& e) { fired.push_back(e.nodes); };
    }
    XNode* q(const char* path) { return t.doc->query(path); }
    // Delivers one event synchronously. The button is the one that changed, held are those down
    // afterwards: a move has no button of its own, and held alone tells a drag from a hover.
    void send(QEvent::Type type, int line, Qt::MouseButton button, Qt::MouseButtons held,
              Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QMouseEvent e(type, t.lineCentre(line), button, held, mods);
        QCoreApplication::sendEvent(t.tree, &e);
    }
    // Press and release fall on the same point, so no drag is left pending for the next call.
    void press(int line, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::mousePress(t.tree, Qt::LeftButton, mods, t.lineCentre(line));
        QTest::mouseRelease(t.tree, Qt::LeftButton, mods, t.lineCentre(line));
    }
};

TEST_F(TreeComponentTest, PlainPressSelectsOneLineAndBelowTheLastClears) {
    press(2);
    EXPECT_EQ(t.lines(), "root+ item leaf* item");
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0], std::vector<XNode*>{q("leaf")});
    EXPECT_EQ(t.tree->getSelectedNode(), q("leaf"));
    press(1);
    EXPECT_EQ(t.lines(), "root+ item* leaf item");
    press(10);  // below the last line
    EXPECT_EQ(t.lines(), "root+ item leaf item");
    // Three presses give three reports: clearing the selection is reported too, with an empty
    // list.
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_TRUE(fired[2].empty());
    EXPECT_TRUE(t.tree->getSelection().empty());
}

TEST_F(TreeComponentTest, ControlPressesToggleLinesInSelectionOrder) {
    press(3);
    press(1, Qt::ControlModifier);
    press(2, Qt::ControlModifier);
    EXPECT_EQ(t.tree->getSelection(), (std::vector<XNode*>{q("item@y"), q("item@x"), q("leaf")}));
    press(1, Qt::ControlModifier);
    EXPECT_EQ(t.tree->getSelection(), (std::vector<XNode*>{q("item@y"), q("leaf")}));
    EXPECT_EQ(t.lines(), "root+ item leaf* item*");
    // With two lines selected there is no single selected node, so the answer is null although the
    // selection is not empty.
    EXPECT_EQ(t.tree->getSelectedNode(), nullptr);
    // The listeners get the lines in line order.
    EXPECT_EQ(fired.back(), (std::vector<XNode*>{q("leaf"), q("item@y")}));

    t.tree->multiSelect = false;  // Ctrl then acts as a plain press
    press(1, Qt::ControlModifier);
    EXPECT_EQ(t.lines(), "root+ item* leaf item");
}

TEST_F(TreeComponentTest, ControlShiftPressCopiesThePathAndKeepsTheSelection) {
    press(2);
    // Emptied first, so text left by an earlier test cannot pass for the copied path.
    QApplication::clipboard()->clear();
    press(3, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), q("item@y")->getQuery());
    // Guards the comparison above, which would also hold if both the clipboard and the query were
    // empty.
    EXPECT_FALSE(QApplication::clipboard()->text().isEmpty());
    EXPECT_EQ(t.lines(), "root+ item leaf* item");
    // The second press reports as well, although the selection stays on the leaf: one report from
    // each press.
    EXPECT_EQ(fired.size(), 2u);
    log.flush();
    EXPECT_TRUE(log->contains("Copied to clipboard: '" + q("item@y")->getQuery() + "'"));
    EXPECT_TRUE(log->contains("Address of selected XNode: "));
}

TEST_F(TreeComponentTest, DoubleClickOpensOneLevelAndClosesAllVisibleDescendants) {
    struct Case {
        const char* name;
        int line;
        const char* expected;
    };
    const Case cases[] = {
        {"leaf: nothing", 2, "root+ item leaf item"},
        {"collapsed: one level", 1, "root+ item+ leaf leaf leaf item"},
        {"another", 5, "root+ item+ leaf leaf leaf item+ deep"},
        {"open root: all descendants go", 0, "root"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the double click is sent, without the press that comes before it in real use, so no
        // line gets the "*" of a selected one.
        send(QEvent::MouseButtonDblClick, c.line, Qt::LeftButton, Qt::LeftButton);
        EXPECT_EQ(t.lines(), c.expected);
    }
}

// With Ctrl the double click selects the line and reports it to a separate listener list. It does
// not open the line: item@y has a child, yet shows no "+".
TEST_F(TreeComponentTest, ControlDoubleClickFiresItsOwnList) {
    std::vector<XNode*> got;
    t.tree->listenerSelectControl += [&](const XNodeSelectionEvent& e) { got = e.nodes; };
    send(QEvent::MouseButtonDblClick, 3, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(got, std::vector<XNode*>{q("item@y")});
    EXPECT_EQ(t.lines(), "root+ item leaf item*");
}

// The left button stays in held during the moves, which makes them a drag. The line under the
// mouse is marked as drop target until the release, and the callback gets the target first, then
// the dragged node.
TEST_F(TreeComponentTest, DragFromOneLineToAnotherCallsTheDropCallback) {
    std::vector<std::pair<XNode*, XNode*>> drops;
    t.tree->setDragDropCallback(
        [&](XNode* target, XNode* dragged) { drops.emplace_back(target, dragged); });
    send(QEvent::MouseButtonPress, 2, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, 2, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, 3, Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(t.tree->getModel().getAt(3)->isDropTarget());
    send(QEvent::MouseButtonRelease, 3, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].first, q("item@y"));
    EXPECT_EQ(drops[0].second, q("leaf"));
    EXPECT_FALSE(t.tree->getModel().getAt(3)->isDropTarget());
    // The component itself changes nothing.
    EXPECT_EQ(t.lines(), "root+ item leaf* item");

    // Releasing on the pressed line is no drop.
    send(QEvent::MouseButtonPress, 1, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, 1, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, 1, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(drops.size(), 1u);
}

TEST_F(TreeComponentTest, HoverAndMiddleClickReportTheLinesNode) {
    std::vector<XNode*> hovered;
    std::vector<XNode*> middle;
    // at(0) throws on an empty list, so this listener relies on a hover report carrying a node.
    t.tree->listenerMouseOver +=
        [&](const XNodeSelectionEvent& e) { hovered.push_back(e.nodes.at(0)); };
    t.tree->listenerMiddleClick += [&](XNode* n) { middle.push_back(n); };
    send(QEvent::MouseMove, 1, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseMove, 1, Qt::NoButton, Qt::NoButton);  // same line: once
    send(QEvent::MouseMove, 2, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(hovered, (std::vector<XNode*>{q("item@x"), q("leaf")}));
    EXPECT_TRUE(t.tree->getModel().getAt(2)->isMouseOver());
    EXPECT_FALSE(t.tree->getModel().getAt(1)->isMouseOver());
    // Leaving the widget must clear the hover mark, since no further move arrives to do it.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(t.tree, &leave);
    EXPECT_FALSE(t.tree->getModel().getAt(2)->isMouseOver());

    QTest::mouseClick(t.tree, Qt::MiddleButton, Qt::NoModifier, t.lineCentre(3));
    QTest::mouseClick(t.tree, Qt::MiddleButton, Qt::NoModifier, t.lineCentre(9));
    EXPECT_EQ(middle, std::vector<XNode*>{q("item@y")});
    EXPECT_TRUE(fired.empty());  // a middle click selects nothing
    log.flush();
    EXPECT_TRUE(log->contains("index:9 out of range:0-3"));
}

TEST_F(TreeComponentTest, ControlWheelKeepsTheFontWithinBounds) {
    // Sends one event per step. An angle delta of 120 is one notch of a common wheel, and its sign
    // gives the direction.
    auto wheel = [&](int steps, Qt::KeyboardModifiers mods) {
        for (int i = 0; i < std::abs(steps); ++i) {
            QWheelEvent e(QPointF(50, 10), QPointF(50, 10), QPoint(),
                          QPoint(0, steps > 0 ? 120 : -120), Qt::NoButton, mods, Qt::NoScrollPhase,
                          false);
            QCoreApplication::sendEvent(t.tree, &e);
        }
    };
    wheel(80, Qt::ControlModifier);
    EXPECT_EQ(vek::XTools::fontSize(t.tree, 0), 65);
    // The bounds 65 and 5 are 60 apart, so 100 steps reach the lower one even at one pixel a step,
    // and the rest must have no effect.
    wheel(-100, Qt::ControlModifier);
    EXPECT_EQ(vek::XTools::fontSize(t.tree, 0), 5);
    EXPECT_EQ(t.tree->get_line_height(), 9);
    wheel(-3, Qt::NoModifier);  // plain wheel scrolls, font unchanged
    EXPECT_EQ(vek::XTools::fontSize(t.tree, 0), 5);
}

// The pitch is the line height of 18 plus the lineDist of 3. A click 20 pixels below the border
// still hits the first line, in the gap under it, and one at 21 hits the second.
TEST_F(TreeComponentTest, LineSpacingMovesHitTestingAndDrawingAlike) {
    t.tree->cfg()->lineDist = 3;
    t.tree->cfg()->borderTop = 10;
    t.tree->setFont(vek::XTools::getMonoFont(14));
    // Pitch 21: 21 pixels below the top border is the second line.
    QTest::mouseClick(t.tree, Qt::LeftButton, Qt::NoModifier, QPoint(60, 10 + 21));
    EXPECT_EQ(t.lines(), "root+ item* leaf item");
    QTest::mouseClick(t.tree, Qt::LeftButton, Qt::NoModifier, QPoint(60, 10 + 20));
    EXPECT_EQ(t.lines(), "root+* item leaf item");
    // Drawing: the selected first line's fill ends where the second line begins.
    const QImage shot = t.tree->grab().toImage();
    // Row 17 is the last of the 18 rows of the first line and carries the selection colour. Row 19
    // lies in the gap of 3 and shows the plain background. Column 300 is well to the right of the
    // short names.
    EXPECT_TRUE(vektest::colourNear(shot, 300, 10 + 17, t.tree->cfg()->bgSelect, 10));
    EXPECT_TRUE(vektest::colourNear(shot, 300, 10 + 19, t.tree->cfg()->bg, 10));
}

TEST_F(TreeComponentTest, SelectAllMoveAndRestore) {
    t.tree->selectAll(true, false);
    // Four are the visible lines; the nodes inside the closed items are not counted.
    EXPECT_EQ(t.tree->getSelection().size(), 4u);
    EXPECT_EQ(t.tree->getSelectedNode(), nullptr);
    t.tree->selectAll(false, false);
    EXPECT_TRUE(t.tree->getSelection().empty());

    XNode* l2 = q("item@x/leaf@l2");
    // l2 has no line yet, because item@x is closed. Afterwards item@x is open as well, as the
    // "item+" below shows.
    t.tree->expand(l2, true);
    t.tree->moveNode(l2, vek::TOP);
    EXPECT_EQ(l2->parent()->nodeAt(0), l2);
    EXPECT_EQ(t.lines(), "root+ item+ leaf* leaf leaf item");
    // The text above shows three equal leaves, so the node itself is compared to prove that l2,
    // formerly the second child, is now the first.
    EXPECT_EQ(t.tree->getModel().getAt(2)->node, l2);
    EXPECT_EQ(t.tree->getSelectedNode(), l2);

    // Saved before the document is shown again, because that closes the tree and drops the
    // selection. Restoring must bring back a line for l2, which is hidden at that point.
    t.tree->saveSelectedNode(nullptr);
    t.tree->showXMLNode(t.doc.get());
    EXPECT_EQ(t.lines(), "root");
    t.tree->restoreSelectedNode();
    EXPECT_EQ(t.tree->getSelectedNode(), l2);
    EXPECT_TRUE(t.tree->getModel().lineOf(l2)->isSelected());

    // Two moves that are refused with a log message: the root has no parent to move within, and a
    // node of another document does not belong to this tree.
    t.tree->moveNode(t.doc.get(), vek::TOP);
    std::unique_ptr<XNode> other(XNode::parseString("<o><p/></o>"));
    t.tree->moveNode(other->nodeAt(0), vek::TOP);
    log.flush();
    EXPECT_TRUE(log->contains("XTreeComponent::moveNode, nParent == nullptr"));
    EXPECT_TRUE(log->contains("XTreeComponent::moveNode, nSel not within this object"));
}

TEST_F(TreeComponentTest, ShowingADocumentAndSelectionText) {
    std::vector<XNode*> shown;
    t.tree->listenerShown += [&](XNode* n) { shown.push_back(n); };
    // Selects a line first, so the empty selection after showing the document proves something.
    t.tree->select(q("leaf"), true, false);
    t.tree->showXMLNode(t.doc.get());
    EXPECT_EQ(t.lines(), "root");
    EXPECT_TRUE(t.tree->getSelection().empty());
    EXPECT_EQ(shown, std::vector<XNode*>{t.doc.get()});
    t.tree->showXMLNode(nullptr);
    EXPECT_FALSE(t.tree->hasContents());
    // Showing null empties the view without a report, so the count stays at one.
    EXPECT_EQ(shown.size(), 1u);

    // The text gives the count and then each node as type and name; a node without a name, like
    // this leaf, appears by type alone.
    XNodeSelectionEvent e(t.tree, nullptr, {q("item@x"), q("leaf")});
    EXPECT_EQ(vek::xNodeSelectionAsString(e), "Selection 2 Nodes {item@x, leaf}");
}

}  // namespace
