// Menus and menu bars of the framework (sub-menus, tool tips of their entries) and the tray
// icon's activation lists.
#include "CaptureAppender.h"
#include "QtPrint.h"
#include "Screens.h"
#include "vek/plind/XAction.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XTray.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QHelpEvent>
#include <QIcon>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using vek::XMenu;
using vek::XMenuBar;

namespace {

// Drives menus, menu bars and the tray icon with synthetic keys, help events and directly emitted
// signals, then checks what comes back. The tests that open a blocking menu call answerPopup
// first: it queues a timer, and the event loop inside exec_at_mouse_Pos later lets that timer
// press the keys. toolTipShownFor takes one entry through the whole cycle of popping up, asking
// for the tip and hiding again, so that calls can follow each other on the same menu. The tray
// tests read the log through a CaptureLogger, which has to be flushed before its lines are
// counted.
QIcon redIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

TEST(XMenu, CreateActionSetsCheckEnabledAndParent) {
    struct Row {
        const char* name;
        bool checkable, checked, enabled;
        bool expectCheckable, expectChecked;
    };
    const Row rows[] = {
        {"checked alone has no effect", false, true, true, false, false},
        {"checkable and checked, disabled", true, true, false, true, true},
        {"checkable, not checked", true, false, true, true, false},
    };
    // Declared before the menus that name it as parent, so it is destroyed after them; the other
    // way round it would delete children that live on the stack.
    QWidget owner;
    XMenu menu("Menu", &owner);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        vek::XAction* a = menu.createAction("A", row.checkable, row.checked, row.enabled, 0);
        EXPECT_EQ(a->text(), "A");
        EXPECT_EQ(a->isCheckable(), row.expectCheckable);
        EXPECT_EQ(a->isChecked(), row.expectChecked);
        EXPECT_EQ(a->isEnabled(), row.enabled);
        // The action belongs to the menu's parent and not to the menu, so it outlives a deleted
        // menu. The delayed entry tested further down depends on this.
        EXPECT_EQ(a->parent(), &owner);
        // Actions of earlier rows stay in the menu, so the new one has to be looked for at the
        // end.
        EXPECT_EQ(menu.actions().last(), a);
        EXPECT_EQ(a->getWaitAsync_Milliseconds(), 0u);
    }
    vek::XAction* iconed = menu.createAction(redIcon(), "I", false, false, true, 300);
    EXPECT_FALSE(iconed->icon().isNull());
    EXPECT_EQ(iconed->getWaitAsync_Milliseconds(), 300u);
    // The static overloads put framework actions into a plain toolkit menu and follow the same
    // ownership rule: the action goes to the parent of that menu.
    QMenu toolkit(&owner);
    vek::XAction* onToolkit = XMenu::createAction(&toolkit, "T", true, true, true, 0);
    EXPECT_EQ(toolkit.actions().value(0), onToolkit);
    EXPECT_EQ(onToolkit->parent(), &owner);
    EXPECT_FALSE(
        XMenu::createAction(&toolkit, redIcon(), "TI", false, false, true, 0)->icon().isNull());
    vek::XAction* noTip = menu.createActionTT("Plain", false, false, true, "", 0);
    EXPECT_EQ(noTip->toolTip(), "Plain");  // the toolkit answers the text
    vek::XAction* tipped = menu.createActionTT("Tipped", false, false, true, "Explains", 0);
    EXPECT_EQ(tipped->toolTip(), "Explains");
}

// Without a parent to give the actions to, the menu owns them itself. The QPointer turns null when
// its object is destroyed, which shows that deleting the menu deleted the action too.
TEST(XMenu, ParentlessMenuTakesItsActionsAlong) {
    auto* menu = new XMenu();
    QPointer<vek::XAction> a = menu->createAction("A", false, false, true, 0);
    EXPECT_EQ(a->parent(), menu);
    delete menu;
    EXPECT_TRUE(a.isNull());
}

// Closes the next popup after a short while: with Esc, or by choosing its first entry
// (beforeChoice runs just before the key that chooses it).
void answerPopup(bool choose, const std::function<void()>& beforeChoice = {}) {
    // Has to be queued before the menu is executed, because that call blocks until the menu
    // closes. The lambda runs long after answerPopup has returned, so it captures its arguments by
    // value.
    QTimer::singleShot(150, [choose, beforeChoice] {
        QWidget* popup = QApplication::activePopupWidget();
        if (popup == nullptr) return;
        if (choose) {
            // Return triggers the active entry, so Down must come first to make one active.
            QTest::keyClick(popup, Qt::Key_Down);
            if (beforeChoice) beforeChoice();
            QTest::keyClick(popup, Qt::Key_Return);
        } else {
            QTest::keyClick(popup, Qt::Key_Escape);
        }
    });
}

