#pragma once
// Shows an XML node with all its children as text, with a close button.
#include "vek/plind/PlindExport.h"
#include "vek/plind/XDialog.h"

namespace vek {

class XNode;
class XTextEdit;

class VEK_PLIND_EXPORT DiaXmlShowSimple : public XDialog {
public:
    DiaXmlShowSimple();
    ~DiaXmlShowSimple() override;

    QString vekType() const override { return QStringLiteral("DiaXmlShowSimple"); }

    void setShowNode(XNode* node);
    XTextEdit* getTextEdit() const { return textEdit; }

private:
    XTextEdit* textEdit = nullptr;
};

}  // namespace vek
