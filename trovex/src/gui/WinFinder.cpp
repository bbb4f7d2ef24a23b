/*
 * Creates finder windows, connects the folder tree, the previews and the result table, and handles
 * selection, navigation, hot keys and quitting. A window is built in a fixed order: constructor,
 * setup with its node, setupTray, setUp, placement, show. setUp builds the widgets and listeners,
 * but the start path is selected only when the window first appears. A tree selection arrives in
 * on_treeView_selectFile, which records history, updates the title and the path box and hands the
 * file to contextMain. The flags flagAddHistory and flagTreeReload tell that method whether the
 * selection is a user's new choice, a history step or a late folder load.
 */
#include "gui/WinFinder.h"

#include "dialogs/WinDetails.h"
#include "dir/PreviewDir.h"
#include "find/PanelResults.h"
#include "gui/ThreadScanDir.h"
#include "gui/WinProperties.h"
#include "gui/WinTray.h"
#include "gui/config/WinFinderConfig.h"

#include "vek/plind/KernelGUI.h"
#include "vek/plind/PreviewAscii.h"
#include "vek/plind/PreviewHex.h"
#include "vek/plind/XAction.h"
#include "vek/plind/XBox.h"
#include "vek/plind/XBrowserWindow.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XComboBox.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XPanelStacked.h"
#include "vek/plind/XSplitter.h"
#include "vek/plind/XTools.h"
#include "vek/plind/XTreeViewFiles.h"
#include "vek/plind/viewText/XTextView.h"

#include "vek/Environment.h"
#include "vek/ExitHandling.h"
#include "vek/FileTools.h"
#include "vek/FormatHelpers.h"
#include "vek/Logger.h"
#include "vek/XNode.h"
#include "vek/XTimer.h"
#include "vek/inline/Logger_inline.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QSize>

namespace trovex {

namespace {

QString boolText(bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); }

// The node under which all window nodes of this code are found; a null one is reported as fatal
// here, so callers chain on the result without a check.
vek::XNode* requireAppNode() {
    vek::XNode* app = vek::KernelGUI::kernelGui().getCreateNodeApplication();
    if (app == nullptr) VEK_NULL_FATAL("nApp == NULL");
    return app;
}

// For "View" this asks for GUI and then View below the application node, both with an empty name,
// so windows of one type ask for the same node.
vek::XNode* windowNode(const QString& type) {
    return requireAppNode()
        ->getCreateNode(QStringLiteral("GUI"), QString())
        ->getCreateNode(type, QString());
}

}  // namespace

// ---- construction ----------------------------------------------------------------------------

WinFinder::WinFinder() {
    createContentPanel(true);
    set_icon(QStringLiteral(":/trx/icons/find2.svg"), QSize(64, 64));
}

// After a regular close both ids are already -1 and nothing is left to remove; a window deleted
// without a close takes its handlers out here.
WinFinder::~WinFinder() {
    vek::logDebugF("WinFinder::~WinFinder");
    // The kernel's key lists outlive the window: its shift-control handlers leave with it.
    if (idShiftKeyPress >= 0 || idShiftKeyRelease >= 0) on_window_close();
}

QString WinFinder::toString() const {
    return hasName() ? QStringLiteral("WinFinder@") + getName() : QStringLiteral("WinFinder");
}

void WinFinder::setup(vek::KernelGUI& kernel, vek::XNode* node) {
    (void)kernel;
    if (node == nullptr) VEK_NULL_FATAL("n == NULL");
    // setUp fetches this node again through getNodeWin and treats a missing one as fatal, so setup
    // has to run before it.
    setNodeWin(node);
    setTitleStd(QStringLiteral("Trovex"));
    // The help pages exist once per language.
    const QString page = QStringLiteral(":/trx/html/index.%1.html").arg(vek::XTools::lang);
    setHtmlHelpPage(page, page);
}

// Selects the file in the tree, whose selection listener then shows it. True means that the file
// exists and was passed to the tree. The tree is null before setUp, so call this on a built window
// only.
bool WinFinder::open_file(const QFileInfo& file) {
    if (!file.exists()) {
        vek::logErrorF("WinFinder::open_file, '$' ?", file.absoluteFilePath());
        return false;
    }
    treeView->selectFile(file.absoluteFilePath(), true);
    return true;
}

