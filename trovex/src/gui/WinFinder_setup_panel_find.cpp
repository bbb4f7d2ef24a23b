// The search panel below the tree and the previews: which filter parts take part (the filter
// bits), their rows, the pages of a running search, and the reading of the visible fields
// into one search request.
#include "gui/WinFinder.h"
#include "dir/AbstractPreviewDir.h"
#include "find/PanelResults.h"
#include "gui/config/WinFinderConfig.h"

#include "vek/plind/KernelGUI.h"
#include "vek/plind/XAction.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XComboBox.h"
#include "vek/plind/XDateEdit.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XMenu.h"
#include "vek/plind/XPanelStacked.h"
#include "vek/plind/XProgressBar.h"
#include "vek/plind/XStatusBar.h"
#include "vek/plind/XTools.h"
#include "vek/plind/XTreeViewFiles.h"
#include "vek/plind/XTypedComboBox.h"

#include "vek/ExitHandling.h"
#include "vek/FormatHelpers.h"
#include "vek/Logger.h"
#include "vek/XNode.h"
#include "vek/inline/Logger_inline.h"

#include <QDate>
#include <QDateTime>
#include <QIcon>
#include <QLineEdit>
#include <QSize>

namespace trovex {

namespace {

// Builds the widgets of the search panel, connects them to the window and turns their contents
// into a FilterGUI. setup_panel_find runs the steps in a fixed order, because later ones use
// widgets that earlier ones created. The state shared by the parts is bitsFilter: the filter menu
// changes it, on_filter_bits_changed turns a set of bits into visible rows, and filter_from_GUI
// reads a field if its bit is set, so text left in a hidden field does not narrow a search. The
// methods that fill the pages of a running search need the pages from setup_find_pages.
const QSize kIcon(16, 16);

// A field with a history takes its width from its row, never from its longest entry: a long
// expression searched once would otherwise raise the window's minimum width at every start.
// Only a search records a text in the history (Return in the field does not). The entries that
// start with the typed text are suggested in a list under the field.
vek::XComboBox* historyField(vek::XPanel* row) {
    vek::XComboBox* combo = row->add(new vek::XComboBox(), true);
    combo->setEditable(true);
    combo->set_suggestions(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With the size policy above, the size hint comes from this number of characters and the icon,
    // so the entries of the history do not count.
    combo->setMinimumContentsLength(8);
    return combo;
}

void setup_date(vek::XDateEdit* edit) {
    edit->setTimePattern(QStringLiteral("MMMM dd yyyy"), true);
    // Both date fields start at today, so a date filter that is switched on and left unedited
    // compares with the start of the current day.
    edit->setDate(QDate::currentDate());
}

}  // namespace

// The entries of the filter menu in the order shown. F_SEPARATOR is no filter: build_filter_menu
// turns that entry into a dividing line. The list is built anew at each call, so the caller owns
// its copy.
std::vector<WinFinder::FilterItem> WinFinder::filter_items() {
    return {
        {F_PATTERN, vek::xt(QStringLiteral("File Name Pattern")),
         vek::xt(QStringLiteral(
             "Comma separated Wildcard Patterns\nLike *bitmap*,MyFile*\n[ Alt+p ]"))},
        {F_NOT_PATTERN, vek::xt(QStringLiteral("File Name NOT Pattern")),
         vek::xt(QStringLiteral("NOT Wildcard Patterns (exclude)[ Alt+n ]"))},
        {F_DATE, vek::xt(QStringLiteral("File Time Stamp")),
         vek::xt(QStringLiteral("Time stamps supported: Before, After Between,... [ Alt+t ]"))},
        {F_SIZE, vek::xt(QStringLiteral("File Size")),
         vek::xt(QStringLiteral("File size in bytes,kb,mb or gb [ Alt+s ]"))},
        {F_HIDDEN, vek::xt(QStringLiteral("Hidden Files ( .xy )")),
         vek::xt(QStringLiteral("Hide/Show dot file names"))},
        {F_SEPARATOR, QStringLiteral("-"), QString()},
        {F_TEXT_FILES, vek::xt(QStringLiteral("Text Files only")),
         vek::xt(QStringLiteral("Text file extensions like txt,xml,html,... [ Alt+e ]"))},
        {F_CONTENT, vek::xt(QStringLiteral("Content")),
         vek::xt(QStringLiteral("Filter Strings inside File [ Alt+c ]"))},
    };
}

// Needs treeView and containerPreview to exist, since the hidden files setting is passed to both
// on the way. The search history comes last, when the input fields are in place.
void WinFinder::setup_panel_find() {
    vek::XNode* nWin = getNodeWin();
    if (nWin == nullptr) VEK_NULL_FATAL("nWin == NULL");
    panelFind = contentPanel()->createPanelVertical(false);
    setup_find_pages();

    vek::XPanel* rows = pageInput->createPanelVertical(true);
    rows->setSpacing(6);
    rows->setMargins(0, 0, 0, 0);
    // Created before the filter row, so the content row comes first in the vertical panel.
    setup_panel_content(rows);
    rowFilter = rows->createPanelHorizontal(true);
    rowFilter->setMargins(0, 0, 0, 0);
    setup_pattern_row();
    // The date and size rows do not exist yet at this point. on_filter_bits_changed uses both
    // without a null check, so it must not run before setup_size_row is done.
    apply_hidden_files_setting(nWin->getBool(QStringLiteral("flagHiddenFiles"), false));
    setup_date_row();
    setup_size_row();
    // Takes the free width of the row, which keeps the buttons at the right edge even while the
    // pattern, date and size fields are hidden.
    rowFilter->createSpacer();
    setup_find_buttons();
    // Needs the content box from setup_panel_content and the two boxes from setup_pattern_row.
    // Called earlier, it would skip a box that is still null, and that box would get no menu.
    setup_combo_menus();

    panelFind->setSpacing(0);
    panelFind->setMargins(4, 4, 4, 0);
    statusBar = panelFind->add(new vek::XStatusBar(), false);

    // Set before the history is restored, so a change reported during the restore already reaches
    // the window.
    history.listenerChange = [this]() { on_hist_state_change(); };
    restoreSearchHistory();
}

// One page per state of a search: the input, then scanning and finding, each with its result.
void WinFinder::setup_find_pages() {
    stackPages = panelFind->add(new vek::XPanelStacked(false), false);
    stackPages->setMargins(0, 0, 0, 0);
    stackPages->setSpacing(0);
    pageInput = stackPages->createPanelHorizontal(false);
    pageInput->setMargins(0, 4, 0, 4);
    pageInput->setSpacing(0);
    // These four pages stay empty here. setup_panel_scanDir, setup_panel_findContents and their
    // two result counterparts fill them and must run after this method.
    pageScanDir = stackPages->createPanelHorizontal(false);
    pageScanDirResult = stackPages->createPanelHorizontal(false);
    pageFindContents = stackPages->createPanelHorizontal(false);
    pageFindContentsResult = stackPages->createPanelHorizontal(false);
    stackPages->setCurrentWidget(pageInput);
}

// The filter button and the name pattern fields; the filter bits show the fields later.
void WinFinder::setup_pattern_row() {
    btFilter = rowFilter->createButtonImageIcon(QStringLiteral(":/trx/icons/filter_plus.svg"),
                                                vek::xt(QStringLiteral("Filter [ Alt+F ]")), kIcon);
    btFilter->listenerClicked += [this]() { show_filter_menu(); };

    comboPattern = historyField(rowFilter);
    comboPattern->setToolTip(vek::xt(QStringLiteral("Filter: File Pattern")));
    comboPattern->setVisible(false);

    comboNotPattern = historyField(rowFilter);
    // Tinted, so an exclusion is not taken for an inclusion.
    comboNotPattern->setStyleSheet(QStringLiteral("QComboBox { background-color: %1; }")
                                       .arg(vek::XTools::isVekStyleDark()
                                                ? QStringLiteral("#57461A")
                                                : QStringLiteral("#F3E2C6")));
    comboNotPattern->setVisible(false);
}

// The window's stored choice reaches the tree, the filter bits and the folder preview alike.
void WinFinder::apply_hidden_files_setting(bool hidden) {
    treeView->set_hidden_files(hidden);
    // The filter menu takes its check mark from this bit, so it has to agree with what the tree
    // shows.
    bitsFilter.setFlag(F_HIDDEN, hidden);
    // There may be no folder preview to tell; the tree and the filter bit are set in either case.
    if (AbstractPreviewDir* dir = containerPreview->previewDirectory())
        dir->set_flag_hidden_files(hidden);
}

// Date comparison and one or two dates; "year" turns the first date into a year field.
void WinFinder::setup_date_row() {
    using Area = vek::XFileFilter::Area;
    rowDate = rowFilter->createPanelHorizontal(false);
    rowDate->setMargins(4, 0, 4, 0);
    comboDateArea = rowDate->add(new vek::XTypedComboBox<unsigned int>(), false);
    comboDateArea->add(Area::BEFORE, QStringLiteral("<="));
    comboDateArea->add(Area::EQUAL, QStringLiteral("="));
    comboDateArea->add(Area::AFTER, QStringLiteral(">="));
    comboDateArea->add(Area::BETWEEN, QStringLiteral(">.<"));
    // MARK is a choice of this box only: filter_from_GUI replaces it with BETWEEN and the first
    // and last second of the year.
    comboDateArea->add(Area::MARK, vek::xt(QStringLiteral("year")));
    date1 = rowDate->add(new vek::XDateEdit(), false);
    date2 = rowDate->add(new vek::XDateEdit(), false);
    setup_date(date1);
    setup_date(date2);
    date2->setVisible(false);
    comboDateArea->listenerValue += [this](unsigned int v) {
        vek::logDebugF("WinFinder::setup_panel_find, time, area:$",
                       vek::XFileFilter::area_to_String(static_cast<int>(v)));
        // Only the display changes. The field still holds a full date, of which filter_from_GUI
        // uses just the year when MARK is selected.
        if (v == Area::MARK)
            date1->setTimePattern(QStringLiteral("yyyy"), false);
        else
            date1->setTimePattern(QStringLiteral("MMMM dd yyyy"), true);
        // Matches filter_from_GUI, which reads the second date for BETWEEN alone. A date set
        // earlier stays in the hidden field and comes back with it.
        date2->setVisible(v == Area::BETWEEN);
    };
    rowDate->setVisible(false);
}

// Size comparison and one or two sizes, typed as bytes or with kb, mb or gb.
void WinFinder::setup_size_row() {
    using Area = vek::XFileFilter::Area;
    rowSize = rowFilter->createPanelHorizontal(false);
    rowSize->setMargins(4, 0, 4, 0);
    comboSizeArea = rowSize->add(new vek::XTypedComboBox<unsigned int>(), false);
    comboSizeArea->add(Area::BEFORE, QStringLiteral("<="));
    comboSizeArea->add(Area::EQUAL, QStringLiteral("="));
    comboSizeArea->add(Area::AFTER, QStringLiteral(">="));
    // Unlike the date box, this one has no year entry; filter_from_GUI also refuses MARK for a
    // size.
    comboSizeArea->add(Area::BETWEEN, QStringLiteral("<.>"));
    const QString sizeTip =
        vek::xt(QStringLiteral("Input: pure number as bytes, or number kb,mb or gb"));
    size1 = rowSize->createLineEdit(QString(), false);
    size2 = rowSize->createLineEdit(QString(), false);
    for (vek::XLineEdit* edit : {size1, size2}) {
        edit->setToolTip(sizeTip);
        edit->setMaximumWidth(80);
    }
    size2->setVisible(false);
    comboSizeArea->listenerValue += [this](unsigned int v) {
        vek::logDebugF("WinFinder::setup_panel_find, size, area:$",
                       vek::XFileFilter::area_to_String(static_cast<int>(v)));
        // Text in the hidden second field is kept but has no effect, because filter_from_GUI reads
        // it for BETWEEN alone.
        size2->setVisible(v == Area::BETWEEN);
    };
    rowSize->setVisible(false);
}

// The image buttons at the right end of the filter row.
void WinFinder::setup_find_buttons() {
    vek::XPanel* buttons = rowFilter->createPanelHorizontal(false);
    buttons->setMinimumWidth(180);
    buttons->setMargins(0, 0, 0, 0);
    // Returns the new button, so a caller can attach its listener directly and needs a member only
    // for a button that is used again later.
    auto image = [buttons](const QString& icon, const QString& tip) {
        return buttons->createButtonImageIcon(icon, vek::xt(tip), kIcon);
    };
    btFind = image(icon_path(QStringLiteral("find.svg")),
                   QStringLiteral("Search for Files and Contents"));
    btFind->listenerClicked += [this]() { on_find(); };
    image(icon_path(QStringLiteral("bookmark.svg")), QStringLiteral("Bookmarks [ Alt + b]"))
        ->listenerClicked += [this]() { on_bookmarks(); };
    image(icon_path(QStringLiteral("collapse.svg")), QStringLiteral("Collapse Tree"))
        ->listenerClicked += [this]() { treeView->collapse_all_except_root(); };
    image(QStringLiteral(":/trx/icons/tree3.svg"),
          QStringLiteral("Tree Views (Normal, Details, No Tree)"))
        ->listenerClicked += [this]() { cycle_tree_view(); };
    // Captures no window, because the editor is shared by all of them: open_program_editor returns
    // at once while one is open.
    image(icon_path(QStringLiteral("app.svg")), QStringLiteral("Custom Applications"))
        ->listenerClicked += []() { open_program_editor(); };
    vek::XButton* btConfig =
        image(icon_path(QStringLiteral("wheel.svg")), QStringLiteral("Trovex Configuration"));
    btConfig->listenerClicked += [this]() { on_config(); };
    // A left click opens the configuration and a right click its menu. With this policy Qt emits
    // the signal connected below instead of handling the context menu itself.
    btConfig->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(btConfig, &QWidget::customContextMenuRequested, this,
            [this](const QPoint&) { show_config_menu(); });
    image(icon_path(QStringLiteral("help.svg")), QStringLiteral("Help"))->listenerClicked +=
        [this]() { helpProgram(); };
    image(icon_path(QStringLiteral("window.svg")), QStringLiteral("New Window"))->listenerClicked +=
        []() { new_win(QString()); };
    btFullScreen =
        image(icon_path(QStringLiteral("expand.svg")), QStringLiteral("Toggle Full Screen"));
    btFullScreen->setCheckable(true);
    // A checkable button flips by itself on each click. Setting it again from the result of
    // toggle_full_screen ties the check mark to that result, not to the number of clicks.
    btFullScreen->listenerClicked += [this]() { btFullScreen->setChecked(toggle_full_screen()); };
    // Full screen can also be switched elsewhere, for example by the button on the content result
    // page, so this button follows the reported state as well.
    listenerFullScreen += [this](bool on) {
        vek::logDebugF("WinFinder_setup_panel_find::setup_panel_find, fullscreen:$",
                       on ? QStringLiteral("true") : QStringLiteral("false"));
        btFullScreen->setChecked(on);
    };
    image(icon_path(QStringLiteral("hide.svg")), QStringLiteral("Hide to Tray Menu [ Alt + h ]"))
        ->listenerClicked += [this]() { hide(); };
}

// Right clicks land in the combo boxes' line edits: both open the combo box menu.
void WinFinder::setup_combo_menus() {
    for (vek::XComboBox* combo : {comboPattern, comboNotPattern, comboContent}) {
        if (combo == nullptr) continue;
        combo->appendContextMenu([this](vek::XComboBox* c) { show_combo_menu(c); });
        // A QComboBox has a line edit only while it is editable, which historyField ensures.
        // Without the custom policy the line edit would open its own menu with cut, copy and
        // paste.
        if (QLineEdit* edit = combo->lineEdit()) {
            edit->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(edit, &QWidget::customContextMenuRequested, this,
                    [this, combo](const QPoint&) { show_combo_menu(combo); });
        }
    }
}

// Builds the row for searching inside files: the expression, the switch for regular expressions
// and the scope. It depends on nothing but the given parent, which is why it can run before the
// filter row exists.
void WinFinder::setup_panel_content(vek::XPanel* parent) {
    rowContent = parent->createPanelHorizontal(true);
    rowContent->setMargins(0, 5, 0, 0);
    comboContent = historyField(rowContent);
    btRegEx =
        rowContent->createButtonImageIcon(icon_path(QStringLiteral("brackets.svg")),
                                          vek::xt(QStringLiteral("Regular Expressions")), kIcon);
    // The listener is attached further down, so this first value does not pass through it and the
    // field starts without a tint.
    propRegEx = false;
    propRegEx.registerButton(btRegEx, true, false);
    propRegEx.listenerChanged += [this](const bool& on) {
        // The tint lasts as long as the text is taken as a regular expression. The colour is
        // picked for the dark or light style at the moment of switching, so a style change shows
        // here at the next switch.
        if (on) {
            comboContent->setStyleSheet(QStringLiteral("QComboBox { background-color: %1; }")
                                            .arg(vek::XTools::isVekStyleDark()
                                                     ? QStringLiteral("#1a057b")
                                                     : QStringLiteral("#fcfbed")));
            comboContent->setToolTip(vek::xt(QStringLiteral("Type your regular expression")));
        } else {
            comboContent->setStyleSheet(QString());
            comboContent->setToolTip(vek::xt(QStringLiteral("Type simple expression")));
        }
    };
    // An empty label that serves as a gap of at least 200 pixels between the expression and the
    // scope.
    rowContent->add(new vek::XLabel(), false)->setMinimumWidth(200);
    vek::XPanel* scope = rowContent->createPanelHorizontal(false);
    scope->setMargins(10, 0, 0, 0);
    scope->setMinimumWidth(180);
    scope->createLabel(vek::xt(QStringLiteral("Scope")) + QStringLiteral(":"), false);
    comboScope = scope->add(new vek::XTypedComboBox<unsigned int>(), false);
    // filter_from_GUI casts these numbers straight to XContentFilter::Scope, so 0, 1 and 2 must
    // stay equal to the enum values for file, paragraph and sentence.
    comboScope->add(0, vek::xt(QStringLiteral("File")));
    comboScope->add(1, vek::xt(QStringLiteral("Paragraph")));
    comboScope->add(2, vek::xt(QStringLiteral("Sentence")));
    rowContent->setVisible(false);
}

// Cancel takes the same path as the Escape key, so both ways of stopping a scan behave alike. The
// same holds for the Cancel and Back buttons of the other search pages.
void WinFinder::setup_panel_scanDir() {
    pageScanDir->createButton(vek::xt(QStringLiteral("Cancel")), QString())->listenerClicked +=
        [this]() { on_escape_key(); };
    labelScanProgress = pageScanDir->add(new FigureLabel(), false);
    pageScanDir->createSpacer();
}

void WinFinder::setup_panel_scanDir_result() {
    pageScanDirResult->createButton(vek::xt(QStringLiteral("Back")), QString())->listenerClicked +=
        [this]() { on_escape_key(); };
    pageScanDirResult->createButton(vek::xt(QStringLiteral("Results")), QString())
        ->listenerClicked += [this]() {
        vek::logDebugF("WinFinder::setup_panel_scanDir_result, Results");
        // panelResults is read at the click, not while the page is built, so it may be created
        // later than this button.
        stackRight->setCurrentWidget(panelResults);
    };
    labelScanCount = pageScanDirResult->createLabel(QString(), false);
    pageScanDirResult->createSpacer();
    labelScanFilter = pageScanDirResult->add(new FigureLabel(), false);
    labelScanFilter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void WinFinder::setup_panel_findContents() {
    pageFindContents->createButton(vek::xt(QStringLiteral("Cancel")), QString())->listenerClicked +=
        [this]() { on_escape_key(); };
    progressBar = pageFindContents->createProgressBar(0, 100, 0, Qt::Horizontal);
    // The bar takes the free width itself, so this page needs no spacer.
    progressBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    pageFindContents->createLabel(vek::xt(QStringLiteral("...find contents")), false);
}

void WinFinder::setup_panel_findContents_result() {
    vek::XPanel* page = pageFindContentsResult;
    page->createButton(vek::xt(QStringLiteral("Back")), QString())->listenerClicked +=
        [this]() { on_escape_key(); };
    btContentResults = page->createButton(vek::xt(QStringLiteral("Results")), QString());
    btContentResults->listenerClicked += [this]() {
        vek::logDebugF("WinFinder::setup_panel_findContents_result, Content Find Results");
        stackRight->setCurrentWidget(panelResults);
    };
    labelFindSummary = page->add(new FigureLabel(), false);
    page->createSpacer();
    // Serves as a display of the scope: it is disabled below and has no listener.
    btScopeShown =
        page->createButton(vek::xt(QStringLiteral("Paragraph")), vek::xt(QStringLiteral("Scope")));
    btScopeShown->setEnabled(false);
    editPatternShown = page->createLineEdit(QString(), false);
    // Read-only instead of disabled, so the pattern can still be selected and copied.
    editPatternShown->setReadOnly(true);
    editPatternShown->setMinimumWidth(200);
    editPatternShown->setToolTip(vek::xt(QStringLiteral("Pattern")));
    auto* full = page->createButtonImageIcon(icon_path(QStringLiteral("expand.svg")),
                                             vek::xt(QStringLiteral("Toggle Full Screen")), kIcon);
    full->setCheckable(true);
    full->listenerClicked += [this]() { toggle_full_screen(); };
    page->createButtonImageIcon(icon_path(QStringLiteral("hide.svg")),
                                vek::xt(QStringLiteral("Hide to Tray Menu")), kIcon)
        ->listenerClicked += [this]() { hide(); };
}

// Expects the complete set of bits, not the changed ones: a row whose bit is missing is hidden.
// The rows must all have been built before the first call.
void WinFinder::on_filter_bits_changed(unsigned int bits) {
    comboPattern->setVisible((bits & F_PATTERN) != 0);
    comboNotPattern->setVisible((bits & F_NOT_PATTERN) != 0);
    on_hidden_files((bits & F_HIDDEN) != 0);
    rowContent->setVisible((bits & F_CONTENT) != 0);
    rowDate->setVisible((bits & F_DATE) != 0);
    rowSize->setVisible((bits & F_SIZE) != 0);
    // Several bits may be set, and the last call to setFocus wins. With F_DATE and F_CONTENT both
    // set, the date box gets the focus first and the content box keeps it. Changing the order of
    // these lines changes which field the user types into.
    if (bits & F_DATE) comboDateArea->setFocus(Qt::OtherFocusReason);
    if (bits & F_SIZE) comboSizeArea->setFocus(Qt::OtherFocusReason);
    if (bits & F_PATTERN) comboPattern->setFocus(Qt::OtherFocusReason);
    if (bits & F_NOT_PATTERN) comboNotPattern->setFocus(Qt::OtherFocusReason);
    if (bits & F_CONTENT) comboContent->setFocus(Qt::OtherFocusReason);
    // Text files only has no field of its own in the panel, so the colour of the button tells that
    // it is on.
    btFilter->setImageIcon((bits & F_TEXT_FILES)
                               ? QStringLiteral(":/trx/icons/filter_plus_green.svg")
                               : QStringLiteral(":/trx/icons/filter_plus.svg"),
                           kIcon);
}

// The check marks are a snapshot of bitsFilter, so the menu has to be built again for each
// showing. The window is its parent, but the caller should delete it after use, or the menus pile
// up until the window goes.
vek::XMenu* WinFinder::build_filter_menu() {
    auto* menu = new vek::XMenu(this);
    menu->enable_tool_tips(true);
    for (const FilterItem& item : filter_items()) {
        if (item.bit == F_SEPARATOR) {
            menu->addSeparator();
            continue;
        }
        vek::XAction* action = menu->createActionTT(item.title, true, bitsFilter.isFlag(item.bit),
                                                    true, item.toolTip, 200);
        action->setID(static_cast<int>(item.bit));
        // Copied because item refers into the temporary list of filter_items, which is gone once
        // the loop ends, while the listener runs later.
        const unsigned int bit = item.bit;
        vek::XAction* self = action;
        *action += [this, bit, self]() { bitsFilter.set_flag(bit, self->isChecked(), true, true); };
    }
    // The entry below replaces the whole set of bits with config.filterBits, unlike the entries
    // above, which switch one bit each. The configuration is read at the click.
    menu->addSeparator();
    *menu->createAction(vek::xt(QStringLiteral("Set to favorite filter")), false, false, true,
                        200) += [this]() { bitsFilter.set_flags(config.filterBits, true); };
    return menu;
}

void WinFinder::show_filter_menu() {
    vek::XMenu* menu = build_filter_menu();
    // Opens 10 pixels below the button's lower left corner: for a button 24 pixels high, that is
    // point (0, 34) in its own coordinates. The call returns when the menu has closed.
    menu->exec(btFilter->mapToGlobal(QPoint(0, btFilter->height() + 10)));
    // Deleted from the event loop, not at once, so events still pending for the menu can finish
    // first.
    menu->deleteLater();
}

void WinFinder::cycle_tree_view() {
    vek::logDebugF("WinFinder_setup_panel_find::setup_panel_find, TREE VIEW");
    // Steps through 0, 1 and 2 and back to 0, so three clicks restore the first mode. A further
    // mode needs a higher divisor as well as its own case.
    treeMode = (treeMode + 1) % 3;
    switch (treeMode) {
    case NORMAL:
        vek::logDebugF("NORMAL");
        // The mode before may have hidden the tree, so both visible modes show it again and set
        // the header themselves.
        treeView->setVisible(true);
        treeView->showHeaderDetails(false);
        break;
    case DETAILS:
        vek::logDebugF("DETAILS");
        treeView->setVisible(true);
        treeView->showHeaderDetails(true);
        break;
    default:
        vek::logDebugF("NO_TREE");
        treeView->setVisible(false);
        break;
    }
}

// Collects the request from the fields whose bits are set; everything else keeps the defaults of
// FilterGUI. An empty field drops its condition and the search stays possible. An expression that
// cannot be used is reported through faultyCombo, which the caller has to check, because the
// filter then carries no content condition.
FilterGUI WinFinder::filter_from_GUI() {
    FilterGUI out;
    vek::XFileFilter& ff = out.filter.fileFilter;
    const unsigned int bits = bitsFilter.flags();
    if (bits & F_PATTERN) {
        const QString text = comboPattern->currentText().trimmed();
        // The flag tells the two kinds apart: false for names to include, true for names to
        // exclude.
        if (!text.isEmpty()) ff.setPattern(text, false);
    }
    if (bits & F_NOT_PATTERN) {
        const QString text = comboNotPattern->currentText().trimmed();
        if (!text.isEmpty()) ff.setPattern(text, true);
    }
    if (bits & F_DATE) {
        const unsigned int v = comboDateArea->selected();
        if (v != vek::XFileFilter::NO_AREA) {
            ff.timeArea = static_cast<vek::XFileFilter::Area>(v);
            ff.t1 = static_cast<quint64>(date1->date().startOfDay().toMSecsSinceEpoch());
            if (v == vek::XFileFilter::MARK) {
                // A year becomes a range in local time. For 2024, t1 is 1 January 2024 at
                // 00:00:00, and t2 is the start of 2025 less 1000 ms, so 31 December 2024 at
                // 23:59:59. Counting back from the next year makes leap years come out right.
                const int year = date1->date().year();
                ff.t1 = static_cast<quint64>(QDate(year, 1, 1).startOfDay().toMSecsSinceEpoch());
                ff.t2 = static_cast<quint64>(
                    QDate(year + 1, 1, 1).startOfDay().toMSecsSinceEpoch() - 1000);
                // Replaces the MARK stored a few lines above, since t1 and t2 now describe an
                // ordinary range.
                ff.timeArea = vek::XFileFilter::BETWEEN;
            } else if (v == vek::XFileFilter::BETWEEN) {
                ff.t2 = static_cast<quint64>(date2->date().startOfDay().toMSecsSinceEpoch());
            }
        }
    }
    if (bits & F_SIZE) {
        const unsigned int v = comboSizeArea->selected();
        const QString first = size1->text().trimmed();
        if (v != vek::XFileFilter::NO_AREA && v != vek::XFileFilter::MARK) {
            if (first.isEmpty()) {
                vek::logWarningF("WinFinder::filter_from_GUI, size 1 - empty");
            } else {
                ff.sizeArea = static_cast<vek::XFileFilter::Area>(v);
                ff.s1 = vek::get_bytes_number(first);
                if (v == vek::XFileFilter::BETWEEN) {
                    const QString second = size2->text().trimmed();
                    if (second.isEmpty()) {
                        vek::logWarningF("WinFinder::filter_from_GUI, size 2 - empty");
                        // Takes back the area set above, because a range needs both ends. With
                        // "10kb" in the first field and nothing in the second, s1 is filled but no
                        // size condition applies.
                        ff.sizeArea = vek::XFileFilter::NO_AREA;
                    } else {
                        ff.s2 = vek::get_bytes_number(second);
                    }
                }
            }
        }
    }
    if (bits & F_CONTENT) {
        const QString text = comboContent->currentText().trimmed();
        if (text.isEmpty()) {
            vek::logWarningF("WinFinder::filter_from_GUI, search for text but text ist empty");
        } else {
            vek::find::XContentFilter content;
            content.scope = static_cast<vek::find::XContentFilter::Scope>(comboScope->selected());
            // Works on a local filter that reaches the request only if the text could be turned
            // into symbols, so a half-built one is not passed on.
            if (content.createSymbols(text, propRegEx)) {
                out.filter.contentFilter = content;
            } else {
                out.faultyCombo = comboContent;
                vek::logWarningF("WinFinder::filter_from_GUI, problems with expression '$'", text);
            }
        }
    }
    // The extensions come from the configuration, not from a field. F_HIDDEN is not read in this
    // method; apply_hidden_files_setting hands that choice to the tree and the folder preview.
    if (bits & F_TEXT_FILES) ff.textExtensions = config.ext;
    return out;
}

}  // namespace trovex
