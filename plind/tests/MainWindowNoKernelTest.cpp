// A main window under an application object that is no GUI kernel: closing it leaves the tool
// windows alone and says why.
#include "CaptureAppender.h"
#include "vek/plind/XMainWindow.h"

#include <gtest/gtest.h>

TEST(XMainWindow, WithoutGuiKernelClosingLeavesTheToolWindowsAlone) {
    vektest::CaptureLogger log;
    ASSERT_TRUE(log.ok());
    vek::XMainWindow w;
    int closed = 0;
    w.listenerClosed += [&closed] { ++closed; };
    w.show();
    EXPECT_TRUE(w.close());
    EXPECT_EQ(closed, 1);
    log.flush();
    EXPECT_TRUE(log->contains("XMainWindow::checkKillToolWindows - no KernelGUI!"));
}