TEST(XMenu, ExecAtMousePosReturnsTheChosenFrameworkAction) {
    XMenu menu;
    vek::XAction* first = menu.createAction("First", false, false, true, 0);
    menu.createAction("Second", false, false, true, 0);
    answerPopup(false);
    // Esc closes the menu without a choice, which is reported as null.
    EXPECT_EQ(menu.exec_at_mouse_Pos(), nullptr);
    int ran = 0;
    *first += [&ran] { ++ran; };
    answerPopup(true);
    EXPECT_EQ(menu.exec_at_mouse_Pos(), first);
    // With a delay of 0 the listener has already run when the call returns.
    EXPECT_EQ(ran, 1);

    XMenu plain;
    plain.addAction("Toolkit action");
    answerPopup(true);
    // An entry was chosen here, but it is a plain QAction and no XAction, so the caller gets the
    // same null as after Esc.
    EXPECT_EQ(plain.exec_at_mouse_Pos(), nullptr);
}

TEST(XMenu, DelayedEntryRunsOnceAfterTheMenuIsGone) {
    // The action is owned by this widget, so it is still alive, with its pending run, once the
    // menu is deleted.
    auto owner = std::make_unique<QWidget>();
    auto* menu = new XMenu("Menu", owner.get());
    vek::XAction* later = menu->createAction("Later", false, false, true, 200);
    // The clock starts in the key press that chooses the entry, before the entry arms its
    // timer (a slot of triggered runs after the entry's own, which arms it): load only makes
    // the run later than measured.
    QElapsedTimer clock;
    // Both times start at -1, meaning that it has not happened.
    qint64 triggered = -1;
    qint64 after = -1;
    // Answers -1 as long as the clock has not been started, so a trigger that came before the
    // choosing key would leave a negative time and fail the check below.
    const auto elapsed = [&clock] { return clock.isValid() ? clock.elapsed() : -1; };
    QObject::connect(later, &QAction::triggered, [&] { triggered = elapsed(); });
    int ran = 0;
    *later += [&] {
        ++ran;
        after = elapsed();
    };
    // The clock starts between the Down and the Return key, that is, after the menu has opened but
    // before the entry is triggered.
    answerPopup(true, [&clock] { clock.start(); });
    EXPECT_EQ(menu->exec_at_mouse_Pos(), later);
    // Not yet run when the menu is gone, run once afterwards.
    delete menu;
    // No events are processed between the end of the menu's loop and this check, so a pending
    // timer cannot slip in.
    EXPECT_EQ(ran, 0);
    QTRY_COMPARE_WITH_TIMEOUT(ran, 1, 3000);
    EXPECT_GE(triggered, 0);  // chosen by that key, not before it
    // The delay of 200 ms less 5 % gives 190.
    EXPECT_GE(after, 190);    // a coarse timer may fire up to 5 % early
    // Waits longer than another full delay of 200 ms, so a timer that repeated would show up as a
    // second run.
    QTest::qWait(300);
    EXPECT_EQ(ran, 1);
}

TEST(XMenu, MenuScreenshot) {
    XMenu menu("Results", nullptr);
    menu.createAction("Show in folder", false, false, true, 0);
    menu.createAction("Wrap lines", true, true, true, 0);
    menu.createAction("Delete file", false, false, false, 0);
    menu.createActionTT("Copy path", false, false, true, "Copies the full path", 0);
    XMenu* sub = menu.createSubMenu("Open with");
    sub->createAction("Text viewer", false, false, true, 0);
    const QImage image = vektest::grabScreen(&menu, "menu");
    ASSERT_FALSE(vektest::isBlank(image));
    EXPECT_GE(vektest::colourCount(image), 3);
    QStringList texts;
    for (QAction* a : menu.actions()) texts << a->text();
    // The sub-menu counts as one entry of its parent, in order of creation; its own entry "Text
    // viewer" does not appear here.
    EXPECT_EQ(texts, (QStringList{"Show in folder", "Wrap lines", "Delete file", "Copy path",
                                  "Open with"}));
    EXPECT_TRUE(menu.actions().at(1)->isChecked());
    EXPECT_FALSE(menu.actions().at(2)->isEnabled());
    EXPECT_EQ(menu.actions().at(3)->toolTip(), "Copies the full path");
    EXPECT_EQ(menu.actions().at(4)->menu(), sub);
    // Every entry lies inside the picture.
    for (QAction* a : menu.actions())
        EXPECT_TRUE(QRect(QPoint(0, 0), image.size()).contains(menu.actionGeometry(a)))
            << a->text().toStdString();
}

