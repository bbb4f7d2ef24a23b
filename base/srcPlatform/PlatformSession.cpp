#include "PlatformSession.h"

#include "vek/TerminalProgram.h"

#include <unistd.h>

namespace vek {
namespace platform {

unsigned int currentUserID() { return static_cast<unsigned int>(getuid()); }

TerminalResult terminalCommand(const QString& program, const QStringList& args, QString& outProgram,
                               QStringList& outArgs) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return TerminalResult::NO_DISPLAY;
    // The terminal takes the program and its arguments as separate words after its marker, so
    // no text goes through a shell.
    const TerminalProgram terminal = chooseTerminalProgram();
    if (terminal.program.isEmpty()) return TerminalResult::NO_TERMINAL;
    outProgram = terminal.program;
    outArgs = QStringList{terminal.marker, program} + args;
    return TerminalResult::WRAPPED;
}

}  // namespace platform
}  // namespace vek
