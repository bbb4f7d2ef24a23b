// The main window: the close check, shows and first shows, resize listeners, menu and status
// bar, the putting-away of tool windows when the last normal window closes, the set of open
// windows and centring on the screen.
#include "WindowEnv.h"

#include "Screens.h"
#include "vek/Kernel.h"
#include "vek/Logger.h"
#include "vek/XNode.h"
#include "vek/plind/AppenderGui.h"
#include "vek/plind/XDialog.h"
#include "vek/plind/XLogWindow.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XStatsWindow.h"
#include "vek/plind/XStatusBar.h"
#include "vek/plind/XTools.h"
#include "vek/plind/event/XResizeEvent.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <set>
#include <vector>

using vektest::WindowEnv;

namespace {

class TestLogWindow : public vek::XLogWindow {};
class TestStatsWindow : public vek::XStatsWindow {};

// Closes the same window twice, first refused and then allowed. A refusal has to come before any
// effect: no listener runs, no attribute is written and the window gets no closing mark.
TEST(XMainWindow, VetoKeepsTheWindowAndItsNodeUntouched) {
    WindowEnv env;
    vek::XMainWindow w;
    vek::XNode* node = env.app->createNode("Window", "");
    w.setNodeWin(node);
    int closed = 0;
    w.listenerClosed += [&closed, node] {
        // The state is saved before the owner's callbacks.
        EXPECT_TRUE(node->hasAttribute("bounds"));
        ++closed;
    };
    bool allow = false;
    // The callback reads allow by reference, so changing the variable later is enough to let the
    // second close through.
    w.setCloseDialog([&allow](QWidget*) { return allow; });
    w.setBounds(20, 30, 300, 200);
    // setBounds() has already written the attribute, as the node is attached. It is removed so
    // that finding it again proves that a close wrote it.
    node->removeAttrib("bounds");
    w.show();
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(node->hasAttribute("bounds"));
    EXPECT_FALSE(node->hasAttribute("fullScreen"));
    EXPECT_FALSE(w.isGoingToBeDeleted());

    allow = true;
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(node->getString("bounds", ""), vek::qt::toString(w.getBounds()));
    EXPECT_EQ(node->getString("fullScreen", ""), "false");
    // An accepted close marks a main window as going to be deleted, unlike a tool window, which
    // stays unmarked.
    EXPECT_TRUE(w.isGoingToBeDeleted());
}

TEST(XMainWindow, ShownHiddenAndFirstShown) {
    WindowEnv env;
    vek::XMainWindow w;
    int shown = 0;
    int hidden = 0;
    std::vector<std::uint64_t> first;
    w.listenerShown += [&shown] { ++shown; };
    w.listenerHidden += [&hidden] { ++hidden; };
    w.listenerFirstShown += [&first](std::uint64_t micros) { first.push_back(micros); };
    QLabel* focus = nullptr;
    {
        vek::XMainPanel* panel = w.createContentPanel(true);
        focus = new QLabel("focus", panel);
        // A label has the policy Qt::NoFocus by default; this one has to accept the focus to serve
        // as the first focus widget.
        focus->setFocusPolicy(Qt::StrongFocus);
        panel->layout()->addWidget(focus);
        w.setWidgetFirstFocus(focus);
    }
    // Lets some time pass before the first show, so the number handed to listenerFirstShown is
    // above 0.
    QTest::qWait(5);
    ASSERT_TRUE(WindowEnv::showActive(&w));
    w.hide();
    // Shown again after hiding: the shown count reaches 2, while the first-shown list must stay at
    // one entry.
    ASSERT_TRUE(WindowEnv::showActive(&w));
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(hidden, 1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_GT(first[0], 0u);
    EXPECT_EQ(w.focusWidget(), focus);
}

TEST(XMainWindow, ResizeListenersInOrderAndConsumed) {
    WindowEnv env;
    vek::XMainWindow w;
    std::vector<QString> order;
    QSize seen;
    w.listenerResized += [&order] { order.push_back("resized"); };
    w.listenerResizeEvent += [&](const vek::XResizeEvent& e) {
        order.push_back("event");
        seen = e.getSize();
        EXPECT_EQ(e.widget(), &w);
        // Consuming the event does not undo the resize: the window still ends at 333 by 222, as
        // the last check shows.
        e.setConsumed(true);
    };
    w.show();
    // Drops whatever the show itself reported, so the first two entries belong to the resize
    // below.
    order.clear();
    w.resize(333, 222);
    QCoreApplication::processEvents();
    // More than one round of events is allowed; the order is checked on the first pair.
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], "resized");
    EXPECT_EQ(order[1], "event");
    EXPECT_EQ(seen, QSize(333, 222));
    EXPECT_EQ(w.size(), QSize(333, 222));
}

