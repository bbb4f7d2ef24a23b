// The colour sub-menu: its entries, choosing by mouse, the highlight and its two forms.
#include "ChildProcess.h"
#include "Screens.h"
#include "TestKernel.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/Vekron.h"
#include "vek/plind/XColorMenu.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XPanel.h"

#include <QEvent>
#include <QImage>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using vek::ColorAction;
using vek::XColorMenu;

namespace {

std::vector<ColorAction*> entries(QMenu* menu) {
    std::vector<ColorAction*> out;
    // An action of another type becomes a null entry instead of being skipped, so indices still
    // match the menu's order and the caller can check for null.
    for (QAction* a : menu->actions()) out.push_back(dynamic_cast<ColorAction*>(a));
    return out;
}

QString entryText(ColorAction* action) {
    // The panel holds the swatch at index 0 and the text at index 1; the tests below address both
    // by these indices.
    auto* label = qobject_cast<QLabel*>(action->panel->widgetAt(1));
    return label == nullptr ? QString() : label->text();
}

// The colour of the free panel area right of the text.
QColor freeAreaColour(ColorAction* action) {
    // grab() renders the widget even when it is not on screen. The probe sits 3 pixels from the
    // right edge, so the panel has to be wide enough for the text to end before it.
    const QImage img = action->panel->grab().toImage();
    return img.pixelColor(img.width() - 3, img.height() / 2);
}

// The position in this table matters beyond this test: others pick red, green and blue as entries
// 5, 6 and 7. Qt::darkGray is (128, 128, 128) and is listed by its hex value, not by a name.
TEST(XColorMenu, SeventeenEntriesInTableOrder) {
    vek::XMenu parent;
    XColorMenu* menu = XColorMenu::createColorMenu(&parent, "Colour", Qt::red);
    const std::vector<ColorAction*> list = entries(menu);
    const QStringList texts = {"black",       "white",     "#808080",   "gray",     "lightGray",
                               "red",         "green",     "blue",      "cyan",     "magenta",
                               "yellow",      "darkRed",   "darkGreen", "darkBlue", "darkCyan",
                               "darkMagenta", "darkYellow"};
    const Qt::GlobalColor colours[] = {
        Qt::black,     Qt::white,    Qt::darkGray, Qt::gray,        Qt::lightGray, Qt::red,
        Qt::green,     Qt::blue,     Qt::cyan,     Qt::magenta,     Qt::yellow,    Qt::darkRed,
        Qt::darkGreen, Qt::darkBlue, Qt::darkCyan, Qt::darkMagenta, Qt::darkYellow};
    // Ends the test on a wrong count, so the loop cannot index past the two tables.
    ASSERT_EQ(list.size(), 17u);
    for (size_t i = 0; i < list.size(); ++i) {
        ASSERT_NE(list[i], nullptr) << i;
        EXPECT_EQ(entryText(list[i]), texts[int(i)]) << i;
        EXPECT_EQ(list[i]->color, QColor(colours[i])) << i;
        EXPECT_EQ(list[i]->menuOwner, menu);
        // The entries go with the colour menu.
        EXPECT_EQ(list[i]->parent(), menu);
    }
    // A colour outside the table is named by its hex value, two digits for each channel: (1, 2, 3)
    // gives #010203.
    EXPECT_EQ(XColorMenu::colorName(QColor(1, 2, 3)), "#010203");
    // The parent menu sees the colour menu as one single action that opens it.
    EXPECT_EQ(parent.actions().size(), 1);
    EXPECT_EQ(parent.actions().first()->menu(), menu);
}

// Runs the body inside an event loop, as a context-menu handler runs: the pop-up form's
// deferred deletion waits until the handler has returned.
void inHandler(const std::function<void()>& body) {
    QEventLoop loop;
    // The timer fires once the loop runs, so the body executes one loop level deep. Qt holds back
    // a deferred deletion until control returns to the level that asked for it; requested outside
    // any loop, it would be carried out by the parent menu's own loop while the menu is still
    // needed.
    QTimer::singleShot(0, [&]() {
        body();
        loop.quit();
    });
    loop.exec();
}

// Opens the parent menu modally at (10, 10), opens the colour sub-menu with the keyboard and
// then runs the step; the parent is closed after 5 s should the step not close it.
void runPopup(vek::XMenu& parent, XColorMenu* menu, const std::function<void()>& step) {
    // All three timers are set before exec, which blocks until the parent closes. The menu opens
    // at 50 ms and the step runs at 300 ms, which leaves time for the sub-menu to show. With the
    // parent as context object, a timer still pending when the parent is destroyed does not fire,
    // so the 5 s fallback of one run cannot touch a later one.
    QTimer::singleShot(50, &parent, [&parent, menu]() {
        parent.setActiveAction(menu->menuAction());
        QTest::keyClick(&parent, Qt::Key_Right);
    });
    QTimer::singleShot(5000, &parent, [&parent]() { parent.close(); });
    QTimer::singleShot(300, &parent, step);
    parent.exec(QPoint(10, 10));
}

// A release on the swatch, the text or the free panel area chooses the entry.
TEST(XColorMenu, ReleaseOnEachPartChooses) {
    for (int part = 0; part < 3; ++part) {
        vek::XMenu parent;
        parent.addAction("Other");
        std::vector<QColor> got;
        bool menuShown = false, menuClosed = false;
        // A QPointer turns null when its object is destroyed, so it can be asked about the menu
        // after the deletion.
        QPointer<XColorMenu> alive;
        inHandler([&]() {
            XColorMenu* menu = XColorMenu::createColorMenu(&parent, "Colour", QColor());
            alive = menu;
            menu->listenerColor += [&got](const QColor& c) { got.push_back(c); };
            runPopup(parent, menu, [&, menu]() {
                menuShown = menu->isVisible();
                // Entry 5 is red, as the result below expects.
                ColorAction* red = entries(menu)[5];
                QWidget* target = part == 0   ? red->panel->widgetAt(0)
                                  : part == 1 ? red->panel->widgetAt(1)
                                              : static_cast<QWidget*>(red->panel);
                // For the panel itself the point is moved to the right edge, clear of the swatch
                // and the text, the same place freeAreaColour looks at.
                const QPoint at = part == 2
                                      ? QPoint(red->panel->width() - 3, red->panel->height() / 2)
                                      : target->rect().center();
                // Only a release is sent, without a press before it, so the choice must hang on
                // the release alone. The menu has to be closed by the time this call returns.
                QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, at);
                menuClosed = !menu->isVisible();
            });
            // Still there while the handler runs.
            EXPECT_FALSE(alive.isNull());
        });
        EXPECT_TRUE(menuShown) << part;
        EXPECT_TRUE(menuClosed) << part;
        EXPECT_FALSE(parent.isVisible()) << part;
        // Comparing the whole list also catches a colour that is reported twice.
        EXPECT_EQ(got, std::vector<QColor>({QColor(Qt::red)})) << part;
        // The loop may have quit before the deferred deletion was carried out, so it is forced
        // here; only then must the menu be gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull()) << part;
    }
}

