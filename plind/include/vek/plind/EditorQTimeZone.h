#pragma once
// A list of every time zone the toolkit knows; choosing one makes it the value.
#include "vek/plind/AbstractPanel.h"

namespace vek {

class XComboBox;

class VEK_PLIND_EXPORT EditorQTimeZone : public AbstractPanel<QTimeZone> {
public:
    EditorQTimeZone();
    ~EditorQTimeZone() override;

    bool parseField() override;
    void setToolTip(const QString& text) override;
    // Selects the zone's entry; an unknown one leaves the selection.
    void setValueCurrent(const QTimeZone& zone) override;
    void setWidthMinColorLabel(int width);

private:
    XComboBox* comboTZ() const;
};

}  // namespace vek
