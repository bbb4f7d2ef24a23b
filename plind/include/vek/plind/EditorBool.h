#pragma once
// A check box for a bool value; a click takes the state and fires the accept listeners.
#include "vek/plind/AbstractPanel.h"

namespace vek {

class XCheckBox;

class VEK_PLIND_EXPORT EditorBool : public AbstractPanel<bool> {
public:
    EditorBool();
    ~EditorBool() override;

    bool parseField() override;
    void setFocus() override;
    void setToolTip(const QString& text) override;
    // Checks or unchecks the box; fires nothing.
    void setValueCurrent(const bool& value) override;
    void setCheckTitle(const QString& title);

private:
    XCheckBox* checker() const;
};

}  // namespace vek
