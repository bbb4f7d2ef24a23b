/*
 * Joins the result table on the left with a stack on the right that holds either the file previews
 * or an HTML summary. A fill hands the rows to the model, sorts them and then sets up the header;
 * selecting a row opens its file in a preview, and in content mode also marks the hits. Double
 * clicks and context menus are passed on through listeners, with a file or a result depending on
 * the model's mode. Because a text view loads in the background, the panel remembers at most one
 * view whose marks are still to be set.
 */
#include "find/PanelResults.h"

#include "gui/WinFinder.h"
#include "gui/config/WinFinderConfig.h"

#include "vek/plind/KernelGUI.h"
#include "vek/plind/PreviewAscii.h"
#include "vek/plind/PreviewHex.h"
#include "vek/plind/XBrowser.h"
#include "vek/plind/XHeaderView.h"
#include "vek/plind/XPanelStacked.h"
#include "vek/plind/XSplitter.h"
#include "vek/plind/XTableViewClassic.h"
#include "vek/plind/XTools.h"
#include "vek/plind/viewText/XTextView.h"

#include "vek/ExitHandling.h"
#include "vek/FormatHelpers.h"
#include "vek/Logger.h"
#include "vek/QtConversions.h"
#include "vek/VekTime.h"
#include "vek/inline/Logger_inline.h"

#include <QColor>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

#include <algorithm>

namespace trovex {

namespace {

// Home and End go to the first and last row, as Up and Down walk the rows: the table's own
// Home and End only change the column of a row that is selected whole.
class RowEnds : public QObject {
public:
    using QObject::QObject;
    // Takes the keys only without modifiers, so Shift+Home and the like stay with the table; the
    // keypad flag is masked out so that its Home and End count too. Returning true keeps the
    // table's own handling from running, even with no rows. The parent must be the table, as it is
    // cast without a check.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Home && key->key() != Qt::Key_End) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* table = static_cast<QTableView*>(parent());
        const int rows = table->model() != nullptr ? table->model()->rowCount() : 0;
        if (rows > 0) table->selectRow(key->key() == Qt::Key_Home ? 0 : rows - 1);
        return true;
    }
};

}  // namespace

PanelResults::PanelResults() : vek::XPanel(true) {}

PanelResults::~PanelResults() {
    // The waiting listener captured this panel, so it is taken off before the members it uses are
    // destroyed.
    if (viewLoaded) viewLoaded->listenerLoaded.removeListener(idLoaded);
}

// Has to run before any other use of the panel: the fills, the row handlers and the summary use
// the widgets made here without a null check. The model is attached to the table later, by
// fillHeader().
void PanelResults::setup() {
    stackedRight = new vek::XPanelStacked(false);
    tableResult = new vek::XTableViewClassic();
    tableResult->set_args(true, vek::GROWABLE);
    tableResult->setObjectName(QStringLiteral("tableResult"));
    tableResult->installEventFilter(new RowEnds(tableResult));

    containerPreviews = stackedRight->add(new XContainerPreviews(), true);
    contextPreviews.setName(QStringLiteral("CONTEXT-RESULT"));
    contextPreviews.ini(tableResult, containerPreviews);
    containerPreviews->addStandardPreviews();

    panelSummary = stackedRight->add(new vek::XPanel(true), true);
    panelSummary->setName(QStringLiteral("resultSummary"));
    panelSummary->setMargins(0, 0, 0, 0);
    browserSummary = panelSummary->createBrowser(false);

    setMargins(0, 0, 0, 0);
    setSpacing(0);
    splitter = createSplitter(false, tableResult, stackedRight, true);
    stackedRight->setCurrentWidget(containerPreviews);

    tableResult->listenerSortColumn.set([this](int column) { onTableHeaderSelected(column); });
    // The mode is asked at each selection, not once here, because the same table shows both kinds
    // of rows in turn.
    tableResult->listenerRowSelected.set([this](int row) {
        if (model.isBasicMode())
            on_jump_to_result_simple(row);
        else
            on_jump_to_result(row);
    });
    tableResult->listenerRowEntered.set([](int) {});
    tableResult->listenerRowContextMenu.set([this](int) {
        onContext(tableResult->currentIndex().isValid() ? tableResult->currentIndex().row() : -1);
    });
    tableResult->listenerDoubleClicked.set(
        [this](const QModelIndex& index) { onDoubleClickRow(index); });
    containerPreviews->setPreviewListener(
        [this](const vek::Preview* preview) { onPreviewEvent(preview); });
}

