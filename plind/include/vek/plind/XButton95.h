#pragma once
// A two-state image button: checked and unchecked each show their own background.
#include "vek/plind/XButton.h"

#include <QColor>

namespace vek {

class VEK_PLIND_EXPORT XButton95 : public XButton {
public:
    // Both colours are chosen here, by the style in force.
    XButton95();
    ~XButton95() override;

    // Sets the state and the matching background; until the first call the button keeps its
    // default background.
    void setChecked(bool flag) override;
    bool isChecked() const override;
    bool isCheckable() const override;
    QString toString() const override { return QStringLiteral("XButton95"); }

private:
    QColor colChecked;
    QColor colUnchecked;
};

}  // namespace vek
