/*
 * Ready-made menu and shortcut commands: writing counted marker lines to the log, toggling debug
 * views, closing or quitting, and opening the help, about, environment and control windows. A
 * constructor gives its action an object name and a key sequence, mostly through setUp, and a
 * trigger later reaches doAction through XAction. The commands that act on one window find it
 * through the parent widget, so the parent handed to the constructor decides which window is
 * closed or asked. The line counters, the XPanel debug flag and the XTools debug switch are shared
 * by the whole process.
 */
#include "vek/plind/StandardActions.h"

#include "vek/LogLevel.h"
#include "vek/Logger.h"
#include "vek/VekTime.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/AbstractWindow.h"
#include "vek/plind/DiaVekEnv.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/VekControl.h"
#include "vek/plind/XMainWindow.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XStatsWindow.h"
#include "vek/plind/XTools.h"

#include <QWidget>

#include <cstdlib>

namespace vek {

namespace {

// A null name or null key text leaves that property untouched, so an action can go without either
// one.
void setUp(XAction* action, const char* name, const char* keys) {
    if (name != nullptr) action->setObjectName(QString::fromLatin1(name));
    if (keys != nullptr) action->setShortcut(QKeySequence(QString::fromLatin1(keys)));
}

// The window the action belongs to, or null when its parent is no framework window.
AbstractWindow* ownerWindow(const XAction* action) {
    // The cast goes sideways from the QWidget part of a window to its AbstractWindow part; a null
    // owner gives null as well.
    return dynamic_cast<AbstractWindow*>(action->getActionWidgetOwner());
}

// QWidget::close sends a close event, so the window may still refuse, as XMainWindow does when its
// close check returns false.
void closeParent(const XAction* action) {
    if (QWidget* w = action->getActionWidgetOwner()) w->close();
}

}  // namespace

// Static, so the numbering runs on across instances: a line from one window gets 1, the next from
// another window gets 2.
int ActionLineDebug::counter = 0;
int ActionLineInfo::counter = 0;

ActionLineDebug::ActionLineDebug(QWidget* parent) : XAction(parent) {
    setUp(this, "vek.tools.log.line.debug", "Ctrl+D");
}

void ActionLineDebug::doAction() {
    ++counter;
    logMessageF(
        LOG_CMD,
        "-------------------------[ command 'debug line' $ ]---------------------------------",
        counter);
}

ActionLineInfo::ActionLineInfo(QWidget* parent) : XAction(parent) {
    setUp(this, "vek.tools.log.line.info", "Ctrl+I");
}

void ActionLineInfo::doAction() {
    ++counter;
    logInfoF("-------------------------[info line $]---------------------------------", counter);
}

ActionShowStats::ActionShowStats(QWidget* parent) : XAction(parent) {
    setUp(this, "vek.tools.stats", "Ctrl+P");
}

void ActionShowStats::doAction() {
    logDebugF("Profile - Time - Statistics");
    XStatsWindow::toggle_show_stats();
}

ActionShowPanelDebugLines::ActionShowPanelDebugLines(QWidget* parent) : XAction(parent) {
    setUp(this, "vek.win.panel.drawLines", "Ctrl+Alt+P");
}

void ActionShowPanelDebugLines::doAction() {
    const bool on = !XPanel::atomicFlagDrawDebugRect;
    XPanel::atomicFlagDrawDebugRect = on;
    logTestF("ActionShowPanelDebugLines::doAction, XPanel::atomicFlagDrawDebugRect:$", on ? 1 : 0);
    // The frame colour is picked again at each toggle because the style may have changed since;
    // flag and colour must both be set before the refresh below redraws the panels.
    XPanel::colFrameDebug = KernelGUI::isVekStyleDark() ? QColor(Qt::white) : QColor(Qt::black);
    XMainWindow::refreshAllWindows();
}

ActionQuitApplication::ActionQuitApplication(QWidget* parent) : XAction(parent) {}

// Asks the listed windows one after the other to close. One that refuses stays open, and the rest
// are still asked.
void ActionQuitApplication::doAction() {
    for (AbstractWindow* window : XTools::getAbstractWindows(true, false)) {
        if (QWidget* w = window->mainWidget()) w->close();
    }
}

ActionWindowClose::ActionWindowClose(QWidget* parent) : XAction(parent) {
    setUp(this, "vek.win.close2", "Ctrl+W");
}

void ActionWindowClose::doAction() { closeParent(this); }

ActionHardQuitApplication::ActionHardQuitApplication(QWidget* parent) : XAction(parent) {
    // No object name here; doAction sets it when the action runs.
    setUp(this, nullptr, "Ctrl+Alt+Q");
}

void ActionHardQuitApplication::doAction() {
    setObjectName(QStringLiteral("vek.hardQuit"));
    Logger::printToCout("Hard quit application");
    Logger::printToCout("Without saving config");
    // Counts down 3, 2, 1 with a pause of 1000 ms each, which blocks the calling thread for about
    // three seconds.
    for (int n = 3; n >= 1; --n) {
        Logger::printToCout(
            QStringLiteral("    ActionHardQuitApplication::doAction, waiting %1 sec now...")
                .arg(n));
        xSleep(1000);
    }
    // abort runs no destructors and no exit handlers, so close listeners that would save window
    // state are not reached.
    std::abort();
}

ActionFullScreen::ActionFullScreen(QWidget* widget, const QKeySequence& keys)
    : XAction(widget), widgetFullScreen(widget) {
    setObjectName(QStringLiteral("vek.win.fullScreen.toggle"));
    setShortcut(keys);
}

void ActionFullScreen::doAction() {
    if (widgetFullScreen == nullptr) return;
    // A framework window has its own full-screen toggle, which takes precedence; the Qt calls
    // below serve widgets in other windows.
    if (auto* window = dynamic_cast<AbstractWindow*>(widgetFullScreen->window())) {
        window->toggle_full_screen();
        return;
    }
    if (widgetFullScreen->isFullScreen()) {
        widgetFullScreen->showNormal();
        logInfoF("ActionFullScreen::doAction - to NORMAL");
    } else {
        widgetFullScreen->showFullScreen();
        logInfoF("ActionFullScreen::doAction - to FULLSCREEN");
    }
}

ActionAbout::ActionAbout(QWidget* parent) : XAction(parent) {
    setUp(this, "vek.win.about", "Alt+A");
}

void ActionAbout::doAction() {
    if (AbstractWindow* window = ownerWindow(this)) window->aboutProgram();
}

ActionVekEnv::ActionVekEnv(QWidget* parent) : XAction(parent) {
    setUp(this, "vek.win.env", "Ctrl+Alt+E");
}

void ActionVekEnv::doAction() {
    AbstractWindow* window = ownerWindow(this);
    // Unlike the about and help actions, this one also works without a framework window: the
    // dialog is then shown with a null parent.
    DiaVekEnv::show(window != nullptr ? window->mainWidget() : nullptr);
}

ActionHelp::ActionHelp(QWidget* parent) : XAction(parent) { setUp(this, "vek.win.help", "F1"); }

void ActionHelp::doAction() {
    if (AbstractWindow* window = ownerWindow(this)) window->helpProgram();
}

ActionMenuVekControl::ActionMenuVekControl(QWidget* parent) : XAction(parent) {
    setUp(this, "vek.win.control", "Ctrl+F1");
}

void ActionMenuVekControl::doAction() {
    if (AbstractWindow* window = ownerWindow(this)) VekControl::showControl(window->mainWidget());
}

ActionWindowDebug::ActionWindowDebug(QWidget* parent) : XAction(parent) {
    setUp(this, "vek.win.debug", "Ctrl+Shift+D");
}

void ActionWindowDebug::doAction() {
    // The switch is global and turns on the extra logging in XDialog and XMainWindow, yet it flips
    // only when the action belongs to a framework window.
    if (ownerWindow(this) != nullptr) XTools::setDebug(!XTools::isDebug());
}

ActionEscapeClose::ActionEscapeClose(QWidget* parent) : XAction(parent) {
    setUp(this, "vek.win.close", "Esc");
}

void ActionEscapeClose::doAction() { closeParent(this); }

}  // namespace vek