// Turns the marked direction over. The header's UP stands for descending and DOWN for ascending,
// as in fillHeader(): a content fill marks HITS as UP with the highest count first, and turning it
// gives DOWN and ascending.
void PanelResults::onTableHeaderSelected(int column) {
    vek::XHeaderView::Column& active = tableResult->header()->activeColumn();
    const auto sorting = active.sorting == vek::XHeaderView::SORT::UP ? vek::XHeaderView::SORT::DOWN
                                                                      : vek::XHeaderView::SORT::UP;
    const int activeColumn = active.index;
    tableResult->setSortColum(activeColumn, sorting);
    const bool ascending = sorting == vek::XHeaderView::SORT::DOWN;
    vek::logDebugF("PanelResults::onTableHeaderSelected, column:$, sort:$", activeColumn,
                   ascending ? "DOWN" : "UP");
    model.sort_and_refresh(column, ascending);
}

// A row of -1, passed when the table has no current index, ends at the range check. The result is
// copied for the listener, so a handler that refills the model does not pull it away.
void PanelResults::onContext(int row) {
    vek::logDebugF("PanelResults::setup, context at row:$, model row count:$", row,
                   model.rowCount());
    if (row < 0 || row >= model.rowCount()) return;
    if (model.isBasicMode())
        listenerContextFile.fire(model.fromRow(row));
    else
        listenerContextResult.fire(FileResult(model.fileResultFromRow(row)));
}

void PanelResults::onDoubleClickRow(const QModelIndex& index) {
    const int row = index.row();
    if (row < 0 || row >= model.rowCount()) return;
    vek::logDebugF("PanelResults::setup, double click");
    if (!model.isBasicMode()) {
        // A copy, since the model's reference would not outlast a new fill started by a listener.
        const FileResult result = model.fileResultFromRow(row);
        vek::logInfoF(4, "PanelResults::setup, double click, fileResult <<<$>>>",
                      result.toString());
        listenerDoubleClickResult.fire(result);
    } else {
        const QFileInfo file = model.fromRow(row);
        vek::logDebugF(4, "PanelResults::setup, double click, fi <<<$>>>", vek::qt::toString(file));
        listenerDoubleClickFile.fire(file);
    }
}

// In content mode the current row counts, so the listener gets the result with its hits. In basic
// mode, or without a current row, only the preview's file is passed on, and nothing happens when
// there is no preview either.
void PanelResults::onPreviewEvent(const vek::Preview* preview) {
    if (!model.isBasicMode() && model.rowCount() > 0) {
        const QModelIndex current = tableResult->currentIndex();
        // Without a current row the preview's own file is the one meant.
        if (current.isValid()) {
            listenerDoubleClickResult.fire(FileResult(model.fileResultFromRow(current.row())));
            return;
        }
    }
    if (preview != nullptr)
        listenerDoubleClickFile.fire(const_cast<vek::Preview*>(preview)->file_info());
}

