// The GUI kernel: its filter, key bursts, application lists, nodes, style and switches.
#include "GuiKernel.h"

#include "vek/LogLevel.h"
#include "vek/Logger.h"
#include "vek/plind/AppenderGui.h"
#include "vek/plind/XBrowserWindow.h"
#include "vek/plind/XLogWindow.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XStatsWindow.h"
#include "vek/plind/XTools.h"

#include "CaptureAppender.h"
#include "ChildProcess.h"
#include "EventLoop.h"
#include "Screens.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using vek::KernelGUI;
using vektest::GuiKernel;

namespace {

// Adds nothing to its base. The tests create it with new instead of through showLog, so they
// decide whether it is ever shown.
class TestLogWindow : public vek::XLogWindow {};

// Counts the firings of a kernel list.
struct Counter {
    // The lambda keeps this object's address, so a Counter must not be copied or moved, and must
    // be alive whenever the list fires.
    explicit Counter(KernelGUI::Listener& list) {
        list += [this] { ++count; };
    }
    int count = 0;
};

}  // namespace

TEST(KernelGUI, OwnsTheInstalledFilterWithItsKeyWatcher) {
    GuiKernel gui;
    vek::EventFilter& filter = gui.kernel->event_filter();
    EXPECT_EQ(filter.objectName(), "KernelGUI");
    EXPECT_EQ(filter.parent(), gui.kernel.get());
    // The single entry is the kernel's own filter. It is registered under "KernelGUI", which is
    // why adding another under that name is refused on the next line.
    EXPECT_EQ(filter.size(), 1u);
    EXPECT_FALSE(filter.add_general_filter("KernelGUI", [](QObject*, QEvent*) { return true; }));
    EXPECT_EQ(&KernelGUI::kernelGui(), gui.kernel.get());
    EXPECT_EQ(gui.kernel->toString(), "KernelGUI");

    // Installed on the application: a general filter added now sees a widget's keys.
    QLineEdit edit;
    edit.show();
    // Returning true from an event filter stops the event, so the line edit never gets the key
    // presses and its text stays empty.
    ASSERT_TRUE(filter.add_general_filter(
        "swallow", [](QObject*, QEvent* e) { return e->type() == QEvent::KeyPress; }));
    QTest::keyClicks(&edit, "abc");
    EXPECT_EQ(edit.text(), "");
}

TEST(KernelGUI, PlaceHolderGoesToTheBaseKernel) {
    // No command is given here. With the flag set, "PlaceHolder" takes its place as the test name,
    // "--key v" is still read as a key, and the first word remains the program.
    GuiKernel gui({"plind_kernel_tests", "--key", "v"}, true);
    EXPECT_EQ(gui.kernel->testName(), "PlaceHolder");
    EXPECT_EQ(gui.kernel->getString("key", ""), "v");
    EXPECT_EQ(QCoreApplication::arguments().value(0), "plind_kernel_tests");
}

TEST(KernelGUI, KeyBurstsFireOnceEach) {
    GuiKernel gui;
    Counter presses(gui.kernel->listenerKeyPress);
    Counter releases(gui.kernel->listenerKeyRelease);
    QWidget target;  // plain: its own key handling takes no time
    target.show();
    // sendEvent delivers at once and takes no ownership, so the event can live on the stack. Two
    // calls in a row give the event loop no turn in between and form one burst.
    auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(&target, &event);
    };

    press(Qt::Key_A, Qt::ShiftModifier);
    press(Qt::Key_B, Qt::ShiftModifier);
    // The modifiers are up to date as soon as the event is delivered, while the list fires later
    // from the event loop.
    EXPECT_EQ(KernelGUI::modifier(), unsigned(Qt::ShiftModifier));
    ASSERT_TRUE(vektest::processUntil([&] { return presses.count >= 1; }));
    QTest::qWait(100);  // room for a second firing that must not come
    EXPECT_EQ(presses.count, 1);
    EXPECT_EQ(releases.count, 0);

    // The release carries no modifiers, which resets the stored Shift; it fires its own list and
    // leaves the count of presses alone.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &release);
    ASSERT_TRUE(vektest::processUntil([&] { return releases.count >= 1; }));
    EXPECT_EQ(KernelGUI::modifier(), 0u);

    // After the burst has fired, a new press fires again.
    press(Qt::Key_C, Qt::NoModifier);
    ASSERT_TRUE(vektest::processUntil([&] { return presses.count >= 2; }));
    QTest::qWait(50);
    EXPECT_EQ(presses.count, 2);
}