WinFinder* WinFinder::new_win(const QString& path) {
    vek::logDebugF("WinFinder::new_win");
    requireAppNode();
    // An existing path wins; one that is empty or missing falls through to the configured start
    // folder, if that option is on. If start stays empty, the first showing expands the tree's
    // root instead of selecting anything.
    QString start;
    if (!path.isEmpty() && vek::fileExists(path))
        start = path;
    else if (config.flagUseStartFolder)
        start = config.sStartFolder;
    auto* win = new WinFinder();
    win->setup(vek::KernelGUI::kernelGui(), windowNode(QStringLiteral("Window")));
    win->setupTray();
    win->setUp(start);
    vek::XTools::centerOnScreen(win, QSize(1200, 600));
    win->show();
    return win;
}

WinFinder* WinFinder::on_open_new_win_here(const QFileInfo& file) {
    vek::logDebugF("WinFinder::on_open_new_win_here, fi:$", file.absoluteFilePath());
    auto* win = new WinFinder();
    // The new window gets this window's own node, so both read what is kept there, such as the
    // divider, the tree state and the filter flags, from one place.
    win->setup(vek::KernelGUI::kernelGui(), getNodeWin());
    win->setupTray();
    win->setUp(file.absoluteFilePath());
    win->setBounds(50, 50, 900, 500);
    win->show();
    return win;
}

WinFinder* WinFinder::on_open_new_win() {
    vek::logDebugF("WinFinder::on_open_new_win");
    return on_open_new_win_here(treeView->selectedFile());
}

void WinFinder::on_double_click_file(const QFileInfo& f) {
    if (!f.isFile()) return;
    vek::logDebugF("WinFinder::on_double_click_file, fi <<<$>>>", f.absoluteFilePath());
    on_open_stand_alone_preview(f, vek::find::XRamLayer());
}

void WinFinder::on_open_properties(const QFileInfo& file) {
    vek::logDebugF("WinFinder::on_open_stand_alone_preview, ** <<<$>>>", file.absoluteFilePath());
    if (!file.isFile()) return;
    auto* win = new WinProperties();
    win->setup(windowNode(QStringLiteral("Properties")), true);
    win->set_title(file);
    win->set_file(file);
    vek::XTools::centerOnScreen(win, QSize(900, 500));
    win->show();
}

// ---- layout ----------------------------------------------------------------------------------

