// The launcher: XApp::on_exec with its two roads, and the handlers of directly started
// programs.
#include "gui/apps/XAppRunner.h"

#include "gui/apps/XApp.h"

#include "vek/TerminalProgram.h"
#include "vek/XProcess.h"
#include "vek/inline/Logger_inline.h"
#include "vek/inline/XEventListener_inline.h"
#include "vek/plind/XTools.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace trovex {

vek::XEventListener<std::function<void(const QString&)>> XAppRunner::listenerOutput;

namespace {

const QString processError = QStringLiteral("Process Error\n");
const QString processCrashed = QStringLiteral("Process crashed\n");

// The text is copied into the lambda because it runs only after outputDelayMs, 100 ms, when the
// caller's string and the process may be gone.
void fireLater(const QString& text) {
    vek::XTools::run_in_gui_thread([text] { XAppRunner::listenerOutput.fire(text); },
                                   XAppRunner::outputDelayMs);
}

// The child's environment: the process's own, the G_* values of the file, then the record's
// pairs "NAME=value" (a quoted value keeps its blanks, values expanded).
QProcessEnvironment childEnvironment(const XApp& app) {
    // Three layers in rising priority: insert replaces a value of the same name, so a G_* value
    // beats the inherited one and a pair of the record beats both.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QProcessEnvironment& file = XApp::file_env();
    for (const QString& key : file.keys()) env.insert(key, file.value(key));
    for (const QString& pair : XApp::split_words(app.enviro(false))) {
        // The first '=' ends the name, so "A=b=c" sets A to "b=c". A word without '=' gives -1 and
        // "=x" gives 0: both lack a name and are skipped, while the other pairs still count.
        const int eq = pair.indexOf(QLatin1Char('='));
        if (eq <= 0) {
            vek::logWarningF("WinRunProgram::on_exec, environment entry without a name ignored");
            continue;
        }
        // Expanded after the split, so blanks in a file name cannot break the pair apart. A pair
        // cannot refer to an earlier pair of the record.
        env.insert(pair.left(eq), XApp::expand(pair.mid(eq + 1)));
    }
    return env;
}

// "$(NAME)" as the shell reference "${NAME}": the value comes from the child's environment,
// so no file name ever becomes shell text.
QString shellReferences(const QString& raw) {
    return XApp::rewrite_placeholders(
        raw, [](const QString& name) { return QStringLiteral("${") + name + QLatin1Char('}'); });
}

// Whether the program can be started at all: an executable file, or a name found on PATH.
bool canStart(const QString& program) {
    if (program.isEmpty()) return false;
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable();
    }
    // The search uses this process's PATH, not one set in the record's environment entries.
    return !QStandardPaths::findExecutable(program).isEmpty();
}

void logStarts(vek::XProcess* process) {
    QObject::connect(process, &QProcess::started, process, [process] {
        vek::logInfoF("WinRunProgram::on_exec, processID:$ started", process->processId());
    });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process](QProcess::ProcessError e) {
                         // Only a failed start is handled here. After a crash QProcess still sends
                         // finished, and the exit handler then frees the process.
                         if (e != QProcess::FailedToStart) return;
                         vek::logErrorF("WinRunProgram::on_exec, processID cannot start_global:$",
                                        process->errorString());
                         // No finished notification follows: the process goes here.
                         process->deleteLater();
                     });
}

