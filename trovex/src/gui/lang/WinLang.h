#pragma once
// The language editor: the interface texts of one language beside their English keys, with
// languages added and removed; OK writes "lang.xml" in the configuration folder and puts the
// table into use at once.
#include "gui/WindowBase.h"

#include "vek/plind/XDialog.h"
#include "vek/plind/XPanel.h"

#include <QString>

namespace vek {
class XComboBox;
class XLineEdit;
class XNode;
class XPlainTextEdit;
class XVScrollPanel;
}  // namespace vek

namespace trovex {

// One message: the English text (read-only) and the text of the edited language.
class PanelMessage : public vek::XPanel {
public:
    PanelMessage();
    ~PanelMessage() override;

    void set_message(vek::XNode* message, const QString& lang);
    void activate(bool on);

    vek::XPlainTextEdit* editEnglish = nullptr;
    vek::XPlainTextEdit* editLang = nullptr;
};

class PanelLang : public vek::XPanel {
public:
    PanelLang();
    ~PanelLang() override;

    void set_lang_root(vek::XNode* table, const QString& lang);

    vek::XVScrollPanel* scroll = nullptr;
};

class DiaAddLang : public vek::XDialog {
public:
    explicit DiaAddLang(QWidget* parent = nullptr);
    ~DiaAddLang() override;

    vek::XLineEdit* editLang = nullptr;
};

class WinLang : public WindowBase {
public:
    WinLang();
    ~WinLang() override;

    QString shortTypeName() const override { return QStringLiteral("WinLang"); }

    void set_lang_root(vek::XNode* table);
    static QString get_string(const vek::XNode* message);
    void update_nodes(const QString& lang);
    void set_current_lang_to_edit(const QString& lang);
    void on_combo_lang_changed(const QString& lang);
    void on_add_lang();
    void on_remove_lang(const QString& lang);
    // False (with a warning) when the file could not be written.
    bool on_apply();
    void on_ok();
    void on_cancel();

    static bool isOpen() { return flagOpen; }

    PanelLang* panelLang = nullptr;
    vek::XNode* nLang = nullptr;
    vek::XComboBox* comboLang = nullptr;
    QString langCurr = QStringLiteral("de");
    QString langAtStart;

private:
    static bool flagOpen;
};

}  // namespace trovex