void WinFinder::setUp(const QString& startPath) {
    vek::logDebugF("WinFinder::setUp, sSelectFile '$'", startPath);
    // The tree doubles as the mark that the window is built: a second call leaves here before it
    // could add every widget and listener again.
    if (treeView != nullptr) {
        vek::logDebugF("WinFinder::setUp, treeView");
        return;
    }
    vek::XNode* nWin = getNodeWin();
    if (nWin == nullptr) VEK_NULL_FATAL("nWin == NULL");
    vek::XNode* nTree = nWin->getCreateNode(QStringLiteral("XTreeView"), QString());

    vek::XMainPanel* content = createContentPanel(true);
    navigationBar = content->add(new NavigationBar(), false);
    navigationBar->setup(this);
    splitter = content->add(new vek::XSplitter(true), true);
    splitter->set_args(Qt::Horizontal, vek::GROWABLE);

    treeView = new vek::XTreeViewFiles();
    treeView->setSortingEnabled(true);
    splitter->add_widget(treeView);
    stackRight = new vek::XPanelStacked(false);
    stackRight->setName(QStringLiteral("stacked"));
    splitter->add_widget(stackRight);

    containerPreview = stackRight->add(new XContainerPreviews(), true);
    containerPreview->setName(QStringLiteral("container_preview"));
    contextMain.setName(QStringLiteral("CONTEXT-MAIN"));
    contextMain.ini(treeView, containerPreview);
    // The list holds borrowed pointers: this context is a member of the window, the next one
    // belongs to the results panel. contextOf asks them in this order.
    contexts.push_back(&contextMain);
    panelResults = stackRight->add(new PanelResults(), true);
    panelResults->setName(QStringLiteral("findResults"));
    panelResults->setup();
    contexts.push_back(&panelResults->context());
    stackRight->setCurrentWidget(containerPreview);

    containerPreview->addStandardPreviews();
    // This is the static version with a file alone, so the new window gets neither hits nor the
    // content expression of the last search.
    containerPreview->setPreviewListener([](const vek::Preview* p) {
        open_stand_alone_preview(const_cast<vek::Preview*>(p)->file_info());
    });
    AbstractPreviewDir* previewDir = containerPreview->previewDirectory();
    if (previewDir == nullptr) VEK_NULL_FATAL("previewDir == NULL");
    previewDir->set_text_file_extensions(config.ext);

    // Without a stored divider the folder tree gets a quarter of the width: the result
    // columns need the rest to show their values at the window's default size. The sizes
    // are a proportion; the splitter keeps it when the window gets its real width.
    if (!splitter->nodeToState(nWin, QStringLiteral("splitter"))) splitter->setSizes({300, 900});
    treeView->showHeaderDetails(nTree->getBool(QStringLiteral("header"), false));
    treeView->restoreStates(nTree);

    treeView->listenerFileSelected = [this](const QFileInfo& f) { on_treeView_selectFile(f); };
    // Two events feed the window: a changed selection goes to on_treeView_selectFile, while this
    // one matters only when the item already shown is chosen again.
    treeView->listenerFileChosen = [this](const QFileInfo& f) { on_tree_file_chosen(f); };
    treeView->listenerDirectoryLoaded = [this](const QString& path) {
        vek::logDebugF("WinFinder::setUp - dir reload, '$'", path);
        // Folders load in the background, parents after their children were chosen: only a
        // reload of the shown folder refreshes it, without a second history entry.
        if (QFileInfo(path).absoluteFilePath() != fileCurrent.absoluteFilePath()) return;
        flagAddHistory = false;
        // A late load of the shown folder is no new choice: results on show stay.
        flagTreeReload = true;
        on_treeView_selectFile(QFileInfo(path));
        // on_treeView_selectFile reads this flag but never clears it. Left set, the user's next
        // choices would only refresh the previews and would leave the result table on top.
        flagTreeReload = false;
    };
    treeView->listenerFileEntered = [this](const QFileInfo& f) { on_tree_mouse_over(f); };
    treeView->listenerFileDoubleClicked = [this](const QFileInfo& f) { on_double_click_file(f); };
    treeView->listenerFileContextMenu = [this](const QFileInfo& f) { on_contextMenu_treeView(f); };

    if (config.flagUseFilter) treeView->set_filter(config.filter);
    treeView->setDirOnly(config.flagTreeDirOnly);

    previewDir->listenerMouseOver = [](const QFileInfo&) {};
    // Selecting an entry in the folder preview changes nothing in this window; the double click
    // further down is what opens it.
    previewDir->listenerSelected = [](const QFileInfo&) {};
    // previewDir is captured as a plain pointer. The listener is stored in that same object, so it
    // does not outlast what it points to.
    previewDir->listenerContextMenu = [this, previewDir](const QFileInfo& f) {
        context_menu_file(f, previewDir);
    };
    // A folder is selected in the tree, so it takes the same path as a click there: history, title
    // and previews follow. Anything else goes to a window of its own, which opens for regular
    // files only.
    previewDir->listenerDoubleClick = [this](const QFileInfo& f) {
        vek::logDebugF("WinFinder::setUp, doubleClick:$", f.absoluteFilePath());
        if (f.isDir())
            treeView->selectFile(f.absoluteFilePath(), true);
        else
            on_open_stand_alone_preview(f, vek::find::XRamLayer());
    };
    // Font, wrap and ruler are read from the configuration when a preview announces itself, not
    // once at construction, so values changed in between reach it then.
    previewDir->listenerWillAppear = [this](vek::Preview* p) {
        vek::logDebugF("WinFinder::setUp, will appear:$", p->name());
        apply_text_preview_settings(p);
    };

    treeView->restoreStates(nTree);
    // Comes after the restored tree state, so the configured setting decides about the header
    // details, whatever the node held.
    treeView->showHeaderDetails(config.flagTreeDateSize);

    setup_panel_find();
    setup_panel_scanDir();
    setup_panel_scanDir_result();
    setup_panel_findContents();
    setup_panel_findContents_result();
    setup_thread_scan_dir();

    vek::logDebugF("WinFinder::setUp, selectFile:<<<$>>>", startPath);
    // Set only after the tree's stored state was restored, so a root change during the restore
    // cannot overwrite config.sRootFolder. A root set from here on can reach on_root_changed.
    treeView->listenerRootPathChanged = [this](const QString& path) { on_root_changed(path); };
    // startPath is captured by value: the parameter is a reference, and this listener runs after
    // setUp has returned.
    listenerFirstShown = [this, startPath](std::uint64_t micros) {
        setup_window_appear_first_time(micros, startPath);
    };
    listenerClosed += [this]() { on_window_close(); };
    listenerClosed += [this]() { save_window_state(); };

    setup_hotkeys();
    panelResults->listenerDoubleClickFile += [this](const QFileInfo& f) {
        vek::logDebugF("WinFinder::setUp, double click for <$>", f.absoluteFilePath());
        on_open_stand_alone_preview(f, vek::find::XRamLayer());
    };
    panelResults->listenerContextFile += [this](const QFileInfo& f) {
        vek::logDebugF("WinFinder::setUp, context menu for <$>", f.absoluteFilePath());
        context_menu_file(f, nullptr);
    };
    // Unlike a double click on a plain file, this passes the hits on, and
    // on_open_stand_alone_preview adds the content expression of the last search.
    panelResults->listenerDoubleClickResult += [this](const FileResult& r) {
        vek::logInfoF("WinFinder::setUp - double click file result ....");
        on_open_stand_alone_preview(r.file, r.hits);
    };
    containerPreview->from_node(nWin->getCreateNode(QStringLiteral("Previews"), QString()));

    // Only the new bits are used. The listener must be in place before the first showing, because
    // the stored filter bits are loaded into bitsFilter there.
    bitsFilter.listenerChanged = [this](const vek::BitFlags<unsigned int>&,
                                        const vek::BitFlags<unsigned int>& now) {
        on_filter_bits_changed(now.flags());
    };

    // The size test passes over an empty path and a bare "/", which has one character: the tree
    // without a root path already starts at the top. The configuration then keeps the absolute
    // form, even if a relative path was entered.
    if (config.flagUseRootFolder && config.sRootFolder.size() > 1) {
        const QString root = QFileInfo(config.sRootFolder).absoluteFilePath();
        treeView->set_root_path(root);
        config.sRootFolder = root;
    }

    if (vek::KernelGUI::isVekStyleDark()) {
        colorRooted = QColor(QStringLiteral("#1d2125"));
        colorUnrooted = QColor(QStringLiteral("#212245"));
    } else {
        colorRooted = Qt::white;
        colorUnrooted = QColor(QStringLiteral("#f3e7e3"));
    }
    // Needs the colours chosen just above and the root path set before them; the first showing and
    // each reported root change run it again.
    update_tree_background();

    setup_status_bar();
    setUp_shift_control();
    history.updateState();
}

