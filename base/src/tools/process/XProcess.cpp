/*
 * Extends QProcess with listener lists, arguments and environment given as text, and an optional
 * terminal around the started program. The constructor ties Qt's signals for state, error and
 * finish to listenerState, listenerError and listenerExit. Both start methods and open go through
 * applyTerminal, which may rewrite program and arguments just before the launch. Arguments and
 * environment have to be set before that, since a running process does not take them up.
 */
#include "vek/XProcess.h"

#include "PlatformSession.h"
#include "vek/Environment.h"
#include "vek/Tokenizer.h"
#include "vek/XArgs.h"
#include "vek/inline/Logger_inline.h"

#include <QProcessEnvironment>

#include <algorithm>

namespace vek {

XProcess::XProcess() {
    if (atomicFlagDebug) logDebugF("XProcess::XProcess");
    connect(this, &QProcess::stateChanged, this, [this](QProcess::ProcessState newState) {
        if (atomicFlagDebug)
            logDebugF("XProcess::XProcess, QProcess::stateChanged, state:$",
                      processStateToString(newState));
        listenerState.fire();
        // Kept because processId() gives 0 once the process has ended. The state is asked again
        // here, after the listeners have run.
        if (state() == QProcess::Running) lastProcessId = processId();
    });
    connect(this, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (atomicFlagDebug)
            logWarningF("XProcess::XProcess, QProcess::ProcessError, error:$",
                        processErrorToString(e));
        listenerError.fire();
    });
    connect(this, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            [this](int, QProcess::ExitStatus status) {
                // Listeners learn only whether it crashed, not the exit code. On Unix an end by
                // signal, kill() included, counts as a crash.
                const bool crashed = status == QProcess::CrashExit;
                if (atomicFlagDebug)
                    logWarningF("XProcess::XProcess, QProcess::ExitStatus:$",
                                crashed ? QStringLiteral("CRASH") : QStringLiteral("NORMAL"));
                listenerExit.fire(crashed);
            });
}

XProcess::~XProcess() {
    if (atomicFlagDebug) logDebugF("XProcess::~XProcess");
    // No notification reaches the lists while the toolkit ends a running process.
    disconnect(this, nullptr, this, nullptr);
    // Destroying a running process kills it and can block the calling thread for up to 30 seconds.
    if (state() != QProcess::NotRunning) {
        kill();
        waitForFinished(30000);
    }
}

// The line -o "my file" -v gives three arguments: -o, my file and -v. Quoted parts stay whole, and
// the rest is split at blanks and tabs.
void XProcess::setArgs(const QString& line) {
    QStringList args;
    for (const TokenString& part : Tokenizer::get_token_strings(line, QStringLiteral("\""))) {
        if (part.quoted) {
            args << part.text;
            continue;
        }
        const Tokenizer words(part.text, QStringLiteral(" \t"));
        for (unsigned int i = 0; i < words.size(); ++i) args << words.tokenAt(i);
    }
    setArguments(args);
}

// The text has the form XArgs reads: --LANG C --MODE "a b" sets LANG to C and MODE to a b.
void XProcess::addEnv(const QString& text) {
    if (atomicFlagDebug) logDebugF("XProcess::addEnv, strEnv:$", text);
    XArgs args;
    args.fromString(text);
    // Starts from the system environment, not from an earlier addEnv, so a second call drops what
    // the first one added. Put all variables into one text.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& key : args.keys()) {
        const QString value = args[key];
        if (atomicFlagDebug) logDebugF(4, "XProcess::addEnv, key:$, val:$", key, value);
        env.insert(key, value);
    }
    setProcessEnvironment(env);
}

// Works on PATH through getEnv and setEnv, not on the environment held by this object. addEnv
// takes a copy, so a folder added after it does not reach that copy. The new folder goes first and
// is searched first.
void XProcess::addToPath(const QString& dir) {
    if (dir.isEmpty()) return;
    const QString pathOld = getEnv(QStringLiteral("PATH"));
    logInfoF("pathOld:'$'", pathOld);
    // An empty element would put the current folder on the search path.
    const QString pathNew = pathOld.isEmpty() ? dir : dir + QLatin1Char(':') + pathOld;
    logInfoF("pathNew:'$'", pathNew);
    setEnv(QStringLiteral("PATH"), pathNew);
}

