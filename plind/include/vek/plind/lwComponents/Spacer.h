/*
 * Gives a layout a child of constant preferred size that does not eat mouse events; setArgs takes
 * separate grow flags for width and height.
 */
#pragma once
// Empty, growable room between lightweight components.
#include "vek/plind/lwComponents/Component.h"

namespace vek {
namespace LW {

class VEK_PLIND_EXPORT Spacer : public Component {
public:
    Spacer();
    ~Spacer() override;

    QString toString() const override;
    bool eatsMouseEvents() const override { return false; }
    QString type() const override;
    // The layout's gap applies on both sides as well: with gap 10, neighbours in a row stand at
    // least 30 pixels apart at preferred sizes.
    QSize prefSize() override { return QSize(10, 10); }
    void draw(XPainter& painter) override;
    void lw_mouse_action(ComponentEventStack& stack, const LWMouseEvent& event) override;

    Spacer* setArgs(bool growWidth, bool growHeight);
};

}  // namespace LW
}  // namespace vek
