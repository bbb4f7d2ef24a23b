#pragma once
// A combo box over the entries of an enumeration; the value keeps the selected index.
#include "vek/plind/AbstractPanel.h"

namespace vek {

class XComboBox;

class VEK_PLIND_EXPORT EditorStringEnum : public AbstractPanel<StringEnum> {
public:
    EditorStringEnum();
    ~EditorStringEnum() override;

    bool parseField() override;
    void setFocus() override;
    void setToolTip(const QString& text) override;
    // Refills the combo box with the entries and selects the value's index.
    void setValueCurrent(const StringEnum& value) override;

    XComboBox* combo = nullptr;
};

}  // namespace vek
