/*
 * Wraps a panel of typed editors in a scroll area, resizes it to its contents when its listeners
 * report a change, and lets callers fix its width or height or scroll to its end.
 */
#include "vek/plind/XScrollEditorPanel.h"

#include "vek/plind/XPanelTypeEditors.h"

namespace vek {

XScrollEditorPanel::XScrollEditorPanel(QWidget* parent)
    : QScrollArea(parent), panelEditor(new XPanelTypeEditors(true)) {
    setWidget(panelEditor);
    // The inner panel keeps the size of its contents after every add or remove.
    XPanelTypeEditors* inner = panelEditor;
    panelEditor->listenerChanged += [inner]() { inner->adaptMinimumMaximumSize(); };
}

XScrollEditorPanel::~XScrollEditorPanel() = default;

void XScrollEditorPanel::adaptWidth(int width) {
    panelEditor->setMinimumWidth(width);
    panelEditor->setMaximumWidth(width);
}

void XScrollEditorPanel::adaptHeight(int height) {
    panelEditor->setMinimumHeight(height);
    panelEditor->setMaximumHeight(height);
}

void XScrollEditorPanel::ensureLastWidgetIsVisible() {
    if (panelEditor->countChildren() == 0) return;
    // The last pixel row is height minus one: contents 400 high scroll to y 399.
    ensureVisible(0, panelEditor->sizeOfVerticalContents().height() - 1, 50, 50);
}

}  // namespace vek