TEST(XMainWindow, MenuBarStatusBarAndScreenshot) {
    WindowEnv env;
    vek::XMainWindow w;
    vek::XMenuBar* bar = w.getCreateMenuBar();
    ASSERT_NE(bar, nullptr);
    // The bar is made on the first call and handed out again on later ones, so menus added earlier
    // are kept. The status bar behaves the same way.
    EXPECT_EQ(w.getCreateMenuBar(), bar);
    EXPECT_EQ(w.menuBar(), bar);
    bar->addMenu("&File")->addAction("Open");
    vek::XStatusBar* status = w.get_status_bar();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(w.get_status_bar(), status);
    status->showMessage("Ready: 3 files");
    EXPECT_EQ(status->currentMessage(), "Ready: 3 files");

    vek::XMainPanel* panel = w.createContentPanel(true);
    auto* label = new QLabel("Content panel of the main window", panel);
    panel->layout()->addWidget(label);
    w.show();
    const QImage image = vektest::grabScreen(&w, "main_window");
    ASSERT_FALSE(image.isNull());
    EXPECT_FALSE(vektest::isBlank(image));
    // Menu bar on top, status bar at the bottom, the label between them.
    EXPECT_LT(bar->geometry().bottom(), label->mapTo(&w, QPoint(0, 0)).y());
    // The mapped point lies just below the label and the 1 taken off gives its last row. A label
    // at y 30 with height 20 maps to 50 and ends in row 49, so the status bar may start at 50.
    EXPECT_GT(status->geometry().top(), label->mapTo(&w, QPoint(0, label->height())).y() - 1);
    EXPECT_GT(vektest::colourCount(image), 3);
}

// Two normal windows and a log window are open. Closing the first normal window must leave the
// tools alone; closing the second puts them away and records their state in the tools node.
TEST(XMainWindow, LastNormalWindowPutsTheToolWindowsAway) {
    WindowEnv env;
    vek::Logger::getLogger()->addAppender(vek::createAppenderGui());
    vek::XNode* tools = env.gui.kernel->getCreateNodeXTools(QString());
    // Set by hand, with no statistics window in existence, so the change to "false" further down
    // can come only from the last window's close.
    tools->createNode("XStatsWindow", "")->setBool("visible", true);

    vek::XMainWindow first;
    vek::XMainWindow second;
    TestLogWindow log;
    first.show();
    second.show();
    log.show();
    log.setBounds(40, 50, 400, 300);
    const QRect logBounds = log.getBounds();

    first.close();
    // The second normal window is still open, so this close does not put the tools away.
    EXPECT_TRUE(log.isVisible());
    EXPECT_EQ(tools->query("XStatsWindow")->getString("visible", ""), "true");
    // The log window keeps its own node current as it moves and resizes.
    ASSERT_NE(tools->query("AppenderGUI/LogWindow"), nullptr);
    EXPECT_EQ(tools->query("AppenderGUI/LogWindow")->getString("bounds", ""),
              vek::qt::toString(logBounds));

    second.close();
    EXPECT_FALSE(log.isVisible());
    EXPECT_EQ(tools->query("XStatsWindow")->getString("visible", ""), "false");
    vek::XNode* appender = tools->query("AppenderGUI");
    ASSERT_NE(appender, nullptr);
    EXPECT_EQ(appender->getString("enabled", ""), "true");
    vek::XNode* logNode = appender->query("LogWindow");
    ASSERT_NE(logNode, nullptr);
    // The log window is hidden by now, yet the node says "true": it records how the window stood
    // before it was put away.
    EXPECT_EQ(logNode->getString("visible", ""), "true");
    EXPECT_EQ(logNode->getString("bounds", ""), vek::qt::toString(logBounds));
    EXPECT_NE(logNode->query("RendererLine"), nullptr);  // the default look
}

