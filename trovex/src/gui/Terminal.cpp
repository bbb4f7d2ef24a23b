/*
 * Holds two helpers for menus and file views: one starts a terminal in the folder of a given path,
 * the other builds a submenu of web searches for a phrase. The terminal start reports failure
 * through its return value and the log, while open_here drops that value.
 */
#include "gui/Terminal.h"

#include "vek/plind/XAction.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XSearchMachines.h"

#include "vek/Logger.h"
#include "vek/TerminalProgram.h"
#include "vek/inline/Logger_inline.h"

namespace trovex {

void Terminal::open_here(const QFileInfo& file) {
    // A directory opens itself; any other path, even one that does not exist, opens its parent.
    const QString folder = file.isDir() ? file.absoluteFilePath() : file.absolutePath();
    vek::logDebugF("Terminal::open_here '$'", folder);
    open_terminal_windows(folder);
}

bool open_terminal_windows(const QString& folder) {
    vek::logDebugF("open_terminal_windows,*, sPath '$'", folder);
    qint64 pid = -1;
    QString error;
    // The folder is the console's working directory: no part of the path becomes a command.
    const bool started = vek::openTerminal(folder, pid, error);
    if (started)
        vek::logInfoF("open_terminal_windows, processID:$ started", pid);
    else
        vek::logErrorF("open_terminal_windows, processID cannot start_global:$", error);
    vek::logDebugF("~open_terminal_windows");
    return started;
}

WebSearchMenu web_search_submenu(const QString& title) {
    // Nothing is built here: the returned function keeps its own copy of the title and fills a
    // menu each time it is called.
    return [title](vek::XMenu& menu, const QString& phrase) {
        vek::XMenu* sub = menu.createSubMenu(title);
        sub->addSeparator();
        for (const vek::XSearchMachine& machine :
             vek::XSearchMachines::get_search_machines(false)) {
            if (machine.is_separator()) {
                sub->addSeparator();
                continue;
            }
            // An entry whose address can never open is no use in the menu.
            if (!vek::XSearchMachine::isOpenable(machine.createURL(QStringLiteral("x")))) {
                vek::logWarningF("web_search_submenu, unusable address '$' of '$'", machine.url,
                                 machine.title);
                continue;
            }
            vek::XAction* action = sub->createAction(machine.title, false, false, true, 200);
            // Machine and phrase are captured as copies, because the action fires after the loop
            // and this call have ended.
            action->listener.set([machine, phrase]() { machine.trigger_search_machine(phrase); });
        }
    };
}

}  // namespace trovex
