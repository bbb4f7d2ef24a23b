#include "vek/plind/lwComponents/Button.h"

#include "vek/inline/Logger_inline.h"

namespace vek {
namespace LW {

Button::Button(const QString& text) : Label(text) {}

Button::~Button() = default;

QString Button::toString() const { return describe(QStringLiteral("Button")); }

QString Button::type() const { return QStringLiteral("Button"); }

void Button::draw(XPainter& painter) {
    if (is_selected()) {
        drawWith(painter, colorSelected);
    } else if (is_hoover()) {
        drawWith(painter, colorHover);
    } else {
        drawWith(painter, colorBackground);
    }
}

void Button::lw_mouse_action(ComponentEventStack& stack, const LWMouseEvent& event) {
    if (isDebug()) {
        logDebugF("Button::lw_mouse_action,$@$,  lwEV:$", type(), getName(), event.toString());
    }
    stack.push(Component_Event_Pair{this, event});
}

}  // namespace LW
}  // namespace vek