// Chooses by the preview's real class. A preview that is neither of the two, or a null pointer,
// fails both casts and is left alone.
void WinFinder::apply_text_preview_settings(vek::Preview* p) {
    if (auto* ascii = dynamic_cast<vek::PreviewAscii*>(p)) {
        ascii->set_font(vek::XTools::getMonoFont(static_cast<int>(config.fontSize)));
        ascii->set_auto_wrap(config.flagAutoWrap);
        ascii->set_ruler(config.flagRuler);
        ascii->set_line_info_pos(static_cast<vek::PreviewAscii::LINE_INFO_POS>(config.li_pos));
    } else if (auto* hex = dynamic_cast<vek::PreviewHex*>(p)) {
        hex->set_font_size(static_cast<int>(config.fontSizeHexView));
    }
}

// White, for example, gives "QTreeView { background: #ffffff; }". A variable other than BG is
// replaced by its own name.
QString WinFinder::tree_style_sheet(const QColor& colour) {
    // A type selector: the class selector ".QTreeView" would skip our own tree classes.
    return vek::replace_variables(
        QStringLiteral("QTreeView { background: $(BG); }"), [&colour](const QString& variable) {
            return variable == QLatin1String("BG") ? colour.name() : variable;
        });
}

void WinFinder::update_tree_background() {
    // is_root_path means the tree shows the whole file system from its top: no root path set.
    const bool rooted = !treeView->is_root_path();
    treeView->setStyleSheet(tree_style_sheet(rooted ? colorRooted : colorUnrooted));
}

