#pragma once
// A font: a button that opens the font dialog, the font's text form and a sample. It never
// fires the accept listeners.
#include "vek/plind/AbstractPanel.h"

namespace vek {

class XLabel;
class XLineEdit;

class VEK_PLIND_EXPORT EditorQFont : public AbstractPanel<QFont> {
public:
    EditorQFont();
    ~EditorQFont() override;

    bool parseField() override;
    void setFocus() override;
    void setToolTip(const QString& text) override;
    void setValueCurrent(const QFont& font) override;

private:
    // Follows every font pointed at; a dialog not accepted restores the font from before.
    void openDialog();
    XLineEdit* edFont() const;
    XLabel* fontLabel() const;
};

}  // namespace vek
