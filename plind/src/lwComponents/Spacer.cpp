/*
 * Fills unused room in a layout by growing in both directions unless setArgs() says otherwise. The
 * layout gives it a share of the free space, which pushes its neighbours apart.
 */
#include "vek/plind/lwComponents/Spacer.h"

#include "vek/inline/Logger_inline.h"
#include "vek/plind/helper/XPainter.h"

namespace vek {
namespace LW {

Spacer::Spacer() {
    margins = QMargins(0, 0, 0, 0);
    colorBackground = Qt::transparent;
    set_can_grow_width(true);
    set_can_grow_height(true);
}

Spacer::~Spacer() = default;

QString Spacer::toString() const {
    if (hasName()) return QStringLiteral("Spacer@%1, size:%2").arg(getName(), sizeText());
    return QStringLiteral("Spacer");
}

QString Spacer::type() const { return QStringLiteral("Spacer"); }

void Spacer::draw(XPainter& painter) { painter.fillRect(rect, colorBackground); }

void Spacer::lw_mouse_action(ComponentEventStack& stack, const LWMouseEvent& event) {
    if (isDebug()) {
        logDebugF("Spacer::lw_mouse_action,$@$,  lwEV:$", type(), getName(), event.toString());
    }
    // Pushing itself makes the spacer the hit component, so the empty area does not fall through
    // to the panel around it.
    stack.push(Component_Event_Pair{this, event});
}

Spacer* Spacer::setArgs(bool growWidth, bool growHeight) {
    set_can_grow_width(growWidth);
    set_can_grow_height(growHeight);
    return this;
}

}  // namespace LW
}  // namespace vek
