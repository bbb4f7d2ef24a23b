#pragma once
// A colour swatch; a colour picked through it becomes the value and is announced.
#include "vek/plind/AbstractPanel.h"

namespace vek {

class XColorLabel;

class VEK_PLIND_EXPORT EditorQColor : public AbstractPanel<QColor> {
public:
    EditorQColor();
    ~EditorQColor() override;

    bool parseField() override;
    void setToolTip(const QString& text) override;
    void setValueCurrent(const QColor& colour) override;
    void setWidthMinColorLabel(int width);

private:
    XColorLabel* colLabel() const;
};

}  // namespace vek