void WinFinder::setup_window_appear_first_time(std::uint64_t micros, const QString& startPath) {
    vek::logDebugF("WinFinder::setup_window_appear_first_time, mc:$, sel: <<<$>>>",
                   vek::formatMicrosecond_as_Sec(micros), startPath);
    if (!startPath.isEmpty())
        treeView->selectFile(startPath, true);
    else
        treeView->expandRoot();
    // The bits stored in the window's node win; config.filterBits counts only if the node has no
    // filterFlags entry.
    bitsFilter.set_flags(getNodeWin()->getUInt(QStringLiteral("filterFlags"), config.filterBits),
                         true);
    update_tree_background();
}

void WinFinder::on_root_changed(const QString& path) {
    vek::logDebugF("WinFinder::on_root_changed, is_root:$", boolText(treeView->is_root_path()));
    // The configuration is shared by the windows, so with flagUseRootFolder on, a window built
    // later starts at this root.
    config.sRootFolder = path;
    update_tree_background();
}

// A folder reads like [/data/music]. A file gives its path, size and modification time on three
// lines, with the hour in 24-hour form.
QString WinFinder::file_tool_tip(const QFileInfo& f) {
    if (f.isDir()) return QStringLiteral("[%1]").arg(f.absoluteFilePath());
    return QStringLiteral("%1\n%2\n%3")
        .arg(f.absoluteFilePath(), vek::formatBytes(static_cast<double>(f.size())),
             f.lastModified().toString(QStringLiteral("yyyy/MM/dd - hh:mm")));
}

void WinFinder::on_tree_mouse_over(const QFileInfo& f) {
    if (vek::XTools::is_modifier_control()) return;
    if (!config.flagTreeMouseOverInfo) {
        // Clears the text instead of just leaving, so that a tooltip set before the option was
        // switched off does not linger.
        treeView->setToolTip(QString());
        return;
    }
    // When the tree shows its detail columns, the path alone is enough; otherwise the tooltip
    // carries size and time as well.
    treeView->setToolTip(treeView->isShowHeaderDetails() ? f.absoluteFilePath() : file_tool_tip(f));
}

void WinFinder::on_window_close() {
    vek::KernelGUI& kernel = vek::KernelGUI::kernelGui();
    // Zero is a valid listener id and -1 means none, hence the test for >= 0 before the cast to
    // unsigned. Setting both ids to -1 below makes a further call, such as the destructor's,
    // harmless.
    if (idShiftKeyPress >= 0) kernel.listenerKeyPress.removeListener(unsigned(idShiftKeyPress));
    if (idShiftKeyRelease >= 0)
        kernel.listenerKeyRelease.removeListener(unsigned(idShiftKeyRelease));
    idShiftKeyPress = -1;
    idShiftKeyRelease = -1;
}

void WinFinder::set_title_file(const QFileInfo& f) {
    setTitleStd(QStringLiteral("TRX %1").arg(f.absoluteFilePath()));
}

// ---- selection and previews ------------------------------------------------------------------

void WinFinder::on_treeView_selectFile(const QFileInfo& f) {
    if (vek::XTools::isDebug())
        vek::logDebugF("WinFinder::on_treeView_selectFile, fi: '$'", f.absoluteFilePath());
    if (flagAddHistory && f.exists()) history.addFile(f);
    // The flag holds for one selection only: back, forward and a late folder load clear it
    // beforehand, and it is raised again here. Without this, everything chosen after a step back
    // would be missing from the history.
    flagAddHistory = true;
    if (!actionShow.isNull()) actionShow->setText(QStringLiteral("TRX ") + f.absoluteFilePath());
    set_title_file(f);
    // Kept up to date for currentFile and for the two comparisons that depend on it: whether a
    // loaded folder is the one on show, and whether an item was chosen again.
    fileCurrent = f;
    if (flagTreeReload)
        contextMain.refresh_file(f);
    else
        contextMain.select_file(f);
    if (!flagTreeReload) show_folder_page();
    if (navigationBar != nullptr && navigationBar->pathEdit != nullptr)
        navigationBar->pathEdit->setText(f.absoluteFilePath());
}

