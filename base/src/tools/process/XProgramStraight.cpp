/*
 * Starts another program as a child process from a stored command line, work path and extra
 * environment, or hands the command line and environment on for a restart. startProgram resolves
 * the program's path, attaches listeners to a new process object, gives it folder, arguments and
 * environment, and then starts it. The object deletes itself through its exit listener, while the
 * caller gets only a plain pointer to it. reStartProgram goes through an ArgsEnv instead and does
 * not pass on the work path.
 */
#include "vek/XProgramStraight.h"

#include "vek/ArgsEnv.h"
#include "vek/Environment.h"
#include "vek/FileTools.h"
#include "vek/LogLevel.h"
#include "vek/Platform.h"
#include "vek/XProcess.h"
#include "vek/inline/Logger_inline.h"

#include <QFileInfo>
#include <QProcessEnvironment>

namespace vek {

namespace {

// A name without a folder is looked up in the folders of PATH; empty pieces (which would
// mean the current folder) are skipped.
QString resolveProgram(const QString& name) {
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) return name;
    const QString path = getEnv(QStringLiteral("PATH"));
    for (const QString& folder : path.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QFileInfo candidate(folder + QLatin1Char('/') + name);
        if (candidate.isFile() && candidate.isExecutable()) return candidate.filePath();
    }
    // Not found in PATH: the bare name goes on to the start call, and a failure is logged there.
    return name;
}

// The command, then "--key" and, when not empty, its value, each one argument.
QStringList argumentList(const CommandLine& cmd) {
    QStringList args;
    if (cmd.hasCommand()) args << cmd.getCommand();
    for (const CommandLineItem& item : cmd.getItems()) {
        args << QStringLiteral("--") + item.key;
        // Key "n" with value "3" gives the two arguments --n and 3, while key "v" with an empty
        // value gives --v alone.
        if (!item.value.isEmpty()) args << item.value;
    }
    return args;
}

}  // namespace

XProgramStraight::XProgramStraight() = default;
XProgramStraight::XProgramStraight(const XProgramStraight& other) = default;
XProgramStraight::XProgramStraight(XProgramStraight&& other) noexcept = default;
XProgramStraight& XProgramStraight::operator=(const XProgramStraight& other) = default;
XProgramStraight& XProgramStraight::operator=(XProgramStraight&& other) noexcept = default;
XProgramStraight::~XProgramStraight() = default;

bool XProgramStraight::hasValidWorkPath() const {
    return !workPath.isEmpty() && dirExists(workPath);
}

// The pointer comes back after a failed start too, so callers must check the process state; after
// an exit it dangles once the event loop has run the deferred delete.
XProcess* XProgramStraight::startProgram() {
    logDebugF("XProgramStraight::startProgram");
    const QString strPath = resolveProgram(cmd.getProgram());
    logDebugF("XProgramStraight::startProgram, strPath '$'", strPath);

    XProcess* proc = new XProcess();
    // Listeners go on before the start, or early state changes and errors would be missed.
    proc->listenerState += [proc] {
        if (proc->isRunning())
            logDebugF("XProgramStraight::startProgram, running PID:$", proc->processId());
    };
    proc->listenerError +=
        [proc] { logErrorF("XProgramStraight::startProgram, da proc err:$", proc->toString()); };
    proc->listenerExit += [proc](bool crashed) {
        if (crashed) {
            logErrorF(
                "XProgramStraight::startProgram, listenerExit, process [$] exit, flagCrashed:$",
                proc->processId_past(), crashed);
        } else {
            logTestF("XProgramStraight::startProgram, listenerExit, process [$] exit",
                     proc->processId_past());
        }
        // Deletion is deferred because this code runs from within the object's own listener.
        proc->deleteLater();
    };
    cmd.showParsedArgs(8);

    // The child's own folder; the running program's folder never changes.
    if (hasValidWorkPath()) {
        // Entering a folder takes execute permission; without it the child keeps the parent's
        // folder and still starts.
        if (QFileInfo(workPath).isExecutable()) {
            proc->setWorkingDirectory(workPath);
        } else {
            logErrorF("WinStarter::execProgram, cannot set directory to '$'", workPath);
        }
    }
    proc->setArguments(argumentList(cmd));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // insert replaces an inherited variable of the same name, so recEnv wins.
    for (const QString& key : recEnv.keys()) env.insert(key, recEnv.getString(key, QString()));
    proc->setProcessEnvironment(env);
    proc->setProgram(strPath);
    proc->start(QIODevice::ReadWrite);
    // Blocks the calling thread for up to 30 seconds.
    if (proc->waitForStarted(30000)) {
        logInfoF("XProgramStraight::startProgram, processID:$ started", proc->processId());
    } else {
        logErrorF("XProgramStraight::startProgram, processID cannot start_global:$",
                  getLastErrorMessage());
    }
    return proc;
}

// There is no success value: false is the result whenever restartProgram returns.
bool XProgramStraight::reStartProgram() {
    logDebugF("XProgramStraight::reStartProgram");
    ArgsEnv argsEnv;
    argsEnv.fromCommandLine(cmd, false);
    argsEnv.fromRecord(recEnv);
    argsEnv.restartProgram();
    return false;
}

void XProgramStraight::show(unsigned int indent) const {
    logDebugF(indent, "XProgramStraight");
    cmd.showParsedArgs(static_cast<int>(indent + 4));
    logDebugF(indent + 4, "Environment");
    recEnv.showContents(indent + 8, LOG_DEBUG, AbstractXRecord::kvAsString);
}

}  // namespace vek
