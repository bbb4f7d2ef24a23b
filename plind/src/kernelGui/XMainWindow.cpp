/*
 * A main window base that reports its life cycle through listener lists and holds one central
 * panel for its content. Showing marks the window open and fires the shown listeners. Closing
 * first asks an optional check, then fires the closed listeners, which save the state, and finally
 * decides whether the log and statistics windows must go too. That last decision looks at the
 * other framework windows in the process, so it depends on when it is made.
 */
#include "vek/plind/XMainWindow.h"

#include "vek/Kernel.h"
#include "vek/QtConversions.h"
#include "vek/VekTime.h"
#include "vek/XStringStream.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/StandardActions.h"
#include "vek/plind/XLogWindow.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XStatsWindow.h"
#include "vek/plind/XStatusBar.h"
#include "vek/plind/XTools.h"
#include "vek/plind/event/XResizeEvent.h"

#include <QCloseEvent>
#include <QMoveEvent>

#include <utility>

namespace vek {

XMainWindow::XMainWindow(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags), AbstractWindow(this), XEventPropagation<XMainWindow>(this) {
    setStandardActions();  // once every base is built
    if (XTools::isDebug()) logDebugF("XMainWindow::XMainWindow");
    setObjectName(QStringLiteral("DefaultMain"));
    listenerMoved += [this]() {
        if (XTools::isDebug())
            logDebugF("XMainWindow::XMainWindow, MOVE, bounds:$", qt::toString(getBounds()));
    };
    listenerResized += [this]() {
        if (XTools::isDebug())
            logDebugF("XMainWindow::XMainWindow, RESIZE, bounds:$", qt::toString(getBounds()));
    };
    // The first closed listener: the state is saved before any the owner adds.
    listenerClosed += [this]() { saveStateToXml(); };
}

XMainWindow::~XMainWindow() {
    if (XTools::isDebug()) logDebugF("XMainWindow::~XMainWindow");
}

QString XMainWindow::toString() const {
    const QString name = objectName();
    if (name.isEmpty()) return vekType();
    return xprintF("$@$", vekType(), name);
}

QString XMainWindow::vekType() const { return QStringLiteral("XMainWindow"); }

XMainPanel* XMainWindow::create_main_panel(Qt::Orientation orientation) {
    if (XTools::isDebug()) logDebugF("XMainWindow::create_main_panel");
    panContent = new XMainPanel(orientation == Qt::Vertical);
    // QMainWindow takes ownership of the central widget and deletes the one it replaces, so a
    // pointer from an earlier call must not be kept.
    setCentralWidget(panContent);
    return panContent;
}

void XMainWindow::refreshGUI() {
    logTestF(4, "XMainWindow::refreshGUI");
    if (panContent == nullptr) {
        logTestF(8, "XMainWindow::refreshGUI , panContent == nullptr");
        return;
    }
    panContent->refreshGUI();
}

void XMainWindow::re_Layout() {
    if (panContent != nullptr) {
        // Works from the inside out: the panel settles its size first, then the window adjusts to
        // it.
        panContent->updateGeometry();
        panContent->re_Layout(true);
    }
    updateGeometry();
    adjustSize();
}

void XMainWindow::refreshAllWindows() {
    logTestF("XMainWindow::refreshAllWindows");
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Hidden windows are skipped, and so are top-level widgets that are no AbstractWindow,
        // such as plain Qt dialogs.
        if (!w->isVisible()) continue;
        if (auto* window = dynamic_cast<AbstractWindow*>(w)) window->refreshGUI();
    }
}

XMenuBar* XMainWindow::getCreateMenuBar() {
    // menuBar() creates a plain QMenuBar when there is none; the cast fails on that one, and it is
    // replaced by an XMenuBar that the window then owns.
    if (auto* bar = qobject_cast<XMenuBar*>(menuBar())) return bar;
    auto* bar = new XMenuBar(nullptr);
    setMenuBar(bar);
    return bar;
}

XStatusBar* XMainWindow::get_status_bar() {
    // As with the menu bar, the plain bar Qt creates on demand is swapped for the framework's own.
    if (auto* bar = qobject_cast<XStatusBar*>(statusBar())) return bar;
    auto* bar = new XStatusBar();
    setStatusBar(bar);
    return bar;
}

