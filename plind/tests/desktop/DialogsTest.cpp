// The about box and the environment list, run modally and ended by timers.
#include "DeskSupport.h"

#include "vek/plind/XButton.h"
#include "vek/plind/XDialog.h"
#include "vek/plind/XListBox.h"
#include "vek/plind/XTools.h"

#include "CaptureAppender.h"
#include "QtPrint.h"
#include "Screens.h"

#include <QMessageBox>
#include <QPushButton>
#include <QProcessEnvironment>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using vek::XTools;
using vektest::Desk;

namespace {

// Runs the check on the modal widget that opens next, then ends it when the check left it
// open; a widget that never opens fails the check.
void onNextModal(std::function<void(QWidget*)> check) {
    // The timer lives on the heap because this function returns before the modal widget opens. The
    // counter is shared for the same reason: it has to survive from tick to tick.
    auto* poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, check] {
        QWidget* modal = QApplication::activeModalWidget();
        // Ticks without a modal widget count up to 200, which at 25 ms each is about 5 seconds.
        // The 200th falls through with a null pointer, and the check has to fail on it.
        if (modal == nullptr && ++*tries < 200) return;
        // Stopped before the check runs, because a check may enter a nested event loop, where
        // another tick would call it again. deleteLater is used since this lambda still runs on
        // behalf of the timer.
        poll->stop();
        poll->deleteLater();
        check(modal);
        if (modal != nullptr && modal->isVisible()) {
            ADD_FAILURE() << "the check left the window open";
            // Closing ends the modal loop in which the test is waiting; otherwise a failed check
            // would hang the suite.
            modal->close();
        }
    });
    poll->start(25);
}

// Filled while the dialog is open and read by the test after the modal call has returned. opened
// stays false when no dialog of the right type appeared.
struct EnvSeen {
    bool opened = false;
    QRect geometry;
    QStringList items;
    QString title;
};

// Reads the environment dialog, grabs it and ends it with its own button.
void readAndCloseEnv(QWidget* modal, EnvSeen& seen) {
    // A null modal from a timed-out poll gives null here too and fails the assertion below. That
    // leaves just this function; onNextModal then closes a window still open.
    auto* dialog = dynamic_cast<vek::XDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    seen.opened = true;
    // Position of the frame, size of the client area, as the toolkit places windows.
    seen.geometry = QRect(dialog->pos(), dialog->size());
    seen.title = dialog->windowTitle();
    auto* list = dialog->findChild<vek::XListBox*>();
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->count(); ++i) seen.items << list->item(i)->text();
    vektest::grabScreen(dialog, "env_dialog");
    // The button is found by its raw text, including the & that marks the shortcut key. The click
    // comes last, after everything has been read and grabbed.
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == "&Close Window") QTest::mouseClick(button, Qt::LeftButton);
    }
}

TEST(XToolsDialogs, EnvironmentWithoutApplicationNodeShowsNothing) {
    Desk desk(false);
    bool opened = false;
    // Set before showEnv, so that a dialog opened by mistake is noted and closed from within its
    // own modal loop instead of blocking the test.
    QTimer::singleShot(300, [&opened] {
        QWidget* modal = QApplication::activeModalWidget();
        opened = modal != nullptr;
        if (modal != nullptr) modal->close();
    });
    XTools::showEnv(nullptr, "Environment", QString());
    // The wait of 400 ms outlasts the 300 ms timer, which writes to a local variable and so must
    // fire before the test ends.
    QTest::qWait(400);
    EXPECT_FALSE(opened);
}

TEST(XToolsDialogs, EnvironmentListIsSortedAndClosedByItsButton) {
    Desk desk;
    // Set before the dialog opens, so that it appears in both lists. The equals sign and the blank
    // in the value show that the entry is not cut at either.
    qputenv("VEK_ENV_SEEN", "here=and there");
    EnvSeen seen;
    onNextModal([&seen](QWidget* modal) { readAndCloseEnv(modal, seen); });
    XTools::showEnv(nullptr, "Environment", "unused.png");
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(seen.title, "Environment");
    EXPECT_EQ(seen.geometry, QRect(50, 50, 600, 400));
    QStringList expected = QProcessEnvironment::systemEnvironment().toStringList();
    // The order of toStringList is not specified, so the expected list is sorted before the
    // comparison by position.
    expected.sort();
    EXPECT_FALSE(seen.items.isEmpty());
    EXPECT_EQ(seen.items, expected);
    EXPECT_TRUE(seen.items.contains("VEK_ENV_SEEN=here=and there"));
    // The dialog's node below the application node.
    EXPECT_NE(desk.gui.kernel->getNodeApp()->query("WinShowEnvironment"), nullptr);
}

TEST(XToolsDialogs, AboutBoxOpensTheEnvironment) {
    Desk desk;
    EnvSeen seen;
    bool boxSeen = false;
    onNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        boxSeen = true;
        EXPECT_EQ(box->windowTitle(), "About Vekron");
        EXPECT_EQ(box->text(), "Vekron, the framework of Trovex");
        EXPECT_FALSE(box->iconPixmap().isNull());
        const QImage image = vektest::grabScreen(box, "about_box");
        EXPECT_FALSE(vektest::isBlank(image));
        vek::XButton* env = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == "Show env") env = dynamic_cast<vek::XButton*>(button);
        }
        ASSERT_NE(env, nullptr);
        EXPECT_EQ(env->toolTip(), "Show Environment Variables of this process");
        EXPECT_EQ(box->buttonRole(env), QMessageBox::AcceptRole);
        // Armed before the click, since the environment dialog is modal as well and may hold up
        // the code that follows. It takes whichever modal widget is active at its tick.
        onNextModal([&seen](QWidget* next) { readAndCloseEnv(next, seen); });
        QTest::mouseClick(env, Qt::LeftButton);
    });
    XTools::showAboutVek(nullptr, "About Vekron", "Vekron, the framework of Trovex",
                         ":/res/icons/vk_64x64.png", true);
    EXPECT_TRUE(boxSeen);
    EXPECT_TRUE(seen.opened);
    EXPECT_EQ(seen.title, "Vekron Environment");
}

TEST(XToolsDialogs, AboutBoxOkEndsItAndNonModalReturnsAtOnce) {
    Desk desk;
    vektest::CaptureLogger log;
    bool envOpened = false;
    onNextModal([&envOpened](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->iconPixmap().isNull());
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == "OK") QTest::mouseClick(button, Qt::LeftButton);
        }
        // Looks again 300 ms after the click on OK, when an environment dialog wrongly opened
        // would be up, and closes it so that the test can go on.
        QTimer::singleShot(300, [&envOpened] {
            envOpened = QApplication::activeModalWidget() != nullptr;
            if (envOpened) QApplication::activeModalWidget()->close();
        });
    });
    // An image that can't be loaded does not keep the box from opening; it appears without an icon
    // and a line is logged.
    XTools::showAboutVek(nullptr, "About", "text", "no-such-image.png", true);
    QTest::qWait(400);
    EXPECT_FALSE(envOpened);
    log.flush();
    EXPECT_TRUE(log->contains("::aboutVek, img == nullptr"));

    QWidget parent;
    XTools::showAboutVek(&parent, "About", "shown", ":/res/icons/vk_64x64.png", false);
    // The call has returned with the box still open, so it is found as a child of the parent and
    // closed by hand.
    auto* box = parent.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), "shown");
    box->close();
}

}  // namespace