TEST(XColorMenu, LastEntryGivesDarkYellowAndOrderOfClosing) {
    vek::XMenu parent;
    std::vector<QString> order;
    inHandler([&]() {
        XColorMenu* menu = XColorMenu::createColorMenu(&parent, "Colour", QColor());
        ColorAction* last = entries(menu).back();
        // By the time the colour is reported both menus are closed.
        menu->listenerColor += [&, menu](const QColor& c) {
            // The visibility of both menus is read inside the listener and stored with the colour,
            // because a check after the run could not tell which came first. A bool is written as
            // 0 or 1.
            order.push_back(QString("colour %1 menu:%2 parent:%3")
                                .arg(c.name())
                                .arg(menu->isVisible())
                                .arg(parent.isVisible()));
        };
        runPopup(parent, menu,
                 [last]() { QTest::mouseRelease(last->panel->widgetAt(1), Qt::LeftButton); });
    });
    // darkYellow is (128, 128, 0).
    EXPECT_EQ(order, std::vector<QString>({"colour #808000 menu:0 parent:0"}));
}

// In contrast to the pop-up form, choosing an entry here closes the colour menu but neither hides
// the bar nor deletes the menu.
TEST(XColorMenu, MenuBarFormKeepsTheBar) {
    vek::XPanel window(Qt::Vertical);
    auto* bar = window.add(new vek::XMenuBar(), false);
    XColorMenu* menu = XColorMenu::createColorMenu(bar, "Colour", QColor());
    window.resize(200, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    std::vector<QColor> got;
    menu->listenerColor += [&got](const QColor& c) { got.push_back(c); };
    // popup() returns at once, unlike exec, so no timers or handler loop are needed and the
    // release can be sent directly.
    menu->popup(QPoint(20, 40));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    ColorAction* blue = entries(menu)[7];
    QTest::mouseRelease(blue->panel->widgetAt(0), Qt::LeftButton);
    EXPECT_EQ(got, std::vector<QColor>({QColor(Qt::blue)}));
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(bar->isVisible());
    // Not scheduled for deletion: it lives with the bar.
    QPointer<XColorMenu> alive(menu);
    // Carries out whatever deletions are pending; the menu surviving this shows that none was
    // requested for it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive.isNull());
}

// The pop-up form requests its deletion when created, not when closed: the menu here is never
// opened and still goes. Its entries are its children and go with it, while the parent menu stays.
TEST(XColorMenu, PopupFormIsDeletedByTheEventLoop) {
    vek::XMenu parent;
    QPointer<XColorMenu> menu(XColorMenu::createColorMenu(&parent, "Colour", QColor()));
    ASSERT_FALSE(menu.isNull());
    QPointer<ColorAction> first(entries(menu).front());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menu.isNull());
    EXPECT_TRUE(first.isNull());
}