// The check gets this window and returns true to let it close; an empty function removes the
// check.
void XMainWindow::setCloseDialog(std::function<bool(QWidget*)> check) {
    funcCloseDialog = std::move(check);
}

// The action's parent is this window, which is what ActionEscapeClose closes. Escape therefore
// goes through closeEvent and its check as well.
void XMainWindow::setCloseOnKeyEscape() { addAction(new ActionEscapeClose(this)); }

bool XMainWindow::event(QEvent* e) {
    if (propagateEvent(e)) return true;
    return QWidget::event(e);
}

void XMainWindow::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    if (XTools::isDebug())
        logDebugF("XMainWindow::moveEvent, posMemory:$,$", e->pos().x(), e->pos().y());
    listenerMoved.fire();
}

void XMainWindow::resizeEvent(QResizeEvent* e) {
    if (XTools::isDebug())
        logDebugF("XMainWindow::resizeEvent, size:$,$", e->size().width(), e->size().height());
    // These listeners are only told of the change; those of listenerResizeEvent can consume the
    // record and so keep QMainWindow from handling the event.
    listenerResized.fire();
    const XResizeEvent record(this, e);
    listenerResizeEvent.fire(record);
    if (!record.isConsumed()) QMainWindow::resizeEvent(e);
}

void XMainWindow::showEvent(QShowEvent* e) {
    // Set before the listeners run, so they already see the window as open. Hiding does not reset
    // it; an accepted close does.
    flagOpen = true;
    QWidget::showEvent(e);
    afterShownEvent();
}

void XMainWindow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    listenerHidden.fire();
}

void XMainWindow::afterShownEvent() {
    if (XTools::isDebug()) logDebugF("XMainWindow::afterShownEvent");
    listenerShown.fire();
    if (!flagShownOnce) {
        // Set before firing, so a show triggered by a listener does not report a first showing
        // twice.
        flagShownOnce = true;
        const std::uint64_t elapsed = getMicroseconds() - microsCreated;
        listenerFirstShown.fire(elapsed);
    }
    if (widgetFirstFocus != nullptr) widgetFirstFocus->setFocus(Qt::OtherFocusReason);
}

void XMainWindow::closeEvent(QCloseEvent* e) {
    // A refusal leaves before the cleanup, so no closed listener fires and the tool windows stay.
    if (funcCloseDialog && !funcCloseDialog(this)) {
        e->ignore();
        return;
    }
    cleanupBeforeFinalClose();
    e->accept();
    flagOpen = false;
}

void XMainWindow::cleanupBeforeFinalClose() {
    // The listeners run while the window and its content still exist. The flag must be set before
    // the last call, which does nothing without it.
    listenerClosed.fire();
    flagGoingToBeDeleted = true;
    checkKillToolWindows();
}

void XMainWindow::checkKillToolWindows() {
    if (XTools::isDebug()) logDebugF("XMainWindow::checkKillToolWindows");
    if (dynamic_cast<KernelGUI*>(Kernel::kernel()) == nullptr) {
        logErrorF("XMainWindow::checkKillToolWindows - no KernelGUI!");
        return;
    }
    // Counts the ordinary windows and notes which of the two tool windows are in the list.
    int normal = 0;
    bool logVisible = false;
    bool statsVisible = false;
    for (AbstractWindow* window : XTools::getAbstractWindows(true, false)) {
        if (!window->isToolWindow()) {
            ++normal;
        } else if (dynamic_cast<XLogWindow*>(window) != nullptr) {
            logVisible = true;
        } else if (dynamic_cast<XStatsWindow*>(window) != nullptr) {
            statsVisible = true;
        }
    }
    // Qt hides a window only after closeEvent returns, so the closing one can still be counted.
    // With two ordinary windows the count is 2 and the tools stay; with 1 the last one is going,
    // and they must not keep the program open.
    if (normal != 1 || !flagGoingToBeDeleted) return;
    if (logVisible) {
        // Hidden first, then saved with true, so the saved state tells that the log was in use and
        // not that it has just been hidden.
        XLogWindow::showLog(false, false);
        XLogWindow::saveStateToXML(true);
    } else {
        XLogWindow::saveStateToXML(false);
    }
    if (statsVisible)
        XStatsWindow::hideWin();
    else
        XStatsWindow::setNodeVisibleFalse();
}

}  // namespace vek
