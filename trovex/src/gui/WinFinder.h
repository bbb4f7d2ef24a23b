#pragma once
// The finder's main window: folder tree on the left, previews (or results) on the right, the
// navigation bar above, the search panel with its pages and the status bar below. Its members
// are spread over one source file per concern (layout, search panel, status bar, shift
// control).
#include "gui/FigureLabel.h"
#include "gui/History.h"
#include "gui/WindowBase.h"
#include "gui/panPreview/XContainerPreviews.h"

#include "vek/AtomicBits.h"
#include "vek/XFilter.h"
#include "vek/plind/FileOpener.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XPropBool.h"

#include <QColor>
#include <QFileInfo>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace vek {
class KernelGUI;
class XButton;
class XComboBox;
class XDateEdit;
class XLabel;
class XLineEdit;
class XMenu;
class XNode;
class XPanelStacked;
class XProgressBar;
class XSplitter;
class XStatusBar;
class XTimer;
class XTreeViewFiles;
template <typename T>
class XTypedComboBox;
}  // namespace vek

namespace trovex {

class AbstractPreviewDir;
class PanelResults;
class PreviewDir;
class Scandor;
class WinDetails;
struct FileResult;
class XApp;
struct Bookmark;

// The search request read from the search panel; faultyCombo names the box whose entry could
// not be used (null when the request is sound).
struct FilterGUI {
    vek::find::XFilter filter;
    vek::XComboBox* faultyCombo = nullptr;
};

class WinFinder : public WindowBase, public vek::FileOpener {
public:
    enum TREE_MODE : int { NORMAL = 0, DETAILS = 1, NO_TREE = 2 };
    // Filter bits of the search panel.
    enum FILTER : unsigned int {
        F_PATTERN = 2,
        F_NOT_PATTERN = 4,
        F_DATE = 8,
        F_SIZE = 16,
        F_TEXT_FILES = 32,
        F_HIDDEN = 64,
        F_CONTENT = 128,
        F_SEPARATOR = 0x40000000
    };

    struct FilterItem {
        unsigned int bit;
        QString title;
        QString toolTip;
    };

    class NavigationBar : public vek::XPanel {
    public:
        NavigationBar();
        ~NavigationBar() override;
        void setup(WinFinder* win);
        bool isPathEditFocused() const;
        void on_key_return();

        WinFinder* win = nullptr;
        vek::XLineEdit* pathEdit = nullptr;
        vek::XButton* btBack = nullptr;
        vek::XButton* btForward = nullptr;
        vek::XButton* btUp = nullptr;
        vek::XButton* btRoot = nullptr;
        vek::XButton* btFilter = nullptr;
        vek::XButton* btRefresh = nullptr;
        vek::XButton* btThumbs = nullptr;
        vek::XPanel* panelSize = nullptr;
        vek::XButton* btSmaller = nullptr;
        vek::XButton* btBigger = nullptr;
    };

    WinFinder();
    ~WinFinder() override;

    QFileInfo currentFile() const override { return fileCurrent; }
    QString shortTypeName() const override { return QStringLiteral("TRX"); }
    QString toString() const override;
    bool open_file(const QFileInfo& file) override;
    QString name() override { return QString(); }

    void setup(vek::KernelGUI& kernel, vek::XNode* node);
    void setUp(const QString& startPath);
    static WinFinder* new_win(const QString& path);
    WinFinder* on_open_new_win_here(const QFileInfo& file);
    // Ctrl+N: a further window on the tree's selected file.
    WinFinder* on_open_new_win();

    void on_treeView_selectFile(const QFileInfo& file);
    // A choice of the shown item (its row clicked, its path typed) shows its page as a new one does.
    void on_tree_file_chosen(const QFileInfo& file);
    // A regular file opens in a details window of its own; anything else is ignored.
    void on_double_click_file(const QFileInfo& file);
    void select_preview(QWidget* widget, const QString& type);
    void key_cycle_previews(QWidget* widget);

