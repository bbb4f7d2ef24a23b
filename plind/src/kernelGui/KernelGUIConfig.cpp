/*
 * Holds the process-wide start settings as static members with their defaults; the start-up runner
 * reads the flags and calls the function hooks, skipping those that are empty.
 */
#include "vek/plind/KernelGUIConfig.h"

namespace vek {

QString KernelGUIConfig::mainMethod;
bool KernelGUIConfig::flagConsoleOnly = true;
bool KernelGUIConfig::flagTesting = false;
bool KernelGUIConfig::flagWindowsConsole = true;
bool KernelGUIConfig::flagLoggerExit = false;
bool KernelGUIConfig::flagLoggerApplicationQuit = false;
std::function<bool(KernelGUI&)> KernelGUIConfig::lang_ini;
std::function<bool(KernelGUI&)> KernelGUIConfig::extraInitialization = [](KernelGUI&) {
    return true;
};
std::function<int(KernelGUI&)> KernelGUIConfig::callBackBeforeTest;
std::function<bool()> KernelGUIConfig::askShowConfigInfo;

// With flagTesting off the environment is not read and the result is a null QString.
QString KernelGUIConfig::testSwitch(const char* name) {
    return flagTesting ? qEnvironmentVariable(name) : QString();
}

}  // namespace vek
