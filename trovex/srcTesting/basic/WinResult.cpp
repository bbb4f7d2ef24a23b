/*
 * Builds two result windows that share their layout and differ in what they ask of the background
 * task. Each builder does the standard set-up, creates the content, shows the scanning text and
 * starts the task last, so the callback finds finished widgets. The callback fills the table first
 * and then words the status label from the table's model. It holds a plain pointer to the window,
 * which is why both the close listener and the destructor cancel and join the task.
 */
#include "WinResult.h"

#include "find/PanelResults.h"
#include "gui/PostLabelText.h"

#include "vek/FormatHelpers.h"
#include "vek/GuiThread.h"
#include "vek/QtConversions.h"
#include "vek/VekTime.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XGrowable.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XTableViewClassic.h"
#include "vek/inline/Logger_inline.h"

namespace testTrovex {

namespace {

const QString kScanning = QStringLiteral("scanning …");

// The result panel over the status row with its "&end" button.
void buildContent(vek::XTestWindow& win, trovex::PanelResults*& panel, vek::XLabel*& label) {
    // The two references are the window's own members, so the setup methods can attach their
    // listeners to the panel right after this call.
    vek::XMainPanel* main = win.createContentPanel(true);
    panel = main->add(new trovex::PanelResults(), true);
    vek::setGrowablePolicy(panel);
    panel->setup();

    vek::XPanel* row = main->createPanelHorizontal(false);
    label = row->add(new vek::XLabel(), true);
    // Folder names and expressions are shown as they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    vek::setGrowablePolicy(label);
    vek::XButton* end = row->createButton(QStringLiteral("&end"), QString());
    end->listenerClicked.set([&win]() { win.close(); });
}

void logContextFile(trovex::PanelResults* panel) {
    panel->listenerContextFile.set([](const QFileInfo& file) {
        vek::logDebugF("WinResult::setup, context menu for <$>", vek::qt::toString(file));
    });
}

// Bounds, the first-shown timing line, the summary page on the right.
void finishWindow(vek::XTestWindow& win, trovex::PanelResults* panel) {
    win.setBounds(50, 50, 800, 500);
    win.listenerFirstShown.set([](std::uint64_t micros) {
        vek::logDebugF("needed $ sec for the gui", vek::formatMicrosecond_as_Sec(micros));
    });
    panel->show_right_side(0);
}

}  // namespace

// ---- result_full_Window ------------------------------------------------------------------

namespace pd {

// This body runs before the base window deletes its child widgets, which the task's callback
// writes to. After a normal close it is the second call of cancel_and_join, following the one in
// the close listener.
WinResult::~WinResult() { search.cancel_and_join(); }

void WinResult::setup() {
    buildContent(*this, panelResults, labelStatus);
    panelResults->table()->listenerRowSelected += [](int row) {
        vek::logDebugF("ROW SEL - RESULT");
        vek::logDebugF("WinResult::setup, row $ selected", row);
    };
    logContextFile(panelResults);
    panelResults->listenerContextResult.set([](const trovex::FileResult& result) {
        vek::logDebugF("WinResult::setup, context menu for <$>", result.toString());
    });
    // The builder's caller owns the window, so the object can outlive its close. The listener ends
    // the work at that moment instead of leaving it to the destructor.
    listenerClosed += [this]() { search.cancel_and_join(); };
}

std::unique_ptr<WinResult> buildWindow(vek::KernelGUI& kernel, const QString& folder,
                                       const vek::find::XFilter& filter) {
    auto win = std::make_unique<WinResult>();
    win->setTestingStandard(kernel, true, QString(), true, QString());
    win->setup();
    // Set before the task starts, so this text cannot overwrite the result line.
    win->labelStatus->setText(kScanning);
    finishWindow(*win, win->panelResults);

    ScanSearchTask::Request request;
    request.folder = folder;
    request.fileFilter = filter.fileFilter;
    // Asks for a content search on top of the listing, which is why the callback reads results.
    // The other builder leaves this unset and reads files and counters.
    request.search = true;
    request.contentFilter = filter.contentFilter;
    const QString expression = filter.contentFilter.pattern;
    WinResult* self = win.get();
    // Folder and expression are captured as copies, because the references passed in may be gone
    // by the time the task reports.
    win->search.start(std::move(request), [self, folder, expression](ScanSearchTask::Result&& r) {
        // The model must be filled first: the row count and the hit total in the label are read
        // from it.
        self->panelResults->setFileResults(std::move(r.results));
        const trovex::FileResultModel& model = self->panelResults->resultModel();
        trovex::postLabelText(self->labelStatus,
                              QStringLiteral("%1, '%2', %3 file hits, total hits:%4")
                                  .arg(folder, expression, vek::format1000(model.rowCount()),
                                       vek::format1000(model.hits())));
    });
    return win;
}

}  // namespace pd

// ---- result_scan_Window ------------------------------------------------------------------

namespace pdScan {

WinResult::~WinResult() { search.cancel_and_join(); }

void WinResult::setup() {
    buildContent(*this, panelResults, labelStatus);
    panelResults->table()->listenerRowSelected +=
        [](int row) { vek::logDebugF("WinResult::setup, row $ selected", row); };
    logContextFile(panelResults);
    panelResults->table()->listenerDoubleClicked.set([](const QModelIndex& index) {
        // A valid index gives, for example, "row:3, column:0". An invalid one has -1 for both, so
        // it is logged as a text of its own.
        const QString where =
            index.isValid()
                ? QStringLiteral("row:%1, column:%2").arg(index.row()).arg(index.column())
                : QStringLiteral("QModelIndex-not-valid");
        vek::logDebugF("WinResult::setup, double click <$>", where);
    });
    listenerClosed += [this]() { search.cancel_and_join(); };
}

std::unique_ptr<WinResult> buildWindow(vek::KernelGUI& kernel, const QString& dir,
                                       const vek::XFileFilter& filter, quint64 microsStart) {
    auto win = std::make_unique<WinResult>();
    win->setTestingStandard(kernel, true, QString(), true, QString());
    win->setup();
    win->labelStatus->setText(kScanning);
    finishWindow(*win, win->panelResults);

    ScanSearchTask::Request request;
    request.folder = dir;
    request.fileFilter = filter;
    WinResult* self = win.get();
    // The start time travels with the callback, so the summary counts from the caller's moment and
    // not from the start of the task.
    win->search.start(std::move(request), [self, dir, microsStart](ScanSearchTask::Result&& r) {
        // Moves the file list alone out of the result; the counters are a separate member and are
        // still read below.
        self->panelResults->setFileResultsSimple(std::move(r.files));
        // No search text here: the field keeps its name.
        trovex::postLabelText(
            self->labelStatus,
            QStringLiteral("%1, 'sFind', %2 file hits")
                .arg(dir, vek::format1000(self->panelResults->resultModel().rowCount())));
        // A plain listing has no search settings to report, so the summary gets default parameters
        // with the folder filled in.
        trovex::FindParameters parameters;
        parameters.folder = dir;
        self->panelResults->show_summary_scan(microsStart, r.counters, parameters);
    });
    return win;
}

}  // namespace pdScan

}  // namespace testTrovex