TEST(KernelGUI, KeysOnPlainObjectsOnlySetTheModifiers) {
    GuiKernel gui;
    Counter presses(gui.kernel->listenerKeyPress);
    QObject plain;
    // Not the Control key itself: the toolkit reports its own modifier bit cleared.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QCoreApplication::sendEvent(&plain, &key);
    EXPECT_EQ(vek::XTools::modifier(), unsigned(Qt::ControlModifier));
    // As long as the wait in the burst test, so that a firing on its way would have arrived.
    QTest::qWait(100);
    EXPECT_EQ(presses.count, 0);
}

TEST(KernelGUI, QuitFocusAndLastWindowListsFireFromRealEvents) {
    GuiKernel gui;
    Counter quit(gui.kernel->listenerQuit);
    Counter focus(gui.kernel->listenerFocusChanged);
    Counter lastWindow(gui.kernel->listenerLastWindowClosed);

    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* first = new QLineEdit;
    auto* second = new QLineEdit;
    layout->addWidget(first);
    layout->addWidget(second);
    window.show();
    // Focus moves at once only inside the active window; otherwise setFocus would merely be
    // remembered and the list would not fire.
    QApplication::setActiveWindow(&window);
    first->setFocus();
    second->setFocus();
    // At least two, because activating the window may itself move the focus and add a firing.
    EXPECT_GE(focus.count, 2);

    // The toolkit tells of the last window only inside the event loop; closing it quits.
    QPointer<TestLogWindow> hidden = new TestLogWindow;
    EXPECT_EQ(vek::XLogWindow::get_LogWindow(), hidden.data());
    // Queued before execute, so the close runs once the loop has started and can end it.
    QTimer::singleShot(0, &window, &QWidget::close);
    EXPECT_EQ(gui.kernel->execute(), 0);
    EXPECT_EQ(lastWindow.count, 1);
    EXPECT_EQ(quit.count, 1);
    // A hidden log window goes with the quit, a visible one is left to its own closing.
    EXPECT_TRUE(hidden.isNull());
    EXPECT_EQ(vek::XLogWindow::get_LogWindow(), nullptr);

    auto* visible = new TestLogWindow;
    visible->show();
    // Quits directly, without closing a window: the quit list has to fire for this way out too.
    QTimer::singleShot(0, gui.kernel.get(), &QCoreApplication::quit);
    gui.kernel->execute();
    EXPECT_EQ(quit.count, 2);
    EXPECT_EQ(vek::XLogWindow::get_LogWindow(), visible);
    // The window outlived the quit, so the test has to delete it while the application object
    // still exists.
    delete visible;
}

