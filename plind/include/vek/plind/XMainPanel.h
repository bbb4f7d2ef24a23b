#pragma once
// The content panel every window base gives its window; named "XMainPanel".
#include "vek/plind/XPanel.h"

namespace vek {

class VEK_PLIND_EXPORT XMainPanel : public XPanel {
    Q_OBJECT
public:
    // In debug mode a Ctrl+Alt press flickers the panel under the mouse.
    explicit XMainPanel(QLayout* layout);
    explicit XMainPanel(bool vertical);
    ~XMainPanel() override;

    // The innermost panel under the screen position; this panel when no sub-panel holds it.
    XPanel* getPanelByZOrder(const QPoint& globalPosition);
    // Repaints every widget below the panel.
    void refreshGUI();
    QString toString() const override { return QStringLiteral("XMainPanel"); }

private:
    void setupDebugMethods();
};

}  // namespace vek