// Chosen again, the item stays selected: no selection event shows its page.
void WinFinder::on_tree_file_chosen(const QFileInfo& f) {
    if (f.absoluteFilePath() == fileCurrent.absoluteFilePath()) show_folder_page();
}

// Switches only when the result table is on top, so another page of the stack stays where it is.
void WinFinder::show_folder_page() {
    if (panelResults != nullptr && stackRight->isCurrentWidget(panelResults))
        stackRight->setCurrentWidget(containerPreview);
}

// Null before setUp, and also when the container's folder preview is of another class than
// PreviewDir, so callers have to check.
PreviewDir* WinFinder::currentPreviewDir() const {
    return containerPreview == nullptr
               ? nullptr
               : dynamic_cast<PreviewDir*>(containerPreview->previewDirectory());
}

namespace {

// The context of the widget: the first one bound to it or to one of its parents; the walk
// stops at a text view or a main window. stoppedAtTextView tells where a fruitless walk ended.
ContextPreviews* contextOf(const std::vector<ContextPreviews*>& contexts, QWidget* w,
                           bool& stoppedAtTextView) {
    if (w == nullptr) VEK_NULL_FATAL("widget == NULL");
    stoppedAtTextView = false;
    while (w != nullptr) {
        // All contexts are asked before the walk moves up a level, so the nearest bound widget
        // decides; the order of the list counts only when two contexts claim the same widget.
        for (ContextPreviews* c : contexts) {
            if (c->is_widget(w)) return c;
        }
        // Tested after the contexts, so a text view that is itself bound to one is still found;
        // only an unbound text view ends the walk.
        if (dynamic_cast<vek::viewText::XTextView*>(w) != nullptr) {
            stoppedAtTextView = true;
            return nullptr;
        }
        if (dynamic_cast<WinFinder*>(w) != nullptr) return nullptr;
        w = w->parentWidget();
    }
    return nullptr;
}

}  // namespace

// The widget decides which side is meant: one inside the results panel switches that panel's
// preview, one in the main container switches contextMain. The widget must not be null.
void WinFinder::select_preview(QWidget* widget, const QString& type) {
    bool atTextView = false;
    ContextPreviews* context = contextOf(contexts, widget, atTextView);
    if (context == nullptr) {
        vek::logDebugF("WinFinder::select_preview - no contextFocus");
        return;
    }
    context->set_preview(type);
}

void WinFinder::key_cycle_previews(QWidget* widget) {
    bool atTextView = false;
    ContextPreviews* context = contextOf(contexts, widget, atTextView);
    if (context != nullptr)
        context->cycle_previews();
    else if (atTextView)
        vek::logDebugF("WinFinder::key_cycle_previews, TextView-Result");
}

void WinFinder::set_content_edit_text(const QString& text) {
    if (comboContent != nullptr) comboContent->setEditText(text);
}

void WinFinder::on_hidden_files(bool on) {
    vek::logDebugF("WinFinder::on_hidden_files, flag:$", boolText(on));
    vek::XNode* nWin = getNodeWin();
    // A missing entry counts as false, so a first call with false writes the value but reloads
    // nothing. The new value is stored in either case; only a real change reaches the folder
    // preview and the tree.
    const bool stored = nWin->getBool(QStringLiteral("flagHiddenFiles"), false);
    nWin->setBool(QStringLiteral("flagHiddenFiles"), on);
    if (stored == on) return;
    if (AbstractPreviewDir* dir = containerPreview->previewDirectory()) {
        dir->set_flag_hidden_files(on);
        dir->refresh();
    }
    treeView->set_hidden_files(on);
    treeView->invalidateModel();
}

// ---- navigation ------------------------------------------------------------------------------

void WinFinder::on_navi_back() {
    const QFileInfo f = history.get_prev();
    // The return comes before flagAddHistory is cleared. Cleared without a selection to follow, it
    // would swallow the history entry of the user's next choice.
    if (!f.exists()) return;
    flagAddHistory = false;
    treeView->selectFile(f.absoluteFilePath(), false);
}

