/*
 * Adds operations over the whole panel hierarchy to XPanel: finding the panel at a global point
 * and repainting the widgets. Both hand a callback to a hierarchy walk that starts at depth 0 with
 * the largest possible depth limit. In debug mode a mouse press with Control and Alt uses the
 * search to flicker the panel that was hit.
 */
#include "vek/plind/XMainPanel.h"

#include "vek/inline/Logger_inline.h"
#include "vek/plind/XTools.h"
#include "vek/plind/event/XMouseEvent.h"

#include <limits>

namespace vek {

XMainPanel::XMainPanel(QLayout* layout) : XPanel(layout) {
    setObjectName(QStringLiteral("XMainPanel"));
    if (XTools::isDebug()) setupDebugMethods();
}

XMainPanel::XMainPanel(bool vertical) : XPanel(vertical) {
    setObjectName(QStringLiteral("XMainPanel"));
    if (XTools::isDebug()) setupDebugMethods();
}

XMainPanel::~XMainPanel() = default;

void XMainPanel::setupDebugMethods() {
    listenerMousePress += [this](const XMouseEvent& e) {
        if (!e.isControl() || !e.isAlt()) return;
        XPanel* panel = getPanelByZOrder(e.posGlobal());
        if (panel != this) panel->flickerBackround(XPanel::colFlickerDebug, 1000);
    };
}

XPanel* XMainPanel::getPanelByZOrder(const QPoint& globalPosition) {
    XPanel* result = this;
    walkPanelHierarchy(
        0,
        [&result, globalPosition](XPanel* panel, unsigned int) {
            // A later hit replaces an earlier one, so the last visited panel containing the point
            // wins; without a hit the main panel itself is returned.
            if (panel->containsPointGlobal(globalPosition)) result = panel;
            return false;
        },
        std::numeric_limits<unsigned int>::max());
    return result;
}

void XMainPanel::refreshGUI() {
    logTestF("XContenPanel::refreshGUI");
    walkWidgetHierarchy(
        0,
        [](QWidget* widget, unsigned int) {
            // update() only schedules a paint event, so the walk itself draws nothing.
            if (widget != nullptr) widget->update();
            return false;
        },
        std::numeric_limits<unsigned int>::max());
}

}  // namespace vek
