/*
 * Sets up a console program and passes control to VekTestFramework::mainTest. The static settings
 * in KernelTerminalConfig link the two: they are written here after the base initialisation has
 * succeeded and read there when the kernel is built. They must therefore be in place before
 * mainMethod is called, either through init or through runStandard, which does the whole sequence.
 */
#include "vek/XProgramConsole.h"

#include "vek/Kernel.h"
#include "vek/Logger.h"
#include "vek/VekTestFramework.h"

namespace vek {

// mainMethod is made with the kernel statics in VekStatics.cpp.
bool KernelTerminalConfig::flagTesting = false;
// While this is true, mainTest leaves the Windows console visible.
bool KernelTerminalConfig::flagWindowsConsole = true;

namespace {
const char* const builtInHelp =
    "\n"
    "testing based on Vekron\n"
    "\n"
    "supported environments variables\n"
    " $VEKTESTING\n"
    "if $VEKTESTING exists program switches to testMode\n"
    "\n"
    "hidden command line arguments\n"
    " --logDir\n"
    " --logFile\n"
    " --logLevel\n"
    " --logTrailler\n"
    " --logRotate (minute | hour | day | month | year)\n"
    "\n"
    "main method 'XMem.simple'\n";
}  // namespace

XProgramConsole::XProgramConsole(const QString& companyName) {
    Kernel::setCompanyName(companyName);
}

XProgramConsole::~XProgramConsole() = default;

// The instance is built on the first call, so the company name of that call counts; later calls
// return the same object and ignore their argument.
XProgramConsole& XProgramConsole::getInstance(const QString& companyName) {
    static XProgramConsole instance(companyName);
    return instance;
}

bool XProgramConsole::init(int argc, char** argv, char** envp, const QString& mainMethodName) {
    if (!Abstract_VEK_Program::init(argc, argv, envp)) {
        Logger::printToCout("XProgramStraight::init, problem");
        return false;
    }
    KernelTerminalConfig::flagTesting = true;
    KernelTerminalConfig::mainMethod = mainMethodName;
    KernelTerminalConfig::flagWindowsConsole = true;
    return true;
}

// In test mode no placeholder is requested and the command comes from the arguments.
int XProgramConsole::mainMethod(int argc, char** argv, char** envp) {
    return VekTestFramework::mainTest(argc, argv, envp, !KernelTerminalConfig::flagTesting);
}

// Returns 1 when the initialisation fails, 20 when help was shown instead of a run, and otherwise
// the result of mainMethod. A null helpText selects the built-in text.
int XProgramConsole::runStandard(int argc, char** argv, char** envp, const QString& companyName,
                                 const QString& mainMethodName, const char* helpText) {
    XProgramConsole& program = getInstance(companyName);
    if (!program.Abstract_VEK_Program::init(argc, argv, envp)) {
        Logger::printToCout("XProgramStraight::init, problem");
        Logger::printToCout("XProgramConsole::runStandard, cannot init XProgramConsole");
        return 1;
    }
    KernelTerminalConfig::flagTesting = true;
    KernelTerminalConfig::mainMethod = mainMethodName;
    KernelTerminalConfig::flagWindowsConsole = true;
    if (checkHelp(argc, argv)) {
        program.showProgramHelp(argc, argv, envp, helpText != nullptr ? helpText : builtInHelp);
        return 20;
    }
    return program.mainMethod(argc, argv, envp);
}

}  // namespace vek
