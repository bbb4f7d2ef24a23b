/*
 * Lets the user edit a copy of the settings in a modal dialog with four tabs. edit builds the
 * dialog, setup fills the widgets from cfg, and the OK button collects their values with
 * set_cfg_from_gui before it accepts. Some check boxes also write their flag into cfg as soon as
 * they are toggled, and for a few of them this is the only way back into cfg. Cancel needs no
 * undo, because edit then drops the dialog's copy. Language and scaling are not taken from cfg but
 * from the running program.
 */
#include "gui/config/DiaTrovexConfig.h"

#include "gui/WinFinder.h"

#include "vek/ExitHandling.h"
#include "vek/inline/Logger_inline.h"
#include "vek/inline/XEventListener_inline.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/Vekron.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XButtonGroupTyped.h"
#include "vek/plind/XCheckBox.h"
#include "vek/plind/XComboBox.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XTabWidget.h"
#include "vek/plind/XTextEdit.h"
#include "vek/plind/XTools.h"
#include "vek/plind/XTypedComboBox.h"
#include "vek/plind/event/XMouseEvent.h"

#include <QDir>
#include <QFileDialog>
#include <QIcon>
#include <QStringList>

namespace trovex {

namespace {

QString txt(const char* text) { return vek::xt(QString::fromUtf8(text)); }

vek::XPanel* row(vek::XPanel* tab) { return tab->createPanelHorizontal(false); }

// The same minimum width of 140 is used for the label in checkRow, so the controls of the rows
// start at the same column.
void leading(vek::XPanel* r, const QString& text) {
    r->createLabel(text, false)->setMinimumWidth(140);
}

// The label is disabled only to look subdued. The spacer pushes it to the right; a row that has
// already placed its own spacer passes false.
vek::XLabel* description(vek::XPanel* r, const QString& text, bool spacer = true) {
    if (spacer) r->createSpacer();
    vek::XLabel* label = r->createLabel(text, false);
    label->setEnabled(false);
    return label;
}

// A check box in a row with a leading label that toggles it when pressed.
vek::XCheckBox* checkRow(vek::XPanel* tab, const char* label, bool checked, const char* desc) {
    vek::XPanel* r = row(tab);
    vek::XLabel* lead = r->createLabel(txt(label), false);
    lead->setMinimumWidth(140);
    // The box itself has no text, so a press on the label beside it has to be passed on by hand. A
    // null desc leaves the row without a description.
    vek::XCheckBox* box = r->createCheckBox(QString(), checked, QString());
    lead->listenerMousePress += [box](const vek::XMouseEvent&) { box->toggle(); };
    if (desc != nullptr) description(r, txt(desc));
    return box;
}

vek::XTypedComboBox<unsigned int>* typedCombo(vek::XPanel* r,
                                              const std::vector<unsigned int>& items,
                                              unsigned int value) {
    auto* combo = r->add(new vek::XTypedComboBox<unsigned int>(), false);
    combo->setMinimumWidth(70);
    for (unsigned int v : items) combo->add(v, QString());
    // Selected last, when the items are in the list.
    combo->select(value);
    return combo;
}

// Sizes from 10 to 64 pass, both ends included; 9 or 65 becomes 16.
unsigned int fontOrDefault(unsigned int size) { return size >= 10 && size <= 64 ? size : 16; }

}  // namespace

// Sets only the icon. The widgets are made in setup, which has to run before any method that reads
// them.
DiaTrovexConfig::DiaTrovexConfig(QWidget* parent) : vek::XDialog(parent) {
    set_icon(QStringLiteral(":/trx/icons/wheel.svg"), QSize(64, 64));
}

DiaTrovexConfig::~DiaTrovexConfig() = default;

WinFinderConfig DiaTrovexConfig::edit(QWidget* parent, const WinFinderConfig& settings) {
    DiaTrovexConfig dia(parent);
    dia.setup(settings);
    dia.setBounds(50, 50, 600, 400);
    vek::XTools::centerOnScreen(&dia);
    if (dia.exec() == QDialog::Accepted) return dia.get_cfg();
    // A cancelled dialog is reported through the thread count: the Threads box offers 1 to 32, so
    // callers can take 0 as "nothing to apply" and must test for it before using the result.
    WinFinderConfig cancelled;
    cancelled.countThreads = 0;
    return cancelled;
}

void DiaTrovexConfig::setup(const WinFinderConfig& settings) {
    cfg = settings;
    // The box shall show the theme in use now, so the style of the running program replaces the
    // flag that came with the settings.
    cfg.flagDarkTheme = vek::KernelGUI::isVekStyleDark();
    setWindowTitle(txt("Trovex -  Configuraton"));
    vek::XMainPanel* content = createContentPanel(true);
    tabs = content->add(new vek::XTabWidget(), true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    tabs->setSizePolicy(policy);
    tabGeneral = tabs->createPanel(txt("General"), Qt::Vertical);
    tabTree = tabs->createPanel(txt("Tree"), Qt::Vertical);
    tabFilter = tabs->createPanel(txt("Filter"), Qt::Vertical);
    tabText = tabs->createPanel(txt("Text View"), Qt::Vertical);
    // All four tabs have to be built, even if the user never opens them, because set_cfg_from_gui
    // reads widgets from each one.
    setup_general(tabGeneral);
    tabGeneral->createSpacer();
    setup_tree(tabTree);
    setup_filter(tabFilter);
    setup_text(tabText);

    vek::XPanel* buttons = content->createPanelHorizontal(false);
    vek::XButton* ok = buttons->createButton(QIcon(QStringLiteral(":/res/icons/apply-ok.svg")),
                                             txt("OK"), QString());
    vek::XButton* cancel = buttons->createButton(
        QIcon(QStringLiteral(":/res/icons/apply-cancel.svg")), txt("Cancel"), QString());
    ok->setIconSize(QSize(16, 16));
    cancel->setIconSize(QSize(16, 16));
    buttons->createSpacer();
    // The values are collected before accept, since accept ends exec and edit then returns cfg.
    ok->listenerClicked += [this]() {
        set_cfg_from_gui();
        accept();
    };
    cancel->listenerClicked += [this]() { reject(); };
}

void DiaTrovexConfig::setup_general(vek::XPanel* tab) {
    vek::XPanel* r = row(tab);
    leading(r, txt("Threads") + QStringLiteral(":"));
    comboThreads =
        typedCombo(r, {1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 14, 16, 20, 24, 28, 32}, cfg.countThreads);
    description(r, txt("Full Text Search - Multiple Parallel Tasks"));

    r = row(tab);
    leading(r, txt("Scaling"));
    std::vector<unsigned int> scales;
    for (unsigned int s = 100; s <= 300; s += 10) scales.push_back(s);
    // The selection starts from the font scale in use, not from a field of cfg. The list runs from
    // 100 to 300 in steps of 10, which makes 21 entries.
    comboScaling = typedCombo(r, scales, unsigned(vek::Vekron::getFontScale()));
    description(r, txt("Scale Fonts + Icons"));

    r = row(tab);
    leading(r, txt("Font Size Hex-View"));
    std::vector<unsigned int> hexSizes;
    for (unsigned int s = 10; s <= 31; ++s) hexSizes.push_back(s);
    comboFontSizeHex = typedCombo(r, hexSizes, cfg.fontSizeHexView);
    description(r, txt("Font Size Hex Viewer"));

    checkStatusBar = checkRow(tab, "Status Bar", cfg.flagStatusBar, "Show/Hide Statusbar");
    // Keeps cfg in step while the dialog is open. OK reads the same box again, so both places give
    // the same value.
    QObject::connect(checkStatusBar, &QCheckBox::toggled, this,
                     [this](bool on) { cfg.flagStatusBar = on; });

    // Built by hand instead of with checkRow, because the size box has to sit in the same row,
    // between the spacer and the description.
    r = row(tab);
    vek::XLabel* lead = r->createLabel(txt("Property Autoload"), false);
    lead->setMinimumWidth(140);
    checkPropAutoLoad = r->createCheckBox(QString(), cfg.flagPropAutoLoad, QString());
    lead->listenerMousePress += [this](const vek::XMouseEvent&) { checkPropAutoLoad->toggle(); };
    r->createSpacer();
    comboMaxAutoLoad = typedCombo(r, {1, 2, 3, 4, 5, 10, 20, 50, 100, 200},
                                  unsigned(cfg.max_file_size_auto_calc_checksums));
    // The size can be chosen only while autoload is on; the handler below keeps this true after
    // each toggle. A disabled box still has its selection, which OK stores as usual.
    comboMaxAutoLoad->setEnabled(cfg.flagPropAutoLoad);
    QObject::connect(checkPropAutoLoad, &QCheckBox::toggled, this,
                     [this](bool on) { comboMaxAutoLoad->setEnabled(on); });
    description(r, txt("max auto load (mb)"), false);

    checkDarkTheme = checkRow(tab, "Dark Theme", cfg.flagDarkTheme, "Theme of Trovex");
    QObject::connect(checkDarkTheme, &QCheckBox::toggled, this,
                     [this](bool on) { cfg.flagDarkTheme = on; });

    r = row(tab);
    leading(r, txt("Cycle Previews"));
    // The setting holds one bit per modifier key, with the values of Qt's keyboard modifiers:
    // 0x06000000 ticks CTRL and SHIFT and leaves ALT empty. set_cfg_from_gui uses the same three
    // numbers, so they must be changed together.
    checkCtrl =
        r->createCheckBox(txt("CTRL"), (cfg.HotkeyCyclePreviews & 0x04000000u) != 0, QString());
    checkShift =
        r->createCheckBox(txt("SHIFT"), (cfg.HotkeyCyclePreviews & 0x02000000u) != 0, QString());
    checkAlt =
        r->createCheckBox(txt("ALT"), (cfg.HotkeyCyclePreviews & 0x08000000u) != 0, QString());
    description(r, txt("Key Combination"));

    checkReadOnly =
        checkRow(tab, "Read-Only", cfg.flag_trx_read_only, "Delete,rename - not allowed");

    r = row(tab);
    leading(r, txt("Language"));
    comboLang = r->createComboBox(QString());
    for (const QString& code : vek::XTools::get_ar_lang()) comboLang->addItem(code);
    // Preselects the language in use. The choice is no part of cfg: OK hands it straight to the
    // root node.
    comboLang->setCurrentText(vek::XTools::lang);
    description(r, txt("Choose display language"));

    checkConfirmQuit =
        checkRow(tab, "Confirm quit", cfg.flagConfirmQuit, "Confirm quitting program");
}

void DiaTrovexConfig::setup_tree(vek::XPanel* tab) {
    tab->createLabelBold(txt("Show"));
    vek::XPanel* r = row(tab);
    vek::XCheckBox* dateSize = r->createCheckBox(txt("Date + Size"), cfg.flagTreeDateSize,
                                                 txt("Tree: Details - Time Stamp and Size"));
    vek::XCheckBox* mouseOver =
        r->createCheckBox(txt("Mouse Over Info"), cfg.flagTreeMouseOverInfo,
                          txt("Tree: Mouse Over Info (Fullpath, Date+Size)"));
    r->createSpacer();
    vek::XCheckBox* dirOnly =
        r->createCheckBox(txt("Directories only"), cfg.flagTreeDirOnly,
                          txt("Tree: Directories only or Directories and Files"));
    // dateSize, mouseOver and dirOnly are local names that set_cfg_from_gui cannot reach. These
    // three handlers are the only path from the boxes to cfg; without them a change would be lost
    // on OK.
    QObject::connect(dateSize, &QCheckBox::toggled, this,
                     [this](bool on) { cfg.flagTreeDateSize = on; });
    QObject::connect(mouseOver, &QCheckBox::toggled, this,
                     [this](bool on) { cfg.flagTreeMouseOverInfo = on; });
    QObject::connect(dirOnly, &QCheckBox::toggled, this,
                     [this](bool on) { cfg.flagTreeDirOnly = on; });
    tab->createSpacer();

    vek::XPanel* group = tab->createPanelVertical(false);
    // The style sheet below selects the panel by this object name, so the two must be changed
    // together.
    group->setObjectName(QStringLiteral("filter"));
    group->setFrameShape(QFrame::Box);
    group->setStyleSheet(
        QStringLiteral(".QFrame#filter{border-style:solid;border-width:1px;border-color:%1;}")
            .arg(vek::XTools::isVekStyleDark() ? QStringLiteral("#777a7d")
                                               : QStringLiteral("gray")));
    group->createLabelBold(txt("Hide"));
    editHidden = group->add(new vek::XTextEdit(), false);
    editHidden->setMaximumHeight(100);
    write_hidden_field();
    r = row(group);
    checkUseFilter =
        r->createCheckBox(txt("Use Filter"), cfg.flagUseFilter, txt("Filter for Directory Tree"));
    // As with the boxes above, OK does not read this one: the flag reaches cfg only through this
    // handler.
    QObject::connect(checkUseFilter, &QCheckBox::toggled, this,
                     [this](bool on) { cfg.flagUseFilter = on; });
    r->createSpacer();
    vek::XButton* add = r->createButton(txt("&add"), QString());
    vek::XButton* clear = r->createButton(txt("&clear"), QString());
    add->listenerClicked += [this]() { on_add_hidden(); };
    // The set is cleared along with the text. Otherwise the next added folder would bring the old
    // paths back, as write_hidden_field builds the text from cfg.filter.
    clear->listenerClicked += [this]() {
        editHidden->clear();
        cfg.filter.clear();
    };
    tab->createSpacer();

    vek::XPanel* start = tab->createPanelVertical(false);
    r = row(start);
    checkUseStartFolder =
        r->createCheckBox(txt("Use Start Folder"), cfg.flagUseStartFolder, QString());
    r->createSpacer();
    vek::XButton* selectStart = r->createButton(txt("select"), QString());
    editStartFolder = start->createLineEdit(cfg.sStartFolder, true);
    selectStart->listenerClicked += [this]() {
        const QString folder =
            QFileDialog::getExistingDirectory(this, QStringLiteral("Start Folder for Trovex"),
                                              cfg.sStartFolder, QFileDialog::ShowDirsOnly);
        // A cancelled folder dialog returns an empty string, and the field then keeps its text.
        // The chosen folder goes only into the field and reaches cfg on OK.
        if (!folder.isEmpty()) editStartFolder->setText(folder);
    };
    tab->createSpacer();

    vek::XPanel* root = tab->createPanelVertical(false);
    r = row(root);
    checkUseRootFolder =
        r->createCheckBox(txt("Use Root Folder"), cfg.flagUseRootFolder, QString());
    r->createSpacer();
    vek::XButton* selectRoot = r->createButton(txt("select"), QString());
    editRootFolder = root->createLineEdit(cfg.sRootFolder, true);
    selectRoot->listenerClicked += [this]() {
        // Opens at the start folder, as the user knows it from the row above.
        const QString folder = QFileDialog::getExistingDirectory(
            this, txt("Root Folder for Trovex"), cfg.sStartFolder, QFileDialog::ShowDirsOnly);
        if (!folder.isEmpty()) editRootFolder->setText(folder);
    };
    tab->createSpacer();
}

// Shows cfg.filter as one text, sorted and joined with ';': the folders /b and /a give "/a;/b".
// set_cfg_from_gui splits at the same character.
void DiaTrovexConfig::write_hidden_field() {
    QStringList paths;
    for (const QFileInfo& f : cfg.filter) paths << f.absoluteFilePath();
    paths.sort();
    editHidden->setPlainText(paths.join(QLatin1Char(';')).trimmed());
}

void DiaTrovexConfig::on_add_hidden() {
    QString folder = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Select a Directory"), QDir::currentPath(), QFileDialog::ShowDirsOnly);
    // The root folder is treated like a cancelled dialog, so it cannot be added to the hidden
    // folders with this button.
    if (folder == QLatin1String("/")) folder.clear();
    if (folder.isEmpty()) return;
    const size_t before = cfg.filter.size();
    cfg.filter.insert(QFileInfo(folder));
    // A folder that is already in the set does not change its size, and the field is then left
    // alone.
    if (cfg.filter.size() != before) write_hidden_field();
}

void DiaTrovexConfig::setup_filter(vek::XPanel* tab) {
    tab->createLabelBold(txt("Favorite Filter"));
    for (const WinFinder::FilterItem& item : WinFinder::filter_items()) {
        // Separators only divide the list of filters and stand for no bit that could be switched.
        if (item.bit == WinFinder::F_SEPARATOR) continue;
        vek::XPanel* r = row(tab);
        r->setMargins(0, 0, 0, 0);
        vek::XLabel* name = r->createLabel(item.title, false);
        name->setMinimumWidth(300);
        vek::XCheckBox* box =
            r->createCheckBox(QString(), (cfg.filterBits & item.bit) != 0, QString());
        name->listenerMousePress += [box](const vek::XMouseEvent&) { box->toggle(); };
        QString desc = item.toolTip;
        // The tool tip may have several lines, the description in the row should have one.
        desc.replace(QLatin1Char('\n'), QLatin1Char(' '));
        description(r, desc);
        // Pairs the box with its bit, so that set_cfg_from_gui can rebuild filterBits without
        // going through the filter items again.
        filterChecks.emplace_back(box, item.bit);
    }
    tab->createLabel(QString(), false);
    tab->createLabelBold(txt("Scope"));
    vek::XPanel* r = row(tab);
    r->setMargins(0, 0, 0, 0);
    comboScope = r->add(new vek::XTypedComboBox<unsigned int>(), false);
    // The numbers 0, 1 and 2 are what cfg.scope stores; the texts are only for display and may be
    // translated.
    comboScope->add(0, txt("File"));
    comboScope->add(1, txt("Paragraph"));
    comboScope->add(2, txt("Sentence"));
    comboScope->select(cfg.scope);
    description(r, txt("Scope of searching"));
    tab->createLabel(QString(), false);
    tab->createSpacer();
}

void DiaTrovexConfig::setup_text(vek::XPanel* tab) {
    vek::XPanel* r = row(tab);
    leading(r, txt("File Extensions\nfor Text Files\nASCII + UTF8"));
    editExt = r->add(new vek::XTextEdit(), true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    editExt->setSizePolicy(policy);
    editExt->setPlainText(cfg.ext_to_string(true));
    row(tab);

    r = row(tab);
    leading(r, txt("Font Size"));
    std::vector<unsigned int> sizes;
    // Single steps from 10 to 31, then 32, 36 and so on up to 64: 31 sizes in all, each inside the
    // range that fontOrDefault lets through.
    for (unsigned int s = 10; s <= 31; ++s) sizes.push_back(s);
    for (unsigned int s = 32; s <= 64; s += 4) sizes.push_back(s);
    comboFontSize = typedCombo(r, sizes, cfg.fontSize);
    description(r, txt("Text Viewer Default Font Size"));

    checkRuler = checkRow(tab, "Ruler", cfg.flagRuler, "Ruler for Text Viewer");
    checkAutoWrap =
        checkRow(tab, "Auto Wrap", cfg.flagAutoWrap, "Wraps if 3 byte seq UTF8 detected");

    r = row(tab);
    leading(r, txt("Line Info Pos"));
    groupLineInfo = new vek::XButtonGroupTyped<vek::PreviewAscii::LINE_INFO_POS>(r);
    groupLineInfo->createRadio(txt("Off"), vek::PreviewAscii::LINE_INFO_OFF);
    groupLineInfo->createRadio(txt("Top Right"), vek::PreviewAscii::LINE_INFO_TOP_RIGHT);
    groupLineInfo->createRadio(txt("Bottom Right"), vek::PreviewAscii::LINE_INFO_BOTTOM_RIGHT);
    // The radio buttons must exist before one is selected. cfg.li_pos is a plain number, cast to
    // the enum here and back to qint32 on OK.
    groupLineInfo->select(static_cast<vek::PreviewAscii::LINE_INFO_POS>(cfg.li_pos));
    r->createSpacer();
    tab->createSpacer();
}

// Needs setup to have run, as comboScaling is made there.
unsigned int DiaTrovexConfig::selected_scaling() { return comboScaling->selected(); }

// Overwrites the fields of cfg with what the widgets show. It runs only on OK and needs all tabs
// built. Fields not named here, such as flagTreeDirOnly or flagUseFilter, keep what the toggle
// handlers put there.
void DiaTrovexConfig::set_cfg_from_gui() {
    cfg.countThreads = comboThreads->selected();
    cfg.flagDarkTheme = checkDarkTheme->isChecked();
    cfg.fontSize = fontOrDefault(comboFontSize->selected());
    cfg.fontSizeHexView = fontOrDefault(comboFontSizeHex->selected());
    cfg.flagRuler = checkRuler->isChecked();
    cfg.flagAutoWrap = checkAutoWrap->isChecked();
    cfg.flagStatusBar = checkStatusBar->isChecked();
    cfg.flagConfirmQuit = checkConfirmQuit->isChecked();
    cfg.flag_trx_read_only = checkReadOnly->isChecked();
    cfg.flagPropAutoLoad = checkPropAutoLoad->isChecked();
    cfg.max_file_size_auto_calc_checksums = comboMaxAutoLoad->selected();
    cfg.flagUseStartFolder = checkUseStartFolder->isChecked();
    cfg.sStartFolder = editStartFolder->text().trimmed();
    cfg.flagUseRootFolder = checkUseRootFolder->isChecked();
    cfg.sRootFolder = editRootFolder->text().trimmed();
    vek::Vekron* root = vek::KernelGUI::kernelGui().getNodeRoot();
    if (root == nullptr) VEK_NULL_FATAL("nEngine == NULL");
    // Takes effect on the running program at once, not when the caller applies the returned
    // settings; the root node must therefore exist here.
    root->set_lang(comboLang->currentText());
    cfg.ext_from_string(editExt->toPlainText());
    // Emptied first, so that a path the user deleted from the text also leaves the set. Empty
    // pieces are skipped: "/a;;/b;" gives two folders.
    cfg.filter.clear();
    for (const QString& piece :
         editHidden->toPlainText().split(QLatin1Char(';'), Qt::SkipEmptyParts))
        cfg.filter.insert(QFileInfo(piece));
    cfg.li_pos = qint32(groupLineInfo->currentEnum());
    // Built from zero, so only the three modifier bits can be set. Each number is a different
    // single bit, so adding equals combining: CTRL and ALT give 0x0C000000.
    unsigned int keys = 0;
    if (checkCtrl->isChecked()) keys += 0x04000000u;
    if (checkShift->isChecked()) keys += 0x02000000u;
    if (checkAlt->isChecked()) keys += 0x08000000u;
    cfg.HotkeyCyclePreviews = keys;
    // Also built from zero: ticked boxes with the bits 1 and 4 give 5, and a bit that has no box
    // in the Filter tab is dropped.
    unsigned int bits = 0;
    for (const auto& check : filterChecks)
        if (check.first->isChecked()) bits |= check.second;
    cfg.filterBits = bits;
    cfg.scope = comboScope->selected();
    // Switched on with each OK, whatever the settings held before; the dialog has no box for it.
    cfg.flagRegEx = true;
    vek::logDebugF("DiaWinFinderConfig::set_cfg_from_gui, cfg.li_pos:$", cfg.li_pos);
}

}  // namespace trovex
