#pragma once
// The framework's menu and menu bar: sub-menus of their own class, and the tool tips of their
// actions shown while the switch is on.
#include "vek/plind/PlindExport.h"

#include <QMenu>
#include <QMenuBar>

class QIcon;
class QMenuPrivate;

namespace vek {

class XAction;

class VEK_PLIND_EXPORT XMenu : public QMenu {
    Q_OBJECT
public:
    XMenu();
    explicit XMenu(QWidget* parent);
    XMenu(const QString& title, QWidget* parent);
    ~XMenu() override;

    void enable_tool_tips(bool on) { toolTipsEnabled = on; }
    bool is_enabled_tool_tips() const { return toolTipsEnabled; }

    // A framework action added to the menu: checkable (and checked, when both are asked),
    // enabled, and running its listeners that many milliseconds after the trigger.
    XAction* createAction(const QString& text, bool checkable, bool checked, bool enabled,
                          unsigned long long waitMilliseconds);
    XAction* createAction(const QIcon& icon, const QString& text, bool checkable, bool checked,
                          bool enabled, unsigned long long waitMilliseconds);
    static XAction* createAction(QMenu* menu, const QString& text, bool checkable, bool checked,
                                 bool enabled, unsigned long long waitMilliseconds);
    static XAction* createAction(QMenu* menu, const QIcon& icon, const QString& text,
                                 bool checkable, bool checked, bool enabled,
                                 unsigned long long waitMilliseconds);
    // The tool tip only when it is not empty.
    XAction* createActionTT(const QString& text, bool checkable, bool checked, bool enabled,
                            const QString& toolTip, unsigned long long waitMilliseconds);

    XMenu* createSubMenu(const QString& title);
    XMenu* createSubMenu(const QIcon& icon, const QString& title);
    static XMenu* createSubMenu(QMenu* menu, const QString& title);
    static XMenu* createSubMenu(QMenu* menu, const QIcon& icon, const QString& title);

    // Runs the menu modally at the mouse; the chosen framework action, null when dismissed or
    // when a plain toolkit action was chosen.
    XAction* exec_at_mouse_Pos();

protected:
    // Over the toolkit's private menu data, for a menu class that brings its own (built with
    // the toolkit's private headers; this one needs none).
    XMenu(QMenuPrivate& dd, QWidget* parent);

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