    void on_navi_back();
    void on_navi_forward();
    void on_navi_up();
    void on_navi_root();
    void on_refresh();
    void on_hist_state_change();
    void on_view_mode(unsigned int view);
    void on_thumb_size(bool bigger);
    // Builds the history menu; on_history_menu runs it at the mouse (tests build it only).
    vek::XMenu* build_history_menu();
    void on_history_menu();
    // The first main window that is the active window; null when none is.
    static WinFinder* active_win_finder();

    // ---- stand-alone preview ----
    // The file in a details window of its own, with the hits of a search when there are any;
    // null for anything but a regular file.
    static WinDetails* open_stand_alone_preview(const QFileInfo& file,
                                                const vek::find::XRamLayer& result,
                                                const vek::find::XContentFilter& filter);
    static WinDetails* open_stand_alone_preview(const QFileInfo& file);
    // With the content expression of the last started search.
    WinDetails* on_open_stand_alone_preview(const QFileInfo& file,
                                            const vek::find::XRamLayer& result);

    static void quit_application();
    static void quit_the_app();

    PreviewDir* currentPreviewDir() const;
    void set_content_edit_text(const QString& text);
    void on_hidden_files(bool on);
    void restoreSearchHistory();
    void saveSearchHistory();

    // ---- search panel ----
    static std::vector<FilterItem> filter_items();
    void setup_panel_find();
    // The rows of setup_panel_find, top to bottom.
    void setup_find_pages();
    void setup_pattern_row();
    void apply_hidden_files_setting(bool hidden);
    void setup_date_row();
    void setup_size_row();
    void setup_find_buttons();
    void setup_combo_menus();
    void setup_panel_content(vek::XPanel* parent);
    void setup_panel_scanDir();
    void setup_panel_scanDir_result();
    void setup_panel_findContents();
    void setup_panel_findContents_result();
    FilterGUI filter_from_GUI();
    void on_filter_bits_changed(unsigned int bits);
    // Builds the filter menu; run runs it under the filter button (tests build it only).
    vek::XMenu* build_filter_menu();
    void show_filter_menu();
    void cycle_tree_view();

    // ---- status bar ----
    void setup_status_bar();
    static QString status_text(const QFileInfo& file);
    static void set_status_bar_file(QWidget* widget, const QFileInfo& file);
    // The status text of the main window that holds the widget, with its tooltip.
    static void set_status_bar_text(QWidget* widget, const QString& text,
                                    const QString& toolTip = QString());
    static void apply_status_bar_flag();

    // ---- find actions ----
    class ThreadScanDir;
    void setup_thread_scan_dir();
    void on_find();
    void on_find_dir_scanned();
    void on_find_done();
    void on_escape_key();
    void on_progress_tick();
    void show_scan_progress();
    // Builds the menu of one result row; onContextMenu_rightSide_FileResults runs it.
    vek::XMenu* build_result_menu(const FileResult& result);
    void onContextMenu_rightSide_FileResults(const FileResult& result);
    // Records a used text in the field's history and as the entry its last search used.
    void manage_combo_History(vek::XComboBox* combo, const QString& text);
    // The web-search submenu with the file's name as the phrase.
    void context_menu_webSearchFile(vek::XMenu* menu, const QFileInfo& file);
    // True from a find click until the scan and the content search have reported their end.
    bool is_find_busy() const;
    // Cancels the scan and stops the search, then waits up to ms milliseconds for both.
    bool stop_find_work(int ms);

    // ---- shift control ----
    void setUp_shift_control();
    void on_treeView_selectFile_tree_forceView(const QFileInfo& file);

