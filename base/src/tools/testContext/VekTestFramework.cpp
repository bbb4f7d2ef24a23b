/*
 * Runs one registered test, named by the command of the kernel, with a logger around it, or lists
 * the tests when there is no such test. The outer mainTest builds the kernel from the program
 * arguments and settles the command; the inner one adds a console appender, starts the logger,
 * looks the test up through TestContextAdder, runs it and reports result and time. Appenders are
 * added before the logger starts, and the logger is stopped on each path that returns. The result
 * of the test becomes the return value.
 */
#include "vek/VekTestFramework.h"

#include "vek/AppenderConsole.h"
#include "vek/ExitHandling.h"
#include "vek/FormatHelpers.h"
#include "vek/KernelTerminal.h"
#include "vek/Logger.h"
#include "vek/Platform.h"
#include "vek/TestContextAdder.h"
#include "vek/VekTime.h"
#include "vek/XProgramConsole.h"
#include "vek/inline/Logger_inline.h"

namespace vek {

namespace {

void printLines(std::initializer_list<const char*> lines) {
    for (const char* line : lines) Logger::printLineToCout(QByteArray(line));
}

// The process ends here when the logger of a run cannot start; through the fatal path, so no
// static destructor runs while the logger's threads may still work.
[[noreturn]] void endRun(unsigned int waitMs) {
    if (waitMs != 0) xSleep(waitMs);
    fatalExit(1);
}

QString rule() { return QString(82, QLatin1Char('-')); }

}  // namespace

VekTestFramework::VekTestFramework(Kernel& k) : kernel(&k) {}

VekTestFramework::~VekTestFramework() = default;

// Accepts one console appender at most: the first stays and a later one is not added. Null is
// ignored, so the loop can use the entries without a check.
void VekTestFramework::addLogAppender(Appender* appender) {
    if (appender == nullptr) return;
    if (appender->isAppenderConsole()) {
        for (const Appender* present : listAppender) {
            if (present->isAppenderConsole()) return;
        }
    }
    listAppender.append(appender);
}

bool VekTestFramework::iniTestFramework(unsigned int mask) {
    return Logger::ini(*kernel, &listAppender, mask);
}

bool VekTestFramework::iniSimple(int simpleLevel) {
    return iniTestFramework(mapToLogLevelFlags(simpleLevel));
}

// A command without a registered test would run TestContext::empty here; mainTest has sorted out
// that case before it calls this.
int VekTestFramework::execTest() {
    return TestContextAdder::getTestContext(kernel->getCommand()).exec(*kernel);
}

bool VekTestFramework::hasTest(const QString& name) { return TestContextAdder::hasTest(name); }

// The names are compared case-sensitively. An empty or unknown name, and so a missing logLevel
// argument, gives LOG_ALL.
unsigned int VekTestFramework::stringToLogLevel(const QString& name) {
    if (name == QLatin1String("debug")) return 0x13FE;
    if (name == QLatin1String("test")) return 0x3DE;
    if (name == QLatin1String("info")) return 0x39E;
    if (name == QLatin1String("warn") || name == QLatin1String("warning")) return 0x38E;
    if (name == QLatin1String("err") || name == QLatin1String("error")) return 0x386;
    return LOG_ALL;
}

int VekTestFramework::mainTest(int argc, char** argv, char** envp, bool insertPlaceHolder) {
    int result = 0;
    {
        // The inner block destroys the kernel before a reboot is considered, so the restart does
        // not happen while this kernel still exists.
        KernelTerminal kernel(argc, argv, envp, insertPlaceHolder);
        // Outside test mode the configured main method replaces whatever command the arguments
        // gave.
        if (!KernelTerminalConfig::flagTesting) kernel.setCommand(KernelTerminalConfig::mainMethod);
        if (!KernelTerminalConfig::flagWindowsConsole) hideWindowsConsole();
        result = mainTest(kernel);
    }
    if (Kernel::isRebootProgram()) Kernel::rebootProgram();
    return result;
}

int VekTestFramework::mainTest(KernelTerminal& kernel) {
    VekTestFramework framework(kernel);
    const QString command = kernel.getCommand();

    // With no command the basic tests are listed and 1 is returned, so the caller does not take
    // the listing for a passed test.
    if (!kernel.hasCommand()) {
        framework.addLogAppender(new AppenderConsole(false));
        if (!framework.iniTestFramework(LOG_ALL)) {
            printLines({"VekTestFramework::mainTest - FAILED !", "", "test no arguments - ?", "",
                        "EXIT PROGRAM NOW"});
            endRun(3000);
        }
        TestContextAdder::showTests(4, QString());
        Logger::quit();
        return 1;
    }

    if (!hasTest(command)) {
        framework.addLogAppender(new AppenderConsole(false));
        if (!framework.iniTestFramework(LOG_ALL)) {
            printLines({"VekTestFramework::mainTest - FAILED !", ""});
            Logger::printLineToCout(xprintF("test '$' ?", command).toUtf8());
            printLines({"", "test no arguments - ?"});
            endRun(0);
        }
        // The unknown command serves as the filter: "mem" lists the tests whose names contain it
        // and then says that 'mem' was not found. "all" lists everything without that message, but
        // returns 1 as well.
        TestContextAdder::showTests(4, command);
        if (command != QLatin1String("all")) {
            logDebugF(QString());
            logDebugF("test '$' not found", command);
        }
        Logger::quit();
        return 1;
    }

    framework.addLogAppender(new AppenderConsole(true));
    const unsigned int mask =
        stringToLogLevel(kernel.getString(QStringLiteral("logLevel"), QString()));
    if (!framework.iniTestFramework(mask)) {
        printLines({"VekTestFramework::mainTest - FAILED !", "EXIT PROGRAM NOW"});
        endRun(3000);
    }
    Logger::atomicFlagDeleteMessage = true;

    logTestF("executing test '$'", command);
    logTestF(QString());
    logTestF(rule());

    // The two time stamps enclose the test alone; starting the logger and printing the header are
    // not counted.
    const std::uint64_t start = getMicroseconds();
    const int result = framework.execTest();
    const std::uint64_t end = getMicroseconds();

    // Zero means success and gives a frame of 54 stars; another result gives tildes, and below
    // them the error code with its text.
    const QString frame(54, result == 0 ? QLatin1Char('*') : QLatin1Char('~'));
    logTestF(rule());
    logTestF(QString());
    logTestF(QString());
    logTestF(frame);
    logTestF("$ '$', result:$, executed in $ sec", result == 0 ? "***" : "~~~", command, result,
             formatMicrosecond_as_Sec(end - start));
    logTestF(frame);
    if (result != 0) {
        logErrorF(QString());
        logErrorF("EXIT_VEK_ERROR $ - '$'", result, exitVekErrorCodeToString(result));
    }

    // The contexts go while the logger still runs, so messages from their destructors can still be
    // logged. After this, lookups by name find nothing.
    TestContextAdder::deleteAll();
    Logger::quit();
    return result;
}

}  // namespace vek