// The counterpart of the test above: a GUI appender exists but no log window is showing, so the
// last close writes "false" for both the appender and its window. The statistics window is shown
// to prove that it is put away as well.
TEST(XMainWindow, LastWindowWithHiddenToolWindowsMarksThemHidden) {
    WindowEnv env;
    vek::Logger::getLogger()->addAppender(vek::createAppenderGui());
    TestStatsWindow stats;
    stats.show();
    vek::XMainWindow only;
    only.show();
    only.close();
    EXPECT_FALSE(stats.isVisible());  // closed through hideWin
    vek::XNode* appender = env.gui.kernel->getCreateNodeXTools(QString())->query("AppenderGUI");
    ASSERT_NE(appender, nullptr);
    EXPECT_EQ(appender->getString("enabled", ""), "false");
    EXPECT_EQ(appender->query("LogWindow")->getString("visible", ""), "false");
}

// Checks the four combinations of the two flags against the same set of windows. The dialog is an
// AbstractWindow too, but it belongs to none of the results, and neither does the plain widget.
TEST(XTools, AbstractWindowsByFlags) {
    WindowEnv env;
    vek::XMainWindow shown;
    vek::XMainWindow hidden;
    TestLogWindow log;
    TestStatsWindow stats;  // a tool window, not the log: leaving out the log keeps it
    vek::XDialog dialog;
    QWidget plain;
    shown.show();
    log.show();
    dialog.show();
    plain.show();
    struct Case {
        bool onlyVisible;
        bool withoutLog;
        std::set<vek::AbstractWindow*> expected;
    };
    const std::vector<Case> cases = {
        {false, false, {&shown, &hidden, &log, &stats}},
        {true, false, {&shown, &log}},
        {false, true, {&shown, &hidden, &stats}},
        {true, true, {&shown}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.onlyVisible << c.withoutLog);
        const auto list = vek::XTools::getAbstractWindows(c.onlyVisible, c.withoutLog);
        EXPECT_EQ(std::set<vek::AbstractWindow*>(list.begin(), list.end()), c.expected);
        // The set above hides order and duplicates; comparing the sizes makes sure that no window
        // is listed twice.
        EXPECT_EQ(list.size(), c.expected.size());
    }
    // Both flags are on, so this closes just what the last case lists: the visible main window.
    // The log window and the dialog stay open.
    vek::XTools::closeAllAbstractWindows(true, true);
    EXPECT_FALSE(shown.isVisible());
    EXPECT_TRUE(log.isVisible());
    EXPECT_TRUE(dialog.isVisible());
}

