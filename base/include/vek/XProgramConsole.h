#pragma once
// The console program of base: runs the context named by the first argument through the test
// framework, or the program's main method.
#include "vek/Abstract_VEK_Program.h"
#include "vek/BaseExport.h"

#include <QString>

namespace vek {

// Switches of the console runner, written before the kernel is built.
struct VEK_BASE_EXPORT KernelTerminalConfig {
    // true: the first argument is the command; false: the command is mainMethod.
    static bool flagTesting;
    // false: the console window is hidden before the run.
    static bool flagWindowsConsole;
    static QString mainMethod;
};

class VEK_BASE_EXPORT XProgramConsole : public Abstract_VEK_Program {
public:
    // The one instance; the company name counts only when it is created.
    static XProgramConsole& getInstance(const QString& companyName);

    using Abstract_VEK_Program::init;
    bool init(int argc, char** argv, char** envp, const QString& mainMethodName);
    int mainMethod(int argc, char** argv, char** envp) override;

    // The whole console start: 20 after the help text, else the exit code of the run. A null
    // help text gives the built-in one.
    static int runStandard(int argc, char** argv, char** envp, const QString& companyName,
                           const QString& mainMethodName, const char* helpText);

private:
    explicit XProgramConsole(const QString& companyName);
    ~XProgramConsole() override;
};

}  // namespace vek
