/*
 * Gives a window its entry in the tray menu and keeps that entry in step with it. setupTray
 * creates the entry and hooks the shown, hidden and closed listeners; these update its text and
 * icon or remove it. Guarded pointers are used on both sides, because window, tray and entry can
 * each go first. The help and about pages are picked by the current language.
 */
#include "gui/WindowBase.h"

#include "gui/WinTray.h"

#include "vek/plind/XAction.h"
#include "vek/plind/XBrowserWindow.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XTools.h"

#include "vek/GuiThread.h"
#include "vek/Logger.h"
#include "vek/inline/Logger_inline.h"

#include <QCloseEvent>

namespace trovex {

QString icon_path(const QString& name) {
    return QStringLiteral(":/trx/icons/") +
           (vek::XTools::isVekStyleDark() ? QStringLiteral("dark/") : QString()) + name;
}

WindowBase::WindowBase(QWidget* parent) : vek::XMainWindow(parent) { setDeleteOnClose(true); }

WindowBase::~WindowBase() {
    vek::logDebugF("WindowBase::~WindowBase");
    // A window destroyed without a close (its owner deleted it) leaves no entry behind that
    // would point to it.
    removeTrayEntry();
}

// Reached from both the close listener and the destructor. Deleting the action nulls the guarded
// pointer, so the second call returns at once, as it does when the tray's menu has already deleted
// the entry.
void WindowBase::removeTrayEntry() {
    if (actionShow.isNull()) return;
    // Asking exists() first keeps a closing window from creating a new tray just to remove an
    // entry from it.
    if (WinTray::exists()) WinTray::instance()->getMenu()->removeAction(actionShow);
    delete actionShow.data();
}

// Built from two virtual calls, so each window kind supplies its own parts: a properties window on
// /tmp/a.txt gives "Properties /tmp/a.txt".
QString WindowBase::trayText() const {
    return QStringLiteral("%1 %2").arg(shortTypeName(), currentFile().absoluteFilePath());
}

void WindowBase::setupTray() {
    vek::logDebugF("WindowBase::setupTray");
    if (!actionShow.isNull()) {
        vek::logErrorF("WindowBase::setupTray, actionShow already exists");
        return;
    }
    WinTray* tray = WinTray::instance();
    // The entry starts without text; the first shown or hidden event fills it in, by which time
    // the window may have its file.
    actionShow = vek::XMenu::createAction(tray->getMenu(), tray->getIconHide(), QString(), false,
                                          false, true, 200);
    QPointer<WindowBase> self(this);
    *actionShow += [self]() {
        if (self) self->setVisible(!self->isVisible());
    };
    listenerShown += [self]() {
        vek::qt::run_in_Gui_Thread(
            [self]() {
                // Tested again inside the queued call, since the window or its entry may vanish
                // between the event and this point.
                if (!self || self->actionShow.isNull()) return;
                self->actionShow->setText(self->trayText());
                if (WinTray::exists())
                    self->actionShow->setIcon(WinTray::instance()->getIconHide());
            },
            0);
    };
    listenerHidden += [self]() {
        vek::qt::run_in_Gui_Thread(
            [self]() {
                if (!self || self->actionShow.isNull()) return;
                self->actionShow->setText(self->trayText());
                if (WinTray::exists())
                    self->actionShow->setIcon(WinTray::instance()->getIconShow());
            },
            0);
    };
    // The entry leaves only with a close that is accepted: a refused close keeps the window.
    listenerClosed += [self]() {
        if (self) self->removeTrayEntry();
    };
    tray->listenerTrigger = []() { vek::logDebugF("WindowBase::setupTray, trigger"); };
    // The icon appears in the tray with the first window that registers; later windows find it
    // visible.
    if (!tray->isVisible()) tray->setVisible(true);
}

void WindowBase::closeEvent(QCloseEvent* event) { vek::XMainWindow::closeEvent(event); }

void WindowBase::aboutProgram() {
    // With the language "en" the page is ":/trx/html/index.en.html".
    const QString page = QStringLiteral(":/trx/html/index.%1.html").arg(vek::XTools::lang);
    vek::XBrowserWindow::showHelp(this, page, page, QStringLiteral("About Trovex"),
                                  vek::XBrowserWindow::BROWSER_ONLY, true);
}

void WindowBase::helpProgram() {
    const QString page = QStringLiteral(":/trx/html/index.%1.html").arg(vek::XTools::lang);
    vek::XBrowserWindow::showHelp(this, page, QString(), QStringLiteral("About Trovex"),
                                  vek::XBrowserWindow::OK_BUTTON, true);
}

}  // namespace trovex
