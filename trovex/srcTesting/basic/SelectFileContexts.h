#pragma once
// The file-dialog contexts: "dialogs.selectFile.pluginTest" opens the file dialog with previews
// with the standard previews or with the ".xyz" example plug-in added, "dia.selFile" with three
// sets of name filters. Each window shows the chosen path, or "CANCELLED SELECTION".
#include "vek/plind/XTestWindow.h"

#include <QString>

namespace vek {
class KernelGUI;
class XLabel;
class XPanel;
}  // namespace vek

namespace testTrovex {

class WinSelectFileTest : public vek::XTestWindow {
public:
    WinSelectFileTest();
    ~WinSelectFileTest() override;

    // Standard test set-up, the result label "file" and an empty row for the buttons.
    void build(vek::KernelGUI& kernel);
    // The chosen path, or "CANCELLED SELECTION" for an empty one.
    void show_result(const QString& path);

    vek::XLabel* labelResult = nullptr;
    vek::XPanel* rowButtons = nullptr;
};

// The windows of the two contexts, set up and placed, not yet shown.
void setupPluginTest(WinSelectFileTest& win, vek::KernelGUI& kernel);
void setupSelFile(WinSelectFileTest& win, vek::KernelGUI& kernel);

}  // namespace testTrovex
