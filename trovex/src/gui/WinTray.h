#pragma once
// The program's one tray icon: quit, new window, reset of the configuration, and one entry per
// registered window that shows or hides it. Its watch timer ends the program once no window
// is left.
#include "vek/plind/XTray.h"

#include <QIcon>

namespace vek {
class XMenu;
class XTimer;
}  // namespace vek

namespace trovex {

class WinTray : public vek::XTray {
public:
    ~WinTray() override;

    static WinTray* instance();
    static bool exists();
    static void deleteInstance();

    vek::XMenu* getMenu() const { return menu; }
    vek::XTimer* getTimerWatch() const { return timerWatch; }
    const QIcon& getIconShow() const { return iconShow; }
    const QIcon& getIconHide() const { return iconHide; }

    // Ends the program when no framework window (the log window aside) is left.
    static void watch_windows();
    // "Reset Configuration": asks, then restarts on a configuration rebuilt from defaults.
    static void confirm_reset();

private:
    WinTray();

    vek::XTimer* timerWatch;
    vek::XMenu* menu;
    QIcon iconShow;
    QIcon iconHide;
};

}  // namespace trovex
