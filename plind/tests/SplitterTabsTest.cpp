// The splitter (divider moves, state kept in a configuration node, replacing and pairing its
// widgets, the widget walk), the tab widget of panels, and the recognition of panels and
// splitters.
#include "CaptureAppender.h"
#include "ChildProcess.h"
#include "Screens.h"
#include "vek/LogLevel.h"
#include "vek/XNode.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XPanelOldSplit.h"
#include "vek/plind/XSplitter.h"
#include "vek/plind/XTabWidget.h"
#include "vek/plind/XTools.h"

#include <QLabel>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QSplitterHandle>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using vek::XNode;
using vek::XPanel;
using vek::XSplitter;
using vek::XTabWidget;
using vek::XTools;

namespace {

// Sends one mouse event straight to the widget, and the handler has run by the time the call
// returns. The local point is computed from the global one so that both name the same spot. A move
// carries no causing button, as Qt defines it; the button kept down is passed in held, which
// describes the state after the event: LeftButton for a press, nothing for the release.
void sendMouse(QWidget* target, QEvent::Type type, const QPoint& global, Qt::MouseButtons held) {
    const QPoint local = target->mapFromGlobal(global);
    QMouseEvent event(type, local, global,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A shown horizontal splitter 300 wide with two panels.
struct ShownSplitter {
    XSplitter splitter;
    // Both panels belong to the splitter as its child widgets, so these pointers must not be
    // deleted and are valid only as long as the struct lives.
    XPanel* left;
    XPanel* right;
    ShownSplitter() {
        left = splitter.createPanelVertical();
        right = splitter.createPanelHorizontal();
        splitter.resize(300, 100);
        splitter.show();
        // Sizes are settled only once the window is really shown, and the tests compare widths
        // right away. An ASSERT macro cannot stand here, because it returns a value-less return
        // from the function and a constructor does not allow that.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&splitter));
    }
    // Drags the handle so its left edge lands on x.
    void dragTo(int x) {
        // Handle 0 of a Qt splitter is hidden; handle 1 is the divider between the first and the
        // second widget.
        QSplitterHandle* handle = splitter.handle(1);
        // The splitter keeps the distance between the press point and the handle's edge during a
        // drag, so the target has to include the same offset. With a handle 6 wide the press is at
        // 3, and dragTo(120) moves the mouse to 123 to bring the edge to 120.
        const QPoint grab(handle->width() / 2, handle->height() / 2);
        const QPoint start = handle->mapToGlobal(grab);
        sendMouse(handle, QEvent::MouseButtonPress, start, Qt::LeftButton);
        sendMouse(handle, QEvent::MouseMove, splitter.mapToGlobal(QPoint(x + grab.x(), 50)),
                  Qt::LeftButton);
        sendMouse(handle, QEvent::MouseButtonRelease,
                  splitter.mapToGlobal(QPoint(x + grab.x(), 50)), Qt::NoButton);
    }
};

TEST(XSplitter, HandleDragIsReportedAndKept) {
    ShownSplitter s;
    // Before the divider has been moved there is no position to report, and the result is -1
    // rather than the place where the layout put it.
    EXPECT_EQ(s.splitter.deviderPos(), -1);
    QList<QPair<int, int>> moves;
    s.splitter.listenerSplitterMoved += [&moves](int pos, int index) {
        moves.append({pos, index});
    };
    s.dragTo(120);
    ASSERT_FALSE(moves.isEmpty());
    // A drag may be reported in several steps, so only the last report is compared. It holds the
    // position first and the handle's index second.
    EXPECT_EQ(moves.last(), qMakePair(120, 1));
    EXPECT_EQ(s.splitter.deviderPos(), 120);
    EXPECT_EQ(s.left->width(), 120);
}

// Saving twice under one name has to overwrite: the root keeps one child, and the later position
// 200 replaces the 80 saved before. A second splitter of the same size then takes over the 200
// from the node.
TEST(XSplitter, StateGoesIntoOneNodeAndComesBack) {
    std::unique_ptr<XNode> root(XNode::createRoot("Window", "main"));
    ShownSplitter first;
    first.splitter.moveDevider(80, 1);
    first.splitter.stateToNode(root.get(), "splitter");
    first.splitter.moveDevider(200, 1);
    first.splitter.stateToNode(root.get(), "splitter");
    ASSERT_EQ(root->countChildren(), 1u);
    XNode* child = root->nodeAt(0);
    // The state lies directly in the root's child. A further XSplitter node below that child would
    // mean that the second save had nested itself inside the first.
    EXPECT_EQ(child->getCountTypedChildren("XSplitter"), 0u);
    EXPECT_EQ(root->getCountTypedChildren("XSplitter"), 1u);
    EXPECT_FALSE(child->getQByteArray("splitState").isEmpty());

    ShownSplitter second;
    // The new splitter must not stand at 200 by itself, or the restore below would prove nothing.
    ASSERT_NE(second.left->width(), 200);
    EXPECT_TRUE(second.splitter.nodeToState(root.get(), "splitter"));
    EXPECT_EQ(second.left->width(), 200);
    EXPECT_EQ(second.splitter.sizes(), first.splitter.sizes());
}

// A restore that fails has to return false and leave the splitter as it was. Each row uses a new
// splitter, so that one row cannot influence the next.
TEST(XSplitter, UnsavedOrDamagedStateChangesNothing) {
    std::unique_ptr<XNode> root(XNode::createRoot("Window", "main"));
    ShownSplitter saved;
    saved.splitter.moveDevider(60, 1);
    saved.splitter.stateToNode(root.get(), "good");
    // The query path joins the node's type and name, so this reaches the node that stateToNode
    // filled under the name "good". The valid bytes are the raw material for the damaged rows.
    const QByteArray good = root->query("XSplitter@good")->getQByteArray("splitState");
    // The random row has the length of a valid state, so it cannot be refused for its size alone.
    // Its content differs from run to run, so a failure here may not come back with the next run.
    QByteArray random(good.size(), '\0');
    for (char& c : random) c = char(QRandomGenerator::global()->bounded(256));
    random[0] = 0;  // a plausible start does not make the rest usable
    struct Row {
        const char* name;
        QByteArray bytes;  // empty: nothing stored under the name
    };
    const Row rows[] = {
        {"never-saved", QByteArray()},
        {"random", random},
        {"truncated", good.left(good.size() - 6)},
        {"header-only", good.left(8)},
    };
    vektest::CaptureLogger log;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.bytes.isEmpty()) {
            root->getCreateNode("XSplitter", row.name)->setQByteArray("splitState", row.bytes);
        }
        ShownSplitter fresh;
        // The reference values are taken before the attempt. Events are processed after it,
        // because a splitter that had accepted part of the state could change its layout only
        // then.
        const QList<int> before = fresh.splitter.sizes();
        const int handleWidth = fresh.splitter.handleWidth();
        EXPECT_FALSE(fresh.splitter.nodeToState(root.get(), row.name));
        QCoreApplication::processEvents();
        EXPECT_EQ(fresh.splitter.sizes(), before);
        EXPECT_EQ(fresh.splitter.handleWidth(), handleWidth);
        EXPECT_EQ(fresh.splitter.orientation(), Qt::Horizontal);
        log.flush();
        // The refusal is told by the return value alone, without a log line about the splitter.
        EXPECT_EQ(log->count("XSplitter"), 0);
    }
    EXPECT_FALSE(saved.splitter.nodeToState(nullptr, "good"));  // nothing to restore from
}

TEST(XSplitter, ReplaceAndPairs) {
    vektest::CaptureLogger log;
    // The flag chooses the direction: false gives a vertical splitter, as checked below, and true
    // a horizontal one.
    XSplitter splitter(false);
    EXPECT_TRUE(splitter.isEmpty());
    EXPECT_EQ(splitter.widget_first(), nullptr);
    auto* a = new QLabel("a");
    auto* b = new QLabel("b");
    // The splitter returns itself, not the added widget, so calls can be chained. With one widget
    // in it, the second place still answers with a null pointer.
    EXPECT_EQ(splitter.add_widget(a), &splitter);
    EXPECT_EQ(splitter.widget_second(), nullptr);
    splitter.add_widget(b);
    EXPECT_EQ(splitter.widget_the_other(a), b);
    EXPECT_EQ(splitter.widget_the_other(b), a);
    EXPECT_EQ(splitter.orientation(), Qt::Vertical);

    QLabel foreign("f");
    auto* c = new QLabel("c");
    // The old widget is looked up first. As it is not in this splitter, the call returns false
    // with a log line, keeps the first widget and does not use up c, which the next replacement
    // can therefore still take.
    EXPECT_FALSE(splitter.replace(&foreign, c));
    EXPECT_TRUE(log->waitFor("XSplitter::replace, widgetOld not within XSplitter"));
    EXPECT_EQ(splitter.widget_first(), a);
    EXPECT_TRUE(splitter.replace(a, c));
    // The new widget takes the place of the old one, here the first, and is not appended at the
    // end; the count stays at 2.
    EXPECT_EQ(splitter.widget_first(), c);
    EXPECT_EQ(splitter.toString(), "XSplitter, 2 widgets");
    delete a;  // handed back to the caller by the toolkit's replacement

    // The created splitter has no parent and is not inserted into the one that made it, whose
    // count stays 2. The caller owns it, hence the unique_ptr.
    std::unique_ptr<XSplitter> loose(splitter.createSplitter(true));
    EXPECT_EQ(loose->parent(), nullptr);
    EXPECT_EQ(loose->orientation(), Qt::Horizontal);
    EXPECT_EQ(splitter.count(), 2);
}

// This body runs in a process of its own, because asking for the partner of a widget that is not
// in the splitter ends the process. The return of 0 is reached only if that call comes back.
VEK_TEST_CHILD(splitterForeignWidget) {
    vektest::startConsoleLogger();
    XSplitter splitter;
    splitter.add_widget(new QLabel("a"));
    splitter.add_widget(new QLabel("b"));
    QLabel foreign("f");
    splitter.widget_the_other(&foreign);
    return 0;
}

TEST(XSplitter, ForeignWidgetHasNoOtherAndEndsTheProcess) {
    const vektest::ChildResult result = vektest::runChild("splitterForeignWidget");
    // Exit code 1 tells the intended end apart from the 0 of a body that ran through.
    EXPECT_EQ(result.exitCode, 1) << result.all().toStdString();
    EXPECT_TRUE(result.all().contains("XSplitter::widget_the_other, WRONG PLACE HERE"));
    EXPECT_TRUE(result.all().contains("widget :widget"));
}

// The walk goes depth first: a widget is reported before its content, and the content before the
// next neighbour. A callback that returns false lets the walk go on, one that returns true ends
// it.
TEST(XSplitter, WalkStopsAtMaxDepth) {
    vektest::CaptureLogger log;
    XSplitter splitter;
    XPanel* panel = splitter.createPanelVertical();
    auto* inner = panel->add(new QLabel("inner"), false);
    auto* label = new QLabel("direct");
    splitter.add_widget(label);
    QList<QPair<QWidget*, unsigned>> seen;
    auto record = [&seen](QWidget* w, unsigned depth) {
        seen.append({w, depth});
        return false;
    };
    // The starting depth already equals the limit, so nothing is visited and the log says why.
    splitter.walkWidgetHierarchy(0, record, 0);
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_TRUE(log->waitFor("XSplitter::walkWidgetHierarchy, depth == maxDepth, 0 == 0"));
    splitter.walkWidgetHierarchy(0, record, 1);
    // With limit 1 the splitter's own widgets are reported at depth 0. The panel's content would
    // be depth 1, which is the limit, so inner is missing.
    EXPECT_EQ(seen, (QList<QPair<QWidget*, unsigned>>{{panel, 0}, {label, 0}}));
    seen.clear();
    splitter.walkWidgetHierarchy(0, record, 5);
    // With room to go deeper, inner appears at depth 1 between the panel that holds it and the
    // label that follows.
    EXPECT_EQ(seen, (QList<QPair<QWidget*, unsigned>>{{panel, 0}, {inner, 1}, {label, 0}}));
    // A callback that stops at the panel leaves the rest of this splitter unvisited.
    seen.clear();
    splitter.walkWidgetHierarchy(
        0,
        [&seen](QWidget* w, unsigned d) {
            seen.append({w, d});
            return true;
        },
        5);
    EXPECT_EQ(seen.size(), 1);
}

TEST(XPanel, WalkEntersSplittersAndPanelsAndPrintsItself) {
    XPanel outer(Qt::Vertical);
    outer.setName("outer");
    auto* splitter = outer.add(new XSplitter(), true);
    auto* inSplitter = new QLabel("s");
    splitter->add_widget(inSplitter);
    EXPECT_EQ(splitter->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QList<QPair<QWidget*, unsigned>> seen;
    outer.walkWidgetHierarchy(
        0,
        [&seen](QWidget* w, unsigned d) {
            seen.append({w, d});
            return false;
        },
        10);
    // The panel on which the walk starts is not reported itself. Its child has depth 0, and the
    // label inside the splitter has depth 1.
    EXPECT_EQ(seen, (QList<QPair<QWidget*, unsigned>>{{splitter, 0}, {inSplitter, 1}}));
    // The number counts direct children only: the label sits in the splitter and does not add to
    // it.
    EXPECT_EQ(outer.toString(), "XPanel@outer,{@outer}, children:1");
    int changed = 0;
    // The listener is attached after the splitter was added, so the count starts at zero. Adding
    // the same widget again is refused with a log line and does not fire; the new label does.
    outer.listenerChanged += [&changed] { ++changed; };
    vektest::CaptureLogger log;
    outer.add(splitter, false);  // already there
    EXPECT_TRUE(log->waitFor("XPanel::add, w already in container"));
    EXPECT_EQ(changed, 0);
    outer.add(new QLabel("x"), false);
    EXPECT_EQ(changed, 1);
}

// Without tabs both steps leave the index at -1. With three tabs, next goes from 2 to 0, and prev
// goes from 0 to 2 and then to 1.
TEST(XTabWidget, StepsWrapAroundAndEmptyDoesNothing) {
    XTabWidget tabs;
    tabs.nextTab();
    tabs.prevTab();
    EXPECT_EQ(tabs.currentIndex(), -1);
    for (const char* title : {"one", "two", "three"}) tabs.createPanel(title, Qt::Vertical);
    tabs.setCurrentIndex(2);
    tabs.nextTab();
    EXPECT_EQ(tabs.currentIndex(), 0);
    tabs.prevTab();
    EXPECT_EQ(tabs.currentIndex(), 2);
    tabs.prevTab();
    EXPECT_EQ(tabs.currentIndex(), 1);
}

TEST(XTabWidget, PanelTabsReportIndexThenPanel) {
    XTabWidget tabs;
    XPanel* first = tabs.createPanel("first", Qt::Vertical);
    QStringList events;
    XPanel* second = tabs.addPanel("second", new XPanel(Qt::Horizontal));
    // The listeners come after both pages, because the first page added to an empty tab widget
    // becomes the current one and would be recorded too.
    tabs.listenerCurrentChanged += [&events](int i) { events << QString("index %1").arg(i); };
    tabs.listenerCurrentPanel +=
        [&events, second](XPanel* p) { events << (p == second ? "panel second" : "panel other"); };
    tabs.activate_panel(second);
    // One change of page calls the index listeners first and the panel listeners second; code that
    // uses both lists may depend on this order.
    EXPECT_EQ(events, QStringList({"index 1", "panel second"}));
    EXPECT_EQ(tabs.indexFromPanel(first), 0);
    EXPECT_EQ(tabs.panelFromIndex(1), second);

    // A page that is no panel is reported by index only, with the error.
    vektest::CaptureLogger log;
    events.clear();
    // Adding a page behind existing ones does not change the current index, so the recorded event
    // comes from the next line alone.
    tabs.addTab(new QLabel("plain"), "plain");
    tabs.setCurrentIndex(2);
    EXPECT_EQ(events, QStringList({"index 2"}));
    EXPECT_TRUE(log->waitFor("XTabWidget::panelFromIndex, index:2, pan == nullptr"));
}

TEST(XTabWidget, EnablePanelGreysTheTabAndIgnoresForeignPanels) {
    vektest::CaptureLogger log;
    XTabWidget tabs;
    XPanel* a = tabs.createPanel("a", Qt::Vertical);
    XPanel* b = tabs.createPanel("b", Qt::Vertical);
    tabs.enable_panel(b, false);
    EXPECT_FALSE(tabs.isTabEnabled(1));
    EXPECT_TRUE(tabs.isTabEnabled(0));
    XTabWidget other;
    XPanel* foreign = other.createPanel("f", Qt::Vertical);
    // The foreign panel has index 0 in its own tab widget. Were that index used here, it would
    // grey tab "a", which is why tab 0 is checked once more.
    tabs.enable_panel(foreign, false);
    EXPECT_TRUE(log->waitFor("XTabWidget::enable_panel, pan not found !"));
    EXPECT_TRUE(tabs.isTabEnabled(0));
    EXPECT_EQ(tabs.indexFromPanel(foreign), -1);
    (void)a;
}

TEST(XTabWidget, SplitterAndTabsScreenshot) {
    XPanel window(Qt::Vertical);
    auto* tabs = window.add(new XTabWidget(), true);
    XPanel* files = tabs->createPanel("Files", Qt::Vertical);
    tabs->createPanel("Text", Qt::Vertical);
    tabs->createPanel("Log", Qt::Vertical);
    auto* splitter = files->add(new XSplitter(), true);
    auto* left = new QLabel("Folders");
    left->setFrameShape(QFrame::Box);
    auto* right = new QLabel("Results");
    right->setFrameShape(QFrame::Box);
    splitter->add_widget(left);
    splitter->add_widget(right);
    window.resize(360, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The splitter gets its real width together with the shown window, so the divider is placed
    // only now.
    splitter->moveDevider(110, 1);
    EXPECT_EQ(splitter->deviderPos(), 110);
    EXPECT_EQ(left->width(), 110);
    const QImage shot = vektest::grabScreen(&window, "splitter_tabs");
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i) titles << tabs->tabText(i);
    EXPECT_EQ(titles, QStringList({"Files", "Text", "Log"}));
    // The handle lies right of the left pane, inside the picture.
    const QPoint handle = splitter->handle(1)->mapTo(&window, QPoint(0, 0));
    // Both points are converted to window coordinates, so frames and the tab bar shift them
    // equally. The left pane is 110 wide, which puts the handle at least 110 to the right of its
    // start, above the limit of 100.
    EXPECT_GT(handle.x(), left->mapTo(&window, QPoint(0, 0)).x() + 100);
    EXPECT_LT(handle.x(), shot.width());
}

TEST(XSplitter, SetArgsGrowsOnlyWhenAsked) {
    XSplitter splitter;
    const QSizePolicy before = splitter.sizePolicy();
    // The orientation is applied in either case, while the size policy changes only with GROWABLE.
    // The splitter is horizontal already, so this call has to leave the policy exactly as it was.
    EXPECT_EQ(splitter.set_args(Qt::Horizontal, vek::NOT_GROWABLE), &splitter);
    EXPECT_EQ(splitter.sizePolicy(), before);
    splitter.set_args(Qt::Vertical, vek::NOT_GROWABLE);
    EXPECT_EQ(splitter.orientation(), Qt::Vertical);
    splitter.set_args(Qt::Horizontal, vek::GROWABLE);
    EXPECT_EQ(splitter.sizePolicy().verticalPolicy(), QSizePolicy::MinimumExpanding);
    EXPECT_EQ(splitter.sizePolicy().horizontalStretch(), 1);

    vektest::CaptureLogger log;
    XTabWidget tabs;
    const QSizePolicy tabsBefore = tabs.sizePolicy();
    EXPECT_EQ(tabs.set_args(vek::NOT_GROWABLE), &tabs);
    EXPECT_EQ(tabs.sizePolicy(), tabsBefore);
    tabs.set_args(vek::GROWABLE);
    EXPECT_EQ(tabs.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    // Two calls give four lines: each call logs its name and then NO or YES for the choice it was
    // given.
    vektest::expectLinesInOrder(log,
                                {{vek::LOG_DEBUG, "XTabWidget::set_args", 0},
                                 {vek::LOG_DEBUG, "XTabWidget::set_args, NO", 4},
                                 {vek::LOG_DEBUG, "XTabWidget::set_args", 0},
                                 {vek::LOG_DEBUG, "XTabWidget::set_args, YES", 4}},
                                true);
}

// The three kinds of panel all count as panels, while the two special checks each accept just
// their own kind. A null pointer is allowed: the checks answer false and widgetInfo returns a
// fixed text.
TEST(XTools, RecognisesPanelsAndSplittersAndDescribesWidgets) {
    XPanel panel(Qt::Vertical);
    vek::XMainPanel content(true);
    vek::XPanelOldSplit split;
    XSplitter splitter;
    splitter.add_widget(new QLabel("one"));
    QWidget other;
    vek::XButton button("Start");
    vek::XLabel label("Found");
    struct Row {
        const char* name;
        const QWidget* widget;
        bool panel, contentPanel, panelSplit, isSplitter;
        // For the button and the label the expected text comes from their own toString, so the row
        // checks that widgetInfo passes it on, not how it is worded. A plain widget is described
        // only as "widget".
        QString info;
    };
    const Row rows[] = {
        {"panel", &panel, true, false, false, false, "XPanel, children:0"},
        {"content panel", &content, true, true, false, false, "XMainPanel"},
        {"split panel", &split, true, false, true, false, "XPanelSplit"},
        {"splitter", &splitter, false, false, false, true, "XSplitter, 1 widgets"},
        {"button", &button, false, false, false, false, button.toString()},
        {"label", &label, false, false, false, false, label.toString()},
        {"other", &other, false, false, false, false, "widget"},
        {"null", nullptr, false, false, false, false, "widget==nullptr"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(XTools::isPanel(row.widget), row.panel);
        EXPECT_EQ(XTools::isContentPanel(row.widget), row.contentPanel);
        EXPECT_EQ(XTools::isPanelSplit(row.widget), row.panelSplit);
        EXPECT_EQ(XTools::isSplitter(row.widget), row.isSplitter);
        EXPECT_EQ(XTools::widgetInfo(row.widget), row.info);
    }
}

}  // namespace
