/*
 * Lets a test handle a menu that blocks the call opening it, and turns menus into text lists that
 * are easy to compare. A polling timer is started before that call, so its ticks arrive in the
 * menu's own event loop. The tick that finds the popup has it inspected, triggers the chosen
 * action and closes the menu, which lets the blocked call return.
 */
#include "ToolsEnv.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>

namespace vektest {

bool withPopupMenu(const std::function<void()>& open,
                   const std::function<QString(QMenu*)>& inspect) {
    bool seen = false;
    auto* timer = new QTimer;
    timer->setInterval(20);
    int ticks = 0;
    QObject::connect(timer, &QTimer::timeout, [&]() {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            // The 251st tick without a menu, after about 5 seconds at 20 ms, ends the polling.
            if (++ticks > 250) timer->stop();
            return;
        }
        // Stopped before inspect(), so an event loop run in there cannot bring a second tick.
        timer->stop();
        seen = true;
        const QString choice = inspect(menu);
        QAction* chosen = nullptr;
        for (QAction* a : menu->actions())
            if (!choice.isEmpty() && a->text() == choice) chosen = a;
        if (chosen != nullptr) {
            menu->setActiveAction(chosen);
            chosen->trigger();
        }
        menu->close();
    });
    timer->start();
    open();
    timer->stop();
    // The lambda refers to locals of this function, so the timer must be gone before it returns.
    delete timer;
    return seen;
}

QStringList menuEntries(const QMenu* menu) {
    QStringList out;
    for (const QAction* a : menu->actions()) {
        if (a->isSeparator())
            out << "|";
        else
            out << (a->isEnabled() ? QString() : QStringLiteral("-")) + a->text();
    }
    return out;
}

}  // namespace vektest
