// The diagnostic side of panels: debug frames, the two hierarchy walks, the printed forms and
// the dumps.
#include "CaptureAppender.h"
#include "ChildProcess.h"
#include "QtPrint.h"
#include "Screens.h"
#include "TestKernel.h"
#include "vek/LogLevel.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/Vekron.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XSplitter.h"

#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <vector>

using vek::XPanel;

namespace {

// Checks what XPanel offers for diagnosis: walking the hierarchy with a callback, printing and
// dumping it, and outlining panels with a debug frame. Tree supplies a small known hierarchy to
// several of the walk and dump tests. For the frames, grabPanel renders a panel at a fixed size
// and hasDebugFrame looks for the outline by way of columnHas and rowHas. The frame switch is
// static, so tests that set it in this process clear it again, while the dark style, which needs a
// kernel and environment variables of its own, runs in a child process.
constexpr unsigned int kNoLimit = std::numeric_limits<unsigned int>::max();

// label, A (holding A1), B
struct Tree {
    XPanel root{Qt::Vertical};
    // These point at children owned by root and are valid only as long as the Tree lives.
    XPanel* a;
    XPanel* a1;
    XPanel* b;
    Tree() {
        // A child that is no panel: the panel walk has to pass over it, while the printed forms do
        // count it, which gives root three children.
        root.createLabel("label", false);
        a = root.createPanelVertical(false);
        a->setName("A");
        a1 = a->createPanelVertical(false);
        a1->setName("A1");
        b = root.createPanelVertical(false);
        b->setName("B");
    }
};

TEST(XPanelDebug, WalkPanelHierarchyVisitsDepthFirst) {
    struct Row {
        const char* name;
        QString stopAt;
        // The expected calls in order, each with the panel's name and its depth; direct sub-panels
        // of the starting panel have depth 0.
        std::vector<std::pair<QString, unsigned int>> visits;
    };
    const Row rows[] = {
        {"all", "", {{"A", 0}, {"A1", 1}, {"B", 0}}},
        {"true for A1 ends A's loop only", "A1", {{"A", 0}, {"A1", 1}, {"B", 0}}},
        {"true for A skips the rest", "A", {{"A", 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Tree t;
        XPanel* a2 = t.a->createPanelVertical(false);  // after A1: not reached when A1 stops
        a2->setName("A2");
        std::vector<std::pair<QString, unsigned int>> visits;
        t.root.walkPanelHierarchy(
            0,
            [&](XPanel* p, unsigned int depth) {
                visits.emplace_back(p->name(), depth);
                // Returning true ends only the loop over the current siblings. At A1 that skips
                // A2, yet the walk goes on with B; at A it also keeps the walk out of A's
                // contents. Every panel in the tree is named, so the empty name never stops it.
                return p->name() == row.stopAt;
            },
            kNoLimit);
        auto expected = row.visits;
        // Only the full walk reaches A2. It goes in at index 2, which gives A, A1, A2, B.
        if (row.stopAt.isEmpty()) expected.insert(expected.begin() + 2, {"A2", 1});
        EXPECT_EQ(visits, expected);
    }
}

TEST(XPanelDebug, WalksStopAtTheMaximumDepth) {
    vektest::CaptureLogger log;
    Tree t;
    int calls = 0;
    // Starting at a depth equal to the maximum ends the walk before the callback is called, so
    // calls stays 0 and the log line is the only trace.
    t.root.walkPanelHierarchy(
        3, [&](XPanel*, unsigned int) { return ++calls, false; }, 3);
    t.root.walkWidgetHierarchy(
        2, [&](QWidget*, unsigned int) { return ++calls, false; }, 2);
    // One level only: the sub-panels are visited, their contents are not.
    std::vector<QString> seen;
    t.root.walkPanelHierarchy(
        0,
        [&](XPanel* p, unsigned int) {
            seen.push_back(p->name());
            return false;
        },
        1);
    log.flush();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(seen, (std::vector<QString>{"A", "B"}));
    EXPECT_EQ(log->count("XPanel::walkPanelHierarchy, depth == maxDepth, 3 == 3"), 1);
    EXPECT_EQ(log->count("XPanel::walkWidgetHierarchy, depth == maxDepth, 2 == 2"), 1);
}

TEST(XPanelDebug, WalkWidgetHierarchyEntersSplittersAndPassesNullItems) {
    XPanel root(Qt::Vertical);
    auto* inside = new QLabel("inside");
    vek::XSplitter* splitter = root.createSplitter(true, inside, nullptr, false);
    root.createSpacer();
    // A stretch is a layout item without a widget. The walk still reports it, with a null pointer,
    // so callbacks that use the widget have to check it first.
    static_cast<QBoxLayout*>(root.layout())->addStretch(1);
    std::vector<std::pair<QWidget*, unsigned int>> visits;
    root.walkWidgetHierarchy(
        0,
        [&](QWidget* w, unsigned int depth) {
            visits.emplace_back(w, depth);
            return false;
        },
        kNoLimit);
    ASSERT_EQ(visits.size(), 4u);
    EXPECT_EQ(visits[0], std::make_pair(static_cast<QWidget*>(splitter), 0u));
    // The contents of a splitter count as one level deeper than the splitter itself.
    EXPECT_EQ(visits[1], std::make_pair(static_cast<QWidget*>(inside), 1u));
    EXPECT_EQ(visits[3], std::make_pair(static_cast<QWidget*>(nullptr), 0u));
}

TEST(XPanelDebug, TextsShowsAndDumps) {
    vektest::CaptureLogger log;
    XPanel plain(Qt::Vertical);
    // Without a name the printed form leaves out both the @ part and the braces.
    EXPECT_EQ(plain.toString(), "XPanel, children:0");
    XPanel named(Qt::Vertical);
    named.setName("p");
    EXPECT_EQ(named.toString(), "XPanel@p,{@p}, children:0");
    EXPECT_EQ(named.type_as_string(), "XPanel");

    Tree t;
    t.root.setName("root");
    // The first argument is the starting indent and each level adds 4: root at 2, A at 6, A1 at
    // 10.
    t.root.showPanels(2, true);
    // Without recursion only the direct sub-panels follow the root, so A and B appear at 4 and A1
    // is missing.
    t.root.showPanels(0, false);
    // This tree does not stand in a main panel, so there is no content panel to start from, and an
    // error line is logged instead.
    t.a1->showContentPanel(0, true);
    t.root.dump_component_tree(1);
    // Dumps are numbered, so the second one opens with 2. With a start of 1, A is expected at 1 +
    // 4 = 5 and A1 at 9.
    t.root.dump_component_tree(1);
    log.flush();
    vektest::expectLinesInOrder(
        log,
        {{vek::LOG_DEBUG, "XPanel@root,{@root}, children:3", 2},
         {vek::LOG_DEBUG, "XPanel@A,{@A}, children:1", 6},
         {vek::LOG_DEBUG, "XPanel@A1,{@A1}, children:0", 10},
         {vek::LOG_DEBUG, "XPanel@B,{@B}, children:0", 6},
         {vek::LOG_DEBUG, "XPanel@root,{@root}, children:3", 0},
         {vek::LOG_DEBUG, "XPanel@A,{@A}, children:1", 4},
         {vek::LOG_DEBUG, "XPanel@B,{@B}, children:0", 4},
         {vek::LOG_ERROR, "XPanel::showContentPanel, panContent == nullptr", 0},
         {vek::LOG_DEBUG, "#Dump-no:1", 1},
         {vek::LOG_DEBUG, ">>>XPanel@root,{@root}, children:3<<<", 2},
         {vek::LOG_DEBUG, ">>>XPanel@A,{@A}, children:1<<<", 5},
         {vek::LOG_DEBUG, ">>>XPanel@A1,{@A1}, children:0<<<", 9},
         {vek::LOG_DEBUG, ">>>XPanel@B,{@B}, children:0<<<", 5},
         {vek::LOG_DEBUG, "#~Dump", 1},
         {vek::LOG_DEBUG, "#Dump-no:2", 1}},
        true);
}

TEST(XPanelDebug, ShowContentPanelStartsAtTheWindowsContentPanel) {
    vektest::CaptureLogger log;
    vek::XMainPanel content(true);
    // Two levels below the main panel, so the content panel has to be found through more than the
    // direct parent.
    XPanel* inner = content.createPanelVertical(false)->createPanelHorizontal(false);
    EXPECT_EQ(inner->getContentPanel(), &content);
    inner->showContentPanel(0, true);
    log.flush();
    EXPECT_EQ(log->count("XPanel::showContentPanel, panContent == nullptr"), 0);
    EXPECT_EQ(log->count("XMainPanel"), 1);
    // The panel in between is printed as well, although the call was made on the innermost one:
    // the output starts at the content panel and works down.
    EXPECT_EQ(log->count("XPanel, children:1"), 1);
    EXPECT_EQ(log->count("XPanel, children:0"), 1);
}

TEST(XPanelDebug, ContainsPointGlobalUsesTheScreenRectangle) {
    XPanel panel(Qt::Vertical);
    panel.resize(100, 50);
    panel.move(30, 40);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // The window manager may place the window elsewhere than asked, so the expected rectangle
    // starts from the real position and not from (30, 40).
    const QPoint origin = panel.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(panel.rectGlobal(), QRect(origin, QSize(100, 50)));
    EXPECT_TRUE(panel.containsPointGlobal(origin));
    EXPECT_TRUE(panel.containsPointGlobal(origin + QPoint(99, 49)));
    // A width of 100 covers the columns 0 to 99, so 99 is still inside and 100 is not.
    EXPECT_FALSE(panel.containsPointGlobal(origin + QPoint(100, 10)));
    EXPECT_FALSE(panel.containsPointGlobal(origin - QPoint(1, 0)));
}

bool columnHas(const QImage& image, int x, const QColor& colour) {
    // Leaves out 5 pixels at either end, so the horizontal lines of a frame, which cross every
    // column near the top and bottom, are not taken for a vertical one.
    for (int y = 5; y < image.height() - 5; ++y)
        if (vektest::colourNear(image, x, y, colour, 8)) return true;
    return false;
}

bool rowHas(const QImage& image, int y, const QColor& colour) {
    // The same margin as in columnHas, here against the vertical lines: at a width of 100 it looks
    // at 5 to 94, clear of the frame's columns 0, 1, 97 and 98.
    for (int x = 5; x < image.width() - 5; ++x)
        if (vektest::colourNear(image, x, y, colour, 8)) return true;
    return false;
}

// True when the outline of (0, 0, 98, 48) has the colour and column 99, row 49 and the centre
// do not.
bool hasDebugFrame(const QImage& image, const QColor& colour) {
    // Each side may lie on either of two neighbouring pixels, so the check does not depend on how
    // the pen is rasterised.
    const bool left = columnHas(image, 0, colour) || columnHas(image, 1, colour);
    const bool right = columnHas(image, 98, colour) || columnHas(image, 97, colour);
    const bool top = rowHas(image, 0, colour) || rowHas(image, 1, colour);
    const bool bottom = rowHas(image, 48, colour) || rowHas(image, 47, colour);
    const bool outside = columnHas(image, 99, colour) || rowHas(image, 49, colour);
    // A panel filled with the colour would pass the four side checks; the centre tells an outline
    // from a filled area.
    const bool centre = vektest::colourNear(image, 50, 25, colour, 8);
    return left && right && top && bottom && !outside && !centre;
}

QImage grabPanel(QFrame& panel) {
    // The coordinates in hasDebugFrame hold for exactly this size. The common pixel format lets
    // whole images be compared with each other.
    panel.resize(100, 50);
    return panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(XPanelDebug, DebugFrameOutlinesThePanel) {
    XPanel plain(Qt::Vertical);
    QFrame frame;
    const QImage off = grabPanel(plain);
    // With the switch off a panel must look exactly like a bare QFrame, pixel for pixel.
    EXPECT_EQ(off, grabPanel(frame));
    EXPECT_FALSE(hasDebugFrame(off, Qt::black));

    XPanel::atomicFlagDrawDebugRect = true;
    XPanel panel(Qt::Vertical);
    const QImage on = grabPanel(panel);
    // Cleared straight after the grab, before any check, so the flag does not stay on for other
    // tests.
    XPanel::atomicFlagDrawDebugRect = false;
    EXPECT_TRUE(hasDebugFrame(on, Qt::black));
    // The same panel, built while the switch was on, loses its frame once it is off, so the switch
    // counts at painting time and not only at construction.
    EXPECT_EQ(grabPanel(panel), off);
}

// Dark style: the kernel turns the switch on with a white frame.
VEK_TEST_CHILD_NOAPP(panelDarkFrame) {
    // The environment has to be in place before the kernel is built and set up, since the setup
    // calls are what turn it into a style and a frame.
    qputenv("VEKSTYLE", "dark");
    qputenv("VEKDEBUG_DRAW_LAYOUT", "1");
    vektest::ProgramArgs args({"plind_tests"});
    vek::KernelGUI kernel(args.argc, args.pointers.data(), nullptr, false);
    vek::Vekron root;
    root.setName(vek::Vekron::strConfigName);
    kernel.setNodeApp(root.createNode("App", ""));
    kernel.setupVekStyle();
    kernel.setupDrawLayout();
    XPanel panel(Qt::Vertical);
    const bool white = hasDebugFrame(grabPanel(panel), Qt::white);
    kernel.setStyleSheet(QString());
    // The child reports through its exit code: 0 when the switch is on and the frame is white, 3
    // otherwise.
    return XPanel::atomicFlagDrawDebugRect && white ? 0 : 3;
}

TEST(XPanelDebug, DebugFrameIsWhiteInTheDarkStyle) {
    const vektest::ChildResult r = vektest::runChild("panelDarkFrame");
    // On failure the child's whole output goes into the message, as its own checks are not visible
    // here.
    EXPECT_EQ(r.exitCode, 0) << r.all().toStdString();
}

TEST(XPanelDebug, PanelsScreenshot) {
    XPanel::atomicFlagDrawDebugRect = true;
    XPanel window(Qt::Vertical);
    window.createLabel("Nested panels", true);
    XPanel* row = window.createPanelHorizontal(false);
    XPanel* left = row->createPanelVertical(true);
    left->createLabel("Left panel", false);
    left->createButton("Left", "");
    XPanel* right = row->createPanelVertical(true);
    right->createLabel("Right panel", false);
    right->createPanelHorizontal(false)->createLabel("Inner", false);
    XPanel* flow = window.createPanelFlow(false);
    std::vector<vek::XButton*> buttons;
    for (int i = 1; i <= 6; ++i)
        buttons.push_back(flow->createButton(QStringLiteral("Button %1").arg(i), ""));
    const QImage image = vektest::grabScreen(&window, "panels");
    // Cleared before the ASSERT below, which leaves the test at once when it fails and would skip
    // a later reset.
    XPanel::atomicFlagDrawDebugRect = false;

    ASSERT_FALSE(image.isNull());
    // Frames: the outer panel's left column and the flow panel's outline are black.
    EXPECT_TRUE(columnHas(image, 0, Qt::black) || columnHas(image, 1, Qt::black));
    // The flow panel is a direct child of the window, so its geometry can be used as image
    // coordinates without mapping.
    const QRect flowRect = flow->geometry();
    EXPECT_TRUE(vektest::colourNear(image, flowRect.x(), flowRect.center().y(), Qt::black, 8) ||
                vektest::colourNear(image, flowRect.x() + 1, flowRect.center().y(), Qt::black, 8));
    // The buttons wrap: the last one lies below the first, all inside the flow panel.
    EXPECT_GT(buttons.back()->y(), buttons.front()->y() + buttons.front()->height() - 1);
    for (vek::XButton* b : buttons) {
        // A button's geometry is relative to the flow panel, so it is compared with rect(), which
        // starts at (0, 0), and not with the panel's geometry.
        EXPECT_TRUE(flow->rect().contains(b->geometry())) << b->text().toStdString();
    }
    EXPECT_GE(vektest::colourCount(image), 4);
}

}  // namespace