TEST(KernelGUI, TestNodesFollowTheTestName) {
    vektest::CaptureLogger log;
    GuiKernel gui({"plind_kernel_tests", "a.b"});
    vek::XNode* app = gui.withAppNode();
    // getNodeTest looks up without creating: it returns null and logs why. The two lines counted
    // at the end come from this call and from the one for "y".
    EXPECT_EQ(gui.kernel->getNodeTest("x"), nullptr);  // no "Testing" yet

    vek::XNode* test = gui.kernel->getCreateNodeTest("x");
    // The dot in the test name becomes a hyphen and the argument is appended with another: "a.b"
    // and "x" give "a-b-x". An empty argument adds no hyphen, so the node below is "a-b".
    EXPECT_EQ(test->getQuery(), "/Vekron@Ludra/App/Testing/a-b-x");
    EXPECT_EQ(gui.kernel->getCreateNodeTest("x"), test);
    EXPECT_EQ(gui.kernel->getNodeTest("x"), test);
    EXPECT_EQ(gui.kernel->getNodeTest("y"), nullptr);
    EXPECT_EQ(gui.kernel->getCreateNodeTest("")->getType(), "a-b");
    vek::XNode* application = gui.kernel->getCreateNodeApplication();
    EXPECT_EQ(application, app->query("Application"));
    EXPECT_EQ(gui.kernel->getNodeRoot(), gui.root.get());

    // Tool windows switched off go; an emptied "XTools" goes with them.
    EXPECT_FALSE(gui.kernel->hasNodeTools(""));
    vek::XNode* tools = gui.kernel->getCreateNodeXTools("");
    // Either switch is enough for removal: "visible" false here, "enabled" false on the next node.
    // HelpWindow is visible and keeps "XTools" in place through the first round.
    tools->createNode("XStatsWindow", "")->setBool("visible", false);
    tools->createNode("LogWindow", "")->setBool("enabled", false);
    vek::XNode* kept = tools->createNode("HelpWindow", "");
    kept->setBool("visible", true);
    gui.kernel->checkRemoveEmptyToolsNode();
    ASSERT_TRUE(gui.kernel->hasNodeTools(""));
    EXPECT_EQ(tools->countChildren(), 1u);
    kept->setBool("visible", false);
    // Takes away HelpWindow and then the emptied "XTools", so neither kept nor tools may be used
    // from here on.
    gui.kernel->checkRemoveEmptyToolsNode();
    EXPECT_FALSE(gui.kernel->hasNodeTools(""));

    log.flush();
    // Exactly one: the first getCreateNodeTest also found no "Testing", but it creates the node
    // without this message.
    EXPECT_EQ(log->count("KernelGUI::getNodeTest, nTesting == nullptr"), 1);
    EXPECT_EQ(log->count("KernelGUI::getNodeTest, n == nullptr, <Testing> <a-b-y> not found"), 1);
}

// The program's own kernel has no command: its tool windows keep their state on the
// application node, and the log and help windows open.
TEST(KernelGUI, WithoutACommandToolWindowsUseTheApplicationNode) {
    vektest::CaptureLogger log;
    GuiKernel gui({"plind_kernel_tests"});
    vek::XNode* app = gui.withAppNode();
    // With a command this would be a node below "Testing"; without one, the lookup gives the
    // application node itself.
    EXPECT_EQ(gui.kernel->getCreateNodeTest(""), app);
    EXPECT_EQ(gui.kernel->getNodeTest(""), app);
    vek::XNode* tools = gui.kernel->getCreateNodeXTools("");
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools, app->query("XTools"));
    EXPECT_EQ(gui.kernel->getNodeXTools(""), tools);

    vek::Logger::getLogger()->addAppender(vek::createAppenderGui());
    QPointer<vek::XLogWindow> logWindow = vek::XLogWindow::showLog(true, true);
    ASSERT_FALSE(logWindow.isNull());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(logWindow.data()));
    EXPECT_NE(tools->query("AppenderGUI"), nullptr);
    vektest::grabScreen(logWindow.data(), QStringLiteral("kernel_no_command_log"));
    // Taken out before the window is deleted, so that no log line is on its way to it by then.
    vek::Logger::getLogger()->removeAppender(vek::createAppenderGui());
    delete logWindow.data();

    QPointer<vek::XBrowserWindow> help =
        vek::XBrowserWindow::showHelp(nullptr, QStringLiteral(":/res/html/index.html"), QString(),
                                      QString(), vek::XBrowserWindow::NAVIGATION_CLOSE, true);
    ASSERT_FALSE(help.isNull());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(help.data()));
    // The help window keeps its node directly below the application node, not below "XTools" as
    // the log window does.
    EXPECT_NE(app->query("HelpWindow"), nullptr);
    help->close();
}