bool runInTerminal(const XApp& app) {
    const QString shown =
        app.path(true) + (app.hasArguments() ? QLatin1Char(' ') + app.arguments(true) : QString());
    vek::logDebugF("-");
    vek::logDebugF("$", shown);
    vek::logDebugF("-");

    const vek::TerminalProgram terminal = vek::chooseTerminalProgram();
    // Only the terminal is tested here. Whether the record's program exists is left to bash inside
    // the window.
    if (!canStart(terminal.program)) {
        vek::logErrorF("WinRunProgram::on_exec, processID cannot start_global:$",
                       QStringLiteral("no terminal program"));
        return false;
    }
    const QString workingDir = app.workingDir(true);
    QString text;
    // The folder travels as an argument, not as script text. "--" keeps a name with a leading dash
    // from being read as an option, and a failed cd ends the shell before the program runs.
    if (!workingDir.isEmpty()) text = QStringLiteral("cd -- \"$1\" || exit; ");
    text +=
        shellReferences(app.path(false)) + QLatin1Char(' ') + shellReferences(app.arguments(false));
    // Once the program has ended, exec bash replaces the script's shell with an interactive one,
    // which keeps the window in use.
    if (app.isFlagTermWinOpen()) {
        vek::logDebugF("TERM OPEN");
        text += QStringLiteral("; exec bash");
    }
    // After -c and the script, bash takes the next word as $0 and the one after it as $1. The
    // second "bash" fills $0, so that the folder appended below becomes $1.
    QStringList args{terminal.marker, QStringLiteral("bash"), QStringLiteral("-c"), text,
                     QStringLiteral("bash")};
    if (!workingDir.isEmpty()) args << workingDir;

    auto* process = new vek::XProcess();
    process->listenerExit += [process](bool) {
        vek::logDebugF("fertig !");
        vek::logDebugF("arBytes<<$>>", QString::fromUtf8(process->readAllStandardOutput()));
        process->deleteLater();
    };
    process->setProcessEnvironment(childEnvironment(app));
    logStarts(process);
    process->start(terminal.program, args, QIODevice::ReadWrite);
    return true;
}

bool runDirect(const XApp& app) {
    vek::logDebugF("WinRunProgram::on_exec, no terminal");
    const QString program = app.path(true);
    if (!canStart(program)) {
        vek::logErrorF("WinRunProgram::on_exec, processID cannot start_global:$",
                       QStringLiteral("no program '%1'").arg(program));
        XAppRunner::on_process_error();
        return false;
    }
    // Split first, then expand each word: one placeholder is never more than one argument.
    QStringList args;
    for (const QString& word : XApp::split_words(app.arguments(false))) args << XApp::expand(word);

    auto* process = new vek::XProcess();
    // Read now and captured as a value: the record may be changed or replaced while the program
    // runs.
    const bool showOutput = app.isFlagShowOutput();
    process->listenerExit += [process, showOutput](bool crashed) {
        XAppRunner::start_program(process, showOutput, crashed);
    };
    process->listenerError += [] { XAppRunner::on_process_error(); };
    process->setProcessEnvironment(childEnvironment(app));
    logStarts(process);
    process->start(program, args, QIODevice::ReadWrite);
    return true;
}

}  // namespace

// True means that a start was issued, not that it succeeded: start returns at once, and a later
// failure arrives through errorOccurred.
bool XApp::on_exec() { return isFlagTerminal() ? runInTerminal(*this) : runDirect(*this); }

// Without showOutput nothing is sent, not even the crash notice. The process goes by deleteLater,
// not delete, since this runs inside one of its own notifications.
void XAppRunner::start_program(vek::XProcess* process, bool showOutput, bool crashed) {
    if (showOutput) {
        QString text;
        if (crashed) {
            vek::logErrorF("XAppRunner::start_program, process crashed");
            text = processCrashed.repeated(4);
        } else {
            vek::logDebugF("XAppRunner::start_program, process exit");
            text = QString::fromUtf8(process->readAllStandardOutput());
            if (text.isEmpty()) text = QStringLiteral("Process result is empty!");
        }
        fireLater(text);
    }
    process->deleteLater();
}

void XAppRunner::on_process_error() {
    vek::logErrorF("XAppRunner::start_program, process error");
    fireLater(processError.repeated(2));
}

// Only the first "$OUTPUT" counts. In "$OUTPUT=/a\n" the '=' is at 7 and the line end at 10, so
// mid(8, 2) gives "/a".
QString XAppRunner::output_target(const QString& text) {
    const int at = text.indexOf(QStringLiteral("$OUTPUT"));
    if (at < 0) return QString();
    const int eq = text.indexOf(QLatin1Char('='), at);
    if (eq < 0) return QString();
    int end = text.indexOf(QLatin1Char('\n'), eq);
    if (end < 0) end = text.size();
    QString value = text.mid(eq + 1, end - eq - 1);
    value.remove(QLatin1Char('"'));
    value.remove(QLatin1Char('\''));
    return value.trimmed();
}

}  // namespace trovex
