// The library's process-wide switches, counters, colours and names as a fresh process sees
// them, and the one-statement members that go with them.
#include "ChildProcess.h"
#include "Screens.h"
#include "vek/LogMessage.h"
#include "vek/QtConversions.h"
#include "vek/XStringStream.h"
#include "vek/plind/AppenderGui.h"
#include "vek/plind/BasicGLView.h"
#include "vek/plind/BasicScrollChild.h"
#include "vek/plind/Basic_GL_View.h"
#include "vek/plind/DiaAbout.h"
#include "vek/plind/Preview.h"
#include "vek/plind/XBrowserWindow.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XLogWindow.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XProperties.h"
#include "vek/plind/XSerialPort.h"
#include "vek/plind/XSurfHistory.h"
#include "vek/plind/XTray.h"
#include "vek/plind/lwComponents/Component.h"

#include <QApplication>
#include <QFont>
#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(Globals, SwitchesFlagsAndCounterStartCleared) {
    // Nothing has been shown in this process yet.
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    const struct {
        const char* name;
        bool value;
    } switches[] = {
        {"XTray", vek::XTray::atomicFlagDebug.get()},
        {"LW::Component", vek::LW::Component::isDebug()},
        {"DiaAbout", vek::DiaAbout::atomicFlagCloseButton.get()},
        {"BasicGLView", vek::BasicGLView::atomicDebugFlag.get()},
        {"Basic_GL_View", vek::Basic_GL_View::atomicDebugFlag.get()},
        {"XSerialPort", vek::XSerialPort::atomicFlagDebug.get()},
        {"AbstractProperties", vek::AbstractProperties::isDebug()},
        {"AbstractProperty", vek::AbstractProperty::atomicFlagDebug.get()},
        {"XBrowserWindow", vek::XBrowserWindow::atomicFlagDebug.get()},
        {"XSurfHistory", vek::XSurfHistory::atomicFlagDebug.get()},
        {"AppenderGui", vek::AppenderGui::atomicFlagReady.get()},
    };
    for (const auto& s : switches) EXPECT_FALSE(s.value) << s.name;
    EXPECT_EQ(vek::Preview::open_counter(), 0);
    // Switches are plain atomic values: set and cleared from here.
    vek::LW::Component::setDebug(true);
    EXPECT_TRUE(vek::LW::Component::isDebug());
    vek::LW::Component::setDebug(false);
    vek::AbstractProperty::atomicFlagDebug = true;
    EXPECT_TRUE(vek::AbstractProperty::atomicFlagDebug.get());
}

TEST(Globals, ColoursAndNames) {
    EXPECT_EQ(vek::XPanel::colFlickerDebug, QColor(255, 0, 0));
    EXPECT_EQ(QString::fromLatin1(vek::XLogWindow::nameLogWindow), "log_window");
    // After a flicker a panel returns to the light background of the standard style.
    vek::XPanel panel(Qt::Vertical);
    panel.resize(80, 40);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    panel.flickerBackround(vek::XPanel::colFlickerDebug, 50);
    QTest::qWait(300);
    const QImage img = panel.grab().toImage();
    EXPECT_EQ(img.pixelColor(40, 20), QColor("#efefef"));
}

TEST(Globals, BoldLabelKeepsFamilyAndSize) {
    vek::XPanel panel(Qt::Vertical);
    QFont base(QStringLiteral("Monospace"), 15);
    panel.setFont(base);
    vek::XLabel* plain = panel.createLabel("plain", false);
    vek::XLabel* bold = panel.createLabel("bold", true);
    vek::XLabel* grow = panel.createLabelGrowable("grow", true);
    for (vek::XLabel* l : {bold, grow}) {
        EXPECT_EQ(l->font().weight(), 75);
        EXPECT_EQ(l->font().family(), plain->font().family());
        EXPECT_EQ(l->font().pointSize(), 15);
    }
    EXPECT_NE(plain->font().weight(), 75);
}

// The least scroll child: a fixed extent, nothing else of its own.
class PlainChild : public vek::BasicScrollChild {
public:
    int getRows() const override { return 10; }
    int getColumns() const override { return 5; }
};

TEST(Globals, OneStatementMembers) {
    PlainChild child;
    EXPECT_EQ(child.getScrollPane(), nullptr);
    EXPECT_EQ(child.getLinesPerClientRect(), 1u);

    vek::XPanel panel(Qt::Vertical);
    vek::XPanel* inner = panel.createPanelVertical(false);
    inner->createLabel("x", false)->setObjectName("deep");
    panel.createLabel("y", false)->setObjectName("top");
    EXPECT_TRUE(panel.hasChild("top", false));
    EXPECT_TRUE(panel.hasChild("top", true));
    EXPECT_FALSE(panel.hasChild("deep", false));
    EXPECT_TRUE(panel.hasChild("deep", true));
    EXPECT_FALSE(panel.hasChild("none", true));

    EXPECT_EQ(vek::xprintF("$ $", QStringLiteral("a"), QSize(3, 4)), "a 3,4");
    EXPECT_EQ(vek::xprintF(nullptr, QStringLiteral("a"), QSize(3, 4)), "");
    const vek::LogMessageString message("button $ at $ of $", QStringLiteral("ok"),
                                        QStringLiteral("3,4"), QStringLiteral("panel"));
    EXPECT_EQ(message.toString(), "button ok at 3,4 of panel");
    EXPECT_EQ(vek::xprintF("<$> size $!", QStringLiteral("btn"), QSize(120, 30)),
              "<btn> size 120,30!");
}

}  // namespace