void WinFinder::on_navi_forward() {
    const QFileInfo f = history.get_next();
    if (!f.exists()) return;
    // As in on_navi_back, the step moves within the history and must not add to it.
    flagAddHistory = false;
    treeView->selectFile(f.absoluteFilePath(), false);
}

void WinFinder::on_navi_up() {
    const QFileInfo selected = treeView->selectedFile();
    if (!selected.exists()) return;
    // absolutePath leaves off the last name for files and folders alike, so this is the parent.
    // From /home/me the step goes to /home; from /home it goes nowhere, because the parent is the
    // root. on_navi_root is the way to the top.
    const QFileInfo folder(selected.absolutePath());
    if (selected.isRoot() || folder.isRoot() || !folder.exists()) return;
    treeView->selectFile(folder.absoluteFilePath(), true);
}

void WinFinder::on_navi_root() {
    vek::logInfoF("WinFinder::on_navi_root");
    treeView->selectFile(QFileInfo(QStringLiteral("/")).absoluteFilePath(), true);
    treeView->collapseAll();
}

// Starts no scan: it marks the listing as stale for the next search and refreshes the open
// preview, while the tree stays as it is.
void WinFinder::on_refresh() {
    vek::logInfoF("WinFinder::on_refresh");
    // The listing cache never looks at the disk again: the next scan lists afresh.
    if (thScanDir) thScanDir->dirInfo.rescan.store(true);
    // Only the previews that a selection opened can be refreshed.
    if (vek::Preview* current = ContextPreviews::currentPreview()) {
        vek::logInfoF("WinFinder::on_refresh, prevCurr@$", current->name());
        current->refresh();
    }
}

// ---- stand-alone preview ---------------------------------------------------------------------

WinDetails* WinFinder::open_stand_alone_preview(const QFileInfo& f,
                                                const vek::find::XRamLayer& result,
                                                const vek::find::XContentFilter& filter) {
    vek::logDebugF("WinFinder::open_stand_alone_preview, * <<<$>>>, fResult:$",
                   f.absoluteFilePath(), result.toString());
    if (!f.isFile()) return nullptr;
    auto* win = new WinDetails();
    win->setup(windowNode(QStringLiteral("View")), true);
    win->set_title(f);
    win->set_file(f, false);
    win->setupTray();
    // The file goes in first and its hits after it. An invalid layer means that no search stands
    // behind the call, and the window opens plain.
    if (result.isValid()) win->set_file_result(result, filter);
    vek::XTools::centerOnScreen(win, QSize(800, 500));
    win->show();
    return win;
}

WinDetails* WinFinder::open_stand_alone_preview(const QFileInfo& f) {
    return open_stand_alone_preview(f, vek::find::XRamLayer(), vek::find::XContentFilter());
}

WinDetails* WinFinder::on_open_stand_alone_preview(const QFileInfo& f,
                                                   const vek::find::XRamLayer& result) {
    vek::logDebugF("WinFinder::on_open_stand_alone_preview, * <<<$>>>, fResult:$",
                   f.absoluteFilePath(), result.toString());
    return open_stand_alone_preview(f, result, filterCurrent.contentFilter);
}

// ---- quitting --------------------------------------------------------------------------------

void WinFinder::quit_application() {
    if (config.flagConfirmQuit) {
        const auto answer =
            vek::XBox::ask_yes_no(nullptr, QStringLiteral("Quit Trovex"),
                                  QStringLiteral("Do you want to quit Trovex Application ?"));
        // Anything but a clear yes keeps the application running, including any other way the
        // question may end.
        if (answer != vek::XBox::YES) {
            vek::logDebugF("WinFinder::quit_application - CANCEL");
            return;
        }
    }
    quit_the_app();
}

void WinFinder::quit_the_app() {
    vek::logDebugF("WinFinder::quit_the_app");
    // Quitting once is enough: the tray stops looking for windows.
    if (WinTray::exists()) WinTray::instance()->getTimerWatch()->stop();
    // The kernel's end of the run closes every open window, those hidden to the tray too, waits
    // for what is left on the pool and has the configuration written, however the loop ends.
    QCoreApplication::exit(0);
}

// ---- hot keys --------------------------------------------------------------------------------

void WinFinder::toggle_filter_bit(unsigned int bit) { bitsFilter.toggle_flag(bit, true); }