    // ---- menus (WinFinder_context_menu.cpp): build_* builds, the other runs it ----
    vek::XMenu* build_menu_file(const QFileInfo& file, AbstractPreviewDir* dir);
    // The context menu of a file or folder of the folder preview (with it), the result panel
    // or a thumbnail tile (null).
    void context_menu_file(const QFileInfo& file, AbstractPreviewDir* dir);
    vek::XMenu* build_menu_tree(const QFileInfo& file);
    void on_contextMenu_treeView(const QFileInfo& file);
    // "Deep Info" of the file menu: counts the folder recursively in the given folder preview.
    static void on_contextMenu_rightSide(AbstractPreviewDir* dir);
    // "Deep Info" of the tree menu: the same in the container's folder preview.
    void on_deep_view(const QFileInfo& file);
    void add_copy_path_entry(vek::XMenu* menu, const QFileInfo& file);
    void add_copy_name_entry(vek::XMenu* menu, const QFileInfo& file);
    static void context_menu_fi_path_to_clipboard(const QFileInfo& file);
    static void context_menu_fi_name_to_clipboard(const QFileInfo& file);
    void context_menu_bookmark(vek::XMenu* menu, const QFileInfo& file);
    void on_add_bookmark(const QFileInfo& file);
    void on_edit_bookmark(const Bookmark& bookmark);
    void on_remove_bookmark(const QFileInfo& file);
    void on_edit_bookmarks();
    // Null when there are no bookmarks.
    vek::XMenu* build_bookmarks_menu();
    void on_bookmarks();
    // A bookmark chosen in the bookmarks menu: its path is selected and opened in the tree.
    void on_bookmark_selected(const Bookmark& bookmark);
    vek::XMenu* build_config_menu();
    void show_config_menu();
    vek::XMenu* build_combo_menu(vek::XComboBox* combo);
    void show_combo_menu(vek::XComboBox* combo);
    void edit_combo_history(vek::XComboBox* combo);
    void on_open_properties(const QFileInfo& file);
    // ---- modify (WinFinder_modify.cpp) and configuration (WinFinder_config.cpp) ----
    void add_modify_entries(vek::XMenu* menu, const QFileInfo& file);
    void rename_file(const QFileInfo& file);
    void on_delete(const QFileInfo& file);
    // F2: renames the file of the current preview.
    void on_rename();
    bool on_config();
    static void on_lang_editor();
    // The language editor's node "GUI" / "WinLang" of the application node, made when missing.
    static vek::XNode* node_lang_editor();

    // ---- open with (WinFinder_open_with.cpp) ----
    static vek::XNode* node_apps();
    void create_open_with_app(vek::XMenu* menu, const QFileInfo& file, ContextPreviews* context);
    void open_with_app(const QFileInfo& file, const XApp* app);
    static void open_program_editor();
    static void connect_process_output();
    static void show_process_output(const QString& text);
    void show_process_string(const QString& text);

    static QString tree_style_sheet(const QColor& colour);
    void update_tree_background();
    static QString file_tool_tip(const QFileInfo& file);

    // The window's parts (null before setUp).
    NavigationBar* navigationBar = nullptr;
    vek::XTreeViewFiles* treeView = nullptr;
    vek::XSplitter* splitter = nullptr;
    vek::XPanelStacked* stackRight = nullptr;
    XContainerPreviews* containerPreview = nullptr;
    PanelResults* panelResults = nullptr;
    bool flagTreeReload = false;  // the tree reports a late load of the shown folder

    int treeMode = NORMAL;
    vek::AtomicBits bitsView;
    vek::AtomicBits bitsFilter;
    int mode = 0;
    ContextPreviews contextMain;
    std::vector<ContextPreviews*> contexts;

