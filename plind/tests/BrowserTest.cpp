// The help browser: variables, dark style sheets, link following with its lists, the 404 page,
// context menu and roll-over link.
#include "vek/plind/XBrowser.h"
#include "vek/plind/event/XMouseEvent.h"

#include <QTest>

#include <gtest/gtest.h>

using vek::XBrowser;

namespace {

// The text view's visible area is a child viewport widget, so the mouse events are sent there, and
// the browser's own listeners must still hear each of them once. A read-only text view handles
// these events itself for link clicks and selection, which must not swallow them.
TEST(XBrowser, IsAReadOnlyTextBrowserThatPropagatesMouseEvents) {
    XBrowser browser;
    EXPECT_EQ(browser.parent(), nullptr);
    EXPECT_TRUE(browser.isReadOnly());
    browser.resize(200, 100);
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    int moves = 0, presses = 0, releases = 0;
    browser.listenerMouseMove += [&moves](const vek::XMouseEvent&) { ++moves; };
    browser.listenerMousePress += [&presses](const vek::XMouseEvent&) { ++presses; };
    browser.listenerMouseRelease += [&releases](const vek::XMouseEvent&) { ++releases; };
    QWidget* port = browser.viewport();
    QTest::mousePress(port, Qt::LeftButton, {}, QPoint(5, 8));
    // Built by hand because a move during a drag names no button as its cause but has the left one
    // held; sendEvent delivers it before returning, so one move is counted.
    QMouseEvent move(QEvent::MouseMove, QPoint(60, 8), port->mapToGlobal(QPoint(60, 8)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &move);
    QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(60, 8));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(releases, 1);
}

}  // namespace
