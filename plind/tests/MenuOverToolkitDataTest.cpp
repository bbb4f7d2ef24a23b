// The framework menu built over the toolkit's private menu data, as a menu class with data of
// its own builds it.
#include "menudata/ToolkitMenuData.h"
#include "vek/plind/XAction.h"
#include "vek/plind/XMenu.h"

#include <QAction>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

#include <gtest/gtest.h>

#ifdef VEK_HAVE_TOOLKIT_MENU_DATA
namespace {

class MenuOverData : public vek::XMenu {
public:
    MenuOverData(QMenuPrivate* menuData, QWidget* parent) : XMenu(*menuData, parent) {}
};

}  // namespace
#endif

TEST(XMenu, BuildsOverTheToolkitsPrivateMenuData) {
#ifndef VEK_HAVE_TOOLKIT_MENU_DATA
    GTEST_SKIP() << "the toolkit's private menu data cannot be built here: its private headers "
                    "are missing (Debian: qtbase5-private-dev) or do not link";
#else
    QWidget owner;
    QMenuPrivate* data = vektest::newToolkitMenuData();
    MenuOverData menu(data, &owner);
    EXPECT_EQ(vektest::toolkitMenuDataOf(&menu), data);
    EXPECT_TRUE(menu.is_enabled_tool_tips());
    // A complete toolkit menu: a pop-up child of its parent, with the action that opens it.
    EXPECT_EQ(menu.parentWidget(), &owner);
    EXPECT_TRUE(menu.windowFlags().testFlag(Qt::Popup));
    menu.setTitle("Over data");
    ASSERT_NE(menu.menuAction(), nullptr);
    EXPECT_EQ(menu.menuAction()->menu(), &menu);
    EXPECT_EQ(menu.menuAction()->text(), "Over data");

    // The switch drives the framework's tool tips as on every other menu.
    QAction* action = menu.createActionTT("Entry", false, false, true, "Explains the entry", 0);
    menu.setActiveAction(action);
    const QRect r = menu.actionGeometry(action);
    QHelpEvent help(QEvent::ToolTip, r.center(), menu.mapToGlobal(r.center()));
    QCoreApplication::sendEvent(&menu, &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "Explains the entry");
    QToolTip::hideText();
#endif
}
