#pragma once
// The window of "apps.run": the fields of one program record and a button that starts it, so
// a launcher record can be tried alone.
#include "vek/plind/XTestWindow.h"

namespace vek {
class XPanel;
}

namespace trovex {
class PanelProgram;
}

namespace testTrovex {

class WinRunProgram : public vek::XTestWindow {
public:
    explicit WinRunProgram(QWidget* parent);
    ~WinRunProgram() override;

    // Starts the record as the fields show it; the process trace stays on from now on.
    void on_exec();

    vek::XPanel* panel = nullptr;                  // owned by the window
    trovex::PanelProgram* panelProgram = nullptr;  // owned by the panel
};

}  // namespace testTrovex
