#pragma once
// A dialog that edits the values of one node through an editor panel built from a description
// node, with the buttons OK, Accept (optional) and Cancel (optional).
//
// OK only checks the fields and closes the dialog accepted: it writes NOTHING into the values
// node. Accept checks and writes the values and keeps the dialog open. An owner that wants the
// values of an OK calls contentsToNode itself before it deletes the dialog.
#include "vek/plind/PlindExport.h"
#include "vek/plind/XDialog.h"

#include <QString>

namespace vek {

class EditorUserDefined;
class XNode;
class XPanelTypeEditors;

class VEK_PLIND_EXPORT XTypeDialog : public XDialog {
public:
    // Both nodes stay the caller's and must outlive the dialog.
    XTypeDialog(XNode* nodeDescription, XNode* nodeValues, bool flagAccept, bool flagCancel);
    ~XTypeDialog() override;

    // Closes the dialog accepted when every field takes its text; otherwise it stays open.
    void accept() override;
    // True when every field takes its text; the first refused one is flashed and focused.
    bool checkParse() const;
    // Writes every field that takes its text into the node; with flagCreate false only
    // attributes the node has already. A null node ends the process.
    void contentsToNode(XNode* node, bool flagCreate);
    QString vekType() const override { return QStringLiteral("XTypeDialog"); }
    XPanelTypeEditors* getPanelEditors() const { return panelEditors; }
    // The panel's user-defined editor of that name; null for none or another kind.
    EditorUserDefined* getUserDefinedEditor(const QString& name) const;

private:
    XNode* nodeDescription;
    XNode* nodeValues;
    XPanelTypeEditors* panelEditors = nullptr;
};

}  // namespace vek
