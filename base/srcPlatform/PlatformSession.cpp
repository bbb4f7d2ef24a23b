#include "PlatformSession.h"

#include "PlatformPrivate.h"
#include "vek/TerminalProgram.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace vek {
namespace platform {

namespace {

// Empty when the path is a folder (not a link to one) of the user's that others cannot write
// to, else what is wrong with it.
QString notOwnFolder(const QByteArray& path) {
    struct stat st;
    const int rc = ::lstat(path.constData(), &st);
    const int err = errno;
    const QString name = QLatin1Char('\'') + QFile::decodeName(path) + QLatin1Char('\'');
    if (rc != 0) return name + QStringLiteral(": ") + errnoText(err);
    if (S_ISLNK(st.st_mode)) return name + QStringLiteral(" is a link");
    if (!S_ISDIR(st.st_mode)) return name + QStringLiteral(" is not a folder");
    if (st.st_uid != getuid())
        return name + QStringLiteral(" belongs to user ") + QString::number(st.st_uid);
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return name + QStringLiteral(" may be written by others");
    return QString();
}

}  // namespace

unsigned int currentUserID() { return static_cast<unsigned int>(getuid()); }

QString runtimeFolder(QString* why) {
    QString given;
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    if (xdg.isEmpty()) {
        given = QStringLiteral("XDG_RUNTIME_DIR unset");
    } else {
        given = notOwnFolder(xdg);
        if (given.isEmpty()) return QFile::decodeName(xdg);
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
        fallback = notOwnFolder(own);
        if (fallback.isEmpty()) return QFile::decodeName(own);
    }
    if (why != nullptr) *why = given + QStringLiteral(", ") + fallback;
    return QString();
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