// Only sets a flag, which applyTerminal reads at the launch; program and arguments may still be
// set afterwards.
void XProcess::setWindowsConsoleWin() { consoleWin_ = true; }

void XProcess::applyTerminal() {
    if (!consoleWin_) return;
    const QString prog = program();
    const QStringList args = arguments();
    // After a wrapped launch, program and arguments hold the terminal command itself. Without this
    // test a restart would wrap it again, a terminal inside a terminal. A newly set program
    // differs from the stored pair and is wrapped afresh.
    if (!terminalProgram_.isEmpty() && prog == terminalProgram_ && args == terminalArgs_) return;
    QString outProgram;
    QStringList outArgs;
    switch (platform::terminalCommand(prog, args, outProgram, outArgs)) {
    case platform::TerminalResult::WRAPPED:
        logDebugF("XProcess::setWindowsConsoleWin");
        setProgram(outProgram);
        setArguments(outArgs);
        // Must equal what was just set, or the test above fails to recognise the command at the
        // next start.
        terminalProgram_ = outProgram;
        terminalArgs_ = outArgs;
        break;
    // Here and in the next case program and arguments stay untouched, and the launch goes on.
    case platform::TerminalResult::NO_DISPLAY:
        logWarningF("XProcess::setWindowsConsoleWin, no display, '$' starts without a terminal",
                    prog);
        break;
    case platform::TerminalResult::NO_TERMINAL:
        logWarningF(
            "XProcess::setWindowsConsoleWin, no terminal program, '$' starts without a terminal",
            prog);
        break;
    }
}

void XProcess::start(OpenMode mode) {
    // While a process runs its command is left alone; QProcess::start then only warns.
    // QProcess::start is not virtual, so a call through a QProcess pointer skips the terminal
    // step.
    if (state() == QProcess::NotRunning) applyTerminal();
    QProcess::start(mode);
}

void XProcess::start(const QString& program, const QStringList& arguments, OpenMode mode) {
    if (state() == QProcess::NotRunning) {
        setProgram(program);
        setArguments(arguments);
    }
    // Goes through the overload above, so the terminal is applied in one place.
    start(mode);
}

bool XProcess::open(OpenMode mode) {
    // QProcess::open launches the process without passing through start, so the step is needed
    // here too.
    if (state() == QProcess::NotRunning) applyTerminal();
    return QProcess::open(mode);
}

QString XProcess::processStateToString(QProcess::ProcessState state) {
    // As an int, a number outside the enum reaches the default branch and appears in the text.
    switch (static_cast<int>(state)) {
    case QProcess::NotRunning: return QStringLiteral("NOT RUNNING");
    case QProcess::Starting: return QStringLiteral("STARTING");
    case QProcess::Running: return QStringLiteral("RUNNING");
    default: return xprintF("UNKNOWN-PROCESS-STATE:$", static_cast<int>(state));
    }
}

QString XProcess::processErrorToString(QProcess::ProcessError error) {
    switch (static_cast<int>(error)) {
    case QProcess::FailedToStart: return QStringLiteral("FailedToStart");
    case QProcess::Crashed: return QStringLiteral("Crashed");
    case QProcess::Timedout: return QStringLiteral("Timedout");
    case QProcess::ReadError: return QStringLiteral("ReadError");
    case QProcess::WriteError:
        return QStringLiteral("FailedToStart");  // the text as callers know it
    case QProcess::UnknownError: return QStringLiteral("UnknownError");
    default: return xprintF("UNKNOWN ERROR:$", static_cast<int>(error));
    }
}

void XProcess::showEnv(unsigned int indent) const {
    // Empty when no environment was set on this object; the child then inherits that of the
    // parent.
    QStringList entries = processEnvironment().toStringList();
    logDebugF(indent, "environment variables:$", entries.size());
    std::sort(entries.begin(), entries.end());
    for (const QString& entry : entries) logDebugF(indent + 4, entry);
}

QString XProcess::toString() const {
    // QProcess reports UnknownError also when no error has occurred, so this is the usual branch
    // for a healthy process.
    if (error() == QProcess::UnknownError)
        return xprintF("[$], $ (unknown?)", processId(), processStateAsString());
    return xprintF("[$], $ err:$", processId(), processStateAsString(), processErrorAsString());
}

}  // namespace vek
