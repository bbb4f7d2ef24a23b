#pragma once
// The fields of one program record in the program editor.
#include "gui/apps/XApp.h"

#include "vek/plind/XPanel.h"

#include <QStringList>

#include <vector>

namespace vek {
class XButton;
class XCheckBox;
class XLabel;
class XLineEdit;
}  // namespace vek

namespace trovex {

class PanelProgram : public vek::XPanel {
public:
    PanelProgram();
    ~PanelProgram() override;

    void setup();
    void set_app(const XApp& app);
    // The record as typed; G_* now describe the program's own file. "flagEnabled" is left out.
    XApp get_app();
    // True once a field or box differs from what set_app put there.
    bool is_edited() const;

    void on_select_path();
    void on_select_icon();
    void on_select_working_dir();

    vek::XLineEdit* editName = nullptr;
    vek::XLineEdit* editTitle = nullptr;
    vek::XLineEdit* editPath = nullptr;
    vek::XButton* btIcon = nullptr;
    vek::XLineEdit* editIconPath = nullptr;
    vek::XLineEdit* editWorkingDir = nullptr;
    vek::XLineEdit* editArguments = nullptr;
    vek::XLineEdit* editEnviro = nullptr;
    vek::XLineEdit* editToolTip = nullptr;
    vek::XCheckBox* checkTerminal = nullptr;
    vek::XCheckBox* checkTermWinOpen = nullptr;
    vek::XCheckBox* checkShowOutput = nullptr;
    vek::XButton* btPath = nullptr;
    vek::XButton* btWorkingDir = nullptr;

private:
    vek::XPanel* row(const QString& label);
    QStringList field_values() const;

    std::vector<vek::XLabel*> labels;
    QStringList shownValues;
};

}  // namespace trovex
