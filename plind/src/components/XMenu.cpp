/*
 * Builds menu entries and submenus with one call each, for an XMenu itself or for a plain QMenu
 * passed in, and shows tool tips for entries of menus and menu bars. The action creators share one
 * helper that creates, configures and inserts the action, so a change there reaches them all.
 * Submenus and the menus of a bar become children of the widget they are added to. Both event
 * handlers show the tip first and then hand the event to the Qt base class.
 */
#include "vek/plind/XMenu.h"

#include "vek/plind/XAction.h"

#include <QAction>
#include <QCursor>
#include <QHelpEvent>
#include <QIcon>
#include <QToolTip>

namespace vek {

namespace {
// The toolkit answers the text as tool tip when none was set: only a distinct one is shown.
void showActionToolTip(QEvent* e, QAction* active) {
    // Null when no entry is highlighted under the pointer.
    if (active == nullptr) return;
    const QString tip = active->toolTip();
    if (tip.isEmpty() || tip == active->text()) return;
    // The cast holds because both callers test for QEvent::ToolTip before they call.
    QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), tip);
}

// A null icon pointer means no icon, which lets the overloads with and without icon share this
// code. The checked argument has no effect unless checkable is set too.
XAction* newAction(QMenu* menu, const QIcon* icon, const QString& text, bool checkable,
                   bool checked, bool enabled, unsigned long long waitMilliseconds) {
    // A menu without parent widget keeps its actions itself, so they go with it.
    QObject* owner = menu->parentWidget();
    if (owner == nullptr) owner = menu;
    auto* action = new XAction(owner, text, std::function<void()>());
    if (icon != nullptr) action->setIcon(*icon);
    if (checkable) {
        action->setCheckable(true);
        if (checked) action->setChecked(true);
    }
    action->setWaitAsync_Milliseconds(waitMilliseconds);
    menu->addAction(action);
    action->setEnabled(enabled);
    return action;
}
}  // namespace

XMenu::XMenu() = default;

XMenu::XMenu(QWidget* parent) : QMenu(parent) {}

XMenu::XMenu(const QString& title, QWidget* parent) : QMenu(title, parent) {}

XMenu::XMenu(QMenuPrivate& dd, QWidget* parent) : QMenu(dd, parent) {}

XMenu::~XMenu() = default;

XAction* XMenu::createAction(const QString& text, bool checkable, bool checked, bool enabled,
                             unsigned long long waitMilliseconds) {
    return newAction(this, nullptr, text, checkable, checked, enabled, waitMilliseconds);
}

XAction* XMenu::createAction(const QIcon& icon, const QString& text, bool checkable, bool checked,
                             bool enabled, unsigned long long waitMilliseconds) {
    return newAction(this, &icon, text, checkable, checked, enabled, waitMilliseconds);
}

// Works on the menu passed in and not on this object, so a plain QMenu can get XAction entries as
// well.
XAction* XMenu::createAction(QMenu* menu, const QString& text, bool checkable, bool checked,
                             bool enabled, unsigned long long waitMilliseconds) {
    return newAction(menu, nullptr, text, checkable, checked, enabled, waitMilliseconds);
}

XAction* XMenu::createAction(QMenu* menu, const QIcon& icon, const QString& text, bool checkable,
                             bool checked, bool enabled, unsigned long long waitMilliseconds) {
    return newAction(menu, &icon, text, checkable, checked, enabled, waitMilliseconds);
}

// An empty toolTip leaves the default of the action in place.
XAction* XMenu::createActionTT(const QString& text, bool checkable, bool checked, bool enabled,
                               const QString& toolTip, unsigned long long waitMilliseconds) {
    XAction* action = newAction(this, nullptr, text, checkable, checked, enabled, waitMilliseconds);
    if (!toolTip.isEmpty()) action->setToolTip(toolTip);
    return action;
}

// Blocks until the menu closes. The result is null when nothing was chosen, and also when the
// chosen action is not an XAction.
XAction* XMenu::exec_at_mouse_Pos() { return dynamic_cast<XAction*>(exec(QCursor::pos())); }

XMenu* XMenu::createSubMenu(const QString& title) { return createSubMenu(this, title); }

XMenu* XMenu::createSubMenu(const QIcon& icon, const QString& title) {
    return createSubMenu(this, icon, title);
}

// QMenu::addMenu takes no ownership; the submenu is deleted with the menu because that is its
// parent.
XMenu* XMenu::createSubMenu(QMenu* menu, const QString& title) {
    auto* sub = new XMenu(title, menu);
    menu->addMenu(sub);
    return sub;
}

XMenu* XMenu::createSubMenu(QMenu* menu, const QIcon& icon, const QString& title) {
    auto* sub = new XMenu(title, menu);
    sub->setIcon(icon);
    menu->addMenu(sub);
    return sub;
}

bool XMenu::event(QEvent* e) {
    if (toolTipsEnabled && e->type() == QEvent::ToolTip) showActionToolTip(e, activeAction());
    return QMenu::event(e);
}

XMenuBar::XMenuBar() = default;

XMenuBar::XMenuBar(QWidget* parent) : QMenuBar(parent) {}

XMenuBar::~XMenuBar() = default;

// The bar is the parent and deletes the menu, since addMenu alone would not.
XMenu* XMenuBar::createMenu(const QString& title) {
    auto* menu = new XMenu(title, this);
    addMenu(menu);
    return menu;
}

bool XMenuBar::event(QEvent* e) {
    if (toolTipsEnabled && e->type() == QEvent::ToolTip) showActionToolTip(e, activeAction());
    return QMenuBar::event(e);
}

}  // namespace vek