// Four windows with different histories meet the end of the event loop. Those still open, visible
// or merely hidden, are closed exactly once; one closed earlier and one never shown are left
// alone.
TEST(XMainWindow, TheLoopsEndClosesTheWindowsStillOpenHiddenOnesWithoutShowingThem) {
    WindowEnv env;
    struct Window {
        const char* name;
        // Held by pointer, because a widget can be neither copied nor moved while the vector
        // grows.
        std::unique_ptr<vek::XMainWindow> widget;
        vek::XNode* node;
        int shows = 0;
        int closes = 0;
        bool visibleAtClose = false;
    };
    std::vector<Window> windows;
    for (const char* name : {"visible", "hiddenToTray", "closedBefore", "neverShown"})
        windows.push_back(
            {name, std::make_unique<vek::XMainWindow>(), env.app->createNode("Window", name)});
    // The listeners keep references to the vector's elements, so they are attached only after the
    // vector is complete; a later push_back could move the elements away.
    for (Window& w : windows) {
        w.widget->setNodeWin(w.node);
        w.widget->resize(300, 200);
        w.widget->listenerShown += [&w] { ++w.shows; };
        w.widget->listenerClosed += [&w] {
            ++w.closes;
            w.visibleAtClose = w.widget->isVisible();
        };
    }
    Window& visible = windows[0];
    Window& hidden = windows[1];
    Window& closed = windows[2];
    Window& never = windows[3];
    visible.widget->show();
    hidden.widget->showFullScreen();
    // Hiding is not closing: the window still counts as open, as isOpen() confirms below.
    hidden.widget->hide();
    closed.widget->show();
    ASSERT_TRUE(closed.widget->close());
    closed.node->removeAttrib("bounds");  // a second close would write it again
    EXPECT_TRUE(hidden.widget->isOpen());
    EXPECT_FALSE(closed.widget->isOpen());
    EXPECT_FALSE(never.widget->isOpen());

    // Queued beforehand, since execute() blocks: the quit is delivered as soon as the loop runs.
    QTimer::singleShot(0, env.gui.kernel.get(), &QCoreApplication::quit);
    EXPECT_EQ(env.gui.kernel->execute(), 0);

    for (const Window& w : windows) EXPECT_FALSE(w.widget->isVisible()) << w.name;
    EXPECT_EQ(visible.closes, 1);
    EXPECT_TRUE(visible.node->hasAttribute("bounds"));
    // The hidden window wrote its state as it was, full screen, and was not shown for it.
    EXPECT_EQ(hidden.closes, 1);
    EXPECT_FALSE(hidden.visibleAtClose);
    EXPECT_EQ(hidden.shows, 1);
    EXPECT_EQ(hidden.node->getString("fullScreen", ""), "true");
    EXPECT_FALSE(hidden.widget->isOpen());
    // Still the one close made by the test itself; the end of the loop added none.
    EXPECT_EQ(closed.closes, 1);
    EXPECT_FALSE(closed.node->hasAttribute("bounds"));
    // A window that was never shown is not open, so it gets no close and its node receives no
    // attributes.
    EXPECT_EQ(never.closes, 0);
    EXPECT_FALSE(never.node->hasAttribute("bounds"));
    EXPECT_FALSE(never.node->hasAttribute("fullScreen"));
}

TEST(XMainWindow, TheLoopsEndWaitsForThePoolBeforeTheQuitListenersHoweverItEnds) {
    // Pool work of a window hidden to the tray, ending soon after the window closes as a search
    // ends in the file it reads: a quit and a restart both wait for it before the quit
    // listeners write the configuration, and the bounded wait does not run out.
    const struct {
        const char* name;
        // A plain function pointer is enough, as neither lambda captures anything.
        void (*end)();
        bool restart;
    } ways[] = {
        {"quit", [] { QCoreApplication::quit(); }, false},
        {"restart", [] { vek::XTools::reboot_program(); }, true},
    };
    // Written and read by both the GUI thread and a pool thread, hence the atomics.
    struct Work {
        std::atomic<bool> windowClosed{false};
        std::atomic<bool> done{false};
    };
    std::shared_ptr<Work> work;
    bool doneAtQuitListeners = false;
    WindowEnv env;
    // Added once for both rounds. It refers to the variable work and not to one object, so it
    // reads the Work of the current round. Both captured variables are declared before env and
    // therefore outlive the kernel that holds the listener.
    env.gui.kernel->listenerQuit +=
        [&doneAtQuitListeners, &work] { doneAtQuitListeners = work->done; };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        vek::XMainWindow hidden;
        hidden.setNodeWin(env.app->createNode("Window", way.name));
        hidden.resize(300, 200);
        hidden.show();
        hidden.hide();
        work = std::make_shared<Work>();
        doneAtQuitListeners = false;
        // Takes its own share of this round's Work, as the pool task does, so neither depends on
        // the variable being reassigned for the next round.
        hidden.listenerClosed += [w = work] { w->windowClosed = true; };
        QThreadPool::globalInstance()->start([w = work] {
            // Bounded, so a window that never closes leaves no task behind.
            for (int i = 0; i < 20000 && !w->windowClosed; ++i) QThread::msleep(1);
            QThread::msleep(100);  // the rest of the piece it is on
            w->done = true;
        });

        QTimer::singleShot(0, env.gui.kernel.get(), way.end);
        EXPECT_EQ(env.gui.kernel->execute(), 0);
        // The flag is static and outlives the run, so it is read and then cleared at once;
        // otherwise the restart would leak into later tests.
        const bool restart = vek::Kernel::isRebootProgram();
        vek::Kernel::setRebootProgram(false);

        EXPECT_EQ(restart, way.restart);
        EXPECT_TRUE(work->windowClosed);
        // The task needs another 100 ms after the window closes, so this is true only if the end
        // of the loop waited for the pool before calling the quit listeners.
        EXPECT_TRUE(doneAtQuitListeners);
        // No such warning means that the wait ended because the work was done and not because its
        // time ran out.
        EXPECT_TRUE(env.warnings().filter("still running").isEmpty())
            << env.warnings().join('\n').toStdString();
        // The pool is shared by the whole process, so this round's task must be finished before
        // the next one starts. The 30 seconds leave room for the task's own limit of roughly 20.
        EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(30000));
    }
}

