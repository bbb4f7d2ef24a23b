#include "PlatformSession.h"

#include <QStandardPaths>

#include <unistd.h>

namespace vek {
namespace platform {

unsigned int currentUserID() { return static_cast<unsigned int>(getuid()); }

TerminalResult terminalCommand(const QString& program, const QStringList& args, QString& outProgram,
                               QStringList& outArgs) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return TerminalResult::NO_DISPLAY;
    // Each terminal takes the program and its arguments as separate words after its marker,
    // so no text goes through a shell.
    struct Terminal {
        const char* name;
        const char* marker;
    };
    static const Terminal terminals[] = {{"x-terminal-emulator", "-e"}, {"gnome-terminal", "--"}};
    for (const Terminal& t : terminals) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(t.name));
        if (path.isEmpty()) continue;
        outProgram = path;
        outArgs = QStringList{QLatin1String(t.marker), program} + args;
        return TerminalResult::WRAPPED;
    }
    return TerminalResult::NO_TERMINAL;
}

}  // namespace platform
}  // namespace vek
