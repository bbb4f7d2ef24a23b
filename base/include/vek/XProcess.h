#pragma once
// The toolkit's process with what the program starters need around it: arguments split from
// one line, environment additions from one text, texts for states and errors, listener lists
// for state changes, errors and the end, a terminal window of its own, and a trace.
#include "vek/BaseExport.h"
#include "vek/XAtomic.h"
#include "vek/XEventListener.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

namespace vek {

class VEK_BASE_EXPORT XProcess : public QProcess {
public:
    XProcess();
    ~XProcess() override;

    // Arguments from one line: a part between double quotes is one argument, the rest is
    // split at blanks and tabs.
    void setArgs(const QString& line);
    // The system environment of this moment plus the keys of the text ("--NAME value").
    void addEnv(const QString& text);
    // Puts dir in front of PATH of the running program.
    void addToPath(const QString& dir);
    // The program will run in a terminal window of its own (see start).
    void setWindowsConsoleWin();

    // Start as the toolkit's; with the terminal switch on, the terminal is started with the
    // program and arguments as its own arguments.
    void start(OpenMode mode = ReadWrite);
    void start(const QString& program, const QStringList& arguments, OpenMode mode = ReadWrite);
    bool open(OpenMode mode = ReadWrite) override;

    bool isNotRunning() const { return state() == QProcess::NotRunning; }
    bool isStarting() const { return state() == QProcess::Starting; }
    bool isRunning() const { return state() == QProcess::Running; }
    // The id of the last running process, kept after its end.
    qint64 processId_past() const { return lastProcessId; }

    static QString processStateToString(QProcess::ProcessState state);
    QString processStateAsString() const { return processStateToString(state()); }
    static QString processErrorToString(QProcess::ProcessError error);
    QString processErrorAsString() const { return processErrorToString(error()); }
    void showEnv(unsigned int indent) const;
    QString toString() const;

    XEventListener<std::function<void()>> listenerState;
    XEventListener<std::function<void()>> listenerError;
    XEventListener<std::function<void(bool crashed)>> listenerExit;

    static XAtomic<bool> atomicFlagDebug;

private:
    void applyTerminal();

    qint64 lastProcessId = 0;
    bool consoleWin_ = false;
    // What the terminal was last composed to, so a second start does not wrap it again.
    QString terminalProgram_;
    QStringList terminalArgs_;
};

}  // namespace vek
