#pragma once
// The program's main method, the context "app": one instance per user, the settings, the
// first main window, the exit callback and the hot key that cycles the previews.
#include "vek/CommandLine.h"

#include <QString>

#include <vector>

namespace vek {
class KernelGUI;
class XNode;
}  // namespace vek

namespace trovex {

class FindApplication {
public:
    FindApplication() = delete;

    // The result is the program's exit code.
    static int scandor(vek::KernelGUI& kernel);

    // The language callback of the start-up runner.
    static bool setup_language(vek::KernelGUI& kernel);
    // Writes the settings into the record and drops the tray (the runner saves the file).
    static void on_application_exit(vek::XNode* nConfig);
    // Ctrl+Shift (or the configured modifiers) cycles the previews of the focused view.
    static void on_hotkey_cycle_previews();
    // The keys this program and its framework understand; any other one is refused.
    static bool check_keys(vek::KernelGUI& kernel);
    // The keys given on the command line, a first argument "--key" included.
    static std::vector<vek::CommandLineItem> given_keys(vek::KernelGUI& kernel);
    // The guard's key: per configuration folder, so private configurations never block each
    // other.
    static QString guard_key();
    // While the root asks for it ("flagSeeIniMessage" true or missing): the first-start hint
    // and its language choice.
    static void show_first_message(vek::KernelGUI& kernel);
};

}  // namespace trovex
