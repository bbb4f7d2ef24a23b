// The panel as far as the kernel needs it: box layout by orientation, item queries, event
// propagation and the class-wide debug-frame switches.
#include "CaptureAppender.h"
#include "QtPrint.h"
#include "Screens.h"
#include "vek/LogLevel.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/event/XMouseEvent.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QTest>

#include <gtest/gtest.h>

using vek::XPanel;

namespace {

TEST(XPanel, OrientationGivesTheBoxLayout) {
    // make returns a new panel that the loop takes over in a unique_ptr. The rows cover both
    // constructors; for the bool one, true means vertical.
    struct Row {
        const char* name;
        std::function<XPanel*()> make;
        QBoxLayout::Direction direction;
    };
    const Row rows[] = {
        {"Qt::Vertical", [] { return new XPanel(Qt::Vertical); }, QBoxLayout::TopToBottom},
        {"Qt::Horizontal", [] { return new XPanel(Qt::Horizontal); }, QBoxLayout::LeftToRight},
        {"true", [] { return new XPanel(true); }, QBoxLayout::TopToBottom},
        {"false", [] { return new XPanel(false); }, QBoxLayout::LeftToRight},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<XPanel> panel(row.make());
        // The cast gives null if the layout is missing or of another kind, and the assertion then
        // stops before direction() is called.
        auto* box = qobject_cast<QBoxLayout*>(panel->layout());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->direction(), row.direction);
        EXPECT_EQ(panel->countChildren(), 0);
        // Off in a plain QWidget. With it the panel gets mouse moves without a pressed button.
        EXPECT_TRUE(panel->testAttribute(Qt::WA_MouseTracking));
        EXPECT_EQ(panel->toString(), QStringLiteral("XPanel, children:0"));
    }
}

TEST(XPanel, WidgetAtCountsItemsAndLogsOutOfRange) {
    vektest::CaptureLogger log;
    XPanel panel(Qt::Vertical);
    auto* first = new QLabel("first");
    auto* second = new QLabel("second");
    // Filled through the layout and not through add, to get a spacer between two labels. The
    // layout owns the spacer and the panel becomes parent of the labels.
    panel.layout()->addWidget(first);
    panel.layout()->addItem(new QSpacerItem(5, 5));
    panel.layout()->addWidget(second);
    // Counts layout items, so the spacer counts and second is at index 2, not 1.
    EXPECT_EQ(panel.countChildren(), 3);
    EXPECT_EQ(panel.widgetAt(0), first);
    EXPECT_EQ(panel.widgetAt(1), nullptr);  // a spacer holds no widget; not an error
    EXPECT_EQ(panel.widgetAt(2), second);
    EXPECT_EQ(panel.widgetAt(3), nullptr);
    EXPECT_EQ(panel.widgetAt(-1), nullptr);
    log.flush();
    int errors = 0;
    for (const auto& line : log->lines())
        if (line.level == vek::LOG_ERROR && line.text.startsWith("XPanel::widgetAt")) ++errors;
    // Three lookups gave null but only two are errors: index 3, which is the count, and -1. The
    // spacer at 1 is not logged.
    EXPECT_EQ(errors, 2);
    EXPECT_TRUE(log->contains("XPanel::widgetAt - index:3 out of range 0-3"));
    EXPECT_TRUE(log->contains("XPanel::widgetAt - index:-1 out of range 0-3"));
}

TEST(XPanel, EventsPassThroughItsListeners) {
    XPanel panel(Qt::Horizontal);
    panel.resize(100, 50);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    int presses = 0;
    panel.listenerMousePress += [&](const vek::XMouseEvent& e) {
        ++presses;
        // Consuming the press must not cost the panel its focus, which is checked after the click.
        e.setConsumed(true);
    };
    QTest::mouseClick(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(panel.hasFocus());
}

TEST(XPanel, DebugFrameSwitchesStartOff) {
    // Both are shared by all panels of the process, so a test that changes them has to put them
    // back, or this one depends on the order of the tests.
    EXPECT_FALSE(XPanel::atomicFlagDrawDebugRect.get());
    EXPECT_EQ(XPanel::colFrameDebug, QColor(Qt::black));
}

}  // namespace
