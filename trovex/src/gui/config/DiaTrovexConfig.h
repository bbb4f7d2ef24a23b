/*
 * Declares a dialog that keeps its working settings in cfg and its widgets as public pointers.
 * Settings enter through setup and leave through get_cfg. A caller of edit must look at
 * countThreads before taking the result over: 0 means the user did not accept. It cannot be
 * mistaken for a loaded setting, because WinFinderConfig::fromNode replaces a thread count outside
 * 1 to 64.
 */
#pragma once
// The configuration dialog: edits a copy of the finder's settings on four tabs and hands the
// copy back only after OK.
#include "gui/config/WinFinderConfig.h"

#include "vek/plind/PreviewAscii.h"
#include "vek/plind/XDialog.h"

#include <vector>

namespace vek {
// Declaring these is enough, since the class holds only pointers to them. PreviewAscii.h is
// included because the template argument LINE_INFO_POS is named inside PreviewAscii.
class XCheckBox;
class XComboBox;
class XLineEdit;
class XPanel;
class XTabWidget;
class XTextEdit;
template <typename T>
class XButtonGroupTyped;
template <typename T>
class XTypedComboBox;
}  // namespace vek

namespace trovex {

class DiaTrovexConfig : public vek::XDialog {
public:
    explicit DiaTrovexConfig(QWidget* parent = nullptr);
    ~DiaTrovexConfig() override;

    void setup(const WinFinderConfig& settings);
    void set_cfg_from_gui();
    // Returns by value, so what the caller received stays unchanged when cfg changes later or the
    // dialog is destroyed.
    WinFinderConfig get_cfg() const { return cfg; }
    unsigned int selected_scaling();
    // The edited copy when accepted; else defaults with countThreads 0.
    static WinFinderConfig edit(QWidget* parent, const WinFinderConfig& settings);

    WinFinderConfig cfg;
    // The widget pointers start null and must be assigned before code reads through them.
    vek::XTabWidget* tabs = nullptr;
    vek::XPanel* tabGeneral = nullptr;
    vek::XPanel* tabTree = nullptr;
    vek::XPanel* tabFilter = nullptr;
    vek::XPanel* tabText = nullptr;
    // The favourite-filter rows: checkbox and bit.
    std::vector<std::pair<vek::XCheckBox*, unsigned int>> filterChecks;

    vek::XTypedComboBox<unsigned int>* comboThreads = nullptr;
    vek::XTypedComboBox<unsigned int>* comboScaling = nullptr;
    vek::XTypedComboBox<unsigned int>* comboFontSizeHex = nullptr;
    vek::XTypedComboBox<unsigned int>* comboMaxAutoLoad = nullptr;
    vek::XTypedComboBox<unsigned int>* comboFontSize = nullptr;
    vek::XTypedComboBox<unsigned int>* comboScope = nullptr;
    vek::XComboBox* comboLang = nullptr;
    vek::XCheckBox* checkStatusBar = nullptr;
    vek::XCheckBox* checkDarkTheme = nullptr;
    vek::XCheckBox* checkRuler = nullptr;
    vek::XCheckBox* checkAutoWrap = nullptr;
    vek::XCheckBox* checkPropAutoLoad = nullptr;
    vek::XCheckBox* checkCtrl = nullptr;
    vek::XCheckBox* checkShift = nullptr;
    vek::XCheckBox* checkAlt = nullptr;
    vek::XCheckBox* checkReadOnly = nullptr;
    vek::XCheckBox* checkConfirmQuit = nullptr;
    vek::XCheckBox* checkUseStartFolder = nullptr;
    vek::XCheckBox* checkUseRootFolder = nullptr;
    vek::XCheckBox* checkUseFilter = nullptr;
    vek::XTextEdit* editExt = nullptr;
    vek::XTextEdit* editHidden = nullptr;
    vek::XLineEdit* editStartFolder = nullptr;
    vek::XLineEdit* editRootFolder = nullptr;
    vek::XButtonGroupTyped<vek::PreviewAscii::LINE_INFO_POS>* groupLineInfo = nullptr;

private:
    void setup_general(vek::XPanel* tab);
    void setup_tree(vek::XPanel* tab);
    void setup_filter(vek::XPanel* tab);
    void setup_text(vek::XPanel* tab);
    void on_add_hidden();
    void write_hidden_field();
};

}  // namespace trovex
