/*
 * A scroll area around a vertical XPanel that adapts its size limits whenever its listenerChanged
 * fires.
 */
#include "vek/plind/XScrollPanelVertical.h"

#include "vek/plind/XPanel.h"

namespace vek {

XScrollPanelVertical::XScrollPanelVertical(QWidget* parent) : QScrollArea(parent) {
    panel = new XPanel(Qt::Vertical);
    setWidget(panel);
    XPanel* inner = panel;
    inner->listenerChanged += [inner] { inner->adaptMinimumMaximumSize(); };
}

XScrollPanelVertical::~XScrollPanelVertical() = default;

void XScrollPanelVertical::ensureLastWidgetIsVisible() {
    if (panel->countChildren() == 0) return;
    // Aims at the last pixel row, so a height of 300 gives y 299, with a margin of 50.
    ensureVisible(0, panel->sizeOfVerticalContents().height() - 1, 50, 50);
}

QString XScrollPanelVertical::toString() const { return QStringLiteral("XScrollPanelVertical"); }

}  // namespace vek