    // Search panel widgets.
    vek::XPanel* panelFind = nullptr;
    vek::XPanelStacked* stackPages = nullptr;
    vek::XPanel* pageInput = nullptr;
    vek::XPanel* pageScanDir = nullptr;
    vek::XPanel* pageScanDirResult = nullptr;
    vek::XPanel* pageFindContents = nullptr;
    vek::XPanel* pageFindContentsResult = nullptr;
    vek::XPanel* rowContent = nullptr;
    vek::XComboBox* comboContent = nullptr;
    vek::XButton* btRegEx = nullptr;
    vek::XTypedComboBox<unsigned int>* comboScope = nullptr;
    vek::XPanel* rowFilter = nullptr;
    vek::XButton* btFilter = nullptr;
    vek::XComboBox* comboPattern = nullptr;
    vek::XComboBox* comboNotPattern = nullptr;
    vek::XPanel* rowDate = nullptr;
    vek::XTypedComboBox<unsigned int>* comboDateArea = nullptr;
    vek::XDateEdit* date1 = nullptr;
    vek::XDateEdit* date2 = nullptr;
    vek::XPanel* rowSize = nullptr;
    vek::XTypedComboBox<unsigned int>* comboSizeArea = nullptr;
    vek::XLineEdit* size1 = nullptr;
    vek::XLineEdit* size2 = nullptr;
    vek::XButton* btFullScreen = nullptr;
    FigureLabel* labelScanProgress = nullptr;
    vek::XLabel* labelScanCount = nullptr;
    FigureLabel* labelScanFilter = nullptr;
    vek::XProgressBar* progressBar = nullptr;
    FigureLabel* labelFindSummary = nullptr;
    vek::XButton* btFind = nullptr;
    vek::XButton* btContentResults = nullptr;
    vek::XButton* btScopeShown = nullptr;
    vek::XLineEdit* editPatternShown = nullptr;
    vek::XStatusBar* statusBar = nullptr;
    FigureLabel* statusLabel = nullptr;
    int idShiftKeyPress = -1;
    int idShiftKeyRelease = -1;
    vek::XPropBool propRegEx;
    vek::XPropBool propUseFilter;

    // Find actions: the last find click and scan start (microseconds), the request of the last
    // search, the scan task and the search driver (the driver reads the scan's listing, so it
    // goes first), the 200 ms progress timer and what an external program left to reopen
    // ("contextPreview": QPointer<QObject> to a preview container, "file": a path).
    std::uint64_t microsStart = 0;
    std::uint64_t microsScanStart = 0;
    vek::find::XFilter filterCurrent;
    std::unique_ptr<ThreadScanDir> thScanDir;
    std::unique_ptr<Scandor> scandor;
    vek::XTimer* progressTimer = nullptr;
    std::map<QString, QVariant> mapProgramOutput;
    bool flagScanBusy = false;       // from the scan's start to its end in the GUI thread
    bool flagFindCancelled = false;  // Escape since the last find click
    // A find asked for while a stopped scan or search still ends: START runs it at that end;
    // DROP (an Escape after it) lets that end pass without showing the stopped one's results.
    enum class AfterStop { NONE, START, DROP };
    AfterStop afterStop = AfterStop::NONE;
    // Per history field, the entry its last search used (none before one): the final close
    // stores it as the item the field shows at the next start.
    std::map<const vek::XComboBox*, QString> searchedEntries;

    QFileInfo fileCurrent;
    QColor colorRooted = Qt::white;
    QColor colorUnrooted = Qt::yellow;
    bool flagAddHistory = true;
    History history;

private:
    void setup_hotkeys();
    // The right side back from the result table to the previews of the chosen item.
    void show_folder_page();
    void setup_window_appear_first_time(std::uint64_t micros, const QString& startPath);
    void on_root_changed(const QString& path);
    void on_tree_mouse_over(const QFileInfo& file);
    void on_window_close();
    // The final close's writing of the window state (a window that never closes writes none).
    void save_window_state();
    void set_title_file(const QFileInfo& file);
    void toggle_filter_bit(unsigned int bit);
    void apply_text_preview_settings(vek::Preview* preview);
    void add_common_entries(vek::XMenu* menu, const QFileInfo& file);
};

}  // namespace trovex
