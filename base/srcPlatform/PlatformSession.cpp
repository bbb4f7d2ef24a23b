#include "PlatformSession.h"

#include "vek/TerminalProgram.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace vek {
namespace platform {

namespace {

// A folder (not a link to one) of the user's that others cannot write to.
bool ownFolder(const QByteArray& path) {
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

unsigned int currentUserID() { return static_cast<unsigned int>(getuid()); }

QString runtimeFolder() {
    const QByteArray given = qgetenv("XDG_RUNTIME_DIR");
    if (!given.isEmpty() && ownFolder(given)) return QFile::decodeName(given);
    const QByteArray own = QFile::encodeName(QDir::tempPath() + QStringLiteral("/vek-runtime-") +
                                             QString::number(currentUserID()));
    if (::mkdir(own.constData(), S_IRWXU) != 0 && errno != EEXIST) return QString();
    return ownFolder(own) ? QFile::decodeName(own) : QString();
}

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
