/*
 * Picks a terminal program and starts it in a given folder. The choice pairs the program with the
 * marker word that goes before a command to run; an empty program means there is none.
 * openTerminal starts the choice detached and leaves the marker out, as it passes no command.
 */
#include "vek/TerminalProgram.h"

#include "vek/DetachedProgram.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace vek {

TerminalProgram chooseTerminalProgram() {
    const QString chosen = qEnvironmentVariable("TROVEX_TERMINAL");
    // A set variable is final: it skips the display check, and a bare name not found on PATH gives
    // an empty program rather than a try at the list below.
    if (!chosen.isEmpty()) {
        // A relative path is made absolute here because openTerminal starts the program with
        // another working folder.
        const QString path = chosen.contains(QLatin1Char('/'))
                                 ? QFileInfo(chosen).absoluteFilePath()
                                 : QStandardPaths::findExecutable(chosen);
        return {path, QStringLiteral("--")};
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return {};
    struct Terminal {
        const char* name;
        const char* marker;
    };
    static const Terminal terminals[] = {{"x-terminal-emulator", "-e"},
                                         {"gnome-terminal", "--"},
                                         {"konsole", "-e"},
                                         {"xterm", "-e"}};
    for (const Terminal& t : terminals) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(t.name));
        if (!path.isEmpty()) return {path, QLatin1String(t.marker)};
    }
    return {};
}

bool openTerminal(const QString& folder, qint64& pid, QString& error) {
    pid = -1;
    if (!QFileInfo(folder).isDir()) {
        error = QStringLiteral("no folder: ") + folder;
        return false;
    }
    const TerminalProgram terminal = chooseTerminalProgram();
    if (terminal.program.isEmpty()) {
        error = QStringLiteral("no terminal program");
        return false;
    }
    DetachedProgram start;
    start.program = terminal.program;
    start.workingFolder = folder;
    return startDetachedProgram(start, pid, error);
}

}  // namespace vek
