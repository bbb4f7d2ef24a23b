#pragma once
// Edits a program start before it happens (program, command, command-line keys, extra
// environment variables) and then starts the edited program as a new process or replaces the
// running process by it.
#include "vek/CommandLine.h"
#include "vek/XProgramStraight.h"
#include "vek/plind/PlindExport.h"
#include "vek/plind/XDialog.h"

#include <QPointer>
#include <QString>

#include <vector>

namespace vek {

class XLineEdit;
class XNode;
class XPanel;
class XProcess;

class VEK_PLIND_EXPORT DiaStartProcess : public XDialog {
public:
    // Exec results: the dialog's three answers.
    enum ANSWER : int { PROCESS_CANCEL = 0, PROCESS_REPLACE = 100, PROCESS_NEW = 200 };

    explicit DiaStartProcess(QWidget* parent);
    ~DiaStartProcess() override;

    QString vekType() const override { return QStringLiteral("DiaStartProcess"); }

    void setupGui(const CommandLine& cmd);
    // The program as edited; only the parameter rows still shown count.
    XProgramStraight fromGUI();

    // Builds the dialog from the URL, shows it and acts on the answer: the new process (the
    // caller's), or null for a cancel or a failed replacement.
    static XProcess* start_or_restart_Process(QWidget* parent, XNode* node, const QString& url);

    XLineEdit* edProgram = nullptr;
    XLineEdit* edCommand = nullptr;
    XLineEdit* edEnv = nullptr;
    // A row's field leaves the list when the row is removed.
    std::vector<QPointer<XLineEdit>> paramEdits;

private:
    void addParameterRow(const QString& key, const QString& value);
    void askNewParameter();

    XPanel* panelParams = nullptr;
};

}  // namespace vek
