#pragma once
// A combo box of fixed entries; the value is the index of the current entry.
#include "vek/plind/AbstractPanel.h"

namespace vek {

class XComboBox;

class VEK_PLIND_EXPORT EditorCombo : public AbstractPanel<int> {
public:
    EditorCombo();
    ~EditorCombo() override;

    // One entry per token, split at commas, blanks and tabs; existing entries stay.
    void buildByString(const QString& items);
    bool parseField() override;
    void setFocus() override;
    void setToolTip(const QString& text) override;
    // Selects the entry (the index listeners run); an index outside the entries selects none.
    void setValueCurrent(const int& index) override;

    XComboBox* combo = nullptr;
};

}  // namespace vek
