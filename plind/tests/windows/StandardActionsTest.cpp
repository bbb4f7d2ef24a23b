// The standard actions pressed as real keys on the active window: log marks, panel frames,
// full screen, about, help, the debug switch, closing with the close check, quitting every
// window, remapped keys, and the hard quit in a child process.
#include "ModalBoxes.h"
#include "WindowEnv.h"

#include "ChildProcess.h"
#include "vek/LogLevel.h"
#include "vek/XNode.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/StandardActions.h"
#include "vek/plind/XAction.h"
#include "vek/plind/XBrowserWindow.h"
#include "vek/plind/XMainWindow.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XStatsWindow.h"
#include "vek/plind/XTools.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using vektest::WindowEnv;

namespace {

// Records what the about, help and refresh operations are asked to do.
class RecordingWindow : public vek::XMainWindow {
public:
    // The counters belong to the window object, so a test with two windows can tell which of them
    // was reached.
    int about = 0;
    int help = 0;
    int refreshed = 0;
    // The base operation is not called, so no about dialog opens and the next key press still
    // finds this window active.
    void aboutProgram() override { ++about; }
    void helpProgram() override { ++help; }
    void refreshGUI() override {
        // The count goes up before the base refresh runs, so the window still repaints as usual
        // and the override only observes.
        ++refreshed;
        XMainWindow::refreshGUI();
    }
};

// The help windows open now.
std::vector<vek::XBrowserWindow*> helpWindows() {
    // The search goes over the top-level widgets by dynamic type. Qt lists hidden top-level
    // widgets too, so callers should take the list before they close a window.
    std::vector<vek::XBrowserWindow*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* help = dynamic_cast<vek::XBrowserWindow*>(w)) out.push_back(help);
    return out;
}

// Levels and texts of the captured lines that contain the text.
QList<vektest::CapturedLine> linesWith(WindowEnv& env, const QString& text) {
    // Flush first, so that lines still on their way are in the capture before it is read. The
    // result keeps the capture order, which tests rely on when they compare entries by index.
    env.log.flush();
    QList<vektest::CapturedLine> out;
    for (const auto& line : env.log->lines())
        if (line.text.contains(text)) out << line;
    return out;
}

TEST(StandardActions, LogMarksCountPerKind) {
    WindowEnv env;
    vek::XMainWindow w;
    // Shortcuts only reach the active window, so a window that fails to become active ends the
    // test here and does not show up later as a missing log line.
    ASSERT_TRUE(WindowEnv::showActive(&w));
    for (int i = 0; i < 3; ++i) WindowEnv::press(&w, "Ctrl+D");
    WindowEnv::press(&w, "Ctrl+I");

    const auto debug = linesWith(env, "command 'debug line'");
    ASSERT_EQ(debug.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // The marks are numbered from 1 while the loop counts from 0: the third press, i = 2, must
        // have logged "command 'debug line' 3".
        EXPECT_EQ(debug[i].text, QString("-------------------------[ command 'debug line' %1 "
                                         "]---------------------------------")
                                     .arg(i + 1));
        EXPECT_EQ(debug[i].level, unsigned(vek::LOG_CMD));
    }
    const auto info = linesWith(env, "[info line");
    ASSERT_EQ(info.size(), 1);
    EXPECT_EQ(info[0].text,
              "-------------------------[info line 1]---------------------------------");
    EXPECT_EQ(info[0].level, unsigned(vek::LOG_INFO));
}