// Shows a content row: the stack turns to the previews, a control-drag drops the file and stops
// there, and otherwise the status bar and a preview follow. Binary files go to the default preview
// without marks, others to the text preview, where markHits() takes over.
void PanelResults::on_jump_to_result(int row) {
    stackedRight->setCurrentWidget(containerPreviews);
    const FileResult& result = model.fileResultFromRow(row);
    if (vek::XTools::is_control_drag()) {
        vek::logDebugF("PanelResults::on_jump_to_result, fi '$'", vek::qt::toString(result.file));
        vek::XTools::drop_file(this, result.file);
        // Resets the modifier state after the drop, so that it does not carry over to the next row
        // selected.
        vek::XTools::set_modifier(0);
        return;
    }
    if (result.isCapped())
        WinFinder::set_status_bar_text(
            this,
            WinFinder::status_text(result.file) + QStringLiteral("  -  ") +
                vek::xprintF(vek::xt(QStringLiteral("$ hits: the search stops counting there"))
                                 .toUtf8()
                                 .constData(),
                             result.countText()),
            FileResult::lowerBoundReason(model.marks_per_file()));
    else
        WinFinder::set_status_bar_file(this, result.file);
    if (result.hits.is_binary_file()) {
        vek::logDebugF("PanelResults::on_jump_to_result, BIN FILE !");
        vek::Preview* hex = containerPreviews->defaultPreview();
        if (hex != nullptr) {
            hex->open_file(result.file);
            containerPreviews->setCurrentWidget(hex->widget_preview());
        }
        return;
    }
    // Stops the load of the preview on show before the next file is opened, so that walking
    // quickly through the rows does not pile up loads nobody will see.
    if (vek::Preview* current =
            containerPreviews->previewByWidget(containerPreviews->currentWidget()))
        current->cancel_loading();
    vek::Preview* preview = containerPreviews->previewByExtension(QStringLiteral("txt"));
    if (preview == nullptr) {
        preview = containerPreviews->defaultPreview();
        if (auto* hex = dynamic_cast<vek::PreviewHex*>(preview))
            hex->set_font_size(static_cast<int>(config.fontSizeHexView));
    }
    if (preview == nullptr) return;
    preview->set_font(vek::XTools::getMonoFont(static_cast<int>(config.fontSize)));
    // The ruler, the wrapping and the hit marks exist only on PreviewAscii. Any other preview just
    // opens the file, and an ERROR line records that the marks are missing.
    auto* ascii = dynamic_cast<vek::PreviewAscii*>(preview);
    if (ascii == nullptr) {
        preview->open_file(result.file);
        vek::logErrorF("PanelResults::on_jump_to_result, previewAscii == nullptr");
        return;
    }
    ascii->set_ruler(config.flagRuler);
    ascii->set_auto_wrap(config.flagAutoWrap);
    ascii->set_line_info_pos(static_cast<vek::PreviewAscii::LINE_INFO_POS>(config.li_pos));
    ascii->open_file(result.file);
    // Comes after open_file(), because markHits() asks the view whether it is loading and has to
    // see the load of this file.
    markHits(ascii, result);
    vek::viewText::XTextView& view = ascii->get_XTextView();
    view.update();
    // While the user walks the rows the keys stay with the table; otherwise the view takes
    // them (Left and Right step through the hits).
    if (!tableResult->hasFocus()) view.setFocus(Qt::OtherFocusReason);
    containerPreviews->setCurrentWidget(ascii->widget_preview());
}

