#pragma once
// The framework's menu and menu bar: sub-menus of their own class, and the tool tips of their
// actions shown while the switch is on.
#include "vek/plind/PlindExport.h"

#include <QMenu>
#include <QMenuBar>

class QIcon;

namespace vek {

class VEK_PLIND_EXPORT XMenu : public QMenu {
    Q_OBJECT
public:
    XMenu();
    explicit XMenu(QWidget* parent);
    XMenu(const QString& title, QWidget* parent);
    ~XMenu() override;

    void enable_tool_tips(bool on) { toolTipsEnabled = on; }
    bool is_enabled_tool_tips() const { return toolTipsEnabled; }

    XMenu* createSubMenu(const QString& title);
    XMenu* createSubMenu(const QIcon& icon, const QString& title);
    static XMenu* createSubMenu(QMenu* menu, const QString& title);
    static XMenu* createSubMenu(QMenu* menu, const QIcon& icon, const QString& title);

protected:
    bool event(QEvent* e) override;

private:
    bool toolTipsEnabled = true;
};

class VEK_PLIND_EXPORT XMenuBar : public QMenuBar {
    Q_OBJECT
public:
    XMenuBar();
    explicit XMenuBar(QWidget* parent);
    ~XMenuBar() override;

    void enable_tool_tips(bool on) { toolTipsEnabled = on; }
    bool is_enabled_tool_tips() const { return toolTipsEnabled; }

    XMenu* createMenu(const QString& title);

protected:
    bool event(QEvent* e) override;

private:
    bool toolTipsEnabled = true;
};

}  // namespace vek