TEST(KernelGUI, StartToolsOpensTheStatisticsWindowThatWasOpen) {
    vektest::CaptureLogger log;
    GuiKernel gui({"plind_kernel_tests", "t"});
    gui.withAppNode();
    vek::XNode* tools = gui.kernel->getCreateNodeXTools("");
    tools->createNode("XStatsWindow", "")->setBool("visible", true);
    // Three decoys in one go with the next line: a hidden window of the same type and a visible
    // node of another type must not be opened or chosen as the window's node.
    tools->createNode("XStatsWindow", "hidden")->setBool("visible", false);
    tools->createNode("Other", "")->setBool("visible", true);
    gui.kernel->startTools();
    ASSERT_NE(vek::XStatsWindow::win, nullptr);
    EXPECT_TRUE(vek::XStatsWindow::win->isVisible());
    EXPECT_EQ(vek::XStatsWindow::win->getNodeWin(), tools->query("XStatsWindow"));
    vek::XStatsWindow::hideWin();
    // Gives the event loop time to finish with the window before the pointer is looked at.
    QTest::qWait(50);
    EXPECT_EQ(vek::XStatsWindow::win, nullptr);
}

TEST(KernelGUI, StyleFromEnvironmentCommandLineAndConfiguration) {
    // A valid word on the command line wins. An empty one counts as a choice too: the last row
    // gives "" although the file says dark. "purple" in the file is no style, so that row keeps
    // the environment's dark.
    const struct {
        const char* env;        // null: unset
        const char* command;    // null: no key
        const char* attribute;  // null: none
        QString style;
    } cases[] = {
        {nullptr, nullptr, nullptr, ""},
        {"dark", nullptr, nullptr, "dark"},
        {"dark", "standard", nullptr, "standard"},
        {"dark", "blue", "standard", "standard"},  // an invalid command line leaves it to the file
        {"dark", "blue", nullptr, ""},             // ... and loses the environment's dark
        {nullptr, nullptr, "dark", "dark"},
        {"standard", "dark", "standard", "dark"},
        {"dark", nullptr, "purple", "dark"},
        {nullptr, "", "dark", ""},
    };
    for (const auto& c : cases) {
        // The variable is set or cleared for every row before the kernel is built, so no row
        // inherits the value of the one before.
        if (c.env)
            qputenv("VEKSTYLE", c.env);
        else
            qunsetenv("VEKSTYLE");
        QStringList words{"plind_kernel_tests", "style"};
        if (c.command) words << "--VEKSTYLE" << c.command;
        GuiKernel gui(words);
        gui.kernel->setStyleSheet(QString());  // the sheet outlives an application object
        vek::XNode* app = gui.withAppNode();
        if (c.attribute) app->setString("VEKSTYLE", c.attribute);
        gui.kernel->setupVekStyle();
        // A null pointer becomes a null QString here, so an unset column is simply blank in the
        // message.
        const QString row = QString("%1 %2 %3").arg(c.env, c.command, c.attribute);
        EXPECT_EQ(KernelGUI::vekStyle(), c.style) << row.toStdString();
        EXPECT_EQ(KernelGUI::vekStyleNew(), c.style) << row.toStdString();
        // This colour occurs in the dark sheet alone among the styles tried, so it shows that the
        // sheet was really applied and not just its name stored.
        EXPECT_EQ(gui.kernel->styleSheet().contains("#1d2125"), c.style == "dark")
            << row.toStdString();
    }
    // Cleared for tests that run later in the same process.
    qunsetenv("VEKSTYLE");
}

