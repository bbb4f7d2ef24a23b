// A console program of base with demo contexts, run by the tests as a subprocess. Variants:
// CLI_DEMO_DUPLICATE registers one name twice; CLI_DEMO_REGRESSION runs the regression runner
// instead of the console runner.
#include "vek/Environment.h"
#include "vek/Kernel.h"
#include "vek/TestContextAdder.h"
#include "vek/XProgramConsole.h"
#include "vek/inline/Logger_inline.h"
#ifdef CLI_DEMO_REGRESSION
#include "vek/RegressionTests.h"
#endif

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

using vek::Kernel;
using vek::TestContextAdder;

// One line on standard output, at once (the log lines are delivered by another thread).
void say(const QString& text) {
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

TestContextAdder ok([]() { return 0; }, "ok", "", true);
TestContextAdder seven([]() { return 7; }, "seven", "", true);
TestContextAdder basic([]() { return 0; }, "basicDemo", "a basic context", true);
TestContextAdder extra([]() { return 0; }, "extraDemo", "an extra context", false);

// The arguments as the context receives them.
TestContextAdder args(
    [](int argc, char** argv) {
        for (int i = 0; i < argc; ++i) say(QStringLiteral("arg[%1]=%2").arg(i).arg(argv[i]));
        return 0;
    },
    "args", "prints its arguments", false);

// First run: creates the marker, leaves for another folder, changes the environment and asks
// for a restart. Second run (the marker exists): reports what it sees.
TestContextAdder restart(
    [](Kernel& kernel) {
        const QString marker = kernel.getString("marker", QString());
        if (QFile::exists(marker)) {
            say(QStringLiteral("second run, args:%1, env:'%2'")
                    .arg(kernel.toString(vek::CommandLine::KEYS),
                         vek::getEnv(QStringLiteral("CLI_RESTART_ENV"))));
            return 0;
        }
        QFile file(marker);
        if (!file.open(QIODevice::WriteOnly)) return 5;
        file.close();
        if (!QDir::setCurrent(kernel.getString("dir", QString()))) return 4;
        vek::setEnv(QStringLiteral("CLI_RESTART_ENV"), QStringLiteral("changed"));
        Kernel::setRebootProgram(true);
        say(QStringLiteral("first run, args:%1").arg(kernel.toString(vek::CommandLine::KEYS)));
        return 0;
    },
    "restart", "restarts itself once", false);

// The key "level" given to the test, and one line at each of DEBUG and INFO.
TestContextAdder levels(
    [](Kernel& kernel) {
        vek::logDebugF("levels: a debug line");
        vek::logInfoF("levels: an info line");
        return 0;
    },
    "levels", "logs at two levels", false);

// The folder of the regression list, and a file named relative to it.
TestContextAdder relpath(
    [](Kernel& kernel) {
        const QString dir = vek::getEnv(QStringLiteral("RELPATH"));
        say(QStringLiteral("RELPATH=%1").arg(dir));
        return QFile::exists(dir + QLatin1Char('/') + kernel.getString("file", QString())) ? 0 : 4;
    },
    "relpath", "finds a file beside the list", false);

#ifdef CLI_DEMO_DUPLICATE
TestContextAdder dup1([]() { return 0; }, "dup", "", true);
TestContextAdder dup2([]() { return 0; }, "dup", "", true);
#endif

}  // namespace

int main(int argc, char** argv, char** envp) {
#ifdef CLI_DEMO_REGRESSION
    return vek::RegressionTests::execRegressionTests(argc, argv, envp);
#else
    return vek::XProgramConsole::runStandard(argc, argv, envp, QStringLiteral("trovex-tests"),
                                             QStringLiteral("ok"), nullptr);
#endif
}
