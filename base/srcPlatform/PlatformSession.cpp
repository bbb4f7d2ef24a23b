#include "PlatformSession.h"

#include "PlatformPrivate.h"
#include "vek/TerminalProgram.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vek {
namespace platform {

namespace {

// The folder at the path, opened as it stands (a link in its place is not followed), when it
// is a folder of the user's that others cannot write to; else -1 and *wrong says why. Owner and
// mode are those of the opened folder: one swapped in at the path later is never the one used.
int openOwnFolder(const QByteArray& path, QString* wrong) {
    const QString name = QLatin1Char('\'') + QFile::decodeName(path) + QLatin1Char('\'');
    const int fd = ::open(path.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        struct stat st;
        if (::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
            *wrong = name + QStringLiteral(" is a link");
        } else if (err == ENOTDIR && ::lstat(path.constData(), &st) == 0) {
            *wrong = name + QStringLiteral(" is not a folder");
        } else {
            *wrong = name + QStringLiteral(": ") + errnoText(err);
        }
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        *wrong = name + QStringLiteral(": ") + errnoText(errno);
    } else if (st.st_uid != getuid()) {
        *wrong = name + QStringLiteral(" belongs to user ") + QString::number(st.st_uid);
    } else if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        *wrong = name + QStringLiteral(" may be written by others");
    } else {
        return fd;
    }
    ::close(fd);
    return -1;
}

}  // namespace

unsigned int currentUserID() { return static_cast<unsigned int>(getuid()); }

int openRuntimeFolder(QString* path, QString* why) {
    QString given;
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    if (xdg.isEmpty()) {
        given = QStringLiteral("XDG_RUNTIME_DIR unset");
    } else {
        const int fd = openOwnFolder(xdg, &given);
        if (fd >= 0) {
            *path = QFile::decodeName(xdg);
            return fd;
        }
        given = QStringLiteral("XDG_RUNTIME_DIR ") + given;
    }
    const QByteArray own = QFile::encodeName(QDir::tempPath() + QStringLiteral("/vek-runtime-") +
                                             QString::number(currentUserID()));
    // Made for the user alone; one that is there already is taken only when it is the user's
    // and no one else may write to it.
    QString fallback;
    const int made = ::mkdir(own.constData(), S_IRWXU);
    const int err = errno;
    if (made != 0 && err != EEXIST) {
        fallback = QStringLiteral("cannot make '") + QFile::decodeName(own) +
                   QStringLiteral("': ") + errnoText(err);
    } else {
        const int fd = openOwnFolder(own, &fallback);
        if (fd >= 0) {
            *path = QFile::decodeName(own);
            return fd;
        }
    }
    if (why != nullptr) *why = given + QStringLiteral(", ") + fallback;
    path->clear();
    return -1;
}

QString runtimeFolder(QString* why) {
    QString path;
    const int fd = openRuntimeFolder(&path, why);
    if (fd >= 0) ::close(fd);
    return path;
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
