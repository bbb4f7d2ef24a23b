/*
 * Builds the tray icon and its fixed menu, and keeps a timer that ends the program when no window
 * is left. One instance is made on first use and shared; windows add their own entries to its menu
 * below the last separator. Restarting and starting the watch are both put off through the GUI
 * thread.
 */
#include "gui/WinTray.h"

#include "gui/WinFinder.h"
#include "gui/WindowBase.h"

#include "vek/plind/Vekron.h"
#include "vek/plind/XAction.h"
#include "vek/plind/XBox.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XTools.h"

#include "vek/Logger.h"
#include "vek/XTimer.h"
#include "vek/inline/Logger_inline.h"

#include <QSize>

namespace trovex {

namespace {

// Null means there is no tray; instance() would then make one, so code that only cleans up asks
// exists() first.
WinTray* theTray = nullptr;

QString themed(const QString& name) {
    return QStringLiteral(":/trx/icons/") +
           (vek::XTools::isVekStyleDark() ? QStringLiteral("dark/") : QString()) + name;
}

}  // namespace

WinTray* WinTray::instance() {
    if (theTray == nullptr) theTray = new WinTray();
    return theTray;
}

bool WinTray::exists() { return theTray != nullptr; }

void WinTray::deleteInstance() {
    WinTray* tray = theTray;
    // Cleared before the delete, so that anything running during destruction sees no tray instead
    // of a half-destroyed one.
    theTray = nullptr;
    delete tray;
}

WinTray::WinTray()
    : timerWatch(new vek::XTimer(this)),
      menu(new vek::XMenu()),
      iconShow(themed(QStringLiteral("show.svg"))),
      iconHide(themed(QStringLiteral("hide.svg"))) {
    setContextMenu(menu);
    set_icon(QStringLiteral(":/trx/icons/find3.svg"), QSize(64, 64));

    *menu->createAction(QIcon(QStringLiteral(":/trx/icons/close.svg")), QStringLiteral("Quit"),
                        false, false, true, 200) += []() { WinFinder::quit_application(); };
    menu->addSeparator();
    *menu->createAction(QIcon(themed(QStringLiteral("find.svg"))), QStringLiteral("New Window"),
                        false, false, true, 200) += []() { WinFinder::new_win(QString()); };
    menu->addSeparator();
    *menu->createAction(QIcon(QStringLiteral(":/trx/icons/reset.svg")),
                        QStringLiteral("Reset Configuration"), false, false, true, 200) +=
        []() { WinTray::confirm_reset(); };

    timerWatch->setInterval(500);
    timerWatch->listenerTimeout = []() { WinTray::watch_windows(); };
    // The start is delayed because a tick before the first window is registered would find none
    // and end the program. The guarded pointer covers a tray deleted in the meantime.
    QPointer<vek::XTimer> timer(timerWatch);
    vek::XTools::run_in_gui_thread(
        [timer]() {
            if (timer) timer->start();
        },
        1000);
    menu->addSeparator();
}

WinTray::~WinTray() {
    vek::logDebugF("WinTray::~WinTray");
    timerWatch->stop();
    // The window entries belong to the menu; their windows keep guarded pointers to them.
    delete menu;
    // Covers a tray deleted directly; after deleteInstance the pointer is already null.
    if (theTray == this) theTray = nullptr;
}

void WinTray::watch_windows() {
    if (vek::XTools::getAbstractWindows(false, true).empty()) WinFinder::quit_the_app();
}

void WinTray::confirm_reset() {
    const auto answer = vek::XBox::ask_yes_no(
        nullptr, QStringLiteral("Reset Config"),
        QStringLiteral("Reset Trovex Configuration\nConfirm to bring Trovex\nto initial state and "
                       "restart program"));
    // Any answer other than yes leaves the configuration as it is.
    if (answer != vek::XBox::YES) return;
    vek::XTools::run_in_gui_thread(
        []() {
            // The reset has to come before the restart, so that the new run starts from the
            // default configuration.
            vek::Vekron::set_config_to_initial_state();
            vek::XTools::reboot_program();
        },
        1000);
}

}  // namespace trovex
