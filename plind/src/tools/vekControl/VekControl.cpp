/*
 * Runs the control dialog modally and, once it is accepted, carries its choices into the running
 * program. The log mask goes to the logger and the event filter to the GUI kernel, and both are
 * also written under the logger node. A changed style, language or font scale leads to a question
 * whether to restart now. If the dialog is not accepted, none of these steps run.
 */
#include "vek/plind/VekControl.h"

#include "vek/ExitHandling.h"
#include "vek/Logger.h"
#include "vek/XNode.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/AbstractWindow.h"
#include "vek/plind/KernelGUI.h"
#include "vek/plind/Vekron.h"
#include "vek/plind/XBox.h"
#include "vek/plind/XCheckBox.h"
#include "vek/plind/XComboBox.h"
#include "vek/plind/XDiaVekControl.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XTools.h"
#include "vek/plind/XTypedComboBox.h"

#include <QDialog>

namespace vek {

namespace {

// Each part ends with a line break, the last one too, so an empty part gives a blank line.
QString lines(const QStringList& parts) {
    QString text;
    for (const QString& line : parts) text += line + QLatin1Char('\n');
    return text;
}

}  // namespace

void VekControl::showControl(QWidget* parent) {
    // Read before setFontScale() below can change it: the font size question compares with the
    // scale at opening.
    const int scaleBefore = Vekron::getFontScale();
    XDiaVekControl dialog(parent);
    if (dialog.exec() != QDialog::Accepted) return;

    XPanel::atomicFlagDrawDebugRect = dialog.cbLayout->isChecked();
    const unsigned mask = dialog.selectedLogMask();
    Logger::getLogger()->setLogLevelMask(mask);

    Vekron* root = KernelGUI::kernelGui().getNodeRoot();
    if (root == nullptr)
        nullPointerHandling("plind/src/tools/vekControl/VekControl", 35,
                            QStringLiteral("nEngine == NULL"));
    // The dialog writes a chosen language straight into XTools::lang, so the former one is known
    // only from root, and only until set_lang() on the next line.
    const bool languageChanged = XTools::lang != root->get_lang();
    root->set_lang(XTools::lang);

    XNode* logger = KernelGUI::kernelGui().getNodeLogger();
    logger->setUInt(QStringLiteral("BitMask"), mask);
    const XFilterQEvents filter = dialog.selectedEventFilter();
    KernelGUI::kernelGui().event_filter().set_what_you_see(filter);
    filter.toNode(logger->getCreateNode(QStringLiteral("QEventsDebug"), QString()));

    // The colour follows the style in force now, not the one just picked in the dialog.
    if (XPanel::atomicFlagDrawDebugRect)
        XPanel::colFrameDebug = KernelGUI::isVekStyleDark() ? QColor(Qt::white) : QColor(Qt::black);
    XTools::setDebug(dialog.cbDebug->isChecked());

    // Spelled like the entries of the dialog's style list, because the two are compared as text.
    const QString styleNow =
        KernelGUI::isVekStyleDark() ? QStringLiteral("dark") : QStringLiteral("standard");
    const QString styleChosen = dialog.comboStyle->currentText();
    const unsigned scaleChosen = dialog.comboFontScale->selected();
    // A scale outside 50 to 300 is not applied; the entries the dialog adds, 100 to 300, all pass.
    if (scaleChosen >= 50 && scaleChosen <= 300) Vekron::setFontScale(int(scaleChosen));

    // A new language alone also comes through here and sets the style to its present value. The
    // style is set before the question, so answering no skips only the restart.
    if (styleChosen != styleNow || languageChanged) {
        KernelGUI::setVekStyleNew(styleChosen);
        const QString text = lines(
            {QStringLiteral("You selected an other style"), QStringLiteral("Or an other language"),
             QStringLiteral("To make this as current style/language"),
             QStringLiteral("Application must restart to make it work"), QString(),
             QStringLiteral("Do you want to restart Application now ?")});
        if (XBox::ask_yes_no(parent, QStringLiteral("Style"), text) == XBox::YES) {
            logDebugF("new style will be '$'", styleChosen);
            XTools::reboot_program();
        }
    }
    // Separate from the style question: after a no there, a scale changed from 100 to 120 still
    // asks here.
    if (int(scaleChosen) != scaleBefore) {
        const QString text =
            lines({QStringLiteral("You selected an other font size"),
                   QStringLiteral("To make this as current font size"),
                   QStringLiteral("Application must restart to make it work"), QString(),
                   QStringLiteral("If something goes wrong after restart"),
                   QStringLiteral("you should finish the program and delete configuration"),
                   Vekron::get_absolute_file_path().absoluteFilePath(), QString(),
                   QStringLiteral("Do you want to restart Application now ?")});
        if (XBox::ask_yes_no(parent, QStringLiteral("Font Size"), text) == XBox::YES)
            XTools::reboot_program();
    }
    AbstractWindow::updateAll();
}

}  // namespace vek
