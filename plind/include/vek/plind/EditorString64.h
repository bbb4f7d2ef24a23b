#pragma once
// A multi-line text kept in base64 form, so that any characters survive a values node.
#include "vek/plind/AbstractPanel.h"

namespace vek {

class XTextEdit;

class VEK_PLIND_EXPORT EditorString64 : public AbstractPanel<String64> {
public:
    EditorString64();
    ~EditorString64() override;

    bool parseField() override;
    // The stored base64 form.
    QString valueCurrentAsXMLString() const override;
    void setFocus() override;
    void setToolTip(const QString& text) override;
    void setReadOnly(bool flag) override;
    // Shows the plain text.
    void setValueCurrent(const String64& value) override;

    XTextEdit* textEdit = nullptr;
};

}  // namespace vek
