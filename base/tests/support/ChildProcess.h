#pragma once
// Runs code that ends the process (fatal paths, exit codes, restarts) in a child process and
// reports its exit code and output.
#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace vektest {

struct ChildResult {
    int exitCode = -1;
    bool crashed = false;  // killed by a signal
    bool timedOut = false;
    QByteArray out;  // standard output
    QByteArray err;  // standard error
    QString all() const { return QString::fromUtf8(out + err); }
};

// Runs any program with an argument list (no shell). extraEnv adds to or overrides the
// current environment; workDir empty keeps ours.
ChildResult runProcess(const QString& program, const QStringList& args,
                       const QProcessEnvironment& extraEnv = QProcessEnvironment(),
                       const QString& workDir = QString(), int timeoutMs = 60000);

// Runs the child function registered under name in a copy of this test executable.
ChildResult runChild(const char* name, const QStringList& args = {},
                     const QProcessEnvironment& extraEnv = QProcessEnvironment(),
                     int timeoutMs = 60000);

// Ends a running child as a session's end would: SIGTERM first, so that it gives back what it
// holds beyond its life (System V blocks and semaphores outlive a SIGKILL), SIGKILL only when
// it has not ended after politeMs.
void endProcess(QProcess& process, int politeMs = 10000);

using ChildFunction = int (*)(int argc, char** argv);

// Registration for VEK_TEST_CHILD; withApp builds a QCoreApplication before calling.
struct ChildRegistrar {
    ChildRegistrar(const char* name, ChildFunction fn, bool withApp);
};

// Called by the test main: runs a requested child and returns true with its code in exitCode.
bool runRequestedChild(int argc, char** argv, int& exitCode);

}  // namespace vektest

// A child function with the suite's application object already built; its return value is
// the exit code.
#define VEK_TEST_CHILD(name)                                                            \
    static int vekChild_##name(int argc, char** argv);                                  \
    static ::vektest::ChildRegistrar vekChildReg_##name(#name, &vekChild_##name, true); \
    static int vekChild_##name([[maybe_unused]] int argc, [[maybe_unused]] char** argv)

// A child function that builds its own application object (kernels, runners).
#define VEK_TEST_CHILD_NOAPP(name)                                                       \
    static int vekChild_##name(int argc, char** argv);                                   \
    static ::vektest::ChildRegistrar vekChildReg_##name(#name, &vekChild_##name, false); \
    static int vekChild_##name([[maybe_unused]] int argc, [[maybe_unused]] char** argv)
