/*
 * Relays a dock widget's floating, visibility and docking signals to listener lists and fills the
 * dock with a fresh panel on request.
 */
#include "vek/plind/XDockWidget.h"

#include "vek/plind/XPanel.h"

namespace vek {

XDockWidget::XDockWidget(const QString& title, QWidget* parent) : QDockWidget(title, parent) {
    connect(this, &QDockWidget::topLevelChanged, this,
            [this](bool topLevel) { listenerTopLevelChanged.fire(topLevel); });
    connect(this, &QDockWidget::visibilityChanged, this,
            [this](bool visible) { listenerVisibilityChanged.fire(visible); });
    connect(this, &QDockWidget::dockLocationChanged, this,
            [this](Qt::DockWidgetArea area) { listenerDockLocationChanged.fire(area); });
}

XDockWidget::~XDockWidget() = default;

XPanel* XDockWidget::createPanelHorizontal() {
    auto* panel = new XPanel(false);
    // The dock widget becomes the panel's parent here and deletes it, so callers must not delete
    // the returned pointer.
    setWidget(panel);
    return panel;
}

XPanel* XDockWidget::createPanelVertical() {
    auto* panel = new XPanel(true);
    setWidget(panel);
    return panel;
}

XPanel* XDockWidget::createPanelTitleBar() { return nullptr; }

// The position includes a floating window's frame, the size does not; move() and resize() count
// the same way, so setBounds(getBounds()) changes nothing.
QRect XDockWidget::getBounds() const { return QRect(x(), y(), width(), height()); }

void XDockWidget::setBounds(const QRect& rect) {
    move(rect.topLeft());
    resize(rect.size());
}

void XDockWidget::setBounds(int x, int y, int width, int height) {
    setBounds(QRect(x, y, width, height));
}

}  // namespace vek
