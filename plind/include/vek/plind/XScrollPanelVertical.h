#pragma once
// A plain scroll area around an inner vertical panel that always has exactly the size of its
// contents.
#include "vek/plind/PlindExport.h"

#include <QScrollArea>
#include <QString>

namespace vek {

class XPanel;

class VEK_PLIND_EXPORT XScrollPanelVertical : public QScrollArea {
public:
    explicit XScrollPanelVertical(QWidget* parent = nullptr);
    ~XScrollPanelVertical() override;
    XScrollPanelVertical(const XScrollPanelVertical&) = delete;
    XScrollPanelVertical& operator=(const XScrollPanelVertical&) = delete;

    XPanel* getPanel() { return panel; }
    // Scrolls the bottom of the contents into view (margins 50); nothing without children.
    void ensureLastWidgetIsVisible();

    // "XScrollPanelVertical"
    QString toString() const;

private:
    XPanel* panel = nullptr;
};

}  // namespace vek