TEST(XMenu, SubMenusAreFrameworkMenusWithToolTipsOn) {
    QWidget owner;
    XMenu menu("Main", &owner);
    XMenu* plain = menu.createSubMenu("Plain");
    XMenu* iconed = menu.createSubMenu(redIcon(), "Iconed");
    QMenu toolkit;
    XMenu* onToolkit = XMenu::createSubMenu(&toolkit, "On toolkit");
    XMenu* onToolkitIcon = XMenu::createSubMenu(&toolkit, redIcon(), "With icon");
    for (XMenu* sub : {plain, iconed}) {
        // Unlike an action, a sub-menu belongs to the very menu it was created in, even though
        // that menu has a parent of its own.
        EXPECT_EQ(sub->parent(), &menu);
        EXPECT_TRUE(sub->is_enabled_tool_tips());
    }
    EXPECT_EQ(plain->title(), "Plain");
    EXPECT_FALSE(iconed->icon().isNull());
    EXPECT_TRUE(plain->icon().isNull());
    ASSERT_EQ(menu.actions().size(), 2);
    // The action that opens a sub-menu is appended to the parent menu, so the index follows the
    // order of the calls.
    EXPECT_EQ(menu.actions().at(0)->menu(), plain);
    EXPECT_EQ(menu.actions().at(1)->menu(), iconed);
    EXPECT_EQ(toolkit.actions().at(0)->menu(), onToolkit);
    EXPECT_EQ(toolkit.actions().at(1)->menu(), onToolkitIcon);
    EXPECT_EQ(onToolkit->parent(), &toolkit);

    XMenuBar bar;
    XMenu* file = bar.createMenu("File");
    EXPECT_EQ(file->parent(), &bar);
    EXPECT_EQ(file->title(), "File");
    ASSERT_EQ(bar.actions().size(), 1);
    EXPECT_EQ(bar.actions().at(0)->menu(), file);
    // A menu bar carries its own tool-tip switch, on from the start like that of the sub-menus
    // above.
    EXPECT_TRUE(bar.is_enabled_tool_tips());
    bar.enable_tool_tips(false);
    EXPECT_FALSE(bar.is_enabled_tool_tips());
}

// Shows the menu, makes the action active and sends a tool-tip event; the shown tip or empty.
QString toolTipShownFor(QMenu& menu, QAction* action) {
    QToolTip::hideText();  // fades out: wait until it is gone
    // Gives up after 100 rounds of 20 ms, about two seconds. A tip left over from the previous
    // call would otherwise be taken for the answer to this one.
    for (int i = 0; i < 100 && QToolTip::isVisible(); ++i) QTest::qWait(20);
    menu.popup(QPoint(50, 50));
    // This text equals neither the empty string nor a tip used in the tests, so a menu that never
    // appeared fails the comparison even where no tip is expected.
    if (!QTest::qWaitForWindowExposed(&menu)) return "not exposed";
    menu.setActiveAction(action);
    const QRect r = menu.actionGeometry(action);
    // The event carries the same point twice, in the menu's coordinates and in those of the
    // screen; the centre of the entry lies clear of its neighbours.
    QHelpEvent help(QEvent::ToolTip, r.center(), menu.mapToGlobal(r.center()));
    // sendEvent delivers before it returns, so the tip can be read right afterwards without
    // waiting.
    QCoreApplication::sendEvent(&menu, &help);
    const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
    menu.hide();
    QToolTip::hideText();
    return shown;
}

TEST(XMenu, ShowsOnlyDistinctToolTipsWhileTheSwitchIsOn) {
    XMenu menu;
    // An action without a tip answers its text as the tip, so this entry and the next look alike
    // to the menu: tip and text are equal, and nothing is shown.
    QAction* none = menu.addAction("No tip");
    QAction* same = menu.addAction("Same");
    same->setToolTip("Same");
    QAction* distinct = menu.addAction("Distinct");
    distinct->setToolTip("Explains the entry");
    EXPECT_EQ(toolTipShownFor(menu, none), "");
    EXPECT_EQ(toolTipShownFor(menu, same), "");
    EXPECT_EQ(toolTipShownFor(menu, distinct), "Explains the entry");
    // The same entry that has just shown its tip now shows none, so it is the switch that makes
    // the difference.
    menu.enable_tool_tips(false);
    EXPECT_EQ(toolTipShownFor(menu, distinct), "");
}