// Puts the hits of one result on the preview's text view, at once or when its load ends. The
// listener of an earlier row is removed first; otherwise that row's marks could land on the text
// opened now.
void PanelResults::markHits(vek::PreviewAscii* preview, const FileResult& result) {
    vek::viewText::XTextView& view = preview->get_XTextView();
    if (viewLoaded) viewLoaded->listenerLoaded.removeListener(idLoaded);
    viewLoaded = nullptr;
    // The view loads in the background: its layers and its scroll range hold once it ended.
    const FileResult copy = result;
    // Holds its own copy of the result, because it may run after the model has been refilled. The
    // view comes as a parameter, so the same steps serve both the direct call and the listener.
    auto apply = [this, copy](vek::viewText::XTextView* v) {
        vek::find::XRamLayerGroup& group = v->renderer.layersSearch;
        // The layer is made once per view and reused; clearing it below removes the marks of the
        // file shown before.
        if (!group.contains_layer(LAYER_RESULT)) group.add_layer(LAYER_RESULT, false);
        if (!group.contains_layer(LAYER_RESULT)) VEK_NULL_FATAL("pLayerActive == NULL");
        vek::find::XRamLayer& layer = group.layer_by_ID(LAYER_RESULT);
        layer.clear();
        // Without valid hits the layer stays empty, and the repaint takes the old marks off the
        // screen.
        if (!copy.hits.isValid()) {
            vek::logDebugF("PanelResults::on_jump_to_result, NIX");
            v->update();
            return;
        }
        // The listener delivers only the view, so the preview that owns it is found by comparing
        // addresses; it needs the layer that now carries the hits.
        for (auto* p : containerPreviews->previews()) {
            if (auto* a = dynamic_cast<vek::PreviewAscii*>(p);
                a != nullptr && &a->get_XTextView() == v)
                a->set_XRamLayer(&layer);
        }
        layer.add_ram_layer(copy.hits);
        for (vek::find::XRam& mark : layer) mark.color = QColor(Qt::green).rgba();
        // The first mark becomes the active one only after all marks are in the layer, and the
        // view then scrolls to it.
        layer.clear_active_mark();
        layer.set_active_mark_first();
        if (const vek::find::XRam* first = layer.active_mark()) v->scrollToRam(*first);
        v->update();
    };
    // During a load the marks wait for its end, and viewLoaded with idLoaded records the listener
    // so that a later row, clear_results() or the destructor can remove it.
    if (view.isLoading()) {
        viewLoaded = &view;
        idLoaded = view.listenerLoaded += [this, apply](vek::viewText::XTextView* v) {
            if (viewLoaded) viewLoaded->listenerLoaded.removeListener(idLoaded);
            viewLoaded = nullptr;
            apply(v);
        };
    } else {
        apply(&view);
    }
}

// The counterpart for a plain listing: there are no hits to mark, so contextPreviews is simply
// given the file.
void PanelResults::on_jump_to_result_simple(int row) {
    vek::logDebugF("PanelResults::on_jump_to_result_simple");
    stackedRight->setCurrentWidget(containerPreviews);
    const QFileInfo file = model.fromRow(row);
    if (vek::XTools::is_control_drag()) {
        vek::logDebugF("PanelResults::on_jump_to_result_simple, fi '$'", vek::qt::toString(file));
        vek::XTools::drop_file(this, file);
        vek::XTools::set_modifier(0);
        return;
    }
    contextPreviews.select_file(file);
}

