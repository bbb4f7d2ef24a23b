#pragma once
// The result windows of the search contexts: "result_full_Window" (pd) shows the text files
// of a folder that hold a content expression, "result_scan_Window" (pdScan) the files of a
// folder that pass name patterns, with the summary page. Each opens at once with "scanning …"
// in its status label; the work runs on the pool and fills the table when it is done.
#include "ScanSearchTask.h"

#include "vek/XFileFilter.h"
#include "vek/XFilter.h"
#include "vek/plind/XTestWindow.h"

#include <QString>

#include <memory>

namespace vek {
class KernelGUI;
class XLabel;
}  // namespace vek

namespace trovex {
class PanelResults;
}

namespace testTrovex {

namespace pd {

class WinResult : public vek::XTestWindow {
public:
    WinResult() = default;
    // Cancels and joins the search first: it reports to this window.
    ~WinResult() override;

    // The result panel and the status row below it; once, after the standard set-up.
    void setup();

    trovex::PanelResults* panelResults = nullptr;  // owned by the content panel
    vek::XLabel* labelStatus = nullptr;            // owned by the row panel
    ScanSearchTask search;
};

// The window of "result_full_Window" for a folder and a request whose content filter is
// compiled: set up, "scanning …" shown, the search started. The caller shows it.
std::unique_ptr<WinResult> buildWindow(vek::KernelGUI& kernel, const QString& folder,
                                       const vek::find::XFilter& filter);

}  // namespace pd

namespace pdScan {

class WinResult : public vek::XTestWindow {
public:
    WinResult() = default;
    // Cancels and joins the listing first: it reports to this window.
    ~WinResult() override;

    void setup();

    trovex::PanelResults* panelResults = nullptr;  // owned by the content panel
    vek::XLabel* labelStatus = nullptr;            // owned by the row panel
    ScanSearchTask search;
};

// The window of "result_scan_Window": the folder listed through the file filter, the summary
// page timed from microsStart. The caller shows it.
std::unique_ptr<WinResult> buildWindow(vek::KernelGUI& kernel, const QString& dir,
                                       const vek::XFileFilter& filter, quint64 microsStart);

}  // namespace pdScan

}  // namespace testTrovex