// The frame flag is static, so each pass presses the key twice and leaves the flag as it was
// found. The second style and later tests then start from the same state.
TEST(StandardActions, PanelFramesToggleAndRefreshEveryVisibleWindow) {
    WindowEnv env;
    // The standard style first, then the dark one read from the application node.
    for (const char* style : {"standard", "dark"}) {
        SCOPED_TRACE(style);
        env.app->setString("VEKSTYLE", style);
        // The node value has to be in place before this call. The assertion after it makes sure
        // the style really changed, because the expected frame colour below depends on it.
        env.gui.kernel->setupVekStyle();
        ASSERT_EQ(vek::KernelGUI::isVekStyleDark(), QString(style) == "dark");
        // Flush before clearing, otherwise lines from the style setup or the previous pass could
        // arrive after the clear. The expected count of two lines holds for one pass only.
        env.log.flush();
        env.log->clear();
        // Red is neither of the two colours the action may choose, so finding black or white
        // afterwards proves that the key press set it.
        vek::XPanel::colFrameDebug = QColor(Qt::red);
        // The starting value is not assumed. All later checks compare with it, so the test works
        // whether the frames were on or off before.
        const bool initial = vek::XPanel::atomicFlagDrawDebugRect;
        RecordingWindow w;
        // This window is never shown. Its counter has to stay at 0 while the visible one gets one
        // refresh for each of the two presses.
        RecordingWindow hidden;
        ASSERT_TRUE(WindowEnv::showActive(&w));
        WindowEnv::press(&w, "Ctrl+Alt+P");
        EXPECT_NE(bool(vek::XPanel::atomicFlagDrawDebugRect), initial);
        EXPECT_EQ(vek::XPanel::colFrameDebug,
                  QColor(vek::KernelGUI::isVekStyleDark() ? Qt::white : Qt::black));
        WindowEnv::press(&w, "Ctrl+Alt+P");
        EXPECT_EQ(bool(vek::XPanel::atomicFlagDrawDebugRect), initial);
        EXPECT_EQ(w.refreshed, 2);
        EXPECT_EQ(hidden.refreshed, 0);
        const auto lines = linesWith(env, "ActionShowPanelDebugLines::doAction");
        ASSERT_EQ(lines.size(), 2);
        // The line ends with the new state. Starting from off, the first press logs ":1" and the
        // second ":0"; starting from on, it is the other way round.
        EXPECT_TRUE(lines[0].text.endsWith(initial ? ":0" : ":1"));
        EXPECT_TRUE(lines[1].text.endsWith(initial ? ":1" : ":0"));
        EXPECT_EQ(lines[0].level, unsigned(vek::LOG_TEST));
    }
}