// An entry without menu owner does nothing on release.
TEST(XColorMenu, EntryWithoutOwnerIgnoresRelease) {
    ColorAction action("red", Qt::red);
    int fired = 0;
    // The listener is connected to show that a release without an owner does not even reach the
    // action's own listeners.
    action.listener += [&fired]() { ++fired; };
    // The panel stands alone without a menu to lay it out, so it needs a size and must be shown
    // before the text can take a mouse event.
    action.panel->resize(120, 30);
    action.panel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(action.panel));
    QTest::mouseRelease(action.panel->widgetAt(1), Qt::LeftButton);
    EXPECT_EQ(fired, 0);
}

TEST(XColorMenu, EnterHighlightsLeaveRestoresWhite) {
    vek::XMenuBar bar;
    // The menu-bar form is used because it is not scheduled for deletion, so the menu and its
    // entries stay valid while events are processed.
    XColorMenu* menu = XColorMenu::createColorMenu(&bar, "Colour", QColor());
    menu->popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    ColorAction* green = entries(menu)[6];
    for (int part = 0; part < 3; ++part) {
        QWidget* target = part < 2 ? green->panel->widgetAt(part) : green->panel;
        QEvent enter(QEvent::Enter);
        // sendEvent delivers the event before it returns, so the colour can be read straight away.
        // Whichever part gets the event, the probe is in the free area: entering the swatch or the
        // text must colour the whole panel.
        QCoreApplication::sendEvent(target, &enter);
        EXPECT_EQ(freeAreaColour(green), QColor(Qt::lightGray)) << part;
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(target, &leave);
        EXPECT_EQ(freeAreaColour(green), QColor(Qt::white)) << part;
    }
    // Swatch and highlight together, as a user sees the open menu.
    QEvent enter(QEvent::Enter);
    // The loop above ended with a leave, so the highlight has to be set again for the screenshot.
    QCoreApplication::sendEvent(green->panel, &enter);
    const QImage shot = vektest::grabScreen(menu, "color_menu");
    // The swatch's geometry is relative to the panel while the screenshot covers the menu, so the
    // point is mapped from one to the other.
    const QPoint swatch = green->panel->mapTo(menu, green->panel->widgetAt(0)->geometry().center());
    EXPECT_TRUE(vektest::colourNear(shot, swatch.x(), swatch.y(), Qt::green));
    const QPoint free = green->panel->mapTo(menu, QPoint(green->panel->width() - 3, 10));
    EXPECT_TRUE(vektest::colourNear(shot, free.x(), free.y(), Qt::lightGray));
}

VEK_TEST_CHILD_NOAPP(colorMenuDark) {
    // Set before the kernel is created and the style is set up. The child starts without an
    // application because it builds its own kernel here.
    qputenv("VEKSTYLE", "dark");
    vektest::ProgramArgs args({"plind_periph_tests"});
    vek::KernelGUI kernel(args.argc, args.pointers.data(), nullptr, false);
    vek::Vekron root;
    root.setName(vek::Vekron::strConfigName);
    kernel.setNodeApp(root.createNode("App", ""));
    kernel.setupVekStyle();
    // The exit code tells the failures apart: 2 when the dark style did not take hold, 3 when the
    // restored colour is wrong.
    if (!vek::KernelGUI::isVekStyleDark()) return 2;
    ColorAction action("red", Qt::red);
    action.panel->resize(120, 30);
    // The enter comes first so that the leave has a highlight to undo; otherwise an untouched
    // panel might pass.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(action.panel, &enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(action.panel, &leave);
    // Read before the style sheet is cleared, as the panel's look may depend on it.
    const QColor c = freeAreaColour(&action);
    kernel.setStyleSheet(QString());
    return c == QColor("#2d3339") ? 0 : 3;
}

TEST(XColorMenu, LeaveInTheDarkStyleRestoresDarkBackground) {
    const vektest::ChildResult r = vektest::runChild("colorMenuDark");
    EXPECT_EQ(r.exitCode, 0) << r.all().toStdString();
}

VEK_TEST_CHILD(colorMenuNull) {
    // The cast picks the overload, since a bare nullptr would fit both the menu and the menu-bar
    // form. A return of 0 means that the call came back, which the test below treats as a failure.
    XColorMenu::createColorMenu(static_cast<vek::XMenu*>(nullptr), "Colour", QColor());
    return 0;
}

VEK_TEST_CHILD(colorMenuNullBar) {
    XColorMenu::createColorMenu(static_cast<vek::XMenuBar*>(nullptr), "Colour", QColor());
    return 0;
}

TEST(XColorMenu, NullMenuEndsTheProcess) {
    // Each child is paired with the text of its own null check; as the two texts differ, they also
    // show which overload ended the process.
    const struct {
        const char* child;
        const char* text;
    } cases[] = {{"colorMenuNull", "menu == NULL"}, {"colorMenuNullBar", "mBar == NULL"}};
    for (const auto& c : cases) {
        const vektest::ChildResult r = vektest::runChild(c.child);
        EXPECT_EQ(r.exitCode, 1) << c.child;
        EXPECT_TRUE(r.all().contains(c.text)) << r.all().toStdString();
    }
}

}  // namespace
