#pragma once
// The result view of a main window: the table of the last search over a FileResultModel and,
// below it, either the preview of the selected row or the summary page of the last scan.
// Double clicks and context requests go out through the listener lists.
#include "find/FileResultModel.h"
#include "find/Scandor.h"
#include "gui/panPreview/XContainerPreviews.h"

#include "vek/XEventListener.h"
#include "vek/XFindStats.h"
#include "vek/plind/FileOpener.h"
#include "vek/plind/XPanel.h"

#include <QFileInfo>
#include <QPointer>
#include <QString>

#include <functional>

namespace vek {
class PreviewAscii;
class XBrowser;
class XPanelStacked;
class XSplitter;
class XTableViewClassic;
namespace viewText {
class XTextView;
}
}  // namespace vek

namespace trovex {

class PanelResults : public vek::XPanel, public vek::FileOpener {
public:
    static constexpr quint32 LAYER_RESULT = 1000;

    PanelResults();
    ~PanelResults() override;

    void setup();
    void setFileResults(std::vector<FileResult>&& results,
                        quint64 marksPerFile = vek::find::XContentFilter::MAX_MARKS);
    void setFileResultsSimple(std::vector<ListedFile>&& files);
    // No rows, no selection, nothing in the previews: a search that found nothing.
    void clear_results();
    // ", names-left-out:N, unreadable:N, lines-too-long:N, lines-regex-gave-up:N", each only
    // when not 0: what the scan or search had to leave out (named in the log as WARNINGs), said
    // in every summary as nothing else shows it.
    static QString left_out_figures(const vek::XFindStats& counters);
    void show_summary(quint64 microsStart, const vek::XFindStats& counters,
                      const FindParameters& parameters);
    void show_summary_scan(quint64 microsStart, const vek::XFindStats& counters,
                           const FindParameters& parameters);
    // 1 the preview container, 0 the summary; anything else leaves the page.
    void show_right_side(int page);
    void on_jump_to_result(int row);
    void on_jump_to_result_simple(int row);

    bool open_file(const QFileInfo& file) override;
    QString name() override { return QStringLiteral("Results"); }
    vek::FileOpener* fileOpener_parent() override;

    vek::XTableViewClassic* table() const { return tableResult; }
    XContainerPreviews* container() const { return containerPreviews; }
    ContextPreviews& context() { return contextPreviews; }
    FileResultModel& resultModel() { return model; }
    vek::XBrowser* summary() const { return browserSummary; }
    vek::XPanelStacked* stacked() const { return stackedRight; }
    QString summaryHtml() const { return summaryText; }

    vek::XEventListener<std::function<void(const QFileInfo&)>> listenerContextFile;
    vek::XEventListener<std::function<void(const FileResult&)>> listenerContextResult;
    vek::XEventListener<std::function<void(const QFileInfo&)>> listenerDoubleClickFile;
    vek::XEventListener<std::function<void(const FileResult&)>> listenerDoubleClickResult;

private:
    void onTableHeaderSelected(int column);
    void onContext(int row);
    void onDoubleClickRow(const QModelIndex& index);
    void onPreviewEvent(const vek::Preview* preview);
    void writeSummary(quint64 microsStart, const vek::XFindStats& counters,
                      const FindParameters& parameters, bool withPattern);
    void fillHeader(bool ascendingColumnSorted, int column);
    // The hits of a result in layer 1000 of the text preview, the first in view.
    void markHits(vek::PreviewAscii* preview, const FileResult& result);

    bool flagShowHits = true;
    vek::XSplitter* splitter = nullptr;
    vek::XTableViewClassic* tableResult = nullptr;
    XContainerPreviews* containerPreviews = nullptr;
    ContextPreviews contextPreviews;
    vek::XPanel* panelSummary = nullptr;
    vek::XPanelStacked* stackedRight = nullptr;
    FileResultModel model;
    vek::XBrowser* browserSummary = nullptr;
    QString summaryText;
    unsigned int idLoaded = 0;  // the pending "loaded" callback of the text view
    QPointer<vek::viewText::XTextView> viewLoaded;
};

}  // namespace trovex
