/*
 * Lets the user edit a command line and then start it as a new process or in place of the current
 * one. start_or_restart_Process() parses the URL into a command line, setupGui() turns it into
 * fields, and the buttons end exec() with a result code. fromGUI() then collects the fields into a
 * program, so it must run after setupGui() and while the dialog still exists. Parameter rows may
 * come and go in between; paramEdits lists those that count.
 */
#include "vek/plind/DiaStartProcess.h"

#include "vek/ExitHandling.h"
#include "vek/XNode.h"
#include "vek/XRecord.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/XBox.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XTools.h"
#include "vek/plind/inline/XPanel_inline.h"

#include <QIcon>
#include <QInputDialog>

namespace vek {

namespace {

const char* const FILE_NAME = "plind/src/components/dialogs/DiaStartProcess";

// A row panel named by its label: the label at least 100 pixels, right-aligned.
XPanel* labelledRow(XPanel* parent, const QString& name, bool bold) {
    XPanel* row = parent->createPanelHorizontal(false);
    row->setObjectName(name);
    XLabel* label = row->createLabel(name, bold);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(100);
    return row;
}

}  // namespace

DiaStartProcess::DiaStartProcess(QWidget* parent) : XDialog(parent) {}

DiaStartProcess::~DiaStartProcess() = default;

// Must run before fromGUI(), since it creates the fields that are read there.
void DiaStartProcess::setupGui(const CommandLine& cmd) {
    XPanel* panel = create_main_panel(Qt::Vertical);
    panel->setSpacing(2);
    edProgram = labelledRow(panel, QStringLiteral("Program:"), true)
                    ->createLineEdit(cmd.getProgram(), true);
    edCommand = labelledRow(panel, QStringLiteral("Command:"), true)
                    ->createLineEdit(cmd.getCommand(), true);

    // Parameter rows get a panel of their own, so rows added later stay together above the
    // environment field, and the check for duplicate names searches only here.
    panelParams = panel->createPanelVertical(false);
    panelParams->setSpacing(2);
    panelParams->setMargins(0, 0, 0, 0);
    panelParams->setSunken();
    XPanel* header = panelParams->createPanelHorizontal(false);
    XLabel* title = header->createLabel(QStringLiteral("Parameter"), true);
    title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header->createSpacer();
    XButton* add = header->createButtonImageIcon(QStringLiteral(":/res/icons/list-add.png"),
                                                 QString(), QSize(16, 16));
    add->setObjectName(QStringLiteral("vek.parameter.add"));
    QObject::connect(add, &QPushButton::clicked, this, [this]() { askNewParameter(); });
    for (const CommandLineItem& item : cmd.getItems()) addParameterRow(item.key, item.value);

    XPanel* envPanel = panel->createPanelHorizontal(false);
    envPanel->setSunken();
    envPanel->setMargins(0, 0, 0, 0);
    edEnv = labelledRow(envPanel, QStringLiteral("Environment:"), true)
                ->createLineEdit(QString(), true);

    panel->createSpacer();
    XPanel* buttons = panel->createPanelHorizontal(false);
    const QIcon ok(QStringLiteral(":/res/icons/ok-apply.png"));
    XButton* replace = buttons->createButton(ok, QStringLiteral("Replace Process"), QString());
    XButton* startNew = buttons->createButton(ok, QStringLiteral("Start new Process"), QString());
    buttons->createSpacer();
    XButton* cancel = buttons->createButton(QIcon(QStringLiteral(":/res/icons/dialog-cancel.png")),
                                            QStringLiteral("Cancel"), QString());
    // done() closes the dialog and makes exec() return the given code, which
    // start_or_restart_Process() switches on.
    QObject::connect(replace, &QPushButton::clicked, this, [this]() { done(PROCESS_REPLACE); });
    QObject::connect(startNew, &QPushButton::clicked, this, [this]() { done(PROCESS_NEW); });
    QObject::connect(cancel, &QPushButton::clicked, this, [this]() { done(PROCESS_CANCEL); });
}

void DiaStartProcess::addParameterRow(const QString& key, const QString& value) {
    XPanel* row = labelledRow(panelParams, key, false);
    XLineEdit* edit = row->createLineEdit(value, true);
    // The object name carries the parameter's key: fromGUI() reads it back from here, and
    // askNewParameter() finds a taken name by it. Renaming the field would rename the parameter.
    edit->setObjectName(key);
    paramEdits.emplace_back(edit);
    XButton* remove = row->createButtonImageIcon(QStringLiteral(":/res/icons/list-remove.png"),
                                                 QString(), QSize(16, 16));
    remove->setObjectName(QStringLiteral("vek.parameter.remove"));
    QObject::connect(remove, &QPushButton::clicked, this, [this, row, edit]() {
        // The field leaves the edited program at once; the row goes a little later, after
        // the click that asked for it has been delivered.
        paramEdits.erase(std::remove(paramEdits.begin(), paramEdits.end(), edit), paramEdits.end());
        row->hide();
        // The dialog may be gone before the 200 milliseconds have passed. QPointer turns null when
        // its object is destroyed, so the delayed call then does nothing instead of touching
        // deleted panels.
        QPointer<XPanel> guardRow(row);
        QPointer<XPanel> guardParams(panelParams);
        XTools::run_in_gui_thread(
            [guardRow, guardParams]() {
                if (!guardRow.isNull() && !guardParams.isNull())
                    guardParams->remove(guardRow.data(), true);
            },
            200);
    });
}

// Cancelling or entering an empty name adds nothing. A name already used by a widget in the
// parameter panel is refused with a warning, as the key must identify a single field. A new
// parameter starts with an empty value.
void DiaStartProcess::askNewParameter() {
    bool ok = false;
    const QString name =
        QInputDialog::getText(this, QStringLiteral("New Parameter"),
                              QStringLiteral("Parameter name:"), QLineEdit::Normal, QString(), &ok);
    if (!ok || name.isEmpty()) return;
    if (panelParams->findChild<QWidget*>(name) != nullptr) {
        XBox::warn(panelParams, QStringLiteral("Error"),
                   QStringLiteral("name of Parameter ist not unique !"));
        return;
    }
    addParameterRow(name, QString());
}

// Builds a fresh program from the current field texts, trimmed at both ends, so " -x " is taken as
// "-x". The dialog itself is not changed, and a missing field is reported through
// nullPointerHandling().
XProgramStraight DiaStartProcess::fromGUI() {
    if (edProgram == nullptr)
        nullPointerHandling(FILE_NAME, 145, QStringLiteral("edProgram == NULL"));
    if (edCommand == nullptr)
        nullPointerHandling(FILE_NAME, 146, QStringLiteral("edCommand == NULL"));
    if (edEnv == nullptr) nullPointerHandling(FILE_NAME, 147, QStringLiteral("edEnv == NULL"));
    CommandLine cmd;
    cmd.setProgram(edProgram->text().trimmed());
    cmd.setCommand(edCommand->text().trimmed());
    for (const QPointer<XLineEdit>& edit : paramEdits) {
        // A field destroyed along with its row leaves a null QPointer behind, which must be
        // skipped.
        if (edit.isNull()) continue;
        cmd.setString(edit->objectName(), edit->text().trimmed());
    }
    XProgramStraight program;
    program.setCmd(cmd);
    XRecord env;
    // The current environment is loaded first and the typed text applied to the same record
    // afterwards. With an empty field the record is built from the process environment.
    env.fromEnvironment();
    env.fromString(edEnv->text().trimmed(), true, false);
    program.setRecEnv(env);
    return program;
}

// Returns what startProgram() delivers for a new process. Null is also the normal result after a
// replacement or a cancel, so callers cannot read it as a failure.
XProcess* DiaStartProcess::start_or_restart_Process(QWidget* parent, XNode* node,
                                                    const QString& url) {
    if (node == nullptr) nullPointerHandling(FILE_NAME, 181, QStringLiteral("nWin == NULL"));
    logDebugF("DiaStartProcess::start_or_restart_Process, strURL <<<$>>>", url);
    // The dialog lives on the stack to the end of the function, which keeps its fields valid for
    // the fromGUI() calls after exec() has returned.
    DiaStartProcess dialog(parent);
    dialog.setNodeWin(node->getCreateNode(QStringLiteral("Dialog"), QString()));
    CommandLine cmd;
    cmd.fromURL(url);
    dialog.setupGui(cmd);
    dialog.setBounds(50, 50, 700, 300);
    switch (dialog.exec()) {
    case PROCESS_REPLACE:
        logDebugF("DiaStartProcess::start_or_restart_Process, PROCESS_REPLACE");
        dialog.fromGUI().reStartProgram();
        return nullptr;
    case PROCESS_NEW:
        logDebugF("DiaStartProcess::start_or_restart_Process, PROCESS_NEW");
        return dialog.fromGUI().startProgram();
    case PROCESS_CANCEL:
        logDebugF("DiaStartProcess::start_or_restart_Process, PROCESS_CANCEL");
        return nullptr;
    // Any other result code starts nothing.
    default: return nullptr;
    }
}

}  // namespace vek
