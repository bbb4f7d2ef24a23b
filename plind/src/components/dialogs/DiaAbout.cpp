/*
 * Shows an HTML page in a frameless modal box, with an optional subtitle and OK button below it.
 * The static show() builds the dialog on the stack, gives the browser its text and blocks in
 * exec() until the box is closed. createOkRow() is also used by the environment dialog.
 */
#include "vek/plind/DiaAbout.h"

#include "vek/inline/Logger_inline.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/XBrowser.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XLabel.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XPanel.h"

#include <QIcon>

namespace vek {

// Off by default, and read when a dialog is built: a change affects later dialogs, not one already
// open.
XAtomic<bool> DiaAbout::atomicFlagCloseButton(false);

// The spacers on both sides centre the button. It is the default button and takes the first focus,
// so Enter accepts the dialog. The dialog is the connection's context, so the lambda is not called
// after its destruction.
XButton* createOkRow(XDialog* dialog, XPanel* panel) {
    XPanel* row = panel->createPanelHorizontal(false);
    row->createSpacer();
    XButton* ok = row->createButton(QIcon(QStringLiteral(":/res/icons/ok-apply.png")),
                                    QStringLiteral("OK"), QString());
    ok->setDefault(true);
    row->createSpacer();
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog]() { dialog->accept(); });
    dialog->setWidgetFirstFocus(ok);
    return ok;
}

DiaAbout::DiaAbout(QWidget* parent, const QString& subtitle) : XDialog(parent) {
    // Without the dialog type the box would become a child widget inside its parent.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    XPanel* panel = create_main_panel(Qt::Vertical);
    panel->setMargins(0, 0, 0, 0);
    panel->setSpacing(0);
    browser = panel->add(new XBrowser(), true);
    // Both switches are off so that a click on a link neither replaces the page nor opens an
    // outside program.
    browser->setOpenLinks(false);
    browser->setOpenExternalLinks(false);
    browser->setReplaceVar(&XBrowser::standardVariableReplacement);
    browser->setDocMargin(0);
    if (!subtitle.isEmpty()) {
        XPanel* row = panel->createPanelHorizontal(false);
        row->setObjectName(QStringLiteral("subtitle"));
        row->createSpacer();
        row->createLabel(subtitle, false);
        row->createSpacer();
        if (!KernelGUI::isVekStyleDark()) panel->createLineHorizontal(1, Qt::darkGreen);
    }
    if (atomicFlagCloseButton) createOkRow(this, panel);
}

DiaAbout::~DiaAbout() = default;

void DiaAbout::show(QWidget* parent, const QString& html, const QString& title,
                    const QString& subtitle) {
    logInfoF("DiaAbout::show, '$' <<<$>>>", title, html);
    DiaAbout dialog(parent, subtitle);
    dialog.setWindowTitle(title);
    dialog.browser->setResourceHTML(html, true);
    dialog.setMinimumSize(500, 680);
    dialog.exec();
}

}  // namespace vek