TEST(XTools, CenterOnScreen) {
    WindowEnv env;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint centre = area.center();

    vek::XMainWindow w;
    vek::XNode* node = env.app->createNode("Window", "");
    w.setNodeWin(node);
    vek::XTools::centerOnScreen(&w, QSize(400, 200));
    // Half the requested size is taken off the centre. On an area of 1000 by 800 at 0, 0 the
    // centre is 499, 399 and the corner 299, 299.
    const QPoint corner(centre.x() - 200, centre.y() - 100);
    EXPECT_EQ(w.getBounds(), QRect(corner, QSize(400, 200)));
    // Placed through setBounds: the request went into the node.
    EXPECT_EQ(node->getString("bounds", ""), vek::qt::toString(QRect(corner, QSize(400, 200))));

    QWidget plain;
    plain.resize(301, 101);
    // Without a size argument the widget keeps its own. The odd 301 by 101 shows the rounding: the
    // halves are cut to 150 and 50.
    vek::XTools::centerOnScreen(&plain);
    EXPECT_EQ(plain.pos(), QPoint(centre.x() - 150, centre.y() - 50));
    EXPECT_EQ(plain.size(), QSize(301, 101));
}

}  // namespace

namespace {

// Refreshing without a content panel only logs a line. Once there is a panel, re_Layout() shrinks
// an oversized window to what its content needs, alike for main windows and dialogs.
TEST(XMainWindow, RefreshAndReLayoutOfTheContentPanel) {
    WindowEnv env;
    vek::XMainWindow w;
    vek::XDialog d;
    w.refreshGUI();
    d.refreshGUI();
    env.log.flush();
    EXPECT_TRUE(env.log->contains("XMainWindow::refreshGUI , panContent == nullptr"));
    EXPECT_TRUE(env.log->contains("XDialog::refreshGUI , panContent == nullptr"));

    // Both kinds are handled through their common base, so one loop body covers the two
    // implementations.
    for (vek::AbstractWindow* window : std::vector<vek::AbstractWindow*>{&w, &d}) {
        vek::XMainPanel* panel = window->createContentPanel(true);
        auto* label = new QLabel("A line long enough to need some room", panel);
        panel->layout()->addWidget(label);
        // Deliberately larger than one label needs, so that a layout call without effect would
        // fail the checks on width and height.
        window->mainWidget()->resize(700, 500);
        window->re_Layout();
        const QSize size = window->mainWidget()->size();
        // Fitted to the content (the toolkit keeps a window at least 100 pixels high).
        EXPECT_LT(size.width(), 700);
        EXPECT_LT(size.height(), 500);
        // The lower bound: shrinking must not cut the label below the size it asks for.
        EXPECT_GE(size.width(), label->sizeHint().width());
        EXPECT_GE(size.height(), label->sizeHint().height());
        window->refreshGUI();
    }
}

}  // namespace
