#pragma once
// A lightweight button: a label that shows hover and selection in its fill colour and stays
// the target of the events that hit it.
#include "vek/plind/lwComponents/Label.h"

namespace vek {
namespace LW {

class VEK_PLIND_EXPORT Button : public Label {
public:
    explicit Button(const QString& text = QString());
    ~Button() override;

    QString toString() const override;
    QString type() const override;
    void draw(XPainter& painter) override;
    void lw_mouse_action(ComponentEventStack& stack, const LWMouseEvent& event) override;

    QColor colorSelected{0x2F, 0x6B, 0x32};
};

}  // namespace LW
}  // namespace vek
