#pragma once
// The terminal window program of the session, for programs that run in a window of their own.
#include "vek/BaseExport.h"

#include <QString>

namespace vek {

struct TerminalProgram {
    QString program;  // absolute path; empty when there is none
    QString marker;   // the word after which the terminal takes the command, one word each
};

// TROVEX_TERMINAL when set (a program that takes "--" and the command: tests use a recorder);
// else, with a display, the first of x-terminal-emulator, gnome-terminal, konsole and xterm
// on PATH.
VEK_BASE_EXPORT TerminalProgram chooseTerminalProgram();

// Starts that terminal program detached, with folder as its working directory and no
// arguments (nothing of the path reaches a command line). Fills pid when it started, else
// error with the reason.
VEK_BASE_EXPORT bool openTerminal(const QString& folder, qint64& pid, QString& error);

}  // namespace vek