TEST(KernelGUI, NewStyleWaitsForTheNextStart) {
    GuiKernel gui;
    gui.withAppNode()->setString("VEKSTYLE", "standard");
    gui.kernel->setupVekStyle();
    // Changes the style for the next start; the one in force stays "standard", so isVekStyleDark
    // is still false.
    KernelGUI::setVekStyleNewDark();
    EXPECT_FALSE(KernelGUI::isVekStyleDark());
    EXPECT_EQ(KernelGUI::vekStyleNew(), "dark");
    KernelGUI::setVekStyleNewStandard();
    EXPECT_EQ(KernelGUI::vekStyleNew(), "standard");
    // Style names are case-sensitive.
    EXPECT_FALSE(KernelGUI::isValidVekStyle("Dark"));

    KernelGUI::set_generate_config_always();
    EXPECT_EQ(qgetenv("VEK_NEW_CONFIG"), "true");
}

TEST(KernelGUI, DebugFlagFromEnvironmentCommandLineAndConfiguration) {
    // The command line beats the configuration, which beats the environment: "true" in the
    // environment with "false" in the file is off. "1", "on" and "true" switch the flag on, while
    // "yes" does not.
    const struct {
        const char* env;
        const char* command;
        const char* attribute;
        bool on;
    } cases[] = {
        {"1", nullptr, nullptr, true},     {"1", "false", nullptr, false},
        {nullptr, "on", "false", true},    {nullptr, nullptr, "true", true},
        {"true", nullptr, "false", false}, {"yes", nullptr, nullptr, false},
    };
    for (const auto& c : cases) {
        if (c.env)
            qputenv("VEKDEBUG_EVENT", c.env);
        else
            qunsetenv("VEKDEBUG_EVENT");
        QStringList words{"plind_kernel_tests", "debug"};
        if (c.command) words << "--VEKDEBUG_EVENT" << c.command;
        GuiKernel gui(words);
        vek::XNode* app = gui.withAppNode();
        if (c.attribute) app->setString("VEKDEBUG_EVENT", c.attribute);
        gui.kernel->setupXToolsDebugFlag();
        // Some of these pointers are null; the test library prints them as "(null)", where a
        // standard stream must not be given one.
        EXPECT_EQ(vek::XTools::isDebug(), c.on) << c.env << " " << c.command << " " << c.attribute;
    }
    qunsetenv("VEKDEBUG_EVENT");
}

TEST(KernelGUI, ApplicationStateAsText) {
    EXPECT_EQ(KernelGUI::app_state_as_toString(Qt::ApplicationActive), "ACTIVE");
    // The set bits are named from the lowest up, whatever order they are written in: hidden is 1
    // and inactive is 2, so 3 gives "HIDDEN | INACTIVE".
    EXPECT_EQ(KernelGUI::app_state_as_toString(Qt::ApplicationHidden | Qt::ApplicationInactive),
              "HIDDEN | INACTIVE");
    // In the toolkit 0 is the suspended state; it has no bit, so its text is empty.
    EXPECT_EQ(KernelGUI::app_state_as_toString(0), "");
}

namespace {

// A small form: a line edit and a button, grabbed under the style in force.
QImage grabForm(QWidget& form, const char* name, QLineEdit*& field) {
    auto* layout = new QHBoxLayout(&form);
    field = new QLineEdit;
    layout->addWidget(field);
    layout->addWidget(new QPushButton("Apply"));
    form.resize(260, 44);
    form.show();
    return vektest::grabScreen(&form, name);
}

QColor fieldColour(const QImage& image, const QLineEdit* field) {
    // Samples the empty field near its right end, inside the border. right() is x + width - 1: a
    // field at x 9 and 150 wide ends at 158 and is read at 152. This needs a field directly in the
    // form and one image pixel per widget pixel.
    const QRect r = field->geometry();
    return QColor(image.pixel(r.right() - 6, r.center().y()));
}

}  // namespace

