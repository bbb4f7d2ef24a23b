// The test window: its title from the command, its test node and window node, Esc to close,
// the timing of its first appearance, its about page, and a run through the runtime entry.
#include "WindowEnv.h"

#include "ChildProcess.h"
#include "Screens.h"
#include "vek/XNode.h"
#include "vek/plind/DiaAbout.h"
#include "vek/plind/XAction.h"
#include "vek/plind/XBrowserWindow.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XTestWindow.h"

#include <QLabel>
#include <QLayout>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>

using vektest::WindowEnv;

namespace {

// Makes the protected time slot of the window readable for the timing test. The inherited
// constructors keep it usable like the plain test window.
class TimedTestWindow : public vek::XTestWindow {
public:
    using XTestWindow::XTestWindow;
    const vek::XTimeSlot& slot() const { return slotAppeared; }
};

TEST(XTestWindow, FromTheKernel) {
    WindowEnv env({"plind_window_tests", "app"});
    // The nodes are created before the window because its constructor already applies the
    // remapping; no remap call follows in this test.
    vek::XNode* actions = env.app->createNode("ActionsGlobal", "")->createNode("Action", "");
    actions->setString("name", "vek.win.close");
    actions->setString("keySequence", "Ctrl+Q");
    vek::XTestWindow w(*env.gui.kernel);
    EXPECT_EQ(w.windowTitle(), "app");
    // The argument is added to the title after a space: "app" with "x" becomes "app x".
    w.setTestTitleArgument("x");
    EXPECT_EQ(w.windowTitle(), "app x");
    EXPECT_EQ(w.vekType(), "XTestWindow");

    vek::XNode* test = w.getNodeTest();
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(test, env.app->query("Testing/app"));
    ASSERT_NE(w.getNodeWin(), nullptr);
    // The window node lies below the test node, so each test keeps its own stored window state.
    EXPECT_EQ(w.getNodeWin()->parent(), test);
    EXPECT_EQ(w.getNodeWin()->getType(), "Window");
    EXPECT_EQ(w.getHtmlHelpPage(), ":res/html/index.html");
    EXPECT_EQ(w.getHtmlHelpHome(), ":/res/html/index.html");
    // Esc to close, remapped from the configuration.
    ASSERT_NE(w.actionByName("vek.win.close"), nullptr);
    EXPECT_EQ(w.actionByName("vek.win.close")->shortcut(), QKeySequence("Ctrl+Q"));

    ASSERT_TRUE(WindowEnv::showActive(&w));
    WindowEnv::press(&w, "Ctrl+Q");
    EXPECT_FALSE(w.isVisible());
    // By the time the window has closed, its bounds are in the node, ready to be stored with the
    // configuration.
    EXPECT_TRUE(w.getNodeWin()->hasAttribute("bounds"));
}

TEST(XTestWindow, FromAParentHasNoTestNode) {
    WindowEnv env;
    // The parent is declared first so that the child window is destroyed first. In the opposite
    // order the parent would try to delete an object on the stack.
    QWidget parent;
    vek::XTestWindow w(&parent, Qt::Window);
    EXPECT_EQ(w.getNodeTest(), nullptr);
    EXPECT_EQ(w.getNodeWin(), nullptr);
    EXPECT_EQ(w.actionByName("vek.win.close"), nullptr);
    EXPECT_EQ(w.parentWidget(), &parent);
    EXPECT_TRUE(w.windowTitle().isEmpty());

    // This gives the window its nodes afterwards. The kernel name "a.b" and "extra" become the
    // node name "a-b-extra", with the dot replaced, while the title keeps "a.b". The argument
    // "second" names the window node.
    w.setTestingStandard(*env.gui.kernel, true, "second", false, "extra");
    ASSERT_NE(w.getNodeTest(), nullptr);
    EXPECT_EQ(w.getNodeTest(), env.app->query("Testing/a-b-extra"));
    EXPECT_EQ(w.getNodeWin(), w.getNodeTest()->query("Window@second"));
    EXPECT_EQ(w.actionByName("vek.win.close"), nullptr);
    EXPECT_EQ(w.windowTitle(), "a.b");
}

TEST(XTestWindow, AppearanceIsTimedOnce) {
    WindowEnv env;
    TimedTestWindow w(*env.gui.kernel);
    ASSERT_TRUE(w.slot().isReadyToUse());
    // The clock already runs after construction and must only stop when the window appears for the
    // first time.
    EXPECT_FALSE(w.slot()->isStopped());
    EXPECT_EQ(w.slot()->messageBegin(), "XMainWindow::XTestWindow");
    ASSERT_TRUE(WindowEnv::showActive(&w));
    EXPECT_TRUE(w.slot()->isStopped());
    EXPECT_EQ(w.slot()->messageEnd(), "appeared");
    EXPECT_EQ(w.slot()->getSlotType(), vek::XTimeSlot_Impl::SLOT::GUI);
    const std::uint64_t delta = w.slot()->delta();
    // The message is overwritten on purpose. If the second show stopped the slot again, "appeared"
    // would return and the measured time would change.
    w.slot()->setMessageEnd("changed elsewhere");
    w.hide();
    ASSERT_TRUE(WindowEnv::showActive(&w));
    EXPECT_EQ(w.slot()->messageEnd(), "changed elsewhere");
    EXPECT_EQ(w.slot()->delta(), delta);
}

TEST(XTestWindow, AboutAsksForTheAboutPageWithACloseButton) {
    WindowEnv env;
    vek::XTestWindow w(*env.gui.kernel);
    // The flag is static. It is cleared first, so finding it set afterwards can only come from the
    // call below.
    vek::DiaAbout::atomicFlagCloseButton = false;
    w.aboutProgram();
    EXPECT_TRUE(vek::DiaAbout::atomicFlagCloseButton);
    vek::XBrowserWindow* about = nullptr;
    // The about page is a normal window here, not a modal dialog: the call has returned and the
    // window can be found among the top-level widgets.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* help = dynamic_cast<vek::XBrowserWindow*>(top)) about = help;
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), "About");
    EXPECT_EQ(about->getHistory().getStack().toList(), QStringList{":/html/about.html"});
    EXPECT_EQ(about->getBackward(), nullptr);  // the OK layout
    about->close();
}