TEST(XTray, ActivationReasonsFireTheirLists) {
    struct Row {
        QSystemTrayIcon::ActivationReason reason;
        const char* trace;
        int trigger, doubleClick, middle, context;
    };
    // The numbers say how often each list fires. An unknown reason fires none of the four but
    // still has a trace line of its own.
    const Row rows[] = {
        {QSystemTrayIcon::Trigger, "XTray::iconActivated, Trigger", 1, 0, 0, 0},
        {QSystemTrayIcon::DoubleClick, "XTray::iconActivated, DoubleClick", 0, 1, 0, 0},
        {QSystemTrayIcon::MiddleClick, "XTray::iconActivated, MiddleClick", 0, 0, 1, 0},
        {QSystemTrayIcon::Context, "XTray::iconActivated, Context", 0, 0, 0, 1},
        {QSystemTrayIcon::Unknown, "XTray::iconActivated, Default", 0, 0, 0, 0},
    };
    vektest::CaptureLogger log;
    for (bool debug : {false, true}) {
        // The flag is static and holds for every tray icon, so it is set once for each pass over
        // the rows.
        vek::XTray::atomicFlagDebug = debug;
        for (const Row& row : rows) {
            SCOPED_TRACE(row.trace);
            // Flushing first brings in lines still on their way, so that clearing removes them and
            // they cannot be counted for this row.
            log.flush();
            log->clear();
            // A new icon for each row, so listeners from earlier rows cannot fire again.
            vek::XTray tray;
            int trigger = 0, doubleClick = 0, middle = 0, context = 0;
            tray.listenerTrigger += [&] { ++trigger; };
            tray.listenerDoubleClick += [&] { ++doubleClick; };
            tray.listenerMiddleClick += [&] { ++middle; };
            tray.listenerContext += [&] { ++context; };
            // Emits the toolkit's signal directly, which needs neither a visible icon nor a
            // desktop with a tray.
            emit tray.activated(row.reason);
            EXPECT_EQ(trigger, row.trigger);
            EXPECT_EQ(doubleClick, row.doubleClick);
            EXPECT_EQ(middle, row.middle);
            EXPECT_EQ(context, row.context);
            log.flush();
            // The lists fire in both passes, but the trace line is written only while the flag is
            // on.
            EXPECT_EQ(log->count(row.trace), debug ? 1 : 0);
        }
    }
    // Static state would otherwise carry over into later tests.
    vek::XTray::atomicFlagDebug = false;
}

TEST(XTray, SetIconFromSvgOrImageAndKeepsItOnFailure) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The upper-case ending checks that the picture loads whatever the case of its suffix.
    const QString svg = dir.filePath("tray.SVG");
    {
        // The block closes the file at its end, so the content is written out before set_icon
        // reads it.
        QFile file(svg);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
            "<rect width='10' height='10' fill='#00ff00'/></svg>");
    }
    const QString png = dir.filePath("tray.png");
    {
        QPixmap pixmap(8, 8);
        pixmap.fill(Qt::blue);
        ASSERT_TRUE(pixmap.save(png));
    }
    vektest::CaptureLogger log;
    vek::XTray tray;
    tray.set_icon(svg, QSize(32, 32));
    ASSERT_FALSE(tray.icon().isNull());
    QImage image = tray.icon().pixmap(32, 32).toImage();
    // The drawing is 10 by 10. QIcon does not enlarge a pixmap beyond its own size, so getting 32
    // by 32 shows that the drawing was rendered at the size asked for.
    EXPECT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(QColor(image.pixel(16, 16)), QColor(0, 255, 0));

    tray.set_icon(png, QSize(16, 16));
    image = tray.icon().pixmap(16, 16).toImage();
    // The file holds 8 by 8 pixels, numbered 0 to 7, so the pixel at (8, 8) exists only because
    // set_icon scaled the picture up to 16 by 16.
    EXPECT_EQ(QColor(image.pixel(8, 8)), QColor(Qt::blue));

    // A file that cannot be loaded leaves the previous icon in place, hence the blue pixel again,
    // and writes one log line.
    tray.set_icon(dir.filePath("missing.png"), QSize(16, 16));
    image = tray.icon().pixmap(16, 16).toImage();
    EXPECT_EQ(QColor(image.pixel(8, 8)), QColor(Qt::blue));
    log.flush();
    EXPECT_EQ(log->count("XTray::set_icon, no picture from"), 1);
}

}  // namespace