TEST(KernelGUI, DarkStyleScreen) {
    GuiKernel gui;
    gui.withAppNode()->setString("VEKSTYLE", "dark");
    // Runs after the attribute is set and before the widgets are made, so the form is shown in the
    // dark style from the start.
    gui.kernel->setupVekStyle();
    ASSERT_TRUE(KernelGUI::isVekStyleDark());
    QLineEdit* field = nullptr;
    QWidget form;
    const QImage image = grabForm(form, "style-dark", field);
    // A blank picture would make the colour check below meaningless, so the test stops here.
    ASSERT_FALSE(vektest::isBlank(image));
    EXPECT_TRUE(vektest::colourNear(image, field->geometry().right() - 6,
                                    field->geometry().center().y(), QColor("#1d2125")))
        << fieldColour(image, field).name().toStdString();
}

TEST(KernelGUI, StandardStyleScreen) {
    GuiKernel gui;
    gui.withAppNode()->setString("VEKSTYLE", "standard");
    gui.kernel->setupVekStyle();
    QLineEdit* field = nullptr;
    QWidget form;
    const QImage image = grabForm(form, "style-standard", field);
    ASSERT_FALSE(vektest::isBlank(image));
    // The exact colour is left to the toolkit, so a light one is enough: lightness runs from 0 to
    // 255.
    EXPECT_GT(fieldColour(image, field).lightness(), 200)
        << fieldColour(image, field).name().toStdString();
}

VEK_TEST_CHILD_NOAPP(kernelGuiWithoutKernel) {
    vektest::startConsoleLogger();
    // Called with no GUI kernel built; it must end the process, so the 0 below would tell the
    // parent that it had returned.
    vek::KernelGUI::kernelGui();
    return 0;
}

TEST(KernelGUI, WithoutAGuiKernelTheProcessEnds) {
    GuiKernel parent;  // the child is started through the application object
    const vektest::ChildResult child = vektest::runChild("kernelGuiWithoutKernel");
    EXPECT_EQ(child.exitCode, 1);
    // Together with exit code 1 this means an orderly exit, not a failed assertion or a signal.
    EXPECT_FALSE(child.crashed);
    EXPECT_TRUE(child.all().contains(
        "KernelGUI::kernelGui, NO GUI KERNEL FOUND - exit Application within 5 sec"))
        << child.all().toStdString();
}

TEST(KernelGUI, LayoutDebugFrameFollowsTheStyle) {
    // The rows depend on their order: the frame colour is static and outlives each kernel, so the
    // last row expects the black set by the row before, although its style is dark.
    const struct {
        const char* style;
        const char* attribute;  // VEKDEBUG_DRAW_LAYOUT
        bool on;
        QColor frame;
    } cases[] = {{"dark", "true", true, Qt::white},
                 {"standard", "true", true, Qt::black},
                 {"dark", "false", false, Qt::black}};  // off: the colour is left as it was
    for (const auto& c : cases) {
        // Built inside the loop so that each kernel is gone before the next one starts; there can
        // be one application object at a time.
        GuiKernel gui;
        gui.kernel->setStyleSheet(QString());
        vek::XNode* app = gui.withAppNode();
        app->setString("VEKSTYLE", c.style);
        app->setString("VEKDEBUG_DRAW_LAYOUT", c.attribute);
        gui.kernel->setupVekStyle();
        // Comes after setupVekStyle, because the frame colour is chosen by the style in force:
        // white on dark, black on standard.
        gui.kernel->setupDrawLayout();
        EXPECT_EQ(bool(vek::XPanel::atomicFlagDrawDebugRect), c.on) << c.style << c.attribute;
        EXPECT_EQ(vek::XPanel::colFrameDebug, c.frame) << c.style << c.attribute;
    }
    // The command line wins over the configuration.
    GuiKernel gui({"plind_kernel_tests", "t", "--VEKDEBUG_DRAW_LAYOUT", "1"});
    gui.withAppNode()->setString("VEKDEBUG_DRAW_LAYOUT", "false");
    gui.kernel->setupDrawLayout();
    EXPECT_TRUE(vek::XPanel::atomicFlagDrawDebugRect);
}
