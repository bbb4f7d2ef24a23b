// Menus and menu bars of the framework (sub-menus, tool tips of their entries) and the tray
// icon's activation lists.
#include "CaptureAppender.h"
#include "QtPrint.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XTray.h"

#include <QAction>
#include <QHelpEvent>
#include <QIcon>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>

using vek::XMenu;
using vek::XMenuBar;

namespace {

QIcon redIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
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
        EXPECT_EQ(sub->parent(), &menu);
        EXPECT_TRUE(sub->is_enabled_tool_tips());
    }
    EXPECT_EQ(plain->title(), "Plain");
    EXPECT_FALSE(iconed->icon().isNull());
    EXPECT_TRUE(plain->icon().isNull());
    ASSERT_EQ(menu.actions().size(), 2);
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
    EXPECT_TRUE(bar.is_enabled_tool_tips());
    bar.enable_tool_tips(false);
    EXPECT_FALSE(bar.is_enabled_tool_tips());
}

// Shows the menu, makes the action active and sends a tool-tip event; the shown tip or empty.
QString toolTipShownFor(QMenu& menu, QAction* action) {
    QToolTip::hideText();  // fades out: wait until it is gone
    for (int i = 0; i < 100 && QToolTip::isVisible(); ++i) QTest::qWait(20);
    menu.popup(QPoint(50, 50));
    if (!QTest::qWaitForWindowExposed(&menu)) return "not exposed";
    menu.setActiveAction(action);
    const QRect r = menu.actionGeometry(action);
    QHelpEvent help(QEvent::ToolTip, r.center(), menu.mapToGlobal(r.center()));
    QCoreApplication::sendEvent(&menu, &help);
    const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
    menu.hide();
    QToolTip::hideText();
    return shown;
}

TEST(XMenu, ShowsOnlyDistinctToolTipsWhileTheSwitchIsOn) {
    XMenu menu;
    QAction* none = menu.addAction("No tip");
    QAction* same = menu.addAction("Same");
    same->setToolTip("Same");
    QAction* distinct = menu.addAction("Distinct");
    distinct->setToolTip("Explains the entry");
    EXPECT_EQ(toolTipShownFor(menu, none), "");
    EXPECT_EQ(toolTipShownFor(menu, same), "");
    EXPECT_EQ(toolTipShownFor(menu, distinct), "Explains the entry");
    menu.enable_tool_tips(false);
    EXPECT_EQ(toolTipShownFor(menu, distinct), "");
}

TEST(XTray, ActivationReasonsFireTheirLists) {
    struct Row {
        QSystemTrayIcon::ActivationReason reason;
        const char* trace;
        int trigger, doubleClick, middle, context;
    };
    const Row rows[] = {
        {QSystemTrayIcon::Trigger, "XTray::iconActivated, Trigger", 1, 0, 0, 0},
        {QSystemTrayIcon::DoubleClick, "XTray::iconActivated, DoubleClick", 0, 1, 0, 0},
        {QSystemTrayIcon::MiddleClick, "XTray::iconActivated, MiddleClick", 0, 0, 1, 0},
        {QSystemTrayIcon::Context, "XTray::iconActivated, Context", 0, 0, 0, 1},
        {QSystemTrayIcon::Unknown, "XTray::iconActivated, Default", 0, 0, 0, 0},
    };
    vektest::CaptureLogger log;
    for (bool debug : {false, true}) {
        vek::XTray::atomicFlagDebug = debug;
        for (const Row& row : rows) {
            SCOPED_TRACE(row.trace);
            log.flush();
            log->clear();
            vek::XTray tray;
            int trigger = 0, doubleClick = 0, middle = 0, context = 0;
            tray.listenerTrigger += [&] { ++trigger; };
            tray.listenerDoubleClick += [&] { ++doubleClick; };
            tray.listenerMiddleClick += [&] { ++middle; };
            tray.listenerContext += [&] { ++context; };
            emit tray.activated(row.reason);
            EXPECT_EQ(trigger, row.trigger);
            EXPECT_EQ(doubleClick, row.doubleClick);
            EXPECT_EQ(middle, row.middle);
            EXPECT_EQ(context, row.context);
            log.flush();
            EXPECT_EQ(log->count(row.trace), debug ? 1 : 0);
        }
    }
    vek::XTray::atomicFlagDebug = false;
}

TEST(XTray, SetIconFromSvgOrImageAndKeepsItOnFailure) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString svg = dir.filePath("tray.SVG");
    {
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
    EXPECT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(QColor(image.pixel(16, 16)), QColor(0, 255, 0));

    tray.set_icon(png, QSize(16, 16));
    image = tray.icon().pixmap(16, 16).toImage();
    EXPECT_EQ(QColor(image.pixel(8, 8)), QColor(Qt::blue));

    tray.set_icon(dir.filePath("missing.png"), QSize(16, 16));
    image = tray.icon().pixmap(16, 16).toImage();
    EXPECT_EQ(QColor(image.pixel(8, 8)), QColor(Qt::blue));
    log.flush();
    EXPECT_EQ(log->count("XTray::set_icon, no picture from"), 1);
}

}  // namespace
