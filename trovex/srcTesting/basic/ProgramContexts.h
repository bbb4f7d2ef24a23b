#pragma once
// The contexts that open the program-list windows and the application's dialogs alone:
// "apps.run", "apps.edit", "dia.config", "dia.showFirstMessage" and "dia.editHist". Each
// window context is a builder (driven in-process by the tests) then show and loop.
#include "WinRunProgram.h"

#include "gui/apps/XApp.h"

#include <QString>

#include <memory>
#include <vector>

namespace vek {
class KernelGUI;
}

namespace trovex {
class WinEditorApps;
}

namespace testTrovex {

// The record "apps.run" opens with: zcat (a script of every Debian system), its folder as
// working folder and in one of the three environment variables.
trovex::XApp sampleProgram();

// The window of "apps.run", set up on the run's test node and filled, not yet shown.
std::unique_ptr<WinRunProgram> buildRunProgram(vek::KernelGUI& kernel);
int runProgram(vek::KernelGUI& kernel);

// The program list editor of "apps.edit" over the stored list (the default list when it
// cannot be loaded), visible and deleting itself on close; the kernel's quit listeners are
// replaced by the save of the list. A list file that exists but could not be read is not
// overwritten by that save.
trovex::WinEditorApps* buildEditPrograms(vek::KernelGUI& kernel);
int editPrograms(vek::KernelGUI& kernel);

// The configuration dialog over the record "cfg" of the run's test node; accepted, the record
// and the configuration file are written. 0 either way.
int configDialog(vek::KernelGUI& kernel);

// The first-start dialog in German; logs "sLang:" with the result (and the language code).
int firstMessage(vek::KernelGUI& kernel);

// The eight entries "dia.editHist" edits.
std::vector<QString> sampleHistory();
// The history editor over them in German; accepted, logs the list one entry a line.
int editHistory(vek::KernelGUI& kernel);

}  // namespace testTrovex
