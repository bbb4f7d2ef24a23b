#pragma once
// The contexts that show one file preview alone in a test window, fed from the command line:
// "preview.ascii", "preview.dir", "preview.hex" and "preview.stats". Each builder reads the
// keys of the kernel's command line and returns the window, not yet shown, or the context's
// result when there is none.
#include "vek/plind/Preview.h"
#include "vek/plind/XTestWindow.h"

#include <memory>

namespace vek {
class KernelGUI;
}

namespace testTrovex {

struct PreviewWindow {
    // 0 when the window was built; else the context's result (1, 4, 6) and no window.
    int code = 0;
    std::unique_ptr<vek::XTestWindow> window;
    // Built after the window and destroyed before it: a preview that deletes its own widgets
    // finds them still in the window.
    std::unique_ptr<vek::Preview> preview;
};

PreviewWindow buildPreviewAscii(vek::KernelGUI& kernel);
PreviewWindow buildPreviewDir(vek::KernelGUI& kernel);
PreviewWindow buildPreviewHex(vek::KernelGUI& kernel);
PreviewWindow buildPreviewStats(vek::KernelGUI& kernel);

// Shows the window and returns the event loop's result, or the code of a build without one.
int runPreviewWindow(vek::KernelGUI& kernel, PreviewWindow built);

}  // namespace testTrovex