// Runs after the model is filled and sorted, since the path width is measured on the rows in their
// shown order. The labels must stand in the order of FileResultModel::Column, because fit() looks
// them up by section number.
void PanelResults::fillHeader(bool hitsShown, int column) {
    tableResult->setModel(&model);
    const std::vector<vek::XHeaderView::Label> labels = {{vek::xt(QStringLiteral("Name")), true},
                                                         {vek::xt(QStringLiteral("Size")), true},
                                                         {vek::xt(QStringLiteral("Date")), true},
                                                         {vek::xt(QStringLiteral("Hits")), true},
                                                         {vek::xt(QStringLiteral("Path")), true}};
    tableResult->setHeaderLabelsExt(labels);
    // Widths from the font, so that the longest value of a column shows whole: a size in
    // gigabytes, a date, a hit count at the limit.
    const QFontMetrics fm(tableResult->font());
    const QFontMetrics fmHeader(tableResult->horizontalHeader()->font());
    const int pad = 2 * fm.horizontalAdvance(QLatin1Char('M'));
    // Takes the largest of the minimum, the sample text and the header label, the last two with
    // padding. With a minimum of 80, a text of 90, a label of 30 and a pad of 24 the column
    // becomes 114 wide.
    const auto fit = [&](int section, const QString& widest, int least) {
        const int label = fmHeader.horizontalAdvance(labels[static_cast<size_t>(section)].text);
        tableResult->setColumnWidth(
            section, std::max({least, fm.horizontalAdvance(widest) + pad, label + pad}));
    };
    fit(FileResultModel::HITS, FileResult::countText(1000000, true), 80);
    fit(FileResultModel::DATE, QStringLiteral("2000/12/30 - 20:00"), 160);
    fit(FileResultModel::SIZE, QStringLiteral("99.999.999.999"), 100);
    tableResult->setColumnWidth(FileResultModel::NAME, 240);
    // The path takes the room that is left, but never less than its text needs: a narrow
    // table scrolls sideways instead of cutting every path to "…".
    int path = 0;
    // Measures at most 500 rows to keep a large fill quick, so a longer path further down does not
    // widen the column. The width is also held to 2000 pixels, padding included.
    const int sample = std::min(model.rowCount(), 500);
    for (int row = 0; row < sample; ++row)
        path = std::max(path, fm.horizontalAdvance(model.fromRow(row).absolutePath()));
    QHeaderView* header = tableResult->horizontalHeader();
    header->setSectionResizeMode(FileResultModel::PATH, QHeaderView::Interactive);
    header->setStretchLastSection(true);
    tableResult->setColumnWidth(FileResultModel::PATH, std::min(path + pad, 2000));
    header->show();
    tableResult->setSortColum(
        column, hitsShown ? vek::XHeaderView::SORT::UP : vek::XHeaderView::SORT::DOWN);
    // Hiding the column in a plain listing also keeps the view from asking the model for hit
    // texts, which it answers there with an ERROR line.
    tableResult->setColumnHidden(FileResultModel::HITS, !hitsShown);
}

// The size is read before the vector is moved away, and the row count is set before the rows go
// in, as the model expects. The sort is the immediate one whatever the number of rows, so
// fillHeader() already finds the final order, most hits first.
void PanelResults::setFileResults(std::vector<FileResult>&& results, quint64 marksPerFile) {
    flagShowHits = true;
    vek::logDebugF("PanelResults::setFileResults, ar.size():$", results.size());
    model.clear();
    model.setRowCount(static_cast<int>(results.size()));
    model.set_results(std::move(results), marksPerFile);
    model.sort_by_column(FileResultModel::HITS, false);
    fillHeader(true, FileResultModel::HITS);
}

void PanelResults::setFileResultsSimple(std::vector<ListedFile>&& files) {
    flagShowHits = false;
    vek::logDebugF("PanelResults::setFileResultsSimple, ar.size():$", files.size());
    model.clear();
    model.setRowCount(static_cast<int>(files.size()));
    model.set_results_simple(std::move(files));
    // A plain listing starts in ascending path order, having no hits to rank by.
    model.sort_by_column(FileResultModel::PATH, true);
    fillHeader(false, FileResultModel::PATH);
}

// The waiting listener goes first, so that a load ending meanwhile sets no marks. The empty fill
// leaves the panel in content mode with no rows, whichever mode it was in, and each preview stops
// loading before it is closed.
void PanelResults::clear_results() {
    if (viewLoaded) viewLoaded->listenerLoaded.removeListener(idLoaded);
    viewLoaded = nullptr;
    setFileResults({});
    for (vek::Preview* preview : containerPreviews->previews()) {
        preview->cancel_loading();
        preview->close_preview();
    }
}

// Page 1 is the previews and page 0 the summary; any other number leaves the stack as it is.
void PanelResults::show_right_side(int page) {
    if (page == 1)
        stackedRight->setCurrentWidget(containerPreviews);
    else if (page == 0)
        stackedRight->setCurrentWidget(panelSummary);
}

void PanelResults::show_summary(quint64 microsStart, const vek::XFindStats& counters,
                                const FindParameters& parameters) {
    writeSummary(microsStart, counters, parameters, true);
}

