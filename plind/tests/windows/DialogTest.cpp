// The dialog: modal runs ended by timers, the close sequence of accept, reject and done, the
// bounds memory in the node, the toolkit's signals as listener lists, the title bar's hints
// and the lifecycle lines.
#include "WindowEnv.h"

#include "Screens.h"
#include "vek/LogLevel.h"
#include "vek/XNode.h"
#include "vek/plind/XDialog.h"
#include "vek/plind/XMainPanel.h"

#include <QLayout>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using vektest::WindowEnv;

namespace {

// Counts the cleanups of the close sequence.
class CleanupDialog : public vek::XDialog {
public:
    int cleanups = 0;

protected:
    void cleanupBeforeFinalClose() override { ++cleanups; }
};

// Each case ends a modal run in its own way and compares what isExecOK() makes of the result code.
// Accepted is 1, so accept() and done(1) count as OK, while reject(), closing the window and Esc
// do not.
TEST(XDialog, ModalRunEndsAsTheUserEndsIt) {
    struct Case {
        const char* name;
        std::function<void(vek::XDialog&)> end;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"accept", [](vek::XDialog& d) { d.accept(); }, true},
        {"reject", [](vek::XDialog& d) { d.reject(); }, false},
        {"window close", [](vek::XDialog& d) { d.close(); }, false},
        {"Esc", [](vek::XDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, false},
        {"done 1", [](vek::XDialog& d) { d.done(1); }, true},
    };
    WindowEnv env;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vek::XDialog dialog;
        // isExecOK() blocks in the dialog's own event loop, so the end has to be queued beforehand
        // and fires inside that loop 50 ms later. With the dialog as context object, the call is
        // dropped if the dialog is destroyed first.
        QTimer::singleShot(50, &dialog, [&dialog, &c] {
            ASSERT_TRUE(dialog.isVisible());
            c.end(dialog);
        });
        EXPECT_EQ(dialog.isExecOK(QDialog::Accepted), c.ok);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(XDialog, CloseSequenceRunsPerEnd) {
    struct Case {
        const char* name;
        std::function<void(vek::XDialog&)> end;
        // One number serves both counters, since the closed listener and the cleanup each run once
        // per pass of the close sequence. accept() and reject() make two passes and done() makes
        // one, so code hooked in here must bear being run twice for one end.
        int closedAndCleanups;
        int accepted;
        int rejected;
        // A list and not a single code, so a second finished signal would show up as well.
        std::vector<int> finished;
    };
    // A code other than 0 and 1 is neither accepted nor rejected: done(5) reaches the finished
    // listener only.
    const std::vector<Case> cases = {
        {"accept", [](vek::XDialog& d) { d.accept(); }, 2, 1, 0, {1}},
        {"reject", [](vek::XDialog& d) { d.reject(); }, 2, 0, 1, {0}},
        {"done 5", [](vek::XDialog& d) { d.done(5); }, 1, 0, 0, {5}},
    };
    WindowEnv env;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CleanupDialog dialog;
        int closed = 0;
        int accepted = 0;
        int rejected = 0;
        std::vector<int> finished;
        dialog.listenerClosed += [&closed] { ++closed; };
        dialog.listenerAccepted += [&accepted] { ++accepted; };
        dialog.listenerRejected += [&rejected] { ++rejected; };
        dialog.listenerFinished += [&finished](int code) { finished.push_back(code); };
        dialog.show();
        c.end(dialog);
        EXPECT_EQ(closed, c.closedAndCleanups);
        EXPECT_EQ(dialog.cleanups, c.closedAndCleanups);
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(rejected, c.rejected);
        EXPECT_EQ(finished, c.finished);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(XDialog, BoundsAreRememberedInTheNode) {
    WindowEnv env;
    vek::XNode* node = env.app->createNode("Dialog", "");
    {
        // The inner scope destroys this dialog before the next one is built, so the bounds can
        // travel only through the node.
        vek::XDialog dialog;
        dialog.setNodeWin(node);
        dialog.setBounds(100, 120, 300, 200);
        dialog.show();
        dialog.move(130, 140);
        dialog.resize(320, 210);
        // Lets any move and resize events still waiting be handled before the dialog closes and
        // its bounds are compared.
        QCoreApplication::processEvents();
        dialog.reject();
        EXPECT_EQ(node->getString("bounds", ""), vek::qt::toString(dialog.getBounds()));
        EXPECT_EQ(dialog.getBounds(), QRect(130, 140, 320, 210));
    }
    vek::XDialog again;
    again.setNodeWin(node);
    // With remembered bounds in the node, the rectangle passed here is only a default: the dialog
    // comes up at 130, 140 with 320 by 210, not at 10, 10.
    again.setBounds(10, 10, 100, 100);
    EXPECT_EQ(again.getBounds(), QRect(130, 140, 320, 210));

    // Without a node nothing is written anywhere.
    vek::XDialog loose;
    loose.show();
    loose.accept();
    EXPECT_EQ(loose.getNodeWin(), nullptr);
}

TEST(XDialog, NoContextHelpHintWhateverTheFlags) {
    WindowEnv env;
    vek::XDialog plain;
    // The help hint is asked for openly and still removed, while the title hint passed with it
    // survives.
    vek::XDialog asked(nullptr, Qt::Dialog | Qt::WindowContextHelpButtonHint | Qt::WindowTitleHint);
    EXPECT_FALSE(plain.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_FALSE(asked.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_TRUE(asked.windowFlags().testFlag(Qt::WindowTitleHint));
    EXPECT_EQ(plain.toString(), "XDialog");
    plain.setName("Ask");
    EXPECT_EQ(plain.toString(), "XDialog@Ask");
    EXPECT_TRUE(plain.isDialog());
    EXPECT_FALSE(plain.isWindow());
    // Counted on a dialog to which the test added nothing, so this number has to change whenever
    // the set of actions a dialog brings along changes.
    EXPECT_EQ(plain.actions().size(), 17);
}

TEST(XDialog, LifecycleLinesOnlyWithTheSwitch) {
    WindowEnv env;
    { vek::XDialog quiet; }
    env.log.flush();
    EXPECT_FALSE(env.log->contains("XDialog::XDialog"));
    EXPECT_FALSE(env.log->contains("XDialog::~XDialog"));

    // One flag shared by all dialogs. It stays on until the dialog below is destroyed, so the
    // destructor's line is logged too, and goes off straight afterwards to keep later dialogs
    // quiet.
    vek::XDialog::atomicFlagDebug = true;
    { vek::XDialog loud; }
    vek::XDialog::atomicFlagDebug = false;
    env.log.flush();
    bool destructLine = false;
    // The loop is needed because the destructor's line must match in text and level, and
    // contains() is given a text only.
    for (const auto& line : env.log->lines())
        if (line.text == "XDialog::~XDialog" && line.level == vek::LOG_DESTRUCT)
            destructLine = true;
    EXPECT_TRUE(env.log->contains("XDialog::XDialog"));
    EXPECT_TRUE(destructLine);
}

TEST(XDialog, ResizeAndShowListeners) {
    WindowEnv env;
    vek::XDialog dialog;
    int resized = 0;
    int shown = 0;
    int first = 0;
    dialog.listenerResized += [&resized] { ++resized; };
    dialog.listenerShown += [&shown] { ++shown; };
    dialog.listenerFirstShown += [&first](std::uint64_t) { ++first; };
    dialog.show();
    dialog.resize(250, 150);
    dialog.resize(260, 160);
    dialog.hide();
    dialog.show();
    // A lower bound, since showing the dialog may bring resizes of its own besides the two made
    // here.
    EXPECT_GE(resized, 2);
    EXPECT_EQ(shown, 2);
    // The second show counts for listenerShown but not for listenerFirstShown.
    EXPECT_EQ(first, 1);
    env.log.flush();
    EXPECT_FALSE(env.log->contains("XDialog::resizeEvent"));
}

TEST(XDialog, ContentPanelWithTwoButtonsScreenshot) {
    WindowEnv env;
    vek::XDialog dialog;
    dialog.setTitle("Dialog");
    vek::XMainPanel* panel = dialog.createContentPanel(false);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(dialog.contentPanel(), panel);
    ASSERT_NE(dialog.layout(), nullptr);
    // Without margins and spacing the content panel fills the dialog right to its edges.
    EXPECT_EQ(dialog.layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(dialog.layout()->spacing(), 0);
    auto* ok = new QPushButton("OK", panel);
    auto* cancel = new QPushButton("Cancel", panel);
    panel->layout()->addWidget(ok);
    panel->layout()->addWidget(cancel);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.show();
    const QImage image = vektest::grabScreen(&dialog, "dialog");
    ASSERT_FALSE(image.isNull());
    EXPECT_FALSE(vektest::isBlank(image));
    // The argument false of createContentPanel() places the children side by side, so OK has to
    // end before Cancel begins.
    EXPECT_LT(ok->geometry().right(), cancel->geometry().left());
    // Geometry is relative to the panel, so the corner is mapped to the dialog before it is tested
    // against the dialog's rectangle.
    EXPECT_TRUE(dialog.rect().contains(ok->mapTo(&dialog, ok->rect().bottomRight())));
    EXPECT_TRUE(dialog.rect().contains(cancel->mapTo(&dialog, cancel->rect().bottomRight())));

    int accepted = 0;
    dialog.listenerAccepted += [&accepted] { ++accepted; };
    QTest::mouseClick(ok, Qt::LeftButton);
    // The accepted listener hears one signal, even though accept() passes through the close
    // sequence twice.
    EXPECT_EQ(accepted, 1);
}

}  // namespace
