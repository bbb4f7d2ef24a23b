/*
 * Base for programs that start the library in init and can answer a help request on the console.
 */
#include "vek/Abstract_VEK_Program.h"

#include "vek/KernelTerminal.h"
#include "vek/Logger.h"
#include "vek/XLibBase.h"

#include <QString>

namespace vek {

Abstract_VEK_Program::~Abstract_VEK_Program() = default;

bool Abstract_VEK_Program::init(int argc, char** argv, char** envp) {
    XLibBase::iniLibrary(argc, argv, envp);
    return true;
}

void Abstract_VEK_Program::showProgramHelp(int argc, char** argv, char** envp, const char* text) {
    // A null text prints nothing and builds no kernel.
    if (text == nullptr) return;
    KernelTerminal kernel(argc, argv, envp, false);
    Logger::printToCout(QString::fromUtf8(text));
}

bool Abstract_VEK_Program::checkHelp(int argc, char** argv) {
    for (int i = 0; argv != nullptr && i < argc; ++i) {
        // Letter case does not matter, as in --Help, but the whole argument must be equal.
        if (argv[i] != nullptr && QString::fromUtf8(argv[i]).toUpper() == QLatin1String("--HELP")) {
            return true;
        }
    }
    return false;
}

}  // namespace vek
