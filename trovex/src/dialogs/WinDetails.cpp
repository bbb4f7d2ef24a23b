/*
 * Shows one file in a window of preview tabs and picks the tab that suits it. setup comes first,
 * since it builds the panels and the tool bar that later calls use without a null check. set_file
 * then stores the file, has one tab open it and brings that tab to the front; another tab opens it
 * when the user switches there, through on_tab_changed. fileInfo is the shared state against which
 * a tab is judged up to date. Closing asks running searches and counts to stop before the text tab
 * writes its state to the window's node.
 */
#include "dialogs/WinDetails.h"

#include "gui/WinFinder.h"
#include "gui/panPreview/PanPreview.h"
#include "gui/panPreview/PanPreviewAsc.h"

#include "vek/ExitHandling.h"
#include "vek/Logger.h"
#include "vek/XContentFilter.h"
#include "vek/XNode.h"
#include "vek/XRamLayer.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XPanelStacked.h"
#include "vek/plind/XTabWidget.h"
#include "vek/plind/XTools.h"
#include "vek/plind/event/XMouseEvent.h"
#include "vek/plind/viewText/XTextView.h"

#include <QIcon>
#include <QSize>

namespace trovex {

namespace {
QString boolText(bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); }
}  // namespace

WinDetails::WinDetails(QWidget* parent) : WindowBase(parent) {
    set_icon(QStringLiteral(":/trx/icons/find3.svg"), QSize(64, 64));
    listenerClosed += [this]() { on_close(); };
}

WinDetails::~WinDetails() {
    // The panels are null here if setup never ran, hence the checks. After on_close both have been
    // cancelled already, and this merely asks again.
    vek::logDebugF("WinDetails::~WinDetails");
    // Searches and counts end before the panels go.
    if (panAsc != nullptr) panAsc->cancel_searches();
    if (panStats != nullptr) panStats->stats.impl().cancel();
}

QString WinDetails::toString() const {
    return hasName() ? QStringLiteral("WinDetails@") + getName() : QStringLiteral("WinDetails");
}

// Call it once, before set_file, set_file_result or closing. The node keeps the window's state
// and, in its child "PreviewAsc", that of the text tab.
void WinDetails::setup(vek::XNode* node, bool deleteOnClose) {
    if (node == nullptr) VEK_NULL_FATAL("nView == NULL");
    if (tabs != nullptr) ::boolExpressionHandling(__FILE__, __LINE__);
    setDeleteOnClose(deleteOnClose);
    setCloseOnKeyEscape();
    setNodeWin(node);
    vek::XMainPanel* content = createContentPanel(true);
    content->setMargins(0, 0, 0, 0);
    content->setSpacing(0);

    tabs = content->add(new vek::XTabWidget(), true);
    // The panel has to be in the tab widget before its icon is set, because the icon goes to the
    // index found for that panel. An empty icon name, as for Stats, leaves the tab without one.
    auto addTab = [this](PanPreview* panel, const QString& title, const QString& icon) {
        tabs->addPanel(vek::xt(title), panel);
        if (!icon.isEmpty()) tabs->setTabIcon(tabs->indexOf(panel), QIcon(icon_path(icon)));
        panel->ini();
    };
    panAsc = new PanPreviewAsc();
    addTab(panAsc, QStringLiteral("Text"), QStringLiteral("text.svg"));
    // The text tab reads its stored state after ini has run; on_close writes it back to the same
    // child node.
    panAsc->from_node(node->getCreateNode(QStringLiteral("PreviewAsc"), QString()));
    panXml = new PanPreviewXml();
    addTab(panXml, QStringLiteral("XML"), QStringLiteral("xml.svg"));
    panImg = new PanPreviewImg();
    addTab(panImg, QStringLiteral("Image"), QStringLiteral("picture.svg"));
    panHex = new PanPreviewHex();
    addTab(panHex, QStringLiteral("HEX"), QStringLiteral("bin.svg"));
    panStats = new PanStats();
    addTab(panStats, QStringLiteral("Stats"), QString());

    // The stack does not exist until setup_tool_bar has run, so a tab change before that skips it.
    // Page 0 holds the text tab's tools and page 1 an empty label, which hides the tools for the
    // other tabs.
    tabs->listenerCurrentPanel += [this](vek::XPanel* panel) {
        on_tab_changed(panel);
        if (stackTextTools != nullptr) stackTextTools->setCurrentIndex(panel == panAsc ? 0 : 1);
    };
    // A tab without an icon leaves the window icon of the previous tab in place.
    tabs->listenerCurrentChanged += [this](int index) {
        const QIcon icon = tabs->tabIcon(index);
        if (!icon.isNull()) setWindowIcon(icon);
    };

    // Has to follow the tabs: it hands a panel to panAsc and asks which tab is in front.
    setup_tool_bar(content);

    // The keypad's Enter acts as Return.
    const auto onReturn = [this]() {
        if (PanPreview* tab = current_tab()) tab->on_key_return();
    };
    addHotKeyMethod(Qt::Key_Return, onReturn);
    addHotKeyMethod(Qt::Key_Enter, onReturn);
    // The tab is looked up when the window first shows, as set_file may have changed it since
    // setup.
    listenerFirstShown += [this](std::uint64_t) {
        if (PanPreview* tab = current_tab()) tab->preview()->post_first_time_visibilty_action();
    };
    panAsc->textView->listenerSelection += [this](const vek::find::XRam& selection) {
        if (!selection.isValid()) return;
        panAsc->on_direct_mark_search(panAsc->textView->textFromMarkRam(selection));
    };
}

