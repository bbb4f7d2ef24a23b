#pragma once
// Services of the user's session: the user id and the terminal window a program can be
// run in.
#include "vek/BaseExport.h"

#include <QString>
#include <QStringList>

namespace vek {
namespace platform {

// The real user id of the running process.
VEK_BASE_EXPORT unsigned int currentUserID();

// The user's folder for runtime files such as locks, opened: $XDG_RUNTIME_DIR when that is a
// folder of the user's that no one else may write to, else "vek-runtime-<user id>" in the
// temporary folder, made for the user alone. Neither is taken when it is a link, not the
// user's, or open to others' writes. Owner and mode are checked on the opened folder, so files
// made in it through the descriptor (openat) land in the folder checked, whatever is renamed
// meanwhile. The descriptor (closeDescriptor closes it), with the folder's path in *path; -1
// when neither can be had, with *why saying what stood in the way.
VEK_BASE_EXPORT int openRuntimeFolder(QString* path, QString* why = nullptr);
// The path of that folder as it is now; empty when there is none.
VEK_BASE_EXPORT QString runtimeFolder(QString* why = nullptr);

enum class TerminalResult { WRAPPED, NO_DISPLAY, NO_TERMINAL };

// Program and arguments that run program with args in a terminal window of its own:
// "x-terminal-emulator -e program args..." when that program is on PATH, else
// "gnome-terminal -- program args...". Without DISPLAY and WAYLAND_DISPLAY, or without
// either terminal program, the outputs are left unchanged.
VEK_BASE_EXPORT TerminalResult terminalCommand(const QString& program, const QStringList& args,
                                               QString& outProgram, QStringList& outArgs);

}  // namespace platform
}  // namespace vek
