/*
 * Displays a node as text in a simple dialog with a close button. The constructor builds the text
 * field, and setShowNode() fills it, replacing what was there. The text is made at that call, so
 * later changes to the node need another one.
 */
#include "vek/plind/DiaXmlShowSimple.h"

#include "vek/ExitHandling.h"
#include "vek/XNode.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XPanel.h"
#include "vek/plind/XTextEdit.h"
#include "vek/plind/inline/XPanel_inline.h"

namespace vek {

DiaXmlShowSimple::DiaXmlShowSimple() : XDialog(nullptr) {
    XPanel* panel = create_main_panel(Qt::Vertical);
    panel->setMargins(0, 0, 0, 0);
    textEdit = panel->add(new XTextEdit(QString(), QString()), true);
    XPanel* row = panel->createPanelHorizontal(false);
    row->setMargins(0, 0, 0, 0);
    row->createSpacer();
    XButton* close = row->createButton(QStringLiteral("&close"), QString());
    // The local button is also named close, so the dialog's method has to be called through this.
    QObject::connect(close, &QPushButton::clicked, this, [this]() { this->close(); });
}

DiaXmlShowSimple::~DiaXmlShowSimple() = default;

void DiaXmlShowSimple::setShowNode(XNode* node) {
    if (node == nullptr)
        nullPointerHandling("plind/src/components/dialogs/DiaXmlShowSimple", __LINE__,
                            QStringLiteral("node == NULL"));
    textEdit->setText(node->allAsString(0));
}

}  // namespace vek
