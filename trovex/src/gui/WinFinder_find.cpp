// The find actions of the main window: a find click scans the folder on the pool, a content
// expression then goes to the search driver; the progress timer shows how far both are,
// Escape stops them, and the results fill the result panel. Also the menu of a result row.
#include "find/PanelResults.h"
#include "find/Scandor.h"
#include "gui/PostLabelText.h"
#include "gui/Terminal.h"
#include "gui/ThreadScanDir.h"
#include "gui/WinFinder.h"
#include "gui/config/WinFinderConfig.h"

#include "vek/plind/XAction.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XComboBox.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XPanelStacked.h"
#include "vek/plind/XProgressBar.h"
#include "vek/plind/XStatusBar.h"
#include "vek/plind/XTableViewClassic.h"
#include "vek/plind/XTools.h"
#include "vek/plind/XTreeViewFiles.h"
#include "vek/plind/XTypedComboBox.h"

#include "vek/ExitHandling.h"
#include "vek/FormatHelpers.h"
#include "vek/GuiThread.h"
#include "vek/Logger.h"
#include "vek/QtConversions.h"
#include "vek/VekTime.h"
#include "vek/XThreadPool.h"
#include "vek/XTimer.h"
#include "vek/inline/Logger_inline.h"

#include <QCursor>
#include <QPointer>
#include <QStringList>

