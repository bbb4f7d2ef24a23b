/*
 * Extends the general program start with the GUI library's setup and shows help text either on the
 * console or in a message box.
 */
#include "vek/plind/XRuntime.h"

#include "vek/plind/KernelGUI.h"
#include "vek/plind/KernelGUIConfig.h"
#include "vek/plind/XBox.h"
#include "vek/plind/XLibPlind.h"

#include "vek/KernelTerminal.h"
#include "vek/Logger.h"

namespace vek {

XProgramGUI::~XProgramGUI() = default;

bool XProgramGUI::init(int argc, char** argv, char** envp) {
    // The library is set up only after the base start has succeeded.
    if (!Abstract_VEK_Program::init(argc, argv, envp)) return false;
    XLibPlind::iniLibrary(argc, argv, envp);
    return true;
}

void XProgramGUI::showProgramHelp(int argc, char** argv, char** envp, const char* text) {
    if (text == nullptr) return;
    if (KernelGUIConfig::flagConsoleOnly) {
        // A kernel that lives just for this output; it ends with the block.
        KernelTerminal kernel(argc, argv, envp, false);
        Logger::printToCout(text);
        return;
    }
    KernelGUI kernel(argc, argv, envp, false);
    XBox::info(nullptr, QStringLiteral("Help Parameter"), QString::fromUtf8(text));
}

}  // namespace vek
