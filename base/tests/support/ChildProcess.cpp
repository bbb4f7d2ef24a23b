/*
 * Starts programs with a time limit and collects their output, and lets the test executable act as
 * its own child. Registrars fill a map from name to function during static initialisation;
 * runChild() starts this executable again with a flag carrying the name, and in the new process
 * runRequestedChild() finds the flag and calls the function.
 */
#include "ChildProcess.h"

#include "TestMain.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstring>
#include <map>
#include <string>

namespace vektest {

namespace {
struct ChildEntry {
    ChildFunction fn;
    bool withApp;
};
// Built on first use, because registrars in other source files may run before this file's statics
// are initialised.
std::map<std::string, ChildEntry>& children() {
    static std::map<std::string, ChildEntry> map;
    return map;
}
const char kChildFlag[] = "--vek-child=";
}  // namespace

ChildRegistrar::ChildRegistrar(const char* name, ChildFunction fn, bool withApp) {
    children()[name] = ChildEntry{fn, withApp};
}

ChildResult runProcess(const QString& program, const QStringList& args,
                       const QProcessEnvironment& extraEnv, const QString& workDir, int timeoutMs) {
    ChildResult result;
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& key : extraEnv.keys()) env.insert(key, extraEnv.value(key));
    proc.setProcessEnvironment(env);
    if (!workDir.isEmpty()) proc.setWorkingDirectory(workDir);
    proc.start(program, args);
    // A program that cannot start leaves exitCode at -1 and the reason in err, with crashed and
    // timedOut both false.
    if (!proc.waitForStarted(timeoutMs)) {
        result.err = proc.errorString().toUtf8();
        return result;
    }
    // The limit counts anew here, after the one for starting. Output written before the kill is
    // still collected below, and a killed program is reported as crashed as well as timed out.
    if (!proc.waitForFinished(timeoutMs)) {
        result.timedOut = true;
        proc.kill();
        proc.waitForFinished(5000);
    }
    result.out = proc.readAllStandardOutput();
    result.err = proc.readAllStandardError();
    result.crashed = proc.exitStatus() == QProcess::CrashExit;
    result.exitCode = result.crashed ? -1 : proc.exitCode();
    return result;
}

void endProcess(QProcess& process, int politeMs) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (process.waitForFinished(politeMs)) return;
    process.kill();
    process.waitForFinished(10000);
}

ChildResult runChild(const char* name, const QStringList& args, const QProcessEnvironment& extraEnv,
                     int timeoutMs) {
    QStringList all{QString::fromLatin1(kChildFlag) + QString::fromUtf8(name)};
    all += args;
    return runProcess(QCoreApplication::applicationFilePath(), all, extraEnv, QString(), timeoutMs);
}

bool runRequestedChild(int argc, char** argv, int& exitCode) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kChildFlag, sizeof(kChildFlag) - 1) != 0) continue;
        // sizeof counts the closing NUL, hence the - 1: "--vek-child=abc" gives "abc".
        const std::string name = argv[i] + sizeof(kChildFlag) - 1;
        auto it = children().find(name);
        if (it == children().end()) {
            std::fprintf(stderr, "unknown test child '%s'\n", name.c_str());
            exitCode = 99;
            return true;
        }
        // The child sees the program name followed by the arguments after the flag.
        std::vector<char*> childArgv{argv[0]};
        for (int j = i + 1; j < argc; ++j) childArgv.push_back(argv[j]);
        // argv ends with a null pointer by convention, which the count below leaves out.
        childArgv.push_back(nullptr);
        // QCoreApplication keeps a reference to the count, so it must outlive the application
        // object.
        static int childArgc;
        childArgc = int(childArgv.size()) - 1;
        if (it->second.withApp) {
            std::unique_ptr<QCoreApplication> app = makeApplication(childArgc, childArgv.data());
            exitCode = it->second.fn(childArgc, childArgv.data());
        } else {
            exitCode = it->second.fn(childArgc, childArgv.data());
        }
        return true;
    }
    return false;
}

}  // namespace vektest
