#include "vek/plind/DiaVekState.h"

#include "vek/ExitHandling.h"
#include "vek/StartTestParameter.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vek {

namespace {

QFrame* darkGreenLine(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::NoFrame);
    line->setFixedHeight(2);
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, QColor(Qt::darkGreen));
    line->setPalette(p);
    return line;
}

QLineEdit* labelledLine(QWidget* parent, QVBoxLayout* layout, const QString& label,
                        const QString& text, bool readOnly) {
    auto* row = new QHBoxLayout();
    auto* l = new QLabel(label, parent);
    l->setObjectName(QStringLiteral("fieldLabel"));
    auto* edit = new QLineEdit(text, parent);
    edit->setReadOnly(readOnly);
    row->addWidget(l);
    row->addWidget(edit, 1);
    layout->addLayout(row);
    return edit;
}

QListWidget* monoList(QWidget* parent, const QStringList& lines) {
    auto* list = new QListWidget(parent);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setStyleHint(QFont::Monospace, QFont::PreferDefault);
    mono.setPixelSize(12);
    list->setFont(mono);
    list->addItems(lines);
    list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return list;
}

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

DiaVekState::DiaVekState() : QDialog(nullptr) { setObjectName(QStringLiteral("DiaVekState")); }

void DiaVekState::setInfos(const StartTestParameter& params, const QStringList& logLines,
                           const QStringList& errorLines, int exitCode) {
    auto* layout = new QVBoxLayout(this);

    QLineEdit* program =
        labelledLine(this, layout, QStringLiteral("Program:"), params.program, true);
    program->setMinimumWidth(400);
    labelledLine(this, layout, QStringLiteral("Command:"), params.command, true);
    if (!params.items.empty())
        labelledLine(this, layout, QStringLiteral("Parameter:"), parameterLine(params), false);

    if (!logLines.isEmpty()) {
        layout->addWidget(darkGreenLine(this));
        layout->addWidget(new QLabel(QStringLiteral("Log Messages:"), this));
        layout->addWidget(monoList(this, logLines), 1);
    }
    if (!errorLines.isEmpty()) {
        layout->addWidget(darkGreenLine(this));
        auto* row = new QHBoxLayout();
        row->setSpacing(0);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new QLabel(errorHeading(exitCode), this));
        row->addStretch(1);
        layout->addLayout(row);
        QListWidget* errors = monoList(this, errorLines);
        errors->setMaximumHeight(70);
        errors->setStyleSheet(
            QStringLiteral("QListWidget::item {background-color: #F78181;}"
                           "QListWidget::item:selected {background-color: red;}"));
        layout->addWidget(errors, 1);
    } else if (logLines.isEmpty()) {
        layout->addStretch(1);
    }

    // The field labels share one width: 80 pixels, or more where the font needs it.
    int labelWidth = 80;
    const QList<QLabel*> fieldLabels = findChildren<QLabel*>(QStringLiteral("fieldLabel"));
    for (QLabel* l : fieldLabels) labelWidth = qMax(labelWidth, l->sizeHint().width());
    for (QLabel* l : fieldLabels) l->setFixedWidth(labelWidth);

    layout->addWidget(darkGreenLine(this));
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* copy = new QPushButton(QIcon(QStringLiteral(":/res/icons/clipboard.png")),
                                 QStringLiteral("Copy"), this);
    auto* ok = new QPushButton(QIcon(QStringLiteral(":/res/icons/ok-apply.png")),
                               QStringLiteral("OK"), this);
    ok->setDefault(true);
    buttons->addWidget(copy);
    buttons->addWidget(ok);
    layout->addLayout(buttons);

    connect(copy, &QPushButton::clicked, this, [this, params, logLines, errorLines, exitCode]() {
        copyToClipboard(params, logLines, errorLines, exitCode);
    });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    ok->setFocus();
}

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
    QGuiApplication::clipboard()->setText(reportText(params, logLines, errorLines, exitCode),
                                          QClipboard::Clipboard);
}

}  // namespace vek