TEST(XTestWindow, Screenshot) {
    WindowEnv env({"plind_window_tests", "demo"});
    vek::XTestWindow w(*env.gui.kernel);
    vek::XMainPanel* panel = w.createContentPanel(true);
    panel->layout()->addWidget(new QLabel("A test window", panel));
    w.setTestTitleArgument("screenshot");
    w.show();
    const QImage image = vektest::grabScreen(&w, "test_window");
    // A null image ends the test here, before the check for blank content, which would say nothing
    // useful about it.
    ASSERT_FALSE(image.isNull());
    EXPECT_FALSE(vektest::isBlank(image));
    EXPECT_EQ(w.windowTitle(), "demo screenshot");
}

// The probe program runs its context "window" through the runtime entry: it opens a test
// window, closes it after the first show and returns 0; the runner saves the configuration.
TEST(XTestWindow, RunThroughTheRuntimeEntry) {
    QProcessEnvironment e;
    e.insert("VEKTESTING", "1");
    e.insert("vekShowState", "2");
    // With these sanitizer options a memory error ends the probe at once, while leaks are not
    // checked and cannot change its exit code.
    e.insert("ASAN_OPTIONS", "halt_on_error=1:detect_leaks=0");
    const vektest::ChildResult r =
        vektest::runProcess(QStringLiteral(VEK_WINDOW_PROBE), {"window"}, e);
    // The crash is ruled out first because an exit code has no meaning for a process that crashed.
    ASSERT_FALSE(r.crashed) << r.all().toStdString();
    EXPECT_EQ(r.exitCode, 0) << r.all().toStdString();
    EXPECT_TRUE(r.all().contains("PROBE shown")) << r.all().toStdString();

    // The generic data location does not depend on the application name, so the test finds the
    // same base folder as the probe.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           "/vekron/plind_window_probe/plind_window_probe-config.xml";
    std::unique_ptr<vek::XNode> root(vek::XNode::parseFile(config));
    ASSERT_NE(root, nullptr) << config.toStdString();
    const vek::XNode* window = root->query("plind_window_probe/Testing/window/Window");
    ASSERT_NE(window, nullptr);
    const QStringList bounds = window->getString("bounds", "").split(',');
    // The entries are x, y, width and height. Four of them must exist before the last two are
    // read. The position is not compared, since the window system may choose it.
    ASSERT_EQ(bounds.size(), 4) << window->getString("bounds", "").toStdString();
    EXPECT_EQ(bounds[2].toInt(), 420);
    EXPECT_EQ(bounds[3].toInt(), 260);
    EXPECT_EQ(window->getString("fullScreen", ""), "false");
}

}  // namespace