// Leaves the pattern line out and states the number of files found even when it is 0.
void PanelResults::show_summary_scan(quint64 microsStart, const vek::XFindStats& counters,
                                     const FindParameters& parameters) {
    writeSummary(microsStart, counters, parameters, false);
}

// Each figure that is not 0 brings its own leading comma, so the text can be appended to the
// totals line, and it is empty when nothing was left out. tooLong includes the lines the
// expression gave up on: with tooLong 5 and gaveUp 2 the figures are 3 and 2.
QString PanelResults::left_out_figures(const vek::XFindStats& counters) {
    QString s;
    const auto add = [&s](const char* label, qint64 n) {
        if (n != 0)
            s += QStringLiteral(", ") +
                 vek::xprintF(vek::xt(QLatin1String(label)).toUtf8().constData(),
                              vek::format1000(n));
    };
    add("names-left-out:$", counters.namesLeftOut.load());
    add("unreadable:$", counters.unreadable.load());
    // A line the regular expression gave up on may be short: it is said apart.
    add("lines-too-long:$", counters.tooLong.load() - counters.gaveUp.load());
    add("lines-regex-gave-up:$", counters.gaveUp.load());
    return s;
}

// microsStart must come from vek::getMicroseconds(), as the time shown is the difference to that
// clock now. The page is built anew on each call and replaces the one before.
void PanelResults::writeSummary(quint64 microsStart, const vek::XFindStats& counters,
                                const FindParameters& parameters, bool withPattern) {
    QString s = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n<html>\n");
    if (vek::KernelGUI::isVekStyleDark())
        s += QStringLiteral("<body style=\"background-color:#2d3339;color:white;\">\n");
    else
        s += QStringLiteral("<body style=\"background-color:%1;\">\n")
                 .arg(QColor(222, 222, 222).name());
    s += QStringLiteral("<h3>Search Results</h3>");
    s += QStringLiteral("<p style=\"font-size:18px;\">");
    s += QStringLiteral("Time:%1 sec <br/>")
             .arg(vek::formatMicrosecond_as_Sec(vek::getMicroseconds() - microsStart));
    // Folder and expression are outside text: escaped for the page.
    s += QStringLiteral("Path:%1 <br/>").arg(parameters.folder.toHtmlEscaped());
    // The two-argument arg() fills both places in one pass, so a pattern that itself contains "%2"
    // is shown as typed and not replaced by the count.
    if (withPattern && !parameters.contentFilter.pattern.isEmpty())
        s += QStringLiteral("Pattern <b>'%1'</b> found %2 times<br/>")
                 .arg(parameters.contentFilter.pattern.toHtmlEscaped(),
                      vek::format1000(counters.hits.load()));
    const QString total = vek::format1000(counters.filesTotal.load());
    // A search without a matching file shows the total alone, while a scan states both numbers.
    if (!withPattern || counters.files.load() != 0)
        s += QStringLiteral("Files total:%1, found in files:%2")
                 .arg(total, vek::format1000(counters.files.load()));
    else
        s += QStringLiteral("Files total:%1").arg(total);
    s += left_out_figures(counters).toHtmlEscaped();
    s += QStringLiteral("</p></body>\n</html>\n");
    // Keeps the page's source beside the browser, as it was handed over.
    summaryText = s;
    browserSummary->setText(s);
}

bool PanelResults::open_file(const QFileInfo& file) {
    vek::RESOURCE_LOGGER_DEBUG scope(QStringLiteral("PanelResults::open_file"));
    vek::logDebugF("PanelResults::open_file, '$' not implemented", vek::qt::toString(file));
    return false;
}

// Walks up from this panel to the first WinFinder around it and returns that as its FileOpener
// base; the result is null while the panel is not inside such a window.
vek::FileOpener* PanelResults::fileOpener_parent() {
    for (QWidget* w = this; w != nullptr; w = w->parentWidget()) {
        if (auto* win = dynamic_cast<WinFinder*>(w)) return static_cast<vek::FileOpener*>(win);
    }
    return nullptr;
}

}  // namespace trovex
