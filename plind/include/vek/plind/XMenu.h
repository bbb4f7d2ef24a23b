#pragma once
// The framework's menu and menu bar; both show the tool tips of their actions while the
// switch is on.
#include "vek/plind/PlindExport.h"

#include <QMenu>
#include <QMenuBar>

namespace vek {

class VEK_PLIND_EXPORT XMenu : public QMenu {
    Q_OBJECT
public:
    XMenu();
    explicit XMenu(QWidget* parent);
    XMenu(const QString& title, QWidget* parent);
    ~XMenu() override;

    void enable_tool_tips(bool on) { _toolTips = on; }
    bool is_enabled_tool_tips() const { return _toolTips; }

private:
    bool _toolTips = true;
};

class VEK_PLIND_EXPORT XMenuBar : public QMenuBar {
    Q_OBJECT
public:
    explicit XMenuBar(QWidget* parent = nullptr);
    ~XMenuBar() override;

    void enable_tool_tips(bool on) { _toolTips = on; }
    bool is_enabled_tool_tips() const { return _toolTips; }

private:
    bool _toolTips = true;
};

}  // namespace vek
