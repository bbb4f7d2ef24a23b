// The log actions every window carries: console output switched by Ctrl+K, and the log-window
// actions without a GUI appender, which print their notice on standard output.
#include "WindowEnv.h"

#include "ChildProcess.h"
#include "vek/Logger.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/LogActions.h"
#include "vek/plind/XLogWindow.h"
#include "vek/plind/XMainWindow.h"

#include <gtest/gtest.h>

#include <cstdio>

using vektest::WindowEnv;

namespace {

// A child with the console logger: lines logged while Ctrl+K has the console off do not
// appear; Ctrl+L and showLog without GUI appender print their notices.
VEK_TEST_CHILD_NOAPP(logKeys) {
    if (!vektest::startConsoleLogger()) return 3;
    vektest::GuiKernel gui({"plind_window_tests", "a.b"});
    gui.withAppNode();
    vek::XMainWindow w;
    if (!WindowEnv::showActive(&w)) return 4;
    vek::Logger* logger = vek::Logger::getLogger();
    const bool before = logger->IsConsoleAppenderEnabled();
    WindowEnv::press(&w, "Ctrl+K");
    const bool off = logger->IsConsoleAppenderEnabled();
    vek::logInfoF("while-the-console-is-off");
    QTest::qWait(300);
    WindowEnv::press(&w, "Ctrl+K");
    const bool on = logger->IsConsoleAppenderEnabled();
    vek::logInfoF("after-the-console-is-on");

    WindowEnv::press(&w, "Ctrl+L");
    const bool noWindow = vek::XLogWindow::showLog(true, true) == nullptr;
    vek::XLogWindow::saveStateToXML(true);  // nothing without a GUI appender
    const bool noNode = gui.kernel->getNodeXTools(QString()) == nullptr;
    QTest::qWait(300);
    vek::Logger::quit();
    std::printf("states %d %d %d %d %d\n", before, off, on, noWindow, noNode);
    std::fflush(stdout);
    return 0;
}

TEST(LogActions, ConsoleSwitchAndNoticesWithoutGuiAppender) {
    WindowEnv env;
    const vektest::ChildResult r = vektest::runChild("logKeys");
    ASSERT_EQ(r.exitCode, 0) << r.all().toStdString();
    const QString out = QString::fromUtf8(r.out);
    EXPECT_TRUE(out.contains("states 1 0 1 1 1")) << out.toStdString();
    EXPECT_FALSE(out.contains("while-the-console-is-off"));
    EXPECT_TRUE(out.contains("after-the-console-is-on")) << out.toStdString();
    EXPECT_EQ(out.count("AppenderGui is not enabled!"), 1);
    // Three times, behind 0, 1 and 2 blanks.
    QList<int> starts;
    for (const QString& line : out.split('\n'))
        if (line.endsWith("XLogWindow::showLog - no appender GUI"))
            starts << line.indexOf("XLogWindow::showLog");
    ASSERT_EQ(starts.size(), 3) << out.toStdString();
    EXPECT_EQ(starts[1], starts[0] + 1);
    EXPECT_EQ(starts[2], starts[0] + 2);
}

TEST(LogActions, NamesKeysAndLinesOfTheWindowActions) {
    WindowEnv env;
    vek::XMainWindow w;
    vek::XAction* clear = w.actionByName("vek.tools.log.clear");
    vek::XAction* pause = w.actionByName("vek.tools.log.window.pause");
    ASSERT_NE(dynamic_cast<vek::ActionLogClearMessages*>(clear), nullptr);
    ASSERT_NE(dynamic_cast<vek::ActionPauseLogGuiAppender*>(pause), nullptr);
    EXPECT_NE(dynamic_cast<vek::ActionLog*>(w.actionByName("vek.tools.log.window.toggle")),
              nullptr);
    EXPECT_NE(dynamic_cast<vek::ActionAppenderConsole*>(w.actionByName("vek.tools.log.console")),
              nullptr);
    // Without GUI appender both do nothing: no window appears, nothing is paused.
    clear->trigger();
    pause->trigger();
    EXPECT_FALSE(vek::XLogWindow::isPause());
    EXPECT_EQ(vek::XLogWindow::get_LogWindow(), nullptr);
}

}  // namespace
