/*
 * Builds a dialog that shows how a program run ended: the program, command and parameters, then
 * the log and error lines if there are any. `setInfos` creates all widgets and wires the buttons.
 * The Copy button turns the same data into plain text through `reportText` and puts it on the
 * clipboard, so the screen and the copied report have to be kept in step by hand.
 */
#include "vek/plind/DiaVekState.h"

#include "vek/ExitHandling.h"
#include "vek/StartTestParameter.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XListBox.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/inline/XPanel_inline.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>

namespace vek {

namespace {

XListBox* monoList(XPanel* panel, const QStringList& lines) {
    auto* list = panel->add(new XListBox(), true);
    // The system's fixed-width font keeps columns in the log lines aligned, and the style hint
    // asks for a monospace substitute if that family cannot be matched.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setStyleHint(QFont::Monospace, QFont::PreferDefault);
    mono.setPixelSize(12);
    list->setFont(mono);
    list->addItems(lines);
    return list;
}

// Joins the items into one line for the single field. The items a=1 and b=2 become "--a 1 --b 2 ",
// with a space left at the end. Nothing is quoted, so a value containing spaces cannot be told
// apart from several words.
QString parameterLine(const StartTestParameter& params) {
    QString line;
    for (const CommandLineItem& item : params.items)
        line += QStringLiteral("--") + item.key + QLatin1Char(' ') + item.value + QLatin1Char(' ');
    return line;
}

QString errorHeading(int exitCode) {
    return QStringLiteral("Log Error Messages - Error Code:%1 - %2")
        .arg(exitCode)
        .arg(exitVekErrorCodeToString(exitCode));
}

}  // namespace

DiaVekState::DiaVekState() : XDialog(nullptr) { setObjectName(QStringLiteral("DiaVekState")); }

DiaVekState::~DiaVekState() = default;

void DiaVekState::setInfos(const StartTestParameter& params, const QStringList& logLines,
                           const QStringList& errorLines, int exitCode) {
    XPanel* panel = create_main_panel(Qt::Vertical);

    QList<XLineEdit*> fields;
    fields << panel->createLabelLineEdit(QStringLiteral("Program:"), 80, params.program, true);
    fields.first()->setMinimumWidth(400);
    fields << panel->createLabelLineEdit(QStringLiteral("Command:"), 80, params.command, true);
    // Without parameters the row is left out, here as in `reportText`, instead of showing an empty
    // field.
    if (!params.items.empty()) {
        fields << panel->createLabelLineEdit(QStringLiteral("Parameter:"), 80,
                                             parameterLine(params), false);
    }
    // The labels share one width, so the fields line up where a font needs more than 80.
    int labelWidth = 80;
    QList<XLabel*> labels;
    for (XLineEdit* field : fields) {
        // The label is found through the field's parent, which relies on each field sharing a
        // parent with its own label only. In one common parent every lookup would return the same
        // label. A field without a label is skipped.
        if (auto* label = field->parentWidget()->findChild<XLabel*>()) {
            labels << label;
            // Starts at 80 and only grows: size hints of 60, 70 and 95 give 95, while 60 and 70
            // alone leave it at 80.
            labelWidth = qMax(labelWidth, label->sizeHint().width());
        }
    }
    // Needs a second loop, because the widest label is known only after all of them have been
    // measured.
    for (XLabel* label : labels) label->setMinimumWidth(labelWidth);

    if (!logLines.isEmpty()) {
        panel->createLineHorizontal(2, Qt::darkGreen);
        panel->createLabel(QStringLiteral("Log Messages:"), false);
        monoList(panel, logLines);
    }
    if (!errorLines.isEmpty()) {
        panel->createLineHorizontal(2, Qt::darkGreen);
        XPanel* row = panel->createPanelHorizontal(false);
        row->setSpacing(0);
        row->setMargins(0, 0, 0, 0);
        row->createLabel(errorHeading(exitCode), false);
        row->createSpacer();
        XListBox* errors = monoList(panel, errorLines);
        // Caps the error list at 70 pixels, so a long one scrolls instead of taking room from the
        // log above it.
        errors->setMaximumHeight(70);
        errors->setStyleSheet(
            QStringLiteral("QListWidget::item {background-color: #F78181;}"
                           "QListWidget::item:selected {background-color: red;}"));
    } else if (logLines.isEmpty()) {
        // With neither list present, nothing else would take up the spare height between the
        // fields and the buttons.
        panel->createSpacer();
    }

    panel->createLineHorizontal(2, Qt::darkGreen);
    XPanel* buttons = panel->createPanelHorizontal(false);
    buttons->createSpacer();
    XButton* copy = buttons->createButton(QIcon(QStringLiteral(":/res/icons/clipboard.png")),
                                          QStringLiteral("Copy"), QString());
    XButton* ok = buttons->createButton(QIcon(QStringLiteral(":/res/icons/ok-apply.png")),
                                        QStringLiteral("OK"), QString());
    ok->setDefault(true);
    // The data is captured by value, because the click comes after `setInfos` has returned and its
    // reference arguments may be gone by then.
    QObject::connect(copy, &QPushButton::clicked, this,
                     [this, params, logLines, errorLines, exitCode]() {
                         copyToClipboard(params, logLines, errorLines, exitCode);
                     });
    QObject::connect(ok, &QPushButton::clicked, this, [this]() { accept(); });
    setWidgetFirstFocus(ok);
}

// Writes the dialog's content as text, each entry ending in a newline. Parameters get a line each,
// such as "  --a 1", where the dialog joins them into one. Empty sections are dropped together
// with their separator and heading.
QString DiaVekState::reportText(const StartTestParameter& params, const QStringList& logLines,
                                const QStringList& errorLines, int exitCode) {
    QString text;
    auto line = [&text](const QString& s) { text += s + QLatin1Char('\n'); };
    line(QStringLiteral("Program:") + params.program);
    line(QStringLiteral("Command:") + params.command);
    if (!params.items.empty()) {
        line(QStringLiteral("Parameter:"));
        for (const CommandLineItem& item : params.items)
            line(QStringLiteral("  --") + item.key + QLatin1Char(' ') + item.value);
    }
    if (!logLines.isEmpty()) {
        line(QStringLiteral("--------------------------"));
        line(QStringLiteral("Log Messages:"));
        for (const QString& l : logLines) line(l);
    }
    if (!errorLines.isEmpty()) {
        line(QStringLiteral("--------------------------"));
        line(errorHeading(exitCode));
        for (const QString& l : errorLines) line(l);
    }
    return text;
}

void DiaVekState::copyToClipboard(const StartTestParameter& params, const QStringList& logLines,
                                  const QStringList& errorLines, int exitCode) {
    // `Clipboard` names the normal copy-and-paste buffer, as opposed to the mouse selection that
    // X11 keeps separately.
    QGuiApplication::clipboard()->setText(reportText(params, logLines, errorLines, exitCode),
                                          QClipboard::Clipboard);
}

}  // namespace vek
