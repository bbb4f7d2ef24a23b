#include "vek/plind/XMenu.h"

#include <QAction>
#include <QHelpEvent>
#include <QIcon>
#include <QToolTip>

namespace vek {

namespace {
// The toolkit answers the text as tool tip when none was set: only a distinct one is shown.
void showActionToolTip(QEvent* e, QAction* active) {
    if (active == nullptr) return;
    const QString tip = active->toolTip();
    if (tip.isEmpty() || tip == active->text()) return;
    QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), tip);
}
}  // namespace

XMenu::XMenu() = default;

XMenu::XMenu(QWidget* parent) : QMenu(parent) {}

XMenu::XMenu(const QString& title, QWidget* parent) : QMenu(title, parent) {}

XMenu::~XMenu() = default;

XMenu* XMenu::createSubMenu(const QString& title) { return createSubMenu(this, title); }

XMenu* XMenu::createSubMenu(const QIcon& icon, const QString& title) {
    return createSubMenu(this, icon, title);
}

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
