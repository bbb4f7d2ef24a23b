/*
 * Builds a form from a description node and fills it from a values node. OK closes the dialog once
 * every field parses, while Accept writes the fields into the values node and leaves the dialog
 * open. contentsToNode() does the writing and can also be given another node.
 */
#include "vek/plind/XTypeDialog.h"

#include "vek/AbstractXRecord.h"
#include "vek/ExitHandling.h"
#include "vek/LogLevel.h"
#include "vek/XNode.h"
#include "vek/inline/Logger_inline.h"
#include "vek/plind/AbstractEditor.h"
#include "vek/plind/EditorUserDefined.h"
#include "vek/plind/XButton.h"
#include "vek/plind/XMainPanel.h"
#include "vek/plind/XPanelTypeEditors.h"

namespace vek {

// Both node pointers are kept, and Accept writes through nodeValues, so that node must outlive the
// dialog.
XTypeDialog::XTypeDialog(XNode* description, XNode* values, bool flagAccept, bool flagCancel)
    : XDialog(nullptr, Qt::WindowFlags()), nodeDescription(description), nodeValues(values) {
    XMainPanel* content = createContentPanel(true);
    panelEditors = content->createPanelTypeEditors(true, false, XPanel::QMARGINS_INVALID);
    panelEditors->fromXML(nodeDescription, nullptr);
    panelEditors->updateContents(nodeDescription, nodeValues);

    content->createSpacer();
    content->createLineHorizontal(2, Qt::darkGreen);
    XPanel* row = content->createPanelHorizontal(false);
    row->createButton(QStringLiteral("OK"), QString())->listenerClicked += [this]() {
        logTestF("OK");
        accept();
    };
    if (flagAccept) {
        row->createButton(QStringLiteral("Accept"), QString())->listenerClicked += [this]() {
            logTestF("Accept");
            if (!checkParse()) return;
            contentsToNode(nodeValues, true);
            nodeValues->showContents(4, LOG_DEBUG, AbstractXRecord::kvAsString);
        };
    }
    if (flagCancel) {
        row->createButton(QStringLiteral("Cancel"), QString())->listenerClicked += [this]() {
            logTestF("Cancel");
            XDialog::reject();
        };
    }
    row->createSpacer();
}

XTypeDialog::~XTypeDialog() = default;

// Invalid input keeps the dialog open. Nothing is written to a node here; that takes a call to
// contentsToNode().
void XTypeDialog::accept() {
    if (checkParse()) XDialog::accept();
}

bool XTypeDialog::checkParse() const {
    logDebugF("XTypeDialog::checkParse");
    return panelEditors->parseAll();
}

// Writes field by field: one that does not parse flashes red and is skipped, while the others are
// still stored. After several failures the last one has the focus. With flagCreate false, only
// attributes the node already has are changed; given fields a and b and a node with just a, b is
// logged and left out.
void XTypeDialog::contentsToNode(XNode* node, bool flagCreate) {
    if (node == nullptr)
        nullPointerHandling("plind/src/components/dialogs/XTypeDialog", 84,
                            QStringLiteral("node == NULL"));
    for (AbstractEditor* editor : panelEditors->getEditors()) {
        const QString name = editor->objectName();
        if (!editor->parseField()) {
            logWarningF(4, "'$': PARSE PROBLEM", name);
            editor->flickerBackround(QColor(Qt::red), 1000);
            editor->setFocus();
            continue;
        }
        if (flagCreate || node->hasAttribute(name)) {
            node->setString(name, editor->valueCurrentAsXMLString());
        } else {
            logWarningF("XTypeDialog::contentsToNode, field '$' does not exist within:$", name,
                        node->toString());
        }
    }
}

// The cast gives null when the editor found is of another kind, so check the result before use.
EditorUserDefined* XTypeDialog::getUserDefinedEditor(const QString& name) const {
    return dynamic_cast<EditorUserDefined*>(panelEditors->getEditorByName(name));
}

}  // namespace vek
