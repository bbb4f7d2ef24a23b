#pragma once
// An editor panel inside a scroll area that always shows it at the height of its contents.
#include "vek/plind/PlindExport.h"

#include <QScrollArea>

namespace vek {

class XPanelTypeEditors;

class VEK_PLIND_EXPORT XScrollEditorPanel : public QScrollArea {
public:
    explicit XScrollEditorPanel(QWidget* parent = nullptr);
    ~XScrollEditorPanel() override;

    // The inner vertical panel, owned by the scroll area.
    XPanelTypeEditors* getPanelEditor() const { return panelEditor; }
    // Minimum and maximum width of the inner panel.
    void adaptWidth(int width);
    // Minimum and maximum height of the inner panel.
    void adaptHeight(int height);
    // Scrolls the last line of the contents into view; nothing for an empty panel.
    void ensureLastWidgetIsVisible();

private:
    XPanelTypeEditors* panelEditor;
};

}  // namespace vek