namespace trovex {

namespace {

const QString kStars = QString(53, QLatin1Char('*'));

QString joined(const std::vector<QString>& parts) {
    QStringList list;
    for (const QString& p : parts) list << p;
    return list.join(QLatin1Char(','));
}

// "[count] first five ... last five" for the log.
QString viewShortForm(vek::ArrayView<const QFileInfo*> view) {
    QString s = QStringLiteral("[%1]").arg(view.size());
    auto add = [&s, &view](std::size_t i) { s += QLatin1Char(' ') + view[i]->absoluteFilePath(); };
    if (view.size() <= 10) {
        for (std::size_t i = 0; i < view.size(); ++i) add(i);
        return s;
    }
    for (std::size_t i = 0; i < 5; ++i) add(i);
    s += QStringLiteral(" ...");
    for (std::size_t i = view.size() - 5; i < view.size(); ++i) add(i);
    return s;
}

QString stopping_text() {
    return vek::xt(QStringLiteral("Stopping the last search, the new one follows"));
}

// The status line goes back to the current file once nothing waits any more.
void clear_stopping(WinFinder& win) {
    if (win.statusLabel == nullptr || win.statusLabel->text() != stopping_text()) return;
    const QFileInfo& file = win.fileCurrent;
    win.statusLabel->setText(file.filePath().isEmpty() ? QString() : WinFinder::status_text(file));
    win.statusLabel->setToolTip(QString());
}

// The stopped scan or search has ended. True when a find asked for meanwhile takes this end
// over: the stopped one's results are not shown, and a waiting find starts now.
bool take_over_stopped_end(WinFinder& win) {
    const WinFinder::AfterStop after = win.afterStop;
    if (after == WinFinder::AfterStop::NONE) return false;
    win.afterStop = WinFinder::AfterStop::NONE;
    clear_stopping(win);
    if (after == WinFinder::AfterStop::DROP) {
        vek::logDebugF("WinFinder_find - stopped search ended, its results dropped");
        return true;
    }
    vek::logDebugF("WinFinder_find - stopped search ended, the waiting find starts");
    win.on_find();
    // A find that does not start (no folder, a faulty expression) leaves the waiting page.
    if (!win.is_find_busy()) win.stackPages->setCurrentWidget(win.pageInput);
    return true;
}

}  // namespace

// ---- the scan task ---------------------------------------------------------------------------

WinFinder::ThreadScanDir::~ThreadScanDir() {
    dirInfo.cancel.store(true);
    wait_left(-1);
}

void WinFinder::ThreadScanDir::start() {
    // The finished event can come before the last run has left the task.
    wait_left(-1);
    reuse();
    vek::XThreadPool::start_global(this, false);
}

bool WinFinder::ThreadScanDir::wait_finished(int ms) const { return wait_left(ms); }

void WinFinder::ThreadScanDir::runCustom() {
    if (pFilterCurrent == nullptr) VEK_NULL_FATAL("pFilterCurrent == NULL");
    dirInfo.scan_dir(dirInfo.dir);
    filterCounts = dirInfo.setup_filtered_files(pFilterCurrent->fileFilter, true);
    // A plain listing is the result: its rows take their times here, off the GUI thread.
    listed.clear();
    if (!pFilterCurrent->has_content_filter() && !dirInfo.cancel.load())
        listed = Scandor::files_from_view(dirInfo.get_view_filtered_files(), &dirInfo.cancel);
}

// ---- set-up ----------------------------------------------------------------------------------

void WinFinder::setup_thread_scan_dir() {
    thScanDir = std::make_unique<ThreadScanDir>();
    scandor = std::make_unique<Scandor>();
    progressTimer = new vek::XTimer(this);
    progressTimer->setInterval(200);
    progressTimer->listenerTimeout += [this]() { on_progress_tick(); };
    thScanDir->listenerFinished += [this]() {
        vek::logDebugF("WinFinder::setup_thread_scan_dir, scan done!");
        on_find_dir_scanned();
    };
    thScanDir->prepareListener(true);
    thScanDir->enableListener(true);
    scandor->listenerDone += [this]() { on_find_done(); };
    panelResults->listenerContextResult +=
        [this](const FileResult& result) { onContextMenu_rightSide_FileResults(result); };
    // The final close lets no scan or search run on into the window's end.
    listenerClosed += [this]() {
        if (!stop_find_work(5000))
            vek::logWarningF("WinFinder::setup_thread_scan_dir, find work still running");
    };
}

bool WinFinder::is_find_busy() const { return flagScanBusy || (scandor && scandor->is_busy()); }

bool WinFinder::stop_find_work(int ms) {
    if (!thScanDir || !scandor) return true;
    flagFindCancelled = true;
    // No find starts in a window that stops its work for good.
    if (afterStop == AfterStop::START) afterStop = AfterStop::DROP;
    thScanDir->dirInfo.cancel.store(true);
    scandor->abort_search();
    if (progressTimer != nullptr) progressTimer->stop();
    // The driver's threads end inside the files they read: its run ends soon after.
    return thScanDir->wait_finished(ms) && scandor->wait_idle(ms);
}

void WinFinder::manage_combo_History(vek::XComboBox* combo, const QString& text) {
    if (text.isEmpty()) return;
    if (combo == nullptr) VEK_NULL_FATAL("comboBox == NULL");
    searchedEntries[combo] = text;
    if (combo->findData(text, Qt::DisplayRole, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return;
    vek::logDebugF("WinFinder::manage_combo_History, add:$", text);
    combo->addItem(text);
}

// ---- find ------------------------------------------------------------------------------------

void WinFinder::on_find() {
    microsStart = vek::getMicroseconds();
    vek::logDebugF("*******************************");
    vek::logDebugF("*** WinFinder::on_find");
    vek::logDebugF("*******************************");
    // A scan or search that has not reported its end still uses the listing.
    if (is_find_busy()) {
        // Stopped, but a thread still reads its file: the input page is back, so the user
        // sees the find wait and it starts at that end (without that end's results).
        if (flagFindCancelled) {
            vek::logDebugF("WinFinder::on_find - busy, starts when the stopped search has ended");
            afterStop = AfterStop::START;
            labelScanProgress->setText(stopping_text());
            stackPages->setCurrentWidget(pageScanDir);
            if (statusLabel != nullptr) {
                statusLabel->setText(stopping_text());
                statusLabel->setToolTip(QString());
            }
            return;
        }
        vek::logDebugF("WinFinder::on_find - busy, refused");
        return;
    }
    // Read afresh: the tree's information may be older than the disk.
    QFileInfo folder(treeView->selectedFile().absoluteFilePath());
    if (!folder.exists()) {
        folder = QFileInfo(config.sRootFolder);
        vek::logDebugF("WinFinder::on_find - folder set to <$>", folder.absoluteFilePath());
    }
    if (!folder.exists()) {
        vek::logDebugF("WinFinder::on_find - <$> 404", folder.absoluteFilePath());
        // A first start opens on no folder: the user learns why nothing happens, also when
        // the status line is off.
        if (statusLabel != nullptr) {
            statusLabel->setText(vek::xt(QStringLiteral("choose a folder to search in")));
            statusLabel->setToolTip(QString());
            statusBar->setVisible(true);
        }
        return;
    }
    if (!folder.isDir()) {
        vek::logDebugF("WinFinder::on_find - <$> not dir, go one level up",
                       folder.absoluteFilePath());
        folder = QFileInfo(folder.absolutePath());
    }
    vek::logDebugF("WinFinder::on_find - <$>", folder.absoluteFilePath());

    FilterGUI request = filter_from_GUI();
    if (request.faultyCombo != nullptr) {
        vek::logWarningF("WinFinder::on_find, !filter");
        vek::XTools::flash_combobox_editable(request.faultyCombo, 600);
        return;
    }
    filterCurrent = request.filter;
    microsScanStart = vek::getMicroseconds();
    vek::logDebugF("WinFinder::on_find, <<<$>>>", folder.absoluteFilePath());
    vek::logDebugF("filterCurrent:$", filterCurrent.toString());
    mode = 1;
    flagFindCancelled = false;
    labelScanProgress->setText(QString());
    stackPages->setCurrentWidget(pageScanDir);
    progressTimer->start();

    thScanDir->dirInfo.dir = folder.absoluteFilePath();
    thScanDir->dirInfo.setHiddenFiles(treeView->is_hidden_files());
    thScanDir->pFilterCurrent = &filterCurrent;

    const vek::XFileFilter& ff = filterCurrent.fileFilter;
    manage_combo_History(comboPattern, joined(ff.arPattern));
    manage_combo_History(comboNotPattern, joined(ff.arNotPattern));
    manage_combo_History(comboContent, filterCurrent.contentFilter.pattern);

    flagScanBusy = true;
    thScanDir->start();
}

void WinFinder::on_find_dir_scanned() {
    flagScanBusy = false;
    vek::XDirInfo& info = thScanDir->dirInfo;
    // The scan clears its cancel flag when it starts: an Escape before that is our own mark.
    if (info.cancel.load() || flagFindCancelled) {
        vek::logDebugF("WinFinder_find::on_find_dir_scanned - CANCEL");
        thScanDir->listed.clear();
        take_over_stopped_end(*this);
        return;
    }
    vek::logDebugF("WinFinder::on_find_dir_scanned within $ sec",
                   vek::formatMicrosecond_as_Sec(vek::getMicroseconds() - microsScanStart));
    FindParameters& parameters = scandor->parameters;
    parameters.folder = info.dir;
    if (filterCurrent.has_content_filter()) {
        vek::logDebugF("WinFinder::on_find_dir_scanned, has content filter $",
                       filterCurrent.contentFilter.toString());
        mode = 3;
        progressBar->setValue(0);
        stackPages->setCurrentWidget(pageFindContents);
        parameters.scope = comboScope->selected();
        parameters.contentFilter = filterCurrent.contentFilter;
        parameters.findText = filterCurrent.contentFilter.pattern;
        scandor->countThreads = config.countThreads;
        const vek::ArrayView<const QFileInfo*> view = info.get_view_filtered_files();
        vek::logInfoF("WinFinder::on_find_dir_scanned, thScanDir.dirInfo.ar_filtered_files:$",
                      view.size());
        std::vector<const QFileInfo*> files(view.begin(), view.end());
        info.arFiltered.clear();
        scandor->prepareFiles(std::move(files));
        scandor->start_search();
        return;
    }
    progressTimer->stop();
    const vek::XFindStats counts = thScanDir->filterCounts;
    vek::logDebugF("view:$", viewShortForm(info.get_view_filtered_files()));
    std::vector<ListedFile> files = std::move(thScanDir->listed);
    thScanDir->listed.clear();
    // A plain scan has no expression: the summary must not show the last search's one.
    parameters.contentFilter = vek::find::XContentFilter();
    parameters.findText.clear();
    panelResults->show_summary(microsScanStart, counts, parameters);
    panelResults->show_right_side(0);
    panelResults->setFileResultsSimple(std::move(files));
    postLabelText(labelScanCount, QStringLiteral("files: total:%1, files match:%2")
                                          .arg(vek::format1000(counts.filesTotal.load()),
                                               vek::format1000(counts.files.load())) +
                                      PanelResults::left_out_figures(counts));
    postLabelText(labelScanFilter, filterCurrent.toString());
    stackRight->setCurrentWidget(panelResults);
    stackPages->setCurrentWidget(pageScanDirResult);
    manage_combo_History(comboPattern, joined(filterCurrent.fileFilter.arPattern));
    manage_combo_History(comboNotPattern, joined(filterCurrent.fileFilter.arNotPattern));
}

void WinFinder::on_find_done() {
    progressTimer->stop();
    vek::logDebugF(kStars);
    vek::logDebugF("*** DONE ********************************************");
    vek::logDebugF(kStars);
    if (take_over_stopped_end(*this)) {
        scandor->results().clear();
        return;
    }
    btScopeShown->setText(vek::xt(filterCurrent.contentFilter.scope_as_string()));
    editPatternShown->setText(filterCurrent.contentFilter.pattern);
    mode = 4;
    // A stopped search still shows what it found, but must not pass for a finished one.
    const QString cancelled =
        flagFindCancelled ? vek::xt(QStringLiteral("Search cancelled, partial figures")) + " - "
                          : QString();
    // What the scan left out and the files the search could not read.
    vek::XFindStats leftOut = thScanDir->filterCounts;
    leftOut.unreadable += scandor->counters().unreadable.load();
    leftOut.tooLong += scandor->counters().tooLong.load();
    leftOut.gaveUp += scandor->counters().gaveUp.load();
    const QString leftOutFigures = PanelResults::left_out_figures(leftOut);
    if (!scandor->has_results()) {
        vek::logDebugF("WinFinder_find::on_find_done - nothing found");
        // The last search's rows, selection and marked preview are no answer to this one.
        panelResults->clear_results();
        stackPages->setCurrentWidget(pageFindContentsResult);
        labelFindSummary->setText(cancelled + vek::xt(QStringLiteral("Nothing found")) +
                                  leftOutFigures);
        labelFindSummary->setToolTip(QString());
        vek::logInfoF("WinFinder::on_find_done, $", labelFindSummary->text());
        btContentResults->setEnabled(false);
        return;
    }
    btContentResults->setEnabled(true);
    const size_t capped = scandor->count_capped();
    // The left-out figures stand before the time: a label too narrow cuts the end first.
    const QString format =
        vek::xt(QStringLiteral("files-total:$ => $, files-match:$, match-total:$"));
    const QString summary =
        cancelled +
        vek::xprintF(format.toUtf8().constData(),
                     vek::format1000(static_cast<qint64>(scandor->count_files())),
                     vek::formatBytes(static_cast<double>(scandor->bytes_to_read())),
                     vek::format1000(static_cast<qint64>(scandor->count_file_hits())),
                     FileResult::countText(scandor->count_hits(), capped != 0)) +
        leftOutFigures + QStringLiteral(" - ") +
        vek::xprintF(vek::xt(QStringLiteral("$ sec")).toUtf8().constData(),
                     vek::formatMicrosecond_as_Sec(vek::getMicroseconds() - microsStart));
    postLabelText(labelFindSummary, summary);
    // The "≥" of the total says why over the line.
    const auto marksPerFile =
        static_cast<quint64>(scandor->parameters.contentFilter.limits.maxMarks);
    labelFindSummary->setToolTip(capped != 0 ? FileResult::lowerBoundReason(marksPerFile)
                                             : QString());
    panelResults->setFileResults(std::move(scandor->results()), marksPerFile);
    scandor->results().clear();
    stackRight->setCurrentWidget(panelResults);
    stackPages->setCurrentWidget(pageFindContentsResult);
    panelResults->table()->selectRow(0);
    vek::logInfoF("WinFinder::on_find_done, $", summary);
}

void WinFinder::on_escape_key() {
    QPointer<QObject> context;
    QString path;
    if (auto it = mapProgramOutput.find(QStringLiteral("contextPreview"));
        it != mapProgramOutput.end())
        context = it->second.value<QPointer<QObject>>();
    if (auto it = mapProgramOutput.find(QStringLiteral("file")); it != mapProgramOutput.end())
        path = it->second.toString();
    mapProgramOutput.erase(QStringLiteral("file"));
    mapProgramOutput[QStringLiteral("contextPreview")] = QVariant::fromValue(QPointer<QObject>());

    // A find that waits for the stopped one's end is given up, and so are that end's results.
    if (afterStop == AfterStop::START) {
        afterStop = AfterStop::DROP;
        clear_stopping(*this);
        mode = 0;
        stackPages->setCurrentWidget(pageInput);
    }
    QFileInfo file(path);
    if (!path.isEmpty()) {
        vek::logDebugF("WinFinder::on_escape_key, sFileToOpen: <<<$>>>", path);
        if (!file.exists()) file = treeView->selectedFile();
        vek::logDebugF("WinFinder::on_escape_key, fi: <<<$>>>", file.absoluteFilePath());
    }
    flagFindCancelled = true;
    thScanDir->dirInfo.cancel.store(true);
    scandor->stop_search();
    if (path.isEmpty()) {
        mode = 0;
        progressTimer->stop();
        stackPages->setCurrentWidget(pageInput);
        return;
    }
    if (!file.exists()) return;
    vek::RESOURCE_LOGGER_DEBUG scope(QStringLiteral("WinFinder_find::on_escape_key"));
    if (auto* container = qobject_cast<QWidget*>(context.data())) {
        for (ContextPreviews* c : contexts) {
            if (c->getContainer() == container) {
                c->select_file(file);
                return;
            }
        }
    }
    on_treeView_selectFile(file);
}

void WinFinder::on_progress_tick() {
    if (mode == 3) {
        if (scandor->bytes_to_read() != 0) progressBar->setValue(scandor->progress_percent());
    } else if (mode == 1) {
        show_scan_progress();
    }
}

void WinFinder::show_scan_progress() {
    const vek::XDirInfo& info = thScanDir->dirInfo;
    postLabelText(labelScanProgress,
                  vek::xprintF("Dirs:$, Files:$, Bytes:$", vek::format1000(info.countDirs.load()),
                               vek::format1000(info.countFiles.load()),
                               vek::formatBytes(static_cast<double>(info.bytes.load()))));
}

// ---- the menu of a result row ----------------------------------------------------------------

vek::XMenu* WinFinder::build_result_menu(const FileResult& result) {
    const QFileInfo file = result.file;
    auto* menu = new vek::XMenu(this);
    auto entry = [menu](const QString& text, std::function<void()> fn) {
        *menu->createAction(vek::xt(text), false, false, true, 200) += std::move(fn);
    };
    if (file.isFile()) {
        const vek::find::XRamLayer hits = result.hits;
        entry(QStringLiteral("View"),
              [this, file, hits]() { on_open_stand_alone_preview(file, hits); });
    }
    entry(QStringLiteral("Tree"),
          [this, file]() { treeView->selectFile(file.absoluteFilePath(), true); });
    menu->addSeparator();
    entry(QStringLiteral("Window"), [this, file]() { on_open_new_win_here(file); });
    entry(QStringLiteral("File Manager"), [file]() {
        vek::XTools::showFolderInFileManager(file.isDir() ? file.absoluteFilePath()
                                                          : file.absolutePath());
    });
    entry(QStringLiteral("Terminal"), [file]() { Terminal::open_here(file); });
    menu->addSeparator();
    create_open_with_app(menu, file, &panelResults->context());
    entry(QStringLiteral("Open with Default Program"),
          [file]() { vek::XTools::open_file_with_default_program(file); });
    if (!config.flag_trx_read_only) {
        menu->addSeparator();
        add_modify_entries(menu, file);
    }
    menu->addSeparator();
    add_copy_path_entry(menu, file);
    add_copy_name_entry(menu, file);
    menu->addSeparator();
    context_menu_webSearchFile(menu, file);
    menu->addSeparator();
    context_menu_bookmark(menu, file);
    if (!file.isDir()) {
        menu->addSeparator();
        entry(QStringLiteral("Properties"), [this, file]() { on_open_properties(file); });
    }
    return menu;
}

void WinFinder::context_menu_webSearchFile(vek::XMenu* menu, const QFileInfo& file) {
    web_search_submenu(vek::xt(QStringLiteral("Web Search")))(*menu, file.fileName());
    vek::logDebugF("WinFinder::context_menu_webSearchFile, fi: '$'", file.absoluteFilePath());
}

void WinFinder::onContextMenu_rightSide_FileResults(const FileResult& result) {
    vek::logDebugF("WinFinder::onContextMenu_rightSide_FileResults, fResult:$", result.toString());
    vek::XMenu* menu = build_result_menu(result);
    // Shown without a loop of its own; it goes when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(QCursor::pos());
}

}  // namespace trovex
