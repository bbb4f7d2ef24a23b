/*
 * Lists, closes and centres the program's top-level windows. The listing filters the toolkit's
 * current top-level widgets, and both closing functions work on the list it returns. One of them
 * calls closeAbstractWindow() on plain pointers; the other first wraps them in guarded pointers,
 * which turn null when a window is deleted. Centring is separate and uses the primary screen.
 */
#include "vek/plind/XTools.h"

#include "vek/ExitHandling.h"
#include "vek/plind/AbstractWindow.h"
#include "vek/plind/XMainWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace vek {

// The list is a snapshot of borrowed pointers, so it should be used at once and not stored. Both
// filters only narrow it: with both flags false, every top-level XMainWindow is returned, hidden
// ones too.
std::vector<AbstractWindow*> XTools::getAbstractWindows(bool onlyVisible, bool withoutLogWindow) {
    std::vector<AbstractWindow*> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* window = dynamic_cast<XMainWindow*>(w);
        if (window == nullptr) continue;
        if (onlyVisible && !window->isVisible()) continue;
        if (withoutLogWindow && window->isLogWindow()) continue;
        windows.push_back(window);
    }
    return windows;
}

void XTools::closeAllAbstractWindows(bool onlyVisible, bool withoutLogWindow) {
    for (AbstractWindow* window : getAbstractWindows(onlyVisible, withoutLogWindow))
        window->closeAbstractWindow();
}

void XTools::closeOpenAbstractWindows(bool withoutLogWindow) {
    // Guarded: a box asked in a close runs the deferred deletions of windows closed before.
    std::vector<QPointer<XMainWindow>> windows;
    // The downcast holds because getAbstractWindows() puts only XMainWindow objects into its list.
    // If that filter is widened, this line must change too.
    for (AbstractWindow* window : getAbstractWindows(false, withoutLogWindow))
        windows.emplace_back(static_cast<XMainWindow*>(window));
    for (const QPointer<XMainWindow>& window : windows) {
        // A closed window is hidden and stays so; close() does not show a hidden one.
        if (window && (window->isVisible() || window->isOpen())) window->close();
    }
}

void XTools::centerOnScreen(QWidget* widget) {
    if (widget == nullptr)
        nullPointerHandling("plind/src/xtools/XToolsWindows", __LINE__,
                            QStringLiteral("w == NULL"));
    centerOnScreen(widget, widget->size());
}

void XTools::centerOnScreen(QWidget* widget, const QSize& size) {
    if (widget == nullptr)
        nullPointerHandling("plind/src/xtools/XToolsWindows", __LINE__,
                            QStringLiteral("w == NULL"));
    QRect area;
    // The available area leaves out space reserved by the desktop, such as a task bar. Without a
    // screen the area stays empty and the widget is centred on the origin.
    if (QScreen* screen = QGuiApplication::primaryScreen()) area = screen->availableGeometry();
    const QPoint centre = area.center();
    // For an area of 1920 by 1040 at the origin the centre is (959, 519), so a size of 800 by 600
    // gives the corner (559, 219).
    const QPoint topLeft(centre.x() - size.width() / 2, centre.y() - size.height() / 2);
    if (auto* window = dynamic_cast<AbstractWindow*>(widget)) {
        window->setBounds(QRect(topLeft, size));
        return;
    }
    // A plain widget is only moved; the size passed in affects its position but does not resize
    // it.
    widget->move(topLeft);
}

}  // namespace vek