// The stack's pages must be added in this order, because other code here selects them by index.
void WinDetails::setup_tool_bar(vek::XPanel* content) {
    vek::XPanel* bar = content->createPanelHorizontal(false);
    stackTextTools = bar->add(new vek::XPanelStacked(false), false);
    vek::XPanel* textTools = stackTextTools->add(new vek::XPanel(Qt::Horizontal), false);
    textTools->setMargins(0, 0, 0, 0);
    panAsc->set_panel_from_outside(textTools);
    stackTextTools->add(new vek::XLabel(QString(), QString()), false);
    // Sets the page for the tab already in front, whose change may have been reported before the
    // stack existed.
    stackTextTools->setCurrentIndex(tabs->currentWidget() == panAsc ? 0 : 1);
    bar->createSpacer();

    const QSize size(16, 16);
    buttonPattern =
        bar->createButtonImageIcon(icon_path(QStringLiteral("pattern.svg")),
                                   vek::xt(QStringLiteral("Pattern Selection Mode")), size);
    buttonPattern->setFlat(true);
    panAsc->patternSelectionMode.registerButton(buttonPattern, true, false);
    bar->createButtonImageIcon(icon_path(QStringLiteral("fileManager1.svg")),
                               vek::xt(QStringLiteral("File Manager")), size)
        ->listenerClicked += [this]() { on_fileManager(); };
    bar->createButtonImageIcon(icon_path(QStringLiteral("minus.svg")),
                               vek::xt(QStringLiteral("Smaller Font")), size)
        ->listenerClicked += [this]() { on_zoom(false); };
    bar->createButtonImageIcon(icon_path(QStringLiteral("plus.svg")),
                               vek::xt(QStringLiteral("Bigger Font")), size)
        ->listenerClicked += [this]() { on_zoom(true); };
    // The path is read at the click, so the finder opens on the file shown then.
    bar->createButtonImageIcon(icon_path(QStringLiteral("window.svg")),
                               vek::xt(QStringLiteral("New Window")), size)
        ->listenerClicked += [this]() { WinFinder::new_win(fileInfo.absoluteFilePath()); };
    buttonFullScreen = bar->createButtonImageIcon(
        icon_path(QStringLiteral("expand.svg")),
        QStringLiteral("Toggle Full Screen\nRight click close Window"), size);
    buttonFullScreen->setCheckable(true);
    buttonFullScreen->listenerClicked += [this]() { toggle_full_screen(); };
    buttonFullScreen->listenerMouseRelease += [this](const vek::XMouseEvent& e) {
        if (e.isRightButton(true)) closeAbstractWindow();
    };
    // The button follows the window's own report, so its checked state stays right when full
    // screen changes by another way than this button.
    listenerFullScreen += [this](bool on) {
        vek::logDebugF("PanPreviewAsc::ini, fullscreen:$", boolText(on));
        buttonFullScreen->setChecked(on);
    };
    bar->createButtonImageIcon(icon_path(QStringLiteral("hide.svg")),
                               QStringLiteral("Hide to Tray Menu"), size)
        ->listenerClicked += [this]() { hide(); };
}

// Null before setup, and when the page in front is not a PanPreview; callers test for it.
PanPreview* WinDetails::current_tab() const {
    return tabs == nullptr ? nullptr : dynamic_cast<PanPreview*>(tabs->currentWidget());
}

