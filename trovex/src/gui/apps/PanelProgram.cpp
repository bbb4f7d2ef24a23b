/*
 * Fills a column of labelled fields from one program record and builds a new record from what they
 * hold. setup creates the widgets, so it has to run before set_app, get_app or is_edited, which
 * use them without a null check. set_app also remembers the values as shown, and is_edited
 * compares the fields with that memory. The three select buttons only write into fields, so a
 * chosen file counts as an edit just as typing does.
 */
#include "gui/apps/PanelProgram.h"

#include "vek/inline/Logger_inline.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XCheckBox.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XLineEdit.h"
#include "vek/plind/XTools.h"

#include <QDir>
#include <QFileDialog>
#include <QIcon>
#include <QPixmap>
#include <QStandardPaths>

#include <algorithm>

namespace trovex {

PanelProgram::PanelProgram() : vek::XPanel(Qt::Vertical) {
    setMargins(0, 0, 0, 0);
    setSpacing(0);
}

PanelProgram::~PanelProgram() = default;

// Returns the panel so that the caller can put its fields to the right of the label. The label is
// also kept in labels, because its final width is known only when setup has made all rows.
vek::XPanel* PanelProgram::row(const QString& label) {
    vek::XPanel* panel = createPanelHorizontal(false);
    panel->setMargins(4, 1, 4, 1);
    vek::XLabel* l = panel->createLabel(label, false);
    l->setMinimumWidth(100);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labels.push_back(l);
    return panel;
}

// Call once: a second call would append another set of rows and connect the new buttons, while the
// first set stayed in the panel without members pointing to it.
void PanelProgram::setup() {
    editName = row(vek::xt(QStringLiteral("Name")))->createLineEdit(QString(), true);
    editTitle = row(vek::xt(QStringLiteral("Title")))->createLineEdit(QString(), true);
    vek::XPanel* rowPath = row(vek::xt(QStringLiteral("Path")));
    editPath = rowPath->createLineEdit(QString(), true);
    btPath = rowPath->createButton(QStringLiteral("."), QString());
    btPath->setMaximumWidth(40);
    editArguments = row(vek::xt(QStringLiteral("Arguments")))->createLineEdit(QString(), true);
    vek::XPanel* rowIcon = row(vek::xt(QStringLiteral("Icon")));
    btIcon = rowIcon->createButton(QString(), QString());
    btIcon->setIconSize(QSize(16, 16));
    editIconPath = rowIcon->createLineEdit(QString(), true);
    vek::XPanel* rowShell = row(vek::xt(QStringLiteral("Shell")));
    checkTerminal = rowShell->createCheckBox(vek::xt(QStringLiteral("Terminal")), false, QString());
    checkTermWinOpen = rowShell->createCheckBox(
        vek::xt(QStringLiteral("Keep Terminal Window open")), false, QString());
    rowShell->createSpacer();
    vek::XPanel* rowOutput = row(vek::xt(QStringLiteral("Output")));
    checkShowOutput =
        rowOutput->createCheckBox(vek::xt(QStringLiteral("Show Process Output")), false, QString());
    rowOutput->createSpacer();
    vek::XPanel* rowDir = row(vek::xt(QStringLiteral("Working Dir")));
    editWorkingDir = rowDir->createLineEdit(QString(), true);
    btWorkingDir = rowDir->createButton(QStringLiteral("."), QString());
    btWorkingDir->setMaximumWidth(40);
    editEnviro = row(vek::xt(QStringLiteral("Environment")))->createLineEdit(QString(), true);
    editToolTip = row(vek::xt(QStringLiteral("ToolTip")))->createLineEdit(QString(), true);

    // Translated labels may be wider than 100: all take the widest, so the fields line up.
    int width = 100;
    // Two passes, as the widest label is known only after the first. Hints of 80 and 130 give
    // every label 130; when no hint exceeds 100, the start value stands.
    for (vek::XLabel* l : labels) width = std::max(width, l->sizeHint().width());
    for (vek::XLabel* l : labels) l->setMinimumWidth(width);

    btPath->listenerClicked += [this] { on_select_path(); };
    btIcon->listenerClicked += [this] { on_select_icon(); };
    btWorkingDir->listenerClicked += [this] { on_select_working_dir(); };
}

// Name and arguments are shown raw, so a placeholder such as $(G_PATH) can be edited as such. The
// other texts are shown expanded for the file last given to XApp::set_file, and get_app reads back
// that expanded text.
void PanelProgram::set_app(const XApp& app) {
    editName->setText(app.name(false));
    editArguments->setText(app.arguments(false));
    editTitle->setText(app.title(true));
    editPath->setText(app.path(true));
    editIconPath->setText(app.iconPath(true));
    editWorkingDir->setText(app.workingDir(true));
    editEnviro->setText(app.enviro(true));
    editToolTip->setText(app.toolTip(true));
    checkTerminal->setChecked(app.isFlagTerminal());
    checkTermWinOpen->setChecked(app.isFlagTermWinOpen());
    checkShowOutput->setChecked(app.isFlagShowOutput());
    btIcon->setIcon(QIcon(app.iconPath(true)));
    // Has to come last. The values are read from the widgets and not from the record, so a change
    // a widget makes to a text while taking it does not count as an edit.
    shownValues = field_values();
}

// Eight texts, then three boxes as "1" or "0", in a fixed order because the lists are compared
// position by position. A field added to the panel has to be added here too, or is_edited will not
// notice changes to it.
QStringList PanelProgram::field_values() const {
    QStringList values;
    for (const vek::XLineEdit* e : {editName, editTitle, editPath, editIconPath, editWorkingDir,
                                    editArguments, editEnviro, editToolTip})
        values << e->text();
    for (const vek::XCheckBox* c : {checkTerminal, checkTermWinOpen, checkShowOutput})
        values << (c->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    return values;
}

// Compares values, not keystrokes: a text changed and then typed back counts as unedited. Before
// the first set_app the remembered list is empty, so the answer is true.
bool PanelProgram::is_edited() const { return field_values() != shownValues; }

// The record starts empty and gets only what the fields hold. Since "flagEnabled" is not set,
// isEnabled gives its default, true, until the caller stores the real state.
XApp PanelProgram::get_app() {
    // Replaces the environment shared by all records, so later expanding getters, of this record
    // or another, resolve file placeholders against the path typed here.
    XApp::set_file(QFileInfo(editPath->text()));
    XApp app;
    app.setName(editName->text());
    app.setTitle(editTitle->text());
    app.setPath(editPath->text());
    app.setIconPath(editIconPath->text());
    app.setArguments(editArguments->text());
    app.setEnviro(editEnviro->text());
    app.setWorkingDir(editWorkingDir->text());
    app.setToolTip(editToolTip->text());
    app.setFlagTerminal(checkTerminal->isChecked());
    app.setFlagTermWinOpen(checkTermWinOpen->isChecked());
    app.setFlagShowOutput(checkShowOutput->isChecked());
    return app;
}

void PanelProgram::on_select_path() {
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Select Path"));
    // A cancelled dialog gives an empty name, and the field then keeps its text.
    if (!file.isEmpty()) editPath->setText(file);
}

void PanelProgram::on_select_icon() {
    const QString file = QFileDialog::getOpenFileName(
        this, vek::xt(QStringLiteral("Select Icon")),
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    if (file.isEmpty()) return;
    // Drawing the icon is the test whether the file can serve as one. If no pixmap comes out,
    // button and path both keep their former state, so they do not drift apart.
    const QPixmap pixmap = QIcon(file).pixmap(16, 16);
    if (pixmap.isNull()) return;
    btIcon->setIcon(QIcon(file));
    editIconPath->setText(file);
}

void PanelProgram::on_select_working_dir() {
    const QString dir =
        QFileDialog::getExistingDirectory(this, vek::xt(QStringLiteral("Select a Directory")),
                                          QDir::currentPath(), QFileDialog::ShowDirsOnly);
    // Empty after a cancel, so the old directory stays.
    if (dir.isEmpty()) return;
    editWorkingDir->setText(dir);
    vek::logTestF("dir name '$'", dir);
}

}  // namespace trovex