void WinFinder::setup_hotkeys() {
    // The view numbers do not follow the digits on the keys: Ctrl+1 asks for view 2 and Ctrl+2 for
    // view 0.
    addHotKeyMethod(Qt::CTRL | Qt::Key_1, [this]() { on_view_mode(2); });
    addHotKeyMethod(Qt::CTRL | Qt::Key_2, [this]() { on_view_mode(0); });
    addHotKeyMethod(Qt::CTRL | Qt::Key_N, [this]() { on_open_new_win(); });
    addHotKeyMethod(Qt::ALT | Qt::Key_R, [this]() { on_navi_root(); });
    addHotKeyMethod(Qt::Key_F5, [this]() { on_refresh(); });
    addHotKeyMethod(Qt::Key_F2, [this]() { on_rename(); });
    addHotKeyMethod(Qt::Key_F3, [this]() {
        vek::logDebugF("WinFinder::setup_hotkeys - F3");
        // The language is part of the resource name: with the language "en" the page is
        // FirstMessage.en.html.
        vek::XBrowserWindow::showHelp(
            this, QStringLiteral(":/trx/html/FirstMessage.%1.html").arg(vek::XTools::lang),
            QString(), QString(), vek::XBrowserWindow::NAVIGATION_CLOSE, true);
    });
    // The keypad's Enter acts as Return.
    const auto onReturn = [this]() {
        // One key serves the whole window, so the focus decides: in the path box it goes to the
        // typed path, anywhere else it starts a search.
        if (navigationBar->isPathEditFocused()) {
            vek::logDebugF("WinFinder::setup_hotkeys - FOCUS ON EDIT PATH");
            navigationBar->on_key_return();
        } else {
            on_find();
        }
    };
    addHotKeyMethod(Qt::Key_Return, onReturn);
    addHotKeyMethod(Qt::Key_Enter, onReturn);
    addHotKeyMethod(Qt::Key_Escape, [this]() { on_escape_key(); });
    // Hiding is not closing: the closed listeners do not run, so the window keeps its key handlers
    // and writes no state yet.
    addHotKeyMethod(Qt::ALT | Qt::Key_H, [this]() { hide(); });
    addHotKeyMethod(Qt::ALT | Qt::Key_Left, [this]() {
        vek::logDebugF("WinFinder::setup_hotkeys - LEFT");
        on_navi_back();
    });
    addHotKeyMethod(Qt::ALT | Qt::Key_Right, [this]() {
        vek::logDebugF("WinFinder::setup_hotkeys - RIGHT");
        on_navi_forward();
    });
    addHotKeyMethod(Qt::ALT | Qt::Key_Up, [this]() {
        vek::logDebugF("WinFinder::setup_hotkeys - UP");
        on_navi_up();
    });
    addHotKeyMethod(Qt::ALT | Qt::Key_Down,
                    []() { vek::logDebugF("WinFinder::setup_hotkeys - DOWN"); });
    // These keys change bitsFilter and no widget directly; the search panel follows through the
    // change listener set in setUp.
    addHotKeyMethod(Qt::ALT | Qt::Key_P, [this]() { toggle_filter_bit(F_PATTERN); });
    addHotKeyMethod(Qt::ALT | Qt::Key_N, [this]() { toggle_filter_bit(F_NOT_PATTERN); });
    addHotKeyMethod(Qt::ALT | Qt::Key_T, [this]() { toggle_filter_bit(F_DATE); });
    addHotKeyMethod(Qt::ALT | Qt::Key_S, [this]() { toggle_filter_bit(F_SIZE); });
    addHotKeyMethod(Qt::ALT | Qt::Key_C, [this]() { toggle_filter_bit(F_CONTENT); });
    addHotKeyMethod(Qt::ALT | Qt::Key_0, [this]() { bitsFilter.reset_flags(true); });
    addHotKeyMethod(Qt::CTRL | Qt::Key_Q, []() { quit_application(); });
    addHotKeyMethod(Qt::ALT | Qt::Key_F, [this]() { show_filter_menu(); });
    addHotKeyMethod(Qt::ALT | Qt::Key_B, [this]() { on_bookmarks(); });
}

}  // namespace trovex