void WinDetails::set_title(const QFileInfo& file) { setTitleStd(file.absoluteFilePath()); }

// Chooses in steps: the XML tab if its preview takes the file, else the first tab in tab order
// that takes it and is not one that accepts any file, else HEX. With stats set, the Stats tab
// replaces whatever was found. A picture that just the Image tab claims ends there, and a file
// that no tab claims ends in HEX.
void WinDetails::set_file(const QFileInfo& file, bool stats) {
    vek::logDebugF("WinDetails::set_file");
    // Must be set before the switch below, since on_tab_changed compares the tab's file with it.
    fileInfo = file;
    std::vector<PanPreview*> candidates;
    for (int i = 0; i < tabs->count(); ++i) {
        if (auto* p = dynamic_cast<PanPreview*>(tabs->widget(i))) candidates.push_back(p);
    }
    PanPreview* choice = nullptr;
    for (PanPreview* p : candidates) {
        if (dynamic_cast<PanPreviewXml*>(p) == nullptr) continue;
        if (p->preview()->can_handle_file(file)) choice = p;
        break;
    }
    if (choice == nullptr) {
        for (PanPreview* p : candidates) {
            if (!p->accepts_any_file() && p->preview()->can_handle_file(file)) {
                choice = p;
                break;
            }
        }
    }
    if (stats) {
        vek::logDebugF("WinDetails::set_file - STATS");
        for (PanPreview* p : candidates) {
            if (dynamic_cast<PanStats*>(p) != nullptr) {
                choice = p;
                break;
            }
        }
    }
    if (choice == nullptr) choice = panHex;
    // Opening comes before the switch, so that on_tab_changed can find the file already there and
    // need not open it a second time.
    choice->preview()->open_file(file);
    tabs->setCurrentWidget(choice);
    if (stackTextTools != nullptr) stackTextTools->setCurrentIndex(choice == panAsc ? 0 : 1);
}

// The hits go to the text tab whichever tab is in front; this method itself neither switches tabs
// nor opens a file.
void WinDetails::set_file_result(const vek::find::XRamLayer& result,
                                 const vek::find::XContentFilter& filter) {
    vek::logDebugF("WinView::set_file_result, fResult:$, filter:$", result.toString(),
                   filter.toString());
    panAsc->update_search_results(result, filter, 0);
}

void WinDetails::on_tab_changed(vek::XPanel* panel) {
    auto* tab = dynamic_cast<PanPreview*>(panel);
    if (tab == nullptr) return;
    vek::Preview* p = tab->preview();
    // The statistics preview reports no file; its own record tells whether it has this one,
    // so coming back keeps a finished page.
    const QFileInfo shown = tab == panStats ? panStats->stats.impl().file : p->file_info();
    // QFileInfo compares locations, not contents, so a file rewritten under the same path is not
    // opened again here.
    if (shown == fileInfo) return;
    // A large XML file is parsed in the background: false then means "not yet", not "never".
    const bool parsing = tab == panXml && fileInfo.size() > vek::PreviewXml::SYNC_PARSE_BYTES;
    // open_file is called in either case; parsing merely keeps the XML tab enabled when the answer
    // is false.
    if (!p->open_file(fileInfo) && !parsing) {
        vek::logErrorF("WinDetails::on_tab_changed - CANNOT open file with:$", tab->toString());
        tabs->enable_panel(tab, false);
    }
}

// The flag lets this work run once, however often the close listener fires. to_node comes before
// saveStateToXml so that the text tab's state is in the node by then.
void WinDetails::on_close() {
    if (closed) return;
    closed = true;
    vek::logDebugF("WinDetails::on_close");
    vek::XNode* nWin = getNodeWin();
    if (nWin == nullptr) VEK_NULL_FATAL("nWin == NULL");
    panAsc->cancel_searches();
    panStats->stats.impl().cancel();
    panAsc->to_node(nWin->getCreateNode(QStringLiteral("PreviewAsc"), QString()));
    saveStateToXml();
}

void WinDetails::on_fileManager() {
    vek::logDebugF("WinDetails::on_fileManager, fi '$'", fileInfo.absoluteFilePath());
    vek::XTools::showFolderInFileManager(fileInfo.absoluteFilePath());
}

void WinDetails::on_zoom(bool bigger) {
    vek::logDebugF("WinDetails::on_zoom");
    if (PanPreview* tab = current_tab()) tab->on_zoom(bigger);
}

}  // namespace trovex
