#pragma once
// The contexts that open one window of the program by itself, fed from the command line:
// "testThumbs", "winLang", "winProperties", "winView" and "misc.showShelp". Each builds its
// window here (keys read, window made, not shown), then shows it and runs the event loop.
#include "find/ThumbLoader.h"

#include <memory>

namespace vek {
class KernelGUI;
class XBrowserWindow;
class XTestWindow;
}  // namespace vek

namespace trovex {
class PanelThumbs;
class WinDetails;
class WinLang;
class WinProperties;
}  // namespace trovex

namespace testTrovex {

// The thumbnail grid of "testThumbs". The loader is declared first, so it outlives the
// window: the grid hands it the tiles whose load still runs.
struct ThumbsWindow {
    trovex::ThumbLoader loader;
    std::unique_ptr<vek::XTestWindow> window;
    trovex::PanelThumbs* grid = nullptr;
};

// Each builder answers 0 with the window built but not shown, or the context's result with
// no window (6 for missing keys, 4 for a missing file or an expression that does not compile).
int buildThumbsWindow(vek::KernelGUI& kernel, ThumbsWindow& out);
int buildLangWindow(vek::KernelGUI& kernel, std::unique_ptr<trovex::WinLang>& out);
// The window deletes itself when closed.
int buildPropertiesWindow(vek::KernelGUI& kernel, trovex::WinProperties*& out);
// The window deletes itself when closed. With an expression the one file is searched on the
// pool after the window is built; its hits reach the window in the GUI thread. Closing the
// window cancels that search and waits for it to end.
int buildViewWindow(vek::KernelGUI& kernel, trovex::WinDetails*& out);
// Visible at once; deletes itself when closed.
vek::XBrowserWindow* buildHelpWindow();

}  // namespace testTrovex
