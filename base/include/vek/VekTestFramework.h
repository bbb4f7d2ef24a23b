#pragma once
// The context runner on a kernel: starts the logger for the run, runs the context named by the
// command, frames its result and returns it as the exit code.
#include "vek/BaseExport.h"

#include <QList>
#include <QString>

namespace vek {

class Appender;
class Kernel;
class KernelTerminal;

class VEK_BASE_EXPORT VekTestFramework {
public:
    explicit VekTestFramework(Kernel& kernel);
    // The copy uses the same kernel and shares the appender list.
    VekTestFramework(const VekTestFramework& other) = default;
    VekTestFramework& operator=(const VekTestFramework&) = delete;
    virtual ~VekTestFramework();

    // Appends in call order, except a second console appender: that one stays the caller's.
    void addLogAppender(Appender* appender);
    const QList<Appender*>& appenders() const { return listAppender; }

    // Starts the logger with the kernel's command-line keys, the appenders and the mask.
    virtual bool iniTestFramework(unsigned int mask);
    bool iniSimple(int simpleLevel);
    // Runs the context named by the kernel's command.
    virtual int execTest();

    static bool hasTest(const QString& name);
    // Exact level names; anything else gives all levels (0x1FFE).
    static unsigned int stringToLogLevel(const QString& name);

    // No command: lists the basic contexts, 1. Unknown command: lists the matching contexts,
    // 1. Otherwise runs the context and returns its result.
    static int mainTest(KernelTerminal& kernel);
    // Builds the console kernel, runs, and restarts the program when the run asked for it.
    static int mainTest(int argc, char** argv, char** envp, bool insertPlaceHolder);

protected:
    Kernel* kernel;
    QList<Appender*> listAppender;
};

}  // namespace vek
