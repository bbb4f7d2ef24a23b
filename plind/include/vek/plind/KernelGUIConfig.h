#pragma once
// Start-up switches and hooks a program fills before the runtime starts; read on the main
// thread before the event loop runs.
#include "vek/plind/PlindExport.h"

#include <QString>

#include <functional>

namespace vek {

class KernelGUI;

struct VEK_PLIND_EXPORT KernelGUIConfig {
    static QString mainMethod;
    static bool flagConsoleOnly;
    static bool flagTesting;
    static bool flagWindowsConsole;
    static bool flagLoggerExit;
    static bool flagLoggerApplicationQuit;
    // Loads the program's translations once the application node is known.
    static std::function<bool(KernelGUI&)> lang_ini;
    // Called right after the kernel is built.
    static std::function<bool(KernelGUI&)> extraInitialization;
    // Called before the main method; a result other than 0 ends the process with it.
    static std::function<int(KernelGUI&)> callBackBeforeTest;
    static std::function<bool()> askShowConfigInfo;

    // The value of a test switch (an environment variable that changes how the program runs
    // for a test) in a test start (flagTesting: VEKTESTING set, as the runtime's start-up finds
    // it; false before it and in a start that skips it); empty in every other start, so a
    // variable left in a user's environment changes nothing.
    static QString testSwitch(const char* name);
};

}  // namespace vek