TEST(StandardActions, FullScreenTogglesAndTellsTheListeners) {
    WindowEnv env;
    vek::XMainWindow w;
    std::vector<bool> told;
    // The listener gets the new state as its argument. The list is compared as a whole at the end,
    // so an additional or missing call fails as well as a wrong value.
    w.listenerFullScreen += [&told](bool on) { told.push_back(on); };
    ASSERT_TRUE(WindowEnv::showActive(&w));
    WindowEnv::press(&w, "Ctrl+Shift+F");
    EXPECT_TRUE(w.isFullScreen());
    // Switching to full screen can cost the window its activation for a moment. Without this wait
    // the second key press might not reach it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    WindowEnv::press(&w, "Ctrl+Shift+F");
    EXPECT_FALSE(w.isFullScreen());
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

TEST(StandardActions, FullScreenOnAPlainWidgetTogglesItWithLogLines) {
    WindowEnv env;
    QWidget plain;
    // The widget becomes the parent of the action and therefore deletes it. No delete is needed
    // here.
    auto* action = new vek::ActionFullScreen(&plain, QKeySequence("Ctrl+Shift+F"));
    plain.addAction(action);
    plain.show();
    // The action is triggered directly, so the test does not depend on the plain widget being
    // active.
    action->trigger();
    EXPECT_TRUE(plain.isFullScreen());
    action->trigger();
    EXPECT_FALSE(plain.isFullScreen());
    EXPECT_EQ(linesWith(env, "ActionFullScreen::doAction - to FULLSCREEN").size(), 1);
    EXPECT_EQ(linesWith(env, "ActionFullScreen::doAction - to NORMAL").size(), 1);
}

TEST(StandardActions, AboutHelpDebugAndTheDialogsReachTheirWindow) {
    WindowEnv env;
    RecordingWindow w;
    ASSERT_TRUE(WindowEnv::showActive(&w));
    // The debug switch is shared by the whole process. Its old value is kept for comparison, and
    // the second Ctrl+Shift+D brings it back for the tests that follow.
    const bool debugBefore = vek::XTools::isDebug();
    WindowEnv::press(&w, "Alt+A");
    WindowEnv::press(&w, "F1");
    WindowEnv::press(&w, "F1");
    WindowEnv::press(&w, "Ctrl+Shift+D");
    EXPECT_EQ(w.about, 1);
    // F1 was pressed twice and Alt+A once, so the different counts 2 and 1 would expose two
    // swapped actions.
    EXPECT_EQ(w.help, 2);
    EXPECT_NE(vek::XTools::isDebug(), debugBefore);
    WindowEnv::press(&w, "Ctrl+Shift+D");
    EXPECT_EQ(vek::XTools::isDebug(), debugBefore);

    // The environment dialog is modal: Escape ends it, and the keys after it reach the window.
    auto envSeen = vektest::endModalLater(QString());
    // The press does not return until the modal dialog has ended, so the helper that ends it must
    // be set up beforehand. Its seen flag proves that a dialog really came up.
    WindowEnv::press(&w, "Ctrl+Alt+E");
    EXPECT_TRUE(envSeen->seen);
    // The control dialog (modal, Escape cancels it) and the statistics window.
    vek::XTools::set_lang_path(QStringLiteral(VEK_KERNEL_FIXTURES "/lang.xml"));
    auto controlSeen = vektest::endModalLater(QString());
    WindowEnv::press(&w, "Ctrl+F1");
    EXPECT_TRUE(controlSeen->seen);
    EXPECT_EQ(controlSeen->title, "Vek Control");
    WindowEnv::press(&w, "Ctrl+P");
    // The window is reached through a static pointer. The assertion stops the test before the next
    // line would use a null pointer.
    ASSERT_NE(vek::XStatsWindow::win, nullptr);
    EXPECT_TRUE(vek::XStatsWindow::win->isVisible());
    // The capture is not cleared within this test, so this count covers everything since the
    // start. The same search further down expects 2 after the second environment dialog.
    EXPECT_EQ(linesWith(env, "DiaVekEnv::show").size(), 1);
    EXPECT_EQ(linesWith(env, "Profile - Time - Statistics").size(), 1);
    WindowEnv::press(&w, "Ctrl+P");  // back in the main window: the second press closes it
    // Closing finishes in the event loop, so it runs for a moment before the static pointer is
    // expected to be null again.
    QTest::qWait(50);
    EXPECT_EQ(vek::XStatsWindow::win, nullptr);

    // An action whose parent is no framework window does nothing but the environment.
    QWidget plain;
    vek::ActionAbout about(&plain);
    vek::ActionWindowDebug debug(&plain);
    vek::ActionVekEnv environment(&plain);
    // No helper is waiting to end a modal box at this point. If this action opened a dialog for a
    // plain widget, the test would hang here.
    about.trigger();
    debug.trigger();
    auto plainSeen = vektest::endModalLater(QString());
    environment.trigger();
    EXPECT_TRUE(plainSeen->seen);
    EXPECT_EQ(vek::XTools::isDebug(), debugBefore);
    EXPECT_EQ(linesWith(env, "DiaVekEnv::show").size(), 2);
}

TEST(StandardActions, HelpOfTheWindowBaseOpensTheHelpPageWhenThereIsOne) {
    WindowEnv env;
    vek::XMainWindow w;
    // The flag is static and may be left over from elsewhere. Setting it to false first shows that
    // help without a page leaves it alone and help with a page raises it.
    vek::XBrowserWindow::setClickOnAboutArea(false);
    w.helpProgram();
    EXPECT_FALSE(vek::XBrowserWindow::isClickOnAboutArea());
    EXPECT_TRUE(helpWindows().empty());
    w.setHtmlHelpPage(":/res/html/index.html", "");
    w.helpProgram();
    EXPECT_TRUE(vek::XBrowserWindow::isClickOnAboutArea());
    const auto windows = helpWindows();
    // The size is asserted before the entries are used, and it also shows that one help call opens
    // exactly one window.
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_TRUE(windows[0]->isVisible());
    EXPECT_EQ(windows[0]->getHistory().getStack().toList(), QStringList{":/res/html/index.html"});
    EXPECT_NE(windows[0]->getClose(), nullptr);  // navigation and close buttons
    // The help window is closed before the about dialog starts, so it does not stay behind for
    // later tests that search the top-level widgets.
    windows[0]->close();
    auto aboutSeen =
        vektest::endModalLater([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    // The call blocks until the modal dialog is gone. The helper set up just before sends Escape
    // to the box and so lets it return.
    w.aboutProgram();
    EXPECT_TRUE(aboutSeen->seen);
    EXPECT_EQ(linesWith(env, "DiaAbout::show").size(), 1);
    EXPECT_TRUE(linesWith(env, "DiaAbout::show")[0].text.contains(":res/html/about.html"));
}

TEST(StandardActions, CloseKeyGoesThroughTheCloseCheck) {
    WindowEnv env;
    vek::XMainWindow w;
    bool allow = false;
    int asked = 0;
    // The callback decides by its return value whether the window may close. It captures allow by
    // reference, so changing the variable later changes the answer without setting a new callback.
    w.setCloseDialog([&](QWidget* widget) {
        EXPECT_EQ(widget, &w);
        ++asked;
        return allow;
    });
    ASSERT_TRUE(WindowEnv::showActive(&w));
    WindowEnv::press(&w, "Ctrl+W");
    EXPECT_TRUE(w.isVisible());
    allow = true;
    WindowEnv::press(&w, "Ctrl+W");
    EXPECT_FALSE(w.isVisible());
    // Both the refused and the accepted attempt asked once. A higher number would mean that one
    // close runs the check several times.
    EXPECT_EQ(asked, 2);
}

TEST(StandardActions, RemappedCloseKeyReplacesCtrlW) {
    WindowEnv env;
    // The action is looked up by its name attribute, so the node itself needs no name of its own.
    vek::XNode* n = env.app->createNode("ActionsGlobal", "")->createNode("Action", "");
    n->setString("name", "vek.win.close2");
    n->setString("keySequence", "Ctrl+E");
    vek::XMainWindow w;
    // The remapping is an explicit step: until this call the window has its built-in keys. The
    // nodes must therefore be complete before it.
    w.remapActionKeys();
    ASSERT_TRUE(WindowEnv::showActive(&w));
    // The old key must be dead, not just joined by a new one, so the window has to survive Ctrl+W
    // before Ctrl+E closes it.
    WindowEnv::press(&w, "Ctrl+W");
    EXPECT_TRUE(w.isVisible());
    WindowEnv::press(&w, "Ctrl+E");
    EXPECT_FALSE(w.isVisible());
}

TEST(StandardActions, QuitClosesEveryVisibleMainWindowButAVetoingOne) {
    WindowEnv env;
    vek::XMainWindow a;
    vek::XMainWindow vetoing;
    vek::XMainWindow c;
    vek::XMainWindow hidden;
    int hiddenClosed = 0;
    // A closed window and one that was never shown are both invisible. Only the listener can tell
    // that the quit action left the hidden window alone.
    hidden.listenerClosed += [&hiddenClosed] { ++hiddenClosed; };
    vetoing.setCloseDialog([](QWidget*) { return false; });
    a.show();
    vetoing.show();
    c.show();
    // The quit action has an empty object name and cannot be looked up by name, so it is found by
    // its type among the actions of the window.
    vek::ActionQuitApplication* quit = nullptr;
    for (QAction* action : a.actions())
        if (auto* q = dynamic_cast<vek::ActionQuitApplication*>(action)) quit = q;
    ASSERT_NE(quit, nullptr);
    EXPECT_TRUE(quit->objectName().isEmpty());
    quit->trigger();
    EXPECT_FALSE(a.isVisible());
    // A veto keeps only its own window open. The window shown after it must still close, so the
    // action may not stop at the first refusal.
    EXPECT_TRUE(vetoing.isVisible());
    EXPECT_FALSE(c.isVisible());
    EXPECT_EQ(hiddenClosed, 0);
}

// A child: a window on a kernel whose configuration comes from the file; presses the hard
// quit. Prints whether the action had its name before the press.
VEK_TEST_CHILD_NOAPP(hardQuit) {
    vektest::GuiKernel gui({"plind_window_tests", "a.b"});
    std::unique_ptr<vek::XNode> root(vek::XNode::parseFile(qEnvironmentVariable("CONFIG_FILE")));
    // The return codes 3 and 4 mark a failed setup. They are normal exits, so the parent sees that
    // the child did not crash and its first expectation fails.
    if (!root) return 3;
    gui.kernel->setNodeApp(root->query("App"));
    vek::XMainWindow w;
    // The configuration has an empty App element, so this adds a Window node in memory. If the
    // tree were saved on the way out, the file would no longer match its original bytes.
    w.setNodeWin(root->query("App")->getCreateNode("Window", ""));
    if (!WindowEnv::showActive(&w)) return 4;
    std::printf("named before: %s\n", w.listActionNames().contains("vek.hardQuit") ? "yes" : "no");
    // An abort does not have to write out buffered output, so the line is flushed before the key
    // press that ends the process.
    std::fflush(stdout);
    WindowEnv::press(&w, "Ctrl+Alt+Q");
    return 0;  // not reached
}

TEST(StandardActions, HardQuitCountsDownAndAbortsWithoutSaving) {
    WindowEnv env;  // the application object the child's program path comes from
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath("config.xml");
    {
        // The inner block closes the file before the child starts, so that the child reads
        // complete content.
        QFile f(config);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<Vekron name=\"Ludra\">\n  <App/>\n</Vekron>\n");
    }
    const QByteArray before = "<Vekron name=\"Ludra\">\n  <App/>\n</Vekron>\n";

    QProcessEnvironment e;
    e.insert("CONFIG_FILE", config);
    QElapsedTimer clock;
    clock.start();
    const vektest::ChildResult r = vektest::runChild("hardQuit", {}, e);
    // The hard quit ends the process by aborting, which the runner reports as a crash. A clean
    // exit would mean the action did not fire.
    EXPECT_TRUE(r.crashed) << r.all().toStdString();
    // Three waits of one second each give at least 3000 ms. Starting the child takes extra time,
    // so only a lower limit can be checked.
    EXPECT_GE(clock.elapsed(), 3000);
    const QString out = QString::fromUtf8(r.out);
    EXPECT_TRUE(out.contains("named before: no")) << out.toStdString();
    const QStringList expected = {
        "Hard quit application",
        "Without saving config",
        "    ActionHardQuitApplication::doAction, waiting 3 sec now...",
        "    ActionHardQuitApplication::doAction, waiting 2 sec now...",
        "    ActionHardQuitApplication::doAction, waiting 1 sec now...",
    };
    // Each search starts behind the previous hit, so the lines must appear in this order. If "Hard
    // quit application" is found at 100, the next search starts at 121. A missing line leaves the
    // position unchanged, and the remaining lines are still checked.
    int from = 0;
    for (const QString& line : expected) {
        const int at = out.indexOf(line, from);
        EXPECT_GE(at, 0) << line.toStdString() << "\n" << out.toStdString();
        if (at >= 0) from = at + line.size();
    }
    QFile f(config);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

}  // namespace
