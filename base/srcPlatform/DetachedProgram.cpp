#include "vek/DetachedProgram.h"

#include "PlatformPrivate.h"
#include "vek/inline/Logger_inline.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStandardPaths>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <system_error>
#include <thread>
#include <vector>

namespace vek {

namespace {

// A null-terminated array of C strings for posix_spawn, built completely before the spawn:
// the child only reads it.
class CStringArray {
public:
    explicit CStringArray(const QList<QByteArray>& items) : items_(items) {
        pointers_.reserve(size_t(items_.size()) + 1);
        for (const QByteArray& item : items_) pointers_.push_back(const_cast<char*>(item.data()));
        pointers_.push_back(nullptr);
    }
    char* const* data() const { return pointers_.data(); }

private:
    QList<QByteArray> items_;
    std::vector<char*> pointers_;
};

// Owners of the spawn attributes, released on every path. Each set-up call is checked: one
// left out silently (no change of folder, no redirection) would start the program otherwise
// than asked. The first failure is kept with what it was about.
class SpawnSetup {
public:
    SpawnSetup() {
        actionsMade = check(::posix_spawn_file_actions_init(&actions), "file actions");
        attributesMade = check(::posix_spawnattr_init(&attributes), "attributes");
    }
    ~SpawnSetup() {
        if (actionsMade) ::posix_spawn_file_actions_destroy(&actions);
        if (attributesMade) ::posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // True when the call succeeded (0); else the first failure is kept.
    bool check(int result, const char* what) {
        if (result == 0) return true;
        if (failure == 0) {
            failure = result;
            failedPart = QLatin1String(what);
        }
        return false;
    }
    bool ok() const { return failure == 0; }
    // "what: reason" of the first failed call.
    QString failureText() const {
        return failedPart + QStringLiteral(": ") + platform::errnoText(failure);
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;

private:
    bool actionsMade = false;
    bool attributesMade = false;
    int failure = 0;
    QString failedPart;
};

QString resolveProgram(const QString& program, QString& error) {
    if (program.isEmpty()) {
        error = QStringLiteral("no program given");
        return {};
    }
    if (program.contains(QLatin1Char('/'))) return QFileInfo(program).absoluteFilePath();
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty())
        error = QStringLiteral("cannot start '%1': not found on PATH").arg(program);
    return found;
}

// The child stays a child of the running process until it ends. A small thread blocked in
// waitpid for exactly this pid reaps it then. That touches no other child and no signal
// disposition (SIGCHLD stays as Qt's own process handling set it), and, unlike a double start
// through an intermediate process, the reported pid is the program's own.
void reapWhenEnded(pid_t child) {
    try {
        std::thread([child] {
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error& e) {
        // Out of threads: the program runs all the same; it stays a zombie until we end.
        logWarningF("startDetachedProgram, no thread to reap pid $: $", qint64(child),
                    QString::fromLocal8Bit(e.what()));
    }
}

}  // namespace

bool startDetachedProgram(const DetachedProgram& start, qint64& pid, QString& error) {
    pid = -1;
    error.clear();
    const QString path = resolveProgram(start.program, error);
    if (path.isEmpty()) return false;

    // Everything the child needs is made here, in the running process: after the spawn the
    // child only execs.
    const QByteArray file = QFile::encodeName(path);
    QList<QByteArray> arguments{file};
    for (const QString& argument : start.arguments) arguments << argument.toUtf8();
    const CStringArray argv(arguments);
    QList<QByteArray> variables;
    const QProcessEnvironment environment =
        start.environment ? *start.environment : QProcessEnvironment::systemEnvironment();
    for (const QString& variable : environment.toStringList()) variables << variable.toUtf8();
    const CStringArray envp(variables);
    const QByteArray output =
        start.outputFile.isEmpty()
            ? QByteArrayLiteral("/dev/null")
            : QFile::encodeName(QFileInfo(start.outputFile).absoluteFilePath());
    const QByteArray folder = QFile::encodeName(start.workingFolder);

    const auto cannotStart = [&](const QString& reason) {
        error = QStringLiteral("cannot start '%1'").arg(path);
        if (!start.workingFolder.isEmpty())
            error += QStringLiteral(" in '%1'").arg(start.workingFolder);
        error += QStringLiteral(": ") + reason;
        return false;
    };

    SpawnSetup setup;
    if (setup.ok()) {
        setup.check(::posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0),
                    "standard input");
        setup.check(::posix_spawn_file_actions_addopen(&setup.actions, 1, output.constData(),
                                                       O_WRONLY | O_CREAT | O_APPEND, 0644),
                    "output file");
        setup.check(::posix_spawn_file_actions_adddup2(&setup.actions, 1, 2), "standard error");
        // Descriptors of the running process (sockets, locks, pipes) stay with it.
        setup.check(::posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3),
                    "open descriptors");
        if (!folder.isEmpty())
            setup.check(::posix_spawn_file_actions_addchdir_np(&setup.actions, folder.constData()),
                        "working folder");
        // A session of its own (the program outlives us and our terminal), no blocked signals
        // and every signal at its default.
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        setup.check(::posix_spawnattr_setsigmask(&setup.attributes, &none), "signal mask");
        setup.check(::posix_spawnattr_setsigdefault(&setup.attributes, &all), "signals");
        setup.check(::posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSID |
                                                                      POSIX_SPAWN_SETSIGMASK |
                                                                      POSIX_SPAWN_SETSIGDEF),
                    "session");
    }
    if (!setup.ok()) return cannotStart(setup.failureText());

    pid_t child = -1;
    // The C library reports a failed exec and a failed file action (no such working folder,
    // an output file that cannot be opened) as the result.
    const int result = ::posix_spawn(&child, file.constData(), &setup.actions, &setup.attributes,
                                     argv.data(), envp.data());
    if (result != 0) return cannotStart(platform::errnoText(result));
    pid = child;
    reapWhenEnded(child);
    return true;
}

}  // namespace vek
